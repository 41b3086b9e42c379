#pragma once
// The measurement list: every room ("Room"), length ("Partition") or spot set ("Spot") of the
// plan with its number, floor, name, colour, picture, value and edge or segment lengths, read
// from the records and the outline elements. Shared by the list window and the workbook output.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace output {

enum class ListKind { Areas = 0, Lengths = 1, Spots = 2 };

struct ListEntry {
  int32_t elm = 0;       // group element
  std::string group;     // group name
  int32_t no = 0;
  std::string floor;
  std::string name;
  int16_t color = 0;     // palette index
  std::string hatchName; // rooms: hatch pattern name
  int16_t lineType = 0;  // lengths
  std::string mark;      // spot sets: the mark character
  double value = 0;      // area (m²), total length (m) or count
  double perimeter = 0;  // rooms (m)
  std::vector<double> edges;  // edge or segment lengths in m, unrounded
};

// Group elements of the kind's layer with a non-empty name, each name once, in layer order.
std::vector<int32_t> listGroups(const cad::Document& plan, ListKind kind);
// The entries of the kind; a group whose record cannot be read is left out.
std::vector<ListEntry> listEntries(const cad::CadControl& view, ListKind kind);
// Whether the entry of a group element could be read (false for a broken record).
bool readEntry(const cad::CadControl& view, ListKind kind, int32_t elm, ListEntry& out);
// Writes a floor (`floor`) or name typed for the entry of a group element into its record.
bool writeFloorOrName(cad::Document& plan, ListKind kind, int32_t elm, bool floor, const std::string& text);

const char* layerOf(ListKind kind);
// Sheet and list captions: "面積", "長さ", "箇所".
const char* kindCaption(ListKind kind);

// Picture files: a room's hatch "BMP/<name>.bmp" and a length's line type "BMP/<n>.bmp" in the
// program folder; empty when the name cannot be a file name.
std::string hatchPicture(const std::string& hatchName);
std::string lineTypePicture(int16_t lineType);

}  // namespace output
