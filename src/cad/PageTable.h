#pragma once
// Pages of a table indexed by element number, reached through a two-level directory, so that the
// memory a table takes follows the numbers in use rather than the highest one: a drawing whose
// only element is numbered two thousand million holds one page and one directory block, not two
// million directory entries.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace cad {

template <class Page>
class PageTable {
  static constexpr int kBlockBits = 10;
  static constexpr size_t kBlockSize = size_t(1) << kBlockBits;

 public:
  static constexpr size_t npos = size_t(-1);

  Page* find(size_t p) const {
    size_t b = p >> kBlockBits;
    if (b >= blocks_.size() || !blocks_[b]) return nullptr;
    return blocks_[b]->at[p & (kBlockSize - 1)].get();
  }
  Page& make(size_t p) {
    size_t b = p >> kBlockBits;
    if (b >= blocks_.size()) blocks_.resize(b + 1);
    if (!blocks_[b]) blocks_[b] = std::make_unique<Block>();
    auto& slot = blocks_[b]->at[p & (kBlockSize - 1)];
    if (!slot) {
      slot = std::make_unique<Page>();
      ++blocks_[b]->used;
    }
    return *slot;
  }
  // Frees page p, and its directory block once that holds no page.
  void reset(size_t p) {
    size_t b = p >> kBlockBits;
    if (b >= blocks_.size() || !blocks_[b]) return;
    auto& slot = blocks_[b]->at[p & (kBlockSize - 1)];
    if (!slot) return;
    slot.reset();
    if (--blocks_[b]->used == 0) blocks_[b].reset();
    while (!blocks_.empty() && !blocks_.back()) blocks_.pop_back();
  }
  void clear() { blocks_.clear(); }
  // The first page index >= p that holds a page, or npos.
  size_t next(size_t p) const {
    for (size_t b = p >> kBlockBits; b < blocks_.size(); ++b) {
      if (!blocks_[b]) continue;
      for (size_t i = b == (p >> kBlockBits) ? (p & (kBlockSize - 1)) : 0; i < kBlockSize; ++i)
        if (blocks_[b]->at[i]) return (b << kBlockBits) + i;
    }
    return npos;
  }
  // The last page index < p that holds a page, or npos.
  size_t prev(size_t p) const {
    if (p == 0 || blocks_.empty()) return npos;
    size_t last = p - 1;
    for (size_t b = std::min(last >> kBlockBits, blocks_.size() - 1) + 1; b-- > 0;) {
      if (b >= blocks_.size() || !blocks_[b]) continue;
      size_t i = b == (last >> kBlockBits) ? (last & (kBlockSize - 1)) + 1 : kBlockSize;
      while (i-- > 0)
        if (blocks_[b]->at[i]) return (b << kBlockBits) + i;
    }
    return npos;
  }

 private:
  struct Block {
    std::array<std::unique_ptr<Page>, kBlockSize> at;
    size_t used = 0;
  };
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace cad
