// DXF writing (release 12 layout, code page 932 texts, \U+ escapes for other characters). Every
// entity carries our palette colour, line type and width as extended data, so that a drawing
// written here reads back with the same attributes; other programs use the colour index.
#include <dxflib/dl_writer_ascii.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "cad/Geometry.h"
#include "cad/Limits.h"
#include "cad/TextCodec.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"
#include "cad/formats/TextDecode.h"

namespace cad::formats {

namespace {

// Used by writeText for the step between successive lines; for example, a two-line text of height
// 3 has its baselines 3 × 1.2 = 3.6 apart.
constexpr double kLineSpacing = 1.2;  // baseline distance of multi-line texts, in text heights (as drawn)

// UTF-8 -> code page 932, characters without a code page 932 form as \U+XXXX.
std::string dxfEncode(const std::string& utf8) {
  // ASCII text passes unchanged, and a string that converts as a whole is returned at once. Only
  // otherwise is it walked one UTF-8 character at a time, so each character keeps its code page
  // 932 form where one exists.
  if (isAscii(utf8)) return utf8;
  if (auto s = utf8ToSjis(utf8)) return *s;
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte: below 0x80 is one byte, 110xxxxx is two,
    // 1110xxxx is three and anything else is four. substr shortens a sequence cut off at the end
    // of the string, so nothing is read past it.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    std::string ch = utf8.substr(i, len);
    i += len;
    if (auto s = utf8ToSjis(ch)) { out += *s; continue; }
    char32_t cp = 0;
    // The code point is assembled from the payload bits. For example, the two bytes C3 A9 give
    // (0x03 << 6) | 0x29 = 0xE9, which is written as \U+00E9 when it has no code page 932 form.
    if (len == 2) cp = char32_t(c & 0x1F) << 6 | (ch.size() > 1 ? (ch[1] & 0x3F) : 0);
    else if (len == 3 && ch.size() == 3) cp = char32_t(c & 0x0F) << 12 | char32_t(ch[1] & 0x3F) << 6 | char32_t(ch[2] & 0x3F);
    else if (ch.size() == 4) cp = char32_t(c & 0x07) << 18 | char32_t(ch[1] & 0x3F) << 12 | char32_t(ch[2] & 0x3F) << 6 | char32_t(ch[3] & 0x3F);
    char buf[16];
    // Only the four-hex-digit escape is written, so a code point above U+FFFF becomes a single
    // '?'.
    if (cp <= 0xFFFF) {
      std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(cp));
      out += buf;
    } else {
      out += '?';
    }
  }
  return out;
}

std::string layerName(const std::string& n) {
  std::string s;
  // Each character from the set, and CR or LF, becomes '_'; an empty name becomes layer "0".
  for (char c : n) s += std::string("<>/\\\":;?*|=`,").find(c) != std::string::npos || c == '\r' || c == '\n' ? '_' : c;
  if (s.empty()) s = "0";
  // If the sanitized name converts as a whole it is used as is; otherwise each UTF-8 character
  // without a code page 932 form becomes one '_'.
  auto enc = utf8ToSjis(s);
  if (enc) return *enc;
  std::string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    auto e = utf8ToSjis(s.substr(i, len));
    out += e ? *e : "_";
    i += len;
  }
  return out;
}

// A line type record for the LTYPE table. dashes are written as DXF group 49 values: positive is a
// dash, negative is a gap and zero is a dot; an empty list is a continuous line.
struct LtDef {
  const char* name;
  const char* desc;
  std::vector<double> dashes;
};
// The table is built once on first call and shared. Its order and length fix the LTYPE table that
// writeDxf writes, including the count in group 70.
const std::vector<LtDef>& ltDefs() {
  static const std::vector<LtDef> d = {
      {"CONTINUOUS", "Solid line", {}},
      {"DASHED", "__ __ __", {6, -1.5}},
      {"DASHDOT", "__ . __ .", {12, -1.5, 0, -1.5}},
      {"DIVIDE", "__ . . __", {12, -1.5, 0, -1.5, 0, -1.5}},
      {"DOT", ". . . .", {0, -1.5}},
      {"HIDDEN", "- - - -", {3, -1.5}},
      {"CENTER", "____ _ ____", {20, -3, 5, -3}},
      {"PHANTOM", "____ _ _ ____", {20, -3, 5, -3, 5, -3}},
      {"DASHEDX2", "____  ____", {12, -6}},
      {"AUXILIARY", ". . . .", {0.5, -2}},
  };
  return d;
}

// The library prints every number into a fixed buffer: nothing beyond the drawing bounds may reach
// it (the export leaves such elements out before; this is the last guard).
void real(DL_WriterA& w, int code, double v) {
  // Every real value of the file goes through this function, including points, sizes, angles,
  // bulges and limits. An out-of-range value therefore aborts the whole write with FormatError
  // instead of reaching dxfReal.
  if (!inCoordRange(v)) throw FormatError("±1e+12 を超える数値は DXF に出力できません。");
  w.dxfReal(code, v);
}

// Writes the groups common to entities. begin writes the type, layer, optional line type and
// colour index. xdata appends the NORV application data and is called after the entity's own
// groups. pt writes x at code, y at code + 10 and z = 0 at code + 20.
class Out {
 public:
  Out(DL_WriterA& w, const Palette& pal) : w_(w), pal_(pal) {}
  void begin(const char* type, const std::string& layer, const Attr& a) {
    w_.dxfString(0, type);
    w_.dxfString(8, layer);
    // Line type 0 writes no group 6, so the entity uses its layer's line type, which is CONTINUOUS
    // for every layer written here.
    if (a.lineType > 0) w_.dxfString(6, lineTypeDxfName(a.lineType));
    // The colour number is clamped into the palette before the lookup, so an out-of-range number
    // takes the first or last entry; xdata still writes the unclamped number.
    w_.dxfInt(62, rgbToAci(pal_[size_t(std::clamp<int>(a.color, 0, kPaletteSize - 1))]));
  }
  void xdata(const Attr& a) {
    // Group 1001 names the application registered in the APPID table. The three 1070 integers
    // follow in the order colour, line type, width.
    w_.dxfString(1001, "NORV");
    w_.dxfInt(1070, a.color);
    w_.dxfInt(1070, a.lineType);
    w_.dxfInt(1070, a.lineWidth);
  }
  void pt(int code, Point2 p) {
    real(w_, code, p.x);
    real(w_, code + 10, p.y);
    real(w_, code + 20, 0.0);
  }
  DL_WriterA& w() { return w_; }

 private:
  DL_WriterA& w_;
  const Palette& pal_;
};

// Writes an old-style POLYLINE. The header carries the vertices-follow flag 66 and a zero
// elevation point, then comes one VERTEX per point, then SEQEND. Bulge i belongs to the segment
// leaving point i; missing bulges count as zero and zero bulges are not written.
void writePolyline(Out& o, const std::string& layer, const Attr& a, const std::vector<Point2>& pts,
                   const std::vector<double>& bulges, bool closed) {
  DL_WriterA& w = o.w();
  o.begin("POLYLINE", layer, a);
  w.dxfInt(66, 1);
  o.pt(10, {0, 0});
  w.dxfInt(70, closed ? 1 : 0);
  o.xdata(a);
  for (size_t i = 0; i < pts.size(); ++i) {
    w.dxfString(0, "VERTEX");
    w.dxfString(8, layer);
    o.pt(10, pts[i]);
    double b = i < bulges.size() ? bulges[i] : 0;
    if (b != 0) real(w, 42, b);
  }
  w.dxfString(0, "SEQEND");
  w.dxfString(8, layer);
}

// Splits the text at line feeds and writes one TEXT entity per non-empty line. Each line is offset
// from the anchor so that the whole block is aligned as posCode asks.
void writeText(Out& o, const std::string& layer, const Attr& a, Point2 p, const TextStyle& ts, const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) lines.push_back(l);
  if (lines.empty()) return;
  // posCode 0..8 is read as a 3 × 3 grid with row = code / 3 and column = code % 3; for example,
  // code 5 gives row 1, column 2.
  int row = std::clamp<int>(ts.posCode, 0, 8) / 3, col = std::clamp<int>(ts.posCode, 0, 8) % 3;
  double h = ts.height > 0 ? ts.height : 1;
  double ang = ts.angle * kPi / 180;
  // This is the unit step from one line to the next, perpendicular to the text direction; at angle
  // 0 it is (0, -1).
  Point2 down{std::sin(ang), -std::cos(ang)};
  double n = double(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Offset of line i from the anchor, in line steps downwards.
    double k = row == 2 ? double(i) : row == 0 ? double(i) - (n - 1) : double(i) - (n - 1) / 2;
    // Example: three lines in row 0 with height 2 give k = -2, -1, 0. The first line then sits 4.8
    // above the anchor and the last sits on it.
    Point2 q{p.x + down.x * k * h * kLineSpacing, p.y + down.y * k * h * kLineSpacing};
    DL_WriterA& w = o.w();
    o.begin("TEXT", layer, a);
    o.pt(10, q);
    real(w, 40, h);
    w.dxfString(1, dxfEncode(lines[i]));
    if (ts.angle != 0) real(w, 50, ts.angle);
    // Group 73 (vertical) maps row 0 to 0, row 1 to 2 and row 2 to 3; group 72 (horizontal) is the
    // column itself.
    int v = row == 0 ? 0 : row == 1 ? 2 : 3;
    // The alignment groups and the second point, which equals the insertion point, are written
    // only when the alignment differs from column 0 with vertical 0.
    if (col != 0 || v != 0) {
      w.dxfInt(72, col);
      o.pt(11, q);
      w.dxfInt(73, v);
    }
    o.xdata(a);
  }
}

}  // namespace

// Returns false only when the file cannot be opened or the writer reports failure after close;
// out-of-range numbers throw from real(). The sections follow in a fixed order: HEADER, TABLES, an
// empty BLOCKS, ENTITIES, then EOF.
bool writeDxf(const Exported& d, const Palette& pal, std::vector<std::string>& warnings, const std::string& path) {
  auto wp = std::make_unique<DL_WriterA>(path.c_str(), DL_Codes::AC1009);
  if (wp->openFailed()) return false;
  DL_WriterA& w = *wp;
  Out o(w, pal);

  // Layer names as written (unique after the characters DXF forbids are replaced).
  std::vector<std::string> names;
  std::set<std::string> seen;
  size_t renamed = 0;
  for (const auto& n : d.layers) {
    std::string s = layerName(n), base = s;
    // renamed counts names whose sanitized form, taken before the numeric suffix, differs from
    // their plain conversion. A name that cannot be converted at all is counted too.
    if (s != utf8ToSjis(n).value_or(std::string())) ++renamed;
    // A clash appends _2, _3, and so on to the sanitized name. For example, layers "A/B" and "A_B"
    // both become A_B, and the second is written as A_B_2.
    for (int k = 2; seen.count(s); ++k) s = base + "_" + std::to_string(k);
    seen.insert(s);
    names.push_back(s);
  }
  Box ext;
  for (const auto& e : d.elements) ext.add(elementBox(e));
  // Without any valid element box, the extents collapse to the origin.
  if (!ext.valid()) ext = Box{0, 0, 0, 0};

  w.dxfString(0, "SECTION");
  w.dxfString(2, "HEADER");
  w.dxfString(9, "$ACADVER");
  w.dxfString(1, "AC1009");
  w.dxfString(9, "$DWGCODEPAGE");
  w.dxfString(3, "ANSI_932");
  w.dxfString(9, "$INSBASE");
  o.pt(10, {0, 0});
  w.dxfString(9, "$EXTMIN");
  o.pt(10, {ext.x1, ext.y1});
  w.dxfString(9, "$EXTMAX");
  o.pt(10, {ext.x2, ext.y2});
  w.dxfString(9, "$LIMMIN");
  real(w, 10, 0.0);
  real(w, 20, 0.0);
  w.dxfString(9, "$LIMMAX");
  // The limits are the sheet size in drawing units, capped at kMaxCoord so that real() accepts
  // them; for example, an 841 mm sheet at scale 0.01 gives 84100.
  real(w, 10, std::min(d.sheetW / d.scale, kMaxCoord));
  real(w, 20, std::min(d.sheetH / d.scale, kMaxCoord));
  w.dxfString(0, "ENDSEC");

  w.dxfString(0, "SECTION");
  w.dxfString(2, "TABLES");
  w.dxfString(0, "TABLE");
  w.dxfString(2, "LTYPE");
  w.dxfInt(70, int(ltDefs().size()));
  for (const auto& lt : ltDefs()) {
    w.dxfString(0, "LTYPE");
    w.dxfString(2, lt.name);
    w.dxfInt(70, 0);
    w.dxfString(3, lt.desc);
    // Group 72 is the alignment code 65 ('A') and group 73 the dash count. Group 40 is the pattern
    // length, the sum of absolute dash lengths; for DASHED that is 6 + 1.5 = 7.5.
    w.dxfInt(72, 65);
    w.dxfInt(73, int(lt.dashes.size()));
    double total = 0;
    for (double x : lt.dashes) total += std::abs(x);
    real(w, 40, total);
    for (double x : lt.dashes) real(w, 49, x);
  }
  w.dxfString(0, "ENDTAB");
  w.dxfString(0, "TABLE");
  w.dxfString(2, "LAYER");
  // Layer "0" is added to the table only when no exported layer already has that name, and the
  // count in group 70 includes it.
  bool hasZero = seen.count("0") > 0;
  w.dxfInt(70, int(names.size() + (hasZero ? 0 : 1)));
  auto layerRec = [&](const std::string& n, bool visible) {
    w.dxfString(0, "LAYER");
    w.dxfString(2, n);
    w.dxfInt(70, 0);
    w.dxfInt(62, visible ? 7 : -7);  // a negative colour switches the layer off
    w.dxfString(6, "CONTINUOUS");
  };
  if (!hasZero) layerRec("0", true);
  // A layer without a visibility entry is written visible.
  for (size_t i = 0; i < names.size(); ++i) layerRec(names[i], i >= d.layerVisible.size() || d.layerVisible[i]);
  w.dxfString(0, "ENDTAB");
  w.dxfString(0, "TABLE");
  w.dxfString(2, "STYLE");
  w.dxfInt(70, 1);
  w.dxfString(0, "STYLE");
  w.dxfString(2, "STANDARD");
  w.dxfInt(70, 0);
  real(w, 40, 0.0);
  real(w, 41, 1.0);
  real(w, 50, 0.0);
  w.dxfInt(71, 0);
  real(w, 42, 2.5);
  w.dxfString(3, "txt");
  w.dxfString(4, "");
  w.dxfString(0, "ENDTAB");
  w.dxfString(0, "TABLE");
  w.dxfString(2, "APPID");
  // NORV is registered here because every entity refers to it in its 1001 group.
  w.dxfInt(70, 2);
  for (const char* app : {"ACAD", "NORV"}) {
    w.dxfString(0, "APPID");
    w.dxfString(2, app);
    w.dxfInt(70, 0);
  }
  w.dxfString(0, "ENDTAB");
  w.dxfString(0, "ENDSEC");

  w.dxfString(0, "SECTION");
  w.dxfString(2, "BLOCKS");
  w.dxfString(0, "ENDSEC");

  w.dxfString(0, "SECTION");
  w.dxfString(2, "ENTITIES");
  size_t approximated = 0;
  for (const auto& e : d.elements) {
    // The element's layer index is clamped into the written names.
    const std::string& L = names[size_t(std::clamp<int>(e.attr.layer, 0, int(names.size()) - 1))];
    const Attr& a = e.attr;
    switch (e.type) {
      case ElmType::Point:
        if (e.pts.empty()) break;
        o.begin("POINT", L, a);
        o.pt(10, e.pts[0]);
        o.xdata(a);
        break;
      case ElmType::Line:
        if (e.pts.size() < 2) break;
        o.begin("LINE", L, a);
        o.pt(10, e.pts[0]);
        o.pt(11, e.pts[1]);
        o.xdata(a);
        break;
      case ElmType::Circle:
        if (e.pts.empty()) break;
        o.begin("CIRCLE", L, a);
        o.pt(10, e.pts[0]);
        real(w, 40, e.r);
        o.xdata(a);
        break;
      case ElmType::Arc:
        if (e.pts.empty()) break;
        o.begin("ARC", L, a);
        o.pt(10, e.pts[0]);
        real(w, 40, e.r);
        real(w, 50, e.a1);
        real(w, 51, e.a2);
        o.xdata(a);
        break;
      case ElmType::Ellipse:
      case ElmType::EllipseArc:
      case ElmType::Spline:
      case ElmType::Bezier: {
        // Release 12 has no ellipse or spline: their outline as a polyline.
        std::vector<Point2> p = elementPolyline(e, 2.5);
        if (p.size() >= 2) writePolyline(o, L, a, p, {}, false);
        // The approximation warning counts ellipses, elliptic arcs and Béziers, but not splines.
        if (e.type != ElmType::Spline) ++approximated;
        break;
      }
      case ElmType::Poly:
        if (e.pts.size() >= 2) writePolyline(o, L, a, e.pts, e.bulges, false);
        break;
      case ElmType::Paint:
      case ElmType::Hatch: {
        // A Paint with only straight edges and three or four corners, after dropping a repeated
        // closing point, becomes a SOLID. Its corners go out as p0, p1, p3, p2, and a triangle
        // repeats p2 as the fourth.
        bool straight = std::all_of(e.bulges.begin(), e.bulges.end(), [](double b) { return b == 0; });
        std::vector<Point2> p = e.pts;
        if (p.size() > 1 && p.front() == p.back()) p.pop_back();
        if (e.type == ElmType::Paint && straight && (p.size() == 3 || p.size() == 4)) {
          o.begin("SOLID", L, a);
          o.pt(10, p[0]);
          o.pt(11, p[1]);
          o.pt(12, p.size() == 4 ? p[3] : p[2]);
          o.pt(13, p[2]);
          o.xdata(a);
        } else if (e.pts.size() >= 2) {
          std::vector<Point2> q = e.pts;
          std::vector<double> b = e.bulges;
          if (!(q.front() == q.back())) { q.push_back(q.front()); }
          b.resize(q.size(), 0.0);
          writePolyline(o, L, a, q, b, false);
        }
        break;
      }
      case ElmType::String:
      case ElmType::Text:
        if (!e.pts.empty()) writeText(o, L, a, e.pts[0], e.ts, e.text);
        break;
      // A dimension becomes its line plus, given a third point and text, that text anchored at the
      // third point with posCode 1 (row 0, column 1).
      case ElmType::Dimension:
        if (e.pts.size() >= 2) {
          o.begin("LINE", L, a);
          o.pt(10, e.pts[0]);
          o.pt(11, e.pts[1]);
          o.xdata(a);
        }
        if (e.pts.size() >= 3 && !e.text.empty()) {
          TextStyle ts = e.ts;
          ts.posCode = 1;
          writeText(o, L, a, e.pts[2], ts, e.text);
        }
        break;
      default: break;
    }
  }
  w.dxfString(0, "ENDSEC");
  w.dxfString(0, "EOF");
  if (renamed) warnings.push_back("DXF の画層名に使えない文字を含む画層名 " + std::to_string(renamed) + " 個は、その文字を「_」にして出力しました。");
  if (approximated) warnings.push_back("楕円・曲線 " + std::to_string(approximated) + " 個は折れ線で出力しました。");
  // close flushes the file, and openFailed is checked again afterwards to report a failed write.
  w.close();
  return !w.openFailed();
}

}  // namespace cad::formats
