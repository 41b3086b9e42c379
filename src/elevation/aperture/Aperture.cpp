/*
 * Adds openings (kOpenMark outlines) to an area item in the plan view. Command 58 picks the item,
 * then ApertureDialog asks for typed sizes or for measuring by rectangle or by points; each
 * opening is placed as an outline group on that item. The state is 0 while picking, 1 while
 * placing typed sizes and 2 while measuring. complete writes a fits record for each placed group
 * and deducts them from the item; if any step fails, every placed group is deleted. Cancel deletes
 * groups not yet completed and ends the command.
 */
#include "elevation/aperture/Aperture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "area/outline/Outline.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "elevation/fits/FitsCommands.h"
#include "elevation/fits/FitsDraw.h"
#include "elevation/mode/ModeChange.h"
#include "elevation/mode/Numbers.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"
#include "finish/FinishMaster.h"

namespace elevation {

namespace {

using cmd::isLeft;
using cmd::isEnter;

// A size typed into the dialog: a plain positive number below ten kilometres.
bool readSize(const std::string& text, double& v) {
  // strtod must consume the whole text, so "12a" or "12 " fail. "900" gives 900, while "0" and
  // "1e7" are refused.
  if (text.empty()) return false;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(v) && v > 0 && v < 1e7;
}

std::string twoDecimals(double v) {
  char buf[64];
  // The value is rounded with roundHalfAway before formatting, so printf's rounding of the binary
  // value does not decide the second decimal.
  std::snprintf(buf, sizeof buf, "%.2f", roundHalfAway(v, 2));
  return buf;
}

}  // namespace

// Sizes in millimetres become metres, for example 900 by 2000 gives "0.90*2.00".
std::string apertureFormulaLabel(double wMm, double hMm) { return twoDecimals(wMm / 1000) + "*" + twoDecimals(hMm / 1000); }

// ---- dialog ----------------------------------------------------------------------------------------------

ApertureDialog::ApertureDialog() : ui::DialogModel("frmCmdAddAperture", "開口設定") {
  // Each pair of options forms one group; measuring and rectangle are chosen at the start.
  addField({"OptSizeMode(0)", "計測", ui::FieldKind::Option, "1", {}, "OptSizeMode"});
  addField({"OptSizeMode(1)", "数値入力", ui::FieldKind::Option, "0", {}, "OptSizeMode"});
  addField({"OptOparationMode(0)", "矩形", ui::FieldKind::Option, "1", {}, "OptOparationMode"});
  addField({"OptOparationMode(1)", "点列", ui::FieldKind::Option, "0", {}, "OptOparationMode"});
  addField({"imnSize(0)", "横寸法", ui::FieldKind::Number});
  addField({"imnSize(1)", "縦寸法", ui::FieldKind::Number});
  // txtNum is hidden and is not read by onButton.
  addField({"txtNum", "個数", ui::FieldKind::Number, "1"});
  setVisible("txtNum", false);
  addButton({"cmdOK", "OK", kOk, true});
  addButton({"cmdCancel", "ｷｬﾝｾﾙ", 0, false, true});
  refresh();
}

void ApertureDialog::refresh() {
  // Numeric entry enables the two size fields and disables the measuring shape options; measuring
  // does the opposite.
  const bool numeric = checked("OptSizeMode(1)");
  setEnabled("OptOparationMode(0)", !numeric);
  setEnabled("OptOparationMode(1)", !numeric);
  setEnabled("imnSize(0)", numeric);
  setEnabled("imnSize(1)", numeric);
  notifyChanged();
}

void ApertureDialog::onFieldChanged(ui::DialogField&, ui::UiPort&) { refresh(); }

bool ApertureDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // ok_ is cleared first, so Cancel or a refused size leaves ok() false and choose stops.
  ok_ = false;
  if (b.code != kOk) return true;
  if (checked("OptSizeMode(1)")) {
    auto refuse = [&](const char* text) {
      ui.message({text, "check", ui::Buttons::Ok, ui::Icon::Exclamation});
      return false;
    };
    if (!readSize(value("imnSize(0)"), w_)) return refuse("横寸法を設定してください。");
    if (!readSize(value("imnSize(1)"), h_)) return refuse("縦寸法を設定してください。");
    mode_ = Numeric;
  } else {
    mode_ = checked("OptOparationMode(1)") ? MeasuredPoints : MeasuredRect;
  }
  ok_ = true;
  return true;
}

// ---- command 58 ----------------------------------------------------------------------------------------

clsCmdApertureAdd::clsCmdApertureAdd() {
  bInterrupt = false;
  bContinue = true;
}

// Pointer input is turned off when the command is destroyed, but only when a shell exists.
clsCmdApertureAdd::~clsCmdApertureAdd() {
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdApertureAdd::Execute(cmd::ViewWindowModel&) {
  // The master file of the open drawing's folder is loaded at each start; floorCandidates parses
  // its lines for part classes.
  document::loadMasterFile(document::openDrawing().folder);
  cmd::CmdSetMessage(kPromptPickFloor);
  cmd::CmdSetPointerInput(1);
  state_ = 0;
  placed_.clear();
  pts_.clear();
  pick_.clear();
  return false;
}

std::vector<int32_t> clsCmdApertureAdd::floorCandidates(cmd::ViewWindowModel& form, double x, double y) {
  cad::CadControl& v = form.CBView;
  const finish::FinishMaster master = finish::FinishMaster::parse(document::masterLines());
  // Candidates are hatches on the Area layer under the point, one per group. A group is kept when
  // the character after its last '_' is A or a, its gather record can be read, and its part class
  // is neither depth class. For example, "X_A1" passes the name test, but "X_B1" and "XA" do not.
  return onePerGroup(v.doc(), hitsAt(v, x, y, {cad::ElmType::Hatch}, engine::layer::Area), [&](const std::string& g) {
    // Area items only, and no depth items (classes I and J).
    const size_t u = g.rfind('_');
    if (u == std::string::npos || u + 1 >= g.size() || (g[u + 1] != 'A' && g[u + 1] != 'a')) return false;
    document::GatherRecord rec;
    const int32_t ge = v.doc().GroupElement(g);
    if (!ge || !document::IO_GetGatherData(v.doc(), ge, rec)) return false;
    const int cls = master.partClass(rec.cPotionCode);
    return cls != finish::partclass::Depth3 && cls != finish::partclass::Depth6;
  });
}

// Returns true when the dialog is dismissed without OK, which makes EventAction end the command.
// Otherwise it returns false, with state_ 1 for typed sizes or 2 for measuring.
bool clsCmdApertureAdd::choose(cmd::ViewWindowModel& form, int32_t elm) {
  cad::CadControl& v = form.CBView;
  floor_ = v.doc().GetGroup(elm);
  pick_.clear();
  v.ClearSelect();
  cmd::CmdSetMessage(kPromptSetAperture);
  ApertureDialog dlg;
  ui::port().dialog(dlg);
  if (!dlg.closed() || !dlg.ok()) return true;
  mode_ = dlg.mode();
  w_ = dlg.width();
  h_ = dlg.height();
  pts_.clear();
  if (mode_ == ApertureDialog::Numeric) {
    state_ = 1;
    v.SetOutlineDrag(typedOutline({0, 0}));  // the opening follows the pointer until it is placed
    cmd::CmdSetMessage(kPromptPlaceAperture);
  } else {
    state_ = 2;
    cmd::CmdSetMessage(mode_ == ApertureDialog::MeasuredRect ? kPromptApertureRect : kPromptAperturePoints);
  }
  return false;
}

// The typed opening has the outline a fitting with kOpenMark and width w_ by height h_ would have,
// centred on the given point.
std::vector<cad::Point2> clsCmdApertureAdd::typedOutline(cad::Point2 centre) const {
  FitSelection f;
  f.mark = kOpenMark;
  f.W = w_, f.H = h_;
  return fitsOutline(f, centre);
}

bool clsCmdApertureAdd::inside(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts) {
  // Every given point must lie on the chosen item; otherwise a warning is shown and nothing is
  // placed.
  const bool in = pointsOnItem(form.CBView, floor_, pts);
  if (!in) ui::MsgBox(kOffFloor, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  return in;
}

bool clsCmdApertureAdd::add(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts, const std::string& drawn,
                            cad::Point2 labelAt, const std::string& label, double area) {
  // An empty group name means the outline was not placed, and nothing is recorded.
  const std::string g = placeOutlineGroup(form, 0, floor_, pts, drawn, labelAt);
  if (g.empty()) return false;
  placed_.push_back({g, pts, label, area});
  form.CBView.ReDraw();
  return true;
}

void clsCmdApertureAdd::clearInput(cmd::ViewWindowModel& form) {
  cad::CadControl& v = form.CBView;
  v.ResetRubber();
  v.ResetDrag();
  v.SetAngleMode(false);
  v.ClearSelect();
  pts_.clear();
  v.ReDraw();
}

void clsCmdApertureAdd::backToPick(cmd::ViewWindowModel& form) {
  clearInput(form);
  state_ = 0;
  cmd::CmdSetMessage(kPromptPickFloor);
}

// Reads the item's gather record for its nItemKey, then writes a fits record with flag -1, area,
// label and points to each placed group, stopping at the first failure.
bool clsCmdApertureAdd::complete(cmd::ViewWindowModel& form) {
  cad::Document& pd = form.CBView.doc();
  document::GatherRecord item;
  const int32_t ige = pd.GroupElement(floor_);
  bool ok = ige && document::IO_GetGatherData(pd, ige, item);
  for (const Placed& p : placed_) {
    if (!ok) break;
    document::FitsRecord r;
    r.nFlag = -1;
    r.dArea = p.area;
    r.cMark = kOpenMark;
    r.nItemKey = item.nItemKey;
    r.cFormula = p.label;
    r.pts = p.pts;
    const int32_t fe = pd.GroupElement(p.group);
    ok = fe && document::IO_SetFitsData(pd, fe, r);
  }
  // Every opening of a run has the same label; each takes its own term.
  if (ok && !placed_.empty()) ok = deductFromItem(form, floor_, placed_.front().label, placed_.size());
  if (!ok) {
    diag::Com_ErrorLog("clsCmdApertureAdd Complete FuncFail");
    for (const Placed& p : placed_) engine::Com_DeleteGroup(form.CBView, p.group);
    placed_.clear();
    ui::MsgBox(kApertureNotDeducted, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
  // placed_ is cleared on both paths, so a later Cancel cannot delete groups already taken off.
  placed_.clear();
  clearInput(form);
  refreshSchedule(form);
  cmd::CmdSetMessage(kPromptPickFloor);
  return true;
}

// dropPlaced is true only for Cancel, which removes openings placed since the last completion.
bool clsCmdApertureAdd::end(cmd::ViewWindowModel& form, bool dropPlaced) {
  if (dropPlaced)
    for (const Placed& p : placed_) engine::Com_DeleteGroup(form.CBView, p.group);
  placed_.clear();
  clearInput(form);
  pick_.clear();
  cmd::CmdSetPointerInput(0);
  bContinue = false;
  cmd::CmdSetMessage(cmd::kIdleMessage);
  return true;
}

bool clsCmdApertureAdd::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                    int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& v = form.CBView;
  if (nEvtID == cmd::kEvtCancel) return end(form, true);
  if (state_ == 0) {
    int32_t chosen = 0;
    if (isLeft(nEvtID, nButton)) chosen = pick_.click(v, [&] { return floorCandidates(form, dX, dY); });
    else if (isEnter(nEvtID, cValue)) chosen = pick_.enter();
    else if (nEvtID == cmd::kEvtStepBack) engine::Com_Beep();
    // A chosen item opens the dialog through choose; dismissing it ends the command without
    // deleting anything.
    return chosen && choose(form, chosen) ? end(form, false) : false;
  }
  const cad::Point2 p{dX, dY};
  if (nEvtID == cmd::kEvtStepBack) {
    // StepBack while measuring drops the last point and redraws the remaining fixed points. The
    // rubber band is kind 7 when one rectangle corner is left, otherwise kind 8.
    if (state_ == 2 && !pts_.empty()) {
      pts_.pop_back();
      if (pts_.empty()) {
        v.ResetRubber();
      } else {
        for (size_t i = 0; i < pts_.size(); ++i) v.SetFixedPoint(int(i) + 1, pts_[i].x, pts_[i].y);
        v.SetRubber(pts_.size() == 1 && mode_ == ApertureDialog::MeasuredRect ? 7 : 8);
      }
      return false;
    }
    // With no point to drop, StepBack completes any placed openings, or else goes back to picking
    // an item.
    if (!placed_.empty()) return complete(form);  // what is placed stays and is taken off
    backToPick(form);
    return false;
  }
  if (state_ == 1) {
    if (isLeft(nEvtID, nButton)) {
      // Each click places one typed opening centred on the click, and several may be placed before
      // Enter completes them. For 900 by 2000 the drawn text is "900*2000", the label "0.90*2.00"
      // and the area 1.8 m².
      const std::vector<cad::Point2> outline = typedOutline(p);
      if (inside(form, outline))
        add(form, outline, plainNumber(w_) + "*" + plainNumber(h_), p, apertureFormulaLabel(w_, h_),
            roundHalfAway(w_ / 1000 * h_ / 1000, 2));
      return false;
    }
    if (isEnter(nEvtID, cValue)) return complete(form);
    return false;
  }
  // Measuring.
  if (isLeft(nEvtID, nButton)) {
    if (!inside(form, {p})) return false;
    // The second click closes the rectangle; the first corner is pts_.front().
    if (mode_ == ApertureDialog::MeasuredRect && pts_.size() == 1) {
      const cad::Point2 a = pts_.front();
      const double w = std::fabs(p.x - a.x), h = std::fabs(p.y - a.y);
      const std::vector<cad::Point2> rect = {a, {p.x, a.y}, p, {a.x, p.y}, a};
      v.ResetRubber();
      // A rectangle less than one unit wide or high is refused and the corners are dropped.
      if (w < 1 || h < 1) {
        ui::MsgBox(kApertureEmpty, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
        pts_.clear();
        return false;
      }
      // The other corners must lie on the item as well.
      if (!inside(form, rect)) {
        pts_.clear();
        return false;
      }
      // For example, corners 900 and 2000 apart give "0.90*2.00" and 1.8 m². A rectangle is
      // completed at once, one opening per run.
      const std::string label = twoDecimals(w / 1000) + "*" + twoDecimals(h / 1000);
      if (add(form, rect, label, {(a.x + p.x) / 2, (a.y + p.y) / 2}, apertureFormulaLabel(w, h),
              roundHalfAway(w / 1000 * h / 1000, 2)))
        return complete(form);
      return false;
    }
    pts_.push_back(p);
    for (size_t i = 0; i < pts_.size(); ++i) v.SetFixedPoint(int(i) + 1, pts_[i].x, pts_[i].y);
    v.SetRubber(mode_ == ApertureDialog::MeasuredRect ? 7 : 8);
    return false;
  }
  if (isEnter(nEvtID, cValue) && mode_ == ApertureDialog::MeasuredPoints) {
    // A point outline needs at least three points.
    if (pts_.size() <= 2) {
      engine::Com_Beep();
      return false;
    }
    std::vector<cad::Point2> outline = pts_;
    cad::Point2 mean{0, 0};
    // The label sits at the mean of the clicked points.
    for (const cad::Point2& q : pts_) mean = {mean.x + q.x / double(pts_.size()), mean.y + q.y / double(pts_.size())};
    const cad::Point2 first = outline.front(), last = outline.back();
    // The outline is closed by repeating the first point, unless the last point is within 0.1 of
    // it (|dx|+|dy|).
    if (std::fabs(last.x - first.x) + std::fabs(last.y - first.y) > 0.1) outline.push_back(first);
    double a = 0, perimeter = 0;
    cad::CadControl::GetAreaSizePoly(outline, a, perimeter);
    // The area is taken as an absolute value, so the direction of the points does not matter, and
    // divided by 1e6 to give square metres. For example, a 1000 by 1000 square gives 1.00.
    const double m2 = roundHalfAway(std::fabs(a) / 1e6, 2);
    v.ResetRubber();
    // An area that rounds to 0.00 (below 0.005 m²) is refused and the points are dropped.
    if (m2 <= 0) {
      ui::MsgBox(kApertureEmpty, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      pts_.clear();
      return false;
    }
    const std::string label = twoDecimals(m2);
    if (add(form, outline, label, mean, label, m2)) return complete(form);
  }
  return false;
}

}  // namespace elevation
