#pragma once
// Text encodings of outside files.
#include <string>

namespace cad::formats {

enum class Encoding { Utf8, Cp932, Cp1252, Other };

// Bytes in the named iconv encoding -> UTF-8; undecodable bytes become U+FFFD.
std::string decodeWith(const std::string& bytes, const char* iconvName);
std::string decodeText(const std::string& bytes, Encoding enc);
// UTF-16LE code units -> UTF-8 (unpaired surrogates become U+FFFD).
std::string utf16leToUtf8(const std::string& bytes);
void appendUtf8(std::string& out, char32_t cp);
bool isAscii(const std::string& s);

}  // namespace cad::formats
