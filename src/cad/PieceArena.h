#pragma once
// Pieces of variable length kept end to end in shared blocks, so that many small ones (the bytes of
// short texts, the points of polylines) take no allocation of their own. A piece is found by its
// position, which stays valid until the arena is cleared or its owner moves the pieces in use into
// a fresh arena (when most of what the blocks hold has been let go).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace cad {

template <class T, uint32_t kBlock>
class PieceArena {
 public:
  static constexpr uint32_t npos = UINT32_MAX;
  static constexpr uint32_t kMaxPiece = kBlock;

  // Keeps a copy of p[0..n) and gives its position; npos when it does not fit (longer than a block,
  // or more blocks than positions reach). An empty piece takes nothing.
  uint32_t add(const T* p, size_t n) {
    if (n == 0) return 0;
    if (n > kBlock) return npos;
    if (blocks_.empty() || used_ + n > kBlock) {
      if (uint64_t(blocks_.size() + 1) * kBlock >= npos) return npos;
      blocks_.push_back(std::make_unique<T[]>(kBlock));
      used_ = 0;
    }
    std::copy_n(p, n, blocks_.back().get() + used_);
    const uint32_t pos = uint32_t((blocks_.size() - 1) * kBlock + used_);
    used_ += uint32_t(n);
    live_ += n;
    return pos;
  }
  // The piece at `pos` (not for an empty one).
  const T* at(uint32_t pos) const { return blocks_[pos / kBlock].get() + pos % kBlock; }
  // A piece of n items is no longer in use (its room is reused only by compacting).
  void release(size_t n) const { live_ -= n; }
  // Most of the blocks' room holds pieces no longer in use.
  bool wasteful() const { return blocks_.size() > 1 && live_ * 2 < blocks_.size() * size_t(kBlock); }
  void clear() {
    blocks_.clear();
    used_ = 0;
    live_ = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  uint32_t used_ = 0;          // items taken in the last block
  mutable size_t live_ = 0;    // items of pieces in use
};

}  // namespace cad
