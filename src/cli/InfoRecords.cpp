// norv-cli info: the record of a group and the drawing header, decoded by their field names.
//
//   QJsonValue cli::recordJson(const cad::Document&, int32_t groupElm);  // null: no record
//   QJsonObject cli::headerJson(const cad::Document&);
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include "cad/Document.h"
#include "document/records/DocumentRecords.h"
#include "document/records/PackedRecords.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "engine/layers/UserAreaKeys.h"

namespace cli {

namespace {
// QString::fromStdString reads the bytes as UTF-8.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Each point becomes a two-number array [x, y]; an empty list gives [].
QJsonArray points(const std::vector<cad::Point2>& pts) {
  QJsonArray a;
  for (const auto& p : pts) a.append(QJsonArray{p.x, p.y});
  return a;
}
}  // namespace

// The kind stored in the group's data picks the reader. A reader that fails, or a group without a
// record, gives null, and InfoVerb then leaves out "record".
QJsonValue recordJson(const cad::Document& doc, int32_t groupElm) {
  using document::RecordKind;
  // The kind is read from the group element's own data, before any reader is called.
  switch (document::recordKindOfGroup(doc.GetGroupData(groupElm))) {
    case RecordKind::Room: {
      document::RoomRecord r;
      if (!document::IO_GetRoomData(doc, groupElm, r)) return QJsonValue::Null;
      // The JSON keys repeat the record's field names, so the output mirrors the struct, and its
      // text fields go through qs.
      return QJsonObject{{"kind", "room"},
                         {"nFinishClassCode", r.nFinishClassCode},
                         {"cStair", qs(r.cStair)},
                         {"nRoomNo", r.nRoomNo},
                         {"cRoomName", qs(r.cRoomName)},
                         {"cPlaceName", qs(r.cPlaceName)},
                         {"nPartCount", r.nPartCount},
                         {"dFloorArea", r.dFloorArea},
                         {"dRoomLength", r.dRoomLength},
                         {"dCeilingHeight", r.dCeilingHeight},
                         {"dWoodsHeight", r.dWoodsHeight},
                         {"nRoomType", r.nRoomType},
                         {"cFormulaArea", qs(r.cFormulaArea)},
                         {"cFormulaLength", qs(r.cFormulaLength)},
                         {"nElmNum", r.nElmNum},
                         {"bComplete", r.bComplete},
                         {"nPaintColor", r.nPaintColor},
                         {"nHatchAngle", r.nHatchAngle},
                         {"nHatchScale", r.nHatchScale},
                         {"cHatchName", qs(r.cHatchName)}};
    }
    // Takeoff groups are read as GatherRecord and include its point list.
    case RecordKind::Takeoff: {
      document::GatherRecord r;
      if (!document::IO_GetGatherData(doc, groupElm, r)) return QJsonValue::Null;
      return QJsonObject{{"kind", "takeoff"},        {"nItemKey", r.nItemKey},
                         {"cPotionCode", qs(r.cPotionCode)}, {"cFinishCode", qs(r.cFinishCode)},
                         {"nOutlineFlag", r.nOutlineFlag}, {"nCount", r.nCount},
                         {"dArea", r.dArea},              {"dLength", r.dLength},
                         {"cFormulaArea", qs(r.cFormulaArea)}, {"cFormulaLength", qs(r.cFormulaLength)},
                         {"nElmNum", r.nElmNum},          {"points", points(r.pts)},
                         {"cNote", qs(r.cNote)}};
    }
    // Fitting records also carry a point list, written as [x, y] pairs.
    case RecordKind::Fitting: {
      document::FitsRecord r;
      if (!document::IO_GetFitsData(doc, groupElm, r)) return QJsonValue::Null;
      return QJsonObject{{"kind", "fitting"}, {"nFlag", r.nFlag},         {"dArea", r.dArea},
                         {"cMark", qs(r.cMark)}, {"nItemKey", r.nItemKey}, {"cFormula", qs(r.cFormula)},
                         {"points", points(r.pts)}};
    }
    // Depth records carry two numbers and two values plus a flag and a formula.
    case RecordKind::Depth: {
      document::DepthRecord r;
      if (!document::IO_GetDepthData(doc, groupElm, r)) return QJsonValue::Null;
      return QJsonObject{{"kind", "depth"},   {"nFirst", r.nFirst}, {"nSecond", r.nSecond}, {"dValue", r.dValue},
                         {"dSecond", r.dSecond}, {"nFlag", r.nFlag},   {"cFormula", qs(r.cFormula)}};
    }
    // Length records carry their line style as well as their total.
    case RecordKind::Length: {
      document::LengthRecord r;
      if (!document::IO_GetLengthData(doc, groupElm, r)) return QJsonValue::Null;
      return QJsonObject{{"kind", "length"},  {"nNo", r.nNo},           {"cFlr", qs(r.cFlr)},
                         {"cName", qs(r.cName)}, {"nColor", r.nColor},   {"dTotal", r.dTotal},
                         {"cFormula", qs(r.cFormula)}, {"nLineType", r.nLineType}, {"nLineWidth", r.nLineWidth}};
    }
    // Spot records end with a type index and a count.
    case RecordKind::Spot: {
      document::SpotRecord r;
      if (!document::IO_GetSpotData(doc, groupElm, r)) return QJsonValue::Null;
      return QJsonObject{{"kind", "spot"},        {"nNo", r.nNo},   {"cFlr", qs(r.cFlr)}, {"cName", qs(r.cName)},
                         {"nColor", r.nColor},    {"nTypeIndex", r.nTypeIndex}, {"nCount", r.nCount}};
    }
    // RecordKind::None has no reader and falls to the null below.
    case RecordKind::None:
      break;
  }
  // Every path that does not return a record object returns null here.
  return QJsonValue::Null;
}

// The first six keys come from readHeader's decoded header. The four decimal settings are read
// straight from the user area with GetUserAreaInt, and each key is the name of its user-area key.
QJsonObject headerJson(const cad::Document& doc) {
  namespace ua = engine::ua;
  document::DrawingHeader h = document::readHeader(doc);
  // The scale and room height are passed as numbers, while the construction, file name and memo go
  // through qs.
  return QJsonObject{{"FDR_SYSTEM_SCALE", h.scale},
                     {"FDR_SYSTEM_ROOMHEIGHT", h.roomHeight},
                     {"FDR_SYSTEM_CONSTRUCTION", qs(h.construction)},
                     {"FDR_SYSTEM_FILENAME", qs(h.fileName)},
                     {"FDR_SYSTEM_MODE", h.mode},
                     {"FDR_SYSTEM_MEMO", qs(h.memo)},
                     {"FDR_SYSTEM_DEC_AREA", doc.GetUserAreaInt(ua::FDR_SYSTEM_DEC_AREA)},
                     {"FDR_SYSTEM_DEC_AREA_FORMULA", doc.GetUserAreaInt(ua::FDR_SYSTEM_DEC_AREA_FORMULA)},
                     {"FDR_SYSTEM_DEC_LENGTH", doc.GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH)},
                     {"FDR_SYSTEM_DEC_LENGTH_FORMULA", doc.GetUserAreaInt(ua::FDR_SYSTEM_DEC_LENGTH_FORMULA)}};
}

}  // namespace cli
