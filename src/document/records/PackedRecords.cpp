/*
 * Writes and reads the spot-set and length-definition records, whose fields have no fixed offsets:
 * where each packed text ends decides where the next field starts. A setter builds a new block
 * from offset 0 and stores it with setUserData only after every text has been accepted, so a
 * refused field leaves the group's data as it was. A getter walks the same offsets with a
 * RecordReader and assigns `out` only when every read stayed inside the data.
 */
#include "document/records/PackedRecords.h"

#include "document/records/RecordIO.h"

namespace document {

// Starts from an empty writer, so any bytes the group held before are replaced, not merged.
// Example: cFlr "1F" takes 5 bytes (lenB 4 + 1), so a = 9; cName "Hall" takes 9, so b = 18; the
// three ints then end the record at 24 bytes.
bool IO_SetSpotData(cad::Document& doc, int32_t nElm, const SpotRecord& r) {
  static const char* P = "IO_SetSpotData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  RecordWriter w;
  w.putLong(0, r.nNo);
  int a = w.putPackedText(4, r.cFlr);
  if (a < 0) return refuseField(P, "cFlr");
  int b = w.putPackedText(a, r.cName);
  if (b < 0) return refuseField(P, "cName");
  w.putInt(b, r.nColor);
  w.putInt(b + 2, r.nTypeIndex);
  w.putInt(b + 4, r.nCount);
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetSpotData(const cad::Document& doc, int32_t nElm, SpotRecord& out) {
  static const char* P = "IO_GetSpotData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  RecordReader rd(*doc.userData(nElm));
  SpotRecord r;
  int a = 0, b = 0;
  r.nNo = rd.getLong(0);
  r.cFlr = rd.getPackedText(4, a);
  r.cName = rd.getPackedText(a, b);
  r.nColor = rd.getInt(b);
  r.nTypeIndex = rd.getInt(b + 2);
  r.nCount = rd.getInt(b + 4);
  if (!rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

bool IO_SetLengthData(cad::Document& doc, int32_t nElm, const LengthRecord& r) {
  static const char* P = "IO_SetLengthData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  RecordWriter w;
  w.putLong(0, r.nNo);
  int a = w.putPackedText(4, r.cFlr);
  if (a < 0) return refuseField(P, "cFlr");
  int b = w.putPackedText(a, r.cName);
  if (b < 0) return refuseField(P, "cName");
  w.putInt(b, r.nColor);
  w.putDouble(b + 2, r.dTotal);
  // cFormula starts after the 8-byte total that begins at b + 2.
  int d = w.putPackedText(b + 10, r.cFormula);
  if (d < 0) return refuseField(P, "cFormula");
  w.putInt(d, r.nLineType);
  w.putInt(d + 2, r.nLineWidth);
  return doc.setUserData(nElm, std::move(w.bytes()));
}

bool IO_GetLengthData(const cad::Document& doc, int32_t nElm, LengthRecord& out) {
  static const char* P = "IO_GetLengthData";
  if (!checkGroupElement(doc, nElm, P)) return false;
  RecordReader rd(*doc.userData(nElm));
  LengthRecord r;
  int a = 0, b = 0, d = 0;
  r.nNo = rd.getLong(0);
  r.cFlr = rd.getPackedText(4, a);
  r.cName = rd.getPackedText(a, b);
  r.nColor = rd.getInt(b);
  r.dTotal = rd.getDouble(b + 2);
  r.cFormula = rd.getPackedText(b + 10, d);
  r.nLineType = rd.getInt(d);
  r.nLineWidth = rd.getInt(d + 2);
  if (!rd.ok()) return refuseData(P);
  out = std::move(r);
  return true;
}

bool IO_SpotData(int nDirection, cad::Document& doc, int32_t nElm, SpotRecord& rec) {
  return nDirection ? IO_GetSpotData(doc, nElm, rec) : IO_SetSpotData(doc, nElm, rec);
}

bool IO_LengthData(int nDirection, cad::Document& doc, int32_t nElm, LengthRecord& rec) {
  return nDirection ? IO_GetLengthData(doc, nElm, rec) : IO_SetLengthData(doc, nElm, rec);
}

}  // namespace document
