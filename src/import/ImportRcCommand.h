#pragma once
// Command 47 "RC取り込み(&R)...": a new plan from a structural drawing (.KDR, .K6R). The dialog
// "RCファイルインポート" chooses the floor and the room size; the rooms are traced on the floor's
// wall axes, cut back to the inner wall faces, and become rooms "Room_#" on that floor over the
// floor's drawing as underlay; the plan is named in the drawing-data dialog and saved with its
// takeoff data file in the project folder.
#include <memory>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "engine/ui/DialogModel.h"
#include "import/StructImport.h"

namespace import {

inline constexpr int kCmdImportRCFile = 47;

inline constexpr const char* kRcFileFilter = "RC図面ファイル(KDR・K6R) (*.KDR *.kdr *.K6R *.k6r)";

// "RCファイルインポート" (frmCmdImportRCFile). Its settings (the floor entry, the two size fields
// and four more kept for the file) live in "Formdata.ini" of the program folder, section
// "frmCmdImportRCFile", keys "0" … "6"; restored when the dialog is made, written on "インポート".
// The saved floor is chosen again in every drawing that has it.
class ImportRcDialog : public ui::DialogModel {
 public:
  // Over a drawing the caller holds, with its floors.
  ImportRcDialog(const cad::Document& drawing, std::vector<StructFloor> floors);
  // Over the drawing of a file loaded with loadFile (empty, without floors, until one loads).
  ImportRcDialog();

  // Loads a structural drawing and its floors. A file that cannot be read ("ファイルの読み込みに
  // 失敗しました。") or has no floor layers ("図面に階の画層がありません。") is told and the
  // drawing shown before stays; "ファイル..." ("cmdFile") asks for another.
  bool loadFile(const std::string& path, ui::UiPort& ui);
  // The file of the drawing shown ("" for a drawing given by the caller or none loaded).
  const std::string& path() const { return path_; }

  bool IsOK() const { return ok_; }
  // The chosen floor layer and its entry; false when none is chosen.
  bool GetLayerNo(int& nLayerNo, std::string& cLayerName) const;
  // Minimum and maximum room size of the last "インポート".
  bool GetConvertInfo(double& dMin, double& dMax) const;
  const std::vector<StructFloor>& floors() const { return floors_; }
  // The preview shows the layers common to every floor (0 … 3) and, once a floor is chosen, that
  // floor's two layers.
  bool layerShown(int layer) const;
  const cad::Document& drawing() const { return *drawing_; }

  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  explicit ImportRcDialog(std::unique_ptr<cad::Document> drawing);
  void setFloors(std::vector<StructFloor> floors);
  void restoreSettings();
  void saveSettings() const;
  const cad::Document* drawing_ = nullptr;
  std::unique_ptr<cad::Document> owned_;  // the drawing of loadFile
  std::string path_;
  std::string savedFloor_;
  std::vector<StructFloor> floors_;
  double min_ = 0, max_ = 0;
  bool ok_ = false;
};

class clsCmdImportRCFile : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

}  // namespace import
