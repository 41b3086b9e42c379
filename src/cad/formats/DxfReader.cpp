// DXF reading: a first pass over the group pairs (format checks, encoding, counts that must not
// drive allocations, dimension block names), then a second pass that reads the pairs in place and
// feeds a builder that keeps blocks apart and expands inserts with their transforms at the end.
// The entity kinds that make up the bulk of a drawing (points, lines, arcs, circles, texts,
// inserts, polylines) are converted here; every other object goes through the DXF library's own
// group handling. Both paths give the builder the same calls with the same values.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "cad/Geometry.h"
#include "cad/formats/Affine.h"
#include "cad/formats/DxfPairs.h"
#include "cad/formats/HatchLines.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"
#include "cad/formats/Spline.h"
#include "cad/formats/TextDecode.h"

namespace cad::formats {

namespace {

constexpr size_t kMaxElements = 1'000'000;
constexpr int kMaxDepth = 32;
constexpr size_t kMaxVisits = 5'000'000;

std::string upper(std::string s) {
  for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string_view trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::string trim(const std::string& s) { return std::string(trimmed(s)); }

// ---- first pass -------------------------------------------------------------------------------

struct Prepass {
  size_t offset = 0;      // where the parser starts in the input (after a byte-order mark)
  std::string repaired;   // the repaired copy the parser reads instead, when useRepaired
  bool useRepaired = false;
  std::string acadver, codepage;
  std::deque<std::string> dimBlocks;  // block name of every DIMENSION, in file order
  std::vector<std::string> warnings;
  bool hasNonAsciiDoubleByte = false;
  size_t objects = 0;  // code 0 pairs: an upper bound of the entities
};

bool parseInt(const std::string& s, long& v) {
  std::string t = trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtol(t.c_str(), &end, 10);
  return end && *end == '\0' && errno == 0;
}

// A group code line: digits with optional surrounding blanks.
bool parseCode(const std::string& in, std::pair<size_t, size_t> l, long& v) {
  size_t i = l.first, e = l.first + l.second;
  while (i < e && (in[i] == ' ' || in[i] == '\t')) ++i;
  while (e > i && (in[e - 1] == ' ' || in[e - 1] == '\t')) --e;
  if (i == e || e - i > 6) return false;
  bool neg = in[i] == '-';
  if (neg) ++i;
  v = 0;
  for (; i < e; ++i) {
    if (in[i] < '0' || in[i] > '9') return false;
    v = v * 10 + (in[i] - '0');
  }
  if (neg) v = -v;
  return true;
}

// One pass over the pairs without copying the file; a repaired copy is made only when a count
// had to be corrected or the file is damaged part-way.
Prepass prepass(const std::string& in) {
  Prepass p;
  if (in.rfind("AutoCAD Binary DXF", 0) == 0)
    throw FormatError("バイナリ形式の DXF ファイルは読み込めません。ASCII 形式の DXF で保存し直してください。");
  // Text in two-byte units: a byte-order mark, or a zero byte beside every character.
  if (in.size() >= 2 && ((in[0] == '\xFF' && in[1] == '\xFE') || (in[0] == '\xFE' && in[1] == '\xFF') ||
                         (in[0] != 0 && in[1] == 0) || (in[0] == 0 && in[1] != 0)))
    throw FormatError("UTF-16 の DXF ファイルは読み込めません。ASCII 形式の DXF で保存し直してください。");
  size_t start = in.size() >= 3 && in.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  p.offset = start;
  auto nextLine = [&](size_t& pos, std::pair<size_t, size_t>& line) {
    if (pos >= in.size()) return false;
    size_t end = pos;
    while (end < in.size() && in[end] != '\n') ++end;  // lines are short: a plain scan
    size_t e = end;
    if (e > pos && in[e - 1] == '\r') --e;
    line = {pos, e - pos};
    pos = end + 1;
    return true;
  };
  std::string_view entity, pendingVar;  // point into the input
  auto value = [&](std::pair<size_t, size_t> l) { return trimmed(std::string_view(in).substr(l.first, l.second)); };
  enum Kind { kOther, kLw, kSpline, kLeader, kHatch, kDim } kind = kOther;
  bool sawSection = false;
  struct Change {
    size_t at, len;
    std::string value;
  };
  std::vector<Change> changes;
  size_t cut = std::string::npos;  // where a damaged file stops
  size_t pos = start, lineNo = 0;
  std::pair<size_t, size_t> cl, vl;
  while (true) {
    size_t pairStart = pos;
    if (!nextLine(pos, cl)) break;
    if (!nextLine(pos, vl)) { cut = pairStart; break; }
    lineNo += 2;
    long code;
    if (!parseCode(in, cl, code) || code < 0 || code > 1071) {
      p.warnings.push_back("DXF ファイルの " + std::to_string(lineNo - 1) + " 行目が壊れています。" + kReadUpToThere);
      cut = pairStart;
      break;
    }
    auto kindOf = [](std::string_view e) {
      return e == "LWPOLYLINE" ? kLw : e == "SPLINE" ? kSpline : e == "LEADER" ? kLeader : e == "HATCH" ? kHatch
             : e == "DIMENSION" ? kDim : kOther;
    };
    if (code == 0) {
      ++p.objects;
      entity = value(vl);
      kind = kindOf(entity);
      if (entity == "SECTION") sawSection = true;
      if (kind == kDim) p.dimBlocks.emplace_back();
      if (entity == "EOF") break;
      continue;
    }
    if (code == 9) {
      pendingVar = value(vl);
      // The library starts an object at code 9 as at code 0: its counts are checked alike.
      kind = kindOf(pendingVar) == kDim ? kOther : kindOf(pendingVar);
      continue;
    }
    if (code == 1 && pendingVar == "$ACADVER") p.acadver = std::string(value(vl));
    if (code == 3 && pendingVar == "$DWGCODEPAGE") p.codepage = std::string(value(vl));
    if (code == 2 && kind == kDim && !p.dimBlocks.empty()) p.dimBlocks.back() = std::string(value(vl));
    // Counts the parser allocates by: never more than the pairs that could follow (4 bytes each).
    bool isCount = (kind == kLw && code == 90) ||
                   (kind == kSpline && (code == 72 || code == 73 || code == 74)) ||
                   (kind == kLeader && code == 76) ||
                   (kind == kHatch && (code == 91 || code == 93 || code == 95 || code == 96 || code == 97 ||
                                       code == 98 || code == 78 || code == 79));
    if (isCount) {
      long v;
      std::string vs(in, vl.first, vl.second);
      long limit = long((in.size() - pos) / 4);
      bool okNum = parseInt(vs, v);
      if (!okNum || v < 0 || v > limit) changes.push_back({vl.first, vl.second, std::to_string(okNum && v > limit ? limit : 0)});
    }
    // Non-ASCII bytes that pair up as code page 932 double-byte characters hint at that code page.
    if (!p.hasNonAsciiDoubleByte && (code == 1 || code == 3 || code == 2 || code == 8 || code == 7)) {
      for (size_t k = vl.first; k + 1 < vl.first + vl.second; ++k) {
        unsigned char a = static_cast<unsigned char>(in[k]), b = static_cast<unsigned char>(in[k + 1]);
        if (((a >= 0x81 && a <= 0x9F) || (a >= 0xE0 && a <= 0xFC)) && b >= 0x40 && b <= 0xFC && b != 0x7F) {
          p.hasNonAsciiDoubleByte = true;
          break;
        }
        if (a >= 0x80) ++k;
      }
    }
  }
  if (!sawSection) throw FormatError("DXF ファイルではありません（SECTION がありません）。");
  if (changes.empty() && cut == std::string::npos) return p;  // the parser reads the input itself
  if (!changes.empty()) p.warnings.push_back("ファイルの大きさを超える個数の指定を補正しました。");
  std::string t;
  size_t end = cut == std::string::npos ? in.size() : cut, from = start;
  t.reserve(end - start + 16);
  for (const auto& c : changes) {
    t.append(in, from, c.at - from);
    t += c.value;
    from = c.at + c.len;
  }
  t.append(in, from, end - from);
  if (!t.empty() && t.back() != '\n') t += '\n';
  t += "0\nEOF\n";
  p.repaired = std::move(t);
  p.useRepaired = true;
  return p;
}

// A stream buffer over one pair's bytes, pointed at the next pair each time.
struct PairBuf : std::streambuf {
  void reset(std::string_view raw) {
    char* p = const_cast<char*>(raw.data());
    setg(p, p, p + raw.size());
  }
};

Encoding chooseEncoding(const Prepass& p) {
  std::string ver = upper(p.acadver), cp = upper(p.codepage);
  if (ver.size() == 6 && ver.rfind("AC", 0) == 0 && std::atoi(ver.c_str() + 2) >= 1021) return Encoding::Utf8;
  if (cp == "ANSI_932" || cp == "DOS932") return Encoding::Cp932;
  if (cp == "UTF-8" || cp == "UTF8") return Encoding::Utf8;
  if (cp.rfind("ANSI_125", 0) == 0 || cp == "DOS850" || cp == "DOS437") return Encoding::Cp1252;
  // No (or a meaningless) declaration: code page 932 when double-byte characters appear.
  return p.hasNonAsciiDoubleByte ? Encoding::Cp932 : Encoding::Cp1252;
}

// DXF text -> UTF-8: encoding, \U+XXXX and \M+nXXXX escapes, %% control codes.
std::string dxfText(const std::string& raw, Encoding enc) {
  std::string s = decodeText(raw, enc);
  if (s.find('\\') == std::string::npos && s.find("%%") == std::string::npos) return s;
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 6 < s.size() + 0 && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
      unsigned v = 0;
      size_t k = i + 3, n = 0;
      while (k < s.size() && n < 4 && std::isxdigit(static_cast<unsigned char>(s[k]))) {
        v = v * 16 + unsigned(std::isdigit(static_cast<unsigned char>(s[k])) ? s[k] - '0' : (std::toupper(s[k]) - 'A' + 10));
        ++k;
        ++n;
      }
      if (n == 4) {
        appendUtf8(o, char32_t(v));
        i = k - 1;
        continue;
      }
    }
    if (s[i] == '\\' && i + 7 < s.size() + 1 && s[i + 1] == 'M' && s[i + 2] == '+' && i + 7 <= s.size()) {
      std::string hex = s.substr(i + 4, 4);
      bool ok = hex.size() == 4 && std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
      if (ok && s[i + 3] == '1') {
        unsigned v = unsigned(std::strtoul(hex.c_str(), nullptr, 16));
        std::string dbcs{char(v >> 8), char(v & 0xFF)};
        o += decodeText(dbcs, Encoding::Cp932);
        i += 7;
        continue;
      }
    }
    if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
      char c = char(std::tolower(static_cast<unsigned char>(s[i + 2])));
      if (c == 'c') { o += "\xE2\x8C\x80"; i += 2; continue; }   // diameter
      if (c == 'd') { o += "\xC2\xB0"; i += 2; continue; }       // degree
      if (c == 'p') { o += "\xC2\xB1"; i += 2; continue; }       // plus-minus
      if (c == 'u' || c == 'o' || c == 'k') { i += 2; continue; }  // under/overline toggles
      if (c == '%') { o += '%'; i += 2; continue; }
      if (std::isdigit(static_cast<unsigned char>(c))) {
        size_t k = i + 2;
        unsigned v = 0;
        while (k < s.size() && k < i + 5 && std::isdigit(static_cast<unsigned char>(s[k]))) v = v * 10 + unsigned(s[k++] - '0');
        appendUtf8(o, char32_t(v));
        i = k - 1;
        continue;
      }
    }
    o += s[i];
  }
  return o;
}

// Multi-line text formatting codes removed: paragraphs become '\n'.
std::string stripMText(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= s.size()) { o += c; continue; }
    char n = s[++i];
    switch (n) {
      case 'P': o += '\n'; break;
      case 'N': o += '\n'; break;
      case '~': o += ' '; break;
      case '\\': case '{': case '}': o += n; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked fraction a^b; or a/b;
        size_t e = s.find(';', i);
        std::string f = s.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1);
        for (auto& ch : f)
          if (ch == '^' || ch == '#') ch = '/';
        o += f;
        i = e == std::string::npos ? s.size() : e;
        break;
      }
      case 'A': case 'C': case 'c': case 'F': case 'f': case 'H': case 'h': case 'Q': case 'q': case 'T':
      case 't': case 'W': case 'w': case 'p': {
        size_t e = s.find(';', i);
        i = e == std::string::npos ? s.size() : e;
        break;
      }
      default: o += '\\'; o += n; break;
    }
  }
  return o;
}

// ---- builder --------------------------------------------------------------------------------

// Names that entities share (layers, line types), kept once each and referred to by number.
class NameTable {
 public:
  NameTable() { id("0"); }
  int id(const std::string& name) {
    auto [it, added] = ids_.emplace(name, int(names_.size()));
    if (added) names_.push_back(name);
    return it->second;
  }
  const std::string& name(int id) const { return names_[size_t(id)]; }
  size_t size() const { return names_.size(); }
  static constexpr int kZero = 0;  // the name "0"

 private:
  std::unordered_map<std::string, int> ids_;
  std::vector<std::string> names_;
};

struct RawAttr {
  int layer = NameTable::kZero;  // layer name (decoded), in Builder::names
  int aci = 256;   // 0 by block, 256 by layer
  int rgb = -1;    // true colour, -1 none
  int ltype = -1;  // line type name as written, in Builder::names; -1 none
  int lweight = -1;  // 1/100 mm; -1 by layer, -2 by block, -3 default
  int norvColor = -1, norvType = -1, norvWidth = -1;
};

// A block insert: which block, where, and its column/row array.
struct InsertRef {
  std::string block;
  Affine xf;  // block coordinates -> parent
  int cols = 1, rows = 1;
  double colSp = 0, rowSp = 0, angle = 0;
};

// An element or an insert of the model or of a block, as read. The insert's data is apart so that
// the bulk of the items, plain elements, stay small.
struct Item {
  Element el;
  RawAttr attr;
  std::unique_ptr<InsertRef> ins;  // set for an insert
};

struct Block {
  Point2 base;
  std::vector<Item> items;
};

struct LayerInfo {
  int aci = 7;
  std::string ltype;
  bool visible = true;
  int lweight = -3;
};

// The fill of a HATCH as the file defines it, gathered from its pairs beside the boundary loops
// that the library reads: solid or pattern, the pattern's line families (angle, base point,
// offset to the next line, dashes; pattern angle and scale already applied) and a gradient's
// first colour.
struct HatchDef {
  bool solid = false;
  std::string pattern;
  int gradientRgb = -1;
  std::vector<HatchFamily> families;

  void pair(int code, std::string_view v) {
    constexpr size_t kMaxFamilies = 1000, kMaxDashes = 1000;
    switch (code) {
      case 2: if (!named_) pattern = std::string(v), named_ = true; break;
      case 70: solid = dxf::intValue(v) & 1; break;
      case 78: inPattern_ = true; families.clear(); break;
      case 98: inPattern_ = false; break;  // seed points follow
      case 421: if (gradientRgb < 0) gradientRgb = dxf::intValue(v) & 0xFFFFFF; break;
      case 53:
        if (inPattern_ && families.size() < kMaxFamilies) families.push_back({dxf::realValue(v), {}, {}, {}});
        break;
      case 43: case 44: case 45: case 46: case 49: {
        if (!inPattern_ || families.empty()) break;
        HatchFamily& f = families.back();
        double x = dxf::realValue(v);
        if (code == 43) f.base.x = x;
        else if (code == 44) f.base.y = x;
        else if (code == 45) f.offset.x = x;
        else if (code == 46) f.offset.y = x;
        else if (f.dashes.size() < kMaxDashes) f.dashes.push_back(x);
        break;
      }
      default: break;
    }
  }

 private:
  bool named_ = false, inPattern_ = false;
};

class Builder : public DL_CreationAdapter {
 public:
  Builder(Encoding enc, std::deque<std::string> dims, const Palette& pal)
      : enc_(enc), dims_(std::move(dims)), pal_(pal) {}

  std::map<std::string, Block> blocks;  // by upper-case name
  std::vector<Item> model;
  std::unordered_map<std::string, LayerInfo> layerInfo;  // by name as in the file
  std::vector<std::string> layerOrder;
  NameTable names;  // of the entities' layers and line types
  int insunits = 0;
  std::vector<std::string> warnings;
  std::map<std::string, int> skipped;
  HatchDef hatchDef;  // of the HATCH being read
  int hatchTooDense = 0, hatchNoPattern = 0;  // pattern hatches kept as outlines

  void finish() { flushAll(); }

  // ---- tables and header
  void addLayer(const DL_LayerData& d) override {
    flushAll();
    std::string name = dxfText(d.name, enc_);
    LayerInfo li;
    int col = attributes.getColor();
    li.aci = std::abs(col);
    li.visible = col >= 0 && !d.off && !(d.flags & 1);
    li.ltype = attributes.getLinetype();
    li.lweight = attributes.getWidth();
    if (!layerInfo.count(name)) layerOrder.push_back(name);
    layerInfo[name] = li;
  }
  void setVariableInt(const std::string& key, int value, int) override {
    if (key == "$INSUNITS") insunits = value;
  }
  // ---- blocks
  void addBlock(const DL_BlockData& d) override {
    flushAll();
    std::string n = upper(dxfText(d.name, enc_));
    inPaper_ = n.rfind("*PAPER_SPACE", 0) == 0;
    Block& b = blocks[n];
    b.base = {d.bpx, d.bpy};
    b.items.clear();
    cur_ = &b.items;
  }
  void endBlock() override {
    flushAll();
    cur_ = &model;
    inPaper_ = false;
  }
  // ---- xdata: our own attributes, written by our writer
  void addXDataApp(const std::string& app) override {
    norv_ = app == "NORV";
    xIndex_ = 0;
    if (norv_) x_ = {};
  }
  void addXDataInt(int code, int value) override {
    if (!norv_ || code != 1070) return;
    if (xIndex_ == 0) x_[0] = value;
    else if (xIndex_ == 1) x_[1] = value;
    else if (xIndex_ == 2) x_[2] = value;
    ++xIndex_;
  }
  // ---- entities
  void addPoint(const DL_PointData& d) override {
    Element e = make(ElmType::Point);
    e.pts = {{d.x, d.y}};
    push(std::move(e));
  }
  void addLine(const DL_LineData& d) override {
    Element e = make(ElmType::Line);
    e.pts = {{d.x1, d.y1}, {d.x2, d.y2}};
    push(std::move(e));
  }
  void addArc(const DL_ArcData& d) override {
    Element e = make(ElmType::Arc);
    e.pts = {{d.cx, d.cy}};
    e.r = d.radius;
    e.a1 = normAngle(d.angle1);
    e.a2 = normAngle(d.angle2);
    ocs(e);
    push(std::move(e));
  }
  void addCircle(const DL_CircleData& d) override {
    Element e = make(ElmType::Circle);
    e.pts = {{d.cx, d.cy}};
    e.r = d.radius;
    ocs(e);
    push(std::move(e));
  }
  void addEllipse(const DL_EllipseData& d) override {
    double sweep = d.angle2 - d.angle1;
    bool full = std::abs(std::abs(sweep) - 2 * kPi) < 1e-9 || (d.angle1 == 0 && d.angle2 == 0);
    Element e = make(full ? ElmType::Ellipse : ElmType::EllipseArc);
    e.pts = {{d.cx, d.cy}};
    e.r = std::hypot(d.mx, d.my);
    e.r2 = e.r * d.ratio;
    e.rot = normAngle(std::atan2(d.my, d.mx) * 180 / kPi);
    e.a1 = normAngle(d.angle1 * 180 / kPi);
    e.a2 = normAngle(d.angle2 * 180 / kPi);
    push(std::move(e));
  }
  void addPolyline(const DL_PolylineData& d) override {
    flushAll();
    polyOpen_ = true;
    polyFlags_ = d.flags;
    poly_ = make(ElmType::Poly);
    polyPaper_ = paper();
    polyAttr_ = takeAttr();
  }
  void addVertex(const DL_VertexData& d) override {
    if (!polyOpen_) return;
    poly_.pts.push_back({d.x, d.y});
    poly_.bulges.push_back(d.bulge);
  }
  void endSequence() override { flushPoly(); }
  void addSpline(const DL_SplineData& d) override {
    flushAll();
    splineOpen_ = true;
    spline_ = {};
    spline_.degree = int(d.degree);
    spline_.closed = d.flags & 1;
    splineEl_ = make(ElmType::Poly);
    splinePaper_ = paper();
    splineAttr_ = takeAttr();
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (splineOpen_) { spline_.ctrl.push_back({d.x, d.y}); spline_.w.push_back(d.w > 0 ? d.w : 1); }
  }
  void addKnot(const DL_KnotData& d) override {
    if (splineOpen_) spline_.knots.push_back(d.k);
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (splineOpen_) spline_.fit.push_back({d.x, d.y});
  }
  void addText(const DL_TextData& d) override { text(d, false); }
  void addAttribute(const DL_AttributeData& d) override { text(d, true); }
  void addMTextChunk(const std::string& t) override { mtextChunks_ += t; }
  void addMText(const DL_MTextData& d) override {
    std::string raw = mtextChunks_ + d.text;
    mtextChunks_.clear();
    Element e = make(ElmType::String);
    e.text = stripMText(dxfText(raw, enc_));
    while (!e.text.empty() && e.text.back() == '\n') e.text.pop_back();
    e.pts = {{d.ipx, d.ipy}};
    e.ts.height = d.height > 0 ? d.height : 1;
    double ang = (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) : d.angle;
    e.ts.angle = normAngle(ang * 180 / kPi);
    int ap = std::clamp(d.attachmentPoint, 1, 9) - 1;
    e.ts.posCode = int16_t((2 - ap / 3) * 3 + ap % 3);
    if (e.text.empty()) return dropAttr();
    push(std::move(e));
  }
  void addInsert(const DL_InsertData& d) override {
    flushAll();
    Item it;
    it.attr = takeAttr();
    it.ins = std::make_unique<InsertRef>();
    it.ins->block = upper(dxfText(d.name, enc_));
    double sx = d.sx == 0 ? 1 : d.sx, sy = d.sy == 0 ? 1 : d.sy;
    it.ins->xf = Affine::insert(d.ipx, d.ipy, sx, sy, d.angle);
    it.ins->cols = std::max(1, d.cols);
    it.ins->rows = std::max(1, d.rows);
    it.ins->colSp = d.colSp;
    it.ins->rowSp = d.rowSp;
    it.ins->angle = d.angle;
    if (getExtrusion() && getExtrusion()->getDirection()[2] < 0) it.ins->xf = Affine{-1, 0, 0, 0, 1, 0} * it.ins->xf;
    target().push_back(std::move(it));
  }
  void addSolid(const DL_SolidData& d) override { quad(d.x, d.y, true); }
  void addTrace(const DL_TraceData& d) override { quad(d.x, d.y, true); }
  void add3dFace(const DL_3dFaceData& d) override { quad(d.x, d.y, false); }
  void addLeader(const DL_LeaderData&) override {
    flushAll();
    polyOpen_ = true;
    polyFlags_ = 0;
    poly_ = make(ElmType::Poly);
    polyAttr_ = takeAttr();
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (polyOpen_) { poly_.pts.push_back({d.x, d.y}); poly_.bulges.push_back(0); }
  }
  // Dimensions: their block holds the drawn lines, arrows and texts.
  void addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& a) override {
    Point2 e1{a.epx1, a.epy1}, e2{a.epx2, a.epy2};
    dimension(d, [&](std::vector<Element>& out) { linearDim(d, e1, e2, std::atan2(e2.y - e1.y, e2.x - e1.x), out); });
  }
  void addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& l) override {
    Point2 e1{l.dpx1, l.dpy1}, e2{l.dpx2, l.dpy2};
    dimension(d, [&](std::vector<Element>& out) { linearDim(d, e1, e2, l.angle * kPi / 180, out); });
  }
  void addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& r) override {
    dimension(d, [&](std::vector<Element>& out) { leaderDim(d, {d.dpx, d.dpy}, {r.dpx, r.dpy}, "R", out); });
  }
  void addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& r) override {
    dimension(d, [&](std::vector<Element>& out) { leaderDim(d, {d.dpx, d.dpy}, {r.dpx, r.dpy}, "\xE2\x8C\x80", out); });
  }
  void addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData&) override { dimension(d, {}); }
  void addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData&) override { dimension(d, {}); }
  void addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData&) override { dimension(d, {}); }
  void addHatch(const DL_HatchData&) override {
    flushAll();
    hatchPaper_ = paper();
    hatchAttr_ = takeAttr();
    hatchOpen_ = true;
    loop_.clear();
    hatchLoops_.clear();
    hatch_ = std::move(hatchDef);  // the fill data gathered while the library read this hatch
    hatchDef = {};
    hatchMirrored_ = getExtrusion() && getExtrusion()->getDirection()[2] < 0;
  }
  void addHatchLoop(const DL_HatchLoopData&) override { flushLoop(); }
  void addHatchEdge(const DL_HatchEdgeData& d) override {
    if (!hatchOpen_) return;
    if (d.type == 0 || !d.vertices.empty()) {  // polyline boundary: x, y, bulge
      for (const auto& v : d.vertices) {
        if (v.size() < 2) continue;
        loop_.pts.push_back({v[0], v[1]});
        loop_.bulges.push_back(v.size() > 2 ? v[2] : 0);
      }
      return;
    }
    switch (d.type) {
      case 1: edgePoint({d.x1, d.y1}, 0); edgePoint({d.x2, d.y2}, 0); break;
      case 2: {
        double a1 = d.angle1, a2 = d.angle2;
        if (!d.ccw) { a1 = -a1; a2 = -a2; }
        double sweep = a2 - a1;
        Point2 p1{d.cx + d.radius * std::cos(a1), d.cy + d.radius * std::sin(a1)};
        Point2 p2{d.cx + d.radius * std::cos(a2), d.cy + d.radius * std::sin(a2)};
        edgePoint(p1, std::tan(sweep / 4));
        edgePoint(p2, 0);
        break;
      }
      case 3: {
        double r = std::hypot(d.mx, d.my), r2 = r * d.ratio, rot = std::atan2(d.my, d.mx);
        double a1 = d.angle1, a2 = d.angle2;
        if (!d.ccw) { a1 = -a1; a2 = -a2; }
        double sweep = a2 - a1;
        if (d.ccw && sweep < 0) sweep += 2 * kPi;
        int n = int(std::clamp(std::abs(sweep) / (kPi / 36) + 1, 2.0, 720.0));
        for (int k = 0; k <= n; ++k) {
          double t = a1 + sweep * k / n;
          double x = r * std::cos(t), y = r2 * std::sin(t);
          edgePoint({d.cx + x * std::cos(rot) - y * std::sin(rot), d.cy + x * std::sin(rot) + y * std::cos(rot)}, 0);
        }
        break;
      }
      case 4: {
        Spline s;
        s.degree = int(d.degree);
        for (const auto& c : d.controlPoints)
          if (c.size() >= 2) s.ctrl.push_back({c[0], c[1]});
        s.w = d.weights;
        s.knots = d.knots;
        for (const auto& f : d.fitPoints)
          if (f.size() >= 2) s.fit.push_back({f[0], f[1]});
        for (const auto& p : s.points()) edgePoint(p, 0);
        break;
      }
      default: break;
    }
  }
  void addImage(const DL_ImageData&) override { ++skipped["IMAGE"]; dropAttr(); }
  void addXLine(const DL_XLineData&) override { ++skipped["XLINE"]; dropAttr(); }
  void addRay(const DL_RayData&) override { ++skipped["RAY"]; dropAttr(); }

  struct Spline {
    int degree = 3;
    bool closed = false;
    std::vector<Point2> ctrl, fit;
    std::vector<double> w, knots;
    std::vector<Point2> points() const;
  };

 private:
  std::vector<Item>& target() { return *cur_; }
  Element make(ElmType t) {
    Element e;
    e.type = t;
    return e;
  }
  RawAttr takeAttr() {
    RawAttr a;
    // Entities come in runs on one layer with one line type: the last names are remembered.
    const std::string& layer = attributes.getLayer();
    if (layer != lastLayer_.first) {
      std::string name = dxfText(layer, enc_);
      lastLayer_ = {layer, name.empty() ? NameTable::kZero : names.id(name)};
    }
    a.layer = lastLayer_.second;
    a.aci = attributes.getColor();
    a.rgb = attributes.getColor24();
    const std::string& ltype = attributes.getLinetype();
    if (ltype != lastLtype_.first) lastLtype_ = {ltype, ltype.empty() ? -1 : names.id(ltype)};
    a.ltype = lastLtype_.second;
    a.lweight = attributes.getWidth();
    if (norv_) {
      a.norvColor = x_[0];
      a.norvType = x_[1];
      a.norvWidth = x_[2];
    }
    norv_ = false;
    x_ = {-1, -1, -1};
    return a;
  }
  void dropAttr() { takeAttr(); }
  bool paper() const { return inPaper_ || attributes.isInPaperSpace(); }
  void push(Element e) {
    flushAll();
    Item it;
    it.attr = takeAttr();
    if (paper()) return;
    it.el = std::move(e);
    target().push_back(std::move(it));
  }
  // Arcs and circles given in an object coordinate system facing -z are mirrored in x.
  void ocs(Element& e) {
    const DL_Extrusion* x = getExtrusion();
    if (!x || x->getDirection()[2] >= 0) return;
    e.pts[0].x = -e.pts[0].x;
    if (e.type == ElmType::Arc) {
      double a1 = e.a1;
      e.a1 = normAngle(180 - e.a2);
      e.a2 = normAngle(180 - a1);
    }
  }
  void text(const DL_TextData& d, bool attrib) {
    Element e = make(ElmType::String);
    e.text = dxfText(d.text, enc_);
    if (e.text.empty()) return dropAttr();
    e.ts.height = d.height > 0 ? d.height : 1;
    e.ts.angle = normAngle(d.angle * 180 / kPi);
    int h = d.hJustification, v = d.vJustification;
    Point2 p{d.ipx, d.ipy};
    int col = 0, row = 0;
    if (h == 3 || h == 5) {
      col = 0;  // aligned / fit: from the first point
    } else if (h != 0 || v != 0) {
      p = {d.apx, d.apy};
      col = h == 4 ? 1 : std::clamp(h, 0, 2);
      row = h == 4 ? 1 : (v == 2 ? 1 : v == 3 ? 2 : 0);
    }
    e.ts.posCode = int16_t(row * 3 + col);
    e.pts = {p};
    (void)attrib;
    push(std::move(e));
  }
  void quad(const double* x, const double* y, bool solid) {
    Element e = make(solid ? ElmType::Paint : ElmType::Poly);
    // SOLID and TRACE corners run 1, 2, 4, 3 around the outline.
    std::vector<Point2> p = solid ? std::vector<Point2>{{x[0], y[0]}, {x[1], y[1]}, {x[3], y[3]}, {x[2], y[2]}}
                                  : std::vector<Point2>{{x[0], y[0]}, {x[1], y[1]}, {x[2], y[2]}, {x[3], y[3]}};
    if (p[2] == p[3]) p.pop_back();
    if (!solid) p.push_back(p[0]);
    e.pts = p;
    push(std::move(e));
  }
  static std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string t = buf;
    while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
      bool dot = t.back() == '.';
      t.pop_back();
      if (dot) break;
    }
    return t;
  }
  std::string dimText(const DL_DimensionData& d, double measured, const std::string& prefix) {
    std::string t = stripMText(dxfText(d.text, enc_));
    std::string m = number(measured * (d.linearFactor > 0 ? d.linearFactor : 1));
    if (t.empty()) return prefix + m;
    if (t == " ") return {};
    size_t k = t.find("<>");
    if (k != std::string::npos) t.replace(k, 2, m);
    return t;
  }
  Element dimLabel(const DL_DimensionData& d, const std::string& text, double angRad) {
    Element e = make(ElmType::String);
    e.text = text;
    e.pts = {{d.mpx, d.mpy}};
    e.ts.posCode = 4;
    e.ts.height = d.dimScale > 0 ? 2.5 * d.dimScale : 2.5;
    double a = normAngle(angRad * 180 / kPi);
    if (a > 90 && a <= 270) a = normAngle(a + 180);  // keep the value readable
    e.ts.angle = a;
    return e;
  }
  static Element lineEl(Point2 a, Point2 b) {
    Element e;
    e.type = ElmType::Line;
    e.pts = {a, b};
    return e;
  }
  // A dimension drawn by us when the file has no block for it: extension lines, dimension line
  // (through the definition point, along `ang`) and the value.
  void linearDim(const DL_DimensionData& d, Point2 e1, Point2 e2, double ang, std::vector<Element>& out) {
    Point2 u{std::cos(ang), std::sin(ang)}, dp{d.dpx, d.dpy};
    auto proj = [&](Point2 p) {
      double t = (p.x - dp.x) * u.x + (p.y - dp.y) * u.y;
      return Point2{dp.x + u.x * t, dp.y + u.y * t};
    };
    Point2 p1 = proj(e1), p2 = proj(e2);
    out.push_back(lineEl(e1, p1));
    out.push_back(lineEl(e2, p2));
    out.push_back(lineEl(p1, p2));
    std::string t = dimText(d, std::hypot(p2.x - p1.x, p2.y - p1.y), "");
    if (!t.empty()) out.push_back(dimLabel(d, t, ang));
  }
  void leaderDim(const DL_DimensionData& d, Point2 a, Point2 b, const std::string& prefix, std::vector<Element>& out) {
    out.push_back(lineEl(a, b));
    double len = std::hypot(b.x - a.x, b.y - a.y);
    std::string t = dimText(d, len, prefix);
    if (!t.empty()) out.push_back(dimLabel(d, t, std::atan2(b.y - a.y, b.x - a.x)));
  }
  void dimension(const DL_DimensionData& d, const std::function<void(std::vector<Element>&)>& draw) {
    std::string name = dims_.empty() ? std::string() : upper(dxfText(dims_.front(), enc_));
    if (!dims_.empty()) dims_.pop_front();
    flushAll();
    RawAttr attr = takeAttr();
    if (paper()) return;
    if (!name.empty()) {
      Item it;
      it.attr = attr;
      it.ins = std::make_unique<InsertRef>();
      it.ins->block = name;
      it.ins->xf = Affine();
      target().push_back(std::move(it));
      return;
    }
    std::vector<Element> els;
    if (draw) draw(els);
    else {
      std::string t = dimText(d, 0, "");
      if (!t.empty() && t != "0") els.push_back(dimLabel(d, t, d.angle));
    }
    for (auto& e : els) {
      Item it;
      it.attr = attr;
      it.el = std::move(e);
      target().push_back(std::move(it));
    }
  }
  void edgePoint(Point2 p, double bulge) {
    if (!loop_.pts.empty() && std::abs(loop_.pts.back().x - p.x) < 1e-9 && std::abs(loop_.pts.back().y - p.y) < 1e-9) {
      if (bulge != 0) loop_.bulges.back() = bulge;
      return;
    }
    loop_.pts.push_back(p);
    loop_.bulges.push_back(bulge);
  }
  void flushLoop() {
    if (!hatchOpen_ || loop_.pts.size() < 2) { loop_.clear(); return; }
    HatchLoop l{std::move(loop_.pts), std::move(loop_.bulges)};
    if (l.pts.front() == l.pts.back()) {  // closed by a repeated point: the path closes itself
      l.pts.pop_back();
      l.bulges.pop_back();
    }
    loop_.clear();
    if (l.pts.size() >= 2) hatchLoops_.push_back(std::move(l));
  }
  // Loops at an even depth of nesting run counter-clockwise, islands clockwise, so that the
  // signed area of the fill's outline is the filled area.
  // Only loops whose box holds the point are tested, and the tests stop at a budget of edges
  // (the fill looks the same either way; only the sign of the islands' area would be left).
  static void orientByNesting(std::vector<HatchLoop>& loops) {
    std::vector<std::vector<Point2>> flat;
    std::vector<Box> boxes;
    for (const auto& l : loops) {
      flat.push_back(flattenPath({l.pts, l.bulges}, 5));
      Box b;
      for (const auto& q : flat.back()) b.add(q.x, q.y);
      boxes.push_back(b);
    }
    size_t work = 0;
    constexpr size_t kBudget = 20'000'000;
    for (size_t k = 0; k < loops.size(); ++k) {
      int depth = 0;
      Point2 q = loops[k].pts[0];
      for (size_t j = 0; j < loops.size() && work <= kBudget; ++j) {
        const Box& b = boxes[j];
        if (j == k || q.x < b.x1 || q.x > b.x2 || q.y < b.y1 || q.y > b.y2) continue;
        work += flat[j].size();
        if (PointInPoly(q.x, q.y, flat[j])) ++depth;
      }
      if (work > kBudget) return;
      HatchLoop& l = loops[k];
      double area = pathSignedArea({l.pts, l.bulges});
      if ((area < 0) == (depth % 2 == 1)) continue;
      size_t n = l.pts.size();
      std::vector<double> b(n, 0.0);
      for (size_t i = 0; i < n && !l.bulges.empty(); ++i) {
        size_t from = (2 * n - 2 - i) % n;  // the edge walked backwards
        b[i] = from < l.bulges.size() ? -l.bulges[from] : 0;
      }
      std::reverse(l.pts.begin(), l.pts.end());
      if (!l.bulges.empty()) l.bulges = std::move(b);
    }
  }
  // A whole hatch: a solid fill as one paint whose outline runs through every loop (islands are
  // reached by a bridge walked there and back, so an even-odd fill leaves them empty); a pattern
  // as its lines clipped to the loops. The boundary itself is not drawn, as in CAD; a pattern
  // that cannot be laid out keeps the loops as outlines, with a warning.
  void flushHatch() {
    std::vector<HatchLoop> loops = std::move(hatchLoops_);
    hatchLoops_.clear();
    if (inPaper_ || hatchPaper_ || loops.empty()) return;
    if (hatchMirrored_) {  // an object coordinate system facing -z: mirrored in x
      for (auto& l : loops) {
        for (auto& q : l.pts) q.x = -q.x;
        for (auto& b : l.bulges) b = -b;
      }
      for (auto& f : hatch_.families) {
        f.angleDeg = 180 - f.angleDeg;
        f.base.x = -f.base.x;
        f.offset.x = -f.offset.x;
      }
    }
    auto emit = [&](Element e, const RawAttr& attr) {
      Item it;
      it.attr = attr;
      it.el = std::move(e);
      target().push_back(std::move(it));
    };
    if (hatch_.solid || upper(hatch_.pattern) == "SOLID") {
      orientByNesting(loops);
      Element e = make(ElmType::Paint);
      bool anyBulge = false;
      for (size_t k = 0; k < loops.size(); ++k) {
        const HatchLoop& l = loops[k];
        for (size_t i = 0; i < l.pts.size(); ++i) {
          e.pts.push_back(l.pts[i]);
          double b = i < l.bulges.size() ? l.bulges[i] : 0;
          e.bulges.push_back(b);
          anyBulge = anyBulge || b != 0;
        }
        if (loops.size() == 1) break;
        // Back to the loop's start, then to the first loop's start: the bridges cancel out.
        e.pts.push_back(l.pts.front());
        e.bulges.push_back(0);
        if (k > 0) {
          e.pts.push_back(loops.front().pts.front());
          e.bulges.push_back(0);
        }
      }
      if (!anyBulge) e.bulges.clear();
      int rgbv = hatchAttr_.rgb >= 0 ? hatchAttr_.rgb : hatch_.gradientRgb;
      if (rgbv >= 0 && hatchAttr_.norvColor < 0) {
        e.hasRgb = true;
        e.fillRgb = Rgb(rgbv) & 0xFFFFFF;
      }
      emit(std::move(e), hatchAttr_);
      return;
    }
    if (!hatch_.families.empty()) {
      size_t room = kMaxPatternLines > patternLines_ ? kMaxPatternLines - patternLines_ : 0;
      std::vector<std::pair<Point2, Point2>> segs;
      if (hatchSegments(loops, hatch_.families, std::min(kMaxHatchLines, room), segs)) {
        patternLines_ += segs.size();
        RawAttr attr = hatchAttr_;
        attr.ltype = names.id("CONTINUOUS");  // the pattern's own dashes are the line type
        attr.norvType = -1;
        // A dot becomes a short line, a tenth of the closest line spacing: seen where the pattern is.
        double dot = 0;
        for (const auto& f : hatch_.families) {
          double th = f.angleDeg * kPi / 180;
          double sp = std::abs(-std::sin(th) * f.offset.x + std::cos(th) * f.offset.y) * 0.1;
          if (sp > 0 && (dot == 0 || sp < dot)) dot = sp;
        }
        for (auto& [a, b] : segs) {
          Element e = make(ElmType::Line);
          if (a == b) b.x += dot;
          e.pts = {a, b};
          emit(std::move(e), attr);
        }
        return;
      }
      ++hatchTooDense;
    } else {
      ++hatchNoPattern;
    }
    for (auto& l : loops) {
      Element e = make(ElmType::Poly);
      e.pts = std::move(l.pts);
      e.bulges = std::move(l.bulges);
      e.bulges.resize(e.pts.size(), 0.0);
      e.pts.push_back(e.pts.front());
      e.bulges.push_back(0);
      emit(std::move(e), hatchAttr_);
    }
  }
  void flushPoly() {
    if (!polyOpen_) return;
    polyOpen_ = false;
    if (polyFlags_ & (16 | 64)) {  // polygon and polyface meshes are 3D only
      ++skipped["POLYLINE（メッシュ）"];
      return;
    }
    if (poly_.pts.size() < 2) return;
    if (polyFlags_ & 1) {
      poly_.pts.push_back(poly_.pts.front());
      poly_.bulges.push_back(0);
    }
    poly_.bulges.back() = 0;
    bool anyBulge = std::any_of(poly_.bulges.begin(), poly_.bulges.end(), [](double b) { return b != 0; });
    if (!anyBulge) poly_.bulges.clear();
    Item it;
    it.attr = polyAttr_;
    it.el = std::move(poly_);
    if (!inPaper_ && !polyPaper_) target().push_back(std::move(it));
  }
  void flushSpline() {
    if (!splineOpen_) return;
    splineOpen_ = false;
    std::vector<Point2> pts = spline_.points();
    if (pts.size() < 2) return;
    splineEl_.pts = std::move(pts);
    Item it;
    it.attr = splineAttr_;
    it.el = std::move(splineEl_);
    if (!inPaper_ && !splinePaper_) target().push_back(std::move(it));
  }
  void flushAll() {
    flushPoly();
    flushSpline();
    if (hatchOpen_) {
      flushLoop();
      flushHatch();
      hatchOpen_ = false;
    }
  }

  Encoding enc_;
  std::deque<std::string> dims_;
  const Palette& pal_;
  std::vector<Item>* cur_ = &model;
  bool inPaper_ = false;
  bool norv_ = false;
  int xIndex_ = 0;
  std::array<int, 3> x_{-1, -1, -1};
  bool polyOpen_ = false, polyPaper_ = false;
  int polyFlags_ = 0;
  Element poly_;
  RawAttr polyAttr_;
  bool splineOpen_ = false, splinePaper_ = false;
  Spline spline_;
  Element splineEl_;
  RawAttr splineAttr_;
  std::string mtextChunks_;
  bool hatchOpen_ = false, hatchPaper_ = false;
  RawAttr hatchAttr_;
  std::pair<std::string, int> lastLayer_{"0", NameTable::kZero}, lastLtype_{"", -1};
  HatchDef hatch_;
  bool hatchMirrored_ = false;
  std::vector<HatchLoop> hatchLoops_;
  size_t patternLines_ = 0;  // pattern lines laid out so far in the file
  static constexpr size_t kMaxHatchLines = 200'000, kMaxPatternLines = 1'000'000;
  struct Loop {
    std::vector<Point2> pts;
    std::vector<double> bulges;
    void clear() { pts.clear(); bulges.clear(); }
  } loop_;

 public:
  friend class Expander;
};

// A B-spline (rational when weighted) sampled along its knots; fit points or the control polygon
// when the knot vector is unusable.
std::vector<Point2> Builder::Spline::points() const {
  std::vector<Point2> pts = sampleBSpline(degree, ctrl, w, knots);
  if (!pts.empty()) return pts;
  return fit.size() >= 2 ? fit : ctrl;
}


// ---- the bulk entities, read without the library ----------------------------------------------

enum class Fast { None, Point, Line, Arc, Circle, Text, Insert, Polyline, Vertex, Seqend, LwPolyline };

Fast fastKind(std::string_view v) {
  switch (v.size()) {
    case 3: return v == "ARC" ? Fast::Arc : Fast::None;
    case 4: return v == "LINE" ? Fast::Line : v == "TEXT" ? Fast::Text : Fast::None;
    case 5: return v == "POINT" ? Fast::Point : Fast::None;
    case 6: return v == "CIRCLE" ? Fast::Circle : v == "INSERT" ? Fast::Insert : v == "VERTEX" ? Fast::Vertex
                   : v == "SEQEND" ? Fast::Seqend : Fast::None;
    case 8: return v == "POLYLINE" ? Fast::Polyline : Fast::None;
    case 10: return v == "LWPOLYLINE" ? Fast::LwPolyline : Fast::None;
    default: return Fast::None;
  }
}

// Collects the pairs of one entity and, at its end, makes the builder calls the library would
// make: the same attributes (layer, colour, width, line type, paper space, extrusion), the same
// defaults for absent values, the same handling of extended data. The light-polyline vertex store
// persists from one polyline to the next, as the library's does.
class FastEntities {
 public:
  explicit FastEntities(Builder& b) : b_(b) { stamp_.fill(0); }

  void begin(Fast k) {
    kind_ = k;
    if (++gen_ == 0) {  // the stamps wrapped: forget them all
      stamp_.fill(0);
      gen_ = 1;
    }
  }

  void pair(int code, std::string_view v) {
    if (code == 999 || code < 0 || code >= int(kCodes)) return;  // comments are never values
    if (code >= 1000) {  // extended data
      if (code == 1001) b_.addXDataApp(std::string(v));
      else if (code >= 1060) b_.addXDataInt(code, dxf::intValue(v));
      return;
    }
    if (kind_ == Fast::LwPolyline) lwVertex(code, v);
    vals_[size_t(code)] = v;
    stamp_[size_t(code)] = gen_;
  }

  void end() {
    int width = has(39) && !has(370) ? integer(39, -1) : has(370) ? integer(370, -1) : -1;
    DL_Attributes a(str(8, "0"), integer(62, 256), integer(420, -1), width, str(6, "BYLAYER"));
    a.setInPaperSpace(bool(integer(67, 0)));
    a.setLinetypeScale(real(48, 1.0));
    b_.setAttributes(a);
    b_.setExtrusion(real(210, 0.0), real(220, 0.0), real(230, 1.0), real(kind_ == Fast::LwPolyline ? 38 : 30, 0.0));
    switch (kind_) {
      case Fast::Point: b_.addPoint(DL_PointData(real(10, 0.0), real(20, 0.0), real(30, 0.0))); break;
      case Fast::Line:
        b_.addLine(DL_LineData(real(10, 0.0), real(20, 0.0), real(30, 0.0), real(11, 0.0), real(21, 0.0), real(31, 0.0)));
        break;
      case Fast::Arc:
        b_.addArc(DL_ArcData(real(10, 0.0), real(20, 0.0), real(30, 0.0), real(40, 0.0), real(50, 0.0), real(51, 0.0)));
        break;
      case Fast::Circle: b_.addCircle(DL_CircleData(real(10, 0.0), real(20, 0.0), real(30, 0.0), real(40, 0.0))); break;
      case Fast::Text: {
        double nan = std::numeric_limits<double>::quiet_NaN();
        b_.addText(DL_TextData(real(10, 0.0), real(20, 0.0), real(30, 0.0), real(11, nan), real(21, nan), real(31, nan),
                               real(40, 2.5), real(41, 1.0), integer(71, 0), integer(72, 0), integer(73, 0), str(1, ""),
                               str(7, ""), (real(50, 0.0) * 2 * M_PI) / 360.0));
        break;
      }
      case Fast::Insert: {
        std::string name = str(2, "");
        if (name.empty()) break;
        b_.addInsert(DL_InsertData(name, real(10, 0.0), real(20, 0.0), real(30, 0.0), real(41, 1.0), real(42, 1.0),
                                   real(43, 1.0), real(50, 0.0), integer(70, 1), integer(71, 1), real(44, 0.0),
                                   real(45, 0.0)));
        break;
      }
      case Fast::Polyline:
      case Fast::LwPolyline: {
        b_.addPolyline(DL_PolylineData(lwMax_, integer(71, 0), integer(72, 0), integer(70, 0), real(38, 0.0)));
        lwMax_ = std::min(lwMax_, lwIndex_ + 1);
        if (kind_ == Fast::LwPolyline) {
          for (int i = 0; i < lwMax_; ++i) {
            const auto& v = size_t(i) < lw_.size() ? lw_[size_t(i)] : kZero;
            b_.addVertex(DL_VertexData(v[0], v[1], v[2], v[3]));
          }
          b_.endEntity();
        }
        break;
      }
      case Fast::Vertex: {
        int flags = integer(70, 0);
        if ((flags & 128) && !(flags & 64)) break;  // a face of a mesh, not a point
        b_.addVertex(DL_VertexData(real(10, 0.0), real(20, 0.0), real(30, 0.0), real(42, 0.0)));
        break;
      }
      case Fast::Seqend: b_.endSequence(); break;
      case Fast::None: break;
    }
    kind_ = Fast::None;
  }

 private:
  static constexpr size_t kCodes = 1100;
  static constexpr std::array<double, 4> kZero{0, 0, 0, 0};

  bool has(int c) const { return stamp_[size_t(c)] == gen_; }
  double real(int c, double def) const { return has(c) ? dxf::realValue(vals_[size_t(c)]) : def; }
  int integer(int c, int def) const { return has(c) ? dxf::intValue(vals_[size_t(c)]) : def; }
  std::string str(int c, const char* def) const { return has(c) ? std::string(vals_[size_t(c)]) : std::string(def); }

  // Vertices of a light polyline: the count (90) sizes the store; a vertex starts at each x (10)
  // while there is room, later values overwrite the last one.
  void lwVertex(int code, std::string_view v) {
    if (code == 90) {
      lwMax_ = dxf::intValue(v);
      if (lwMax_ > 0) lw_.clear();
      lwIndex_ = -1;
      return;
    }
    if (code != 10 && code != 20 && code != 30 && code != 42) return;
    if (lwIndex_ < lwMax_ - 1 && code == 10) ++lwIndex_;
    if (lwIndex_ < 0 || lwIndex_ >= lwMax_) return;
    if (lw_.size() <= size_t(lwIndex_)) lw_.resize(size_t(lwIndex_) + 1, kZero);
    lw_[size_t(lwIndex_)][code == 42 ? 3 : size_t(code / 10 - 1)] = dxf::realValue(v);
  }

  Builder& b_;
  Fast kind_ = Fast::None;
  std::array<std::string_view, kCodes> vals_{};
  std::array<uint32_t, kCodes> stamp_{};
  uint32_t gen_ = 0;
  std::vector<std::array<double, 4>> lw_;
  int lwMax_ = 0, lwIndex_ = 0;
};

// ---- expansion --------------------------------------------------------------------------------

struct Resolved {
  int layer = NameTable::kZero;  // in Builder::names
  int16_t color = 16, ltype = 0, width = 0;
  bool hidden = false;
};

class Expander {
 public:
  Expander(Builder& b, const Palette& pal, Imported& out) : b_(b), pal_(pal), out_(out) {}

  void run(double unit) {
    Resolved root{NameTable::kZero, 16, 0, 0};
    out_.elements.reserve(b_.model.size());
    Affine t = Affine::scaling(unit);
    for (auto& it : b_.model) {
      if (out_.elements.size() >= kMaxElements) break;
      one(it, t, root, false, 0, true);
    }
    if (out_.elements.size() >= kMaxElements) out_.warnCut(kMaxElements);
    if (budgetHit_) out_.warnings.push_back(kInsertsTooDeep);
    for (const auto& n : selfInserts_) out_.warnings.push_back("ブロック「" + n + "」は自分自身を挿入しているため、繰り返しを打ち切りました。");
    for (const auto& n : missing_) out_.warnings.push_back("ブロック「" + n + "」は定義されていません。");
  }

 private:
  int16_t paletteOf(int aci, int rgbv) {
    if (rgbv >= 0) return nearestPaletteColor(pal_, Rgb(rgbv) & 0xFFFFFF);
    aci = std::clamp(std::abs(aci), 1, 255);
    auto it = aciCache_.find(aci);
    if (it != aciCache_.end()) return it->second;
    int16_t c = nearestPaletteColor(pal_, aciToRgb(aci));
    aciCache_[aci] = c;
    return c;
  }
  int16_t widthOf(int lw) { return lw > 0 ? widthIndexFromMm(lw / 100.0) : 0; }

  // Per name number, looked up once: the layer's table entry, the name in capitals, the layer of
  // the result.
  template <class T, class F>
  T& cached(std::vector<std::optional<T>>& cache, int id, F make) {
    if (cache.size() < b_.names.size()) cache.resize(b_.names.size());
    auto& c = cache[size_t(id)];
    if (!c) c = make(b_.names.name(id));
    return *c;
  }
  const LayerInfo* layerInfoOf(int id) {
    return cached(infoCache_, id, [&](const std::string& n) -> const LayerInfo* {
      auto li = b_.layerInfo.find(n);
      return li == b_.layerInfo.end() ? nullptr : &li->second;
    });
  }
  const std::string& upperName(int id) {
    if (id < 0) return kNoName;
    return cached(upperCache_, id, [](const std::string& n) { return upper(n); });
  }
  int outLayer(int id) {
    return cached(outCache_, id, [&](const std::string& n) { return out_.layerIndex(n); });
  }

  Resolved resolve(const RawAttr& a, const Resolved& parent, bool inBlock) {
    Resolved r;
    r.layer = (inBlock && a.layer == NameTable::kZero) ? parent.layer : a.layer;
    const LayerInfo* L = layerInfoOf(r.layer);
    r.hidden = L && !L->visible;
    if (a.norvColor >= 0 && a.norvColor < kPaletteSize) r.color = int16_t(a.norvColor);
    else if (a.aci == 0 && a.rgb < 0) r.color = inBlock ? parent.color : 16;
    else if (a.aci == 256 && a.rgb < 0) r.color = paletteOf(L ? L->aci : 7, -1);
    else r.color = paletteOf(a.aci, a.rgb);
    const std::string& lt = upperName(a.ltype);
    if (a.norvType >= 0 && a.norvType < kLineTypeCount) r.ltype = int16_t(a.norvType);
    else if (lt == "BYBLOCK") r.ltype = inBlock ? parent.ltype : 0;
    else if (lt == "BYLAYER" || lt.empty()) r.ltype = L ? lineTypeFromDxfName(L->ltype) : 0;
    else r.ltype = lineTypeFromDxfName(lt);
    if (a.norvWidth >= 0 && a.norvWidth <= 255) r.width = int16_t(a.norvWidth);
    else if (a.lweight == -2) r.width = inBlock ? parent.width : 0;
    else if (a.lweight == -1) r.width = L ? widthOf(L->lweight) : 0;
    else r.width = widthOf(a.lweight);
    return r;
  }

  // `take`: the item is not needed again (model space), so its element is moved, not copied.
  void one(const Item& it, const Affine& t, const Resolved& parent, bool inBlock, int depth, bool take = false) {
    // Inserts of inserts multiply: a budget of visits keeps empty nests from running for ever.
    if (depth > 0 && ++visits_ > kMaxVisits) {
      budgetHit_ = true;
      return;
    }
    Resolved r = resolve(it.attr, parent, inBlock);
    if (!it.ins) {
      Element e = take ? std::move(const_cast<Item&>(it).el) : it.el;
      if (!t.isIdentity()) transformElement(e, t);
      e.attr.color = r.color;
      e.attr.lineType = r.ltype;
      e.attr.lineWidth = r.width;
      e.attr.layer = int16_t(outLayer(r.layer));
      if (r.hidden) out_.layers[size_t(e.attr.layer)].visible = false;
      out_.elements.push_back(std::move(e));
      return;
    }
    auto bi = b_.blocks.find(it.ins->block);
    if (bi == b_.blocks.end()) { missing_.insert(it.ins->block); return; }
    if (depth >= kMaxDepth || std::find(stack_.begin(), stack_.end(), it.ins->block) != stack_.end()) {
      selfInserts_.insert(it.ins->block);
      return;
    }
    stack_.push_back(it.ins->block);
    const Block& blk = bi->second;
    double ca = std::cos(it.ins->angle * kPi / 180), sa = std::sin(it.ins->angle * kPi / 180);
    long cells = long(it.ins->cols) * long(it.ins->rows);
    int cols = it.ins->cols, rows = it.ins->rows;
    if (cells > 10000) { cols = 1; rows = 1; out_.warnings.push_back("配列の挿入 (" + std::to_string(cells) + " 個) は 1 個として読み込みました。"); }
    for (int rI = 0; rI < rows; ++rI)
      for (int cI = 0; cI < cols; ++cI) {
        double ox = cI * it.ins->colSp, oy = rI * it.ins->rowSp;
        Affine cell = Affine::translate(ox * ca - oy * sa, ox * sa + oy * ca) * it.ins->xf *
                      Affine::translate(-blk.base.x, -blk.base.y);
        Affine full = t * cell;
        if (!full.isFinite()) continue;
        for (const auto& m : blk.items) {
          if (out_.elements.size() >= kMaxElements || budgetHit_) break;
          one(m, full, r, true, depth + 1);
        }
      }
    stack_.pop_back();
  }

  Builder& b_;
  const Palette& pal_;
  Imported& out_;
  std::map<int, int16_t> aciCache_;
  std::vector<std::optional<const LayerInfo*>> infoCache_;
  std::vector<std::optional<std::string>> upperCache_;
  std::vector<std::optional<int>> outCache_;
  inline static const std::string kNoName;
  std::vector<std::string> stack_;
  std::set<std::string> selfInserts_, missing_;
  size_t visits_ = 0;
  bool budgetHit_ = false;
};

double unitToMm(int insunits) {
  switch (insunits) {
    case 1: return 25.4;
    case 2: return 304.8;
    case 3: return 1609344.0;
    case 5: return 10;
    case 6: return 1000;
    case 7: return 1e6;
    case 8: return 2.54e-5;
    case 9: return 0.0254;
    case 10: return 914.4;
    case 11: return 1e-7;
    case 12: return 1e-6;
    case 13: return 1e-3;
    case 14: return 100;
    default: return 1;  // unitless or millimetres
  }
}

}  // namespace

Imported readDxf(const std::string& bytes, const Palette& palette) {
  Prepass pre = prepass(bytes);
  Encoding enc = chooseEncoding(pre);
  Builder b(enc, std::move(pre.dimBlocks), palette);
  b.model.reserve(std::min(pre.objects, kMaxElements));
  {
    const std::string& src = pre.useRepaired ? pre.repaired : bytes;
    size_t off = pre.useRepaired ? 0 : pre.offset;
    DL_Dxf dxf;
    {
      std::istringstream none;  // puts the library's reading state at the start of a file
      dxf.in(none, &b);
    }
    // The library reads one pair at a time from a stream over the pair's own bytes; a value line
    // longer than its line buffer is cut there instead of stopping the stream.
    PairBuf buf;
    std::istream lib(&buf);
    auto feed = [&](std::string_view raw) {
      buf.reset(raw);
      lib.clear();
      dxf.readDxfGroups(lib, &b);
    };
    FastEntities fast(b);
    dxf::PairReader pairs(std::string_view(src).substr(off));
    dxf::Pair p;
    bool fastOpen = false, libOpen = false, inHatch = false;
    while (pairs.next(p)) {
      // Codes 0 and 9 end the object before and name the next one.
      if (p.code == 0 || p.code == 9) {
        if (fastOpen) fast.end();
        fastOpen = false;
        Fast k = fastKind(p.value);
        if (k != Fast::None) {
          if (libOpen) feed("0\n\n");  // ends the library's object
          libOpen = inHatch = false;
          fast.begin(k);
          fastOpen = true;
          continue;
        }
        feed(p.raw);  // the object before ends here (a hatch takes its fill data now)
        inHatch = p.value == "HATCH";
        b.hatchDef = {};
        libOpen = true;
        if (p.code == 0 && p.value == "EOF") break;
        continue;
      }
      if (fastOpen) {
        fast.pair(p.code, p.value);
      } else {
        if (inHatch) b.hatchDef.pair(p.code, p.value);
        feed(p.raw);
      }
    }
  }
  b.finish();
  Imported out;
  out.warnings = std::move(pre.warnings);
  // Layers in table order first, so that the document receives them in the file's order.
  for (const auto& n : b.layerOrder) {
    out.layers[size_t(out.layerIndex(n))].visible = b.layerInfo[n].visible;
  }
  Expander x(b, palette, out);
  x.run(unitToMm(b.insunits));
  for (const auto& [what, n] : b.skipped) out.warnSkipped(what, size_t(n));
  if (b.hatchTooDense > 0)
    out.warnings.push_back("ハッチング " + std::to_string(b.hatchTooDense) +
                           " 個は模様が細かすぎて描けないため、境界を外形線として読み込みました。");
  if (b.hatchNoPattern > 0)
    out.warnings.push_back("ハッチング " + std::to_string(b.hatchNoPattern) +
                           " 個はファイルに模様の線がないため、境界を外形線として読み込みました。");
  return out;
}

}  // namespace cad::formats
