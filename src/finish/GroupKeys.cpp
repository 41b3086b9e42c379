/*
 * Helpers that turn codes and group names into comparable keys and collect the named groups of a
 * layer.
 */
#include "finish/GroupKeys.h"

#include <unordered_set>

namespace finish {

std::string trimmedCode(const std::string& s) {
  // A string of only blanks and tabs gives an empty string.
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string roomKeyOf(const std::string& group) {
  // Without an underscore the key is empty; "_R12_A3" gives "R12", lowered to "r12".
  const size_t a = group.find('_');
  if (a == std::string::npos) return {};
  const size_t b = group.find('_', a + 1);
  return lowerAscii(group.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
}

int64_t itemSortKey(const std::string& partCode, const std::string& finishCode) {
  int64_t v = 0;
  for (char c : trimmedCode(partCode) + trimmedCode(finishCode)) {
    // Digits are read from the start of both codes joined, up to the first non-digit or until
    // another digit could overflow: "12" and "03A" give 1203, "A1" gives 0.
    if (c < '0' || c > '9' || v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::vector<std::pair<int32_t, std::string>> groupsOnLayer(const cad::Document& doc, const char* layerName) {
  std::vector<std::pair<int32_t, std::string>> out;
  const int layer = doc.layerByName(layerName);
  if (layer < 0) return out;
  std::unordered_set<std::string> seen;
  for (int32_t e : doc.LayerElements(layer)) {
    const cad::Element* el = doc.DrawElement(e);
    if (!el || el->type != cad::ElmType::Group) continue;
    const std::string name = doc.GetGroupData(e);
    // The first group with a given name wins; a later "R1" after "r1" is dropped.
    if (name.empty() || !seen.insert(lowerAscii(name)).second) continue;
    out.emplace_back(e, name);
  }
  return out;
}

}  // namespace finish
