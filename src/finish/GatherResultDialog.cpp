/*
 * Shows one measured result and lets its formula be edited before the choice of what to do next.
 * SetData fills the room and finish labels and hands the value kind, formula and decimals to a
 * GatherResultModel, whose valueText is shown. Each edit of the formula goes back to the model and
 * refreshes the shown value. A button press first checks the formula's byte budget, except for
 * Cancel, and then the model's press decides whether the dialog closes; when it refuses, the
 * model's message is shown.
 */
#include "finish/GatherResultDialog.h"

#include "engine/ui/TextBudget.h"
#include "engine/ui/UiPort.h"

namespace finish {

GatherResultDialog::GatherResultDialog() : ui::DialogModel("frmCmdGather_3", "計測結果確認") {
  addField({"lblStair", "階", ui::FieldKind::Label});
  addField({"lblRoomNo", "部屋NO", ui::FieldKind::Label});
  addField({"lblRoomName", "部屋名", ui::FieldKind::Label});
  addField({"lblFinish", "仕上", ui::FieldKind::Label});
  addField({"grdFinish", "仕上表", ui::FieldKind::Label});
  addField({"txtCulValue", "計測結果", ui::FieldKind::Label});
  addField({"lblUnit", "単位", ui::FieldKind::Label});
  addField({"txtCulFormula", "計算式", ui::FieldKind::Text});
  addButton({"cmdRet(1)", "次の仕上", gatherret::Next, true});
  addButton({"cmdRet(2)", "連続拾い", gatherret::Continue});
  addButton({"cmdRet(0)", "終了", gatherret::End});
  addButton({"cmdRet(3)", "ｷｬﾝｾﾙ", gatherret::Cancel, false, true});
}

void GatherResultDialog::SetData(const std::string& partCode, const std::string& finishCode, const std::string& stair,
                                 int roomNo, const std::string& roomName, ValueKind kind, const std::string& formula,
                                 int decimals) {
  setValue("lblStair", stair);
  setValue("lblRoomNo", std::to_string(roomNo));
  setValue("lblRoomName", roomName);
  // The two codes are joined with no separator between them.
  setValue("lblFinish", partCode + finishCode);
  // The model must hold the formula before valueText can be read from it.
  model_.SetData(kind, formula, decimals);
  setValue("txtCulFormula", formula);
  setValue("txtCulValue", model_.valueText());
}

void GatherResultDialog::showFinish(const FinishRow& r) {
  setValue("grdFinish", finishRowText(r));
}

void GatherResultDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  // Only the formula is editable; changes to any other field are ignored.
  if (f.name != "txtCulFormula") return;
  model_.setFormula(f.value);
  setValue("txtCulValue", model_.valueText());
  notifyChanged();
}

bool GatherResultDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // The formula goes into a 1024-byte field of the takeoff record.
  if (b.code != gatherret::Cancel && !ui::checkTextBudgets(*this, {{"txtCulFormula", 1024}}, ui)) return false;
  std::string message;
  if (model_.press(b.code, message)) return true;
  ui.message({message, "Chkeck", ui::Buttons::Ok, ui::Icon::Exclamation});
  return false;
}

}  // namespace finish
