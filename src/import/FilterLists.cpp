/*
 * Turns a drawing's line attributes into the text entries of the four filter lists, and reads
 * those entries back into a WallFilter. filterOffer gathers the distinct colours, line types,
 * widths and layers through std::set, so each appears once in number order, then formats them.
 * savedEntry and entryFromSaved convert between the shown form and the settings form, and
 * applyEntries parses one list's entries into the matching WallFilter vector. Colour entries carry
 * the prefix "color:" and a number one above the colour index, so each conversion adds or strips
 * it.
 */
#include "import/FilterLists.h"

#include <charconv>
#include <set>

#include "cad/formats/Palette.h"

namespace import {

namespace {

// The whole string must be a number in [lo, hi]: from_chars must consume every character, so "12a"
// or " 12" fail, and an empty string fails too.
bool toInt(const std::string& s, int lo, int hi, int& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v >= lo && v <= hi;
}

// Only ASCII letters are folded; any other bytes, such as multibyte layer names, must match
// exactly.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

constexpr const char* kColorPrefix = "color:";

}  // namespace

std::string importLayerName(const cad::Document& doc, int n) {
  const std::string& name = doc.layer(n).name;
  // A layer without a name gets a label one above its index, e.g. layer 0 becomes "LayerNo1", so
  // the filter still has a name to match it by.
  return name.empty() ? "LayerNo" + std::to_string(n + 1) : name;
}

std::string lineTypeEntry(int index) {
  const std::string& name = cad::formats::lineTypeName(index);
  return name.empty() ? std::to_string(index) : name;
}

std::array<std::vector<std::string>, kFilterLists> filterOffer(const cad::Document& doc) {
  std::set<int> colors, types, widths, layers;
  for (const auto& [no, e] : doc.elements()) {
    const cad::Attr& a = e.attr;
    // Layers are collected before the element-type check, so a layer that holds only text is still
    // offered.
    if (a.layer >= 0 && a.layer < cad::kLayerCount) layers.insert(a.layer);
    // Construction lines are never walls: what only they use is not offered.
    if ((e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || a.lineType == kAuxiliaryLineType) continue;
    if (a.color >= 0 && a.color < cad::kPaletteSize) colors.insert(a.color);
    if (a.lineType >= 0 && a.lineType < cad::formats::kLineTypeCount) types.insert(a.lineType);
    // The width range 0..20 is the one applyEntries accepts for list 2, so every offered width
    // reads back as a filter.
    if (a.lineWidth >= 0 && a.lineWidth <= 20) widths.insert(a.lineWidth);
  }
  std::array<std::vector<std::string>, kFilterLists> out;
  // Colour index 3 is offered as "color:4".
  for (int c : colors) out[0].push_back(kColorPrefix + std::to_string(c + 1));
  for (int t : types) out[1].push_back(lineTypeEntry(t));
  for (int w : widths) out[2].push_back(std::to_string(w));
  for (int l : layers) out[3].push_back(importLayerName(doc, l));
  return out;
}

std::string savedEntry(int k, const std::string& entry) {
  // Only list 0 strips the prefix, so "color:4" is kept as "4"; entries of the other lists, and a
  // colour entry without the prefix, are kept unchanged.
  return k == 0 && entry.rfind(kColorPrefix, 0) == 0 ? entry.substr(std::char_traits<char>::length(kColorPrefix)) : entry;
}

std::string entryFromSaved(int k, const std::string& saved) {
  int v = 0;
  // The prefix is added back to any saved colour text without checking it; applyEntries later
  // rejects one that is not a number.
  if (k == 0) return kColorPrefix + saved;
  // A saved line type that reads as an index in range becomes that type's current entry; a saved
  // name is kept as it is.
  if (k == 1 && toInt(saved, 0, cad::formats::kLineTypeCount - 1, v)) return lineTypeEntry(v);
  return saved;
}

bool sameEntry(const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }

bool applyEntries(int k, const std::vector<std::string>& entries, WallFilter& f) {
  for (const std::string& e : entries) {
    int v = -1;
    switch (k) {
      case 0:
        // The entry must carry the prefix and a number from 1 to the palette size: "color:4"
        // pushes colour 3, while a bare "4" fails the rfind check.
        if (!toInt(savedEntry(0, e), 1, cad::kPaletteSize, v) || e.rfind(kColorPrefix, 0) != 0) return false;
        f.colors.push_back(v - 1);
        break;
      case 1:
        // Line types are matched by entry, case folded; the loop stops at the first matching index
        // because v is then no longer negative.
        for (int t = 0; t < cad::formats::kLineTypeCount && v < 0; ++t)
          if (sameEntry(lineTypeEntry(t), e)) v = t;
        if (v < 0) return false;
        f.lineTypes.push_back(v);
        break;
      case 2:
        if (!toInt(e, 0, 20, v)) return false;
        f.widths.push_back(v);
        break;
      default:
        // Layer names are taken as written, with no check against the drawing here.
        f.layers.push_back(e);
        break;
    }
  }
  return true;
}

}  // namespace import
