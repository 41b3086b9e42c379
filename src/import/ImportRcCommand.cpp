/*
 * Runs the RC import: the command picks a file, the dialog loads it and lists its floors, and the
 * rooms traced on the chosen floor become a new plan. Execute drives it in order: beginImport,
 * loadFile, the modal dialog, GetLayerNo and GetConvertInfo, structRooms under a cancellable
 * progress, a check of the floor name, then buildStructPlan through finishImport. The dialog's
 * floors_ and drawing_ (owned in owned_ once a file loads) are replaced together by loadFile.
 * savedFloor_ must be read before setFloors runs. min_ and max_ change only when "インポート" passes
 * its checks.
 */
#include "import/ImportRcCommand.h"

#include <algorithm>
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

ImportRcDialog::ImportRcDialog() : ImportRcDialog(std::make_unique<cad::Document>()) {}

// The delegated constructor keeps the address of *drawing; moving the unique_ptr into owned_
// afterwards leaves that heap object where it is, so drawing_ stays valid.
ImportRcDialog::ImportRcDialog(std::unique_ptr<cad::Document> drawing) : ImportRcDialog(*drawing, {}) {
  owned_ = std::move(drawing);
}

ImportRcDialog::ImportRcDialog(const cad::Document& drawing, std::vector<StructFloor> floors)
    : ui::DialogModel("frmCmdImportRCFile", "RCファイルインポート"), drawing_(&drawing) {
  using ui::FieldKind;
  addField({"txtFile", "ファイル", FieldKind::Label, "", {}, "", true, true, 0});
  addField({"cmbFloorList", "階の選択：", FieldKind::Combo, "", {}, "", true, true, 0});
  // Until settings are saved the size takes every room.
  addField({"imMinAreaSize", "領域サイズ", FieldKind::Number, std::to_string(int(kDefaultSizeMin)), {}, "", true, true, 0});
  addField({"imMaxAreaSize", "～", FieldKind::Number, std::to_string(int(kDefaultSizeMax)), {}, "", true, true, 0});
  // Kept in the settings only.
  for (int k = 2; k < 6; ++k) addField({kNumbers[k], kNumbers[k], FieldKind::Number, "0", {}, "", true, false, 0});
  addButton({"cmdFile", "ファイル...", 2, false, false, true, true});
  addButton({"cmdImport", "インポート", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
  // Must run before setFloors, which reads savedFloor_ to choose the floor.
  restoreSettings();
  setFloors(std::move(floors));
}

void ImportRcDialog::setFloors(std::vector<StructFloor> floors) {
  floors_ = std::move(floors);
  ui::DialogField* list = field("cmbFloorList");
  list->items.clear();
  for (const StructFloor& f : floors_) list->items.push_back(f.entry);
  // The floor chosen before, or else the saved one, stays chosen where this drawing has it.
  auto has = [&](const std::string& entry) {
    return !entry.empty() && std::find(list->items.begin(), list->items.end(), entry) != list->items.end();
  };
  // Example: when "2F" is chosen and the new drawing lists it, it stays chosen. Otherwise the
  // saved entry is taken if listed, else the choice is cleared and "インポート" is disabled.
  if (!has(list->value)) list->value = has(savedFloor_) ? savedFloor_ : "";
  const bool known = !list->value.empty();
  setEnabled("cmdImport", known);
  notifyChanged();
}

bool ImportRcDialog::loadFile(const std::string& path, ui::UiPort& ui) {
  // Read beside the drawing shown, which stays when the file cannot be used.
  std::unique_ptr<cad::Document> doc = readForDialog(path, loadStructDrawing, "clsCmdImportRCFile RCFileLoad", ui);
  if (!doc) return false;
  std::vector<StructFloor> floors = structFloors(*doc, floorNameLines(path));
  if (floors.empty()) {
    ui.message({"図面に階の画層がありません。", "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    return false;
  }
  owned_ = std::move(doc);
  drawing_ = owned_.get();
  path_ = path;
  setValue("txtFile", path);
  setFloors(std::move(floors));
  return true;
}

void ImportRcDialog::restoreSettings() {
  const std::string file = settingsFile();
  // The floor entry is chosen once a drawing with that floor is there (setFloors).
  savedFloor_ = document::profileRead(file, kSection, "0");
  // Numbers as typed; anything else reads as 0, and a field never saved keeps its default.
  for (int k = 0; k < 6; ++k) {
    const std::string saved = document::profileRead(file, kSection, std::to_string(k + 1));
    double v = 0;
    // Example: a saved "abc" fails toNumber and becomes "0"; a missing key reads as "" and the
    // field keeps its default.
    if (!saved.empty()) setValue(kNumbers[k], toNumber(saved, v) ? saved : "0");
  }
}

void ImportRcDialog::saveSettings() const {
  const std::string file = settingsFile();
  bool ok = document::profileWriteRaw(file, kSection, "0", value("cmbFloorList"));
  // `&& ok` comes after the write, so every key is still written after one write fails.
  for (int k = 0; k < 6; ++k) ok = document::profileWriteRaw(file, kSection, std::to_string(k + 1), value(kNumbers[k])) && ok;
  if (!ok) diag::Com_ErrorLog("frmCmdImportRCFile Formdata WriteFail");
}

void ImportRcDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name == "cmbFloorList") {
    bool known = false;
    // Only an exact match with a listed entry enables "インポート".
    for (const StructFloor& fl : floors_) known = known || fl.entry == f.value;
    setEnabled("cmdImport", known);
    notifyChanged();
  }
}

bool ImportRcDialog::layerShown(int layer) const {
  int floor = -1;
  std::string entry;
  // Example: floor layer 7 shows layers 0 to 3, 6 and 7. With no floor chosen, GetLayerNo fails
  // and only 0 to 3 show.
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
  if (b.name == "cmdFile") {
    // Returning false keeps the dialog open; a file that fails to load leaves the previous drawing
    // and floors.
    if (auto chosen = askAnotherFile(ui, path_, kRcFileFilter)) loadFile(*chosen, ui);
    return false;
  }
  // Any other button, such as "キャンセル" or closing, ends the dialog with ok_ false.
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
  // All six numbers are checked, the four hidden ones too; text that is not a number, or a
  // negative value, keeps the dialog open.
  for (const char* n : kNumbers) {
    double v = 0;
    if (!toNumber(value(n), v) || v < 0) {
      ui.message({"数値を入力してください。", "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
      return false;
    }
  }
  // Set only after every check passes; before the first successful import GetConvertInfo gives 0
  // and 0.
  toNumber(value("imMinAreaSize"), min_);
  toNumber(value("imMaxAreaSize"), max_);
  saveSettings();
  ok_ = true;
  return true;
}

bool clsCmdImportRCFile::Execute(cmd::ViewWindowModel& form) {
  std::string folder, path;
  // Execute returns true on every path, and ends the command without importing when no file is
  // chosen.
  if (!beginImport(form, kRcFileFilter, folder, path)) return true;

  // A file that cannot be used is told, and the dialog opens empty to choose another.
  ImportRcDialog dlg;
  dlg.loadFile(path, ui::port());
  ui::port().dialog(dlg);
  int layer = 0;
  std::string entry;
  // Both are needed: the dialog may close with "インポート" only while a listed floor is chosen, but
  // cancelling leaves IsOK false.
  if (!dlg.IsOK() || !dlg.GetLayerNo(layer, entry)) return true;
  double dMin = 0, dMax = 0;
  dlg.GetConvertInfo(dMin, dMax);

  StructRooms rooms;
  {
    ui::BusyCursor busy;
    bool cancelled = false;
    ui::port().progressShowCancellable("領域を抽出しています。");
    // The callback returns whether extraction should go on: false once the progress is cancelled.
    rooms = structRooms(dlg.drawing(), layer, dMin, dMax, [](int pct) {
      ui::port().progressUpdate(pct);
      ui::port().processEvents();
      return !ui::port().progressCancelled();
    }, &cancelled);
    // Hidden before the cancel check, so the progress closes either way; the busy cursor ends with
    // this block.
    ui::port().progressHide();
    if (cancelled) return true;
  }
  // rooms.axes == 0 tells that the floor has no wall axes at all, apart from there being no closed
  // region in the size range.
  if (rooms.outlines.empty()) {
    // Nothing would be made but an underlay: the open drawing stays as it is.
    ui::MsgBox(rooms.axes == 0 ? "この階に壁の芯線がありません。" : "条件に合う閉じた領域がありません。", ui::Buttons::Ok,
               "", ui::Icon::Information);
    return true;
  }
  std::string stair;
  // If several floors share the layer, the last one's name is used.
  for (const StructFloor& f : dlg.floors())
    if (f.layer == layer) stair = f.name;
  // The floor field of a room record holds 17 bytes of code page 932 (and its end).
  const int bytes = cad::sjisLength(stair);
  // A negative length is refused too; a name of exactly kStairBytes bytes is refused, leaving room
  // for the end.
  if (bytes < 0 || bytes >= document::room::kStairBytes) {
    ui::MsgBox("階の名前「" + stair + "」は部屋の階に使えません。階情報.CSVを確認してください。", ui::Buttons::Ok, "エラー");
    return true;
  }
  // Set only after every check, so a refused import leaves the project folder as it was.
  setProjectFolder(folder);
  finishImport(form, buildWithProgress([&](const Progress& p) {
    return buildStructPlan(form, dlg.drawing(), layer, rooms.outlines, stair, p);
  }));
  return true;
}

}  // namespace import
