/*
 * Runs the spot command in two phases that share marks_ and rec_. In phase 0, each left click
 * places a mark, step-back deletes the last mark, and Enter shows the marks and runs the spot
 * dialog in confirm. The dialog's return code then builds the group, goes back to placing, or
 * switches to phase 1. In phase 1, RemovalPass deletes marks and then reopens the dialog. Execute
 * must run first, because it sets main_, which placing and the destructor use. rec_ keeps its
 * number and values across passes, so each reopening of the dialog shows the previous answers.
 */
#include "lengthspot/spot/SpotCommand.h"

#include <algorithm>

#include "area/rooms/RoomTypeFrame.h"
#include "area/rooms/Rooms.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/AutoColor.h"
#include "engine/layers/Beep.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/common/MeasureGroup.h"
#include "lengthspot/length/Lengths.h"
#include "lengthspot/spot/SpotEditDialog.h"
#include "lengthspot/spot/SpotMarks.h"

namespace lengthspot {

namespace {
const char* const kPromptRemove = "削除する箇所を指定してください。終了時はEnterを押してください。ESCでコマンドを終了します。";
const char* const kPromptConfirm = "箇所定義結果を確認してください。";
}  // namespace

// Removal picks only on the Spot layer and asks the delete question before deleting.
clsCmdSpot::clsCmdSpot() : removal_(engine::layer::Spot, PickOptions{}, kQuestionDeleteSpot, false) {
  bInterrupt = false;
  bContinue = true;
}

clsCmdSpot::~clsCmdSpot() {
  // The main window is restored only if it is still the one that Execute disabled.
  if (!main_ || !cmd::hasShell() || &cmd::frmMain() != main_) return;
  cmd::Command* top = cmd::shell().manager.top();
  // If another spot command sits on top of the stack, the panel and the pointer input are left to
  // it.
  if (top && top != this && dynamic_cast<clsCmdSpot*>(top)) return;
  area::hideRoomTypeFrame(*main_);
  main_->SetEnable();
  cmd::CmdSetPointerInput(0);
}

bool clsCmdSpot::Execute(cmd::ViewWindowModel& form) {
  main_ = &cmd::frmMain();
  cmd::CmdSetPointerInput(1);
  // Only "色自動" of the input-method panel applies to marks.
  area::showRoomTypeFrame(*main_);
  main_->SetDisable();
  main_->setRoomTypeArcEnabled(false);
  // The default mark colour comes from the document's user area.
  defColor_ = int16_t(form.CBView.doc().GetUserAreaLong(engine::ua::kSpotColor));
  markIndex_ = kDefaultMark;
  cmd::CmdSetMessage(kPromptSpotStart);
  return false;
}

bool clsCmdSpot::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&, int32_t&,
                             int16_t& nButton, double& dX, double& dY) {
  // In phase 1, every event goes to the removal pass.
  if (phase_ == 1) return removing(form, nEvtID, cValue, nButton, dX, dY);
  return placing(form, nEvtID, cValue, nButton, dX, dY);
}

bool clsCmdSpot::placing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton,
                         double dX, double dY) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  if (isLeftClick(nEvtID, nButton)) {
    // PushAttr and PopAttr keep the layer, colour and width of the mark from changing the
    // document's current attributes.
    doc.PushAttr();
    engine::Com_SetLayer(view, engine::layer::Spot);
    // With auto colour off, each mark takes the default colour. With it on, a new auto colour is
    // taken only for the first mark of a set, and later marks reuse setColor_.
    if (!main_->roomType().chkAutoColor) setColor_ = defColor_;
    else if (marks_.empty()) setColor_ = engine::Draw_GetAutoColor(false);
    doc.SetLineColor(setColor_);
    doc.SetLineWidth(doc.GetUserAreaInt(engine::ua::kAreaLineWidth));
    const int32_t m = placeSpotMark(view, markIndex_, dX, dY);
    doc.PopAttr();
    // placeSpotMark returns 0 when the part is missing, and such a mark is not recorded.
    if (m) marks_.push_back(m);
    view.ReDraw();
    return false;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    // A step-back with no marks only beeps.
    if (marks_.empty()) {
      engine::Com_Beep();
      return false;
    }
    doc.Delete({marks_.back()});
    marks_.pop_back();
    view.ReDraw();
    return false;
  }
  if (isEnterKey(nEvtID, cValue)) {
    // Enter with no marks placed is ignored.
    if (marks_.empty()) return false;
    cmd::CmdSetMessage(kMsgSpotConfirmed);
    // The marks are drawn with other display settings while the message box is open, then reset
    // with the -1 values.
    for (int32_t m : marks_) view.DispElement(m, 3, -1, 2);
    view.ReDraw();
    ui::MsgBox(kMsgSpotConfirmed, ui::Buttons::Ok, {}, ui::Icon::Information);
    for (int32_t m : marks_) view.DispElement(m, -1, -1, -1);
    cmd::frmVertView().giveFocus(0);
    return confirm(form);
  }
  if (nEvtID == cmd::kEvtCancel) {
    // Cancel after placing marks drops them and starts again; cancel with nothing placed ends the
    // command.
    const bool placed = !marks_.empty();
    dropMarks(form);
    engine::Draw_GetAutoColor(true);
    if (placed) {
      // The marks are dropped and the command starts afresh.
      nEvtID = 0;
      bContinue = true;
    } else {
      bContinue = false;
    }
    return true;
  }
  return false;
}

bool clsCmdSpot::confirm(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  // A number is assigned only once, so later passes keep the number the user gave.
  if (rec_.nNo == 0) rec_.nNo = Din_GetNewSpotNo(doc);
  rec_.nColor = setColor_;
  rec_.nTypeIndex = markIndex_;
  // The count is capped at the int16 maximum: 40000 marks store 32767.
  rec_.nCount = int16_t(std::min<size_t>(marks_.size(), 32767));
  SpotEditDialog dlg(doc);
  dlg.SetData(rec_, [&doc](int32_t n) { return measureNumberInUse(doc, engine::layer::Spot, n, 0); });
  ui::port().dialog(dlg);
  const int ret = dlg.gnRet();
  // Cancelling the dialog deletes every mark of the set.
  if (ret == kRetCancel) {
    dropMarks(form);
    return true;
  }
  dlg.GetData(rec_);
  // A new colour repaints the marks and becomes the default for the following sets.
  if (rec_.nColor != defColor_) {
    restyleElements(doc, marks_, rec_.nColor);
    defColor_ = setColor_ = rec_.nColor;
  }
  if (rec_.nTypeIndex != markIndex_) {
    for (int32_t& m : marks_)
      if (int32_t n = replaceSpotMark(view, m, rec_.nTypeIndex, "")) m = n;
    markIndex_ = rec_.nTypeIndex;
  }
  view.ReDraw();
  switch (ret) {
    case kRetOk:
      // OK makes the group with the record. marks_ is cleared so that the next set starts empty.
      makeMeasureGroup(view, kSpotGroup, marks_, [this](cad::Document& d, int32_t g) {
        return document::IO_SetSpotData(d, g, rec_);
      });
      marks_.clear();
      view.ReDraw();
      return true;
    case kRetAdd:
      phase_ = 0;
      cmd::CmdSetMessage(kPromptSpotStart);
      return false;
    // Any other return code, such as the remove button, starts a removal pass.
    default:
      phase_ = 1;
      removal_.reset();
      cmd::CmdSetMessage(kPromptRemove);
      return false;
  }
}

void clsCmdSpot::dropMarks(cmd::ViewWindowModel& form) {
  if (!marks_.empty()) form.CBView.doc().Delete(marks_);
  marks_.clear();
  removal_.reset();
  form.CBView.ReDraw();
}

bool clsCmdSpot::removing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton,
                          double dX, double dY) {
  // The removal pass may delete entries from marks_ as it works.
  switch (removal_.event(form.CBView, nEvtID, cValue, nButton, dX, dY, marks_)) {
    case RemovalPass::Outcome::Waiting:
      return false;
    case RemovalPass::Outcome::DeletedAll:
      return true;
    case RemovalPass::Outcome::Finished:
      cmd::CmdSetMessage(kPromptConfirm);
      phase_ = 0;
      return confirm(form);
    case RemovalPass::Outcome::Cancelled:
      phase_ = 0;
      // The dialog comes back with the marks as they were; the command goes on.
      nEvtID = cmd::kEvtText;
      return confirm(form);
  }
  return false;
}

}  // namespace lengthspot
