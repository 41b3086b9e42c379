/*
 * Converts between file bytes and UTF-8 lines. textLines decodes and splits the bytes, and
 * readTextLines loads a file of up to 256 MiB and passes it through textLines. writeTextLines
 * encodes every line to code page 932 before making a single atomic write.
 */
#include "document/settings/TextFile.h"

#include "cad/BinaryIO.h"
#include "cad/TextCodec.h"

namespace document {

std::vector<std::string> textLines(const std::string& bytes) {
  // Input shorter than three bytes simply fails the comparison and is decoded as code page 932.
  bool utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
  std::string text = utf8 ? bytes.substr(3) : cad::sjisToUtf8(bytes);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t e = text.find_first_of("\r\n", start);
    lines.push_back(text.substr(start, e == std::string::npos ? std::string::npos : e - start));
    if (e == std::string::npos) break;
    start = e + 1;
    // As in ProfileFile, CR LF is one break, and a trailing break adds no empty line.
    if (text[e] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error) {
  std::string bytes, err;
  if (!cad::readWholeFile(path, bytes, err, size_t(256) << 20)) {
    if (error) *error = err;
    return false;
  }
  lines = textLines(bytes);
  return true;
}

bool writeTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* error) {
  std::string out;
  for (const auto& l : lines) {
    auto sj = cad::utf8ToSjis(l);
    // Every line is converted before anything is written, so one unrepresentable line leaves the
    // file as it was.
    if (!sj) {
      if (error) *error = "シフトJISで表せない文字があります: " + l;
      return false;
    }
    out += *sj + "\r\n";
  }
  std::string err;
  if (!cad::atomicWriteFile(path, out, err)) {
    if (error) *error = err;
    return false;
  }
  return true;
}

}  // namespace document
