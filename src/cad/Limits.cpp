/*
 * Builds the user-facing messages used when elements are checked. It returns a kind name for each
 * element type and reports the first out-of-range numeric field of an element. It describes an
 * element by its number or by the caller's ordinal. PartExpansion counts how many non-part
 * elements a part name expands to, memoising each result by depth and name.
 */
#include "cad/Limits.h"

#include <algorithm>
#include <cstdio>

#include "cad/Document.h"

namespace cad {

// None and any value not listed fall through to the generic name.
const char* elementKindName(ElmType t) {
  switch (t) {
    case ElmType::Point: return "点";
    case ElmType::Line: return "線";
    case ElmType::Circle: return "円";
    case ElmType::Arc: return "円弧";
    case ElmType::Poly: return "折れ線";
    case ElmType::Ellipse: return "楕円";
    case ElmType::EllipseArc: return "楕円弧";
    case ElmType::Bezier: return "ベジェ曲線";
    case ElmType::Dimension: return "寸法";
    case ElmType::Text: return "文字";
    case ElmType::String: return "文字列";
    case ElmType::Part: return "部品";
    case ElmType::PartDef: return "部品定義";
    case ElmType::Bitmap: return "画像";
    case ElmType::Hatch: return "ハッチ";
    case ElmType::Group: return "グループ";
    case ElmType::Paint: return "塗りつぶし";
    case ElmType::Spline: return "スプライン";
    case ElmType::Meta: return "メタ";
    case ElmType::None: break;
  }
  return "図形";
}

namespace {
std::string number(double v) {
  char buf[32];
  // %g keeps six significant digits, so 1234567 prints as 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string beyond(const char* what, double v) {
  return std::string(what) + " (" + number(v) + ") が ±" + number(kMaxCoord) + " を超えています。";
}
}  // namespace

// The checks run in a fixed order: points, then sizes, then other values, then bulges. Only the
// first failing value is reported, and an empty string means every value passed.
std::string elementRangeError(const Element& e) {
  auto bad = [](double v) { return !inCoordRange(v); };
  for (const Point2& p : e.pts)
    for (double v : {p.x, p.y})
      if (bad(v)) return beyond("座標", v);
  for (double v : {e.r, e.r2, e.base.x, e.base.y, e.ts.width, e.ts.height})
    if (bad(v)) return beyond("大きさ", v);
  // Angles, scales, arc edges and the drawing order have no use near the bound either, and are
  // printed into the same fields.
  for (double v : {e.z, e.a1, e.a2, e.rot, e.scale, e.ts.angle})
    if (bad(v)) return beyond("値", v);
  for (double b : e.bulges)
    if (bad(b)) return beyond("円弧の膨らみ", b);
  return {};
}

std::string describeElement(const Element& e, size_t ordinal) {
  // A positive number is preferred; otherwise the caller's ordinal identifies the element.
  if (e.no > 0) return "図形 " + std::to_string(e.no) + " (" + elementKindName(e.type) + ")";
  return std::to_string(ordinal) + " 番目の図形 (" + elementKindName(e.type) + ")";
}

int64_t PartExpansion::of(const std::string& name, int depth) {
  // Depth is part of the key because the depth cut-off can give the same name a smaller count
  // deeper down.
  const std::string key = std::to_string(depth) + '\n' + name;
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  auto def = parts_.find(name);
  if (def == parts_.end()) {
    auto fold = [](std::string s) {
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      return s;
    };
    // The fallback ignores ASCII case only and takes the first match in map order. An unknown name
    // counts as 0.
    def = std::find_if(parts_.begin(), parts_.end(), [&](const auto& p) { return fold(p.first) == fold(name); });
  }
  int64_t n = 0;
  if (def != parts_.end())
    for (const Element& m : def->second.elements) {
      if (m.type != ElmType::Part) ++n;
      else if (depth + 1 <= kMaxPartDepth) n += of(m.name, depth + 1);
      // The count stops at kMaxPartExpansion + 1, so callers can test it with > kMaxPartExpansion.
      if (n > kMaxPartExpansion) { n = kMaxPartExpansion + 1; break; }
    }
  known_[key] = n;
  return n;
}

}  // namespace cad
