#pragma once
// Shift_JIS (code page 932) text, the encoding of user data, the user area and the files shared
// with Windows-side programs.
#include <optional>
#include <string>

namespace cad {

// UTF-8 -> code page 932 bytes; nullopt when a character has no code page 932 form.
std::optional<std::string> utf8ToSjis(const std::string& utf8);
// Code page 932 bytes -> UTF-8; invalid bytes become U+FFFD, never a failure.
std::string sjisToUtf8(const std::string& sjis);
// True when every character of the UTF-8 text has a code page 932 form.
bool isSjisRepresentable(const std::string& utf8);
// Length in code page 932 bytes (what the record byte budgets count); -1 when not representable.
int sjisLength(const std::string& utf8);
// The longest prefix (whole characters) whose code page 932 form takes at most maxBytes bytes;
// characters without such a form end the prefix.
std::string fitSjis(const std::string& utf8, int maxBytes);
// Valid UTF-8?
bool isValidUtf8(const std::string& s);

}  // namespace cad
