/*
 * Runs the "基本情報" dialog over the open drawing's header fields and its OpenDrawing record. onLoad
 * resets the result and fills the fields through LoadData. onButton checks the input on OK and
 * then calls SaveData, which writes the header back, settles the drawing's file name, records the
 * drawing through IO_WriteZumenFile and retitles the window. newDocument_ is set while the drawing
 * holds no measurements: the mode options stay enabled and Cancel is refused until a name is
 * given. ret_ is true only after SaveData succeeded.
 */
#include "document/lifecycle/FileDataDialog.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "cad/TextCodec.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/DocumentRecords.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/TextBudget.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace ua = engine::ua;

namespace {
// Strips leading and trailing blanks from header text. A text made only of blanks gives an empty
// string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t　");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}
// 15 significant digits in the stream's default format, so 2800.0 shows as "2800" and 2.8 as
// "2.8", without float noise.
std::string number(double v) {
  std::ostringstream os;
  os.precision(15);
  os << v;
  return os.str();
}
}  // namespace

FileDataDialog::FileDataDialog(cmd::ViewWindowModel& form) : ui::DialogModel("frmFileData", "基本情報"), form_(form) {
  addField({"lblConstruction", "工事名称", ui::FieldKind::Label, "", {}, "", true, true, 0});
  addField({"txtFileName", "図面名称", ui::FieldKind::Text, "", {}, "", true, true, 0});
  addField({"txtMemo", "備考", ui::FieldKind::Text, "", {}, "", true, true, 0}).multiLine = true;
  addField({"imnRoomHeight", "階高", ui::FieldKind::Number, "", {}, "", true, false, 0});
  // Both options share the group "mode". The plan option starts checked ("1"), and LoadData sets
  // both anyway.
  addField({"optMode(0)", "平面図モード", ui::FieldKind::Option, "1", {}, "mode", true, false, 0});
  addField({"optMode(1)", "立面図モード", ui::FieldKind::Option, "0", {}, "mode", true, false, 0});
  // The header keeps each text with its terminator inside the field.
  ui::limitTextFields(*this, {{"txtFileName", ua::kFileNameBytes - 1}, {"txtMemo", ua::kMemoBytes - 1}});
  addButton({"cmdRet", "OK", 1, true, false, true, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, false});
}

// Layers named "Area", "Leng" or "Part" that the drawing lacks are skipped. A drawing without
// them, or without lines, polylines or arcs on them, gives false.
bool FileDataDialog::IsGatherExist() const {
  const cad::Document& doc = form_.CBView.doc();
  std::set<int> layers;
  for (const char* n : {"Area", "Leng", "Part"}) {
    int l = doc.layerByName(n);
    if (l >= 0) layers.insert(l);
  }
  // Returns at the first matching element. Other element types, such as text, on these layers do
  // not count.
  for (const auto& [no, e] : doc.elements())
    if (layers.count(e.attr.layer) &&
        (e.type == cad::ElmType::Line || e.type == cad::ElmType::Poly || e.type == cad::ElmType::Arc))
      return true;
  return false;
}

bool FileDataDialog::LoadData() {
  const cad::Document& doc = form_.CBView.doc();
  const OpenDrawing& od = openDrawing();
  // Only a drawing without measurements may still switch between plan and elevation mode.
  newDocument_ = !IsGatherExist();
  setEnabled("optMode(0)", newDocument_);
  setEnabled("optMode(1)", newDocument_);
  // Stored mode 1 is elevation. Any other value, 0 included, shows as plan.
  bool elevation = doc.GetUserAreaInt(ua::FDR_SYSTEM_MODE) == 1;
  setValue("optMode(0)", elevation ? "0" : "1");
  setValue("optMode(1)", elevation ? "1" : "0");
  setValue("lblConstruction", od.construction);
  std::string name = trim(doc.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME));
  // The open file's name, minus its last four characters (".FDR"), wins over the header text:
  // "1F.FDR" shows as "1F".
  if (od.fileName.size() > 4) name = od.fileName.substr(0, od.fileName.size() - 4);
  setValue("txtFileName", name);
  // A drawing that already has a name keeps it. Only an unnamed one can type a name, and only then
  // does onButton ask about overwriting.
  setEnabled("txtFileName", name.empty());
  setValue("imnRoomHeight", number(doc.GetUserAreaDouble(ua::FDR_SYSTEM_ROOMHEIGHT)));
  setValue("txtMemo", doc.GetUserAreaStr(ua::FDR_SYSTEM_MEMO));
  return true;
}

void FileDataDialog::onLoad(ui::UiPort&) {
  // Cleared first, so a dialog closed without a completed OK reports no change.
  ret_ = false;
  if (!LoadData()) diag::Com_ErrorLog("frmFileData Form_Load LoadData FuncFail");
}

bool FileDataDialog::SaveData() {
  cad::Document& doc = form_.CBView.doc();
  OpenDrawing& od = openDrawing();
  // The reverse of LoadData: plan is stored as 0 and elevation as 1.
  bool plan = checked("optMode(0)");
  if (!doc.SetUserAreaInt(ua::FDR_SYSTEM_MODE, plan ? 0 : 1)) {
    diag::Com_ErrorLog("frmFileData SaveData SetUserAreaInt(FDR_SYSTEM_MODE) MethodFail");
    return false;
  }
  // The main window's mode buttons and menus follow only when a shell exists. Without one, only
  // the document changes.
  if (cmd::hasShell()) {
    cmd::frmMain().Din_SetModeButtons(plan ? 0 : 2);
    cmd::frmMain().SetMenuVisible(plan ? 1 : 3);
  }
  std::string name = value("txtFileName");
  if (!setHeaderText(doc, ua::FDR_SYSTEM_FILENAME, name)) {
    diag::Com_ErrorLog("frmFileData SaveData SetUserAreaStr(FDR_SYSTEM_FILENAME) MethodFail");
    return false;
  }
  // An opened drawing keeps the file it lies in; a new name takes the spelling of a file of that
  // name already in the folder (the one the overwrite question was about).
  const std::string stem = od.fileName.size() > 4 ? od.fileName.substr(0, od.fileName.size() - 4) : std::string();
  if (stem != name) od.fileName = drawingFileIn(od.folder, name);
  // An empty or unreadable height is stored as 0. onButton refuses an empty field before SaveData
  // runs.
  if (!doc.SetUserAreaDouble(ua::FDR_SYSTEM_ROOMHEIGHT, doubleValue("imnRoomHeight", 0))) {
    diag::Com_ErrorLog("frmFileData SaveData SetUserAreaDouble(FDR_SYSTEM_ROOMHEIGHT) MethodFail");
    return false;
  }
  if (!setHeaderText(doc, ua::FDR_SYSTEM_MEMO, value("txtMemo"))) {
    diag::Com_ErrorLog("frmFileData SaveData SetUserAreaStr(FDR_SYSTEM_MEMO) MethodFail");
    return false;
  }
  // A failed record of the drawing is only logged. The header changes above stay and the dialog
  // still succeeds.
  if (!IO_WriteZumenFile(doc)) diag::Com_ErrorLog("frmFileData SaveData IO_WriteZumenFile FuncFail");
  // The caption follows the file name settled above, so a renamed new drawing shows its future
  // path.
  form_.setCaption(withSlash(od.folder) + od.fileName);
  return true;
}

bool FileDataDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Every rejected input below returns false. true comes only from Cancel on an existing drawing
  // or from a completed save.
  if (b.name == "cmdCancel") {
    if (newDocument_) {
      ui.message({"新規作成時は図面名称を入力し、OKﾎﾞﾀﾝを押してください。", "", ui::Buttons::Ok, ui::Icon::None, 0});
      return false;
    }
    ret_ = false;
    return true;
  }
  const ui::DialogField* nameField = field("txtFileName");
  std::string name = value("txtFileName");
  // The drawing name becomes a file name: a plain name only, and one the records can hold.
  if (!name.empty() && (!isSafeName(name) || name.find_first_of("\\/:*?\"<>|") != std::string::npos)) {
    ui.message({"図面名称にはファイル名に使えない文字を含めることはできません。", "Check", ui::Buttons::Ok,
                ui::Icon::Exclamation, 0});
    return false;
  }
  // sjisLength is negative for text Shift_JIS cannot hold. The field keeps a terminator, so a
  // field of N bytes takes at most N−1 bytes of text.
  int bytes = cad::sjisLength(name);
  if (bytes < 0 || bytes + 1 > ua::kFileNameBytes) {
    ui.message({"図面名称が長すぎるか、使用できない文字を含んでいます。", "Check", ui::Buttons::Ok,
                ui::Icon::Exclamation, 0});
    return false;
  }
  // The memo takes the same check as the name, against its own field size.
  if (cad::sjisLength(value("txtMemo")) < 0 ||
      cad::sjisLength(value("txtMemo")) + 1 > ua::kMemoBytes) {
    ui.message({"備考が長すぎるか、使用できない文字を含んでいます。", "Check", ui::Buttons::Ok,
                ui::Icon::Exclamation, 0});
    return false;
  }
  // Asked only when the name is editable and a folder is known. A drawing that already has a name
  // is never asked about its own file.
  if (nameField && nameField->enabled && !name.empty()) {
    // Matched without regard to case: "c" finds "C.fdr" as the file it would replace.
    if (!openDrawing().folder.empty() && fileExists(openDrawing().folder, name + ".FDR")) {
      if (ui.message({"指定したﾌｧｲﾙは存在します。上書きしてもいいですか?", "", ui::Buttons::OkCancel,
                      ui::Icon::None, 0}) != ui::Answer::Ok)
        return false;
    }
  }
  // An empty name gets through the checks above (it is excluded at the first, and its length is
  // 0), so it is refused here.
  if (name.empty()) {
    ui.message({"図面名の入力は必須です", "Check", ui::Buttons::Ok, ui::Icon::None, 0});
    return false;
  }
  if (value("imnRoomHeight").empty()) {
    ui.message({"階高の入力は必須です", "Check", ui::Buttons::Ok, ui::Icon::None, 0});
    return false;
  }
  // On failure ret_ stays false. Header values written before the failing step are kept in the
  // document.
  if (!SaveData()) {
    diag::Com_ErrorLog("frmFileData cmdRet_Click SaveData FuncFail");
    return false;
  }
  ret_ = true;
  return true;
}

}  // namespace document
