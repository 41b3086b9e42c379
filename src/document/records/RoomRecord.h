#pragma once
// The room record of an area group ("_R" + number) and the side numbers of outline elements.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "engine/cmd/ViewWindowModel.h"

namespace document {

struct RoomRecord {
  int16_t nFinishClassCode = 0;
  std::string cStair;       // floor, 18 bytes
  int32_t nRoomNo = 0;
  std::string cRoomName;    // 113 bytes
  std::string cPlaceName;   // 128 bytes
  int16_t nPartCount = 0;
  double dFloorArea = 0;
  double dRoomLength = 0;
  double dCeilingHeight = 0;
  double dWoodsHeight = 0;
  int16_t nRoomType = 0;
  std::string cFormulaArea;    // 1024 bytes
  std::string cFormulaLength;  // 1843 bytes
  int16_t nElmNum = 0;
  bool bComplete = false;
  int16_t nPaintColor = 0;     // stored as 32 bits
  int16_t nHatchAngle = 0;
  int16_t nHatchScale = 0;
  std::string cHatchName;      // to the end of the record
  friend bool operator==(const RoomRecord&, const RoomRecord&) = default;
};

namespace room {
constexpr int kFinishClassCode = 0, kStair = 2, kRoomNo = 20, kRoomName = 24, kPlaceName = 137,
              kPartCount = 265, kFloorArea = 267, kRoomLength = 275, kCeilingHeight = 283,
              kWoodsHeight = 291, kRoomType = 299, kFormulaArea = 301, kFormulaLength = 1325,
              kElmNum = 3168, kComplete = 3170, kPaintColor = 3172, kHatchAngle = 3178,
              kHatchScale = 3180, kHatchName = 3182;
constexpr int kStairBytes = 18, kRoomNameBytes = 113, kPlaceNameBytes = 128, kFormulaAreaBytes = 1024,
              kFormulaLengthBytes = 1843;
}  // namespace room

// `doc` is the document holding the group: the plan document, or the elevation document while
// the finish takeoff serves the development view.
bool IO_SetRoomData(cad::Document& doc, int32_t nElm, const RoomRecord& rec);
bool IO_GetRoomData(const cad::Document& doc, int32_t nElm, RoomRecord& rec);
// From the view window: the elevation document while the development view is shown and the finish
// takeoff serves it (takeoff start mode 1), otherwise the plan document.
bool IO_GetRoomData(const cmd::ViewWindowModel& w, int takeoffStartMode, int32_t nElm, RoomRecord& rec);

// Side numbers (int16 at offset 0 of outline lines and arcs). Every element is checked before
// any is written.
// e[i] gets i + 1.
bool IO_SetLineElmData(cad::Document& doc, const std::vector<int32_t>& elms);
// Outline p of a plan room: e[i] gets i + p * 100 + 1.
bool IO_SetLineElmDataAry(cad::Document& doc, const std::vector<int32_t>& elms, int p);
// Rectangles of the elevation document: `counts[j]` consecutive elements belong to rectangle j;
// side k of rectangle j gets k + j * 100 + 1.
bool IO_SetLineElmDataRectAry(cad::Document& doc, const std::vector<int32_t>& elms, const std::vector<int>& counts);
int16_t IO_GetLineElmData(const cad::Document& doc, int32_t elm);

}  // namespace document
