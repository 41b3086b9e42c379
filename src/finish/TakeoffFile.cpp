#include "finish/TakeoffFile.h"

#include <cmath>
#include <cstdio>
#include <map>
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

std::string Gather_SetHeaderLine(const cad::CadControl& view, int32_t nElm) {
  const cad::Document& doc = view.doc();
  const cad::Element* e = doc.DrawElement(nElm);
  if (!e) {
    diag::Com_ErrorLog("Gather_SetHeaderLine  DrawElement(nElm) IsNothing");
    return {};
  }
  document::RoomRecord rec;
  if (!document::IO_GetRoomData(doc, nElm, rec)) {
    diag::Com_ErrorLog("Gather_SetHeaderLine IO_GetRoomData FuncFail");
    return {};
  }
  double width = 0, depth = 0;
  if (!Gather_IsRectRoom(view, doc.GetGroupData(nElm), width, depth)) {
    // Width x depth still gives the area in square millimetres.
    width = rec.dFloorArea * 1000;
    depth = 1000;
  }
  return joinTabs({"H", std::to_string(rec.nFinishClassCode), rec.cStair, std::to_string(rec.nRoomNo), rec.cRoomName,
                   rec.cPlaceName, std::to_string(rec.nPartCount), shortestNumber(width), shortestNumber(depth),
                   shortestNumber(rec.dCeilingHeight), shortestNumber(rec.dWoodsHeight)});
}

std::string Gather_SetItemLine(const cad::CadControl& view, int32_t nElm, const FinishMaster& master) {
  document::GatherRecord rec;
  if (!document::IO_GetGatherData(view.doc(), nElm, rec)) {
    diag::Com_ErrorLog("Gather_SetItemLine IO_GetGatherData FuncFail");
    return {};
  }
  std::string formula;
  switch (master.valueKind(rec.cPotionCode, rec.cFinishCode)) {
    case ValueKind::Length: formula = rec.cFormulaLength; break;
    case ValueKind::Area: formula = rec.cFormulaArea; break;
    case ValueKind::Count: formula = std::to_string(rec.nCount); break;
  }
  return joinTabs({"D", rec.cPotionCode, rec.cFinishCode, "", "", formula, rec.cNote});
}

std::vector<std::string> takeoffLines(const cad::CadControl& view, const std::vector<std::string>& masterLines) {
  return takeoffLines(view, FinishMaster::parse(masterLines));
}

std::vector<std::string> takeoffLines(const cad::CadControl& view, const FinishMaster& master) {
  const cad::Document& doc = view.doc();
  // Takeoff items of every room, gathered once and filed under the room's name field.
  struct Item {
    int32_t elm;
    int64_t key;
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
      itemsOf[roomKeyOf(name)].push_back({elm, itemSortKey(part, fin)});
    }
  }

  std::vector<std::string> lines;
  for (const auto& [roomElm, roomName] : groupsOnLayer(doc, engine::layer::Room)) {
    lines.push_back(Gather_SetHeaderLine(view, roomElm));
    auto it = itemsOf.find(roomKeyOf(roomName));
    if (it == itemsOf.end()) continue;
    std::vector<Item>& mine = it->second;
    // Exchange sort as the downstream program expects it: ascending by key.
    for (size_t i = 0; i < mine.size(); ++i)
      for (size_t k = 0; k < mine.size(); ++k)
        if (mine[i].key < mine[k].key) std::swap(mine[i], mine[k]);
    for (const Item& item : mine) lines.push_back(Gather_SetItemLine(view, item.elm, master));
  }
  return lines;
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
                      std::string& error) {
  std::string bytes;
  if (!takeoffBytes(takeoffLines(view, masterLines), bytes, error)) return false;
  return cad::atomicWriteFile(path, bytes, error);
}

bool Gather_CalcFileOut(cmd::ViewWindowModel& form, const cad::CadControl& view) {
  const document::OpenDrawing& od = document::openDrawing();
  if (od.folder.empty() || od.fileName.empty()) return true;  // no drawing file to sit beside
  const std::string name = od.drawingName(form.CBView.doc());
  const std::string fileName = takeoffFileName(name);
  std::string error;
  // An existing file spelled in another case is rewritten, never doubled.
  std::string path = fileName.empty() ? std::string() : document::besideDrawing(od.folder, fileName);
  if (fileName.empty()) {
    error = "図面名「" + name + "」はファイル名に使えません。";
    path = document::withSlash(od.folder);
  } else if (writeTakeoffData(view, document::masterLines(), path, error)) {
    return true;
  }
  diag::Com_ErrorLog("Gather_CalcFileOut WriteFile MethodFail");
  ui::MsgBox("計測データファイルを保存できませんでした。\n" + path + "\n" + error, ui::Buttons::Ok, {},
             ui::Icon::Critical);
  return false;
}

}  // namespace finish
