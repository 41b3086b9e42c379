/*
 * Loads and saves drawings for a Document in DXF, JWW/JWC and SFC/P21 forms. load reads the whole
 * file, passes the bytes to a format reader and drops out-of-range elements. It then maps source
 * layers onto document layers and swaps in new contents in one step. save chooses layers, expands
 * placed parts through Affine maps into an Exported list, and writes through a temporary file that
 * is renamed over the target. Errors go through fail, which stores the message on the object and
 * on the document; warnings collect in warnings_ and are cleared at the start of each load or
 * save.
 */
#include "cad/formats/CadFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cad/FileExtension.h"
#include "cad/Geometry.h"
#include "cad/Limits.h"
#include "cad/formats/Affine.h"
#include "cad/formats/Readers.h"

namespace cad::formats {

namespace {

enum Kind { kDxf, kJww, kJwc, kSfc, kP21, kUnknown };

// Files over 512 MiB are refused before reading, since readAll holds the whole file in memory.
constexpr std::uintmax_t kMaxFileBytes = 512u << 20;

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string unknownKind(const std::string& path) { return "対応していない種類の CAD ファイルです: " + path; }

// Only the extension decides here; load may still pick the other reader from the file's opening
// bytes.
Kind kindOf(const std::string& path) {
  const std::string ext = fileExtension(path);
  if (ext == ".dxf") return kDxf;
  if (ext == ".jww") return kJww;
  if (ext == ".jwc") return kJwc;
  if (ext == ".sfc") return kSfc;
  if (ext == ".p21") return kP21;
  return kUnknown;
}

bool readAll(const std::string& path, std::string& out, std::string& err) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) { err = path + " を開けません。"; return false; }
  if (size > kMaxFileBytes) { err = path + " は大きすぎて読み込めません。"; return false; }
  std::ifstream in(path, std::ios::binary);
  if (!in) { err = path + " を開けません。"; return false; }
  out.resize(size_t(size));
  in.read(out.data(), std::streamsize(size));
  // A short read, as when the file shrank after its size was taken, fails instead of leaving zero
  // bytes at the end of the buffer.
  if (in.gcount() != std::streamsize(size)) { err = path + " を読み取れません。"; return false; }
  return true;
}

std::string cannotWrite(const std::string& path) { return path + " に書き込めません。"; }

// Writes next to the target and renames over it, so a failed write never leaves half a file.
std::string tempPathFor(const std::string& path) {
  // The process id in the name keeps two processes that save to the same path from sharing one
  // temporary file.
  return path + ".tmp" + std::to_string(::getpid());
}

bool commitTemp(const std::string& tmp, const std::string& path, std::string& err) {
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  // When the rename fails, the temporary file is removed and the target is left as it was.
  if (ec) {
    std::filesystem::remove(tmp, ec);
    err = cannotWrite(path);
    return false;
  }
  return true;
}

bool writeBytes(const std::string& path, const std::string& bytes, std::string& err) {
  std::string tmp = tempPathFor(path);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) { err = cannotWrite(path); return false; }
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.flush();
    // The check comes after the flush so that a buffered write error is caught before the rename.
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      err = cannotWrite(path);
      return false;
    }
  }
  return commitTemp(tmp, path, err);
}

// A free layer: no name and no elements.
int freeLayer(const Document& doc, const std::vector<bool>& taken) {
  // taken marks the layers already assigned in this load, so two source layers without a matching
  // name never get the same free layer; -1 means all 256 are in use.
  for (int n = 0; n < kLayerCount; ++n)
    if (!taken[size_t(n)] && doc.layer(n).name.empty() && doc.LayerElements(n).empty()) return n;
  return -1;
}

// Removes the elements whose geometry is out of bounds, with a warning that names them.
void skipOutOfRange(std::vector<Element>& elements, const std::vector<SourceLayer>& layers,
                    std::vector<std::string>& warnings) {
  // Only the first five skipped elements are named; after that, one summary warning gives the
  // total.
  constexpr size_t kNamed = 5;
  size_t skipped = 0, ordinal = 0;
  auto bad = [&](const Element& e) {
    // ordinal counts every element checked, skipped or not, so the description gives its position
    // in the source list, numbered from 1.
    ++ordinal;
    std::string why = elementRangeError(e);
    if (why.empty()) return false;
    if (++skipped <= kNamed) {
      // The layer name is added only when the element's layer index points into the source layer
      // list.
      std::string layer = e.attr.layer >= 0 && size_t(e.attr.layer) < layers.size()
                              ? "画層「" + layers[size_t(e.attr.layer)].name + "」の "
                              : std::string();
      warnings.push_back(layer + describeElement(e, ordinal) + " を読み飛ばしました: " + why);
    }
    return true;
  };
  elements.erase(std::remove_if(elements.begin(), elements.end(), bad), elements.end());
  if (skipped > kNamed) warnings.push_back("範囲外の図形は全部で " + std::to_string(skipped) + " 個読み飛ばしました。");
}

}  // namespace

int Imported::layerIndex(const std::string& name, int number) {
  // On first sight a name is added with this number and marked visible; a later call with the same
  // name returns the same index and keeps the first number.
  auto [it, added] = byName_.emplace(name, int(layers.size()));
  if (added) layers.push_back({name, number, true});
  return it->second;
}

void Imported::warnSkipped(const std::string& what, size_t count) {
  warnings.push_back(what + " " + std::to_string(count) + " 個を読み飛ばしました。");
}

void Imported::warnCut(size_t limit) {
  warnings.push_back("図形が " + std::to_string(limit) + " 個に達したため、それ以降は読み込んでいません。");
}

bool CadFiles::fail(std::string msg) {
  error_ = std::move(msg);
  doc_.setLastError(error_);
  return false;
}

bool CadFiles::SetDXFImportLayer(const std::vector<std::string>& src, const std::vector<std::string>& dst) {
  // The lists pair up by position: src[i] is a source layer name or "*" for any name, and dst[i]
  // the layer it goes to. They are stored only when valid, so a failed call leaves the earlier
  // table in place.
  if (src.size() != dst.size()) return fail("画層の対応表の長さが一致しません。");
  for (const auto& n : dst)
    if (n.empty()) return fail("読み込み先の画層名が空です。");
  dxfSrc_ = src;
  dxfDst_ = dst;
  return true;
}

bool CadFiles::SetJwcImportLayer(int upper, const std::vector<int>& layers) {
  // Only the first 256 entries are kept, indexed by the source file's layer number 0..255.
  if (upper != 255 || layers.size() < 256) return fail("Jw_cad の画層の対応表には 256 個の指定が必要です。");
  for (int n : layers)
    if (n < 0 || n >= kLayerCount) return fail("Jw_cad の画層の対応表に範囲外の画層番号があります。");
  jwcLayers_.assign(layers.begin(), layers.begin() + 256);
  return true;
}

void CadFiles::clearLayerMapping() {
  dxfSrc_.clear();
  dxfDst_.clear();
  jwcLayers_.clear();
}

bool CadFiles::LoadDXFFile(const std::string& path) { return load(path, kDxf); }
bool CadFiles::LoadJwcFile(const std::string& path) {
  Kind k = kindOf(path);
  // A .jwc path reads as JWC and any other path as JWW; load may still switch readers on the
  // file's signature.
  return load(path, k == kJwc ? kJwc : kJww);
}
bool CadFiles::LoadSXFFile(const std::string& path) { return load(path, kindOf(path) == kP21 ? kP21 : kSfc); }
bool CadFiles::SaveDXFFile(const std::string& path) { return save(path, kDxf); }
bool CadFiles::SaveJWCFile(const std::string& path) { return save(path, kJwc); }
bool CadFiles::SaveSXFFile(const std::string& path) { return save(path, kSfc); }

bool CadFiles::LoadCadFile(const std::string& path) {
  Kind k = kindOf(path);
  if (k == kUnknown) return fail(unknownKind(path));
  return load(path, k);
}

bool CadFiles::SaveCadFile(const std::string& path) {
  Kind k = kindOf(path);
  // Only the three kinds that have writers are accepted; a .jww or .p21 path is refused.
  if (k != kDxf && k != kJwc && k != kSfc) return fail("この種類のファイルには出力できません（.dxf、.jwc、.sfc のいずれかにしてください）: " + path);
  return save(path, k);
}

bool CadFiles::load(const std::string& path, int kind) {
  warnings_.clear();
  error_.clear();
  // Progress runs 0, then 50 after parsing, then 50..95 while elements are added, then 100.
  progress(0);
  std::string bytes, err;
  if (!readAll(path, bytes, err)) return fail(err);
  if (bytes.empty()) return fail(path + ": ファイルが空です。");
  Imported im;
  try {
    switch (kind) {
      case kDxf: im = readDxf(bytes, doc_.palette()); break;
      case kJww:
        // Some Jw_cad files carry the other extension: the other form's signature decides, else
        // the extension (and its reader names what the file is not).
        im = bytes.rfind("jw_cad(c)data", 0) == 0 ? readJwc(bytes, doc_.palette()) : readJww(bytes, doc_.palette());
        break;
      case kJwc:
        im = bytes.rfind("JwwData.", 0) == 0 ? readJww(bytes, doc_.palette()) : readJwc(bytes, doc_.palette());
        break;
      case kSfc:
      case kP21:
        // Either extension may hold either form; the feature comments decide.
        im = bytes.find("/*SXF") != std::string::npos || bytes.find("feature_mode") != std::string::npos
                 ? readSfc(bytes, doc_.palette())
                 : readP21(bytes, doc_.palette());
        break;
      default: return fail(unknownKind(path));
    }
  } catch (const FormatError& e) {
    return fail(path + ": " + e.what());
  } catch (const std::bad_alloc&) {
    return fail(path + ": 読み込むためのメモリが足りません。");
  } catch (const std::exception& e) {
    return fail(path + ": " + e.what());
  }
  bytes.clear();
  // The raw bytes are released before the document's contents are copied, so both are not held at
  // once.
  bytes.shrink_to_fit();
  progress(50);

  // Source layers -> document layers.
  bool jwMap = (kind == kJww || kind == kJwc) && !jwcLayers_.empty();
  std::vector<int> target(im.layers.size(), -1);
  std::vector<bool> taken(kLayerCount, false);
  auto mappedName = [&](const std::string& name) -> std::string {
    for (size_t i = 0; i < dxfSrc_.size(); ++i)
      if (dxfSrc_[i] == "*" || lower(dxfSrc_[i]) == lower(name)) return dxfDst_[i];
    return name;
  };
  // Geometry that is not a number, or beyond the bounds every drawing keeps, never reaches the
  // document: such elements are skipped, and the first few named.
  skipOutOfRange(im.elements, im.layers, warnings_);
  // New numbers run from nextNo, and the load fails before touching the document if any would pass
  // kMaxElementNo. E.g. with nextNo = kMaxElementNo - 1, two elements fit and three do not; int64
  // keeps the sum from overflowing.
  if (int64_t(doc_.contents().nextNo) + int64_t(im.elements.size()) > int64_t(kMaxElementNo) + 1)
    return fail(path + ": " + Document::kNumbersUsedUp);
  // Only source layers that hold at least one element claim a document layer, so empty ones use
  // none of the 256.
  std::vector<bool> used(im.layers.size(), false);
  for (const auto& e : im.elements)
    if (e.attr.layer >= 0 && size_t(e.attr.layer) < used.size()) used[size_t(e.attr.layer)] = true;
  for (size_t i = 0; i < im.layers.size(); ++i) {
    if (!used[i]) continue;
    const SourceLayer& sl = im.layers[i];
    // A layer numbered 0..255 follows the number table; other numbers fall through to name
    // mapping.
    if (jwMap && sl.number >= 0 && sl.number < 256) {
      target[i] = jwcLayers_[size_t(sl.number)];
      continue;
    }
    std::string name = mappedName(sl.name);
    // An existing layer with the mapped name is reused. Otherwise the first free layer gets that
    // name and the source layer's visible flag through SetLayerNoInfo.
    int n = doc_.layerByName(name);
    if (n < 0) {
      n = freeLayer(doc_, taken);
      if (n < 0) {
        warnings_.push_back("画層「" + sl.name + "」を割り当てる空き画層がないため、その図形は画層 " +
                            std::to_string(doc_.currentLayer() + 1) + " に入れました。");
        n = doc_.currentLayer();
      } else {
        const Layer& l = doc_.layer(n);
        doc_.SetLayerNoInfo(n, name, l.current, sl.visible, true);
      }
    }
    // taken is set for reused and fallback layers too, so freeLayer never hands them out later in
    // this load.
    taken[size_t(n)] = true;
    target[i] = n;
  }

  // The elements join the document in one step (one index build instead of one insert each);
  // like any file load, this starts a fresh undo history.
  DocContents c = doc_.contents();
  double z = 0;
  // New elements stack above all present ones: z continues from the highest existing z, but from
  // no lower than 0, one step per element in file order.
  for (const auto& [no, e] : c.elements) z = std::max(z, e.z);
  size_t total = im.elements.size(), done = 0;
  int lastPct = 50;
  for (auto& e : im.elements) {
    int li = e.attr.layer;
    // Elements whose source layer is unknown or got no target go to the current layer.
    e.attr.layer = int16_t(li >= 0 && size_t(li) < target.size() && target[size_t(li)] >= 0 ? target[size_t(li)]
                                                                                            : doc_.currentLayer());
    e.no = c.nextNo++;
    e.z = ++z;
    // Group links are dropped, because every element gets a new number here.
    e.group = 0;
    e.members.clear();
    c.elements.set(std::move(e));
    // Progress is reported only when the percentage changes; e.g. with 900 elements that is about
    // every 20 elements.
    int pct = 50 + int(45.0 * double(++done) / double(std::max<size_t>(total, 1)));
    if (pct != lastPct) progress(lastPct = pct);
  }
  doc_.replaceContents(std::move(c));
  // Reader warnings follow the layer and skip warnings.
  warnings_.insert(warnings_.end(), im.warnings.begin(), im.warnings.end());
  progress(100);
  return true;
}

bool CadFiles::save(const std::string& path, int kind) {
  warnings_.clear();
  error_.clear();
  progress(0);
  Exported ex;
  const DrawArea& da = doc_.drawArea();
  ex.sheetW = std::abs(da.x2 - da.x1);
  ex.sheetH = std::abs(da.y2 - da.y1);
  // A scale that is zero, negative or not finite is written as 1.
  ex.scale = da.scale > 0 && std::isfinite(da.scale) ? da.scale : 1;

  // With no name table, or one with a "*" entry, every layer is considered; otherwise only layers
  // whose names match an entry, ignoring case. Layers without elements are left out, and unnamed
  // ones are written as LayerNo plus their 1-based number.
  bool all = dxfSrc_.empty() || std::find(dxfSrc_.begin(), dxfSrc_.end(), "*") != dxfSrc_.end();
  std::vector<int> index(kLayerCount, -1);
  for (int n = 0; n < kLayerCount; ++n) {
    const Layer& l = doc_.layer(n);
    bool chosen = all;
    if (!all)
      for (const auto& s : dxfSrc_)
        if (!l.name.empty() && lower(s) == lower(l.name)) chosen = true;
    if (!chosen) continue;
    if (doc_.LayerElements(n).empty()) continue;
    // index maps a document layer number to its position in ex.layers, which is the layer value
    // written on elements.
    index[size_t(n)] = int(ex.layers.size());
    ex.layers.push_back(l.name.empty() ? "LayerNo" + std::to_string(n + 1) : l.name);
    ex.layerNumbers.push_back(n);
    ex.layerVisible.push_back(l.visible);
  }
  size_t skippedImages = 0, outOfRange = 0;
  int64_t expanded = 0;
  bool expansionCut = false;
  // Elements of a placed part take the placement's colour, line type and width, as drawn.
  std::function<void(const Element&, const Affine&, int16_t, const Attr*, int)> put =
      [&](const Element& e, const Affine& t, int16_t layer, const Attr* placed, int depth) {
    switch (e.type) {
      case ElmType::Group:
      case ElmType::PartDef:
      case ElmType::Meta:
      case ElmType::None:
        return;
      case ElmType::Bitmap:
        ++skippedImages;
        return;
      case ElmType::Part: {
        const PartDef* def = doc_.partDef(e.name);
        // Nothing is written for a missing definition, a part without a base point, or a part
        // reached at depth kMaxPartDepth + 1 or deeper.
        if (!def || e.pts.empty() || depth >= kMaxPartDepth + 1) return;
        // t * insert places a member by this part first and then by the enclosing placements.
        Affine p = t * Affine::insert(e.pts[0].x, e.pts[0].y, e.scale, e.scale, e.rot);
        for (const auto& m : def->elements)
          if (m.visible) put(m, p, layer, placed ? placed : &e.attr, depth + 1);
        return;
      }
      default: break;
    }
    // Only elements that come from parts count toward kMaxPartExpansion; once the count is passed,
    // each further expanded element is dropped, while top-level elements are never cut.
    if (depth > 0 && ++expanded > kMaxPartExpansion) {
      expansionCut = true;
      return;
    }
    Element c = e;
    if (!t.isIdentity()) transformElement(c, t);
    // The writers print every number into a fixed field: nothing beyond the bounds reaches them.
    if (!elementRangeError(c).empty()) {
      ++outOfRange;
      return;
    }
    if (placed) {
      c.attr.color = placed->color;
      c.attr.lineType = placed->lineType;
      c.attr.lineWidth = placed->lineWidth;
    }
    // The layer is the position in ex.layers, not the document layer number.
    c.attr.layer = layer;
    c.group = 0;
    c.members.clear();
    c.userData.clear();
    ex.elements.push_back(std::move(c));
  };
  for (const auto& [no, e] : doc_.elements()) {
    if (!e.visible) continue;  // hidden elements (a hatch without pattern, ...) are not part of the drawing
    // Elements on a layer outside 0..255, or on a layer that was not chosen, are not written.
    int li = e.attr.layer >= 0 && e.attr.layer < kLayerCount ? index[size_t(e.attr.layer)] : -1;
    if (li < 0) continue;
    put(e, Affine(), int16_t(li), nullptr, 0);
  }
  if (outOfRange)
    warnings_.push_back("座標が ±1e+12 を超える " + std::to_string(outOfRange) + " 個の図形は出力していません。");
  if (expansionCut)
    warnings_.push_back("配置部品の展開は " + std::to_string(kMaxPartExpansion) + " 図形までで、超えた分は出力していません。");
  if (skippedImages) warnings_.push_back("画像 " + std::to_string(skippedImages) + " 個は出力していません。");
  progress(30);

  std::string err;
  bool ok = false;
  try {
    if (kind == kDxf) {
      // The DXF writer writes straight to the temporary path, which is checked before it is
      // renamed over the target.
      std::string tmp = tempPathFor(path);
      // The library's writer reports no write errors: the file must end as written.
      auto endsWell = [&] {
        std::ifstream in(tmp, std::ios::binary | std::ios::ate);
        // A file shorter than four bytes, or one not ending in "EOF\n", counts as a failed write,
        // and the temporary file is removed.
        if (!in || in.tellg() < 4) return false;
        in.seekg(-4, std::ios::end);
        char tail[4];
        in.read(tail, 4);
        return in && std::string(tail, 4) == "EOF\n";
      };
      if (!writeDxf(ex, doc_.palette(), warnings_, tmp) || !endsWell()) {
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return fail(cannotWrite(path));
      }
      ok = commitTemp(tmp, path, err);
    } else {
      // The JWC and SFC writers return the whole file as bytes, which writeBytes writes through
      // its own temporary file.
      std::string bytes = kind == kJwc ? writeJwc(ex, doc_.palette(), warnings_) : writeSfc(ex, doc_.palette(), warnings_);
      ok = writeBytes(path, bytes, err);
    }
  } catch (const std::exception& e) {
    // After a throw from any writer, the temporary file is removed; if none was made, the error
    // from remove is ignored.
    std::error_code ec;
    std::filesystem::remove(tempPathFor(path), ec);
    return fail(path + " に書き込めません: " + e.what());
  }
  // err here comes from commitTemp or writeBytes.
  if (!ok) return fail(err);
  progress(100);
  return true;
}

}  // namespace cad::formats
