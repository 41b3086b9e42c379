#include "cad/SpatialIndex.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

namespace cad {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;
// Extents are held in single precision, rounded outwards, so that an entry takes half the memory;
// a query may then also meet an element that misses the box by less than a float's step there.
using BPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BBox = bg::model::box<BPoint>;
using Value = std::pair<BBox, int32_t>;

struct SpatialIndex::Impl {
  bgi::rtree<Value, bgi::rstar<16>> tree;
};

namespace {
BBox toB(const Box& b) {
  FloatBox f = FloatBox::around(b);
  return BBox(BPoint(f.x1, f.y1), BPoint(f.x2, f.y2));
}
}  // namespace

SpatialIndex::SpatialIndex() : impl_(std::make_unique<Impl>()) {}
SpatialIndex::~SpatialIndex() = default;
SpatialIndex::SpatialIndex(SpatialIndex&&) noexcept = default;
SpatialIndex& SpatialIndex::operator=(SpatialIndex&&) noexcept = default;

void SpatialIndex::insert(const Box& b, int32_t id) {
  if (b.valid()) impl_->tree.insert(Value(toB(b), id));
}

bool SpatialIndex::remove(const Box& b, int32_t id) {
  return b.valid() && impl_->tree.remove(Value(toB(b), id)) > 0;
}

void SpatialIndex::clear() { impl_->tree.clear(); }

void SpatialIndex::bulkLoad(const std::vector<std::pair<Box, int32_t>>& items) {
  std::vector<Value> vals;
  vals.reserve(items.size());
  for (const auto& [b, id] : items)
    if (b.valid()) vals.emplace_back(toB(b), id);
  impl_->tree = bgi::rtree<Value, bgi::rstar<16>>(vals.begin(), vals.end());
}

void SpatialIndex::query(const Box& b, std::vector<int32_t>& out) const {
  if (!b.valid()) return;
  impl_->tree.query(bgi::intersects(toB(b)), boost::iterators::make_function_output_iterator([&](const Value& v) {
                      out.push_back(v.second);
                    }));
}

size_t SpatialIndex::size() const { return impl_->tree.size(); }

}  // namespace cad
