/*
 * Stores and loads the room record at fixed offsets in a group's user data, and numbers the sides
 * of outline elements. The room setter edits a copy of the group's existing block, so bytes no
 * field covers survive, and commits it with setUserData only after every text field fits. The
 * side-number setters share one helper that checks all element numbers before writing any.
 */
#include "document/records/RoomRecord.h"

#include "document/records/RecordIO.h"
#include "engine/diag/ErrorLog.h"

namespace document {

bool IO_SetRoomData(cad::Document& doc, int32_t nElm, const RoomRecord& r) {
  static const char* P = "IO_SetRoomData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace room;
  // Starting from the existing bytes keeps the 2-byte gap at 3176, between the 4-byte paint colour
  // and the hatch angle at 3178, as it was.
  RecordWriter w(*doc.userData(nElm));
  // Cutting or extending the block to 3182 drops any old hatch name before the trailing text is
  // appended.
  w.setSize(kHatchName);
  w.putInt(kFinishClassCode, r.nFinishClassCode);
  if (!w.putFixedText(kStair, kStairBytes, r.cStair)) return refuseField(P, "cStair");
  w.putLong(kRoomNo, r.nRoomNo);
  if (!w.putFixedText(kRoomName, kRoomNameBytes, r.cRoomName)) return refuseField(P, "cRoomName");
  if (!w.putFixedText(kPlaceName, kPlaceNameBytes, r.cPlaceName)) return refuseField(P, "cPlaceName");
  w.putInt(kPartCount, r.nPartCount);
  w.putDouble(kFloorArea, r.dFloorArea);
  w.putDouble(kRoomLength, r.dRoomLength);
  w.putDouble(kCeilingHeight, r.dCeilingHeight);
  w.putDouble(kWoodsHeight, r.dWoodsHeight);
  w.putInt(kRoomType, r.nRoomType);
  if (!w.putFixedText(kFormulaArea, kFormulaAreaBytes, r.cFormulaArea)) return refuseField(P, "cFormulaArea");
  if (!w.putFixedText(kFormulaLength, kFormulaLengthBytes, r.cFormulaLength)) return refuseField(P, "cFormulaLength");
  w.putInt(kElmNum, r.nElmNum);
  w.putInt(kComplete, r.bComplete ? 1 : 0);
  // The 16-bit colour is widened to 32 bits here and cut back to 16 bits on read.
  w.putLong(kPaintColor, r.nPaintColor);
  w.putInt(kHatchAngle, r.nHatchAngle);
  w.putInt(kHatchScale, r.nHatchScale);
  if (!w.putTrailingText(kHatchName, r.cHatchName)) return refuseField(P, "cHatchName");
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetRoomData(const cad::Document& doc, int32_t nElm, RoomRecord& out) {
  static const char* P = "IO_GetRoomData";
  if (!checkGroupElement(doc, nElm, P, true)) return false;
  using namespace room;
  RecordReader rd(*doc.userData(nElm));
  // With at least 3182 bytes every fixed field lies inside the data, so only the trailing hatch
  // name can fail; a block of exactly 3182 bytes reads an empty hatch name.
  if (rd.size() < size_t(kHatchName)) return refuseData(P);
  RoomRecord r;
  r.nFinishClassCode = rd.getInt(kFinishClassCode);
  r.cStair = rd.getFixedText(kStair, kStairBytes);
  r.nRoomNo = rd.getLong(kRoomNo);
  r.cRoomName = rd.getFixedText(kRoomName, kRoomNameBytes);
  r.cPlaceName = rd.getFixedText(kPlaceName, kPlaceNameBytes);
  r.nPartCount = rd.getInt(kPartCount);
  r.dFloorArea = rd.getDouble(kFloorArea);
  r.dRoomLength = rd.getDouble(kRoomLength);
  r.dCeilingHeight = rd.getDouble(kCeilingHeight);
  r.dWoodsHeight = rd.getDouble(kWoodsHeight);
  r.nRoomType = rd.getInt(kRoomType);
  r.cFormulaArea = rd.getFixedText(kFormulaArea, kFormulaAreaBytes);
  r.cFormulaLength = rd.getFixedText(kFormulaLength, kFormulaLengthBytes);
  r.nElmNum = rd.getInt(kElmNum);
  r.bComplete = rd.getInt(kComplete) != 0;
  r.nPaintColor = int16_t(rd.getLong(kPaintColor));
  r.nHatchAngle = rd.getInt(kHatchAngle);
  r.nHatchScale = rd.getInt(kHatchScale);
  r.cHatchName = rd.getTrailingText(kHatchName);
  if (!rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

bool IO_GetRoomData(const cmd::ViewWindowModel& w, int takeoffStartMode, int32_t nElm, RoomRecord& rec) {
  // Only when view mode and takeoff start mode are both 1 is the record read from w.CB's document;
  // every other combination reads from w.CBView's.
  bool elevation = w.viewMode() == 1 && takeoffStartMode == 1;
  return IO_GetRoomData(elevation ? w.CB.doc() : w.CBView.doc(), nElm, rec);
}

namespace {
// Checks every element, then writes number(i) into each.
template <typename NumberFn>
bool setSideNumbers(cad::Document& doc, const std::vector<int32_t>& elms, const char* proc, NumberFn number) {
  for (size_t i = 0; i < elms.size(); ++i) {
    if (elms[i] < 1) {
      diag::Com_ErrorLog(std::string(proc) + " nElm(" + std::to_string(i) + ") ArgFail");
      return false;
    }
    if (!doc.DrawElement(elms[i])) {
      diag::Com_ErrorLog(std::string(proc) + " elmArea Is Nothing");
      return false;
    }
  }
  // A bad element number stops the first loop before any write, but a failing write here stops
  // with earlier elements already numbered. Numbers are cut to 16 bits.
  for (size_t i = 0; i < elms.size(); ++i)
    if (!doc.SetUserAreaInt(elms[i], 0, int16_t(number(i)))) return false;
  return true;
}
}  // namespace

bool IO_SetLineElmData(cad::Document& doc, const std::vector<int32_t>& elms) {
  return setSideNumbers(doc, elms, "IO_SetLineElmData", [](size_t i) { return int(i) + 1; });
}

bool IO_SetLineElmDataAry(cad::Document& doc, const std::vector<int32_t>& elms, int p) {
  // Example: p = 2 with four elements writes 201, 202, 203, 204.
  return setSideNumbers(doc, elms, "IO_SetLineElmDataAry", [p](size_t i) { return int(i) + p * 100 + 1; });
}

bool IO_SetLineElmDataRectAry(cad::Document& doc, const std::vector<int32_t>& elms, const std::vector<int>& counts) {
  std::vector<int> numbers;
  for (size_t j = 0; j < counts.size(); ++j)
    for (int k = 0; k < counts[j]; ++k) numbers.push_back(k + int(j) * 100 + 1);
  if (numbers.size() != elms.size()) {
    diag::Com_ErrorLog("IO_SetLineElmDataRectAry nElm() ArgFail");
    return false;
  }
  return setSideNumbers(doc, elms, "IO_SetLineElmDataRectAry", [&](size_t i) { return numbers[i]; });
}

// No element check: the value comes straight from the document's user area at offset 0.
int16_t IO_GetLineElmData(const cad::Document& doc, int32_t elm) { return doc.GetUserAreaInt(elm, 0); }

}  // namespace document
