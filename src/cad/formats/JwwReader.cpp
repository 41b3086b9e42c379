// Jw_cad drawings (.jww): a serialised object stream of the Windows program. The header is read
// field by field up to the layer names; the entity list is then found by its first class record,
// and the block definitions follow it. Coordinates are sheet millimetres from the sheet centre;
// real size is (x + half the sheet) times the scale of the element's layer group.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "cad/formats/Affine.h"
#include "cad/formats/JwCommon.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"
#include "cad/formats/TextDecode.h"

namespace cad::formats {

namespace {

// Reads a Jw_cad binary drawing into Imported elements in two stages. read() parses the fixed
// header: the version, the paper, the 16 layer groups with their scales and show states, and the
// layer and group names. It then finds the first class record of the entity list and hands the
// stream to readList(), whose object() turns each tagged record into a JwEntity in sheet
// millimetres and files block definitions in blocks_. finish() converts every model entity to real
// size through emit(), expanding block inserts recursively and assigning layers; kMaxObjects caps
// the records read in the whole file.
constexpr size_t kMaxObjects = 4'000'000;

// Little-endian cursor over the file bytes; every read checks the remaining length first and
// throws the truncation FormatError, so a short file never reads past its end. It keeps a
// reference, so the string must outlive it.
class Bytes {
 public:
  explicit Bytes(const std::string& b) : b_(b) {}
  size_t pos = 0;
  size_t left() const { return b_.size() - pos; }
  void need(size_t n) const {
    if (n > left()) throw FormatError(kJwTruncated);
  }
  uint8_t u8() { need(1); return uint8_t(b_[pos++]); }
  uint16_t u16() { need(2); uint16_t v = uint16_t(uint8_t(b_[pos]) | uint8_t(b_[pos + 1]) << 8); pos += 2; return v; }
  uint32_t u32() {
    need(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(b_[pos + size_t(i)]);
    pos += 4;
    return v;
  }
  double f64() {
    need(8);
    double v;
    std::memcpy(&v, b_.data() + pos, 8);
    pos += 8;
    // NaN and infinite values read as 0, so callers that reject values of 0 or less also reject
    // them.
    return std::isfinite(v) ? v : 0;
  }
  void skip(size_t n) { need(n); pos += n; }
  // MFC string: byte length, 0xFF + word, 0xFFFF + dword; FF FE FF marks UTF-16.
  std::string str() {
    bool wide = false;
    uint32_t n = u8();
    if (n == 0xFF) {
      n = u16();
      // 0xFFFE after the 0xFF marker flags a UTF-16 string whose length, in 16-bit units, follows
      // in the same byte, word or dword scheme.
      if (n == 0xFFFE) {
        wide = true;
        n = u8();
        if (n == 0xFF) {
          n = u16();
          if (n == 0xFFFF) n = u32();
        }
      } else if (n == 0xFFFF) {
        n = u32();
      }
    }
    size_t bytes = size_t(n) * (wide ? 2 : 1);
    need(bytes);
    std::string raw = b_.substr(pos, bytes);
    pos += bytes;
    return wide ? utf16leToUtf8(raw) : sjisToUtf8(raw);
  }
  const std::string& data() const { return b_; }

 private:
  const std::string& b_;
};

// The fields every drawing record begins with, read by prefix(); layer and group are masked into
// 0..15 there so they can index the 256-entry layer tables and the 16 group scales.
struct Prefix {
  uint32_t curve = 0;
  int ltype = 1, colour = 1, width = 0, layer = 0, group = 0, flags = 0;
};

// An entity before placement: an insert carries only its block number and its own placement xf,
// which emit() composes with the parent's transform.
struct JwEntity {
  Element el;      // in sheet millimetres (centred)
  int group = 0, layer = 0;
  bool insert = false;
  uint32_t block = 0;
  Affine xf;
};

class JwwReader {
 public:
  explicit JwwReader(const Palette& pal) : pal_(pal) {}

  // Header errors throw out of read(); only failures inside the entity and block lists become
  // warnings.
  Imported read(const std::string& bytes) {
    Bytes b(bytes);
    if (bytes.size() < 12 || bytes.compare(0, 8, "JwwData.") != 0) throw FormatError("Jw_cad (.jww) ファイルではありません。");
    b.pos = 8;
    version_ = b.u32();
    if (version_ < 200 || version_ > 100000) throw FormatError("Jw_cad ファイルのバージョン " + std::to_string(version_) + " には対応していません。");
    b.str();  // memo
    paper_ = int(b.u32());
    b.u32();  // current layer group
    // Each of the 16 groups holds a show state, a word, the scale, a word, then 16 layers of show
    // state and a word; the unnamed words are read only to keep the position.
    for (int g = 0; g < 16; ++g) {
      groupState_[g] = int(b.u32());
      b.u32();
      double s = b.f64();
      // A missing or absurd scale, including the 0 that f64() returns for NaN, falls back to 1.
      scale_[g] = s > 0 && s < 1e9 ? s : 1;
      b.u32();
      for (int l = 0; l < 16; ++l) {
        layerState_[g * 16 + l] = int(b.u32());
        b.u32();
      }
    }
    // A fixed-size block between the layer states and the layer names, skipped unread.
    b.skip(21 * 4 + 72);
    for (auto& n : layerNames_) n = b.str();
    for (auto& n : groupNames_) n = b.str();

    // The entity list: the first class record of a drawing class.
    size_t at = bytes.find("CData", b.pos);
    if (at == std::string::npos || at < b.pos + 8) throw FormatError("Jw_cad ファイルに図形の一覧がありません。");
    // A class record is the tag 0xFFFF, a schema word and a name-length word before the name, so
    // with a 16-bit object count the list begins 8 bytes before the name.
    size_t listStart = at - 8;
    // When the count was written as 0xFFFF plus a dword it takes 6 bytes, which moves the start to
    // 12 bytes before the name; the bound check keeps that start at or after the end of the
    // header.
    if (at >= b.pos + 14 && uint8_t(bytes[at - 12]) == 0xFF && uint8_t(bytes[at - 11]) == 0xFF) listStart = at - 12;
    b.pos = listStart;
    try {
      readList(b, model_, 0);
      readBlockList(b);
    } catch (const FormatError& e) {
      // Entities and blocks read before the failure are kept and still emitted by finish().
      out_.warnings.push_back(std::string(e.what()) + kReadUpToThere);
    }
    finish();
    return std::move(out_);
  }

 private:
  // A word count, or 0xFFFF followed by a dword count; with 100 bytes left, any count above 50 is
  // rejected.
  uint32_t count(Bytes& b) {
    uint32_t n = b.u16();
    if (n == 0xFFFF) n = b.u32();
    // Every object takes at least a few bytes: a count beyond the file is damage.
    if (n > b.left() / 2) throw FormatError("Jw_cad ファイルのオブジェクト数が正しくありません。");
    return n;
  }

  // One tagged object; returns its class name ("" for a null or a back reference).
  std::string tag(Bytes& b) {
    uint16_t t = b.u16();
    uint32_t idx;
    if (t == 0xFFFF) {
      b.u16();  // schema
      uint16_t len = b.u16();
      if (len == 0 || len > 64) throw FormatError("Jw_cad ファイルのクラスの記録が壊れています。");
      b.need(len);
      std::string name = b.data().substr(b.pos, len);
      b.pos += len;
      // Class records and objects share one index sequence: the class takes next_ and the object
      // it introduces takes the following index, so later tags can name the class by its index.
      classes_[next_++] = name;
      ++next_;  // the object itself
      return name;
    }
    if (t == 0) return "";
    if (t == 0x7FFF) {
      uint32_t v = b.u32();
      if (!(v & 0x80000000u)) return "";  // reference to an object read before
      idx = v & 0x7FFFFFFFu;
    } else if (t & 0x8000) {
      // A new object of a class already seen, named by the class index in its low 15 bits; the
      // object takes the next index too.
      idx = t & 0x7FFFu;
    } else {
      return "";  // reference to an object read before
    }
    auto it = classes_.find(idx);
    // An unknown class index means the stream is out of step and the layout of the next object is
    // unknown, so reading stops.
    if (it == classes_.end()) throw FormatError("Jw_cad ファイルが未知のクラスを参照しています。");
    ++next_;
    return it->second;
  }

  Prefix prefix(Bytes& b) {
    Prefix p;
    p.curve = b.u32();
    p.ltype = b.u8();
    p.colour = b.u16();
    // Files below version 351 have no width word.
    if (version_ >= 351) p.width = b.u16();
    p.layer = b.u16() & 15;
    p.group = b.u16() & 15;
    p.flags = b.u16();
    return p;
  }

  JwEntity base(const Prefix& p, ElmType t) {
    JwEntity e;
    e.el.type = t;
    e.group = p.group;
    e.layer = p.layer;
    e.el.attr.color = colourOf(p.colour);
    e.el.attr.lineType = jwLineTypeToOurs(p.ltype);
    return e;
  }

  // Reads a text record after its prefix: start and end points, size, angle, font name and the
  // string; only the start point becomes the anchor. A height of 0 or less becomes 1, and a width
  // of 0 or less becomes 0.
  Element text(Bytes& b, const Prefix& p, bool& settings) {
    double x1 = b.f64(), y1 = b.f64(), x2 = b.f64(), y2 = b.f64();
    b.u32();  // text type
    double w = b.f64(), h = b.f64();
    b.f64();  // spacing
    double ang = b.f64();
    b.str();  // font
    Element e;
    e.type = ElmType::String;
    e.text = b.str();
    e.pts = {{x1, y1}};
    e.ts.height = h > 0 ? h : 1;
    e.ts.width = w > 0 ? w : 0;
    e.ts.angle = normAngle(ang);
    // Program settings stored as texts below the sheet: not drawing content.
    settings = p.ltype == 9 && p.colour == 9 && x1 == x2 && y1 == y2 && e.text.find(" = ") != std::string::npos;
    return e;
  }

  // Reads one record of the class the tag named and appends any drawable entity to out; every
  // field is read even when the entity is dropped, so the stream stays in step. An empty class
  // name means a null or back reference with no body to read.
  void object(Bytes& b, const std::string& cls, std::vector<JwEntity>& out, int depth) {
    if (cls.empty()) return;
    if (++objects_ > kMaxObjects) throw FormatError("Jw_cad ファイルのオブジェクトが多すぎます。");
    if (cls == "CDataSen") {
      Prefix p = prefix(b);
      JwEntity e = base(p, ElmType::Line);
      double x1 = b.f64(), y1 = b.f64(), x2 = b.f64(), y2 = b.f64();
      e.el.pts = {{x1, y1}, {x2, y2}};
      out.push_back(std::move(e));
    } else if (cls == "CDataEnko") {
      Prefix p = prefix(b);
      double cx = b.f64(), cy = b.f64(), r = b.f64(), start = b.f64(), sweep = b.f64(), tilt = b.f64(), flat = b.f64();
      uint32_t full = b.u32();
      // A flattening of 1 makes a circle or arc; any other value makes an ellipse whose minor
      // radius is r times the flattening.
      bool circle = std::abs(flat - 1) < 1e-12;
      JwEntity e = base(p, circle ? (full ? ElmType::Circle : ElmType::Arc) : (full ? ElmType::Ellipse : ElmType::EllipseArc));
      e.el.pts = {{cx, cy}};
      e.el.r = std::abs(r);
      double a1 = start * 180 / kPi, a2 = (start + sweep) * 180 / kPi;
      // A negative sweep is turned round so the arc runs from a1 to a2 in the positive direction:
      // start 0 with sweep −π/2 gives a1 −90 and a2 0 before normalising.
      if (sweep < 0) std::swap(a1, a2);
      if (circle) {
        // On a circle the tilt only turns the arc, so it is added to both end angles; an ellipse
        // keeps it as its rotation and measures its end angles in its own frame.
        e.el.a1 = normAngle(a1 + tilt * 180 / kPi);
        e.el.a2 = normAngle(a2 + tilt * 180 / kPi);
      } else {
        e.el.r2 = std::abs(r * flat);
        e.el.rot = normAngle(tilt * 180 / kPi);
        e.el.a1 = normAngle(a1);
        e.el.a2 = normAngle(a2);
      }
      out.push_back(std::move(e));
    } else if (cls == "CDataTen") {
      Prefix p = prefix(b);
      JwEntity e = base(p, ElmType::Point);
      double x = b.f64(), y = b.f64();
      uint32_t temp = b.u32();
      // Points with line type 100 carry three more fields, which are read and dropped.
      if (p.ltype == 100) {
        b.u32();
        b.f64();
        b.f64();
      }
      e.el.pts = {{x, y}};
      e.el.visible = temp == 0;  // construction points are kept, hidden
      out.push_back(std::move(e));
    } else if (cls == "CDataMoji") {
      Prefix p = prefix(b);
      bool settings = false;
      JwEntity e = base(p, ElmType::String);
      e.el = text(b, p, settings);
      e.el.attr.color = colourOf(p.colour);
      // Setting records and empty strings are dropped after being read.
      if (!settings && !e.el.text.empty()) out.push_back(std::move(e));
    } else if (cls == "CDataSolid") {
      Prefix p = prefix(b);
      double v[8];
      for (double& x : v) x = b.f64();
      uint32_t rgbv = 0;
      bool hasRgb = p.colour == 10;
      // The colour word is read before the circular-solid check, so the stream stays aligned when
      // that record is skipped.
      if (hasRgb) rgbv = b.u32();
      if (p.ltype >= 101) {
        ++skippedCircularSolids_;
        return;
      }
      JwEntity e = base(p, ElmType::Paint);
      // Stored p1, p4, p2, p3.
      e.el.pts = {{v[0], v[1]}, {v[4], v[5]}, {v[6], v[7]}, {v[2], v[3]}};
      if (hasRgb) {
        // COLORREF: 0x00BBGGRR
        e.el.hasRgb = true;
        e.el.fillRgb = rgb(int(rgbv & 0xFF), int(rgbv >> 8 & 0xFF), int(rgbv >> 16 & 0xFF));
        e.el.attr.color = nearestPaletteColor(pal_, e.el.fillRgb);
      }
      out.push_back(std::move(e));
    } else if (cls == "CDataBlock") {
      Prefix p = prefix(b);
      JwEntity e = base(p, ElmType::None);
      // The rotation is in radians; a scale of exactly 0 is read as 1.
      double x = b.f64(), y = b.f64(), sx = b.f64(), sy = b.f64(), rot = b.f64();
      // Matched in emit() against the number of a CDataList definition.
      e.block = b.u32();
      e.insert = true;
      e.xf = Affine::insert(x, y, sx == 0 ? 1 : sx, sy == 0 ? 1 : sy, rot * 180 / kPi);
      out.push_back(std::move(e));
    } else if (cls == "CDataSunpou") {
      // A dimension record: its own prefix, then a line, a text and, from version 420, a word, two
      // extension lines and four reference points. Only the line, a non-empty text and the
      // extension lines of non-zero length are kept.
      Prefix p = prefix(b);
      (void)p;
      Prefix lp = prefix(b);
      JwEntity line = base(lp, ElmType::Line);
      double x1 = b.f64(), y1 = b.f64(), x2 = b.f64(), y2 = b.f64();
      line.el.pts = {{x1, y1}, {x2, y2}};
      out.push_back(std::move(line));
      Prefix tp = prefix(b);
      bool settings = false;
      JwEntity t = base(tp, ElmType::String);
      t.el = text(b, tp, settings);
      t.el.attr.color = colourOf(tp.colour);
      if (!t.el.text.empty()) out.push_back(std::move(t));
      if (version_ >= 420) {
        b.u16();
        for (int k = 0; k < 2; ++k) {  // extension lines
          Prefix ep = prefix(b);
          JwEntity ex = base(ep, ElmType::Line);
          double a = b.f64(), c = b.f64(), d = b.f64(), f = b.f64();
          ex.el.pts = {{a, c}, {d, f}};
          if (a != d || c != f) out.push_back(std::move(ex));
        }
        for (int k = 0; k < 4; ++k) {  // reference points
          Prefix pp = prefix(b);
          b.f64();
          b.f64();
          b.u32();
          if (pp.ltype == 100) {
            b.u32();
            b.f64();
            b.f64();
          }
        }
      }
    } else if (cls == "CDataList") {
      // A block definition whose members are read as a nested list, so definitions may nest up to
      // 16 deep; a repeated number replaces the earlier definition.
      prefix(b);
      uint32_t number = b.u32();
      b.u32();     // referenced
      b.skip(4);   // time
      b.str();     // name
      std::vector<JwEntity> members;
      readList(b, members, depth + 1);
      blocks_[number] = std::move(members);
    } else {
      throw FormatError("Jw_cad ファイルに未知のオブジェクト「" + cls + "」があります。");
    }
  }

  void readList(Bytes& b, std::vector<JwEntity>& out, int depth) {
    if (depth > 16) throw FormatError("Jw_cad ファイルのブロックの入れ子が深すぎます。");
    uint32_t n = count(b);
    for (uint32_t i = 0; i < n; ++i) object(b, tag(b), out, depth);
  }

  // The block list follows the entity list. Its records fill blocks_ as they are read, and any
  // loose entities in it are discarded. With fewer than two bytes left there is no block list.
  void readBlockList(Bytes& b) {
    if (b.left() < 2) return;
    std::vector<JwEntity> none;
    readList(b, none, 0);
  }

  // Pens 1 to 9 map through the Jw_cad pen colours to the nearest palette entry; any other code,
  // such as the colour 10 of RGB solids, is black here.
  int16_t colourOf(int c) {
    if (c >= 1 && c <= 9) return nearestPaletteColor(pal_, jwPenRgb(c));
    return nearestPaletteColor(pal_, rgb(0, 0, 0));
  }

  // Draws one entity. t is the transform from its block frame to sheet millimetres, and group is
  // the layer group of the top-level entity, whose scale every block member takes.
  void emit(const JwEntity& e, const Affine& t, int group, int depth) {
    // At the element cap, further entities are dropped.
    if (out_.elements.size() >= kMaxElements) return;
    if (depth > 0 && ++visits_ > 5'000'000) {  // inserts of inserts multiply
      budgetHit_ = true;
      return;
    }
    if (e.insert) {
      auto it = blocks_.find(e.block);
      if (it == blocks_.end()) { ++missingBlocks_; return; }
      // active_ holds the blocks being expanded on the current path, so a block that inserts
      // itself, directly or through others, is cut off; nesting deeper than 16 is counted the same
      // way.
      if (depth > 16 || active_.count(e.block)) { ++cyclic_; return; }
      active_.insert(e.block);
      // t * e.xf maps member coordinates through the insert's own placement first, then through
      // the parent's.
      for (const auto& m : it->second) emit(m, t * e.xf, group, depth + 1);
      active_.erase(e.block);
      return;
    }
    // Sheet millimetres (centred) -> real size by the group's scale.
    double k = scale_[group];
    // The matrix maps x to (x + halfW)·k: with a half-width of 210 and scale 50, the sheet point x
    // = 10 becomes (10 + 210)·50 = 11000, and the left edge −210 becomes 0.
    Affine real = Affine{k, 0, halfW_ * k, 0, k, halfH_ * k} * t;
    Element el = e.el;
    transformElement(el, real);
    // Group 2, layer 11 is layer number 43; without a name it is called "2-B".
    int number = e.group * 16 + e.layer;
    std::string name = layerNames_[size_t(number)];
    if (name.empty()) {
      const char* hex = "0123456789ABCDEF";
      name = std::string(1, hex[e.group]) + "-" + hex[e.layer];
    }
    int li = out_.layerIndex(name, number);
    // A layer is hidden when its own state or its group's state is 0; this only clears the flag
    // and never sets it back.
    bool visible = layerState_[number] != 0 && groupState_[e.group] != 0;
    if (!visible) out_.layers[size_t(li)].visible = false;
    el.attr.layer = int16_t(li);
    out_.elements.push_back(std::move(el));
  }
  static constexpr size_t kMaxElements = 1'000'000;

  // Runs once after reading: the paper code sets the half-sheet offsets used by emit(), every
  // model entity is placed starting from the identity transform, and the counted problems become
  // warnings.
  void finish() {
    double w = 420, h = 297;
    jwPaperSize(paper_, w, h);
    halfW_ = w / 2;
    halfH_ = h / 2;
    for (const auto& e : model_) emit(e, Affine(), e.group, 0);
    if (skippedCircularSolids_) out_.warnSkipped("円のソリッド", skippedCircularSolids_);
    if (missingBlocks_) out_.warnSkipped("定義されていないブロックの挿入", missingBlocks_);
    if (cyclic_) out_.warnings.push_back("自分自身を挿入しているブロックがあるため、繰り返しを打ち切りました。");
    if (budgetHit_) out_.warnings.push_back(kInsertsTooDeep);
  }

  const Palette& pal_;
  Imported out_;
  uint32_t version_ = 0;
  int paper_ = 3;
  // Half of the 420 × 297 defaults; finish() replaces them before any emit().
  double halfW_ = 210, halfH_ = 148.5;
  std::array<double, 16> scale_{};
  std::array<int, 16> groupState_{};
  // Indexed by group·16 + layer.
  std::array<int, 256> layerState_{};
  std::array<std::string, 256> layerNames_;
  std::array<std::string, 16> groupNames_;
  // Class index to class name, filled by tag().
  std::map<uint32_t, std::string> classes_;
  // Next index in the numbering shared by class records and objects; it starts at 1.
  uint32_t next_ = 1;
  size_t objects_ = 0;
  std::vector<JwEntity> model_;
  // Block number to its member entities, from every CDataList read.
  std::map<uint32_t, std::vector<JwEntity>> blocks_;
  std::set<uint32_t> active_;
  size_t skippedCircularSolids_ = 0, missingBlocks_ = 0, cyclic_ = 0, visits_ = 0;
  bool budgetHit_ = false;
};

}  // namespace

// A fresh reader per call, because one read consumes the reader's state and output.
Imported readJww(const std::string& bytes, const Palette& palette) { return JwwReader(palette).read(bytes); }

}  // namespace cad::formats
