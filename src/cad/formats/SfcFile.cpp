// SXF drawings in the feature-comment form (.sfc): reading and writing.
//
// Geometry features are buffered until a container takes them: a composite curve takes the
// segments since the last container (and becomes one polyline with arcs as bulges), a figure
// definition takes the whole buffer, and the sheet keeps what remains. Figures are placed by
// their locate features. Imported coordinates are real size: the sheet millimetres times the
// scale denominator of the first placed sub-drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "cad/formats/Affine.h"
#include "cad/formats/HatchLines.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"
#include "cad/formats/SxfCommon.h"

namespace cad::formats {

namespace {

// Caps both the number of features read and the number of elements emitted.
constexpr size_t kMaxElements = 1'000'000;

using sxf::kColours;
using sxf::kFonts;
using sxf::kStdWidths;

// ---- reading -----------------------------------------------------------------------------------

struct Feature {
  std::string name;
  std::vector<std::string> p;  // parameters (strings already decoded to UTF-8)
  // Runs parallel to p: true for parameters written in the backslash-quoted string form, which
  // were converted from Shift_JIS.
  std::vector<bool> isStr;
};

// One feature record "#n = name('a',\'text\',...)".
bool parseFeature(const std::string& s, Feature& f) {
  // The name is whatever lies between the first '=' and the next '(', with whitespace removed, so
  // "#10 = line_feature (" gives line_feature. The last ')' closes the list, so a parenthesised
  // list value such as '(1.0,2.0)' stays inside one quoted parameter.
  size_t eq = s.find('=');
  size_t open = s.find('(', eq == std::string::npos ? 0 : eq);
  if (eq == std::string::npos || open == std::string::npos) return false;
  f.name.clear();
  for (size_t i = eq + 1; i < open; ++i)
    if (!std::isspace(static_cast<unsigned char>(s[i]))) f.name += s[i];
  size_t close = s.rfind(')');
  if (close == std::string::npos || close < open) return false;
  size_t i = open + 1;
  while (i < close) {
    char c = s[i];
    if (c == ',' || std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    // A backslash-quote opens a text string that ends at the next backslash-quote; the writer
    // replaces quotes and backslashes inside texts, so none occur within a string it wrote.
    if (c == '\\' && i + 1 < close && s[i + 1] == '\'') {
      size_t e = s.find("\\'", i + 2);
      if (e == std::string::npos || e > close) return false;
      f.p.push_back(sjisToUtf8(s.substr(i + 2, e - i - 2)));
      f.isStr.push_back(true);
      i = e + 2;
      continue;
    }
    // A plain quoted parameter is kept raw, parentheses included, so that num, inum or list can
    // parse it later.
    if (c == '\'') {
      size_t e = s.find('\'', i + 1);
      if (e == std::string::npos || e > close) return false;
      f.p.push_back(s.substr(i + 1, e - i - 1));
      f.isStr.push_back(false);
      i = e + 1;
      continue;
    }
    // Unquoted characters are dropped, so only quoted parameters take positions in p.
    ++i;  // stray character
  }
  return true;
}

// strtod gives 0 for text it cannot parse, and infinities and NaN also become 0, so callers never
// see a non-finite value.
double num(const std::string& s) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  return std::isfinite(v) ? v : 0;
}
int inum(const std::string& s) {
  double v = num(s);
  // Values beyond ±1e9 become 0, so the conversion to int cannot overflow.
  return v > 1e9 || v < -1e9 ? 0 : int(std::lround(v));
}
// Reads a quoted list such as '(1.5, 2,3)' into {1.5, 2, 3}. Empty items are skipped, so '()'
// gives an empty list, and reading stops at the first ')'.
std::vector<double> list(const std::string& s) {
  std::vector<double> out;
  size_t i = s.find('(');
  if (i == std::string::npos) return out;
  ++i;
  while (i < s.size()) {
    size_t e = s.find_first_of(",)", i);
    if (e == std::string::npos) break;
    std::string t = s.substr(i, e - i);
    if (t.find_first_not_of(" \t\r\n") != std::string::npos) out.push_back(num(t));
    i = e + 1;
    if (s[e] == ')') break;
  }
  return out;
}

// A buffered feature: an element whose layer and colour are still SXF codes, resolved only in emit
// once all definitions are read. A locate node instead names a figure and carries its placement.
struct Node {
  Element el;
  int layerCode = 0, colourCode = 0;
  bool locate = false;
  std::string figure;
  Affine xf;
};

class SfcReader {
 public:
  explicit SfcReader(const Palette& pal) : pal_(pal) {}

  Imported read(const std::string& bytes) {
    if (bytes.find("ISO-10303-21") == std::string::npos) throw FormatError("SXF ファイルではありません（ISO-10303-21 のヘッダーがありません）。");
    if (bytes.find("feature_mode") == std::string::npos && bytes.find("/*SXF") == std::string::npos)
      throw FormatError("SXF のフィーチャコメント形式のファイルではありません。");
    size_t pos = 0;
    size_t count = 0;
    while (true) {
      size_t a = bytes.find("/*SXF", pos);
      if (a == std::string::npos) break;
      size_t nl = bytes.find_first_of("\r\n", a);
      if (nl == std::string::npos) break;
      std::string tag = bytes.substr(a + 2, nl - a - 2);  // SXF, SXF3, SXF3.1
      while (!tag.empty() && std::isspace(static_cast<unsigned char>(tag.back()))) tag.pop_back();
      std::string endMark = tag + "*/";
      size_t b = bytes.find(endMark, nl);
      if (b == std::string::npos) {
        out_.warnings.push_back(std::string("SXF ファイルがフィーチャの途中で終わっています。") + kReadUpToThere);
        break;
      }
      // The body starts at the line break after the tag, so the tag never becomes part of the
      // feature text.
      std::string body = bytes.substr(nl, b - nl);
      pos = b + endMark.size();
      // Join the physical lines of one feature.
      std::string joined;
      joined.reserve(body.size());
      // Line breaks are dropped without a replacement, so a string split over two lines is joined
      // directly.
      for (char c : body)
        if (c != '\r' && c != '\n') joined += c;
      Feature f;
      if (!parseFeature(joined, f)) {
        ++bad_;
        continue;
      }
      handle(f);
      // Counts parsed features only; features that fail to parse go to bad_ and are not counted
      // here.
      if (++count > kMaxElements) break;
    }
    if (bad_) out_.warnSkipped("読み取れない SXF フィーチャ", bad_);
    for (const auto& [n, c] : skipped_) out_.warnSkipped(n, size_t(c));
    // Nothing is emitted before the end of the file, because placements and colour, width and
    // layer codes may refer to definitions that come later.
    finish();
    return std::move(out_);
  }

 private:
  // Rejects a feature with too few parameters and counts it for the unreadable-feature warning.
  bool need(const Feature& f, size_t n) {
    if (f.p.size() >= n) return true;
    ++bad_;
    return false;
  }
  // The common parameters are p[0] layer code and p[1] colour code, then p[2] line-type code and
  // p[3] width code. Point markers pass withType false because their p[2] and p[3] are
  // coordinates. Callers check the parameter count first.
  Node geo(ElmType t, const Feature& f, bool withType = true) {
    Node n;
    n.el.type = t;
    n.layerCode = inum(f.p[0]);
    n.colourCode = inum(f.p[1]);
    if (withType) {
      n.el.attr.lineType = typeOf(inum(f.p[2]));
      n.el.attr.lineWidth = widthOf(inum(f.p[3]));
    }
    return n;
  }
  void push(Node n) { buffer_.push_back(std::move(n)); }
  Element text(const Feature& f, size_t at) {
    // font, text, x, y, height, width, spacing, angle, slant, base point, direction
    Element e;
    e.type = ElmType::String;
    e.text = f.p[at + 1];
    e.pts = {{num(f.p[at + 2]), num(f.p[at + 3])}};
    // Of the text block, only the text, position, height, angle and base point are used. SXF base
    // points 1..9 become posCode 0..8, and the height is kept above zero.
    e.ts.height = std::max(num(f.p[at + 4]), 1e-6);
    e.ts.angle = normAngle(num(f.p[at + 7]));
    e.ts.posCode = int16_t(std::clamp(inum(f.p[at + 9]), 1, 9) - 1);
    return e;
  }

  void handle(const Feature& f) {
    const std::string& n = f.name;
    if (n == "pre_defined_colour_feature") {
      if (f.p.empty()) return;
      // A predefined colour name found in the table takes code 1..16 by its position in the table;
      // unknown names are ignored.
      for (int i = 0; i < 16; ++i)
        if (f.p[0] == kColours[i].name) colours_[i + 1] = kColours[i].rgb;
    } else if (n == "user_defined_colour_feature") {
      if (!need(f, 3)) return;
      // User colours are numbered in file order from 17, the same numbering the writer uses.
      colours_[nextColour_++] = rgb(std::clamp(inum(f.p[0]), 0, 255), std::clamp(inum(f.p[1]), 0, 255),
                                    std::clamp(inum(f.p[2]), 0, 255));
    } else if (n == "pre_defined_font_feature") {
    } else if (n == "user_defined_font_feature") {
      if (!need(f, 2)) return;
      int16_t t = -1;
      // A user line type whose name equals one of the engine's own names keeps that number.
      // Otherwise its segment count picks a dashed type: 2 gives 1, 4 gives 2 and 6 gives 3.
      for (int i = 0; i < kLineTypeCount; ++i)
        if (!lineTypeName(i).empty() && lineTypeName(i) == f.p[0]) t = int16_t(i);
      if (t < 0) {
        int segs = inum(f.p[1]);
        t = segs <= 2 ? 1 : segs <= 4 ? 2 : 3;
      }
      userFonts_[nextFont_++] = t;
    } else if (n == "width_feature") {
      if (!need(f, 1)) return;
      double mm = num(f.p[0]);
      int code = 0;
      // A width equal to one of the nine standard widths gets its code 1..9; any other width takes
      // the next user code, starting at 11.
      for (int i = 0; i < 9; ++i)
        if (std::abs(mm - kStdWidths[i]) < 1e-6) code = i + 1;
      if (!code) code = nextWidth_++;
      widths_[code] = mm;
    } else if (n == "text_font_feature") {
    } else if (n == "layer_feature") {
      if (!need(f, 1)) return;
      // Layer codes are positions in this list plus one. A layer is visible unless a second
      // parameter is present and zero.
      layers_.push_back({f.p[0], f.p.size() < 2 || inum(f.p[1]) != 0});
    } else if (n == "point_marker_feature") {
      if (!need(f, 4)) return;
      Node nd = geo(ElmType::Point, f, false);
      nd.el.pts = {{num(f.p[2]), num(f.p[3])}};
      push(std::move(nd));
    } else if (n == "line_feature") {
      if (!need(f, 8)) return;
      Node nd = geo(ElmType::Line, f);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}, {num(f.p[6]), num(f.p[7])}};
      push(std::move(nd));
    } else if (n == "polyline_feature" || n == "spline_feature") {
      // Splines carry one more parameter before the point count, so their lists start one place
      // later. Points pair up only to the length of the shorter list, and fewer than two points
      // drop the feature.
      size_t o = n == "spline_feature" ? 5 : 4;
      if (!need(f, o + 3)) return;
      Node nd = geo(ElmType::Poly, f);
      auto xs = list(f.p[o + 1]), ys = list(f.p[o + 2]);
      for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) nd.el.pts.push_back({xs[i], ys[i]});
      if (nd.el.pts.size() >= 2) push(std::move(nd));
    } else if (n == "circle_feature") {
      if (!need(f, 7)) return;
      Node nd = geo(ElmType::Circle, f);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}};
      nd.el.r = std::abs(num(f.p[6]));
      push(std::move(nd));
    } else if (n == "arc_feature") {
      if (!need(f, 10)) return;
      Node nd = geo(ElmType::Arc, f);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}};
      nd.el.r = std::abs(num(f.p[6]));
      double a1 = normAngle(num(f.p[8])), a2 = normAngle(num(f.p[9]));
      // Direction flag 1 means the angles run the other way, so they are swapped; the writer
      // writes flag 1 with reversed angles, and this swap undoes that.
      if (inum(f.p[7]) == 1) std::swap(a1, a2);
      nd.el.a1 = a1;
      nd.el.a2 = a2;
      push(std::move(nd));
    } else if (n == "ellipse_feature") {
      if (!need(f, 9)) return;
      Node nd = geo(ElmType::Ellipse, f);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}};
      nd.el.r = std::abs(num(f.p[6]));
      nd.el.r2 = std::abs(num(f.p[7]));
      nd.el.rot = normAngle(num(f.p[8]));
      push(std::move(nd));
    } else if (n == "ellipse_arc_feature") {
      if (!need(f, 12)) return;
      Node nd = geo(ElmType::EllipseArc, f);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}};
      nd.el.r = std::abs(num(f.p[6]));
      nd.el.r2 = std::abs(num(f.p[7]));
      nd.el.rot = normAngle(num(f.p[9]));
      double a1 = normAngle(num(f.p[10])), a2 = normAngle(num(f.p[11]));
      if (inum(f.p[8]) == 1) std::swap(a1, a2);
      nd.el.a1 = a1;
      nd.el.a2 = a2;
      push(std::move(nd));
    } else if (n == "text_string_feature") {
      if (!need(f, 13)) return;
      Node nd;
      nd.layerCode = inum(f.p[0]);
      nd.colourCode = inum(f.p[1]);
      nd.el = text(f, 2);
      if (!nd.el.text.empty() && nd.el.text != " ") push(std::move(nd));
    } else if (n.size() > 8 && n.compare(n.size() - 12 < n.size() ? n.size() - 12 : 0, 12, "_dim_feature") == 0) {
      if (!need(f, 16)) return;
      if (n == "linear_dim_feature" && f.p.size() >= 8) {
        Node nd = geo(ElmType::Line, f);
        nd.el.pts = {{num(f.p[4]), num(f.p[5])}, {num(f.p[6]), num(f.p[7])}};
        push(nd);
        // Extension lines: presence flag, then three points (the line runs from the 2nd to the 3rd).
        for (size_t at : {size_t(8), size_t(15)}) {
          if (f.p.size() < at + 7 || inum(f.p[at]) != 1) continue;
          Node ex = geo(ElmType::Line, f);
          ex.el.pts = {{num(f.p[at + 3]), num(f.p[at + 4])}, {num(f.p[at + 5]), num(f.p[at + 6])}};
          push(ex);
        }
      }
      dimText(f);
    } else if (n == "label_feature" || n == "balloon_feature") {
      // The leader is a polyline built from the x and y lists in p[5] and p[6]. A balloon adds its
      // circle from p[7..9], which is dropped when the radius is zero.
      if (!need(f, 7 + 12)) return;
      Node nd = geo(ElmType::Poly, f);
      auto xs = list(f.p[5]), ys = list(f.p[6]);
      for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) nd.el.pts.push_back({xs[i], ys[i]});
      if (nd.el.pts.size() >= 2) push(std::move(nd));
      if (n == "balloon_feature" && f.p.size() >= 10) {
        Node c = geo(ElmType::Circle, f);
        c.el.pts = {{num(f.p[7]), num(f.p[8])}};
        c.el.r = std::abs(num(f.p[9]));
        if (c.el.r > 0) push(std::move(c));
      }
      dimText(f);
    } else if (n == "externally_defined_symbol_feature") {
      if (!need(f, 6)) return;
      Node nd;
      nd.el.type = ElmType::Point;
      nd.layerCode = inum(f.p[0]);
      // The colour code of this feature is its third parameter, not the second.
      nd.colourCode = inum(f.p[2]);
      nd.el.pts = {{num(f.p[4]), num(f.p[5])}};
      push(std::move(nd));
    } else if (n == "composite_curve_org_feature") {
      if (!need(f, 4)) return;
      compositeCurve(f);
    } else if (n == "fill_area_style_colour_feature") {
      if (!need(f, 3)) return;
      int curve = inum(f.p[2]);
      // The number refers to composite curves in the order they were read, counting from 1. A
      // curve that did not chain leaves a placeholder entry in curves_, so later numbers stay in
      // step.
      if (curve >= 1 && size_t(curve) <= curves_.size() && curves_[size_t(curve) - 1].el.type == ElmType::Poly) {
        // The fill is a copy, so the outline also stays in the buffer.
        Node paint = curves_[size_t(curve) - 1];
        paint.el.type = ElmType::Paint;
        paint.el.visible = true;
        paint.layerCode = inum(f.p[0]);
        paint.colourCode = inum(f.p[1]);
        // A closing point equal to the first is dropped along with its bulge, because the paint
        // area is closed implicitly.
        if (!paint.el.pts.empty() && paint.el.pts.front() == paint.el.pts.back()) {
          paint.el.pts.pop_back();
          if (!paint.el.bulges.empty()) paint.el.bulges.pop_back();
        }
        push(std::move(paint));
      }
    } else if (n == "sfig_org_feature") {
      if (!need(f, 1)) return;
      int kind = f.p.size() > 1 ? inum(f.p[1]) : 1;
      // Everything buffered since the last figure or sheet becomes the figure's contents; a second
      // definition of the same name replaces the first.
      figures_[f.p[0]] = {std::move(buffer_), kind};
      buffer_.clear();
      curveStart_ = 0;
    } else if (n == "sfig_locate_feature") {
      if (!need(f, 7)) return;
      Node nd;
      nd.locate = true;
      nd.layerCode = inum(f.p[0]);
      nd.figure = f.p[1];
      // The parameters are figure name, x, y, angle, and x and y scale; a zero scale becomes 1.
      double sx = num(f.p[5]), sy = num(f.p[6]);
      nd.xf = Affine::insert(num(f.p[2]), num(f.p[3]), sx == 0 ? 1 : sx, sy == 0 ? 1 : sy, num(f.p[4]));
      auto it = figures_.find(nd.figure);
      // The first placement of an already defined figure of kind 1 or 2 fixes the real-size factor
      // as the inverse of its scale: 0.01 (1:100) gives 100.
      if (!realScale_ && it != figures_.end() && (it->second.kind == 1 || it->second.kind == 2) &&
          std::abs(sx) > 1e-12)
        realScale_ = 1 / std::abs(sx);
      push(std::move(nd));
    } else if (n == "drawing_sheet_feature") {
      // The sheet takes everything buffered so far; a later sheet feature replaces it.
      sheet_ = std::move(buffer_);
      buffer_.clear();
      curveStart_ = 0;
    } else if (n == "fill_area_style_hatching_feature") {
      if (!need(f, 5)) return;
      hatching(f);
    } else if (n == "externally_defined_hatch_feature" || n == "fill_area_style_tiles_feature" ||
               n == "clothoid_feature") {
      // Counted for a warning; no geometry is made.
      ++skipped_[n];
    }
  }

  void dimText(const Feature& f) {
    size_t sz = f.p.size();
    // The text block is the last twelve parameters: a presence flag, then the eleven text
    // parameters, starting with the font.
    if (sz < 12 || inum(f.p[sz - 12]) != 1) return;
    Node t;
    t.layerCode = inum(f.p[0]);
    t.colourCode = inum(f.p[1]);
    t.el = text(f, sz - 11);
    if (!t.el.text.empty() && t.el.text != " ") push(std::move(t));
  }

  // Hatch lines of each pattern '(C, T, W, x, y, spacing, angle)' clipped to the outer curve and
  // its islands (composite curves by number).
  void hatching(const Feature& f) {
    // Layout: p[1] is the pattern count, followed by one pattern list per pattern, then the outer
    // curve number, a parameter that is not read, and the list of island curve numbers.
    int patterns = std::clamp(inum(f.p[1]), 0, 4);
    if (f.p.size() < size_t(2 + patterns + 3)) {
      ++bad_;
      return;
    }
    std::vector<int> curveNos{inum(f.p[size_t(2 + patterns)])};
    for (double v : list(f.p[size_t(2 + patterns + 2)])) curveNos.push_back(int(v));
    std::vector<HatchLoop> loops;
    for (int no : curveNos) {
      // Only chained composite curves can bound a hatch. Loops are closed implicitly, and loops
      // with fewer than three points are dropped.
      if (no < 1 || size_t(no) > curves_.size() || curves_[size_t(no) - 1].el.type != ElmType::Poly) continue;
      const Element& c = curves_[size_t(no) - 1].el;
      HatchLoop lp{c.pts, c.bulges};
      if (lp.pts.size() >= 2 && lp.pts.front() == lp.pts.back()) {
        lp.pts.pop_back();
        if (!lp.bulges.empty()) lp.bulges.pop_back();
      }
      if (lp.pts.size() >= 3) loops.push_back(std::move(lp));
    }
    if (loops.empty()) {
      ++skipped_["閉じた外形のないハッチング"];
      return;
    }
    for (int i = 0; i < patterns; ++i) {
      std::vector<double> v = list(f.p[size_t(2 + i)]);
      // A pattern list holds colour, line type, width, base x, base y, spacing and angle in
      // degrees; the spacing must be positive.
      if (v.size() < 7 || !(v[5] > 0)) continue;
      double a = v[6] * kPi / 180;
      HatchFamily fam;
      fam.angleDeg = v[6];
      fam.base = {v[3], v[4]};
      // The step between lines is perpendicular to their direction: angle 0 with spacing 5 gives
      // (0, 5).
      fam.offset = {-std::sin(a) * v[5], std::cos(a) * v[5]};
      std::vector<std::pair<Point2, Point2>> segs;
      // At most 200000 segments per pattern; beyond that the pattern is skipped with a warning.
      if (!hatchSegments(loops, {fam}, 200'000, segs)) {
        ++skipped_[sxf::kHatchTooDense];
        continue;
      }
      for (const auto& [p, q] : segs) {
        Node nd;
        nd.el.type = ElmType::Line;
        nd.el.pts = {p, q};
        nd.layerCode = inum(f.p[0]);
        nd.colourCode = int(v[0]);
        nd.el.attr.lineType = typeOf(int(v[1]));
        nd.el.attr.lineWidth = widthOf(int(v[2]));
        push(std::move(nd));
      }
    }
    // Hatch lines are buffered after the curve start mark; moving the mark keeps a following
    // composite curve from taking them.
    curveStart_ = buffer_.size();
  }

  // The segments since the last container become one polyline (arcs as bulges) when they chain.
  void compositeCurve(const Feature& f) {
    // Takes every node buffered since the last container, in file order, as the curve's segments.
    std::vector<Node> segs(buffer_.begin() + long(curveStart_), buffer_.end());
    buffer_.resize(curveStart_);
    Node cur;
    cur.el.type = ElmType::Poly;
    // The curve's parameters are colour, line type, width and visibility. The layer comes from the
    // first segment, or is 0 when there are no segments.
    cur.colourCode = inum(f.p[0]);
    cur.el.attr.lineType = typeOf(inum(f.p[1]));
    cur.el.attr.lineWidth = widthOf(inum(f.p[2]));
    cur.el.visible = inum(f.p[3]) != 0;
    cur.layerCode = segs.empty() ? 0 : segs.front().layerCode;
    std::vector<Element> els;
    for (const auto& s : segs) els.push_back(s.el);
    Element chained = cur.el;
    if (!segs.empty() && sxf::chainSegments(els, chained)) {
      cur.el.pts = std::move(chained.pts);
      cur.el.bulges = std::move(chained.bulges);
      // curves_ gets one entry per composite feature read, which is the numbering that fill and
      // hatch features refer to.
      curves_.push_back(cur);
      buffer_.push_back(std::move(cur));
    } else {
      // Not a chain of lines and arcs: keep the segments, in the curve's attributes.
      for (auto& s : segs) {
        s.colourCode = cur.colourCode;
        s.el.visible = cur.el.visible;
        buffer_.push_back(std::move(s));
      }
      // A placeholder keeps the numbers of later curves in step.
      curves_.push_back(Node{});
    }
    curveStart_ = buffer_.size();
  }

  int16_t typeOf(int code) {
    // Codes 1..15 are predefined line types, and user codes come from the definitions; any other
    // code gives type 0.
    if (code >= 1 && code <= 15) return sxf::typeOfFont(code);
    auto it = userFonts_.find(code);
    return it != userFonts_.end() ? it->second : 0;
  }
  int16_t widthOf(int code) {
    // Unknown width codes give index 0.
    if (code >= 1 && code <= 9) return widthIndexFromMm(kStdWidths[code - 1]);
    auto it = widths_.find(code);
    return it != widths_.end() ? widthIndexFromMm(it->second) : 0;
  }
  int16_t colourOf(int code) {
    auto it = colours_.find(code);
    // Defined colours are looked up first, and predefined definitions are stored there too.
    // Otherwise codes 1..16 use the predefined table and any other code is black; the nearest
    // palette entry is then taken.
    Rgb c = it != colours_.end() ? it->second : code >= 1 && code <= 16 ? kColours[code - 1].rgb : rgb(0, 0, 0);
    return sxf::paletteColour(pal_, c);
  }

  void emit(const std::vector<Node>& nodes, const Affine& t, int inheritedLayer, int depth) {
    for (const auto& n : nodes) {
      if (out_.elements.size() >= kMaxElements) return;
      // Only nodes inside placements are counted, so a sheet without figures never reaches the
      // budget. Nested placements multiply: 100 placements of a figure that itself places 100 more
      // visit 10000 nodes.
      if (depth > 0 && ++visits_ > 5'000'000) {  // placements of placements multiply
        budgetHit_ = true;
        return;
      }
      // Layer code 0 inherits the layer of the placement that brought the node in; at sheet level
      // it falls back to 0, which means layer "0".
      int layer = n.layerCode > 0 ? n.layerCode : inheritedLayer;
      if (n.locate) {
        // Placements of figures whose names begin with this prefix are skipped without a warning.
        if (n.figure.rfind("$$ATRU$$", 0) == 0) continue;
        auto it = figures_.find(n.figure);
        if (it == figures_.end()) { missing_.insert(n.figure); continue; }
        // A figure that is already being expanded, or that nests deeper than 32, is cut off and
        // reported once per name.
        if (depth > 32 || active_.count(n.figure)) { cyclic_.insert(n.figure); continue; }
        active_.insert(n.figure);
        // The placement's transform is applied inside the outer one, so the sheet scale and every
        // enclosing placement act after it.
        emit(it->second.nodes, t * n.xf, layer, depth + 1);
        active_.erase(n.figure);
        continue;
      }
      Element e = n.el;
      transformElement(e, t);
      e.attr.color = colourOf(n.colourCode);
      // Layer codes outside the defined list go to layer "0", and so do empty layer names.
      std::string name = layer >= 1 && size_t(layer) <= layers_.size() ? layers_[size_t(layer) - 1].first : "0";
      int li = out_.layerIndex(name.empty() ? "0" : name);
      if (layer >= 1 && size_t(layer) <= layers_.size()) out_.layers[size_t(li)].visible = layers_[size_t(layer) - 1].second;
      e.attr.layer = int16_t(li);
      out_.elements.push_back(std::move(e));
    }
  }

  void finish() {
    // Whatever follows the sheet (a file without a sheet feature) belongs to the sheet too.
    sheet_.insert(sheet_.end(), buffer_.begin(), buffer_.end());
    // Sheet millimetres are multiplied by the real-size factor, or kept as they are when no
    // sub-drawing fixed one.
    double k = realScale_ > 0 ? realScale_ : 1;
    // Registers the layers in definition order first, so their indices follow the file even for
    // layers that no element uses.
    for (const auto& l : layers_) out_.layerIndex(l.first.empty() ? "0" : l.first);
    emit(sheet_, Affine::scaling(k), 0, 0);
    if (out_.elements.size() >= kMaxElements) out_.warnCut(kMaxElements);
    if (budgetHit_) out_.warnings.push_back(kPlacementsTooDeep);
    for (const auto& f : missing_) out_.warnings.push_back("複合図形「" + f + "」は定義されていません。");
    for (const auto& f : cyclic_) out_.warnings.push_back("複合図形「" + f + "」は自分自身を配置しているため、繰り返しを打ち切りました。");
  }

  struct Figure {
    std::vector<Node> nodes;
    int kind = 1;
  };
  const Palette& pal_;
  Imported out_;
  // buffer_ holds nodes not yet taken by a container, sheet_ holds the sheet's nodes, and curves_
  // has one entry per composite curve feature.
  std::vector<Node> buffer_, sheet_, curves_;
  // The index in buffer_ of the first node that a composite curve would take.
  size_t curveStart_ = 0;
  std::map<std::string, Figure> figures_;
  std::vector<std::pair<std::string, bool>> layers_;
  std::map<int, Rgb> colours_;
  std::map<int, int16_t> userFonts_;
  std::map<int, double> widths_;
  // User codes start where the predefined codes end, as in the writer.
  int nextColour_ = 17, nextFont_ = 17, nextWidth_ = 11;
  double realScale_ = 0;
  size_t bad_ = 0;
  std::map<std::string, int> skipped_;
  std::set<std::string> missing_, cyclic_, active_;
  size_t visits_ = 0;
  bool budgetHit_ = false;
};

// ---- writing -----------------------------------------------------------------------------------

std::string fmt(double v, int decimals = 6) {
  // Fixed-point text with the given number of decimals, writing non-finite values as 0: fmt(1.5)
  // is "1.500000".
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

class SfcWriter {
 public:
  SfcWriter(const Exported& d, const Palette& pal, std::vector<std::string>& warnings)
      : d_(d), pal_(pal), warnings_(warnings) {}

  std::string write() {
    // Definitions: colours, line types, widths, the text font.
    std::map<int16_t, int> colourCode, typeCode, widthCode;
    std::set<int16_t> colours, types, widths;
    for (const auto& e : d_.elements) {
      colours.insert(e.attr.color);
      types.insert(e.attr.lineType);
      widths.insert(e.attr.lineWidth);
    }
    int nextColour = 17;
    for (int16_t c : colours) {
      // A palette colour equal to one of the 16 predefined colours is written by name with that
      // code. Any other colour becomes a user colour numbered from 17, as the reader counts them.
      Rgb v = pal_[size_t(std::clamp<int>(c, 0, kPaletteSize - 1))];
      int code = 0;
      for (int i = 0; i < 16; ++i)
        if (kColours[i].rgb == v) code = i + 1;
      if (code) {
        feature("pre_defined_colour_feature(" + str(kColours[code - 1].name) + ")");
      } else {
        code = nextColour++;
        feature("user_defined_colour_feature('" + std::to_string(rgbRed(v)) + "','" + std::to_string(rgbGreen(v)) +
                "','" + std::to_string(rgbBlue(v)) + "')");
      }
      colourCode[c] = code;
    }
    int nextFont = 17;
    for (int16_t t : types) {
      // Types 0..9 use their font code, and other types use code 1. A zero font code writes a
      // user-defined font under the line type's name, numbered from 17.
      int code = t >= 0 && t < 10 ? sxf::fontOfType(t) : 1;
      if (code) {
        feature("pre_defined_font_feature(" + str(kFonts[code - 1]) + ")");
      } else {
        code = nextFont++;
        feature("user_defined_font_feature(" + str(lineTypeName(t)) + ",'2','(3.000000,1.500000)')");
      }
      typeCode[t] = code;
    }
    int nextWidth = 11;
    for (int16_t w : widths) {
      double mm = widthMm(w);
      int code = 0;
      for (int i = 0; i < 9; ++i)
        if (std::abs(mm - kStdWidths[i]) < 1e-9) code = i + 1;
      if (!code) code = nextWidth++;
      // A width feature is written for every width, standard or not. The reader maps standard
      // values back to codes 1..9 and numbers the rest from 11, just as here.
      feature("width_feature('" + fmt(mm) + "')");
      widthCode[w] = code;
    }
    feature("text_font_feature(" + str("ＭＳ ゴシック") + ")");
    // Definitions are set aside so they can be placed before the composite-curve segments later.
    std::string defs = std::move(out_);
    out_.clear();

    size_t curve = 0, unwritable = 0;
    for (const auto& e : d_.elements) {
      // Layer codes are 1-based, matching the reader's position-plus-one numbering. Every code
      // lookup finds an entry, because all attributes were collected above.
      std::string L = std::to_string(e.attr.layer + 1), C = std::to_string(colourCode[e.attr.color]);
      std::string T = std::to_string(typeCode[e.attr.lineType]), W = std::to_string(widthCode[e.attr.lineWidth]);
      std::string LCTW = q(L) + "," + q(C) + "," + q(T) + "," + q(W) + ",";
      auto polyline = [&](const std::vector<Point2>& pts) {
        std::string xs, ys;
        for (size_t i = 0; i < pts.size(); ++i) {
          xs += (i ? "," : "") + fmt(pts[i].x);
          ys += (i ? "," : "") + fmt(pts[i].y);
        }
        // After LCTW come the point count, the x list and the y list, in the positions the reader
        // expects for a polyline.
        feature("polyline_feature(" + LCTW + q(std::to_string(pts.size())) + ",'(" + xs + ")','(" + ys + ")')");
      };
      // A path with arcs: its lines and arcs, gathered by a composite curve.
      // Composite curves take every segment buffered before them, so they are all written first.
      auto composite = [&](const std::vector<Point2>& pts, const std::vector<double>& bulges) {
        // Segments go to curves_, which is written ahead of every other body feature, so a
        // composite curve never takes a feature that is not its own.
        std::string* saved = target_;
        target_ = &curves_;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
          double b = i < bulges.size() ? bulges[i] : 0;
          if (b == 0) {
            feature("line_feature(" + LCTW + q(fmt(pts[i].x)) + "," + q(fmt(pts[i].y)) + "," + q(fmt(pts[i + 1].x)) + "," +
                    q(fmt(pts[i + 1].y)) + ")");
            continue;
          }
          Element arc = bulgeToArc(pts[i], pts[i + 1], b);
          // A positive bulge writes flag 0 with the arc's angles as they are; a negative bulge
          // writes flag 1 with the angles reversed, which the reader swaps back.
          feature("arc_feature(" + LCTW + q(fmt(arc.pts[0].x)) + "," + q(fmt(arc.pts[0].y)) + "," + q(fmt(arc.r)) + "," +
                  q(b > 0 ? "0" : "1") + "," + q(fmt(b > 0 ? arc.a1 : arc.a2, 14)) + "," +
                  q(fmt(b > 0 ? arc.a2 : arc.a1, 14)) + ")");
        }
        feature("composite_curve_org_feature(" + q(C) + "," + q(T) + "," + q(W) + ",'1')");
        target_ = saved;
        // Returns the 1-based number of this composite curve in file order, which is the number
        // fill features refer to.
        return ++curve;
      };
      switch (e.type) {
        case ElmType::Point:
          if (e.pts.empty()) break;
          feature("point_marker_feature(" + q(L) + "," + q(C) + "," + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) +
                  ",'1','0.00000000000000','1.00000000000000')");
          break;
        case ElmType::Line:
          if (e.pts.size() < 2) break;
          feature("line_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.pts[1].x)) + "," +
                  q(fmt(e.pts[1].y)) + ")");
          break;
        case ElmType::Circle:
          if (e.pts.empty()) break;
          feature("circle_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.r)) + ")");
          break;
        case ElmType::Arc:
          if (e.pts.empty()) break;
          feature("arc_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.r)) + ",'0'," +
                  q(fmt(e.a1, 14)) + "," + q(fmt(e.a2, 14)) + ")");
          break;
        case ElmType::Ellipse:
          if (e.pts.empty()) break;
          feature("ellipse_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.r)) + "," +
                  q(fmt(e.r2)) + "," + q(fmt(e.rot, 14)) + ")");
          break;
        case ElmType::EllipseArc:
          if (e.pts.empty()) break;
          feature("ellipse_arc_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.r)) + "," +
                  q(fmt(e.r2)) + ",'0'," + q(fmt(e.rot, 14)) + "," + q(fmt(e.a1, 14)) + "," + q(fmt(e.a2, 14)) + ")");
          break;
        case ElmType::Poly: {
          // Polylines with any nonzero bulge are written as composite curves, and straight ones as
          // plain polylines.
          bool curved = std::any_of(e.bulges.begin(), e.bulges.end(), [](double b) { return b != 0; });
          if (e.pts.size() < 2) break;
          if (curved) composite(e.pts, e.bulges);
          else polyline(e.pts);
          break;
        }
        case ElmType::Spline:
        case ElmType::Bezier: {
          auto p = elementPolyline(e, 2.5);
          if (p.size() >= 2) polyline(p);
          break;
        }
        case ElmType::Paint:
        case ElmType::Hatch: {
          if (e.pts.size() < 2) break;
          std::vector<Point2> p = e.pts;
          std::vector<double> b = e.bulges;
          // Bulges are padded with zeros to the point count, and an open outline is closed with a
          // straight segment back to its first point.
          b.resize(p.size(), 0.0);
          if (!(p.front() == p.back())) {
            p.push_back(p.front());
            b.push_back(0);
          }
          size_t no = composite(p, b);
          // A hatch keeps only its outline; a paint also gets a fill feature naming the curve.
          if (e.type == ElmType::Paint)
            feature("fill_area_style_colour_feature(" + q(L) + "," + q(C) + "," + q(std::to_string(no)) + ",'0','()')");
          break;
        }
        case ElmType::String:
        case ElmType::Text:
          if (!e.pts.empty()) unwritable += texts(e, e.pts[0], e.ts, e.text, L, C);
          break;
        case ElmType::Dimension:
          if (e.pts.size() >= 2)
            feature("line_feature(" + LCTW + q(fmt(e.pts[0].x)) + "," + q(fmt(e.pts[0].y)) + "," + q(fmt(e.pts[1].x)) +
                    "," + q(fmt(e.pts[1].y)) + ")");
          if (e.pts.size() >= 3 && !e.text.empty()) {
            TextStyle ts = e.ts;
            // Dimension text is placed at the third point with posCode 1.
            ts.posCode = 1;
            unwritable += texts(e, e.pts[2], ts, e.text, L, C);
          }
          break;
        default: break;
      }
    }
    // File order: definitions first, then composite-curve segments with their curves, then all
    // other body features.
    out_ = defs + curves_ + out_;
    std::string body = std::move(out_);
    out_.clear();
    header();
    // Instance numbers in file order, steps of 10.
    const std::string mark = "/*SXF\r\n#";
    int no = 0;
    for (size_t i = 0; i < body.size();) {
      size_t k = body.find(mark, i);
      if (k == std::string::npos) { out_.append(body, i, std::string::npos); break; }
      size_t eq = body.find(" = ", k);
      out_.append(body, i, k - i);
      out_ += mark + std::to_string(no += 10);
      i = eq;
    }
    if (unwritable) warnings_.push_back("Shift_JIS で表せない文字を含む文字列 " + std::to_string(unwritable) + " 個は、その文字を「?」にして出力しました。");
    // The drawing in real size as one sub-drawing, placed on the sheet at the drawing's scale.
    double s = d_.scale;
    feature("sfig_org_feature(" + str("作図") + ",'1')");
    // Places the sub-drawing at the origin, unrotated, at the drawing scale on both axes. The
    // reader takes 1/|scale| as its real-size factor, so 0.01 gives 100.
    feature("sfig_locate_feature('0'," + str("作図") + ",'0.000000','0.000000','0.00000000000000'," + q(fmt(s, 14)) + "," +
            q(fmt(s, 14)) + ")");
    double w = d_.sheetW, h = d_.sheetH;
    // The sheet size code is 0..4 for the five listed sizes, matched within 1 mm in either
    // orientation, and 9 for any other size; 420 × 297 gives 3.
    int size = 9;
    const double sizes[5][2] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
    for (int i = 0; i < 5; ++i)
      if ((std::abs(w - sizes[i][0]) < 1 && std::abs(h - sizes[i][1]) < 1) || (std::abs(h - sizes[i][0]) < 1 && std::abs(w - sizes[i][1]) < 1))
        size = i;
    // Orientation flag 1 when width ≥ height; width and height are rounded to whole millimetres.
    feature("drawing_sheet_feature(" + str("図面") + "," + q(std::to_string(size)) + "," + q(w >= h ? "1" : "0") + "," +
            q(fmt(w, 0)) + "," + q(fmt(h, 0)) + ")");
    for (size_t i = 0; i < d_.layers.size(); ++i) {
      // Layers without a visibility entry are written visible.
      bool vis = i >= d_.layerVisible.size() || d_.layerVisible[i];
      feature("layer_feature(" + str(d_.layers[i]) + "," + q(vis ? "1" : "0") + ")");
    }
    out_ += "ENDSEC;\r\nEND-ISO-10303-21;\r\n";
    return std::move(out_);
  }

 private:
  static std::string q(const std::string& s) { return "'" + s + "'"; }
  // Converts to Shift_JIS. When that fails, ASCII bytes are kept, every other byte becomes '?',
  // and lossy_ counts the failure.
  std::string str(const std::string& utf8) {
    auto s = utf8ToSjis(utf8);
    std::string b = s ? *s : std::string();
    if (!s) {
      for (unsigned char c : utf8) b += c < 0x80 ? char(c) : '?';
      ++lossy_;
    }
    std::string clean;
    for (char c : b) clean += (c == '\'' || c == '\\') ? '_' : c;  // no escape exists for these
    // An empty string becomes one space, which the reader treats as empty text and skips.
    if (clean.empty()) clean = " ";
    return "\\'" + clean + "\\'";
  }
  void feature(const std::string& body) {
    *target_ += "/*SXF\r\n#0 = " + body + "\r\nSXF*/\r\n";
  }
  void header() {
    out_ += "ISO-10303-21;\r\nHEADER;\r\n";
    out_ += "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\r\n";
    out_ += "FILE_NAME('drawing.sfc','',(''),(''),'SCADEC_API_Ver3.30$$3.1','NORV Digitizer','');\r\n";
    out_ += "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\r\nENDSEC;\r\nDATA;\r\n";
  }
  size_t texts(const Element&, Point2 p, const TextStyle& ts, const std::string& text, const std::string& L,
               const std::string& C) {
    size_t before = lossy_;
    std::vector<std::string> lines;
    std::stringstream ss(text);
    // Splits the text at line feeds, and each line becomes its own text feature.
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    // The row comes from the base-point code: 0..2 give row 0, 3..5 row 1, and 6..8 row 2.
    int row = std::clamp<int>(ts.posCode, 0, 8) / 3;
    double h = ts.height > 0 ? ts.height : 1, ang = ts.angle * kPi / 180, n = double(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      // k is each line's offset from p in line pitches: row 2 puts the first line at p, row 0 the
      // last, and row 1 centres them. Three lines in row 1 get k = -1, 0, 1.
      double k = row == 2 ? double(i) : row == 0 ? double(i) - (n - 1) : double(i) - (n - 1) / 2;
      // The pitch is 1.2 times the height, perpendicular to the text direction; at angle 0, line k
      // moves down by 1.2·k·h.
      Point2 at{p.x + std::sin(ang) * k * h * 1.2, p.y - std::cos(ang) * k * h * 1.2};
      double width = 0;
      for (size_t j = 0; j < lines[i].size();) {
        unsigned char c = static_cast<unsigned char>(lines[i][j]);
        // The byte length of each UTF-8 sequence comes from its lead byte. ASCII and three-byte
        // sequences led by 0xEF count half the height and all others the full height, so "abc" at
        // height 3 is 4.5 wide.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        width += (len == 1 || (len == 3 && c == 0xEF)) ? h / 2 : h;  // ASCII and half-width kana
        j += len;
      }
      feature("text_string_feature(" + q(L) + "," + q(C) + ",'1'," + str(lines[i]) + "," + q(fmt(at.x)) + "," +
              q(fmt(at.y)) + "," + q(fmt(h)) + "," + q(fmt(width)) + ",'0.000000'," + q(fmt(ts.angle, 14)) +
              ",'0.00000000000000'," + q(std::to_string(std::clamp<int>(ts.posCode, 0, 8) + 1)) + ",'1')");
    }
    // Returns 1 when any line of this text lost characters, so the warning counts texts, not
    // lines.
    return lossy_ > before ? 1 : 0;
  }

  const Exported& d_;
  const Palette& pal_;
  std::vector<std::string>& warnings_;
  std::string out_, curves_;
  // Where feature() writes: out_ normally, and curves_ while a composite curve is being written.
  std::string* target_ = &out_;
  size_t lossy_ = 0;
};

}  // namespace

// Each call uses a fresh reader, because the reader's state covers a single file.
Imported readSfc(const std::string& bytes, const Palette& palette) { return SfcReader(palette).read(bytes); }

std::string writeSfc(const Exported& d, const Palette& palette, std::vector<std::string>& warnings) {
  return SfcWriter(d, palette, warnings).write();
}

}  // namespace cad::formats
