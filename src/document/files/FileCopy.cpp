/*
 * Copies the open drawing under a new name without touching it. After an optional save, the target
 * is chosen through chooseSavePath, a scratch CadControl takes a copy of the plan's contents, and
 * FileCopyDialog sets the floor of its rooms. writeStaged then writes the drawing and, optionally,
 * the takeoff data file. forEachRoom is the one walk over rooms, shared by firstRoomFloor and
 * rewriteRoomFloors. The data writer is a function-local static set by setTakeoffDataWriter; while
 * it is empty, only the drawing is written.
 */
#include "document/files/FileCopy.h"

#include <algorithm>
#include <filesystem>

#include "cad/CadControl.h"
#include "cad/TextCodec.h"
#include "document/files/DrawingFiles.h"
#include "document/files/FileChooser.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace fs = std::filesystem;

namespace {

TakeoffDataWriter& dataWriter() {
  static TakeoffDataWriter w;
  return w;
}

// Room group elements of the layer "Room" in layer order, with their records.
template <class F>
bool forEachRoom(const cad::Document& doc, F&& f) {
  const int layer = doc.layerByName(engine::layer::Room);
  // A drawing without the room layer has no rooms, which is not a failure.
  if (layer < 0) return true;
  for (int32_t e : doc.LayerElements(layer)) {
    const cad::Element* el = doc.DrawElement(e);
    if (!el || el->type != cad::ElmType::Group) continue;
    RoomRecord r;
    // An unreadable record ends the walk with false; a callback returning false ends it early with
    // true.
    if (!IO_GetRoomData(doc, e, r)) return false;
    if (r.cStair == "GG" || r.cStair == "ZZ") continue;
    if (!f(e, r)) break;
  }
  return true;
}

// Logs and beeps; callers write "return stop(...), false" to leave with false.
void stop(const char* diagnostic) {
  diag::Com_ErrorLog(diagnostic);
  engine::Com_Beep();
}

}  // namespace

void setTakeoffDataWriter(TakeoffDataWriter w) { dataWriter() = std::move(w); }

FileCopyDialog::FileCopyDialog(const std::vector<std::string>& masterLines, const std::string& current)
    : ui::DialogModel("frmFileCopy", "図面コピー") {
  std::vector<std::string> floors;
  for (const std::string& line : masterLines) {
    if (line.rfind("C\t", 0) != 0) continue;
    const size_t end = line.find('\t', 2);
    // The floor is the text between the first and second tab: "C\t2F\tx" gives "2F", and "C\t3F"
    // without a second tab gives "3F".
    floors.push_back(line.substr(2, end == std::string::npos ? std::string::npos : end - 2));
  }
  // The current floor is offered first when the master file lacks it, even when it is empty
  // because there are no rooms.
  if (std::find(floors.begin(), floors.end(), current) == floors.end()) floors.insert(floors.begin(), current);
  addField({"cboStair", "新しいファイルの階", ui::FieldKind::Combo, current, floors});
  addField({"chkCalcFile", "計算ファイルもコピーする", ui::FieldKind::Check, "1"});
  addButton({"cmdOK", "OK", 1, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true});
}

std::string firstRoomFloor(const cad::Document& doc) {
  std::string floor;
  forEachRoom(doc, [&](int32_t, const RoomRecord& r) {
    floor = r.cStair;
    return false;
  });
  return floor;
}

int rewriteRoomFloors(cad::Document& doc, const std::string& floor) {
  std::vector<std::pair<int32_t, RoomRecord>> rooms;
  if (!forEachRoom(doc, [&](int32_t e, const RoomRecord& r) {
        rooms.emplace_back(e, r);
        return true;
      }))
    return -1;
  // Only the first room's floor is compared: when it already equals the chosen one, no room is
  // rewritten and 0 is returned.
  if (rooms.empty() || rooms.front().second.cStair == floor) return 0;
  for (auto& [e, r] : rooms) {
    r.cStair = floor;
    // A failed write returns -1 with earlier rooms already changed, which only touches the scratch
    // document.
    if (!IO_SetRoomData(doc, e, r)) return -1;
  }
  return int(rooms.size());
}

bool IO_FileCopy(cmd::ViewWindowModel& form) {
  OpenDrawing& od = openDrawing();
  // 1. The open drawing and its data file are saved first when the user wants.
  const ui::Answer a = ui::MsgBox(kCopySaveQuestion, ui::Buttons::YesNoCancel, kCopySaveTitle, ui::Icon::Question);
  if (a == ui::Answer::Cancel) return false;
  if (a == ui::Answer::Yes) {
    if (!saveDrawingFile(form, od.path())) return stop("IO_FileCopy SaveFile MethodFail"), false;
    if (!writeTakeoffFile(form)) return stop("IO_FileCopy Gather_CalcFileOut FuncFail"), false;
  }
  form.giveFocus(form.GetActiveCB());

  // 2. Where the copy goes: the name is final (".fdr" added) before an existing drawing is replaced.
  SaveRequest where;
  where.file.title = "新しいファイルの保存";
  where.file.directory = od.folder;
  where.file.fileName = od.fileName;
  where.file.filter = "図面ファイル(*.fdr) (*.fdr *.FDR)";
  where.file.defaultSuffix = "fdr";
  where.extensions = {".fdr"};
  where.accept = [&](const std::string& path) {
    if (samePath(path, od.path())) {
      ui::MsgBox("作業中の図面にはコピーできません。別のファイル名を指定してください。", ui::Buttons::Ok, {},
                 ui::Icon::Exclamation);
      return false;
    }
    const std::string name = drawingBaseName(fileNameOf(path));
    if (!isDrawingName(name)) {
      ui::MsgBox("図面名「" + name + "」はファイル名に使えません。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      return false;
    }
    return true;
  };
  const auto chosen = chooseSavePath(where);
  if (!chosen) return false;
  const std::string target = *chosen;
  const std::string name = drawingBaseName(fileNameOf(target));

  // 3. The copy is made in a scratch view, never in the open drawing.
  const cad::Document& plan = form.CBView.doc();
  cad::CadControl scratch;
  // Every later edit goes to this copy, so the open drawing keeps its rooms' floors and its name.
  scratch.doc().replaceContents(cad::DocContents(plan.contents()));

  // Loaded before masterLines() is read for the floor list.
  loadMasterFile(od.folder);  // its floors offered, and the value kinds of the copy's data file
  FileCopyDialog dlg(masterLines(), firstRoomFloor(scratch.doc()));
  ui::port().dialog(dlg);
  if (dlg.result() != 1) return false;
  if (rewriteRoomFloors(scratch.doc(), dlg.floor()) < 0) {
    diag::Com_ErrorLog("IO_FileCopy IO_SetRoomData FuncFail");
    ui::MsgBox("部屋の階を書き換えられませんでした。", ui::Buttons::Ok, {}, ui::Icon::Critical);
    return false;
  }
  // The copy records its own drawing name, taken from the target file name.
  scratch.doc().SetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME, name);

  // 4. Drawing and data file are written beside their targets and renamed into place together.
  std::vector<StagedFile> files;
  // The writer gets a temporary path from writeStaged and shows progress while the scratch
  // document saves there.
  files.push_back({target, [&](const std::string& tmp, std::string& error) {
                     ui::port().progressShow("データ保存中です。");
                     const bool ok = scratch.doc().SaveFile(tmp, [](int pct) {
                       ui::port().progressUpdate(pct);
                       ui::port().processEvents();
                     });
                     ui::port().progressHide();
                     if (!ok) error = scratch.doc().lastError();
                     return ok;
                   }});
  // A drawing copied over keeps no data file of the drawing it replaces: the user chooses between
  // the copy's data file and none.
  const std::string dataPath = folderOf(target) + takeoffDataFileName(name);
  std::error_code ec;
  bool withData = dlg.withTakeoffFile(), dropOldData = false;
  // The question is asked only when the data file was not checked and one lies beside the target.
  if (!withData && fs::is_regular_file(dataPath, ec)) {
    const ui::Answer a = ui::MsgBox(dataPath + "\n" + kOldDataQuestion, ui::Buttons::YesNoCancel, kCopySaveTitle,
                                    ui::Icon::Question);
    if (a == ui::Answer::Cancel) return false;
    withData = a == ui::Answer::Yes;
    // The old data file is removed after No, and also after Yes when no writer is installed, since
    // the copy then has no data file to replace it: with no writer, Yes and No end alike.
    dropOldData = !withData || !dataWriter();
  }
  if (withData && dataWriter())
    files.push_back({dataPath, [&](const std::string& tmp, std::string& error) {
                       return dataWriter()(scratch, tmp, error);
                     }});
  std::string failed, error;
  if (!writeStaged(files, failed, error)) {
    diag::Com_ErrorLog("IO_FileCopy SaveFile MethodFail");
    ui::MsgBox("図面のコピーに失敗しました。\n" + failed + (error.empty() ? "" : "\n" + error), ui::Buttons::Ok, {},
               ui::Icon::Critical);
    return false;
  }
  // The old data file goes only after the staged write succeeded, so a failed copy leaves it in
  // place.
  if (dropOldData && !fs::remove(dataPath, ec)) {
    ui::MsgBox("前の図面の計算ファイルを削除できませんでした。\n" + dataPath + (ec ? "\n" + ec.message() : ""),
               ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return false;
  }
  return true;
}

}  // namespace document
