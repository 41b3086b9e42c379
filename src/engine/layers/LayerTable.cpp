/*
 * Holds the fixed layer table and applies it to a document. Com_InitLayer first blanks all
 * kLayerCount layers and then writes the table entries, so any layer not in the table ends up
 * unnamed, hidden and not selectable. Com_ResetLayerFlags rewrites flags by layer number, and
 * Com_SetLayer sets them by name.
 */
#include "engine/layers/LayerTable.h"

#include <iterator>

namespace engine {

namespace {
// Field order is number, name, current, visible, selectable: no entry is current, every entry is
// visible, and only layers 108..113 are selectable.
constexpr FixedLayer kTable[] = {
    {0, layer::Read, false, true, false},
    {1, layer::Rc1, false, true, false},
    {2, layer::Rc2, false, true, false},
    {3, layer::Rc3, false, true, false},
    {100, layer::Room, false, true, false},
    {101, layer::Area, false, true, false},
    {102, layer::Leng, false, true, false},
    {103, layer::Part, false, true, false},
    {104, layer::Fits, false, true, false},
    {105, layer::Depth, false, true, false},
    {106, layer::String, false, true, false},
    {107, layer::RoomLineNumber, false, true, false},
    {108, layer::RoomName, false, true, true},
    {109, layer::Partition, false, true, true},
    {110, layer::Spot, false, true, true},
    {111, layer::RoomDim, false, true, true},
    {112, layer::PartitionDim, false, true, true},
    {113, layer::PartitionNumber, false, true, true},
};
}  // namespace

const FixedLayer* fixedLayers(int* count) {
  // count may be null when only the table pointer is needed.
  if (count) *count = int(std::size(kTable));
  return kTable;
}

bool Com_InitLayer(cad::CadControl& view) {
  cad::Document& doc = view.doc();
  for (int n = 0; n < cad::kLayerCount; ++n)
    if (!doc.SetLayerNoInfo(n, "", false, false, false)) return false;
  for (const FixedLayer& l : kTable)
    if (!doc.SetLayerNoInfo(l.no, l.name, l.current, l.visible, l.selectable)) return false;
  return true;
}

bool Com_ResetLayerFlags(cad::CadControl& view) {
  cad::Document& doc = view.doc();
  for (int n = 0; n < cad::kLayerCount; ++n) {
    std::string name = doc.layer(n).name;
    // Each name is read back and written unchanged; only the three flags change.
    doc.SetLayerNoInfo(n, name, false, true, name == layer::String);
  }
  return true;
}

bool Com_SetLayer(cad::CadControl& view, const std::string& name) {
  return view.doc().SetLayerNameInfo(name, true, true, true);
}

}  // namespace engine
