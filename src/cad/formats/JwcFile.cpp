// Jw_cad DOS drawings (.jwc): fixed-size records of single-precision numbers.
//
// Layout (little-endian):
//   0     signature "jw_cad(c)data", variant byte at 22 ('f': float scales), drawing name from 40
//   200   text line: counts of lines, arcs, texts, points (comma-separated), NUL, line feed at 399
//   400   text line (unused here), line feed at 599
//   600   text line: start and end of the text pool as segment:offset (hex), line feed at 799
//   800   preface: 10 text presets (width, height, spacing: float32), layer-group scales at 1797
//         (16 float32; 16 words in the short variant, which puts every later offset 32 earlier),
//         then 256 edit flags, 256 visible flags (bit 0), the paper code, up to 2421 (2389)
//   then  lines (22 bytes), arcs (32), texts (24), points (12); the text pool; 2304 bytes of
//         names (16 group names of 16 bytes, 256 layer names of 8 bytes, NUL-terminated)
// Coordinates: the sheet width is 518 units from its lower-left corner; real size is sheet
// millimetres times the layer group's scale. Record tails hold layer, group, pen and text preset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "cad/formats/Affine.h"
#include "cad/formats/JwCommon.h"
#include "cad/formats/Palette.h"
#include "cad/formats/Readers.h"

namespace cad::formats {

namespace {

// The long and short headers differ by the 32 bytes of the scale words. kNames is the fixed name
// block at the end of the file.
constexpr size_t kHeaderLong = 2421, kHeaderShort = 2389, kNames = 2304;
// A name slot is 8 bytes, so writing at most 7 leaves a terminating NUL.
constexpr size_t kLayerNameBytes = 7;
constexpr size_t kLine = 22, kArc = 32, kText = 24, kPoint = 12;
// This is the sheet width in file units; the reader and the writer both scale by W / kUnits. For
// example, A3 (W = 420) gives 420 / 518 ≈ 0.811 mm per unit.
constexpr double kUnits = 518;

// The float is copied in host byte order. A non-finite value reads as 0, so NaN or infinity never
// reaches an element.
float rdF(const std::string& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return std::isfinite(v) ? v : 0.0f;
}
// Both readers assemble two bytes, low byte first. rdS reinterprets the result as signed, so FF FF
// gives -1 from rdS and 65535 from rdW.
int16_t rdS(const std::string& b, size_t at) { return int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint16_t rdW(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

void wrF(std::string& b, size_t at, double v) {
  constexpr double kMax = 3.0e38;  // beyond single precision: clamped, never undefined
  float f = std::isfinite(v) ? float(std::clamp(v, -kMax, kMax)) : 0.0f;
  std::memcpy(b.data() + at, &f, 4);
}
void wrS(std::string& b, size_t at, int v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
// The put helpers grow the record buffer by the field width and write at its new end.
void putF(std::string& b, double v) {
  b.resize(b.size() + 4);
  wrF(b, b.size() - 4, v);
}
void putS(std::string& b, int v) {
  b.resize(b.size() + 2);
  wrS(b, b.size() - 2, v);
}

// A header text line holds at most 199 bytes before its line feed and ends at the first NUL.
std::string textLine(const std::string& b, size_t at) {
  std::string s = b.substr(at, 199);
  size_t nul = s.find('\0');
  return nul == std::string::npos ? s : s.substr(0, nul);
}

// Converts segment:offset in hex to the linear address segment × 16 + offset; for example,
// 4000:0010 gives 0x40010. Returns -1 when the text does not parse.
long linear(const std::string& segOff) {
  unsigned seg = 0, off = 0;
  if (std::sscanf(segOff.c_str(), "%x:%x", &seg, &off) != 2) return -1;
  return long(seg) * 16 + long(off);
}

// The longest head of a code page 932 string that fits in `bytes` without splitting a character.
std::string sjisPrefix(const std::string& n, size_t bytes) {
  size_t cut = 0;
  for (size_t j = 0; j < n.size();) {
    unsigned char c = static_cast<unsigned char>(n[j]);
    // Bytes 0x81–0x9F and 0xE0–0xFC lead two-byte characters; any other byte counts as one. For
    // example, three two-byte characters with a limit of 7 are cut after 6 bytes.
    size_t len = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    if (j + len > bytes) break;
    j += len;
    cut = j;
  }
  return n.substr(0, cut);
}

}  // namespace

// Reads a whole .jwc held in memory into layers and elements, taking the records in file order.
// Throws FormatError on a missing signature, implausible counts or records running into the name
// block. A text whose pool pointer falls outside the pool, or whose text is empty, is skipped.
Imported readJwc(const std::string& b, const Palette& pal) {
  if (b.size() < kHeaderShort + kNames || b.compare(0, 13, "jw_cad(c)data") != 0)
    throw FormatError("Jw_cad (.jwc) ファイルではありません。");
  // Any byte other than 'f' at 22 selects the short variant with 16-bit scale words, which moves
  // every later header offset back by 32.
  bool shortVariant = b[22] != 'f';
  size_t header = shortVariant ? kHeaderShort : kHeaderLong;
  size_t shift = shortVariant ? 32 : 0;
  if (b.size() < header + kNames) throw FormatError(kJwTruncated);
  long n[4] = {0, 0, 0, 0};
  {
    std::stringstream ss(textLine(b, 200));
    std::string item;
    for (int i = 0; i < 4 && std::getline(ss, item, ','); ++i) n[i] = std::strtol(item.c_str(), nullptr, 10);
  }
  // Each count must lie between 0 and the file size, which bounds the byte total below before it
  // is compared with the file.
  for (long c : n)
    if (c < 0 || c > long(b.size())) throw FormatError("Jw_cad ファイルのレコード数が正しくありません。");
  size_t records = size_t(n[0]) * kLine + size_t(n[1]) * kArc + size_t(n[2]) * kText + size_t(n[3]) * kPoint;
  // The records start right after the header. The text pool runs from their end up to the name
  // block that fills the last 2304 bytes.
  size_t poolStart = header + records, namesAt = b.size() - kNames;
  if (poolStart > namesAt) throw FormatError("Jw_cad ファイルのレコードがファイルに収まっていません。");
  long poolBase = -1;
  {
    std::string ptrs = textLine(b, 600);
    // Only the first segment:offset of this line is used. It is the linear address that pool byte
    // 0 has in the text records' pointers.
    poolBase = linear(ptrs.substr(0, ptrs.find(',')));
  }

  double scale[16];
  for (int g = 0; g < 16; ++g) {
    double s = shortVariant ? rdW(b, 1797 + size_t(g) * 2) : rdF(b, 1797 + size_t(g) * 4);
    // A scale outside (0, 1e9), including 0 and NaN, becomes 1.
    scale[g] = s > 0 && s < 1e9 ? s : 1;
  }
  size_t flagsAt = 1861 - shift;
  int paper = uint8_t(b[2373 - shift]);
  double W, H;
  // Paper codes above 4 are read as code 3; the paper width W sets the millimetres per unit.
  jwPaperSize(paper <= 4 ? paper : 3, W, H);
  double presetH[11] = {0}, presetW[11] = {0};
  for (int p = 1; p <= 10; ++p) {
    presetW[p] = rdF(b, 800 + size_t(p - 1) * 12);
    presetH[p] = rdF(b, 800 + size_t(p - 1) * 12 + 4);
  }

  Imported out;
  const char* hex = "0123456789ABCDEF";
  // Maps a record's layer and group bytes, low 4 bits each, to a layer index. The name comes from
  // the 8-byte slot, or from hex digits when the slot is empty (group 2, layer 10 gives "2-A").
  // Clear bit 0 of the layer's visible flag hides the layer.
  auto layerOf = [&](uint8_t lay, uint8_t grp) {
    int l = lay & 15, g = grp & 15, num = g * 16 + l;
    std::string raw = b.substr(namesAt + 256 + size_t(num) * 8, 8);
    raw = raw.substr(0, raw.find('\0'));
    std::string name = raw.empty() ? std::string(1, hex[g]) + "-" + hex[l] : sjisToUtf8(raw);
    int li = out.layerIndex(name, num);
    if (!(uint8_t(b[flagsAt + 256 + size_t(num)]) & 1)) out.layers[size_t(li)].visible = false;
    return std::pair{int16_t(li), g};
  };
  // File units become real millimetres as units × W / 518 × group scale; for example, 518 units on
  // A3 with group scale 100 give 42000 mm.
  auto real = [&](float x, int g) { return double(x) * W / kUnits * scale[g]; };

  size_t at = header;
  // at advances through the record blocks in order, so the four loops must stay in the order
  // lines, arcs, texts, points.
  for (long i = 0; i < n[0]; ++i, at += kLine) {
    auto [li, g] = layerOf(uint8_t(b[at + 18]), uint8_t(b[at + 19]));
    Element e;
    e.type = ElmType::Line;
    e.pts = {{real(rdF(b, at), g), real(rdF(b, at + 4), g)}, {real(rdF(b, at + 8), g), real(rdF(b, at + 12), g)}};
    e.attr = {nearestPaletteColor(pal, jwPenRgb(uint8_t(b[at + 16]))), jwLineTypeToOurs(uint8_t(b[at + 17])), 0, li};
    out.elements.push_back(std::move(e));
  }
  for (long i = 0; i < n[1]; ++i, at += kArc) {
    auto [li, g] = layerOf(uint8_t(b[at + 28]), uint8_t(b[at + 29]));
    Element e;
    // Flatness is stored × 10000 in a signed word, and a value of 1 or ≤ 0 makes a circle or
    // circular arc. Angles are whole degrees plus ten-thousandths, so 45 and 5000 give 45.5. Equal
    // start and end angles make a full figure.
    double flat = rdS(b, at + 12) / 10000.0;
    double a1 = rdS(b, at + 16) + rdS(b, at + 18) / 10000.0, a2 = rdS(b, at + 20) + rdS(b, at + 22) / 10000.0;
    bool full = a1 == a2, circle = std::abs(flat - 1) < 1e-9 || flat <= 0;
    e.type = circle ? (full ? ElmType::Circle : ElmType::Arc) : (full ? ElmType::Ellipse : ElmType::EllipseArc);
    e.pts = {{real(rdF(b, at), g), real(rdF(b, at + 4), g)}};
    e.r = std::abs(real(rdF(b, at + 8), g));
    if (!circle) {
      e.r2 = e.r * flat;
      e.rot = normAngle(rdS(b, at + 24));
    }
    e.a1 = normAngle(a1);
    e.a2 = normAngle(a2);
    e.attr = {nearestPaletteColor(pal, jwPenRgb(uint8_t(b[at + 26]))), jwLineTypeToOurs(uint8_t(b[at + 27])), 0, li};
    out.elements.push_back(std::move(e));
  }
  for (long i = 0; i < n[2]; ++i, at += kText) {
    auto [li, g] = layerOf(uint8_t(b[at + 20]), uint8_t(b[at + 21]));
    // The pointer is built from the offset word at 16 and the segment word at 18 as segment × 16 +
    // offset. It is taken relative to poolBase, and a pointer outside the pool skips the text.
    long ptr = long(rdW(b, at + 18)) * 16 + long(rdW(b, at + 16));
    long pos = ptr - poolBase;
    if (poolBase < 0 || pos < 0 || size_t(pos) >= namesAt - poolStart) continue;
    size_t s = poolStart + size_t(pos);
    size_t e0 = b.find('\0', s);
    // A text with no NUL before the name block runs up to the name block.
    if (e0 == std::string::npos || e0 > namesAt) e0 = namesAt;
    Element e;
    e.type = ElmType::String;
    e.text = sjisToUtf8(b.substr(s, e0 - s));
    if (e.text.empty()) continue;
    Point2 p1{real(rdF(b, at), g), real(rdF(b, at + 4), g)}, p2{real(rdF(b, at + 8), g), real(rdF(b, at + 12), g)};
    e.pts = {p1};
    // The angle is the direction from the first stored point to the second.
    e.ts.angle = GetVectAngle(p2.x - p1.x, p2.y - p1.y);
    // The preset byte is clamped to 1..10, and a zero preset height falls back to 3; either height
    // is multiplied by the group scale.
    int preset = std::clamp(int(uint8_t(b[at + 23])), 1, 10);
    e.ts.height = presetH[preset] > 0 ? presetH[preset] * scale[g] : 3 * scale[g];
    e.attr = {nearestPaletteColor(pal, jwPenRgb(uint8_t(b[at + 22]))), 0, 0, li};
    out.elements.push_back(std::move(e));
  }
  for (long i = 0; i < n[3]; ++i, at += kPoint) {
    auto [li, g] = layerOf(uint8_t(b[at + 8]), uint8_t(b[at + 9]));
    Element e;
    e.type = ElmType::Point;
    e.pts = {{real(rdF(b, at), g), real(rdF(b, at + 4), g)}};
    e.attr = {nearestPaletteColor(pal, jwPenRgb(uint8_t(b[at + 10]))), 0, 0, li};
    out.elements.push_back(std::move(e));
  }
  (void)presetW;
  return out;
}

// Builds the whole long-variant file in memory. Records go into four buffers plus a text pool
// while the elements are visited. The header is then filled from the counts, presets, scales and
// flags, and the name block is appended last. Throws FormatError when the pool grows too large.
std::string writeJwc(const Exported& d, const Palette& pal, std::vector<std::string>& warnings) {
  // Paper: the A size of the sheet (A3 when it is none of them); group 0 holds the drawing's scale.
  int paper = 3;
  for (int c = 0; c <= 4; ++c) {
    double w, h;
    jwPaperSize(c, w, h);
    // A sheet matches an A size when both its long and its short side are within 1 mm, so portrait
    // sheets match as well; a later match wins.
    if (std::abs(w - std::max(d.sheetW, d.sheetH)) < 1 && std::abs(h - std::min(d.sheetW, d.sheetH)) < 1) paper = c;
  }
  double W, H;
  jwPaperSize(paper, W, H);
  // Every group scale is written as 1 / scale, which makes unit() the inverse of the reader's
  // conversion. For example, at scale 0.01 on A3, 100 mm becomes 100 × 0.01 × 518 / 420 ≈ 1.233
  // units, which reads back as 100.
  double denom = 1 / d.scale;
  auto unit = [&](double world) { return world * d.scale * kUnits / W; };
  size_t dropped = 0, lossy = 0, tooManyLayers = 0;

  std::string lines, arcs, texts, points, pool;
  long nL = 0, nA = 0, nT = 0, nP = 0;
  // The record tail holds the layer's low 4 bits as layer and its high bits as group, matching the
  // reader's group × 16 + layer, then the pen and an extra byte. Layers from 256 up are written
  // into 255 and counted.
  auto tail = [&](std::string& r, int layer, int pen, int extra) {
    int num = layer < 256 ? layer : (++tooManyLayers, 255);
    r += char(num % 16);
    r += char(num / 16);
    r += char(pen);
    r += char(extra);
  };
  auto line = [&](Point2 a, Point2 b, const Attr& at) {
    putF(lines, unit(a.x));
    putF(lines, unit(a.y));
    putF(lines, unit(b.x));
    putF(lines, unit(b.y));
    lines += char(jwPenOf(pal[size_t(std::clamp<int>(at.color, 0, kPaletteSize - 1))]));
    lines += char(jwLineTypeOf(at.lineType));
    tail(lines, at.layer, 0, 0);
    ++nL;
  };
  // Writes an angle as whole degrees and ten-thousandths; rounding up to 10000 carries into the
  // degrees, so 12.99996 gives 13 and 0.
  auto angle = [&](std::string& r, double deg) {
    deg = std::isfinite(deg) ? normAngle(deg) : 0;
    int whole = int(std::floor(deg));
    int frac = int(std::lround((deg - whole) * 10000));
    if (frac >= 10000) { ++whole; frac -= 10000; }
    putS(r, whole);
    putS(r, frac);
  };
  auto arc = [&](Point2 c, double r, double flat, double rot, double a1, double a2, bool full, const Attr& at) {
    putF(arcs, unit(c.x));
    putF(arcs, unit(c.y));
    putF(arcs, unit(r));
    // Flatness is clamped to 0.0001..3.2767 so that × 10000 fits a signed 16-bit word. The zero
    // word that follows fills bytes 14–15 before the angles at 16.
    putS(arcs, int(std::lround(std::clamp(flat, 0.0001, 3.2767) * 10000)));
    putS(arcs, 0);
    angle(arcs, full ? 0 : a1);
    angle(arcs, full ? 0 : a2);
    putS(arcs, int(std::lround(normAngle(rot))));
    arcs += char(jwPenOf(pal[size_t(std::clamp<int>(at.color, 0, kPaletteSize - 1))]));
    arcs += char(jwLineTypeOf(at.lineType));
    tail(arcs, at.layer, 0, 0);
    ++nA;
  };
  // Straight segments become line records and bulged ones become arc records through bulgeToArc.
  // Bulge i belongs to the segment leaving point i, and missing bulges count as zero.
  auto path = [&](const std::vector<Point2>& pts, const std::vector<double>& bulges, const Attr& at) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      double bl = i < bulges.size() ? bulges[i] : 0;
      if (bl == 0) { line(pts[i], pts[i + 1], at); continue; }
      Element a = bulgeToArc(pts[i], pts[i + 1], bl);
      arc(a.pts[0], a.r, 1, 0, a.a1, a.a2, false, at);
    }
  };
  // Text presets: the distinct heights (sheet millimetres), at most ten.
  std::vector<double> presets;
  // Presets are collected from strings and dimensions in paper millimetres (height × scale), with
  // heights counted as equal within a relative 1e-6. Heights beyond the tenth distinct one later
  // use the nearest preset.
  for (const auto& e : d.elements)
    if ((e.type == ElmType::String || e.type == ElmType::Dimension) && e.ts.height > 0) {
      double h = e.ts.height * d.scale;
      if (std::none_of(presets.begin(), presets.end(), [&](double p) { return std::abs(p - h) < 1e-6 * std::max(1.0, h); }) &&
          presets.size() < 10)
        presets.push_back(h);
    }
  // Without any text height, a single 3 mm preset is used.
  if (presets.empty()) presets.push_back(3);
  auto text = [&](Point2 p, const TextStyle& ts, const std::string& s, const Attr& at) {
    std::stringstream ss(s);
    std::vector<std::string> rows;
    for (std::string l; std::getline(ss, l);) rows.push_back(l);
    double h = ts.height > 0 ? ts.height : 1, ang = ts.angle * kPi / 180, n = double(rows.size());
    int row = std::clamp<int>(ts.posCode, 0, 8) / 3, col = std::clamp<int>(ts.posCode, 0, 8) % 3;
    size_t preset = 0;
    // Chooses the preset nearest to the text's paper height; its 1-based number goes into the
    // tail's extra byte.
    for (size_t i = 1; i < presets.size(); ++i)
      if (std::abs(presets[i] - h * d.scale) < std::abs(presets[preset] - h * d.scale)) preset = i;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].empty()) continue;
      auto sj = utf8ToSjis(rows[i]);
      std::string bytes;
      if (sj) bytes = *sj;
      else {
        ++lossy;
        for (unsigned char c : rows[i]) bytes += c < 0x80 ? char(c) : '?';
      }
      // The width is estimated from the encoded bytes: a double-byte character counts one height
      // and any other byte half a height. For example, "AB" plus one two-byte character at h = 2
      // gives 1 + 1 + 2 = 4.
      double width = 0;
      for (size_t j = 0; j < bytes.size(); ++j) {
        unsigned char c = static_cast<unsigned char>(bytes[j]);
        bool dbl = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        width += dbl ? h : h / 2;
        if (dbl) ++j;
      }
      // The record holds the baseline from its bottom-left start.
      double k = row == 2 ? double(i) : row == 0 ? double(i) - (n - 1) : double(i) - (n - 1) / 2;
      // up moves from the anchor to the baseline: one height down for row 2, half a height for row
      // 1, none for row 0. along shifts back by half or all of the width for the centre and right
      // columns.
      double up = row == 2 ? -h : row == 1 ? -h / 2 : 0;
      double along = col == 1 ? -width / 2 : col == 2 ? -width : 0;
      Point2 dir{std::cos(ang), std::sin(ang)}, nrm{-std::sin(ang), std::cos(ang)};
      Point2 s0{p.x + dir.x * along + nrm.x * (up - k * h * 1.2), p.y + dir.y * along + nrm.y * (up - k * h * 1.2)};
      // The end point lies one estimated width along the direction, from which the reader recovers
      // the angle.
      Point2 s1{s0.x + dir.x * width, s0.y + dir.y * width};
      putF(texts, unit(s0.x));
      putF(texts, unit(s0.y));
      putF(texts, unit(s1.x));
      putF(texts, unit(s1.y));
      // The pool is placed at linear 0x40000, matching the 4000:0000 pool start written into the
      // header, so the reader's poolBase subtraction yields the pool offset. The low 4 bits go
      // into the offset word at 16 and the rest into the segment word at 18.
      long linearPos = 0x40000 + long(pool.size());
      putS(texts, int(linearPos & 15));
      putS(texts, int(linearPos >> 4));
      tail(texts, at.layer, jwPenOf(pal[size_t(std::clamp<int>(at.color, 0, kPaletteSize - 1))]), int(preset + 1));
      pool += bytes;
      pool += '\0';
      ++nT;
    }
  };

  for (const auto& e : d.elements) {
    const Attr& at = e.attr;
    switch (e.type) {
      case ElmType::Point:
        if (e.pts.empty()) break;
        putF(points, unit(e.pts[0].x));
        putF(points, unit(e.pts[0].y));
        tail(points, at.layer, jwPenOf(pal[size_t(std::clamp<int>(at.color, 0, kPaletteSize - 1))]), 0);
        ++nP;
        break;
      case ElmType::Line:
        if (e.pts.size() >= 2) line(e.pts[0], e.pts[1], at);
        break;
      case ElmType::Circle:
        if (!e.pts.empty()) arc(e.pts[0], e.r, 1, 0, 0, 0, true, at);
        break;
      case ElmType::Arc:
        if (!e.pts.empty()) arc(e.pts[0], e.r, 1, 0, e.a1, e.a2, false, at);
        break;
      case ElmType::Ellipse:
      case ElmType::EllipseArc: {
        // An ellipse without a positive radius writes nothing.
        if (e.pts.empty() || e.r <= 0) break;
        bool full = e.type == ElmType::Ellipse;
        // When r2 / r would exceed the storable 3.2767, the axes swap: r2 becomes the radius, the
        // ratio inverts, and the rotation and angles turn by 90°.
        if (e.r2 <= e.r * 3.2767) arc(e.pts[0], e.r, e.r2 / e.r, e.rot, e.a1, e.a2, full, at);
        else arc(e.pts[0], e.r2, e.r / e.r2, e.rot + 90, e.a1 - 90, e.a2 - 90, full, at);
        break;
      }
      case ElmType::Poly:
        path(e.pts, e.bulges, at);
        break;
      case ElmType::Spline:
      case ElmType::Bezier:
        path(elementPolyline(e, 2.5), {}, at);
        break;
      case ElmType::Hatch:
      case ElmType::Paint: {
        std::vector<Point2> p = e.pts;
        std::vector<double> bl = e.bulges;
        bl.resize(p.size(), 0.0);
        // An open outline is closed by repeating the first point with a straight closing segment.
        if (!p.empty() && !(p.front() == p.back())) { p.push_back(p.front()); bl.push_back(0); }
        path(p, bl, at);
        if (e.type == ElmType::Paint) ++dropped;  // no fills in this format: the outline stays
        break;
      }
      case ElmType::String:
      case ElmType::Text:
        if (!e.pts.empty()) text(e.pts[0], e.ts, e.text, at);
        break;
      case ElmType::Dimension:
        if (e.pts.size() >= 2) line(e.pts[0], e.pts[1], at);
        if (e.pts.size() >= 3 && !e.text.empty()) {
          TextStyle ts = e.ts;
          ts.posCode = 1;
          text(e.pts[2], ts, e.text, at);
        }
        break;
      default: break;
    }
  }
  if (pool.size() > 0xFFFF * 16) throw FormatError("文字が多すぎて Jw_cad (.jwc) ファイルに出力できません。");

  std::string out(kHeaderLong, '\0');
  std::memcpy(out.data(), "jw_cad(c)data", 13);
  // Bytes 13..39 are filled with '.', and the 'f' at 22 marks the float-scale variant that readJwc
  // reads as the long header.
  for (size_t i = 13; i < 40; ++i) out[i] = '.';
  out[22] = 'f';
  // Writes a header text line: up to 198 bytes of text, the NUL left from the zero fill, spaces up
  // to byte 198, and a line feed at 199.
  auto block = [&](size_t at, const std::string& s) {
    std::memcpy(out.data() + at, s.data(), std::min<size_t>(s.size(), 198));
    for (size_t i = at + std::min<size_t>(s.size(), 198) + 1; i < at + 199; ++i) out[i] = ' ';
    out[at + 199] = '\n';
  };
  char buf[200];
  std::snprintf(buf, sizeof buf, "%ld,%ld,%ld,%ld", nL, nA, nT, nP);
  block(200, buf);
  block(400, "");
  long end = 0x40000 + long(pool.size());
  // The line holds the pool start 4000:0000 and the pool end; for example, a 0x25-byte pool ends
  // at 4002:0005.
  std::snprintf(buf, sizeof buf, "%04X:%04X,%04X:%04X", 0x4000, 0, unsigned(end >> 4), unsigned(end & 15));
  block(600, buf);
  // Each preset writes the same value as width and height, with spacing 0.
  for (size_t p = 0; p < presets.size(); ++p) {
    wrF(out, 800 + p * 12, presets[p]);
    wrF(out, 800 + p * 12 + 4, presets[p]);
    wrF(out, 800 + p * 12 + 8, 0);
  }
  for (int g = 0; g < 16; ++g) wrF(out, 1797 + size_t(g) * 4, denom);
  for (size_t l = 0; l < 256; ++l) {
    bool used = l < d.layers.size();
    // Every layer is marked editable. Layers beyond the exported ones are visible; the others
    // follow layerVisible, where a missing entry means visible.
    out[1861 + l] = 1;
    out[2117 + l] = char(!used || l >= d.layerVisible.size() || d.layerVisible[l] ? 1 : 0);
  }
  out[2373] = char(paper);
  // The record blocks must follow in the reader's order (lines, arcs, texts, points) and then the
  // pool.
  out += lines + arcs + texts + points + pool;
  std::string names(kNames, '\0');
  size_t truncated = 0;
  // Names longer than the 7 bytes of the file are cut at a character's end; a cut name that meets
  // another layer's name ends in a number instead, so that the layers stay apart when read back.
  std::vector<std::string> written;
  std::set<std::string> taken;
  // The first pass reserves every name that already fits, so that no shortened name can take one
  // of them. A name that cannot be converted is left empty, which the reader turns into a
  // group-layer hex name.
  for (size_t l = 0; l < d.layers.size() && l < 256; ++l) {
    auto sj = utf8ToSjis(d.layers[l]);
    written.push_back(sj ? *sj : std::string());
    if (written.back().size() <= kLayerNameBytes) taken.insert(written.back());
  }
  for (std::string& n : written) {
    if (n.size() <= kLayerNameBytes) continue;
    ++truncated;
    std::string cut = sjisPrefix(n, kLayerNameBytes);
    // On a clash, a shorter head is tried with the number 2, 3, and so on. For example, the second
    // of two names sharing their first 7 bytes becomes its first 6 bytes plus "2".
    for (int k = 2; taken.count(cut); ++k) {
      const std::string suffix = std::to_string(k);
      cut = sjisPrefix(n, kLayerNameBytes - suffix.size()) + suffix;
    }
    taken.insert(cut);
    n = cut;
  }
  // The layer names go after the 256 bytes of group names, 8 bytes per layer; at most 7 are
  // copied, so each slot keeps its NUL.
  for (size_t l = 0; l < written.size(); ++l) std::memcpy(names.data() + 256 + l * 8, written[l].data(), written[l].size());
  out += names;
  if (d.layers.size() > 256 || tooManyLayers) warnings.push_back("Jw_cad ファイルに出力できる画層は 256 までです。");
  if (truncated) warnings.push_back("画層名 " + std::to_string(truncated) + " 個を 7 バイトに縮めました（他の名前と重なったものは末尾を番号にしました）。");
  if (lossy) warnings.push_back("Shift_JIS で表せない文字を含む文字列 " + std::to_string(lossy) + " 個は、その文字を「?」にして出力しました。");
  if (dropped) warnings.push_back("塗りつぶし " + std::to_string(dropped) + " 個は外形線で出力しました。");
  return out;
}

}  // namespace cad::formats
