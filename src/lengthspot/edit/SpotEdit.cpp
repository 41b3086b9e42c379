// Command 62: the information of an existing spot set.
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/common/MeasureGroup.h"
#include "lengthspot/edit/MeasureEdit.h"
#include "lengthspot/length/Lengths.h"
#include "lengthspot/spot/SpotCommand.h"
#include "lengthspot/spot/SpotEditDialog.h"
#include "lengthspot/spot/SpotMarks.h"

namespace lengthspot {

namespace {
// Prompts for picking the spot set, for placing marks and for picking marks to remove.
const char* const kPromptPick = "情報を修正する箇所を選択してください。ESC:修正終了";
const char* const kPromptAdd = "箇所の追加を行います。作成位置を指定してください。ENTER:追加終了";
const char* const kPromptRemove = "削除する箇所を選択してください。ENTER:削除終了";
}  // namespace

// Returns the Part elements of the group in group order. A group that can't be found gives an
// empty list.
std::vector<int32_t> spotMarks(const cad::Document& plan, const std::string& group) {
  std::vector<int32_t> out;
  for (int32_t m : plan.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = plan.DrawElement(m);
    if (e && e->type == cad::ElmType::Part) out.push_back(m);
  }
  return out;
}

// Removal uses the Spot layer with an empty type list and asks the delete-spot question.
clsCmdSpotEdit::clsCmdSpotEdit()
    : MeasureEditCommand(engine::layer::Spot, kPromptPick,
                         RemovalPass(engine::layer::Spot, PickOptions{{}, true}, kQuestionDeleteSpot, false)) {}

// Reads the spot record and shows the current number of marks as the count. It restyles or
// replaces the marks when the colour or type changed, then moves to the phase the dialog's button
// chose. A failed read is logged and the dialog counts as cancelled.
bool clsCmdSpotEdit::openDialog(cmd::ViewWindowModel& form, int16_t&, const std::string& group) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const int32_t g = groupElement(form, group);
  document::SpotRecord rec;
  if (!g || !document::IO_GetSpotData(doc, g, rec)) {
    diag::Com_ErrorLog("clsCmdSpotEdit IO_GetSpotData FuncFail");
    return dialogCancelled(form);
  }
  // The dialog always shows the number of marks.
  rec.nCount = int16_t(std::min<size_t>(spotMarks(doc, group).size(), 32767));
  document::SpotRecord stored;
  // This second read gives the record as stored, with its typed count, so keepCount can put that
  // count back.
  document::IO_GetSpotData(doc, g, stored);
  SpotEditDialog dlg(doc);
  dlg.lockCount();
  document::SpotRecord out;
  // A count typed when the set was made (5 for 3 marks) is kept unless the marks change.
  auto keepCount = [](const document::SpotRecord& shown, const document::SpotRecord& was, document::SpotRecord& o) {
    // Example: the stored count is 5 and there are 3 marks, so 3 is shown. If the user leaves 3,
    // the result is 5 again. If the user types 4, the result is 4.
    if (o.nCount == shown.nCount) o.nCount = was.nCount;
  };
  // The unary plus turns the captureless lambda into a plain function pointer.
  const int done =
      runRecordDialog(doc, g, dlg, rec, stored, out, kSpotGroup, &document::IO_SetSpotData, +keepCount);
  if (done == 0) return dialogCancelled(form);
  if (done < 0) return end(form);
  rec_ = out;
  // A new colour restyles the marks only. A new type replaces every mark through replaceSpotMark.
  if (out.nColor != rec.nColor) restyleElements(doc, spotMarks(doc, group), out.nColor);
  if (out.nTypeIndex != rec.nTypeIndex)
    for (int32_t m : spotMarks(doc, group)) replaceSpotMark(view, m, out.nTypeIndex, group);
  group_ = group;
  view.ReDraw();
  view.ClearSelect();
  switch (dlg.gnRet()) {
    case kRetAdd:
      phase_ = 1;
      // added_ lists only the marks placed in this pass, which limits what step back can delete.
      added_.clear();
      cmd::CmdSetMessage(kPromptAdd);
      return false;
    case kRetRemove:
      phase_ = 2;
      beginRemoval(spotMarks(doc, group_), kPromptRemove);
      return false;
    default:
      return end(form);
  }
}

bool clsCmdSpotEdit::rewrite(cmd::ViewWindowModel& form, int16_t& nEvtID) {
  cad::Document& doc = form.CBView.doc();
  const int32_t g = doc.GroupElement(group_);
  // After an add or remove pass, the count becomes the real number of marks, capped at 32767 to
  // fit int16_t. A typed count is therefore not kept once the marks change.
  rec_.nCount = int16_t(std::min<size_t>(spotMarks(doc, group_).size(), 32767));
  if (!g || !document::IO_SetSpotData(doc, g, rec_)) diag::Com_ErrorLog("clsCmdSpotEdit IO_SetSpotData FuncFail");
  phase_ = 0;
  form.CBView.ReDraw();
  return openDialog(form, nEvtID, group_);
}

bool clsCmdSpotEdit::passEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double,
                               int16_t nButton, double dX, double dY) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  if (phase_ == 2) return removalEvent(form, nEvtID, cValue, nButton, dX, dY);
  // Each left click places one mark in group_, using the first existing mark's attributes or the
  // Spot layer when the set is empty. The document's current group and attributes are restored
  // afterwards.
  if (isLeftClick(nEvtID, nButton)) {
    const std::vector<int32_t> marks = spotMarks(doc, group_);
    const std::string oldGroup = doc.currentGroup();
    doc.PushAttr();
    if (!marks.empty()) doc.SetElmAttr(marks[0]);
    else engine::Com_SetLayer(view, engine::layer::Spot);
    doc.SetCurrentGroup(group_);
    const int32_t m = placeSpotMark(view, rec_.nTypeIndex, dX, dY);
    doc.SetCurrentGroup(oldGroup);
    doc.PopAttr();
    // A zero result means no mark was placed, so step back has nothing to track.
    if (m) added_.push_back(m);
    view.ReDraw();
    return false;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    // The first mark of a pass stays.
    if (added_.size() > 1) {
      // Deletes only the newest mark of this pass. Marks from earlier passes are never undone
      // here.
      doc.Delete({added_.back()});
      added_.pop_back();
      view.ReDraw();
    }
    return false;
  }
  // Enter closes the add pass and returns to the dialog with the updated count.
  if (isEnterKey(nEvtID, cValue)) return rewrite(form, nEvtID);
  if (nEvtID == cmd::kEvtCancel) return end(form);
  return false;
}

}  // namespace lengthspot
