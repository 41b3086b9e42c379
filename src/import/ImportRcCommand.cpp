#include "import/ImportRcCommand.h"

#include <charconv>
#include <cmath>

#include "cad/TextCodec.h"
#include "document/records/RoomRecord.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "import/ImportCadCommand.h"

namespace import {

namespace {

constexpr const char* kSection = "frmCmdImportRCFile";
// The number fields in the order of their keys "1" … "6".
constexpr const char* kNumbers[] = {"imMinAreaSize",        "imMaxAreaSize",        "imnHeightMinAreaSize",
                                    "imnHeightMaxAreaSize", "imnWidthMinAreaSize", "imnWidthMaxAreaSize"};

std::string settingsFile() { return importSettingsFile(); }

bool toNumber(const std::string& s, double& v) { return importNumber(s, v); }

}  // namespace

ImportRcDialog::ImportRcDialog(const cad::Document& drawing, std::vector<StructFloor> floors)
    : ui::DialogModel("frmCmdImportRCFile", "RCファイルインポート"), drawing_(drawing), floors_(std::move(floors)) {
  using ui::FieldKind;
  std::vector<std::string> entries;
  for (const StructFloor& f : floors_) entries.push_back(f.entry);
  addField({"cmbFloorList", "階の選択：", FieldKind::Combo, "", entries, "", true, true, 0});
  addField({"imMinAreaSize", "領域サイズ", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"imMaxAreaSize", "～", FieldKind::Number, "0", {}, "", true, true, 0});
  // Kept in the settings only.
  for (int k = 2; k < 6; ++k) addField({kNumbers[k], kNumbers[k], FieldKind::Number, "0", {}, "", true, false, 0});
  addButton({"cmdImport", "インポート", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
  restoreSettings();
}

void ImportRcDialog::restoreSettings() {
  const std::string file = settingsFile();
  const std::string floor = document::profileRead(file, kSection, "0");
  for (const StructFloor& f : floors_)
    if (!floor.empty() && f.entry == floor) {
      setValue("cmbFloorList", floor);
      setEnabled("cmdImport", true);
    }
  // Numbers as typed; anything else reads as 0.
  for (int k = 0; k < 6; ++k) {
    const std::string saved = document::profileRead(file, kSection, std::to_string(k + 1));
    double v = 0;
    setValue(kNumbers[k], toNumber(saved, v) ? saved : "0");
  }
}

void ImportRcDialog::saveSettings() const {
  const std::string file = settingsFile();
  bool ok = document::profileWriteRaw(file, kSection, "0", value("cmbFloorList"));
  for (int k = 0; k < 6; ++k) ok = document::profileWriteRaw(file, kSection, std::to_string(k + 1), value(kNumbers[k])) && ok;
  if (!ok) diag::Com_ErrorLog("frmCmdImportRCFile Formdata WriteFail");
}

void ImportRcDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name == "cmbFloorList") {
    bool known = false;
    for (const StructFloor& fl : floors_) known = known || fl.entry == f.value;
    setEnabled("cmdImport", known);
    notifyChanged();
  }
}

bool ImportRcDialog::layerShown(int layer) const {
  int floor = -1;
  std::string entry;
  return (layer >= 0 && layer <= 3) || (GetLayerNo(floor, entry) && (layer == floor || layer == floor - 1));
}

bool ImportRcDialog::GetLayerNo(int& nLayerNo, std::string& cLayerName) const {
  for (const StructFloor& f : floors_)
    if (f.entry == value("cmbFloorList")) {
      nLayerNo = f.layer;
      cLayerName = f.entry;
      return true;
    }
  return false;
}

bool ImportRcDialog::GetConvertInfo(double& dMin, double& dMax) const {
  dMin = min_;
  dMax = max_;
  return true;
}

bool ImportRcDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name != "cmdImport") {
    ok_ = false;
    return true;
  }
  int layer = 0;
  std::string entry;
  if (!GetLayerNo(layer, entry)) {
    ui.beep();
    return false;
  }
  for (const char* n : kNumbers) {
    double v = 0;
    if (!toNumber(value(n), v) || v < 0) {
      ui.message({"数値を入力してください。", "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
      return false;
    }
  }
  toNumber(value("imMinAreaSize"), min_);
  toNumber(value("imMaxAreaSize"), max_);
  saveSettings();
  ok_ = true;
  return true;
}

bool clsCmdImportRCFile::Execute(cmd::ViewWindowModel& form) {
  std::string folder, path;
  if (!beginImport(form, "RC図面ファイル(KDR・K6R) (*.KDR *.kdr *.K6R *.k6r)", folder, path)) return true;

  cad::Document drawing;
  std::string error;
  {
    ui::BusyCursor busy;
    if (!loadStructDrawing(path, drawing, error)) {
      ui::MsgBox("ファイルの読み込みに失敗しました。", ui::Buttons::Ok, "エラー");
      diag::Com_ErrorLog("clsCmdImportRCFile RCFileLoad " + error);
      return true;
    }
  }
  const std::vector<std::string> names = floorNameLines(path);
  std::vector<StructFloor> floors = structFloors(drawing, names);
  if (floors.empty()) {
    ui::MsgBox("図面に階の画層がありません。", ui::Buttons::Ok, "エラー");
    return true;
  }
  ImportRcDialog dlg(drawing, std::move(floors));
  ui::port().dialog(dlg);
  int layer = 0;
  std::string entry;
  if (!dlg.IsOK() || !dlg.GetLayerNo(layer, entry)) return true;
  double dMin = 0, dMax = 0;
  dlg.GetConvertInfo(dMin, dMax);

  StructRooms rooms;
  {
    ui::BusyCursor busy;
    bool cancelled = false;
    ui::port().progressShowCancellable("領域を抽出しています。");
    rooms = structRooms(drawing, layer, dMin, dMax, [](int pct) {
      ui::port().progressUpdate(pct);
      ui::port().processEvents();
      return !ui::port().progressCancelled();
    }, &cancelled);
    ui::port().progressHide();
    if (cancelled) return true;
  }
  if (rooms.outlines.empty()) {
    // Nothing would be made but an underlay: the open drawing stays as it is.
    ui::MsgBox(rooms.axes == 0 ? "この階に壁の芯線がありません。" : "条件に合う閉じた領域がありません。", ui::Buttons::Ok,
               "", ui::Icon::Information);
    return true;
  }
  std::string stair;
  for (const StructFloor& f : dlg.floors())
    if (f.layer == layer) stair = f.name;
  // The floor field of a room record holds 17 bytes of code page 932 (and its end).
  const int bytes = cad::sjisLength(stair);
  if (bytes < 0 || bytes >= document::room::kStairBytes) {
    ui::MsgBox("階の名前「" + stair + "」は部屋の階に使えません。階情報.CSVを確認してください。", ui::Buttons::Ok, "エラー");
    return true;
  }
  setProjectFolder(folder);
  finishImport(form, buildWithProgress([&](const Progress& p) {
    return buildStructPlan(form, drawing, layer, rooms.outlines, stair, p);
  }));
  return true;
}

}  // namespace import
