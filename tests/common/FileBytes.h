#pragma once
// The bytes of a file (empty when it cannot be read).
#include <fstream>
#include <sstream>
#include <string>

namespace testutil {

inline std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace testutil
