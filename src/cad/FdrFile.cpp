/*
 * Turns a document's contents into one byte string and back, with a file wrapper for each
 * direction. The string is a 28-byte header followed by tagged sections. The header holds the
 * magic, the format number, the data version, the body length and a checksum of the body. Each
 * section is a u32 tag, a u64 length and then its bytes. writeElement and readElement share one
 * field order, used for both top-level and part elements. Reading checks the header, walks the
 * sections through a reader limited to each section's length and skips unknown tags; it then
 * enforces budgets and repairs group links before anything reaches `out`.
 */
#include "cad/FdrFile.h"

#include <algorithm>
#include <cmath>

#include "cad/BinaryIO.h"
#include "cad/Limits.h"

namespace cad {

namespace {

constexpr char kMagic[8] = {'N', 'O', 'R', 'V', 'F', 'D', 'R', '\x1a'};
constexpr uint32_t kFormatVersion = 1;
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 4;

enum : uint32_t {
  kSecLayers = 0x5259414c,    // "LAYR"
  kSecDrawArea = 0x57415244,  // "DRAW"
  kSecPalette = 0x544c4150,   // "PALT"
  kSecUserArea = 0x41524155,  // "UARA"
  kSecImages = 0x53474d49,    // "IMGS"
  kSecParts = 0x54524150,     // "PART"
  kSecElements = 0x534d4c45,  // "ELMS"
};

// Smallest possible encoded element: fixed fields plus empty strings and lists.
constexpr size_t kMinElementSize = 4 + 2 + 8 + 1 + 4 + 8 + 4 + 4 + 8 * 8 + 4 + 4 + 4 + 4 + 1 + 4 + 4;

// Only texts and dimensions carry text settings in the file.
bool hasTextStyle(ElmType t) { return t == ElmType::String || t == ElmType::Text || t == ElmType::Dimension; }

// The field order here is the file layout and must match readElement's exactly. The text style
// block is present only for the types hasTextStyle names, so the reader decides whether to expect
// it from the type it has just read.
void writeElement(BinWriter& w, const Element& e) {
  w.i32(e.no);
  w.i16(int16_t(e.type));
  w.i16(e.attr.color); w.i16(e.attr.lineType); w.i16(e.attr.lineWidth); w.i16(e.attr.layer);
  w.u8(e.visible ? 1 : 0);
  w.i32(e.group);
  w.f64(e.z);
  w.u32(uint32_t(e.pts.size()));
  for (const auto& p : e.pts) { w.f64(p.x); w.f64(p.y); }
  w.u32(uint32_t(e.bulges.size()));
  for (double b : e.bulges) w.f64(b);
  // All eight scalars are written for every element, whether or not its type uses them.
  for (double v : {e.r, e.r2, e.a1, e.a2, e.rot, e.scale, e.base.x, e.base.y}) w.f64(v);
  w.i32(e.kind);
  w.str(e.name);
  w.str(e.text);
  if (hasTextStyle(e.type)) {
    w.str(e.ts.font);
    w.f64(e.ts.width); w.f64(e.ts.height); w.f64(e.ts.angle);
    w.i16(e.ts.posCode); w.i16(e.ts.frameType);
    w.u8(e.ts.frameFixed ? 1 : 0);
    w.i16(e.ts.textColor); w.i16(e.ts.frameColor); w.i16(e.ts.arrowColor);
  }
  w.u32(e.fillRgb);
  w.u8(e.hasRgb ? 1 : 0);
  w.u32(uint32_t(e.members.size()));
  for (int32_t m : e.members) w.i32(m);
  w.u32(uint32_t(e.userData.size()));
  w.raw(e.userData.data(), e.userData.size());
}

// `ordinal`: the element's place among the elements of a part (whose elements carry no number).
bool readElement(BinReader& r, Element& e, std::string& error, size_t ordinal = 0) {
  // Every field is read before any check runs, because the layout depends on the type only for the
  // text style block. The checks then run in order: cut-short data, unknown type, layer out of
  // range, and finally elementRangeError, whose message is prefixed with describeElement and the
  // ordinal.
  e.no = r.i32();
  int16_t t = r.i16();
  e.attr.color = r.i16(); e.attr.lineType = r.i16(); e.attr.lineWidth = r.i16(); e.attr.layer = r.i16();
  e.visible = r.u8() != 0;
  e.group = r.i32();
  e.z = r.f64();
  // count is given the bytes one item takes: 16 for a point, 8 for a bulge, 4 for a member and 1
  // for a user byte.
  uint32_t np = r.count(16);
  e.pts.resize(np);
  for (auto& p : e.pts) { p.x = r.f64(); p.y = r.f64(); }
  uint32_t nb = r.count(8);
  e.bulges.resize(nb);
  for (auto& b : e.bulges) b = r.f64();
  for (double* v : {&e.r, &e.r2, &e.a1, &e.a2, &e.rot, &e.scale, &e.base.x, &e.base.y}) *v = r.f64();
  e.kind = r.i32();
  e.name = r.str(1 << 16);
  e.text = r.str(1 << 20);
  if (hasTextStyle(ElmType(t))) {
    e.ts.font = r.str(1 << 10);
    e.ts.width = r.f64(); e.ts.height = r.f64(); e.ts.angle = r.f64();
    e.ts.posCode = r.i16(); e.ts.frameType = r.i16();
    e.ts.frameFixed = r.u8() != 0;
    e.ts.textColor = r.i16(); e.ts.frameColor = r.i16(); e.ts.arrowColor = r.i16();
  }
  // Colour bits above the low 24 are dropped, as the palette section does.
  e.fillRgb = r.u32() & 0xFFFFFF;
  e.hasRgb = r.u8() != 0;
  uint32_t nm = r.count(4);
  e.members.resize(nm);
  for (auto& m : e.members) m = r.i32();
  uint32_t nu = r.count(1);
  // An oversized user block marks the reader failed, so the copy below is skipped and the element
  // is reported as cut short.
  if (nu > uint32_t(kMaxUserBytes)) r.fail();
  if (r.ok()) {
    e.userData.resize(nu);
    r.raw(e.userData.data(), nu);
  }
  if (!r.ok()) { error = "図形のデータが途中で切れています。"; return false; }
  if (t < 1 || t > kElmTypeMax) { error = "図形の種類 " + std::to_string(t) + " は未知のものです。"; return false; }
  // The type is assigned only after the range check, so e.type never holds a value outside
  // 1..kElmTypeMax.
  e.type = ElmType(t);
  if (e.attr.layer < 0 || e.attr.layer >= kLayerCount) { error = "図形の画層番号が範囲外です。"; return false; }
  if (std::string why = elementRangeError(e); !why.empty()) {
    error = describeElement(e, ordinal) + ": " + why;
    return false;
  }
  return true;
}

}  // namespace

// Each section is built in its own writer, so its length is known before the tag and length go
// out. Sections are written in the order layers, draw area, palette, user area, images, parts and
// elements. Images come before elements, which the reader's decode-ahead depends on.
std::string writeFdrBytes(const DocContents& c) {
  BinWriter body;
  auto section = [&body](uint32_t tag, const std::string& data) {
    body.u32(tag);
    body.u64(data.size());
    body.raw(data.data(), data.size());
  };
  {
    BinWriter w;
    for (const Layer& l : c.layers) {
      w.str(l.name);
      // Layer flags use bit 1 for current, 2 for visible and 4 for selectable, and the reader
      // decodes the same bits.
      w.u8(uint8_t((l.current ? 1 : 0) | (l.visible ? 2 : 0) | (l.selectable ? 4 : 0)));
    }
    section(kSecLayers, w.bytes());
  }
  {
    BinWriter w;
    for (double v : {c.drawArea.x1, c.drawArea.y1, c.drawArea.x2, c.drawArea.y2, c.drawArea.scale}) w.f64(v);
    section(kSecDrawArea, w.bytes());
  }
  {
    BinWriter w;
    for (Rgb p : c.palette) w.u32(p);
    section(kSecPalette, w.bytes());
  }
  section(kSecUserArea, std::string(c.userArea.begin(), c.userArea.end()));
  {
    BinWriter w;
    // Only images that a bitmap element references and that exist in c.images are written. The ids
    // are sorted and duplicates removed, so each image is written once and an image no bitmap uses
    // is left out of the file.
    std::vector<int32_t> used;
    for (const auto& [no, e] : c.elements)
      if (e.type == ElmType::Bitmap && c.images.count(e.kind)) used.push_back(e.kind);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    w.u32(uint32_t(used.size()));
    for (int32_t id : used) {
      const auto& img = c.images.at(id);
      w.i32(id);
      w.blob(img->encoded().constData(), size_t(img->encoded().size()));
    }
    section(kSecImages, w.bytes());
  }
  {
    BinWriter w;
    w.u32(uint32_t(c.parts.size()));
    for (const auto& [name, def] : c.parts) {
      w.str(name);
      w.u32(uint32_t(def.elements.size()));
      for (const Element& e : def.elements) writeElement(w, e);
    }
    section(kSecParts, w.bytes());
  }
  {
    BinWriter w;
    // nextNo comes ahead of the count, and the elements follow in the store's number order.
    w.i32(c.nextNo);
    w.u32(uint32_t(c.elements.size()));
    for (const auto& [no, e] : c.elements) writeElement(w, e);
    section(kSecElements, w.bytes());
  }
  BinWriter out;
  out.raw(kMagic, 8);
  out.u32(kFormatVersion);
  out.i32(c.dataVersion > 2500 ? c.dataVersion : Document::kDataVersion);
  out.u64(body.bytes().size());
  // The checksum covers the body only, from the first section tag to the end.
  out.u32(crc32(body.bytes().data(), body.bytes().size()));
  out.raw(body.bytes().data(), body.bytes().size());
  return std::move(out.bytes());
}

// Nothing is written when a bitmap's image has an empty encoding. A bitmap whose id has no image
// passes this check, and writeFdrBytes writes no image for it. Progress reports 0, then 60 after
// encoding, then 100 after the write whatever its result.
bool writeFdr(const std::string& path, const DocContents& c, std::string& error, const ProgressFn& progress) {
  if (progress) progress(0);
  // A picture that cannot be encoded would make the whole file unreadable: refuse the save.
  for (const auto& [no, e] : c.elements)
    if (e.type == ElmType::Bitmap) {
      auto it = c.images.find(e.kind);
      if (it != c.images.end() && it->second->encoded().isEmpty()) {
        error = "下図の画像を保存用に変換できません。";
        return false;
      }
    }
  std::string bytes = writeFdrBytes(c);
  if (progress) progress(60);
  bool ok = atomicWriteFile(path, bytes, error);
  if (progress) progress(100);
  return ok;
}

// Everything is read into a local DocContents and moved into `out` only at the very end, so `out`
// is untouched on any failure.
bool readFdrBytes(const std::string& bytes, DocContents& out, std::string& error) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 8) != 0) {
    error = "図面ファイルではありません。";
    return false;
  }
  BinReader h(bytes.data() + 8, kHeaderSize - 8);
  uint32_t fmt = h.u32();
  int32_t dataVersion = h.i32();
  uint64_t bodySize = h.u64();
  uint32_t crc = h.u32();
  if (fmt != kFormatVersion) {
    error = "図面ファイルの形式 " + std::to_string(fmt) + " には対応していません。";
    return false;
  }
  // The body length must equal exactly what follows the header, so a cut-short file and one with
  // trailing bytes both fail.
  if (bodySize != bytes.size() - kHeaderSize) {
    error = "図面ファイルが途中で切れているか、余分なデータがあります。";
    return false;
  }
  const char* body = bytes.data() + kHeaderSize;
  if (crc32(body, size_t(bodySize)) != crc) {
    error = "図面ファイルが壊れています（チェックサムが一致しません）。";
    return false;
  }
  DocContents c;
  c.dataVersion = dataVersion;
  BinReader r(body, size_t(bodySize));
  bool haveElements = false;
  // Each pass reads one section header and gives its bytes to a reader `s` that spans only `len`
  // bytes. A parser that reads too far fails `s` instead of running into the next section, and the
  // check after the switch turns that into an error.
  while (r.remaining() > 0) {
    uint32_t tag = r.u32();
    uint64_t len = r.u64();
    if (!r.ok() || len > r.remaining()) {
      error = "図面ファイルが途中で切れています。";
      return false;
    }
    BinReader s(r.take(size_t(len)), size_t(len));
    switch (tag) {
      case kSecLayers:
        // One entry is read for each layer that c.layers already holds; a shorter section fails
        // the reader.
        for (Layer& l : c.layers) {
          l.name = s.str(1024);
          uint8_t f = s.u8();
          l.current = f & 1; l.visible = f & 2; l.selectable = f & 4;
        }
        break;
      case kSecDrawArea:
        for (double* v : {&c.drawArea.x1, &c.drawArea.y1, &c.drawArea.x2, &c.drawArea.y2, &c.drawArea.scale}) *v = s.f64();
        // A scale that is zero, negative, NaN or infinite becomes 1; the negated comparison is
        // what catches NaN. The four corners and the scale are then range-checked.
        if (!(c.drawArea.scale > 0) || !std::isfinite(c.drawArea.scale)) c.drawArea.scale = 1;
        for (double v : {c.drawArea.x1, c.drawArea.y1, c.drawArea.x2, c.drawArea.y2, c.drawArea.scale})
          if (!inCoordRange(v)) { error = "作図範囲が ±1e+12 を超えています。"; return false; }
        break;
      case kSecPalette:
        for (Rgb& p : c.palette) p = s.u32() & 0xFFFFFF;
        break;
      case kSecUserArea:
        // The size limit is checked before anything is copied.
        if (len > uint64_t(kMaxUserBytes)) { error = "ユーザー領域が大きすぎます。"; return false; }
        if (const char* p = s.take(size_t(len))) c.userArea.assign(p, p + len);
        break;
      case kSecImages: {
        int64_t pixels = 0;
        uint32_t n = s.count(12);
        for (uint32_t i = 0; i < n && s.ok(); ++i) {
          int32_t id = s.i32();
          uint64_t blen = s.u64();
          // blen is compared with what remains before take, so an oversized length fails the
          // reader instead of taking past the section.
          const char* p = blen <= s.remaining() ? s.take(size_t(blen)) : nullptr;
          if (!p) { s.fail(); break; }
          auto img = RasterImage::fromEncoded(QByteArray(p, qsizetype(blen)));
          if (!img) { error = "埋め込まれた画像を読み込めません。"; return false; }
          // Pixels are decoded when drawn: the budget holds for all of them together.
          pixels += int64_t(img->size().width()) * img->size().height();
          if (pixels > kMaxPicturePixels) {
            error = "埋め込まれた画像が合わせて " + std::to_string(kMaxPicturePixels) + " ピクセルを超えています。";
            return false;
          }
          // Images come before the elements: their pixels are decoded while the elements are read.
          if (RasterImage::decodeAhead()) RasterImage::decodeInBackground(img);
          // A repeated id replaces the earlier image, though both still count toward the pixel
          // total.
          c.images[id] = std::move(img);
        }
        break;
      }
      case kSecParts: {
        // Each part element gets its 1-based place in the part as the ordinal for messages, and
        // each one widens the part's box. A repeated part name replaces the earlier definition.
        uint32_t n = s.count(8);
        for (uint32_t i = 0; i < n && s.ok(); ++i) {
          PartDef d;
          d.name = s.str(1024);
          uint32_t ne = s.count(kMinElementSize);
          for (uint32_t k = 0; k < ne && s.ok(); ++k) {
            Element e;
            if (!readElement(s, e, error, k + 1)) {
              error = "部品「" + d.name + "」: " + error;
              return false;
            }
            d.box.add(elementBox(e));
            d.elements.push_back(std::move(e));
          }
          c.parts[d.name] = std::move(d);
        }
        break;
      }
      case kSecElements: {
        haveElements = true;
        // A nextNo of 0 or below is replaced with 1 at the end.
        c.nextNo = s.i32();
        uint32_t n = s.count(kMinElementSize);
        for (uint32_t i = 0; i < n && s.ok(); ++i) {
          Element e;
          if (!readElement(s, e, error)) return false;
          // Numbers must lie in 1..kMaxElementNo and appear only once. A duplicate fails the whole
          // read rather than replacing the earlier element.
          if (e.no <= 0 || e.no > kMaxElementNo || c.elements.count(e.no)) {
            error = "図形番号 " + std::to_string(e.no) + " が重複しているか、正しくありません。";
            return false;
          }
          c.elements.set(std::move(e));
        }
        break;
      }
      default:
        break;  // sections of later versions are skipped
    }
    if (!s.ok()) {
      error = "図面ファイルが壊れています（セクションが途中で切れています）。";
      return false;
    }
  }
  // A body without an elements section is refused even when every other section read correctly.
  if (!haveElements) {
    error = "図面ファイルに図形のセクションがありません。";
    return false;
  }
  // Placed parts are drawn and exported element by element: nested placements multiply.
  {
    // expansion.of(name) is added for each placed part, and the read fails as soon as the running
    // total passes kMaxPartExpansion.
    PartExpansion expansion(c.parts);
    int64_t drawn = 0;
    for (const auto& [no, e] : c.elements)
      if (e.type == ElmType::Part && (drawn += expansion.of(e.name)) > kMaxPartExpansion) {
        error = "配置部品を展開した図形が " + std::to_string(kMaxPartExpansion) + " 個を超えています。";
        return false;
      }
  }
  // References between elements must point at elements of the right kind.
  std::vector<int32_t> linked;
  // The numbers are gathered first so that set changes the store only after this iteration has
  // ended. An element is gathered if it names a group, is a group, or lists members.
  for (const auto& [no, e] : c.elements)
    if (e.group || e.type == ElmType::Group || !e.members.empty()) linked.push_back(no);
  Element m;
  for (int32_t no : linked) {
    Element e;
    c.elements.read(no, e);
    Element was = e;
    // A group number that names no element, or names a non-group, is cleared. A group keeps only
    // the members that exist and name it back as their group, and any other element's member list
    // is emptied. For example, group 9 listing 5 and 7, where only 5 has group 9, keeps just 5.
    if (e.group) {
      const ElementStore::Slot* g = c.elements.slot(e.group);
      if (!g || g->elmType() != ElmType::Group) e.group = 0;
    }
    if (e.type == ElmType::Group) {
      std::vector<int32_t> ok;
      for (int32_t mno : e.members)
        if (c.elements.read(mno, m) && m.group == no) ok.push_back(mno);
      e.members = std::move(ok);
    } else {
      e.members.clear();
    }
    // Only elements that changed are stored again.
    if (!(e == was)) c.elements.set(std::move(e));
  }
  // After the first pass every remaining group number names a group, so this read succeeds. An
  // element that its group does not list loses its group number, so each link now holds in both
  // directions.
  for (int32_t no : linked) {
    Element e;
    c.elements.read(no, e);
    if (e.group) {
      c.elements.read(e.group, m);
      if (std::find(m.members.begin(), m.members.end(), no) == m.members.end()) {
        e.group = 0;
        c.elements.set(std::move(e));
      }
    }
  }
  if (c.nextNo <= 0) c.nextNo = 1;
  out = std::move(c);
  return true;
}

// Progress reports 0 before reading, 40 once the bytes are in memory and 100 after parsing,
// whether or not parsing succeeded.
bool readFdr(const std::string& path, DocContents& out, std::string& error, const ProgressFn& progress) {
  if (progress) progress(0);
  std::string bytes;
  if (!readWholeFile(path, bytes, error)) return false;
  if (progress) progress(40);
  bool ok = readFdrBytes(bytes, out, error);
  if (progress) progress(100);
  return ok;
}

}  // namespace cad
