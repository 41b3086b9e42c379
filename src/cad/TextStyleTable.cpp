/*
 * Interns text styles so each distinct style is stored once and found by number. intern hashes
 * every field of a style, walks the table entries that share that hash and compares each with
 * same, then returns the existing number or appends the style. The hash and same both read doubles
 * as raw bits, so they agree on which styles count as equal.
 */
#include "cad/TextStyleTable.h"

#include <cstring>
#include <functional>

namespace cad {

namespace {
// Copies the bytes instead of comparing values, so -0 and 0 differ and a NaN equals a NaN with the
// same bits.
uint64_t bitsOf(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

uint64_t hashOf(const TextStyle& ts) {
  uint64_t h = std::hash<std::string>{}(ts.font);
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  mix(bitsOf(ts.width));
  mix(bitsOf(ts.height));
  mix(bitsOf(ts.angle));
  // Small fields are packed into one word per mix, each cut to 16 bits so that a negative value's
  // sign bits cannot spill into the next field.
  mix(uint64_t(uint16_t(ts.posCode)) | uint64_t(uint16_t(ts.frameType)) << 16 | uint64_t(ts.frameFixed) << 32);
  mix(uint64_t(uint16_t(ts.textColor)) | uint64_t(uint16_t(ts.frameColor)) << 16 | uint64_t(uint16_t(ts.arrowColor)) << 32);
  return h;
}
}  // namespace

bool TextStyleTable::same(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && bitsOf(a.width) == bitsOf(b.width) && bitsOf(a.height) == bitsOf(b.height) &&
         bitsOf(a.angle) == bitsOf(b.angle) && a.posCode == b.posCode && a.frameType == b.frameType &&
         a.frameFixed == b.frameFixed && a.textColor == b.textColor && a.frameColor == b.frameColor &&
         a.arrowColor == b.arrowColor;
}

uint32_t TextStyleTable::intern(const TextStyle& ts) {
  const uint64_t h = hashOf(ts);
  // Several styles can share a hash, so each candidate is compared in full.
  for (auto [it, end] = byHash_.equal_range(h); it != end; ++it)
    if (same(styles_[it->second], ts)) return it->second;
  if (styles_.size() >= kMax) return npos;
  styles_.push_back(ts);
  byHash_.emplace(h, uint32_t(styles_.size() - 1));
  return uint32_t(styles_.size() - 1);
}

}  // namespace cad
