#pragma once
// Document-level record services: the drawing header of the user area, the copy of a record
// between views, the number-in-use test, and which record a group carries.
#include <cstdint>
#include <string>

#include "cad/Document.h"

namespace document {

struct DrawingHeader {
  double scale = 0;         // FDR_SYSTEM_SCALE
  double roomHeight = 0;    // FDR_SYSTEM_ROOMHEIGHT
  std::string construction; // FDR_SYSTEM_CONSTRUCTION
  std::string fileName;     // FDR_SYSTEM_FILENAME
  int16_t mode = 0;         // FDR_SYSTEM_MODE
  std::string memo;         // FDR_SYSTEM_MEMO
};
DrawingHeader readHeader(const cad::Document& doc);
// Writes one text of the header; false (nothing written) when the key is not a header text or
// the text does not fit its bytes.
bool setHeaderText(cad::Document& doc, int key, const std::string& text);

// Copies the record of nElmOrg (in src) into nElmCopy (in dst) word by word.
bool Com_CopyUserData(const cad::Document& src, cad::Document& dst, int32_t nElmOrg, int32_t nElmCopy);

enum NumberKind { kNumberArea = 0, kNumberLength = 1, kNumberSpot = 2 };
// Whether another group (name differing from cGroup) on the kind's layer ("Room", "Partition",
// "Spot") of the plan document already carries the number cNew. False when cNew is not numeric
// or equals nOld.
bool IO_IsNumberInUse(const cad::Document& plan, int kind, const std::string& cNew, int32_t nOld,
                      const std::string& cGroup);

enum class RecordKind { None, Room, Takeoff, Fitting, Depth, Length, Spot };
// By the last "_" part of the group name: "_R" (a room has no further part), "_A", "_L", "_P",
// "_F", "_D", "_M", "_SP".
RecordKind recordKindOfGroup(const std::string& name);

}  // namespace document
