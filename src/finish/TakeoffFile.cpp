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

namespace finish {

namespace {

std::vector<std::string> splitAt(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t p = s.find(sep, start);
    out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) return out;
    start = p + 1;
  }
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The number that the leading digits of a text form (0 when it starts with none).
int64_t leadingValue(const std::string& s) {
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    if (v > (INT64_MAX - 9) / 10) break;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::string joinTabs(const std::vector<std::string>& fields) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += '\t';
    out += fields[i];
  }
  return out;
}

// Group elements of a layer with a non-empty name, each name once, in layer order.
std::vector<std::pair<int32_t, std::string>> groupsOnLayer(const cad::Document& doc, const char* layerName) {
  std::vector<std::pair<int32_t, std::string>> out;
  const int layer = doc.layerByName(layerName);
  if (layer < 0) return out;
  std::unordered_set<std::string> seen;
  for (int32_t e : doc.LayerElements(layer)) {
    const cad::Element* el = doc.DrawElement(e);
    if (!el || el->type != cad::ElmType::Group) continue;
    const std::string name = doc.GetGroupData(e);
    if (name.empty() || !seen.insert(lower(name)).second) continue;
    out.emplace_back(e, name);
  }
  return out;
}

std::string secondField(const std::string& groupName) {
  const auto parts = splitAt(groupName, '_');
  return parts.size() > 1 ? lower(parts[1]) : std::string();
}

// Measuring code of the "B" row of a part and finish code, or -1 when no row has them.
int measuringCode(const std::vector<std::string>& master, const std::string& part, const std::string& fin) {
  const std::string p = trimmed(part), f = trimmed(fin);
  for (const std::string& line : master) {
    if (line.empty() || line[0] != 'B') continue;
    const auto fields = splitAt(line, '\t');
    if (fields.size() < 8 || trimmed(fields[1]) != p || trimmed(fields[2]) != f) continue;
    const std::string code = trimmed(fields[7]);
    return code.empty() ? 0 : int(leadingValue(code));
  }
  return -1;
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

std::string Gather_SetItemLine(const cad::CadControl& view, int32_t nElm, const std::vector<std::string>& masterLines) {
  document::GatherRecord rec;
  if (!document::IO_GetGatherData(view.doc(), nElm, rec)) {
    diag::Com_ErrorLog("Gather_SetItemLine IO_GetGatherData FuncFail");
    return {};
  }
  std::string formula;
  switch (measuringCode(masterLines, rec.cPotionCode, rec.cFinishCode)) {
    case 1: formula = rec.cFormulaLength; break;
    case 2:
    case 3: formula = rec.cFormulaArea; break;
    default: formula = std::to_string(rec.nCount); break;
  }
  return joinTabs({"D", rec.cPotionCode, rec.cFinishCode, "", "", formula, rec.cNote});
}

std::vector<std::string> takeoffLines(const cad::CadControl& view, const std::vector<std::string>& masterLines) {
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
      const std::string part = trimmed(rec.cPotionCode), fin = trimmed(rec.cFinishCode);
      if (part.empty() && fin.empty()) continue;
      if (!seen.insert(lower(name)).second) continue;  // a group on two layers counts once
      itemsOf[secondField(name)].push_back({elm, leadingValue(part + fin)});
    }
  }

  std::vector<std::string> lines;
  for (const auto& [roomElm, roomName] : groupsOnLayer(doc, engine::layer::Room)) {
    lines.push_back(Gather_SetHeaderLine(view, roomElm));
    auto it = itemsOf.find(secondField(roomName));
    if (it == itemsOf.end()) continue;
    std::vector<Item>& mine = it->second;
    // Exchange sort as the downstream program expects it: ascending by key.
    for (size_t i = 0; i < mine.size(); ++i)
      for (size_t k = 0; k < mine.size(); ++k)
        if (mine[i].key < mine[k].key) std::swap(mine[i], mine[k]);
    for (const Item& item : mine) lines.push_back(Gather_SetItemLine(view, item.elm, masterLines));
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
