#pragma once
// The fixed layer table of every drawing and the layer operations the commands share.
#include <string>

#include "cad/CadControl.h"

namespace engine {

// Names of the fixed layers.
namespace layer {
inline constexpr const char* Read = "Read";
inline constexpr const char* Rc1 = "Rc1";
inline constexpr const char* Rc2 = "Rc2";
inline constexpr const char* Rc3 = "Rc3";
inline constexpr const char* Room = "Room";
inline constexpr const char* Area = "Area";
inline constexpr const char* Leng = "Leng";
inline constexpr const char* Part = "Part";
inline constexpr const char* Fits = "Fits";
inline constexpr const char* Depth = "Depth";
inline constexpr const char* String = "String";
inline constexpr const char* RoomLineNumber = "RoomLineNumber";
inline constexpr const char* RoomName = "RoomName";
inline constexpr const char* Partition = "Partition";
inline constexpr const char* Spot = "Spot";
inline constexpr const char* RoomDim = "RoomDim";
inline constexpr const char* PartitionDim = "PartitionDim";
inline constexpr const char* PartitionNumber = "PartitionNumber";
}  // namespace layer

struct FixedLayer {
  int no;
  const char* name;
  bool current, visible, selectable;
};

// The named layers of the table (every other layer is unnamed, hidden and not selectable).
const FixedLayer* fixedLayers(int* count);

// Defines all 256 layers as the fixed table says.
bool Com_InitLayer(cad::CadControl& view);
// Every layer keeps its name; none is current, all are visible, only "String" is selectable.
bool Com_ResetLayerFlags(cad::CadControl& view);
// The named layer becomes current, visible and selectable.
bool Com_SetLayer(cad::CadControl& view, const std::string& name);

}  // namespace engine
