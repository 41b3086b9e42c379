/*
 * Adds and deletes depth outlines on wall items. clsCmdAddDepth moves through phase_: in 0 a click
 * gathers wall-class area items under the pointer into pick_, and chooseWall keeps the chosen one.
 * In 1 points are taken on that wall; when the room-type frame's optRect is 0, the first point
 * moves to 2, where the second click gives the rectangle's opposite corner. finish then draws the
 * closed outline in a new depth group, asks DepthDialog for the depth, stores a DepthRecord and
 * deducts depthTerm from the wall's formula, deleting the group if any step fails.
 * clsCmdDeleteDepth removes a depth group and takes the same term back out of the wall formula.
 * Execute must run first, since it loads the master file the wall filter reads and sets main_.
 */
#include "elevation/depth/Depth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "area/outline/Outline.h"
#include "area/rooms/RoomTypeFrame.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/MasterFile.h"
#include "elevation/fits/FitsCommands.h"
#include "elevation/fits/FitsDraw.h"
#include "elevation/mode/ModeChange.h"
#include "elevation/mode/Numbers.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"
#include "finish/FinishMaster.h"

namespace elevation {

namespace {

using cmd::isLeft;
using cmd::isEnter;

// Rounds half away from zero before formatting, so the text and any value later parsed back from
// it agree; 3600 mm passed as 3.6 gives "3.60".
std::string twoDecimals(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", roundHalfAway(v, 2));
  return buf;
}

// A new depth group name of the wall item. The depth counter is not restored from a loaded
// drawing, so names the drawing already holds are passed over.
std::string newDepthGroup(const cad::Document& d, const std::string& wall) {
  std::string name;
  // The loop relies on each call producing a different name. If every try names a group already in
  // the drawing, it returns empty, and finish treats that as a failure.
  for (int i = 0; i < 32767; ++i) {
    engine::Din_GetNewGroupName(engine::kGroupDepth, wall, 0, name);
    if (!d.GroupElement(name)) return name;
  }
  return {};
}

}  // namespace

// ---- records and terms -------------------------------------------------------------------------------

std::string depthTerm(const document::DepthRecord& r) {
  // nFlag 1 marks a rectangle record, whose stored formula text is the term; any other record
  // prints its traced length with two decimals.
  return r.nFlag == 1 ? r.cFormula : plainNumber(r.dValue, 2);
}

document::DepthRecord depthRecordRect(cad::Point2 p, cad::Point2 q, double depthMm, int16_t itemKey) {
  document::DepthRecord r;
  r.nFirst = 1;
  r.nSecond = itemKey;
  // The first side runs from (x1, y1) to (x1, qy), the second on to (qx, qy).
  const std::string a = twoDecimals(std::fabs(q.y - p.y) / 1000), b = twoDecimals(std::fabs(q.x - p.x) / 1000);
  r.cFormula = "(" + a + "+" + b + ")*2";
  // The value is computed from the printed sides, not from raw coordinates, so it equals what the
  // formula evaluates to: (0.90+2.40)*2 = 6.60.
  r.dValue = roundHalfAway((std::atof(a.c_str()) + std::atof(b.c_str())) * 2, 2);
  // The depth in metres with two decimals: 150 mm gives 0.15.
  r.dSecond = roundHalfAway(depthMm / 1000, 2);
  r.nFlag = 1;
  return r;
}

document::DepthRecord depthRecordPoints(const std::vector<cad::Point2>& closed, double depthMm, int16_t itemKey) {
  document::DepthRecord r;
  r.nFirst = 1;
  r.nSecond = itemKey;
  double length = 0;
  // The closing side counts only if the last point repeats the first; phase 1 appends it before
  // calling finish. A closed 1000 mm square of five points sums to 4000 mm, stored as 4.00.
  for (size_t i = 1; i < closed.size(); ++i)
    length += std::hypot(closed[i].x - closed[i - 1].x, closed[i].y - closed[i - 1].y);
  r.dValue = roundHalfAway(length / 1000, 2);
  r.dSecond = roundHalfAway(depthMm / 1000, 2);
  // Flag 0 makes depthTerm print dValue instead of a formula.
  r.nFlag = 0;
  return r;
}

// ---- dialog ----------------------------------------------------------------------------------------------

DepthDialog::DepthDialog() : ui::DialogModel("frmCmdAddDepth", "奥行き値設定") {
  // The default of "0" means pressing OK without typing fails the positive-depth check.
  addField({"txtDepth", "奥行きの値", ui::FieldKind::Number, "0"});
  addButton({"cmdOK", "OK", 1, true});
  addButton({"cmdCancel", "ｷｬﾝｾﾙ", 0, false, true});
}

bool DepthDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // Cleared first, so Cancel or a rejected value never leaves an earlier OK standing.
  pb_bOK = false;
  // Any button other than OK closes the dialog without a value.
  if (b.code != 1) return true;
  const std::string t = value("txtDepth");
  char* end = nullptr;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  // strtod must consume the whole text: "150mm", an empty field and an infinite result such as
  // "1e400" are all refused.
  if (t.empty() || !end || *end != '\0' || !std::isfinite(v)) {
    ui.message({kDepthNotNumber, "Check", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  // The record keeps the depth in metres with two decimals: what rounds to 0 takes nothing off.
  if (roundHalfAway(v / 1000, 2) <= 0 || v >= 1e7) {
    ui.message({kDepthNotPositive, "Check", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  pb_dDepth = v;
  pb_bOK = true;
  return true;
}

// ---- command 19 ------------------------------------------------------------------------------------------

clsCmdAddDepth::clsCmdAddDepth() {
  bInterrupt = false;
  bContinue = true;
}

clsCmdAddDepth::~clsCmdAddDepth() {
  // Without a shell there is no pointer input or window to restore.
  if (!cmd::hasShell()) return;
  cmd::CmdSetPointerInput(0);
  // main_ stays null if Execute never ran; the window is restored only when it is still the main
  // window Execute took.
  if (main_ && &cmd::frmMain() == main_) {
    main_->SetEnable();
    area::hideRoomTypeFrame(*main_);
  }
}

bool clsCmdAddDepth::Execute(cmd::ViewWindowModel&) {
  // Phase 0's wall filter classifies items through the master file loaded here.
  document::loadMasterFile(document::openDrawing().folder);
  main_ = &cmd::frmMain();
  area::showRoomTypeFrame(*main_);
  main_->SetEnable();
  cmd::CmdSetMessage(kPromptPickDepthWall);
  cmd::CmdSetPointerInput(1);
  phase_ = 0;
  pts_.clear();
  pick_.clear();
  return false;
}

bool clsCmdAddDepth::chooseWall(cmd::ViewWindowModel& form, int32_t elm) {
  cad::Document& d = form.CBView.doc();
  wall_ = d.GetGroup(elm);
  document::GatherRecord rec;
  const int32_t ge = d.GroupElement(wall_);
  // A group without a gather record is not chosen: the phase stays 0 and the caller ignores the
  // false.
  if (!ge || !document::IO_GetGatherData(d, ge, rec)) return false;
  // Kept for the depth record's nSecond.
  itemKey_ = rec.nItemKey;
  pick_.clear();
  form.CBView.ClearSelect();
  cmd::CmdSetMessage(kPromptDrawDepth);
  phase_ = 1;
  return true;
}

bool clsCmdAddDepth::inside(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts, bool tell) {
  // Every point must lie inside the wall item's area. An empty list passes.
  const bool in = pointsOnItem(form.CBView, wall_, pts);
  if (!in && tell) ui::MsgBox(kOffDepthWall, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  return in;
}

bool clsCmdAddDepth::finish(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& outline, bool rect) {
  cad::CadControl& v = form.CBView;
  cad::Document& d = v.doc();
  v.ResetRubber();
  v.ReDraw();
  // Com_SetLayer and Com_SetElmAttr change the current attributes; each path below pops them back.
  d.PushAttr();
  engine::Com_ResetLayerFlags(v);
  const std::string g = newDepthGroup(d, wall_);
  if (g.empty() || !engine::Com_SetLayer(v, engine::layer::Depth) || !engine::Com_SetElmAttr(v, engine::kAttrDepth, &d)) {
    diag::Com_ErrorLog("clsCmdAddDepth EventAction Com_SetLayer FuncFail");
    d.PopAttr();
    return end(form);
  }
  // The current group is set only around AddPoly, so the outline joins g and later drawing does
  // not.
  d.SetCurrentGroup(g);
  const int32_t poly = d.AddPoly(outline);
  d.SetCurrentGroup("");
  v.ReDraw();
  cmd::CmdSetMessage(kPromptDepthValue);
  DepthDialog dlg;
  // The dialog opens only if the outline was drawn; otherwise kept stays false and the group is
  // removed.
  if (poly) ui::port().dialog(dlg);
  bool kept = false;
  if (poly && dlg.closed() && dlg.pb_bOK) {
    // A rectangle outline is {a, (a.x, p.y), p, (p.x, a.y), a}, so items 0 and 2 are its opposite
    // corners.
    const document::DepthRecord r = rect ? depthRecordRect(outline[0], outline[2], dlg.pb_dDepth, itemKey_)
                                         : depthRecordPoints(outline, dlg.pb_dDepth, itemKey_);
    const int32_t ge = d.GroupElement(g);
    // The record is written before the term is deducted. A failure in either leaves kept false.
    kept = ge && document::IO_SetDepthData(d, ge, r) && deductFromItem(form, wall_, depthTerm(r), 1);
    if (!kept) ui::MsgBox(kDepthNotDeducted, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
  // An outline without its record and term would stand on the wall without counting.
  if (!kept) engine::Com_DeleteGroup(v, g);
  d.PopAttr();
  v.ReDraw();
  // Whatever happened, the drawing step ends here and true is returned.
  return end(form);
}

// Clears the rubber band, angle mode, drag, selection, collected points and the distance and
// rectangle read-outs. It returns true so callers can return its result directly.
bool clsCmdAddDepth::end(cmd::ViewWindowModel& form) {
  cad::CadControl& v = form.CBView;
  v.ResetRubber();
  v.SetAngleMode(false);
  v.ResetDrag();
  v.ClearSelect();
  pts_.clear();
  cmd::frmMain().ResetDist();
  cmd::frmMain().ResetRect();
  cmd::CmdSetMessage(cmd::kIdleMessage);
  return true;
}

bool clsCmdAddDepth::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                 int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& v = form.CBView;
  // Cancel leaves every phase the same way and stops the command.
  if (nEvtID == cmd::kEvtCancel) {
    bContinue = false;
    return end(form);
  }
  const cad::Point2 p{dX, dY};
  if (phase_ == 0) {
    int32_t chosen = 0;
    if (isLeft(nEvtID, nButton)) {
      // Parsed on each click, from the lines loaded in Execute.
      const finish::FinishMaster master = finish::FinishMaster::parse(document::masterLines());
      const std::vector<cad::ElmType> types = {cad::ElmType::Line, cad::ElmType::Arc, cad::ElmType::Hatch,
                                               cad::ElmType::Poly};
      // When several walls lie under the click, PickCycle highlights one, later clicks step
      // through them, and Enter takes the highlighted one through pick_.enter.
      chosen = pick_.click(v, [&] {
        // Hits come sorted nearest first; one element per wall-class group is kept.
        return onePerGroup(v.doc(), hitsAt(v, dX, dY, types, engine::layer::Area), [&](const std::string& g) {
          document::GatherRecord rec;
          const int32_t ge = v.doc().GroupElement(g);
          return ge && document::IO_GetGatherData(v.doc(), ge, rec) &&
                 master.partClass(rec.cPotionCode) == finish::partclass::Wall;
        });
      });
    } else if (isEnter(nEvtID, cValue)) {
      chosen = pick_.enter();
    } else if (nEvtID == cmd::kEvtStepBack) {
      // Nothing to undo before a wall is chosen.
      engine::Com_Beep();
    }
    if (chosen) chooseWall(form, chosen);
    return false;
  }
  if (phase_ == 2) {
    if (isLeft(nEvtID, nButton)) {
      const cad::Point2 a = pts_.front();
      const std::vector<cad::Point2> outline = {a, {a.x, p.y}, p, {p.x, a.y}, a};
      // A rectangle under 1 mm wide or high, or with a corner off the wall, is ignored; the
      // command waits in phase 2 for another corner.
      if (std::fabs(p.x - a.x) < 1 || std::fabs(p.y - a.y) < 1 || !inside(form, outline, true)) return false;
      cmd::frmMain().ResetRect();
      return finish(form, outline, true);
    }
    // Stepping back abandons the first corner and returns to phase 1 with no points.
    if (nEvtID == cmd::kEvtStepBack) {
      v.ResetRubber();
      cmd::frmMain().ResetRect();
      pts_.clear();
      main_->SetEnable();
      phase_ = 1;
      cmd::CmdSetMessage(kPromptDrawDepth);
    }
    return false;
  }
  // Phase 1.
  if (isLeft(nEvtID, nButton)) {
    if (!inside(form, {p}, true)) return false;
    // The main window stays disabled while points are taken. It is enabled again when all points
    // are stepped back or the rectangle is abandoned.
    main_->SetDisable();
    pts_.push_back(p);
    v.SetFixedPoint(int(pts_.size()), p.x, p.y);
    // optRect 0 selects rectangle mode, so the first point switches to phase 2.
    if (main_->roomType().optRect == 0 && pts_.size() == 1) {
      v.SetRubber(7);
      cmd::frmMain().SetRectCoord(p.x, p.y);  // the width and height read-out follows the pointer
      phase_ = 2;
      cmd::CmdSetMessage(kPromptDepthCorner);
      return false;
    }
    v.SetRubber(8);
    cmd::frmMain().SetDistCoord(p.x, p.y);
    cmd::CmdSetMessage(kPromptDepthPoints);
    return false;
  }
  if (isEnter(nEvtID, cValue)) {
    // With fewer than two points, Enter ends the drawing without adding anything.
    if (pts_.size() < 2) return end(form);
    std::vector<cad::Point2> outline = pts_;
    // Closes the list unless the ends already lie within 1 mm (|dx|+|dy|). For example,
    // (0,0),(1000,0),(1000,500) gets (0,0) appended.
    if (std::fabs(outline.back().x - outline.front().x) + std::fabs(outline.back().y - outline.front().y) > 1)
      outline.push_back(outline.front());
    return finish(form, outline, false);
  }
  if (nEvtID == cmd::kEvtStepBack) {
    if (pts_.empty()) {
      engine::Com_Beep();
      return false;
    }
    pts_.pop_back();
    if (pts_.empty()) {
      v.ResetRubber();
      main_->SetEnable();
      cmd::frmMain().ResetDist();
    } else {
      // The fixed points are renumbered from 1 after the last one is removed.
      for (size_t i = 0; i < pts_.size(); ++i) v.SetFixedPoint(int(i) + 1, pts_[i].x, pts_[i].y);
      v.SetRubber(8);
    }
  }
  return false;
}

// ---- command 20 ------------------------------------------------------------------------------------------

clsCmdDeleteDepth::clsCmdDeleteDepth() {
  bInterrupt = false;
  bContinue = true;
}

clsCmdDeleteDepth::~clsCmdDeleteDepth() {
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdDeleteDepth::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptDeleteDepth);
  cmd::CmdSetPointerInput(1);
  pick_.clear();
  return false;
}

bool clsCmdDeleteDepth::remove(cmd::ViewWindowModel& form, int32_t elm) {
  cad::CadControl& v = form.CBView;
  cad::Document& d = v.doc();
  const std::string g = d.GetGroup(elm);
  pick_.clear();
  // The group is highlighted while the confirmation is shown and reset right after.
  if (!engine::Com_GroupHighLight(form, g)) diag::Com_ErrorLog("clsCmdRoomDelete Com_GroupHighLight FuncFail");
  const ui::Answer a = ui::MsgBox("削除してもよろしいですか？", ui::Buttons::OkCancel, "確認メッセージ", ui::Icon::Question);
  engine::Com_GroupHighLightReset(form);
  if (a != ui::Answer::Ok) {
    v.ClearSelect();
    return false;
  }
  // The depth's term leaves the wall item's formula with it, so that the wall's area matches the
  // drawing again.
  document::DepthRecord r;
  const int32_t ge = d.GroupElement(g);
  // Read before deleting, because the record lives on the group element that goes with the group.
  const bool hasRecord = ge && document::IO_GetDepthData(d, ge, r);
  if (!engine::Com_GroupDelete(v, g)) {
    diag::Com_ErrorLog("clsCmdRoomDelete Com_GroupDelete FuncFail");
    v.ClearSelect();
    // A failed delete still returns true, leaving the formula untouched.
    return true;
  }
  if (hasRecord) {
    // The wall item is the group name up to its last underscore; a group named X_D1 belongs to
    // item X.
    const std::string wall = g.substr(0, g.rfind('_'));
    bool found = false;
    // removeDeduction reports whether the term was found. depthTerm rebuilds the same text it
    // added from the stored record.
    editItemFormula(form, wall, [&](std::string& f) { found = removeDeduction(f, depthTerm(r)); });
    if (!found) ui::MsgBox(kDepthTermMissing, ui::Buttons::Ok, "減算式修正", ui::Icon::Information);
    refreshSchedule(form);
  }
  v.ClearSelect();
  v.ReDraw();
  return true;
}

bool clsCmdDeleteDepth::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                    int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& v = form.CBView;
  if (nEvtID == cmd::kEvtCancel) {
    pick_.clear();
    cmd::CmdSetPointerInput(0);
    v.ClearSelect();
    bContinue = false;
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  int32_t chosen = 0;
  if (isLeft(nEvtID, nButton))
    chosen = pick_.click(v, [&] {
      return onePerGroup(v.doc(), hitsAt(v, dX, dY, {cad::ElmType::Poly, cad::ElmType::Line}, engine::layer::Depth),
                         [](const std::string&) { return true; });
    });
  else if (isEnter(nEvtID, cValue))
    chosen = pick_.enter();
  // remove returns false only when the confirmation is cancelled, so picking goes on.
  if (chosen) return remove(form, chosen);
  if (nEvtID == cmd::kEvtStepBack) engine::Com_Beep();
  return false;
}

}  // namespace elevation
