#pragma once
// Command 70 "文字サイズ変更": the labels the takeoff draws (room edge numbers and lengths, room
// names, length numbers and lengths) are collected by picks and windows, and Enter gives them all
// one size in the dialog "文字サイズ変更" (frmCmdStringChg).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "engine/ui/DialogModel.h"

namespace annotation {

inline constexpr int16_t kCmdStringChg = 70;
inline constexpr const char* kPromptSizePick = "サイズ変更を行う文字を選択してください。ENTER：確定";
inline constexpr const char* kPromptSizeWindow = "選択領域の終点を指定してください";

// Layers whose texts the command resizes.
const std::vector<std::string>& textSizeLayers();

class StringSizeDialog : public ui::DialogModel {
 public:
  StringSizeDialog();
  // gnRet: 1 after OK.
  int gnRet() const { return closed() && result() == 1 ? 1 : 0; }
  double size() const { return doubleValue("txtSize(0)"); }
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
};

class clsCmdStringChg : public cmd::Command {
 public:
  clsCmdStringChg();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  const std::vector<int32_t>& collected() const { return texts_; }

 private:
  void collect(cmd::ViewWindowModel& form, const std::vector<int32_t>& texts);
  int mode_ = 0;  // 0 picks, 1 second corner of a window
  double x0_ = 0, y0_ = 0;
  std::vector<int32_t> texts_;
};

void registerStringSizeCommand(cmd::CommandTable& table);

}  // namespace annotation
