#pragma once
// The drawing copy (55): the open drawing written under another name, with its takeoff data file,
// while the open drawing, its name and folder stay as they are. The copy's rooms may be given
// another floor on the way.
#include <functional>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/ui/DialogModel.h"

namespace cad {
class CadControl;
class Document;
}  // namespace cad

namespace document {

inline constexpr int16_t kCmdFileCopy = 55;
inline constexpr const char* kCopySaveQuestion = "作業中の図面を保存しますか？";
inline constexpr const char* kCopySaveTitle = "保存確認";
// Asked when the copy replaces a drawing whose takeoff data file lies beside it and the copy's
// own data file was not chosen: yes writes the copy's, no removes the old one, cancel stops.
inline constexpr const char* kOldDataQuestion =
    "コピー先の図面の計算ファイルが残っています。コピーした図面の計算ファイルに書き換えますか?\n"
    "(いいえ: 計算ファイルを削除します)";

// Writer of a takeoff data file for any drawing view to a path (the copy's file beside the
// copy); installed by the finish-takeoff subsystem. Without one the copy has no data file.
using TakeoffDataWriter = std::function<bool(const cad::CadControl& view, const std::string& path, std::string& error)>;
void setTakeoffDataWriter(TakeoffDataWriter w);

// "図面コピー": the floor of the copy's rooms ("新しいファイルの階", the floors of the master
// file's "C" rows and the floor the rooms have now) and whether the takeoff data file is written
// beside the copy.
class FileCopyDialog : public ui::DialogModel {
 public:
  // `current` is preselected, so OK without a change leaves the floors as they are.
  FileCopyDialog(const std::vector<std::string>& masterLines, const std::string& current);
  std::string floor() const { return value("cboStair"); }
  bool withTakeoffFile() const { return checked("chkCalcFile"); }
};

// The floor of the first room of the drawing that is not "GG" or "ZZ" ("" when there is none).
std::string firstRoomFloor(const cad::Document& doc);
// Gives every room not on "GG" or "ZZ" the floor, unless the first of them has it already.
// Returns the number of rooms rewritten, or -1 when a record cannot be read or written.
int rewriteRoomFloors(cad::Document& doc, const std::string& floor);

// The copy as the command makes it; false when it stopped (cancelled, or a failure the user was
// told about).
bool IO_FileCopy(cmd::ViewWindowModel& form);

class clsCmdFileCopy : public cmd::InstantCommand {
 public:
  clsCmdFileCopy() : cmd::InstantCommand(true) {}
  bool Execute(cmd::ViewWindowModel& form) override {
    IO_FileCopy(form);
    return true;
  }
};

}  // namespace document
