#pragma once
// Numbers and texts in the JSON that norv-cli and the controls listing print.
#include <cstdio>
#include <string>

namespace engine {

// Up to six decimals, trailing zeros left out.
inline std::string jsonNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// A JSON string of plain text (UTF-8 passes through, control characters escaped).
inline std::string jsonText(const std::string& s) {
  std::string o = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      o += '\\';
      o += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      o += buf;
    } else {
      o += char(c);
    }
  }
  return o + "\"";
}

}  // namespace engine
