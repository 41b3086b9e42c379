#include "cad/Limits.h"

#include <algorithm>
#include <cstdio>

#include "cad/Document.h"

namespace cad {

const char* elementKindName(ElmType t) {
  switch (t) {
    case ElmType::Point: return "point";
    case ElmType::Line: return "line";
    case ElmType::Circle: return "circle";
    case ElmType::Arc: return "arc";
    case ElmType::Poly: return "polyline";
    case ElmType::Ellipse: return "ellipse";
    case ElmType::EllipseArc: return "elliptical arc";
    case ElmType::Bezier: return "bezier";
    case ElmType::Dimension: return "dimension";
    case ElmType::Text: return "text";
    case ElmType::String: return "string";
    case ElmType::Part: return "part";
    case ElmType::PartDef: return "part definition";
    case ElmType::Bitmap: return "picture";
    case ElmType::Hatch: return "hatch";
    case ElmType::Group: return "group";
    case ElmType::Paint: return "fill";
    case ElmType::Spline: return "spline";
    case ElmType::Meta: return "meta";
    case ElmType::None: break;
  }
  return "element";
}

namespace {
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

std::string elementRangeError(const Element& e) {
  auto bad = [](double v) { return !inCoordRange(v); };
  for (const Point2& p : e.pts)
    for (double v : {p.x, p.y})
      if (bad(v)) return "a coordinate (" + number(v) + ") is beyond ±" + number(kMaxCoord);
  for (double v : {e.r, e.r2, e.base.x, e.base.y, e.ts.width, e.ts.height})
    if (bad(v)) return "a size (" + number(v) + ") is beyond ±" + number(kMaxCoord);
  // Angles, scales, arc edges and the drawing order have no use near the bound either, and are
  // printed into the same fields.
  for (double v : {e.z, e.a1, e.a2, e.rot, e.scale, e.ts.angle})
    if (bad(v)) return "a value (" + number(v) + ") is beyond ±" + number(kMaxCoord);
  for (double b : e.bulges)
    if (bad(b)) return "an arc edge (" + number(b) + ") is beyond ±" + number(kMaxCoord);
  return {};
}

std::string describeElement(const Element& e, size_t ordinal) {
  if (e.no > 0) return "element " + std::to_string(e.no) + " (" + elementKindName(e.type) + ")";
  return std::string(elementKindName(e.type)) + " " + std::to_string(ordinal);
}

int64_t PartExpansion::of(const std::string& name, int depth) {
  const std::string key = std::to_string(depth) + '\n' + name;
  if (auto it = known_.find(key); it != known_.end()) return it->second;
  auto def = parts_.find(name);
  if (def == parts_.end()) {
    auto fold = [](std::string s) {
      for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
      return s;
    };
    def = std::find_if(parts_.begin(), parts_.end(), [&](const auto& p) { return fold(p.first) == fold(name); });
  }
  int64_t n = 0;
  if (def != parts_.end())
    for (const Element& m : def->second.elements) {
      if (m.type != ElmType::Part) ++n;
      else if (depth + 1 <= kMaxPartDepth) n += of(m.name, depth + 1);
      if (n > kMaxPartExpansion) { n = kMaxPartExpansion + 1; break; }
    }
  known_[key] = n;
  return n;
}

}  // namespace cad
