// SXF drawings in the STEP form (.p21): the associative-draughting instances of the exchange file
// brought back to the elements the feature-comment form gives.
//
// The drawing sheet lists its annotation occurrences; each occurrence is a styled item (a curve,
// a text, a fill area, a point) or the placement of a sub-figure (a mapped item whose
// representation lists further occurrences). Dimension and leader callouts group their curves and
// texts. Layers are not a property of the geometry: layer assignments list the occurrences, and an
// occurrence without one takes the layer of the placement it is reached through. Colour, line type
// and width come from the style assignment of each occurrence. Coordinates are made real size as
// in the feature-comment form: the sheet millimetres times the scale denominator of the first
// sub-drawing placed on the sheet.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "cad/Geometry.h"
#include "cad/formats/Affine.h"
#include "cad/formats/HatchLines.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"
#include "cad/formats/Spline.h"
#include "cad/formats/Step21.h"
#include "cad/formats/SxfCommon.h"

namespace cad::formats {

namespace {

using step::Args;
using step::Node;

// Turns a parsed STEP exchange file into Imported elements. read() first runs scan() over every
// instance to collect layer assignments, invisibility and the angle unit. It then takes its roots
// from the first drawing sheet, or from every unlisted occurrence, and derives the real-size scale
// from the first sub-drawing placement. emit() walks each root, following callouts and mapped-item
// placements recursively, composing an Affine along the path and passing the layer and hidden flag
// down to members. Styled items are resolved to a Style and drawn by drawItem() through add();
// skipped cases are counted in skipped_ and reported as warnings at the end.
constexpr size_t kMaxElements = 1'000'000;
// Limits the nesting of emit() and the recursion of curve() through composite and trimmed curves.
constexpr int kMaxDepth = 32;
// A layer assignment of this name counts as no layer: scan() keeps it out of the layer list, and
// its members take the layer of the placement they are reached through.
constexpr char kDummyLayer[] = "$$SXF_dummy_layer_for_subfigure";

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

double deg(double r) { return r * 180 / kPi; }

// The presentation gathered from one occurrence's style list. With hasColour false, add() uses
// black; each hatch family carries its own line colour, type and width.
struct Style {
  bool hasColour = false;
  Rgb colour = rgb(0, 0, 0);
  int16_t lineType = 0, width = 0;
  double textHeight = 0;
  bool hasFillColour = false;
  Rgb fillColour = rgb(0, 0, 0);
  struct Hatch {
    HatchFamily family;
    Rgb colour = rgb(0, 0, 0);
    int16_t lineType = 0, width = 0;
  };
  std::vector<Hatch> hatches;
  bool externalHatch = false;
};

// Text alignment words: the row (0 base line, 1 middle, 2 top) and column (0 left, 1 centre, 2 right).
bool alignment(std::string_view s, int& row, int& col) {
  std::string t(s);
  for (auto& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
  size_t sp = t.find(' ');
  std::string w1 = sp == std::string::npos ? t : t.substr(0, sp);
  std::string w2 = sp == std::string::npos ? "" : t.substr(sp + 1);
  auto colOf = [](const std::string& w, int& c) {
    if (w == "left") c = 0;
    else if (w == "centre" || w == "center") c = 1;
    else if (w == "right") c = 2;
    else return false;
    return true;
  };
  // A single word is a column on the base line: "centre" gives row 0, col 1.
  if (w2.empty()) {
    row = 0;
    return colOf(w1, col);
  }
  // With two words the first is the row, so "top right" gives row 2, col 2, and "centre" in first
  // place means the middle row. An unknown word returns false, possibly after row was set.
  if (w1 == "baseline" || w1 == "bottom" || w1 == "bottomline") row = 0;
  else if (w1 == "middle" || w1 == "middleline" || w1 == "centre" || w1 == "center") row = 1;
  else if (w1 == "top" || w1 == "topline") row = 2;
  else return false;
  return colOf(w2, col);
}

// Holds the parsed file and all traversal state for one conversion; read() moves the output out,
// so each instance serves a single read.
class P21Reader {
 public:
  P21Reader(const std::string& bytes, const Palette& pal) : f_(bytes), pal_(pal) {}

  // Warnings about unreadable or truncated input are recorded first; an empty file, or one with no
  // roots, throws.
  Imported read() {
    if (f_.size() == 0) throw FormatError("ファイルに図面のデータがありません（DATA セクションにインスタンスがありません）。");
    if (f_.badInstances()) out_.warnSkipped("読み取れないインスタンス", f_.badInstances());
    if (f_.truncated()) out_.warnings.push_back(std::string("ファイルが途中で切れているか、壊れています。") + kReadUpToThere);
    scan();
    std::vector<uint64_t> roots = sheetItems();
    if (roots.empty()) throw FormatError("図面の用紙も注記も見付かりません（STEP 形式の SXF 図面ではないようです）。");
    // The first root that is a sub-drawing placement decides the scale: a placement scale of 0.01
    // gives realScale_ 100, so one sheet millimetre becomes 100. Without one, coordinates are
    // scaled by 1.
    realScale_ = 0;
    for (uint64_t id : roots) {
      double s = 0;
      if (subDrawingScale(id, s)) {
        realScale_ = 1 / s;
        break;
      }
    }
    // Layers are created in the order of their assignments before any element, so layer indices
    // follow the file rather than the drawing order.
    for (const auto& name : layerOrder_) out_.layerIndex(name);
    for (const auto& name : hiddenLayers_) out_.layers[size_t(out_.layerIndex(name))].visible = false;
    Affine top = Affine::scaling(realScale_ > 0 ? realScale_ : 1);
    // One Seen serves all roots, so an occurrence listed by two roots is drawn once.
    Seen seen;
    for (uint64_t id : roots) emit(id, top, "", false, 0, seen);
    if (out_.elements.size() >= kMaxElements) out_.warnCut(kMaxElements);
    if (budgetHit_) out_.warnings.push_back(kPlacementsTooDeep);
    if (cyclic_) out_.warnings.push_back("自分自身を配置している複合図形があるため、繰り返しを打ち切りました。");
    // skipped_ is a std::map, so these warnings come out sorted by their text.
    for (const auto& [what, n] : skipped_) out_.warnSkipped(what, size_t(n));
    return std::move(out_);
  }

 private:
  // ---- access helpers ------------------------------------------------------------------------
  Args args(const Node* typed) const { return Args(typed); }
  const Node* ref(const Node* n) const { return f_.deref(n); }
  std::string_view typeOf(const Node* root) const { return f_.type(root); }
  bool has(const Node* root, std::string_view part) const { return f_.part(root, part) != nullptr; }

  // The Typed node carrying an entity's attributes: the instance itself (simple) or its part.
  const Node* attrs(const Node* root, std::string_view entity) const {
    if (!root) return nullptr;
    if (root->kind == Node::Typed) return root;
    return f_.part(root, entity);
  }

  // Follows a reference, then takes a plain number, the first argument of a typed measure, or the
  // value of a MEASURE_WITH_UNIT part in a complex instance. Anything else, and nesting beyond 4,
  // reads as 0, which callers treat as missing.
  double number(const Node* n, int depth = 0) const {
    n = ref(n);
    if (!n || depth > 4) return 0;
    if (n->kind == Node::Number) return n->num;
    if (n->kind == Node::Typed) {
      // A typed measure (POSITIVE_LENGTH_MEASURE(0.13)) or a measure with unit (value first).
      Args a = args(n);
      if (a.size() >= 1) return number(a[0], depth + 1);
    }
    if (n->kind == Node::List) {
      for (const Node* p : Args(n))
        if (p->kind == Node::Typed && endsWith(f_.text(p), "MEASURE_WITH_UNIT")) return number(args(p)[0], depth + 1);
    }
    return 0;
  }

  // The first two numbers of the coordinate list of a CARTESIAN_POINT or DIRECTION.
  bool pair(const Node* n, std::string_view entity, Point2& p) const {
    const Node* e = f_.part(ref(n), entity);
    if (!e) return false;
    Args a = args(e);
    // With two or more arguments the name comes first and the coordinate list is argument 1,
    // otherwise argument 0; any third coordinate is ignored.
    const Node* list = a[a.size() >= 2 ? 1 : 0];
    if (!list || list->kind != Node::List) return false;
    Args c(list);
    if (c.size() < 2) return false;
    p = {number(c[0]), number(c[1])};
    return std::isfinite(p.x) && std::isfinite(p.y);
  }
  bool point(const Node* n, Point2& p) const { return pair(n, "CARTESIAN_POINT", p); }
  // A direction of zero length counts as absent.
  bool direction(const Node* n, Point2& d) const { return pair(n, "DIRECTION", d) && std::hypot(d.x, d.y) > 0; }

  // AXIS2_PLACEMENT_2D / _3D: location and the angle of its x axis in degrees.
  bool placement(const Node* n, Point2& at, double& angle) const {
    const Node* r = ref(n);
    angle = 0;
    if (const Node* p2 = f_.part(r, "AXIS2_PLACEMENT_2D")) {
      Args a = args(p2);
      if (!point(a[1], at)) return false;
      Point2 d;
      // The 2D form is (name, location, ref_direction) and the 3D form is (name, location, axis,
      // ref_direction), hence arguments 2 and 3; without a usable direction the angle stays 0.
      if (direction(a[2], d)) angle = deg(std::atan2(d.y, d.x));
      return true;
    }
    if (const Node* p3 = f_.part(r, "AXIS2_PLACEMENT_3D")) {
      Args a = args(p3);
      if (!point(a[1], at)) return false;
      Point2 d;
      if (direction(a[3], d)) angle = deg(std::atan2(d.y, d.x));
      return true;
    }
    return false;
  }

  // Plane angles are in radians unless scan() found a degree conversion unit: 1.5708 gives about
  // 90 in radian mode and stays 1.5708 with degrees_.
  double angleValue(double v) const { return degrees_ ? v : deg(v); }

  // The name of a representation or item: the REPRESENTATION_ITEM part of a complex instance, else
  // the first string argument of a simple one, else empty.
  std::string reprName(const Node* root) const {
    const Node* ri = f_.part(root, "REPRESENTATION_ITEM");
    if (ri) return std::string(f_.text(args(ri)[0]));
    if (root && root->kind == Node::Typed) {
      Args a = args(root);
      if (a.size() && a[0]->kind == Node::String) return std::string(f_.text(a[0]));
    }
    return {};
  }

  // ---- colours and styles ----------------------------------------------------------------------
  bool colour(const Node* n, Rgb& c) const {
    const Node* r = ref(n);
    if (!r) return false;
    // An unknown predefined name gives code 0 and black, yet still counts as a colour.
    if (const Node* p = f_.part(r, "DRAUGHTING_PRE_DEFINED_COLOUR")) {
      int code = sxf::colourCode(std::string(f_.text(args(p)[0])));
      c = code ? sxf::kColours[code - 1].rgb : rgb(0, 0, 0);
      return true;
    }
    if (const Node* p = f_.part(r, "COLOUR_RGB")) {
      Args a = args(p);
      // With four or more arguments the name comes first. Channels run from 0 to 1, so 0.5 becomes
      // 128, and values outside that range are clamped.
      size_t o = a.size() >= 4 ? 1 : 0;
      auto ch = [&](size_t i) { return std::clamp(int(std::lround(number(a[o + i]) * 255)), 0, 255); };
      c = rgb(ch(0), ch(1), ch(2));
      return true;
    }
    if (const Node* p = f_.part(r, "PRE_DEFINED_COLOUR")) {
      int code = sxf::colourCode(std::string(f_.text(args(p)[0])));
      c = code ? sxf::kColours[code - 1].rgb : rgb(0, 0, 0);
      return true;
    }
    return false;
  }

  // 0 means no line type was given.
  int16_t lineTypeOf(const Node* n) const {
    const Node* r = ref(n);
    if (!r) return 0;
    if (const Node* p = f_.part(r, "DRAUGHTING_PRE_DEFINED_CURVE_FONT")) return sxf::typeOfFont(sxf::fontCode(std::string(f_.text(args(p)[0]))));
    if (const Node* p = f_.part(r, "PRE_DEFINED_CURVE_FONT")) return sxf::typeOfFont(sxf::fontCode(std::string(f_.text(args(p)[0]))));
    if (const Node* p = f_.part(r, "CURVE_STYLE_FONT")) {
      Args a = args(p);
      std::string name(f_.text(a[0]));
      // A font named like one of our line types is used directly; otherwise the length of the
      // pattern list decides, so a list of 2 entries doubles to 4 and gives type 2.
      for (int i = 0; i < kLineTypeCount; ++i)
        if (!lineTypeName(i).empty() && lineTypeName(i) == name) return int16_t(i);
      size_t segs = a[1] && a[1]->kind == Node::List ? a[1]->count * 2 : 0;
      return segs <= 2 ? 1 : segs <= 4 ? 2 : 3;
    }
    return 0;
  }

  // CURVE_STYLE arguments are (name, font, width, colour); a width that is missing or 0 or less
  // gives index 0.
  void curveStyle(const Node* cs, Rgb& c, bool& hasColour, int16_t& type, int16_t& width) const {
    Args a = args(cs);
    type = lineTypeOf(a[1]);
    double mm = number(a[2]);
    width = mm > 0 ? widthIndexFromMm(mm) : 0;
    hasColour = colour(a[3], c);
  }

  // Finds the first Typed node of this name anywhere inside n (text box characteristics).
  const Node* findTyped(const Node* n, std::string_view name) const {
    if (!n) return nullptr;
    // The nodes of an instance lie contiguously, with span counting the node and everything it
    // contains, so this searches nested arguments but never follows references.
    const Node* end = n + n->span;
    for (const Node* p = n; p < end; ++p)
      if (p->kind == Node::Typed && f_.text(p) == name) return p;
    return nullptr;
  }

  // Merges one style into s, following references and nested style assignments up to depth 4. A
  // later style overwrites fields set by an earlier one, and sets hasColour back to false when its
  // own colour is missing.
  void addStyle(const Node* st, Style& s, int depth) {
    const Node* r = ref(st);
    if (!r || depth > 4) return;
    if (const Node* cs = f_.part(r, "CURVE_STYLE")) {
      curveStyle(cs, s.colour, s.hasColour, s.lineType, s.width);
      return;
    }
    if (f_.part(r, "TEXT_STYLE") || f_.part(r, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS")) {
      // BOX_HEIGHT may sit anywhere inside the box characteristics, so it is searched for rather
      // than read by position.
      if (const Node* h = findTyped(r, "BOX_HEIGHT")) s.textHeight = number(args(h)[0]);
      const Node* ts = f_.part(r, "TEXT_STYLE");
      if (!ts) ts = f_.part(r, "TEXT_STYLE_WITH_BOX_CHARACTERISTICS");
      const Node* appearance = ref(args(ts)[1]);
      if (const Node* fd = f_.part(appearance, "TEXT_STYLE_FOR_DEFINED_FONT")) s.hasColour = colour(args(fd)[0], s.colour);
      return;
    }
    if (const Node* fa = f_.part(r, "FILL_AREA_STYLE")) {
      Args a = args(fa);
      if (!a[1] || a[1]->kind != Node::List) return;
      for (const Node* item : Args(a[1])) addFill(item, s);
      return;
    }
    if (const Node* sy = f_.part(r, "SYMBOL_STYLE")) {
      const Node* sc = f_.part(ref(args(sy)[1]), "SYMBOL_COLOUR");
      if (sc) s.hasColour = colour(args(sc)[0], s.colour);
      return;
    }
    if (const Node* ps = f_.part(r, "POINT_STYLE")) {
      s.hasColour = colour(args(ps)[3], s.colour);
      return;
    }
    if (const Node* psa = f_.part(r, "PRESENTATION_STYLE_ASSIGNMENT")) {
      const Node* list = args(psa)[0];
      if (list && list->kind == Node::List)
        for (const Node* item : Args(list)) addStyle(item, s, depth + 1);
    }
  }

  // Adds one fill style item: a fill colour, a hatch family, or a counted unsupported kind.
  void addFill(const Node* item, Style& s) {
    const Node* r = ref(item);
    if (!r) return;
    if (const Node* fc = f_.part(r, "FILL_AREA_STYLE_COLOUR")) {
      s.hasFillColour = colour(args(fc)[1], s.fillColour);
    } else if (const Node* h = f_.part(r, "FILL_AREA_STYLE_HATCHING")) {
      // (name, line appearance, repeat factor, reference point, pattern start, angle)
      Args a = args(h);
      Style::Hatch hs;
      bool hasColour = false;
      if (const Node* cs = f_.part(ref(a[1]), "CURVE_STYLE")) curveStyle(cs, hs.colour, hasColour, hs.lineType, hs.width);
      Point2 step{0, 0};
      if (const Node* rf = f_.part(ref(a[2]), "ONE_DIRECTION_REPEAT_FACTOR")) {
        const Node* v = f_.part(ref(args(rf)[1]), "VECTOR");
        Point2 d;
        if (v && direction(args(v)[1], d)) {
          double len = std::hypot(d.x, d.y), mag = number(args(v)[2]);
          // The step is the unit direction times the magnitude: direction (3,4) with magnitude 10
          // gives (6,8).
          step = {d.x / len * mag, d.y / len * mag};
        }
      }
      Point2 base;
      // The base is the reference point, then the pattern start, then the origin.
      if (!point(a[3], base) && !point(a[4], base)) base = {0, 0};
      hs.family.angleDeg = angleValue(number(a[5]));
      hs.family.base = base;
      hs.family.offset = step;
      // A family without a step would need endless lines and is dropped.
      if (std::hypot(step.x, step.y) > 0) s.hatches.push_back(std::move(hs));
    } else if (f_.part(r, "EXTERNALLY_DEFINED_HATCH_STYLE")) {
      s.externalHatch = true;
    } else {
      ++skipped_["対応していない種類の塗りつぶしスタイル（タイル）"];
    }
  }

  // A styles node that is not a list gives the default style.
  Style styleOf(const Node* stylesList) {
    Style s;
    if (stylesList && stylesList->kind == Node::List)
      for (const Node* item : Args(stylesList)) addStyle(item, s, 0);
    return s;
  }

  // ---- curves ----------------------------------------------------------------------------------
  // The trim point of a trimmed curve: a point, or a parameter value (as a number or typed).
  bool trim(const Node* list, bool preferPoint, Point2& p, double& param, bool& isParam) const {
    if (!list || list->kind != Node::List) return false;
    bool gotPoint = false, gotParam = false;
    Point2 pt;
    double v = 0;
    for (const Node* item : Args(list)) {
      if (!gotPoint && point(item, pt)) {
        gotPoint = true;
      } else if (!gotParam && (item->kind == Node::Number || item->kind == Node::Typed)) {
        v = number(item);
        gotParam = true;
      }
    }
    // When both are present the preference decides: (point, 0.5) under PARAMETER gives param 0.5,
    // and under any other preference the point. A Typed entry that is not a point, such as a
    // parameter value, is read as a number.
    if (gotPoint && (preferPoint || !gotParam)) {
      p = pt;
      isParam = false;
      return true;
    }
    if (gotParam) {
      param = v;
      isParam = true;
      return true;
    }
    return false;
  }

  // LINE is (name, point, vector); vec is the direction as given times the magnitude, so origin +
  // vec is the far end.
  bool lineOf(const Node* lineRoot, Point2& origin, Point2& vec) const {
    const Node* l = f_.part(lineRoot, "LINE");
    if (!l) return false;
    Args a = args(l);
    if (!point(a[1], origin)) return false;
    const Node* v = f_.part(ref(a[2]), "VECTOR");
    Point2 d;
    if (!v || !direction(args(v)[1], d)) return false;
    double mag = number(args(v)[2]);
    vec = {d.x * mag, d.y * mag};
    return true;
  }

  void curve(const Node* n, std::vector<Element>& out, int depth) {
    const Node* r = ref(n);
    if (!r || depth > kMaxDepth) return;
    if (const Node* tc = f_.part(r, "TRIMMED_CURVE")) {
      trimmedCurve(tc, out, depth);
    } else if (f_.part(r, "LINE")) {
      Point2 o, v;
      if (!lineOf(r, o, v)) return;
      Element e;
      e.type = ElmType::Line;
      // An untrimmed line is drawn over one vector length from its point.
      e.pts = {o, {o.x + v.x, o.y + v.y}};
      out.push_back(std::move(e));
    } else if (const Node* pl = f_.part(r, "POLYLINE")) {
      Args a = args(pl);
      const Node* list = a[a.size() >= 2 ? 1 : 0];
      Element e;
      e.type = ElmType::Poly;
      if (list && list->kind == Node::List)
        for (const Node* item : Args(list)) {
          Point2 p;
          if (point(item, p)) e.pts.push_back(p);
        }
      // Two points make a line; fewer points are dropped.
      if (e.pts.size() == 2) e.type = ElmType::Line;
      if (e.pts.size() >= 2) out.push_back(std::move(e));
    } else if (const Node* c = f_.part(r, "CIRCLE")) {
      Args a = args(c);
      Element e;
      e.type = ElmType::Circle;
      double rot = 0;
      Point2 at;
      if (!placement(a[1], at, rot)) return;
      e.pts = {at};
      e.r = std::abs(number(a[2]));
      if (e.r > 0) out.push_back(std::move(e));
    } else if (const Node* el = f_.part(r, "ELLIPSE")) {
      Args a = args(el);
      Element e;
      e.type = ElmType::Ellipse;
      Point2 at;
      if (!placement(a[1], at, e.rot)) return;
      e.rot = normAngle(e.rot);
      e.pts = {at};
      e.r = std::abs(number(a[2]));
      e.r2 = std::abs(number(a[3]));
      if (e.r > 0 && e.r2 > 0) out.push_back(std::move(e));
    } else if (const Node* cc = f_.part(r, "COMPOSITE_CURVE")) {
      Args a = args(cc);
      const Node* segs = a[a.size() >= 3 ? 1 : 0];
      std::vector<Element> parts;
      if (segs && segs->kind == Node::List)
        for (const Node* s : Args(segs)) {
          const Node* seg = f_.part(ref(s), "COMPOSITE_CURVE_SEGMENT");
          // Each segment's parent curve is its third argument. The pieces are joined into one
          // element when chainSegments() succeeds, and added one by one otherwise.
          if (seg) curve(args(seg)[2], parts, depth + 1);
        }
      Element chained;
      if (parts.size() > 1 && sxf::chainSegments(parts, chained)) out.push_back(std::move(chained));
      else out.insert(out.end(), parts.begin(), parts.end());
    } else if (f_.part(r, "B_SPLINE_CURVE") || f_.part(r, "B_SPLINE_CURVE_WITH_KNOTS") ||
               f_.part(r, "BEZIER_CURVE") || f_.part(r, "UNIFORM_CURVE") || f_.part(r, "QUASI_UNIFORM_CURVE")) {
      Element e;
      e.type = ElmType::Poly;
      // Every listed spline kind goes through spline() and becomes a polyline.
      e.pts = spline(r);
      if (e.pts.size() >= 2) out.push_back(std::move(e));
    } else {
      ++skipped_["対応していない種類の曲線"];
    }
  }

  // Turns a trimmed line, circle or ellipse into a line or arc between its trims; other bases are
  // drawn whole.
  void trimmedCurve(const Node* tc, std::vector<Element>& out, int depth) {
    // (name, basis, trim 1, trim 2, sense, preference)
    Args a = args(tc);
    const Node* basis = ref(a[1]);
    // A preference other than PARAMETER favours trim points; a sense other than F keeps the trim
    // order.
    bool preferPoint = f_.text(a[5]) != "PARAMETER";
    bool sense = f_.text(a[4]) != "F";
    Point2 p1, p2;
    double t1 = 0, t2 = 0;
    bool par1 = false, par2 = false;
    if (!trim(a[2], preferPoint, p1, t1, par1) || !trim(a[3], preferPoint, p2, t2, par2)) return;
    if (f_.part(basis, "LINE")) {
      Point2 o, v;
      if (!lineOf(basis, o, v)) return;
      double len = std::hypot(v.x, v.y);
      Point2 u = len > 0 ? Point2{v.x / len, v.y / len} : Point2{0, 0};
      // Parameters run along the line's vector (unit direction times magnitude).
      double mag = len;
      if (const Node* l = f_.part(basis, "LINE")) {
        const Node* vec = f_.part(ref(args(l)[2]), "VECTOR");
        if (vec) mag = number(args(vec)[2]);
      }
      // Parameter t lies t·magnitude along the unit direction: origin (0,0), direction (2,0),
      // magnitude 5 and t 0.5 give (2.5, 0).
      if (par1) p1 = {o.x + u.x * mag * t1, o.y + u.y * mag * t1};
      if (par2) p2 = {o.x + u.x * mag * t2, o.y + u.y * mag * t2};
      Element e;
      e.type = ElmType::Line;
      e.pts = {p1, p2};
      out.push_back(std::move(e));
      return;
    }
    const Node* circle = f_.part(basis, "CIRCLE");
    const Node* ellipse = f_.part(basis, "ELLIPSE");
    if (circle || ellipse) {
      Args b = args(circle ? circle : ellipse);
      Point2 c;
      double rot = 0;
      if (!placement(b[1], c, rot)) return;
      double ra = std::abs(number(b[2])), rb = circle ? ra : std::abs(number(b[3]));
      if (!(ra > 0) || !(rb > 0)) return;
      auto angleAt = [&](bool isParam, double t, Point2 p) {
        // Parameters are angles in the file's plane-angle unit. On a circle the placement rotation
        // is added, because the arc is stored with rot 0; an ellipse keeps its rotation in rot.
        if (isParam) return normAngle(angleValue(t) + (circle ? rot : 0));
        double dx = p.x - c.x, dy = p.y - c.y;
        if (circle) return normAngle(deg(std::atan2(dy, dx)));
        double cr = std::cos(rot * kPi / 180), sr = std::sin(rot * kPi / 180);
        // A trim point on an ellipse is turned into the ellipse's frame and divided by the radii,
        // which gives the parametric angle rather than the polar one.
        double lx = dx * cr + dy * sr, ly = -dx * sr + dy * cr;
        return normAngle(deg(std::atan2(ly / rb, lx / ra)));
      };
      double s = angleAt(par1, t1, p1), e2 = angleAt(par2, t2, p2);
      // Sense F runs the curve backwards, so swapping the ends keeps the arc running from a1 to a2
      // in the usual direction.
      if (!sense) std::swap(s, e2);
      Element e;
      e.type = circle ? ElmType::Arc : ElmType::EllipseArc;
      e.pts = {c};
      e.r = ra;
      e.r2 = rb;
      e.rot = circle ? 0 : normAngle(rot);
      e.a1 = s;
      e.a2 = e2;
      if (circle && std::abs(s - e2) < 1e-9) {  // a full turn
        e.type = ElmType::Circle;
        e.r2 = 0;
      }
      out.push_back(std::move(e));
      return;
    }
    // A trimmed polyline or spline: the trims are on the curve itself; the basis is drawn whole.
    ++skipped_["線・円・楕円以外の曲線のトリム（曲線はトリムせずに描きました）"];
    curve(a[1], out, depth + 1);
  }

  // Knots given once each with their multiplicities, written out.
  std::vector<double> knotVector(const Node* mult, const Node* kn) const {
    std::vector<double> knots;
    if (!mult || !kn || mult->kind != Node::List || kn->kind != Node::List) return knots;
    Args m(mult), k(kn);
    for (size_t i = 0; i < m.size() && i < k.size(); ++i)
      for (int j = 0; j < std::clamp(int(number(m[i])), 0, 64); ++j) knots.push_back(number(k[i]));
    return knots;
  }

  // A B-spline sampled along its knots; the control polygon when the knots are unusable.
  std::vector<Point2> spline(const Node* r) const {
    int degree = 0;
    std::vector<Point2> ctrl;
    std::vector<double> knots, weights;
    const Node* bs = f_.part(r, "B_SPLINE_CURVE");
    const Node* wk = f_.part(r, "B_SPLINE_CURVE_WITH_KNOTS");
    const Node* listNode = nullptr;
    if (r->kind == Node::Typed) {
      Args a = args(r);  // simple form: (name, degree, points, form, closed, self-intersect, ...)
      degree = int(number(a[1]));
      listNode = a[2];
      if (wk) knots = knotVector(a[6], a[7]);
    } else {
      if (bs) {
        Args a = args(bs);
        degree = int(number(a[0]));
        listNode = a[1];
      }
      if (wk) knots = knotVector(args(wk)[0], args(wk)[1]);
      // Weights are read only from the RATIONAL_B_SPLINE_CURVE part of a complex instance.
      if (const Node* rat = f_.part(r, "RATIONAL_B_SPLINE_CURVE")) {
        const Node* w = args(rat)[0];
        if (w && w->kind == Node::List)
          for (const Node* x : Args(w)) weights.push_back(number(x));
      }
    }
    if (listNode && listNode->kind == Node::List)
      for (const Node* item : Args(listNode)) {
        Point2 p;
        if (point(item, p)) ctrl.push_back(p);
      }
    std::vector<Point2> pts = sampleBSpline(degree, ctrl, weights, knots, 2000);
    // An empty sample falls back to the control points.
    return pts.empty() ? ctrl : pts;
  }

  // ---- annotation --------------------------------------------------------------------------------
  // The styles list and the item of a styled occurrence; false when the instance is none.
  bool styled(const Node* root, const Node*& styles, const Node*& item) const {
    if (!root) return false;
    // A complex instance's STYLED_ITEM part is (styles, item); a simple styled item or any
    // _OCCURRENCE subtype has its name first.
    if (root->kind == Node::List) {
      const Node* si = f_.part(root, "STYLED_ITEM");
      if (!si) return false;
      Args a = args(si);
      styles = a[0];
      item = a[1];
      return item != nullptr;
    }
    std::string_view t = typeOf(root);
    if (t == "STYLED_ITEM" || t == "OVER_RIDING_STYLED_ITEM" || endsWith(t, "_OCCURRENCE")) {
      Args a = args(root);
      styles = a[1];
      item = a[2];
      return item != nullptr;
    }
    return false;
  }

  // Contents of a draughting callout (dimensions, leaders), or nullptr.
  const Node* calloutContents(const Node* root) const {
    if (!root) return nullptr;
    if (root->kind == Node::List) {
      const Node* dc = f_.part(root, "DRAUGHTING_CALLOUT");
      return dc ? args(dc)[0] : nullptr;
    }
    std::string_view t = typeOf(root);
    // Simple callouts and dimensions are (name, contents); contents that are not a list give
    // nullptr.
    if (endsWith(t, "CALLOUT") || endsWith(t, "_DIMENSION")) {
      const Node* c = args(root)[1];
      return c && c->kind == Node::List ? c : nullptr;
    }
    return nullptr;
  }

  // Items of a representation (sub-figure, symbol, sheet, view).
  const Node* reprItems(const Node* root) const {
    if (!root) return nullptr;
    const Node* p = root->kind == Node::List ? f_.part(root, "REPRESENTATION") : root;
    if (!p) return nullptr;
    // REPRESENTATION arguments begin (name, items).
    const Node* items = args(p)[1];
    return items && items->kind == Node::List ? items : nullptr;
  }

  bool isTerminator(const Node* root) const {
    if (!root) return false;
    if (root->kind == Node::List)
      return has(root, "TERMINATOR_SYMBOL") || has(root, "DIMENSION_CURVE_TERMINATOR") ||
             has(root, "LEADER_TERMINATOR");
    return endsWith(typeOf(root), "TERMINATOR") || endsWith(typeOf(root), "TERMINATOR_SYMBOL");
  }

  // A placement: representation map and the transform from the figure into its parent.
  bool mapped(const Node* itemRoot, const Node*& repr, Affine& xf) const {
    const Node* mi = f_.part(itemRoot, "MAPPED_ITEM");
    // Its subtypes written as simple instances: (name, source, target) likewise.
    std::string_view t = typeOf(itemRoot);
    if (!mi && (t == "ANNOTATION_SYMBOL" || t == "ANNOTATION_TEXT" || t == "CAMERA_IMAGE")) mi = itemRoot;
    if (!mi) return false;
    Args a = args(mi);
    size_t o = a.size() >= 3 ? 1 : 0;  // simple form has the name first
    const Node* map = ref(a[o]);
    const Node* rm = f_.part(map, "SYMBOL_REPRESENTATION_MAP");
    if (!rm) rm = f_.part(map, "REPRESENTATION_MAP");
    if (!rm) rm = f_.part(map, "DRAUGHTING_SYMBOL_REPRESENTATION_MAP");
    if (!rm) return false;
    Args m = args(rm);
    repr = ref(m[1]);
    Point2 origin{0, 0};
    double originAngle = 0;
    // A map origin that is not a placement leaves (0,0) and angle 0.
    placement(m[0], origin, originAngle);
    const Node* target = ref(a[o + 1]);
    Point2 at{0, 0};
    double angle = 0, sx = 1, sy = 1;
    if (const Node* st = f_.part(target, "SYMBOL_TARGET")) {
      Args t = args(st);
      placement(t[1], at, angle);
      sx = number(t[2]);
      sy = number(t[3]);
      // Zero or missing scales become 1.
      if (sx == 0) sx = 1;
      if (sy == 0) sy = 1;
    } else {
      placement(target, at, angle);
    }
    // The figure is first moved so that the map origin lies at 0 and turned back by the origin's
    // angle, then scaled, turned and moved to the target placement.
    Affine toOrigin = Affine::insert(0, 0, 1, 1, -originAngle) * Affine::translate(-origin.x, -origin.y);
    xf = Affine::insert(at.x, at.y, sx, sy, angle) * toOrigin;
    return repr != nullptr && xf.isFinite();
  }

  // The placement scale of a sub-drawing placed at the top of the sheet, when this item is one.
  bool subDrawingScale(uint64_t id, double& scale) const {
    const Node *styles = nullptr, *item = nullptr;
    const Node* root = f_.find(id);
    if (!styled(root, styles, item)) return false;
    const Node* repr = nullptr;
    Affine xf;
    if (!mapped(ref(item), repr, xf)) return false;
    std::string name = reprName(repr);
    bool known = name.rfind("$$SXF_", 0) == 0;
    // Names beginning "$$SXF_" decide by the character after that prefix; other files need the
    // subfigure representation type.
    bool subDrawing = known ? name.size() > 6 && name[6] == 'F' : f_.part(repr, "DRAUGHTING_SUBFIGURE_REPRESENTATION") != nullptr;
    if (!subDrawing) return false;
    // The uniform scale is the square root of the determinant: scales of 0.01 by 0.01 give det
    // 0.0001 and s 0.01.
    double s = std::sqrt(std::abs(xf.det()));
    // A zero scale, or a unit scale on a figure not named in the SXF way, sets no sheet scale.
    if (!(s > 1e-12) || (!known && std::abs(s - 1) < 1e-12)) return false;
    scale = s;
    return true;
  }

  // The occurrence's own layer, unless it has none or only the dummy layer.
  std::string layerFor(uint64_t id, const std::string& inherited) const {
    auto it = layerOf_.find(id);
    if (it == layerOf_.end() || it->second == kDummyLayer) return inherited;
    return it->second;
  }

  // Maps the element to real size, applies the style's colour (black when there is none) and,
  // except on texts, its line type and width, and puts it on its layer, "0" when none is given.
  // hidden can only clear visibility.
  void add(Element e, const Style& s, const Affine& xf, const std::string& layer, bool hidden) {
    if (out_.elements.size() >= kMaxElements) return;
    transformElement(e, xf);
    e.attr.color = sxf::paletteColour(pal_, s.hasColour ? s.colour : rgb(0, 0, 0));
    if (e.type != ElmType::String) {
      e.attr.lineType = s.lineType;
      e.attr.lineWidth = s.width;
    }
    e.attr.layer = int16_t(out_.layerIndex(layer.empty() ? "0" : layer));
    if (hidden) e.visible = false;
    out_.elements.push_back(std::move(e));
  }

  // Occurrences already drawn in one placement of a representation: callouts list the texts and
  // curves that related callouts or the representation itself list again.
  using Seen = std::unordered_set<uint64_t>;

  // Draws one occurrence under transform xf. layer and hidden pass from a placement or callout
  // down to its members, and an occurrence already in seen is not drawn again.
  void emit(uint64_t id, const Affine& xf, const std::string& inheritedLayer, bool hiddenIn, int depth, Seen& seen) {
    if (out_.elements.size() >= kMaxElements) return;
    if (!seen.insert(id).second) return;
    // A depth beyond kMaxDepth, or more than five million visits over the whole read, stops this
    // branch; the limit is reported once.
    if (depth > kMaxDepth || ++visits_ > 5'000'000) {
      budgetHit_ = true;
      return;
    }
    const Node* root = f_.find(id);
    if (!root) {
      ++skipped_["定義されていないインスタンスへの参照"];
      return;
    }
    std::string layer = layerFor(id, inheritedLayer);
    bool hidden = hiddenIn || invisible_.count(id);
    if (const Node* contents = calloutContents(root)) {
      // A callout without a layer of its own is on the layer of its first member that has one.
      if (!layerOf_.count(id))
        for (const Node* c : Args(contents))
          if (c->kind == Node::Ref && layerOf_.count(c->ref) && layerOf_.at(c->ref) != kDummyLayer) {
            layer = layerOf_.at(c->ref);
            break;
          }
      // Members get the callout's layer only where they have no layer of their own.
      for (const Node* c : Args(contents))
        if (c->kind == Node::Ref) emit(c->ref, xf, layer, hidden, depth + 1, seen);
      return;
    }
    const Node *styles = nullptr, *itemRef = nullptr;
    if (!styled(root, styles, itemRef)) {
      // A view or figure placed without a style of its own.
      if (place(root, xf, layer, hidden, depth)) return;
      // Placements and the sheet's size box are not drawn.
      if (!f_.part(root, "AXIS2_PLACEMENT_2D") && !f_.part(root, "AXIS2_PLACEMENT_3D") && !f_.part(root, "PLANAR_BOX"))
        ++skipped_["対応していない種類の要素"];
      return;
    }
    if (isTerminator(root)) return;  // arrow heads are drawn by no element of ours
    const Node* item = ref(itemRef);
    // A styled placement draws the figure's contents with their own styles; this style is not
    // used.
    if (!item || place(item, xf, layer, hidden, depth)) return;
    Style s = styleOf(styles);
    // A set of curves, points and texts under one style.
    if (const Node* gs = geometricSet(item)) {
      // Each member of the set is drawn with the set's style.
      for (const Node* m : Args(gs)) drawItem(ref(m), s, xf, layer, hidden);
      return;
    }
    drawItem(item, s, xf, layer, hidden);
  }

  // The elements of a GEOMETRIC_SET / GEOMETRIC_CURVE_SET, or nullptr.
  const Node* geometricSet(const Node* item) const {
    const Node* gs = f_.part(item, "GEOMETRIC_CURVE_SET");
    if (!gs) gs = f_.part(item, "GEOMETRIC_SET");
    if (!gs) return nullptr;
    // A simple set is (name, elements); the part of a complex instance is just (elements).
    const Node* list = args(gs)[gs == item ? 1 : 0];
    return list && list->kind == Node::List ? list : nullptr;
  }

  // The contents of a mapped item (a sub-figure, symbol or view), drawn through its placement.
  // False when the item is no placement.
  bool place(const Node* item, const Affine& xf, const std::string& layer, bool hidden, int depth) {
    const Node* repr = nullptr;
    Affine local;
    if (!mapped(item, repr, local)) return false;
    std::string name = reprName(repr);
    if (name.find("$$ATRU$$") != std::string::npos) return true;  // attribute data, no geometry
    const Node* items = reprItems(repr);
    if (!items) return true;
    // active_ holds the representations on the current placement path, so a figure that places
    // itself stops there and is reported.
    if (active_.count(repr)) {
      cyclic_ = true;
      return true;
    }
    active_.insert(repr);
    // xf * local maps figure coordinates into the parent first, then on to real size.
    Affine t = xf * local;
    // A fresh Seen per placement: the same occurrence placed twice through a figure is drawn in
    // each place.
    Seen inner;
    for (const Node* c : Args(items))
      if (c->kind == Node::Ref) emit(c->ref, t, layer, hidden, depth + 1, inner);
    active_.erase(repr);
    return true;
  }

  // Tries the item as a symbol, a point, a text, a fill area and last as a curve; the first that
  // matches draws it.
  void drawItem(const Node* item, const Style& s, const Affine& xf, const std::string& layer, bool hidden) {
    if (!item) return;
    if (const Node* ds = f_.part(item, "DEFINED_SYMBOL")) {
      // A marker or an outside symbol: a point at the target's location.
      const Node* target = ref(args(ds)[2]);
      Point2 at;
      double angle = 0;
      const Node* st = f_.part(target, "SYMBOL_TARGET");
      // A symbol is drawn only as a point at its target; a target that is not a placement draws
      // nothing.
      if (st ? placement(args(st)[1], at, angle) : placement(target, at, angle)) {
        Element e;
        e.type = ElmType::Point;
        e.pts = {at};
        add(std::move(e), s, xf, layer, hidden);
      }
      return;
    }
    if (Point2 p; f_.part(item, "CARTESIAN_POINT") && point(item, p)) {
      Element e;
      e.type = ElmType::Point;
      e.pts = {p};
      add(std::move(e), s, xf, layer, hidden);
      return;
    }
    if (textItem(item, s, xf, layer, hidden, 0)) return;
    if (const Node* fa = f_.part(item, "ANNOTATION_FILL_AREA")) {
      fillArea(fa, s, xf, layer, hidden);
      return;
    }
    std::vector<Element> els;
    curve(item, els, 0);
    for (auto& e : els) add(std::move(e), s, xf, layer, hidden);
  }

  // Returns true when the item is a text, even if nothing is drawn, so drawItem() does not try it
  // as a curve; composite texts recurse up to depth 4.
  bool textItem(const Node* item, const Style& s, const Affine& xf, const std::string& layer, bool hidden, int depth) {
    if (depth > 4) return true;
    if (const Node* ct = f_.part(item, "COMPOSITE_TEXT")) {
      const Node* list = args(ct)[ct == item ? 1 : 0];
      if (list && list->kind == Node::List)
        for (const Node* t : Args(list)) textItem(ref(t), s, xf, layer, hidden, depth + 1);
      return true;
    }
    const Node* tl = nullptr;
    std::string_view t = typeOf(item);
    if (t.rfind("TEXT_LITERAL", 0) == 0) tl = item;
    else tl = f_.part(item, "TEXT_LITERAL");
    if (!tl) return false;
    // Simple form: (name, literal, placement, alignment, path, font[, extent]); the complex form's
    // TEXT_LITERAL part has no name.
    Args a = args(tl);
    size_t o = tl == item ? 1 : 0;
    std::string text(f_.text(a[o]));
    std::string name = tl == item ? std::string(f_.text(a[0])) : reprName(item);
    Point2 at;
    double angle = 0;
    if (!placement(a[o + 1], at, angle)) return true;
    // Empty and single-space texts are dropped.
    if (text.empty() || text == " ") return true;
    double width = 0, extentH = 0;
    const Node* ext = nullptr;
    if (tl == item && a.size() >= 7) ext = ref(a[6]);
    else if (const Node* we = f_.part(item, "TEXT_LITERAL_WITH_EXTENT")) ext = ref(args(we)[0]);
    if (const Node* pe = f_.part(ext, "PLANAR_EXTENT")) {
      width = number(args(pe)[1]);
      extentH = number(args(pe)[2]);
    }
    // The height comes from the style's box height, else the extent height, else 1.
    double h = s.textHeight > 0 ? s.textHeight : extentH > 0 ? extentH : 1;
    int aRow = 0, aCol = 0, nRow = 0, nCol = 0;
    // An alignment that cannot be read counts as base line left.
    if (!alignment(f_.text(a[o + 2]), aRow, aCol)) aRow = aCol = 0;
    // Files of SXF origin keep the feature's own base point in the name ("$$SXF_topline centre")
    // and place the text by its base line. Compared with the feature-comment form of the same
    // drawing, that base line lies a full height below a top base point, half the height below a
    // middle one and half the height above a bottom one.
    double dx = 0, dy = 0;
    if (name.rfind("$$SXF_", 0) == 0 && alignment(std::string_view(name).substr(6), nRow, nCol)) {
      if (aRow == 0) {
        static const double kRise[3] = {-0.5, 0.5, 1.0};
        // For a name "$$SXF_top left" with a base-line alignment, nRow is 2 and dy = 1.0·h, so
        // with h 5 the point moves 5 up; with a middle alignment (aRow 1), dy would be (2 − 1)·5/2
        // = 2.5.
        dy = kRise[nRow] * h;
      } else {
        dy = (nRow - aRow) * h / 2;
      }
      // The column shift is half the extent width per step, so it is 0 when the text has no
      // extent.
      dx = (nCol - aCol) * width / 2;
    } else {
      nRow = aRow;
      nCol = aCol;
    }
    double th = angle * kPi / 180;
    Element e;
    e.type = ElmType::String;
    e.text = std::move(text);
    // The offset is turned by the text angle before it is added.
    e.pts = {{at.x + dx * std::cos(th) - dy * std::sin(th), at.y + dx * std::sin(th) + dy * std::cos(th)}};
    e.ts.height = h;
    e.ts.angle = normAngle(angle);
    // posCode is row·3 + column, so top right is 8.
    e.ts.posCode = int16_t(nRow * 3 + nCol);
    add(std::move(e), s, xf, layer, hidden);
    return true;
  }

  // Builds a hatch boundary from one curve: a lone circle becomes two opposite points joined by
  // bulges of 1, and other pieces are chained into one polyline.
  bool loop(const Node* boundary, HatchLoop& lp) {
    std::vector<Element> els;
    curve(boundary, els, 0);
    Element poly;
    if (els.size() == 1 && els[0].type == ElmType::Circle) {
      const Element& c = els[0];
      lp.pts = {{c.pts[0].x + c.r, c.pts[0].y}, {c.pts[0].x - c.r, c.pts[0].y}};
      lp.bulges = {1, 1};
      return true;
    }
    if (els.size() == 1 && (els[0].type == ElmType::Poly || els[0].type == ElmType::Line)) poly = els[0];
    else if (!sxf::chainSegments(els, poly)) return false;
    lp.pts = poly.pts;
    lp.bulges = poly.bulges;
    // A closing point equal to the first is dropped, together with its bulge.
    if (lp.pts.size() >= 2 && lp.pts.front() == lp.pts.back()) {
      lp.pts.pop_back();
      if (!lp.bulges.empty()) lp.bulges.pop_back();
    }
    // A loop needs three points, or two points joined by bulges.
    return lp.pts.size() >= 3 || (lp.pts.size() == 2 && !lp.bulges.empty());
  }

  // Paints each loop in the fill colour and draws each hatch family as lines in its own line
  // style; both can apply to one area.
  void fillArea(const Node* fa, const Style& s, const Affine& xf, const std::string& layer, bool hidden) {
    Args a = args(fa);
    const Node* list = a[a.size() >= 2 ? 1 : 0];
    std::vector<HatchLoop> loops;
    if (list && list->kind == Node::List)
      for (const Node* b : Args(list)) {
        HatchLoop lp;
        if (loop(b, lp)) loops.push_back(std::move(lp));
      }
    if (loops.empty()) return;
    if (s.hasFillColour) {
      for (const auto& lp : loops) {
        Element e;
        e.type = ElmType::Paint;
        e.pts = lp.pts;
        e.bulges = lp.bulges;
        Style ps = s;
        ps.hasColour = true;
        ps.colour = s.fillColour;
        add(std::move(e), ps, xf, layer, hidden);
      }
    }
    for (const auto& h : s.hatches) {
      std::vector<std::pair<Point2, Point2>> segs;
      // A family that needs more than 200,000 segments is counted instead of drawn.
      if (!hatchSegments(loops, {h.family}, 200'000, segs)) {
        ++skipped_[sxf::kHatchTooDense];
        continue;
      }
      Style ls;
      ls.hasColour = true;
      ls.colour = h.colour;
      ls.lineType = h.lineType;
      ls.width = h.width;
      for (const auto& [p, q] : segs) {
        Element e;
        e.type = ElmType::Line;
        e.pts = {p, q};
        add(std::move(e), ls, xf, layer, hidden);
      }
    }
    if (s.externalHatch) ++skipped_["外部定義のハッチングスタイル"];
  }

  // ---- the file as a whole -----------------------------------------------------------------------
  void scan() {
    for (size_t i = 0; i < f_.size(); ++i) {
      const Node* r = f_.rootAt(i);
      if (const Node* la = f_.part(r, "PRESENTATION_LAYER_ASSIGNMENT")) {
        Args a = args(la);
        std::string name(f_.text(a[0]));
        if (name != kDummyLayer) {
          if (std::find(layerOrder_.begin(), layerOrder_.end(), name) == layerOrder_.end()) layerOrder_.push_back(name);
          layerIds_[f_.idAt(i)] = name;
        }
        if (a[2] && a[2]->kind == Node::List)
          for (const Node* m : Args(a[2]))
            if (m->kind == Node::Ref) layerOf_.emplace(m->ref, name);
      } else if (const Node* inv = f_.part(r, "INVISIBILITY")) {
        const Node* list = args(inv)[0];
        if (list && list->kind == Node::List)
          for (const Node* m : Args(list))
            if (m->kind == Node::Ref) invisibleRefs_.push_back(m->ref);
      } else if (f_.part(r, "PLANE_ANGLE_UNIT") && f_.part(r, "CONVERSION_BASED_UNIT")) {
        std::string_view n = f_.text(args(f_.part(r, "CONVERSION_BASED_UNIT"))[0]);
        std::string up(n);
        for (auto& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
        // Any plane-angle conversion unit with DEG in its name switches angles to degrees for the
        // whole file.
        if (up.find("DEG") != std::string::npos) degrees_ = true;
      }
    }
    for (uint64_t id : invisibleRefs_) {
      auto it = layerIds_.find(id);
      // An invisible layer assignment hides its whole layer; any other invisible instance is
      // hidden by its id.
      if (it != layerIds_.end()) hiddenLayers_.insert(it->second);
      else invisible_.insert(id);
    }
  }

  // Roots are the items of the first drawing sheet; further sheets are only counted.
  std::vector<uint64_t> sheetItems() {
    std::vector<uint64_t> roots;
    size_t sheets = 0;
    for (size_t i = 0; i < f_.size(); ++i) {
      const Node* r = f_.rootAt(i);
      if (!f_.part(r, "DRAWING_SHEET_REVISION")) continue;
      if (++sheets > 1) continue;
      const Node* items = reprItems(r);
      // For a complex sheet without a REPRESENTATION part, the items are the second argument of
      // its sheet part.
      if (!items && r->kind == Node::List) {
        const Node* p = f_.part(r, "DRAWING_SHEET_REVISION");
        items = args(p)[1];
      }
      if (items && items->kind == Node::List)
        for (const Node* m : Args(items))
          if (m->kind == Node::Ref) roots.push_back(m->ref);
    }
    if (sheets > 1) out_.warnings.push_back("2 枚目以降の用紙 " + std::to_string(sheets - 1) + " 枚は読み飛ばしました（最初の用紙を読み込みました）。");
    if (sheets) return roots;
    // No sheet: every occurrence or callout that nothing else lists.
    std::unordered_set<uint64_t> listed;
    for (size_t i = 0; i < f_.size(); ++i) {
      const Node* r = f_.rootAt(i);
      const Node* lists[] = {reprItems(r), calloutContents(r)};
      for (const Node* l : lists)
        if (l && l->kind == Node::List)
          for (const Node* m : Args(l))
            if (m->kind == Node::Ref) listed.insert(m->ref);
    }
    for (size_t i = 0; i < f_.size(); ++i) {
      const Node* r = f_.rootAt(i);
      const Node *st = nullptr, *it = nullptr;
      if (listed.count(f_.idAt(i))) continue;
      // Only callouts and styled occurrences become roots.
      if (calloutContents(r) || styled(r, st, it)) roots.push_back(f_.idAt(i));
    }
    if (!roots.empty()) out_.warnings.push_back("ファイルに用紙がないため、すべての注記を読み込みました。");
    return roots;
  }

  step::File f_;
  const Palette& pal_;
  Imported out_;
  std::unordered_map<uint64_t, std::string> layerOf_;  // occurrence -> layer name
  std::unordered_map<uint64_t, std::string> layerIds_;  // layer assignment -> name
  std::vector<std::string> layerOrder_;
  // Invisible ids, kept until scan() has seen every layer assignment.
  std::vector<uint64_t> invisibleRefs_;
  // Occurrences hidden one by one.
  std::unordered_set<uint64_t> invisible_;
  std::set<std::string> hiddenLayers_;
  // Representations being placed on the current path.
  std::set<const Node*> active_;
  // Set by scan() when plane angles are in degrees.
  bool degrees_ = false;
  // Real size per sheet millimetre; 0 until read() finds a sub-drawing.
  double realScale_ = 0;
  size_t visits_ = 0;
  bool budgetHit_ = false, cyclic_ = false;
  // Count per skipped-case text.
  std::map<std::string, int> skipped_;
};

}  // namespace

// Parsing happens inside the try, so its runtime errors reach the caller as FormatError;
// FormatError and bad_alloc pass through unchanged.
Imported readP21(const std::string& bytes, const Palette& palette) {
  try {
    P21Reader r(bytes, palette);
    return r.read();
  } catch (const FormatError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw FormatError(e.what());
  }
}

}  // namespace cad::formats
