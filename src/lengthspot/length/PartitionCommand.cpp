/*
 * Defines a new length from passes, where a pass is a traced point run or a rectangle added at
 * once as Partition segments. After each pass, a dialog shows the running formula and total. From
 * there the user confirms, which groups, records and labels the segments; adds another pass;
 * removes segments; or cancels, which deletes every segment of the length. phase_ picks the
 * handler: 0 traces, 1 captures a rectangle, 2 removes. segs_, formula_ and total_ accumulate
 * across passes, and rec_ carries the record between dialog rounds.
 */
#include "lengthspot/length/PartitionCommand.h"

#include <algorithm>
#include <cmath>

#include "area/commands/Capture.h"
#include "area/outline/NumberText.h"
#include "area/rooms/RoomTypeFrame.h"
#include "area/rooms/Rooms.h"
#include "cad/Geometry.h"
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
#include "lengthspot/length/PartitionEditDialog.h"

namespace lengthspot {

namespace {
const char* const kPromptRemove = "削除する長さを選択してください。終了時はEnterを押してください。ESCでコマンドを終了します。";

void info(const char* text) { ui::MsgBox(text, ui::Buttons::Ok, {}, ui::Icon::Information); }

}  // namespace

// Returns true, after a message, only while the second corner is awaited and a left click lies
// within 1 unit of the first corner in x or in y. Example: with a first corner at (0,0), a click
// at (500,0.5) is refused.
bool refuseThinRectangle(int16_t rectState, int16_t nEvtID, int16_t nButton, double dX, double dY) {
  const area::RectCapture& first = area::rectCapture();
  if (rectState != 1 || !isLeftClick(nEvtID, nButton) || (std::abs(dX - first.x) >= 1 && std::abs(dY - first.y) >= 1))
    return false;
  info("不正な点が指定されました。再度終点を指定してください。");
  cmd::frmVertView().giveFocus(0);
  return true;
}

// Removal is limited to line and arc elements on the Partition layer. bContinue starts true, and
// cancel clears it only when nothing was under way.
clsCmdPartition::clsCmdPartition()
    : removal_(engine::layer::Partition, PickOptions{{int(cad::ElmType::Line), int(cad::ElmType::Arc)}},
               kQuestionDeleteLength, true) {
  bInterrupt = false;
  bContinue = true;
}

clsCmdPartition::~clsCmdPartition() {
  // Only while the windows still exist, and not when the manager has already started this command
  // again for the next length.
  if (!main_ || !cmd::hasShell() || &cmd::frmMain() != main_) return;
  cmd::Command* top = cmd::shell().manager.top();
  if (top && top != this && dynamic_cast<clsCmdPartition*>(top)) return;
  area::hideRoomTypeFrame(*main_);
  cmd::CmdSetPointerInput(0);
}

// Remembers the main window and turns on pointer input. Takes the default colour from the plan's
// user area and clears the point capture. Arc mode and the arc checkbox are enabled only in the
// point-list mode, which is optRect == 1.
bool clsCmdPartition::Execute(cmd::ViewWindowModel& form) {
  main_ = &cmd::frmMain();
  cmd::MainWindowModel& m = *main_;
  cmd::CmdSetPointerInput(1);
  area::showPointListFrame(m);  // lengths trace point lists: "矩形" is off
  m.SetEnable();
  defColor_ = int16_t(form.CBView.doc().GetUserAreaLong(engine::ua::kPartitionColor));
  area::Area_InitPoint();
  const bool points = m.roomType().optRect == 1;
  area::pointCapture().arcMode = points && m.roomType().chkArc ? 1 : 0;
  m.setRoomTypeArcEnabled(points);
  cmd::CmdSetMessage(area::pointCapture().arcMode ? kPromptArcStart : kPromptPartitionStart);
  return false;
}

bool clsCmdPartition::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  if (phase_ == 2) return removing(form, nEvtID, cValue, nButton, dX, dY);
  if (phase_ == 1) return rectangle(form, nEvtID, cValue, dValue, nButton, dX, dY);
  // The first click of a pass, with no points and outside point-list mode, switches to rectangle
  // capture with rectState_ reset. The same click then becomes the first corner.
  if (isLeftClick(nEvtID, nButton) && area::Area_PointCount() == 0 && main_->roomType().optRect != 1) {
    phase_ = 1;
    rectState_ = 0;
    return rectangle(form, nEvtID, cValue, dValue, nButton, dX, dY);
  }
  return trace(form, nEvtID, cValue, dValue, nButton, dX, dY);
}

bool clsCmdPartition::trace(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue,
                            int16_t nButton, double dX, double dY) {
  cad::CadControl& view = form.CBView;
  cmd::MainWindowModel& m = *main_;
  area::PointCapture& pc = area::pointCapture();
  // This is sampled before the capture handles the event, so cancel knows whether a run had
  // already begun.
  const bool underWay = area::Area_PointCount() > 0;
  if (isLeftClick(nEvtID, nButton)) {
    if (area::Area_PointCount() >= kMaxTracePoints) {
      info(kMsgPointLimit);
      cmd::frmVertView().giveFocus(0);
      return false;
    }
    auto near = [&](size_t i) { return cad::Get2PDist(dX, dY, pc.px[i], pc.py[i]) < 1; };
    // A click within 1 unit of the last point, or in arc mode within 1 unit of the first point, is
    // refused.
    if (!pc.px.empty() && (near(pc.px.size() - 1) || (pc.arcMode == 1 && near(0)))) {
      info(kMsgSamePoint);
      return false;
    }
    double cx, cy, r;
    if (pc.arcMode == 1 && pc.px.size() == 2 &&
        !area::Area_GetCircle3Point(pc.px[0], pc.py[0], pc.px[1], pc.py[1], dX, dY, cx, cy, r)) {
      info(kMsgArcInLine);
      return false;
    }
  }
  int16_t state = 0;
  const bool done =
      area::Area_PointEventAction(view, nEvtID, cValue, dValue, state, nButton, dX, dY, x_, y_, flags_, true);
  if (nEvtID == cmd::kEvtCancel) return cancel(form, nEvtID, underWay);
  if (done) {
    cmd::CmdSetMessage(kPromptPartitionConfirm);
    // Only this pass's segments are summed. confirmPass adds them to the running total.
    const std::vector<int32_t> added = addPass(form, false);
    const LengthSum s = Partition_SumElements(view.doc(), added);
    return confirmPass(form, nEvtID, s.formula, s.total);
  }
  const int points = area::Area_PointCount();
  if (isLeftClick(nEvtID, nButton) || (nEvtID == cmd::kEvtText && cValue == "_arc_ck_")) {
    if (pc.arcMode == 1 && pc.px.size() == 2) {
      // Once two arc points exist, the arc checkbox is disabled so the mode can't change before
      // the arc ends.
      m.setRoomTypeArcEnabled(false);
      cmd::CmdSetMessage(kPromptArcEnd);
    } else if (pc.arcMode == 1) {
      cmd::CmdSetMessage(pc.px.empty() ? kPromptArcStart : kPromptArcMiddle);
    } else {
      cmd::CmdSetMessage(points > 0 ? kPromptPartitionNext : kPromptPartitionStart);
    }
  } else if (nEvtID == cmd::kEvtStepBack) {
    cmd::CmdSetMessage(points > 0 ? kPromptPartitionNext : kPromptPartitionStart);
    if (points == 0) m.SetEnable();
  }
  return false;
}

bool clsCmdPartition::rectangle(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue,
                                int16_t nButton, double dX, double dY) {
  cad::CadControl& view = form.CBView;
  if (refuseThinRectangle(rectState_, nEvtID, nButton, dX, dY)) return false;
  const int16_t before = rectState_;
  const bool done = area::Area_RectEventAction(view, nEvtID, cValue, dValue, rectState_, nButton, dX, dY, x_, y_);
  // A cancel counts as under way only if the first corner had been set.
  if (nEvtID == cmd::kEvtCancel) return cancel(form, nEvtID, before != 0);
  if (rectState_ == 0) {
    // Step back from the second corner: tracing starts again.
    phase_ = 0;
    cmd::CmdSetMessage(kPromptPartitionStart);
    return false;
  }
  if (!done) {
    if (before == 0) cmd::CmdSetMessage(kPromptRectSecond);
    return false;
  }
  phase_ = 0;
  rectState_ = 0;
  cmd::CmdSetMessage(kPromptPartitionConfirm);
  addPass(form, true);
  const cad::Document& doc = view.doc();
  const std::string f = XYtoLengthFormula(doc, x_[0], y_[0], x_[1], y_[1]);
  // A rectangle pass is totalled from its corners, not from its segments. The rounded sides are
  // doubled, and the sum is rounded again to clear floating residue.
  const double t = area::roundedValue(XYtoLengthValue(doc, x_[0], y_[0], x_[1], y_[1]), area::decimalsOf(doc).leng);
  return confirmPass(form, nEvtID, f, t);
}

std::vector<int32_t> clsCmdPartition::addPass(cmd::ViewWindowModel& form, bool rect) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  doc.PushAttr();
  engine::Com_SetLayer(view, engine::layer::Partition);
  // With the auto-colour option checked, each pass gets a fresh colour. Otherwise it gets the
  // default colour.
  passColor_ = main_->roomType().chkAutoColor ? engine::Draw_GetAutoColor(false) : defColor_;
  doc.SetLineColor(passColor_);
  doc.SetLineType(0);
  doc.SetLineWidth(doc.GetUserAreaInt(engine::ua::kAreaLineWidth));
  const std::vector<int32_t> added =
      rect ? addRectangleSegments(doc, x_[0], y_[0], x_[1], y_[1]) : addTraceSegments(doc, x_, y_, flags_);
  doc.PopAttr();
  // segs_ collects the segments of every pass, for the group, for restyling and for deletion on
  // cancel.
  segs_.insert(segs_.end(), added.begin(), added.end());
  return added;
}

bool clsCmdPartition::confirmPass(cmd::ViewWindowModel& form, int16_t&, const std::string& passFormula,
                                  double passTotal) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const int leng = area::decimalsOf(doc).leng;
  total_ = area::roundedValue(total_ + passTotal, leng);
  // Example: a pass with formula "1.5+2" and total 3.5, followed by a rectangle with "(2.5+1.2)*2"
  // and 7.4, gives "1.5+2+(2.5+1.2)*2" and a total of 10.9. An empty pass formula leaves the
  // formula as it was.
  if (!passFormula.empty()) formula_ += (formula_.empty() ? "" : "+") + passFormula;
  main_->SetEnable();
  view.ReDraw();

  // Only the first dialog of a length assigns a number and the default style. Later rounds keep
  // what the user chose.
  if (rec_.nNo == 0) {
    rec_.nNo = Din_GetNewPartitionNo(doc);
    rec_.nLineType = 0;
    rec_.nLineWidth = 1;
  }
  rec_.nColor = passColor_;
  rec_.dTotal = total_;
  rec_.cFormula = formula_;
  const document::LengthRecord shown = rec_;
  PartitionEditDialog dlg(doc);
  // The number check excludes no group, because the new length has none yet.
  dlg.SetData(rec_, [&doc](int32_t n) { return measureNumberInUse(doc, engine::layer::Partition, n, 0); });
  ui::port().dialog(dlg);
  const int ret = dlg.gnRet();
  if (ret != kRetCancel) dlg.GetData(rec_);
  cmd::CmdAngleAllow(false);

  // Cancel deletes the segments of all passes and ends this run of the command.
  if (ret == kRetCancel) {
    dropSegments(form);
    return true;
  }
  // A colour chosen in the dialog is given to every segment, and so are a line type and width
  // changed there.
  const bool styled = rec_.nLineType != shown.nLineType || rec_.nLineWidth != shown.nLineWidth;
  if (rec_.nColor != defColor_ || styled) {
    if (styled) restyleElements(doc, segs_, rec_.nColor, rec_.nLineType, rec_.nLineWidth);
    else restyleElements(doc, segs_, rec_.nColor);
    // Later passes without auto colour take the chosen colour, because addPass starts from
    // defColor_.
    defColor_ = passColor_ = rec_.nColor;
  }
  switch (ret) {
    case kRetOk:
      return finishLength(form);
    case kRetAdd:
      phase_ = 0;
      area::Area_InitPoint();
      cmd::CmdSetMessage(kPromptPartitionStart);
      return false;
    default:
      // Any other dialog result starts a removal pass over segs_ with a fresh removal state.
      phase_ = 2;
      removal_.reset();
      cmd::CmdSetMessage(kPromptRemove);
      return false;
  }
}

bool clsCmdPartition::finishLength(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  // The record is written onto the new group element through the callback. Labels are drawn only
  // when a group was made.
  const std::string group = makeMeasureGroup(view, kLengthGroup, segs_, [this](cad::Document& doc, int32_t g) {
    return document::IO_SetLengthData(doc, g, rec_);
  });
  if (!group.empty()) Draw_PartitionLabels(view, group);
  segs_.clear();
  view.ReDraw();
  return true;
}

void clsCmdPartition::dropSegments(cmd::ViewWindowModel& form) {
  if (!segs_.empty()) form.CBView.doc().Delete(segs_);
  segs_.clear();
  removal_.reset();
  form.CBView.ReDraw();
}

// Drops every segment and the capture. If a run had begun, the event is cleared and the command
// restarts afresh. Otherwise bContinue is cleared so the command ends.
bool clsCmdPartition::cancel(cmd::ViewWindowModel& form, int16_t& nEvtID, bool underWay) {
  cad::CadControl& view = form.CBView;
  view.ResetRubber();
  dropSegments(form);
  area::Area_InitPoint();
  area::Area_DrawTempOutline(view, false);
  cmd::CmdAngleAllow(false);
  engine::Draw_GetAutoColor(true);
  if (underWay) {
    // The half-traced length is dropped and the command starts afresh.
    nEvtID = 0;
    bContinue = true;
  } else {
    bContinue = false;
  }
  return true;
}

bool clsCmdPartition::removing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue,
                               int16_t nButton, double dX, double dY) {
  cad::CadControl& view = form.CBView;
  switch (removal_.event(view, nEvtID, cValue, nButton, dX, dY, segs_)) {
    case RemovalPass::Outcome::Waiting:
      return false;
    case RemovalPass::Outcome::DeletedAll:
      return true;
    case RemovalPass::Outcome::Finished: {
      // The length as it now stands replaces the passes.
      cmd::CmdSetMessage(kPromptPartitionConfirm);
      // The remaining segments are summed as one pass, with the running total and formula cleared
      // first, so confirmPass shows only what is left.
      const LengthSum s = Partition_SumElements(view.doc(), segs_);
      total_ = 0;
      formula_.clear();
      phase_ = 0;
      return confirmPass(form, nEvtID, s.formula, s.total);
    }
    case RemovalPass::Outcome::Cancelled:
      phase_ = 0;
      // The dialog comes back with the length as it was; the command goes on.
      nEvtID = cmd::kEvtText;
      return confirmPass(form, nEvtID, "", 0);
  }
  return false;
}

}  // namespace lengthspot
