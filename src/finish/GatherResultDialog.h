#pragma once
// The result dialog "計測結果確認" (frmCmdGather_3): the room, the finish, the measured value and
// its formula. Editing the formula re-evaluates it at once; "次の仕上" (1), "連続拾い" (2) and
// "終了" (0) need a numeric result, "ｷｬﾝｾﾙ" (3) always closes.
#include <string>

#include "engine/ui/DialogModel.h"
#include "finish/GatherValues.h"

namespace finish {

namespace gatherret {
constexpr int End = 0, Next = 1, Continue = 2, Cancel = 3;
}

class GatherResultDialog : public ui::DialogModel {
 public:
  GatherResultDialog();
  void SetData(const std::string& partCode, const std::string& finishCode, const std::string& stair, int roomNo,
               const std::string& roomName, ValueKind kind, const std::string& formula, int decimals);
  // The finish as the table shows it: list code, place, material, standard, unit (tab-separated).
  void showFinish(const FinishRow& row);
  // The unit shown beside the value ("㎡", "m", "か所", ...).
  void showUnit(const std::string& unit) { setValue("lblUnit", unit); }
  // "連続拾い" is offered only where an item can take further pieces.
  void allowContinue(bool on) { setEnabled("cmdRet(2)", on); }
  const GatherResultModel& outcome() const { return model_; }

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  GatherResultModel model_;
};

}  // namespace finish
