#pragma once
// "基本情報" (frmFileData): the drawing information of the open drawing — construction name,
// drawing name and memo (storey height and drawing mode are kept but not shown).
#include "cad/CadControl.h"
#include "engine/ui/DialogModel.h"

namespace cmd {
class ViewWindowModel;
}

namespace document {

class FileDataDialog : public ui::DialogModel {
 public:
  explicit FileDataDialog(cmd::ViewWindowModel& form);
  // True when the drawing already holds measurements (then the mode cannot change).
  bool IsGatherExist() const;
  bool LoadData();
  bool SaveData();
  bool GetDlgRet() const { return ret_; }
  bool isNewDocument() const { return newDocument_; }

  void onLoad(ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  cmd::ViewWindowModel& form_;
  bool newDocument_ = false;
  bool ret_ = false;
};

}  // namespace document
