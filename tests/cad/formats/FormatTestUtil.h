/*
 * Helpers for the CAD format tests: they write bytes into a temporary directory and read a file
 * back whole. They count a document's elements by type, find a string element by its exact text
 * and name an element's layer. They also build DXF text from one group code or value per line.
 */
#pragma once
// Helpers of the CAD file format tests.
#include <fstream>
#include <map>
#include <string>

#include "cad/Document.h"
#include "common/Samples.h"

namespace fmtest {

inline std::string writeFile(const testutil::TempDir& dir, const std::string& name, const std::string& bytes) {
  std::string p = dir.file(name);
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before its path is returned.
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads every byte in binary mode; a path that cannot be opened gives an empty string.
  return {std::istreambuf_iterator<char>(in), {}};
}

inline std::map<cad::ElmType, int> countByType(const cad::Document& d) {
  std::map<cad::ElmType, int> m;
  // Types with no elements stay out of the map, and reading them through operator[] in a test
  // yields 0.
  for (const auto& [no, e] : d.elements()) m[e.type]++;
  return m;
}

inline const cad::Element* findText(const cad::Document& d, const std::string& text) {
  for (const auto& [no, e] : d.elements())
    if (e.type == cad::ElmType::String && e.text == text) return d.DrawElement(no);  // outlives the loop
  // The first match in elements() order is returned; no string element with exactly this text
  // gives null.
  return nullptr;
}

inline std::string layerOf(const cad::Document& d, const cad::Element& e) { return d.layer(e.attr.layer).name; }

// A DXF text from pairs written one per line ("0\nLINE\n8\n0\n...").
inline std::string dxf(std::initializer_list<std::string> lines) {
  std::string s;
  // Every line, the last one included, ends in a newline, so {"0", "EOF"} gives "0\nEOF\n".
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace fmtest
