/*
 * Holds two commands. The delete command keeps a list of group names, marked by clicks that toggle
 * one group or by a window that adds every group inside it. Enter asks once and then deletes all
 * marked groups. The copy command has two phases: in phase 0 a click picks a length and its
 * non-group elements start dragging from the click point; in phase 1 a click places a copy at that
 * offset. The copy gets the source record with a new number, wrapped in a fresh group by
 * makeMeasureGroup.
 */
#include "lengthspot/edit/DeleteCopy.h"

#include <algorithm>
#include <cmath>

#include "area/rooms/Rooms.h"
#include "document/records/PackedRecords.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/common/MeasureGroup.h"
#include "lengthspot/length/Lengths.h"

namespace lengthspot {

namespace {
const char* const kPromptWindow = "選択領域の終点を指定してください";
const char* const kPromptCopyPick = "コピーする長さ形状を選択してください。";
const char* const kPromptCopyPlace = "コピー配置する場所を入力してください。";

// Folds ASCII A–Z only; every other byte is left as it is, so "_AB1" and "_ab1" match.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}
}  // namespace

const DeleteKind kLengthDelete{engine::layer::Partition, "削除する長さ定義を選択してください。",
                               "指定の長さ定義形状を削除します。宜しいですか？"};
const DeleteKind kSpotDelete{engine::layer::Spot, "削除する箇所を選択してください。",
                             "指定の箇所形状を削除します。宜しいですか？"};

// ---- delete (66, 67) -----------------------------------------------------------------------------

clsCmdMeasureDelete::clsCmdMeasureDelete(const DeleteKind& kind) : kind_(kind) {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdMeasureDelete::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kind_.prompt);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdMeasureDelete::isMarked(const std::string& group) const {
  return std::any_of(marked_.begin(), marked_.end(), [&](const std::string& g) { return lower(g) == lower(group); });
}

// Every highlight is reset and each marked group is highlighted again, so the display follows
// marked_ after any change.
void clsCmdMeasureDelete::highlight(cmd::ViewWindowModel& form) {
  engine::Com_GroupHighLightReset(form);
  form.CBView.ClearSelect();
  for (const std::string& g : marked_) engine::Com_GroupHighLight(form, g);
}

void clsCmdMeasureDelete::toggle(cmd::ViewWindowModel& form, const std::string& group) {
  // Removes the first case-insensitive match, or else appends the group with the spelling given.
  auto it = std::find_if(marked_.begin(), marked_.end(), [&](const std::string& g) { return lower(g) == lower(group); });
  if (it != marked_.end()) marked_.erase(it);
  else marked_.push_back(group);
  highlight(form);
}

bool clsCmdMeasureDelete::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                      int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  if (isLeftClick(nEvtID, nButton) && mode_ == 0) {
    if (pick_.pending) {
      pickNext(plan, pick_);
      return false;
    }
    PickOptions o;
    o.onePerGroup = true;
    // onePerGroup drops hits without a group; several candidates wait for further clicks or Enter.
    if (pickOnLayer(plan, kind_.layer, dX, dY, o, pick_)) return false;
    plan.ClearSelect();
    // A hit toggles its group, or beeps when it has none. A click that hits nothing starts a
    // window at that point.
    if (pick_.count > 0) {
      const std::string g = pick_.elm ? doc.GetGroup(pick_.elm) : std::string();
      if (g.empty()) engine::Com_Beep();
      else toggle(form, g);
      return false;
    }
    mode_ = 1;
    x0_ = dX, y0_ = dY;
    cmd::CmdSetMessage(kPromptWindow);
    plan.SetFixedPoint(1, dX, dY);
    plan.SetRubber(7);
    return false;
  }
  if (isLeftClick(nEvtID, nButton) && mode_ == 1) {
    // The window select uses the same temporary setup as pickOnLayer: saved attributes, layer made
    // selectable, layer mask, each undone afterwards.
    doc.PushAttr();
    bool cur = false, vis = false, sel = false;
    if (doc.GetLayerNameInfo(kind_.layer, cur, vis, sel) >= 0) doc.SetLayerNameInfo(kind_.layer, cur, vis, true);
    plan.ClearElementMask();
    plan.SetElementMask(cad::MaskLayer, {doc.layerByName(kind_.layer)});
    engine::Sel_PickBegin(plan, 1, x0_, y0_, dX, dY);
    const int n = engine::Sel_SelWindow(plan, true, false, x0_, y0_, dX, dY);
    engine::Sel_PickEnd(plan);
    plan.ClearElementMask();
    doc.PopAttr();
    if (n == 0) return false;  // nothing in the window: the second corner again
    // The window only adds marks: a group already marked stays marked, unlike a click, which
    // toggles it.
    for (int32_t e : plan.SelectElements()) {
      const std::string g = doc.GetGroup(e);
      if (!g.empty() && !isMarked(g)) marked_.push_back(g);
    }
    highlight(form);
    mode_ = 0;
    plan.ResetRubber();
    cmd::CmdSetMessage(kind_.prompt);
    return false;
  }
  if (isEnterKey(nEvtID, cValue)) {
    // Enter while candidates wait takes the current one and toggles its group instead of deleting.
    if (pick_.pending) {
      pickTake(plan, pick_);
      const std::string g = doc.GetGroup(pick_.elm);
      if (!g.empty()) toggle(form, g);
      return false;
    }
    if (marked_.empty()) return false;
    // The groups are deleted under a draw lock, with one redraw at the end. Whether the answer is
    // OK or not, every mark and highlight is cleared afterwards.
    if (ui::MsgBox(kind_.question, ui::Buttons::OkCancel, {}, ui::Icon::Question) == ui::Answer::Ok) {
      const bool locked = plan.DrawLock();
      plan.SetDrawLock(true);
      for (const std::string& g : marked_) engine::Com_GroupDelete(form, g);
      plan.SetDrawLock(locked);
      plan.ReDraw();
    }
    engine::Com_GroupHighLightReset(form);
    cmd::frmVertView().giveFocus(0);
    marked_.clear();
    return false;
  }
  // BS abandons an open window; in point mode it does nothing.
  if (nEvtID == cmd::kEvtStepBack) {
    if (mode_ == 1) {
      mode_ = 0;
      plan.ResetRubber();
      cmd::CmdSetMessage(kind_.prompt);
    }
    return false;
  }
  // Cancel closes a pending choice and clears highlights, rubber band and pointer input, then ends
  // the command with true.
  if (nEvtID == cmd::kEvtCancel) {
    if (pick_.pending) pickTake(plan, pick_);
    engine::Com_GroupHighLightReset(form);
    plan.ClearSelect();
    plan.ResetRubber();
    cmd::CmdSetPointerInput(0);
    bContinue = false;
    return true;
  }
  return false;
}

// ---- length copy (68) ------------------------------------------------------------------------------

clsCmdPartitionCopy::clsCmdPartitionCopy() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdPartitionCopy::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptCopyPick);
  pick_ = PickState{};
  cmd::CmdSetPointerInput(1);
  return false;
}

void clsCmdPartitionCopy::startPlacing(cmd::ViewWindowModel& form) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  // No group, or a group that cannot be selected, beeps and stays in phase 0.
  source_ = pick_.elm ? doc.GetGroup(pick_.elm) : std::string();
  if (source_.empty() || !engine::Sel_SelGroup(plan, source_)) {
    engine::Com_Beep();
    plan.ClearSelect();
    return;
  }
  elms_.clear();
  // The group element itself is left out; the copy gets a new one from makeMeasureGroup.
  for (int32_t e : plan.SelectElements()) {
    const cad::Element* el = doc.DrawElement(e);
    if (el && el->type != cad::ElmType::Group) elms_.push_back(e);
  }
  plan.SetDrag(elms_, bx_, by_, 0, 1, false);
  cmd::CmdSetMessage(kPromptCopyPlace);
  phase_ = 1;
}

// Used by every exit path of the copy command; its true return is passed on by EventAction.
bool clsCmdPartitionCopy::finish(cmd::ViewWindowModel& form) {
  form.CBView.ResetDrag();
  form.CBView.ClearSelect();
  cmd::frmVertView().giveFocus(0);
  return true;
}

bool clsCmdPartitionCopy::place(cmd::ViewWindowModel& form, double x, double y) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  plan.ResetDrag();
  plan.ClearSelect();
  document::LengthRecord rec;
  const int32_t src = doc.GroupElement(source_);
  // Without the source record, the failure is logged and the command ends before anything is
  // copied.
  if (!src || !document::IO_GetLengthData(doc, src, rec)) {
    diag::Com_ErrorLog("clsCmdPartitionCopy IO_GetLengthData FuncFail");
    return finish(form);
  }
  // Only the number changes; all other record fields are copied from the source.
  rec.nNo = Din_GetNewPartitionNo(doc);
  // The offset is the placing point minus the pick point: picked at (100, 50) and placed at (160,
  // 20), the copy moves by (60, -30).
  if (!doc.EditCopy(elms_, x - bx_, y - by_)) {
    diag::Com_ErrorLog("clsCmdPartitionCopy EditCopy MethodFail");
    return finish(form);
  }
  // GetUpdatedElmNo supplies the elements EditCopy just made. The returned name is not used,
  // because makeMeasureGroup reports its own failure.
  makeMeasureGroup(plan, kLengthGroup, doc.GetUpdatedElmNo(),
                   [&rec](cad::Document& d, int32_t g) { return document::IO_SetLengthData(d, g, rec); });
  plan.ReDraw();
  return finish(form);
}

bool clsCmdPartitionCopy::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                      int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  if (phase_ == 0) {
    if (isLeftClick(nEvtID, nButton)) {
      if (pick_.pending) {
        pickNext(plan, pick_);
        return false;
      }
      // The base point is the click that starts the pick, and it stays so while candidates are
      // cycled.
      bx_ = dX, by_ = dY;
      PickOptions o;
      // Only strings, lines and arcs of the length layer can be picked as a source.
      o.types = {int(cad::ElmType::String), int(cad::ElmType::Line), int(cad::ElmType::Arc)};
      o.onePerGroup = true;
      if (pickOnLayer(plan, engine::layer::Partition, dX, dY, o, pick_)) return false;
      if (pick_.count > 0) startPlacing(form);
      return false;
    }
    if (isEnterKey(nEvtID, cValue) && pick_.pending) {
      pickTake(plan, pick_);
      startPlacing(form);
      return false;
    }
    // BS while candidates wait drops the whole choice and stays in phase 0.
    if (nEvtID == cmd::kEvtStepBack && pick_.pending) {
      pickTake(plan, pick_);
      pick_ = PickState{};
      return false;
    }
  } else {
    if (isLeftClick(nEvtID, nButton)) {
      // A placing point within 1 of the base beeps. For example (100, 50) to (100.6, 50.8) gives
      // hypot 1.0, which would put the copy nearly on the source.
      if (std::hypot(dX - bx_, dY - by_) <= 1) {
        engine::Com_Beep();
        return false;
      }
      return place(form, dX, dY);
    }
    // BS in phase 1 ends the command; it does not go back to picking.
    if (nEvtID == cmd::kEvtStepBack) return finish(form);
  }
  if (nEvtID == cmd::kEvtCancel) {
    finish(form);
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

}  // namespace lengthspot
