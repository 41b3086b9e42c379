/*
 * Reads part files. readPartFile reads the file's bytes, strips a UTF-8 byte-order mark and hands
 * the text to parsePartText. parsePartText turns each line into one element and stops at the first
 * bad line, putting that line's number in the message. Every element it keeps has passed
 * elementRangeError, so a part holds only in-bounds geometry. The part's name is set from the
 * file's stem only after a parse succeeds.
 */
#include "cad/PartFile.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "cad/BinaryIO.h"
#include "cad/Geometry.h"
#include "cad/Limits.h"
#include "cad/TextCodec.h"

namespace cad {

namespace {
std::string lineAt(int lineNo) { return std::to_string(lineNo) + " 行目: "; }
}  // namespace

// out.elements is cleared first; on failure it holds the elements of the lines before the bad one.
// Blank lines and lines whose first word starts with # or ; are skipped.
bool parsePartText(const std::string& text, PartDef& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  out.elements.clear();
  while (std::getline(in, line)) {
    ++lineNo;
    // Drops the carriage return of a CRLF line ending, so files written on Windows parse the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string kw;
    // ls >> kw fails only on a blank or all-space line, so kw[0] exists whenever it is tested.
    if (!(ls >> kw) || kw[0] == '#' || kw[0] == ';') continue;
    std::vector<double> v;
    double d;
    while (ls >> d) {
      if (!std::isfinite(d)) break;
      v.push_back(d);
    }
    if (!ls.eof()) {
      error = lineAt(lineNo) + "数値が正しくありません。";
      return false;
    }
    Element e;
    // The count must be exact: LINE takes 4 numbers, CIRCLE 3 and ARC 5.
    auto need = [&](size_t n) {
      if (v.size() == n) return true;
      error = lineAt(lineNo) + kw + " には数値が " + std::to_string(n) + " 個必要です。";
      return false;
    };
    if (kw == "LINE") {
      if (!need(4)) return false;
      e.type = ElmType::Line;
      e.pts = {{v[0], v[1]}, {v[2], v[3]}};
    } else if (kw == "CIRCLE") {
      if (!need(3)) return false;
      e.type = ElmType::Circle;
      e.pts = {{v[0], v[1]}};
      e.r = v[2];
    } else if (kw == "ARC") {
      if (!need(5)) return false;
      e.type = ElmType::Arc;
      e.pts = {{v[0], v[1]}};
      e.r = v[2];
      e.a1 = normAngle(v[3]);
      e.a2 = normAngle(v[4]);
    } else if (kw == "POLY" || kw == "PAINT") {
      // At least two points, given as an even count: "POLY 0 0 10 0 10 5" gives three points,
      // while five numbers are refused.
      if (v.size() < 4 || v.size() % 2) {
        error = lineAt(lineNo) + kw + " には座標を X, Y の組で指定してください。";
        return false;
      }
      e.type = kw == "POLY" ? ElmType::Poly : ElmType::Paint;
      for (size_t i = 0; i < v.size(); i += 2) e.pts.push_back({v[i], v[i + 1]});
    } else {
      error = lineAt(lineNo) + "未知の図形「" + kw + "」です。";
      return false;
    }
    // The check runs on the built element, and the line number is put in front of the sentence it
    // returns.
    if (std::string why = elementRangeError(e); !why.empty()) {
      error = lineAt(lineNo) + why;
      return false;
    }
    out.elements.push_back(std::move(e));
  }
  // A file holding only blank or comment lines is not a part.
  if (out.elements.empty()) {
    error = "部品に図形がありません。";
    return false;
  }
  return true;
}

bool readPartFile(const std::string& path, PartDef& out, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes, error, 1u << 20)) return false;
  // Without this, the byte-order mark would become part of the first keyword and make it unknown.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::string err;
  if (!parsePartText(bytes, out, err)) {
    error = path + ": " + err;
    return false;
  }
  out.name = std::filesystem::path(path).stem().string();
  return true;
}

}  // namespace cad
