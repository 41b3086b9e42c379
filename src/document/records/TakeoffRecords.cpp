/*
 * Stores and loads takeoff-item, fitting and depth records in groups' user data. Each has a
 * fixed-offset head; items and fittings then hold 16-byte points (x then y doubles) counted by a
 * 16-bit field, and items and depth records close with a NUL-terminated text. Each setter edits a
 * copy of the existing block, sizes it to end where its points or trailing text end, and commits
 * with setUserData only after every check passes. A fitting's stored point count depends on its
 * group name, so the same name must be in place when the record is read back.
 */
#include "document/records/TakeoffRecords.h"

#include <algorithm>

#include "document/records/RecordIO.h"

namespace document {

namespace {
constexpr int kMaxPoints = 32767;  // the count is a 16-bit field

void putPoints(RecordWriter& w, int off, const std::vector<cad::Point2>& pts) {
  for (size_t i = 0; i < pts.size(); ++i) {
    w.putDouble(off + 16 * int(i), pts[i].x);
    w.putDouble(off + 16 * int(i) + 8, pts[i].y);
  }
}

bool getPoints(RecordReader& rd, int off, int n, std::vector<cad::Point2>& pts) {
  // Checks that the whole list fits before resizing, so a damaged count (negative, or more points
  // than the data holds) fails without reading; returning rd.ok() also reports a failure from an
  // earlier read.
  if (n < 0 || size_t(off) + 16 * size_t(n) > rd.size()) return false;
  pts.resize(size_t(n));
  for (int i = 0; i < n; ++i) pts[size_t(i)] = {rd.getDouble(off + 16 * i), rd.getDouble(off + 16 * i + 8)};
  return rd.ok();
}
}  // namespace

// Parts are counted as underscores plus one: "a_b_c_d_e_f" has six parts and is two-sided,
// "a_b_c_d_e" has five and is not.
bool isTwoSidedFitting(const std::string& name) { return std::count(name.begin(), name.end(), '_') + 1 > 5; }

bool IO_SetGatherData(cad::Document& doc, int32_t nElm, const GatherRecord& r) {
  static const char* P = "IO_SetGatherData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  if (r.pts.size() > size_t(kMaxPoints)) return refuseField(P, "nPtCnt");
  using namespace gather;
  // The note follows the last point: four points put it at 3156 + 64 = 3220.
  int note = kPoints + 16 * int(r.pts.size());
  RecordWriter w(*doc.userData(nElm));
  w.setSize(size_t(note));
  w.putInt(kItemKey, r.nItemKey);
  if (!w.putFixedText(kPotionCode, kCodeBytes, r.cPotionCode)) return refuseField(P, "cPotionCode");
  if (!w.putFixedText(kFinishCode, kCodeBytes, r.cFinishCode)) return refuseField(P, "cFinishCode");
  w.putInt(kOutlineFlag, r.nOutlineFlag);
  w.putFixedText(kReserved1, kReserved1Bytes, "");
  w.putInt(kCount, r.nCount);
  w.putDouble(kArea, r.dArea);
  w.putDouble(kLength, r.dLength);
  w.putFixedText(kReserved2, kReserved2Bytes, "");
  if (!w.putFixedText(kFormulaArea, kFormulaBytes, r.cFormulaArea)) return refuseField(P, "cFormulaArea");
  if (!w.putFixedText(kFormulaLength, kFormulaBytes, r.cFormulaLength)) return refuseField(P, "cFormulaLength");
  w.putInt(kElmNum, r.nElmNum);
  w.putInt(kPointCount, int16_t(r.pts.size()));
  putPoints(w, kPoints, r.pts);
  if (!w.putTrailingText(note, r.cNote)) return refuseField(P, "cNote");
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetGatherData(const cad::Document& doc, int32_t nElm, GatherRecord& out) {
  static const char* P = "IO_GetGatherData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace gather;
  RecordReader rd(*doc.userData(nElm));
  if (rd.size() < size_t(kPoints)) return refuseData(P);
  GatherRecord r;
  r.nItemKey = rd.getInt(kItemKey);
  r.cPotionCode = rd.getFixedText(kPotionCode, kCodeBytes);
  r.cFinishCode = rd.getFixedText(kFinishCode, kCodeBytes);
  r.nOutlineFlag = rd.getInt(kOutlineFlag);
  r.nCount = rd.getInt(kCount);
  r.dArea = rd.getDouble(kArea);
  r.dLength = rd.getDouble(kLength);
  r.cFormulaArea = rd.getFixedText(kFormulaArea, kFormulaBytes);
  r.cFormulaLength = rd.getFixedText(kFormulaLength, kFormulaBytes);
  r.nElmNum = rd.getInt(kElmNum);
  int n = rd.getInt(kPointCount);
  if (!getPoints(rd, kPoints, n, r.pts)) return refuseData(P);
  // A block that ends right after the points reads an empty note.
  r.cNote = rd.getTrailingText(kPoints + 16 * n);
  if (!rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

bool IO_SetFitsData(cad::Document& doc, int32_t nElm, const FitsRecord& r) {
  static const char* P = "IO_SetFitsData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace fits;
  bool twoSided = isTwoSidedFitting(doc.GetGroupData(nElm));
  // A two-sided fitting holds one outline per side, so its point list must be even; the stored
  // count is per side, so six points store 3.
  if ((twoSided && r.pts.size() % 2) || r.pts.size() > size_t(kMaxPoints)) return refuseField(P, "nPtCnt");
  int n = int(twoSided ? r.pts.size() / 2 : r.pts.size());
  RecordWriter w(*doc.userData(nElm));
  // No trailing text follows, so this size is the record's end: six points give 1050 + 96 = 1146
  // bytes.
  w.setSize(size_t(kPoints) + 16 * r.pts.size());
  w.putInt(kFlag, r.nFlag);
  w.putDouble(kArea, r.dArea);
  if (!w.putFixedText(kMark, kMarkBytes, r.cMark)) return refuseField(P, "cMark");
  w.putInt(kReserved, 0);
  w.putInt(kItemKey, r.nItemKey);
  if (!w.putFixedText(kFormula, kFormulaBytes, r.cFormula)) return refuseField(P, "cFormula");
  w.putInt(kPointCount, int16_t(n));
  putPoints(w, kPoints, r.pts);
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetFitsData(const cad::Document& doc, int32_t nElm, FitsRecord& out) {
  static const char* P = "IO_GetFitsData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace fits;
  RecordReader rd(*doc.userData(nElm));
  if (rd.size() < size_t(kPoints)) return refuseData(P);
  FitsRecord r;
  r.nFlag = rd.getInt(kFlag);
  r.dArea = rd.getDouble(kArea);
  r.cMark = rd.getFixedText(kMark, kMarkBytes);
  r.nItemKey = rd.getInt(kItemKey);
  r.cFormula = rd.getFixedText(kFormula, kFormulaBytes);
  int n = rd.getInt(kPointCount);
  // Doubling undoes the per-side count written by IO_SetFitsData, judged by the group name at read
  // time.
  if (isTwoSidedFitting(doc.GetGroupData(nElm))) n *= 2;
  if (!getPoints(rd, kPoints, n, r.pts) || !rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

bool IO_SetDepthData(cad::Document& doc, int32_t nElm, const DepthRecord& r) {
  static const char* P = "IO_SetDepthData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace depth;
  // Starting from the existing block keeps bytes 2 and 3, between nFirst and nSecond, as they
  // were.
  RecordWriter w(*doc.userData(nElm));
  w.setSize(kFormula);
  w.putInt(kFirst, r.nFirst);
  w.putInt(kSecond, r.nSecond);
  w.putDouble(kValue, r.dValue);
  w.putDouble(kSecondValue, r.dSecond);
  w.putInt(kFlag, r.nFlag);
  if (!w.putTrailingText(kFormula, r.cFormula)) return refuseField(P, "cFormula");
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetDepthData(const cad::Document& doc, int32_t nElm, DepthRecord& out) {
  static const char* P = "IO_GetDepthData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  using namespace depth;
  RecordReader rd(*doc.userData(nElm));
  // 24 bytes cover every fixed field; a block of exactly 24 bytes reads an empty formula.
  if (rd.size() < size_t(kFormula)) return refuseData(P);
  DepthRecord r;
  r.nFirst = rd.getInt(kFirst);
  r.nSecond = rd.getInt(kSecond);
  r.dValue = rd.getDouble(kValue);
  r.dSecond = rd.getDouble(kSecondValue);
  r.nFlag = rd.getInt(kFlag);
  r.cFormula = rd.getTrailingText(kFormula);
  if (!rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

}  // namespace document
