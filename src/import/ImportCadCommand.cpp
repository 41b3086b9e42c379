#include "import/ImportCadCommand.h"
#include "import/ImportRcCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/MasterFile.h"
#include "document/settings/Profile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace import {

namespace {

std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream is(s);
  while (std::getline(is, item, ',')) {
    const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
  }
  return out;
}

bool toInt(const std::string& s, int lo, int hi, int& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v >= lo && v <= hi;
}

bool toDouble(const std::string& s, double& v) {
  if (s.empty()) {
    v = 0;
    return true;
  }
  return importNumber(s, v);
}

// The numbers of filter list k (0 colours n = colour + 1, 1 line-type indices, 2 widths) as the
// filter takes them; false with a message at the first entry that is not one.
bool listNumbers(const std::string& list, int k, std::vector<int>& out, std::string* why) {
  static const int lo[] = {1, 0, 0}, hi[] = {32, 31, 20}, shift[] = {1, 0, 0};
  for (const std::string& s : splitList(list)) {
    int v = 0;
    if (!toInt(s, lo[k], hi[k], v)) {
      if (why) *why = "「" + s + "」は選択条件に使えません。";
      return false;
    }
    out.push_back(v - shift[k]);
  }
  return true;
}

constexpr const char* kCadSection = "frmCmdImportCADFile";
constexpr const char* kCadLists[] = {"lstCol", "lstTyp", "lstThk", "lstLay"};
// The number fields of keys "8" … "16" ("9" and "10" have no field here and are kept as read).
constexpr const char* kCadNumbers[] = {"imMinLength",          "",
                                       "",                     "imnHeightMinAreaSize",
                                       "imnHeightMaxAreaSize", "imnWidthMinAreaSize",
                                       "imnWidthMaxAreaSize",  "imnMinWidth",
                                       "imnMaxGap"};
constexpr int kCadNumberCount = int(std::size(kCadNumbers));

std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string squareMetres(double units2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f㎡", units2 / 1e6);
  return buf;
}

}  // namespace

std::string importSettingsFile() { return document::programFolder() + document::kFormData; }

bool importNumber(const std::string& s, double& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

void ImportCadDialog::restoreSettings() {
  const std::string file = importSettingsFile();
  auto key = [&](int k) { return document::profileRead(file, kCadSection, std::to_string(k)); };
  for (int k = 0; k < 4; ++k) setValue("chkUse(" + std::to_string(k) + ")", key(k) == "1" ? "1" : "0");
  // A list that does not read as a filter comes back empty.
  for (int k = 0; k < 4; ++k) {
    std::vector<int> numbers;
    const std::string saved = key(4 + k);
    setValue(kCadLists[k], k == 3 || listNumbers(saved, k, numbers, nullptr) ? saved : "");
  }
  for (int k = 0; k < kCadNumberCount; ++k) {
    double v = 0;
    const std::string saved = key(8 + k);
    // A field never saved keeps its default.
    if (*kCadNumbers[k] && !(saved.empty() && !value(kCadNumbers[k]).empty()))
      setValue(kCadNumbers[k], importNumber(saved, v) && v >= 0 ? saved : "0");
  }
}

void ImportCadDialog::saveSettings() const {
  const std::string file = importSettingsFile();
  bool ok = true;
  auto put = [&](int k, const std::string& v) { ok = document::profileWriteRaw(file, kCadSection, std::to_string(k), v) && ok; };
  for (int k = 0; k < 4; ++k) put(k, checked("chkUse(" + std::to_string(k) + ")") ? "1" : "0");
  for (int k = 0; k < 4; ++k) put(4 + k, value(kCadLists[k]));
  for (int k = 0; k < kCadNumberCount; ++k)
    if (*kCadNumbers[k]) put(8 + k, value(kCadNumbers[k]));
  if (!ok) diag::Com_ErrorLog("frmCmdImportCADFile Formdata WriteFail");
}

ImportCadDialog::ImportCadDialog(const cad::Document& drawing)
    : ui::DialogModel("frmCmdImportCADFile", "CAD図面取込"), drawing_(drawing) {
  using ui::FieldKind;
  const char* checks[] = {"　線色", "　線種", "　線太", "　画層"};
  const char* lists[] = {"lstCol", "lstTyp", "lstThk", "lstLay"};
  for (int k = 0; k < 4; ++k) {
    addField({"chkUse(" + std::to_string(k) + ")", checks[k], FieldKind::Check, "0", {}, "", true, true, 0});
    addField({lists[k], checks[k], FieldKind::Text, "", {}, "", true, true, 0});
  }
  std::vector<std::string> layerNames;
  for (int n = 0; n < cad::kLayerCount; ++n)
    if (!drawing.layer(n).name.empty()) layerNames.push_back(drawing.layer(n).name);
  field("lstLay")->items = layerNames;
  addField({"imMinLength", "最小長さ", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"txtRange", "範囲設定", FieldKind::Text, "", {}, "", true, true, 0});
  addField({"imnWidthMinAreaSize", "幅", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"imnWidthMaxAreaSize", "幅～", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"imnHeightMinAreaSize", "高さ", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"imnHeightMaxAreaSize", "高さ～", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"imnMinWidth", "最小幅", FieldKind::Number, numberText(kDefaultMinWidth), {}, "", true, true, 0});
  addField({"imnMaxGap", "開口を閉じる幅", FieldKind::Number, numberText(kDefaultMaxGap), {}, "", true, true, 0});
  addField({"lstRegions", "領域", FieldKind::List, "", {}, "", true, true, 0});
  addField({"txtPick", "除外する点", FieldKind::Text, "", {}, "", true, true, 0});
  addButton({"cmdConvert", "変換", 2, false, false, true, true});
  addButton({"cmdDrop", "除外", 3, false, false, false, true});
  addButton({"cmdRef", "参照", 4, false, false, true, true});
  addButton({"cmdRange", "範囲設定", 5, false, false, true, true});
  addButton({"cmdOK", "確定", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
  restoreSettings();
}

bool ImportCadDialog::readFilter(WallFilter& f, std::string& why) const {
  f = WallFilter{};
  auto use = [&](int k) { return checked("chkUse(" + std::to_string(k) + ")"); };
  if (use(0) && !listNumbers(value("lstCol"), 0, f.colors, &why)) return false;
  if (use(1) && !listNumbers(value("lstTyp"), 1, f.lineTypes, &why)) return false;
  if (use(2) && !listNumbers(value("lstThk"), 2, f.widths, &why)) return false;
  if (use(3)) f.layers = splitList(value("lstLay"));
  struct Num {
    const char* name;
    double* v;
  };
  for (Num n : {Num{"imMinLength", &f.minLength}, Num{"imnMinWidth", &f.minWidth}, Num{"imnMaxGap", &f.maxGap}, Num{"imnWidthMinAreaSize", &f.widthMin},
                Num{"imnWidthMaxAreaSize", &f.widthMax}, Num{"imnHeightMinAreaSize", &f.heightMin},
                Num{"imnHeightMaxAreaSize", &f.heightMax}})
    if (!toDouble(value(n.name), *n.v) || *n.v < 0) {
      why = "数値を入力してください。";
      return false;
    }
  const std::vector<std::string> range = splitList(value("txtRange"));
  if (!range.empty()) {
    double r[4];
    if (range.size() != 4 || !toDouble(range[0], r[0]) || !toDouble(range[1], r[1]) || !toDouble(range[2], r[2]) ||
        !toDouble(range[3], r[3])) {
      why = "範囲は X1,Y1,X2,Y2 で指定してください。";
      return false;
    }
    // A range counts as set when it is wider than 10.
    if (std::abs(r[0] - r[2]) > 10) {
      f.useWindow = true;
      f.wx1 = r[0], f.wy1 = r[1], f.wx2 = r[2], f.wy2 = r[3];
    }
  }
  return true;
}

void ImportCadDialog::listRegions() {
  regions_.clear();
  for (size_t i = 0; i < found_.size(); ++i)
    if (!dropped_[i]) regions_.push_back(found_[i]);
  setEnabled("cmdOK", !regions_.empty());
  ui::DialogField* l = field("lstRegions");
  l->items.clear();
  for (size_t i = 0; i < regions_.size(); ++i)
    l->items.push_back(std::to_string(i + 1) + ": " + squareMetres(outlineArea(regions_[i])));
  for (size_t i = 0; i < found_.size(); ++i)
    if (dropped_[i])
      l->items.push_back("除外: " + squareMetres(outlineArea(found_[i])) + " " + (why_[i].empty() ? "指定" : why_[i]));
  l->value = l->items.empty() ? "" : l->items.front();
  setEnabled("cmdDrop", !regions_.empty());
  notifyChanged();
}

bool ImportCadDialog::convert(ui::UiPort& ui) {
  WallFilter f;
  std::string why;
  if (!readFilter(f, why)) {
    ui.message({why, "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    return false;
  }
  ui::BusyCursor busy;
  ui.progressShowCancellable("領域を抽出しています。");
  Regions found = findRegions(drawing_, f, [&](int pct) {
    ui.progressUpdate(pct);
    ui.processEvents();
    return !ui.progressCancelled();
  });
  ui.progressHide();
  // A cancelled conversion leaves the regions of the last one.
  if (found.cancelled) return false;
  last_ = std::move(found);
  // The regions left out are listed and shown too; a click brings one back.
  found_ = last_.outlines;
  dropped_.assign(found_.size(), false);
  why_.assign(found_.size(), "");
  for (const DroppedRegion& d : last_.dropped) {
    found_.push_back(d.outline);
    dropped_.push_back(true);
    why_.push_back(dropReasonText(d.reason));
  }
  listRegions();
  if (!last_.unknownLayers.empty()) {
    ui.message({"図面にない画層が指定されています: " + last_.unknownLayers.front(), "エラー", ui::Buttons::Ok,
                ui::Icon::Exclamation, 0});
  } else if (regions_.empty()) {
    ui.message({"条件に合う閉じた領域がありません。", "", ui::Buttons::Ok, ui::Icon::Information, 0});
  }
  return true;
}

bool ImportCadDialog::GetAreaData(int index, std::vector<cad::Point2>& pts) const {
  if (index < 0 || index >= int(regions_.size())) return false;
  pts = regions_[size_t(index)];
  return true;
}

bool ImportCadDialog::dropRegion(int index) {
  // The entry `index` of the list: the index-th region not dropped.
  for (size_t i = 0; i < found_.size() && index >= 0; ++i)
    if (!dropped_[i] && index-- == 0) {
      dropped_[i] = true;
      listRegions();
      return true;
    }
  return false;
}

int ImportCadDialog::regionAt(double x, double y, bool withDropped) const {
  // The smallest region round the point: the one the user sees under the pointer.
  int best = -1;
  for (size_t i = 0; i < found_.size(); ++i)
    if ((withDropped || !dropped_[i]) && cad::PointInPoly(x, y, found_[i]) &&
        (best < 0 || outlineArea(found_[i]) < outlineArea(found_[size_t(best)])))
      best = int(i);
  return best;
}

bool ImportCadDialog::dropRegionAt(double x, double y) {
  const int i = regionAt(x, y, false);
  if (i < 0) return false;
  dropped_[size_t(i)] = true;
  listRegions();
  return true;
}

bool ImportCadDialog::toggleRegionAt(double x, double y) {
  const int i = regionAt(x, y, true);
  if (i < 0) return false;
  dropped_[size_t(i)] = !dropped_[size_t(i)];
  listRegions();
  return true;
}

namespace {

std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Adds `entry` to the comma-separated list unless an equal entry (numbers by value, names
// without regard to case) is there; true when added.
bool addToList(std::string& list, const std::string& entry) {
  for (const std::string& s : splitList(list)) {
    int a = 0, b = 0;
    const bool numbers = toInt(s, 0, 1 << 30, a) && toInt(entry, 0, 1 << 30, b);
    if (numbers ? a == b : lowerAscii(s) == lowerAscii(entry)) return false;
  }
  list = splitList(list).empty() ? entry : list + "," + entry;
  return true;
}

std::string coordinate(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

}  // namespace

cad::Box previewNavigate(const cad::Box& v, int key) {
  const double w = v.x2 - v.x1, h = v.y2 - v.y1;
  cad::Box out = v;
  auto shift = [&](double dx, double dy) { out.x1 += dx, out.x2 += dx, out.y1 += dy, out.y2 += dy; };
  auto zoom = [&](double f) {
    const double cx = (v.x1 + v.x2) / 2, cy = (v.y1 + v.y2) / 2;
    out.x1 = cx - f * w, out.x2 = cx + f * w, out.y1 = cy - f * h, out.y2 = cy + f * h;
  };
  switch (PreviewKey(key)) {
    case PreviewKey::Left: shift(-w / 10, 0); break;
    case PreviewKey::Right: shift(w / 10, 0); break;
    case PreviewKey::Up: shift(0, h / 10); break;
    case PreviewKey::Down: shift(0, -h / 10); break;
    case PreviewKey::ZoomIn: zoom(0.4); break;
    case PreviewKey::ZoomOut: zoom(0.6); break;
  }
  return out;
}

void ImportCadDialog::startReference() {
  pick_ = Pick::Reference;
  notifyChanged();
}

void ImportCadDialog::toggleRange() {
  setValue("txtRange", "");
  pick_ = pick_ == Pick::RangeFirst || pick_ == Pick::RangeSecond ? Pick::None : Pick::RangeFirst;
  notifyChanged();
}

int32_t ImportCadDialog::lineAt(double x, double y, double tol) const {
  int32_t best = 0;
  double bestDist = tol;
  for (const auto& [no, e] : drawing_.elements()) {
    if ((e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2 || !e.visible) continue;
    for (size_t i = 0; i + 1 < e.pts.size(); ++i) {
      const cad::FootResult f = cad::GetOnPoint(e.pts[i].x, e.pts[i].y, e.pts[i + 1].x, e.pts[i + 1].y, x, y);
      const double d = std::hypot(f.foot.x - x, f.foot.y - y);
      if (d <= bestDist && (best == 0 || d < bestDist)) best = no, bestDist = d;
    }
  }
  return best;
}

bool ImportCadDialog::addAttributesOf(int32_t elementNo) {
  const cad::Element* e = drawing_.DrawElement(elementNo);
  if (!e) return false;
  const cad::Attr& a = e->attr;
  auto add = [&](const char* list, const std::string& entry) {
    std::string v = value(list);
    if (addToList(v, entry)) setValue(list, v);
  };
  if (a.color >= 0 && a.color < 32) add("lstCol", std::to_string(a.color + 1));
  if (a.lineType >= 0 && a.lineType < 32) add("lstTyp", std::to_string(a.lineType));
  if (a.lineWidth >= 0 && a.lineWidth <= 20) add("lstThk", std::to_string(a.lineWidth));
  // A layer without a name cannot be listed: the filter finds layers by name.
  if (a.layer >= 0 && a.layer < cad::kLayerCount && !drawing_.layer(a.layer).name.empty())
    add("lstLay", drawing_.layer(a.layer).name);
  return true;
}

double ImportCadDialog::defaultPickTolerance() const {
  const cad::Box b = drawing_.extents();
  return b.valid() ? std::max({b.x2 - b.x1, b.y2 - b.y1, 1.0}) / 100 : 1.0;
}

bool ImportCadDialog::click(double x, double y, double tol) {
  switch (pick_) {
    case Pick::Reference: {
      const int32_t no = lineAt(x, y, tol);
      if (no == 0 || !addAttributesOf(no)) return false;
      pick_ = Pick::None;
      notifyChanged();
      return true;
    }
    case Pick::RangeFirst:
      corner_ = {x, y};
      pick_ = Pick::RangeSecond;
      notifyChanged();
      return true;
    case Pick::RangeSecond:
      setValue("txtRange", coordinate(corner_.x) + "," + coordinate(corner_.y) + "," + coordinate(x) + "," +
                               coordinate(y));
      pick_ = Pick::None;
      notifyChanged();
      return true;
    case Pick::None:
      break;
  }
  return toggleRegionAt(x, y);
}

bool ImportCadDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdConvert") {
    convert(ui);
    return false;
  }
  if (b.name == "cmdDrop") {
    const std::vector<std::string> pick = splitList(value("txtPick"));
    double x = 0, y = 0;
    bool dropped = false;
    if (pick.size() == 2 && toDouble(pick[0], x) && toDouble(pick[1], y)) {
      dropped = dropRegionAt(x, y);
      setValue("txtPick", "");
    } else {
      const auto& items = field("lstRegions")->items;
      auto it = std::find(items.begin(), items.end(), value("lstRegions"));
      if (it != items.end()) dropped = dropRegion(int(it - items.begin()));
    }
    if (!dropped) ui.beep();
    return false;
  }
  if (b.name == "cmdRef" || b.name == "cmdRange") {
    // The point "txtPick", when given, is the click in the preview that the pick waits for.
    const std::vector<std::string> pick = splitList(value("txtPick"));
    setValue("txtPick", "");
    double x = 0, y = 0;
    const bool at = pick.size() == 2 && toDouble(pick[0], x) && toDouble(pick[1], y);
    if (b.name == "cmdRef") startReference();
    else if (!at || pick_ == Pick::None) toggleRange();
    if (at && !click(x, y, defaultPickTolerance())) ui.beep();
    return false;
  }
  if (b.name == "cmdOK") {
    ok_ = !regions_.empty();
    if (ok_) saveSettings();
    return ok_;
  }
  ok_ = false;
  return true;
}

ImportCadFloorDialog::ImportCadFloorDialog(const std::vector<std::string>& masterLines)
    : ui::DialogModel("frmCmdImportCADFile2", "階選択") {
  std::vector<std::string> floors;
  for (const std::string& line : masterLines) {
    if (line.empty() || line[0] != 'C') continue;
    const size_t t1 = line.find('\t');
    if (t1 == std::string::npos) continue;
    const size_t t2 = line.find('\t', t1 + 1);
    floors.push_back(line.substr(t1 + 1, t2 == std::string::npos ? std::string::npos : t2 - t1 - 1));
  }
  addField({"cmbStair", "階", ui::FieldKind::Combo, "", floors, "", true, true, 0});
  addButton({"cmdOK", "OK", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
}

void ImportCadFloorDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name == "cmbStair") setEnabled("cmdOK", !f.value.empty());
}

bool ImportCadFloorDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdOK") {
    const std::string v = value("cmbStair");
    if (v.empty() || cad::sjisLength(v) < 0 || cad::sjisLength(v) > 17) {
      ui.beep();
      return false;
    }
    ok_ = true;
    return true;
  }
  ok_ = false;
  return true;
}

bool ImportCadFloorDialog::GetStair(std::string& cStair) const {
  if (!ok_) return false;
  cStair = value("cmbStair");
  return true;
}

bool beginImport(cmd::ViewWindowModel& form, const std::string& filter, std::string& folder, std::string& path) {
  using document::openDrawing;
  cad::Document& plan = form.CBView.doc();
  if (plan.elementCount() > 1 && document::askToSave(form, true) == document::SaveAnswer::Cancelled) return false;

  // The project folder of the new drawing.
  auto chosenFolder = ui::port().folder("ﾌｫﾙﾀﾞを選択してください。", openDrawing().folder);
  if (!chosenFolder) return false;
  std::error_code ec;
  if (chosenFolder->empty() || !std::filesystem::is_directory(*chosenFolder, ec)) {
    ui::MsgBox("指定フォルダがありません");
    return false;
  }
  folder = *chosenFolder;

  ui::FileRequest req;
  req.title = "開く";
  req.directory = folder;
  req.filter = filter;
  for (;;) {
    auto chosen = ui::port().file(req);
    if (!chosen) return false;
    if (std::filesystem::is_regular_file(*chosen, ec)) {
      path = *chosen;
      return true;
    }
    ui::MsgBox(*chosen + " 指定したファイルは存在しません", ui::Buttons::Ok, "エラー");
  }
}

PlanResult buildWithProgress(const std::function<PlanResult(const Progress&)>& build) {
  ui::BusyCursor busy;
  // The window with its cancel button comes up with the first report, after the underlay is
  // placed (which shows its own window).
  bool shown = false;
  PlanResult res = build([&](int pct) {
    if (!shown) ui::port().progressShowCancellable("部屋を作成しています。");
    shown = true;
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
    return !ui::port().progressCancelled();
  });
  ui::port().progressHide();
  return res;
}

void finishImport(cmd::ViewWindowModel& form, const PlanResult& res) {
  if (!res.ok) {
    // Cancelled or failed: the plan is an empty new drawing, nothing is saved.
    if (res.cancelled) ui::MsgBox(res.error, ui::Buttons::Ok, "", ui::Icon::Information);
    else ui::MsgBox(res.error, ui::Buttons::Ok, "エラー");
    return;
  }
  document::clearUndoHistory(form);
  document::FileDataDialog info(form);
  ui::port().dialog(info);
  if (!info.GetDlgRet()) {
    document::IO_InitFileLoad(form);
    return;
  }
  form.UpdateElmInfo();
  if (!document::saveDrawingFile(form, document::openDrawing().path())) return;
  document::writeTakeoffFile(form);
}

void setProjectFolder(const std::string& folder) {
  document::OpenDrawing& od = document::openDrawing();
  od.folder = document::withSlash(folder);
  od.construction = document::lastComponent(od.folder);
  od.fileName.clear();
}

bool clsCmdImportCADFile::Execute(cmd::ViewWindowModel& form) {
  std::string folder, path;
  if (!beginImport(form, "図面ファイル(DXF,JWC,JWW,SFC,P21) (*.DXF *.dxf *.JWC *.jwc *.JWW *.jww *.SFC *.sfc *.P21 *.p21)",
                   folder, path))
    return true;

  cad::Document drawing;
  std::string error;
  {
    ui::BusyCursor busy;
    if (!loadCadDrawing(path, drawing, error)) {
      ui::MsgBox("ファイルの読み込みに失敗しました。", ui::Buttons::Ok, "エラー");
      diag::Com_ErrorLog("clsCmdImportCADFile CADFileLoad " + error);
      return true;
    }
  }
  ImportCadDialog dlg(drawing);
  ui::port().dialog(dlg);
  if (!dlg.IsOK()) return true;

  document::IO_ReadMasterFile(document::withSlash(folder));
  ImportCadFloorDialog floor(document::masterLines());
  ui::port().dialog(floor);
  std::string stair;
  if (!floor.GetStair(stair)) return true;

  setProjectFolder(folder);
  finishImport(form, buildWithProgress([&](const Progress& p) { return buildPlan(form, path, dlg.regions(), stair, p); }));
  return true;
}

void registerImportCommands(cmd::CommandTable& table) {
  table.add<clsCmdImportCADFile>(kCmdImportCADFile);
  table.add<clsCmdImportRCFile>(kCmdImportRCFile);
}

}  // namespace import
