#pragma once
// The kinds of item whose corners command 81 edits. A kind names the layer its item groups lie
// on, reads an item's edges and rebuilds the item from changed edges as if it had been traced
// that way. The area library brings rooms; the length and takeoff libraries add their items
// through registerCornerKind when they register their commands.
#include <memory>
#include <string>
#include <vector>

#include "area/vertex/CornerGeometry.h"
#include "cad/CadControl.h"

namespace cmd {
class ViewWindowModel;
}

namespace area {

class CornerKind {
 public:
  virtual ~CornerKind() = default;
  // Layer of the group elements of the kind's items.
  virtual const char* layer() const = 0;
  // Outline (closed pieces, at least three corners each) or run (at least two corners).
  virtual bool outline() const = 0;
  // Whether the group on the layer is an item of this kind (room groups and takeoff items share
  // names, so a kind may look at the name).
  virtual bool owns(const cad::Document& doc, const std::string& group) const { return true; }
  // The item's edges (in edge order for outlines). False when they cannot be read.
  virtual bool read(const cad::CadControl& view, const std::string& group, CornerSegs& segs) const = 0;
  // Rebuilds the item from `after` (its edges `before` the change). Returns "" when done, or the
  // message that refuses the change; a refusal must come before anything is changed.
  virtual std::string rebuild(cmd::ViewWindowModel& form, const std::string& group, const CornerSegs& before,
                              const CornerSegs& after) const = 0;
  // Told to the user after a change was made ("" for nothing).
  virtual std::string afterword(const cad::CadControl& view, const std::string& group, const CornerSegs& before,
                                const CornerSegs& after) const {
    return {};
  }
};

void registerCornerKind(std::shared_ptr<const CornerKind> kind);
const std::vector<std::shared_ptr<const CornerKind>>& cornerKinds();

// Refusal of a change that makes an outline cross itself (or enclose nothing).
inline constexpr const char* kCornerCrossing =
    "辺が交差するため、この位置には移動できません。交差しないように点を指定し直してください。";
// Refusal of a corner that cannot go (too few corners would remain, or it joins more than two edges).
inline constexpr const char* kCornerKeep = "この頂点は削除できません。";

// "" when every piece of the outline is a simple region, otherwise kCornerCrossing.
std::string checkOutline(const CornerSegs& segs);

// The outline edges of the group in edge order (Area_GetLineElm), oriented.
bool readOutlineSegs(const cad::CadControl& view, const std::string& group, CornerSegs& segs,
                     std::vector<int32_t>* elms = nullptr);
// The piece as the point list the outline drawing takes (arcs by start, middle and end, flagged 1;
// the first point repeated at the end).
void pointsOfPiece(const CornerSegs& piece, std::vector<double>& x, std::vector<double>& y,
                   std::vector<int16_t>& flags);

}  // namespace area

namespace area {

// The segments of line and arc elements, in order; false when one is neither.
bool segsOfElements(const cad::Document& doc, const std::vector<int32_t>& elms, CornerSegs& segs);
// Deletes the elements `old` and adds the segments in their place: in the group, on the layer,
// with the colour, line type and width of old[0]. The new elements come back in order.
std::vector<int32_t> redrawSegs(cad::CadControl& view, const std::string& group, const char* layer,
                                const std::vector<int32_t>& old, const CornerSegs& segs);

}  // namespace area
