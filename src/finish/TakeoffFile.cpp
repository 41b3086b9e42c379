#include "finish/TakeoffFile.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "area/outline/Outline.h"
#include "cad/BinaryIO.h"
#include "cad/TextCodec.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/ControlChars.h"
#include "engine/ui/UiPort.h"
#include "finish/GroupKeys.h"

namespace finish {

namespace {

std::string joinTabs(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    out += fields[i];
  }
  return out;
}

}  // namespace

std::string shortestNumber(double v) {
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";  // also -0
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  std::string s = buf;
  if (s == "-0") return "0";
  return s;
}

bool Gather_IsRectRoom(const cad::CadControl& view, const std::string& cGroup, double& dWidth, double& dDepth) {
  std::vector<int32_t> elms;
  int n = 0;
  if (!area::Area_GetLineElm(view, cGroup, elms, n) || n != 4) return false;
  const cad::Document& doc = view.doc();
  double x1[4], y1[4], x2[4], y2[4];
  for (int i = 0; i < 4; ++i) {
    const cad::Element* e = doc.DrawElement(elms[size_t(i)]);
    if (!e || e->type != cad::ElmType::Line || !doc.GetLineData(elms[size_t(i)], x1[i], y1[i], x2[i], y2[i]))
      return false;
  }
  double minX = x1[0], maxX = x1[0], minY = y1[0], maxY = y1[0];
  for (int i = 0; i < 4; ++i) {
    for (double x : {x1[i], x2[i]}) minX = std::min(minX, x), maxX = std::max(maxX, x);
    for (double y : {y1[i], y2[i]}) minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // Opposite edges a and b share their x or their y coordinates, in either direction.
  auto matches = [&](int a, int b) {
    const double tol = 0.1;
    return std::fabs(x1[a] - x1[b]) + std::fabs(x2[a] - x2[b]) <= tol ||
           std::fabs(x1[a] - x2[b]) + std::fabs(x2[a] - x1[b]) <= tol ||
           std::fabs(y1[a] - y1[b]) + std::fabs(y2[a] - y2[b]) <= tol ||
           std::fabs(y1[a] - y2[b]) + std::fabs(y2[a] - y1[b]) <= tol;
  };
  if (!matches(0, 2) || !matches(1, 3)) return false;
  dWidth = maxX - minX;
  dDepth = maxY - minY;
  return true;
}

namespace {

// A text field of a line, by the name the user knows it under.
struct NamedText {
  const char* field;
  const std::string* text;
};

// The first text that holds a control character, as "<record>の<field>"; empty when none does.
std::string controlCharacterIn(const std::string& record, std::initializer_list<NamedText> texts) {
  for (const NamedText& t : texts)
    if (ui::hasControlCharacter(*t.text)) return record + "の「" + t.field + "」";
  return {};
}

// The record of a room line; nullopt (and a diagnostic) when the element or its record cannot be read.
std::optional<document::RoomRecord> headerRecord(const cad::CadControl& view, int32_t nElm) {
  const cad::Document& doc = view.doc();
  if (!doc.DrawElement(nElm)) {
    diag::Com_ErrorLog("Gather_SetHeaderLine  DrawElement(nElm) IsNothing");
    return std::nullopt;
  }
  document::RoomRecord rec;
  if (!document::IO_GetRoomData(doc, nElm, rec)) {
    diag::Com_ErrorLog("Gather_SetHeaderLine IO_GetRoomData FuncFail");
    return std::nullopt;
  }
  return rec;
}

std::string headerLine(const cad::CadControl& view, int32_t nElm, const document::RoomRecord& rec) {
  double width = 0, depth = 0;
  if (!Gather_IsRectRoom(view, view.doc().GetGroupData(nElm), width, depth)) {
    // Width x depth still gives the area in square millimetres.
    width = rec.dFloorArea * 1000;
    depth = 1000;
  }
  return joinTabs({"H", std::to_string(rec.nFinishClassCode), rec.cStair, std::to_string(rec.nRoomNo), rec.cRoomName,
                   rec.cPlaceName, std::to_string(rec.nPartCount), shortestNumber(width), shortestNumber(depth),
                   shortestNumber(rec.dCeilingHeight), shortestNumber(rec.dWoodsHeight)});
}

// The kind an item was measured as when the finish table has no row for its codes: marks counted
// on the layer "Part"; otherwise the formula the item holds, its own layer's kind first, and the
// count when it holds no formula.
ValueKind storedValueKind(const cad::Document& doc, int32_t nElm, const document::GatherRecord& rec) {
  cad::Attr a;
  const int layer = doc.GetAttr(nElm, a) ? a.layer : -1;
  if (layer >= 0 && layer == doc.layerByName(engine::layer::Part)) return ValueKind::Count;
  const bool area = !rec.cFormulaArea.empty(), length = !rec.cFormulaLength.empty();
  if (layer >= 0 && layer == doc.layerByName(engine::layer::Leng) && length) return ValueKind::Length;
  return area ? ValueKind::Area : length ? ValueKind::Length : ValueKind::Count;
}

// The formula field of an item line; `listed` tells whether the finish table has a row for it.
std::string itemFormula(const cad::Document& doc, int32_t nElm, const document::GatherRecord& rec,
                        const FinishMaster& master, bool& listed) {
  listed = master.rowValueKind(rec.cPotionCode, rec.cFinishCode).has_value();
  switch (itemValueKind(doc, nElm, rec, master)) {
    case ValueKind::Length: return rec.cFormulaLength;
    case ValueKind::Area: return rec.cFormulaArea;
    case ValueKind::Count: break;
  }
  return std::to_string(rec.nCount);
}

std::string itemLine(const document::GatherRecord& rec, const std::string& formula) {
  return joinTabs({"D", rec.cPotionCode, rec.cFinishCode, "", "", formula, rec.cNote});
}

}  // namespace

ValueKind itemValueKind(const cad::Document& doc, int32_t nElm, const document::GatherRecord& rec,
                        const FinishMaster& master) {
  return master.rowValueKind(rec.cPotionCode, rec.cFinishCode).value_or(storedValueKind(doc, nElm, rec));
}

std::string Gather_SetHeaderLine(const cad::CadControl& view, int32_t nElm) {
  const auto rec = headerRecord(view, nElm);
  return rec ? headerLine(view, nElm, *rec) : std::string();
}

std::string Gather_SetItemLine(const cad::CadControl& view, int32_t nElm, const FinishMaster& master) {
  document::GatherRecord rec;
  if (!document::IO_GetGatherData(view.doc(), nElm, rec)) {
    diag::Com_ErrorLog("Gather_SetItemLine IO_GetGatherData FuncFail");
    return {};
  }
  bool listed = false;
  return itemLine(rec, itemFormula(view.doc(), nElm, rec, master, listed));
}

std::vector<std::string> takeoffLines(const cad::CadControl& view, const std::vector<std::string>& masterLines) {
  return takeoffLines(view, FinishMaster::parse(masterLines));
}

std::vector<std::string> takeoffLines(const cad::CadControl& view, const FinishMaster& master) {
  return takeoffContent(view, master).lines;
}

TakeoffContent takeoffContent(const cad::CadControl& view, const FinishMaster& master) {
  const cad::Document& doc = view.doc();
  // Takeoff items of every room, gathered once and filed under the room's name field.
  struct Item {
    int32_t elm;
    int64_t key;
    document::GatherRecord rec;
  };
  std::map<std::string, std::vector<Item>> itemsOf;
  std::unordered_set<std::string> seen;
  for (const char* layer : {engine::layer::Area, engine::layer::Leng, engine::layer::Part}) {
    for (const auto& [elm, name] : groupsOnLayer(doc, layer)) {
      document::GatherRecord rec;
      if (!document::IO_GetGatherData(doc, elm, rec)) continue;
      const std::string part = trimmedCode(rec.cPotionCode), fin = trimmedCode(rec.cFinishCode);
      if (part.empty() && fin.empty()) continue;
      if (!seen.insert(lowerAscii(name)).second) continue;  // a group on two layers counts once
      itemsOf[roomKeyOf(name)].push_back({elm, itemSortKey(part, fin), std::move(rec)});
    }
  }

  TakeoffContent out;
  auto refuse = [&out](std::string where) {
    if (out.refused.empty()) out.refused = std::move(where);
  };
  for (const auto& [roomElm, roomName] : groupsOnLayer(doc, engine::layer::Room)) {
    const auto room = headerRecord(view, roomElm);
    out.lines.push_back(room ? headerLine(view, roomElm, *room) : std::string());
    const std::string roomLabel = room ? room->cStair + " " + room->cRoomName : roomName;
    if (room)
      refuse(controlCharacterIn("部屋「" + roomLabel + "」",
                                {{"階", &room->cStair}, {"部屋名", &room->cRoomName}, {"場所", &room->cPlaceName}}));
    auto it = itemsOf.find(roomKeyOf(roomName));
    if (it == itemsOf.end()) continue;
    std::vector<Item>& mine = it->second;
    // Exchange sort as the downstream program expects it: ascending by key.
    for (size_t i = 0; i < mine.size(); ++i)
      for (size_t k = 0; k < mine.size(); ++k)
        if (mine[i].key < mine[k].key) std::swap(mine[i], mine[k]);
    for (const Item& item : mine) {
      bool listed = false;
      const std::string formula = itemFormula(doc, item.elm, item.rec, master, listed);
      out.lines.push_back(itemLine(item.rec, formula));
      const std::string itemLabel = roomLabel + " " + trimmedCode(item.rec.cPotionCode) + " " +
                                    trimmedCode(item.rec.cFinishCode);
      if (!listed) out.unlisted.push_back(itemLabel);
      refuse(controlCharacterIn("項目「" + itemLabel + "」", {{"部位", &item.rec.cPotionCode},
                                                              {"仕上", &item.rec.cFinishCode},
                                                              {"増減式", &formula},
                                                              {"メモ", &item.rec.cNote}}));
    }
  }
  return out;
}

std::string unlistedItemsMessage(const std::vector<std::string>& unlisted) {
  if (unlisted.empty()) return {};
  constexpr size_t kListed = 10;
  std::string msg = "次の項目は部位・仕上がマスタファイルにないため、記録されている計算式のまま計測データファイルに書き出しました。";
  for (size_t i = 0; i < unlisted.size() && i < kListed; ++i) msg += "\n  " + unlisted[i];
  if (unlisted.size() > kListed) msg += "\n  ほか " + std::to_string(unlisted.size() - kListed) + " 件";
  return msg;
}

bool takeoffBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error) {
  bytes.clear();
  for (const std::string& line : lines) {
    const auto sjis = cad::utf8ToSjis(line);
    if (!sjis) {
      error = "code page 932 cannot hold the text: " + line;
      return false;
    }
    bytes += *sjis;
    bytes += "\r\n";
  }
  return true;
}

std::string takeoffFileName(const std::string& drawingName) {
  if (drawingName.empty() || drawingName == "." || drawingName == "..") return {};
  for (char c : drawingName)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return {};
  return "TAVData" + drawingName + ".dat";
}

bool writeTakeoffData(const cad::CadControl& view, const std::vector<std::string>& masterLines, const std::string& path,
                      std::string& error, std::vector<std::string>* unlisted) {
  const TakeoffContent content = takeoffContent(view, FinishMaster::parse(masterLines));
  if (!content.refused.empty()) {
    // A tab or a line break would split the line the downstream program reads: the earlier file stays.
    error = content.refused + "にタブや改行などの制御文字が含まれているため、書き出せません。";
    return false;
  }
  std::string bytes;
  if (!takeoffBytes(content.lines, bytes, error) || !cad::atomicWriteFile(path, bytes, error)) return false;
  if (unlisted) *unlisted = content.unlisted;
  return true;
}

bool writeTakeoffDataTold(const cad::CadControl& view, const std::string& path, std::string& error) {
  std::vector<std::string> unlisted;
  if (!writeTakeoffData(view, document::masterLines(), path, error, &unlisted)) return false;
  if (!unlisted.empty()) ui::MsgBox(unlistedItemsMessage(unlisted), ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  return true;
}

bool Gather_CalcFileOut(cmd::ViewWindowModel& form, const cad::CadControl& view) {
  const document::OpenDrawing& od = document::openDrawing();
  if (od.folder.empty() || od.fileName.empty()) return true;  // no drawing file to sit beside
  const std::string name = od.drawingName(form.CBView.doc());
  const std::string fileName = takeoffFileName(name);
  // The item lines take their value kinds from the master file of the drawing's folder, read now:
  // what was read for another drawing or another folder never decides them.
  document::loadMasterFile(od.folder);
  std::string error;
  // An existing file spelled in another case is rewritten, never doubled.
  std::string path = fileName.empty() ? std::string() : document::besideDrawing(od.folder, fileName);
  if (fileName.empty()) {
    error = "図面名「" + name + "」はファイル名に使えません。";
    path = document::withSlash(od.folder);
  } else if (writeTakeoffDataTold(view, path, error)) {
    return true;
  }
  diag::Com_ErrorLog("Gather_CalcFileOut WriteFile MethodFail");
  ui::MsgBox("計測データファイルを保存できませんでした。\n" + path + "\n" + error, ui::Buttons::Ok, {},
             ui::Icon::Critical);
  return false;
}

}  // namespace finish
