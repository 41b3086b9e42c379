// Command 61: the information of an existing length.
#include <algorithm>

#include "area/commands/Capture.h"
#include "area/outline/NumberText.h"
#include "area/rooms/RoomTypeFrame.h"
#include "cad/Geometry.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/common/MeasureGroup.h"
#include "lengthspot/edit/MeasureEdit.h"
#include "lengthspot/length/Lengths.h"
#include "lengthspot/length/PartitionCommand.h"
#include "lengthspot/length/PartitionEditDialog.h"

namespace lengthspot {

namespace {
// Prompts for picking the length to edit, for adding segments, for going back to tracing after a
// rectangle is abandoned, and for picking segments to remove.
const char* const kPromptPick = "情報を修正する長さを選択してください。　ESC:修正終了。";
const char* const kPromptAdd = "長さの追加を行います。作成位置を指定してください。ENTER:追加終了";
const char* const kPromptAddAgain = "点列指定長さ定義を行います。　ESCでコマンドを終了します。";
const char* const kPromptRemove = "削除する長さを選択してください。ENTER:削除終了";
}  // namespace

// Picks and removals are limited to line and arc elements on the Partition layer, and each removal
// asks the delete-length question.
clsCmdPartitionEdit::clsCmdPartitionEdit()
    : MeasureEditCommand(engine::layer::Partition, kPromptPick,
                         RemovalPass(engine::layer::Partition,
                                     PickOptions{{int(cad::ElmType::Line), int(cad::ElmType::Arc)}, true},
                                     kQuestionDeleteLength, true)) {}

// Reads the length record from the group element, runs the dialog, restyles and relabels the
// length when its style changed, then moves to the phase the dialog's button chose. If the record
// can't be read, the failure is logged and the dialog counts as cancelled. The method returns
// false to keep the command running in the add and remove phases.
bool clsCmdPartitionEdit::openDialog(cmd::ViewWindowModel& form, int16_t&, const std::string& group) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const int32_t g = groupElement(form, group);
  document::LengthRecord rec;
  if (!g || !document::IO_GetLengthData(doc, g, rec)) {
    diag::Com_ErrorLog("clsCmdPartitionEdit IO_GetLengthData FuncFail");
    return dialogCancelled(form);
  }
  // rec_ holds the stored record even when the dialog is then cancelled or ends the command, so
  // rewrite always has a record to write back.
  rec_ = rec;
  PartitionEditDialog dlg(doc);
  dlg.lockLength();
  document::LengthRecord out;
  // The record read here is passed as both the shown and the stored record. A result of 0 means
  // cancelled, a negative result ends the command, and any other result means out holds the
  // accepted record.
  const int done = runRecordDialog(doc, g, dlg, rec, rec, out, kLengthGroup, &document::IO_SetLengthData);
  if (done == 0) return dialogCancelled(form);
  if (done < 0) return end(form);
  rec_ = out;
  // The labels are redrawn together with the segments because each label takes its colour from its
  // own segment.
  if (out.nColor != rec.nColor || out.nLineType != rec.nLineType || out.nLineWidth != rec.nLineWidth) {
    // Every element of the group is restyled, labels included. A group that can't be found gives
    // an empty list, so nothing is changed.
    restyleElements(doc, doc.GroupElements(group).value_or(std::vector<int32_t>{}), out.nColor, out.nLineType,
                    out.nLineWidth);
    Draw_PartitionLabels(view, group);
  }
  // group_ names the length for addToGroup, rewrite and the event phases that follow.
  group_ = group;
  view.ReDraw();
  view.ClearSelect();
  switch (dlg.gnRet()) {
    case kRetAdd:
      // Phase 1 captures a point run. rectState_ is reset so that a first click with no points can
      // still start a rectangle in passEvent.
      phase_ = 1;
      rectState_ = 0;
      cmd::CmdSetMessage(kPromptAdd);
      area::Area_InitPoint();
      area::showPointListFrame(cmd::frmMain());
      cmd::frmMain().SetEnable();
      return false;
    case kRetRemove:
      // Phase 3 sends every event to the removal pass, over the length's current line and arc
      // segments.
      phase_ = 3;
      beginRemoval(Partition_Segments(doc, group_), kPromptRemove);
      return false;
    default:
      return end(form);
  }
}

// Adds the captured run, or the rectangle whose corners are x_[0],y_[0] and x_[1],y_[1], into
// group_. New segments take the first existing segment's attributes, or the Partition layer when
// the length has none. The document's current group and attributes are restored afterwards, and
// the point capture is cleared for the next pass.
void clsCmdPartitionEdit::addToGroup(cmd::ViewWindowModel& form, bool rect) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const std::vector<int32_t> segs = Partition_Segments(doc, group_);
  const std::string oldGroup = doc.currentGroup();
  doc.PushAttr();
  if (!segs.empty()) doc.SetElmAttr(segs[0]);
  else engine::Com_SetLayer(view, engine::layer::Partition);
  doc.SetCurrentGroup(group_);
  if (rect) addRectangleSegments(doc, x_[0], y_[0], x_[1], y_[1]);
  else addTraceSegments(doc, x_, y_, flags_);
  doc.SetCurrentGroup(oldGroup);
  doc.PopAttr();
  area::Area_InitPoint();
}

// Relabels the length and recomputes its total and formula from all of its segments in group
// order, so the record matches the segments after any add or remove pass. The record is written,
// the phase goes back to 0, and the dialog reopens. A failed write is only logged.
bool clsCmdPartitionEdit::rewrite(cmd::ViewWindowModel& form, int16_t& nEvtID) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const int32_t g = doc.GroupElement(group_);
  Draw_PartitionLabels(view, group_);
  const LengthSum s = Partition_SumElements(doc, Partition_Segments(doc, group_));
  rec_.dTotal = s.total;
  rec_.cFormula = s.formula;
  if (!g || !document::IO_SetLengthData(doc, g, rec_)) diag::Com_ErrorLog("clsCmdPartitionEdit IO_SetLengthData FuncFail");
  phase_ = 0;
  if (cmd::hasShell()) area::hideRoomTypeFrame(cmd::frmMain());
  view.ReDraw();
  return openDialog(form, nEvtID, group_);
}

bool clsCmdPartitionEdit::passEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue,
                                    int16_t nButton, double dX, double dY) {
  cad::CadControl& view = form.CBView;
  cmd::MainWindowModel& m = cmd::frmMain();
  if (phase_ == 3) return removalEvent(form, nEvtID, cValue, nButton, dX, dY);
  if (nEvtID == cmd::kEvtCancel) return end(form);
  // A rectangle starts only with a left click before any point is traced, and only when the
  // room-type option is not 1, which is the point-list mode.
  if (phase_ == 2 || (isLeftClick(nEvtID, nButton) && area::Area_PointCount() == 0 && m.roomType().optRect != 1)) {
    phase_ = 2;
    // A second corner that lies within 1 unit of the first in x or in y is refused, and the event
    // is swallowed.
    if (refuseThinRectangle(rectState_, nEvtID, nButton, dX, dY)) return false;
    const int16_t before = rectState_;
    const bool done = area::Area_RectEventAction(view, nEvtID, cValue, dValue, rectState_, nButton, dX, dY, x_, y_);
    // rectState_ dropping to 0 means the user stepped back from the second corner, so tracing
    // resumes.
    if (rectState_ == 0) {
      phase_ = 1;
      m.SetEnable();
      cmd::CmdSetMessage(kPromptAddAgain);
      return false;
    }
    if (!done) {
      if (before == 0) cmd::CmdSetMessage(kPromptRectSecond);
      return false;
    }
    rectState_ = 0;
    view.ReDraw();
    addToGroup(form, true);
    return rewrite(form, nEvtID);
  }
  // Phase 1: the point list, checked as in the length definition.
  area::PointCapture& pc = area::pointCapture();
  if (isLeftClick(nEvtID, nButton)) {
    // Clicks are checked before the capture sees them: the point limit, a point within 1 unit of
    // the previous one, and, in arc mode, a third point that forms no circle with the first two.
    if (area::Area_PointCount() >= kMaxTracePoints) {
      ui::MsgBox(kMsgPointLimit, ui::Buttons::Ok, {}, ui::Icon::Information);
      cmd::frmVertView().giveFocus(0);
      return false;
    }
    if (!pc.px.empty() && cad::Get2PDist(dX, dY, pc.px.back(), pc.py.back()) < 1) {
      ui::MsgBox(kMsgSamePoint, ui::Buttons::Ok, {}, ui::Icon::Information);
      return false;
    }
    double cx, cy, r;
    if (pc.arcMode == 1 && pc.px.size() == 2 &&
        !area::Area_GetCircle3Point(pc.px[0], pc.py[0], pc.px[1], pc.py[1], dX, dY, cx, cy, r)) {
      ui::MsgBox(kMsgArcInLine, ui::Buttons::Ok, {}, ui::Icon::Information);
      return false;
    }
  }
  int16_t state = 0;
  const bool done = area::Area_PointEventAction(view, nEvtID, cValue, dValue, state, nButton, dX, dY, x_, y_, flags_, true);
  // The capture reports a finished run. Its segments join the group and the dialog reopens with
  // the new totals.
  if (done) {
    addToGroup(form, false);
    return rewrite(form, nEvtID);
  }
  if (isEnterKey(nEvtID, cValue)) {
    // Nothing traced: the dialog comes back as it was.
    area::Area_InitPoint();
    area::Area_DrawTempOutline(view, false);
    view.ResetRubber();
    return rewrite(form, nEvtID);
  }
  // While a run is being traced, the main window is disabled. The prompt follows the arc mode and
  // the number of points so far.
  if (isLeftClick(nEvtID, nButton)) {
    m.SetDisable();
    if (pc.arcMode == 1) cmd::CmdSetMessage(pc.px.size() == 2 ? kPromptArcEnd : kPromptArcMiddle);
    else cmd::CmdSetMessage(kPromptPartitionNext);
  } else if (nEvtID == cmd::kEvtStepBack && area::Area_PointCount() == 0) {
    // Stepping back past the first point re-enables the main window and shows the prompt for
    // starting again.
    m.SetEnable();
    cmd::CmdAngleAllow(false);
    cmd::CmdSetMessage(kPromptAddAgain);
  } else if (nEvtID == cmd::kEvtText && cValue == "_arc_ck_") {
    // The text event "_arc_ck_" only refreshes the prompt for the current arc mode and point
    // count.
    cmd::CmdSetMessage(pc.arcMode == 1 ? (pc.px.empty() ? kPromptArcStart : kPromptArcMiddle) : kPromptPartitionNext);
  }
  return false;
}

}  // namespace lengthspot
