#pragma once
// The text styles of a drawing's texts, each kept once and found by its number: a drawing uses a
// handful of fonts and sizes over thousands of texts. Styles are told apart bit for bit (a -0 angle
// is not a 0 one), so that what is read back is what was stored.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cad/Element.h"

namespace cad {

class TextStyleTable {
 public:
  static constexpr uint32_t npos = UINT32_MAX;
  // Styles kept at most; a text of yet another style is kept whole by its owner.
  static constexpr size_t kMax = 65536;

  // The number of `ts`, added when new; npos when the table is full.
  uint32_t intern(const TextStyle& ts);
  const TextStyle& at(uint32_t i) const { return styles_[i]; }
  size_t size() const { return styles_.size(); }
  void clear() {
    styles_.clear();
    byHash_.clear();
  }
  static bool same(const TextStyle& a, const TextStyle& b);

 private:
  std::vector<TextStyle> styles_;
  std::unordered_multimap<uint64_t, uint32_t> byHash_;
};

}  // namespace cad
