#pragma once
// R-tree of element extents: picks, window queries and culling never scan every element.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/Types.h"

namespace cad {

class SpatialIndex {
 public:
  SpatialIndex();
  ~SpatialIndex();
  SpatialIndex(SpatialIndex&&) noexcept;
  SpatialIndex& operator=(SpatialIndex&&) noexcept;

  void insert(const Box& b, int32_t id);
  bool remove(const Box& b, int32_t id);
  void clear();
  // Replaces the contents in one packed bulk load (fast for file loads).
  void bulkLoad(const std::vector<std::pair<Box, int32_t>>& items);
  void query(const Box& b, std::vector<int32_t>& out) const;
  size_t size() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cad
