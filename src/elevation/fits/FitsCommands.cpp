/*
 * Holds the shared picking helpers and the commands that place, copy, move, delete and edit
 * fittings, in the plan (view 0, CBView), in the development (view 1, CB) or on an elevation
 * drawing. hitsAt finds elements near a point sorted by distance, onePerGroup keeps one per group,
 * and PickCycle lets repeated clicks step through several candidates. clsCmdFitsAdd moves from
 * state 0, picking one wall or two for a two-sided fitting, to state 1. There each click runs
 * place, which checks the position, creates the fitting group and records its development
 * position; step back or Enter then charges the run to the wall through completeFits.
 * clsCmdFitsPick copies, moves or deletes a picked fitting and carries its record's development
 * points along. clsCmdFitsEdit replaces a fitting with one chosen in the dialog and appends its
 * deduction to the item's formula.
 */
#include "elevation/fits/FitsCommands.h"

#include <algorithm>
#include <cmath>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "elevation/fits/FitsDialog.h"
#include "elevation/mode/Development.h"
#include "elevation/mode/ModeChange.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/Groups.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"
#include "finish/FinishMaster.h"

namespace elevation {

namespace {

constexpr double kPi = 3.14159265358979323846;

using cmd::isLeft;
using cmd::isEnter;

// Whether a takeoff item is a wall that takes fittings: an area item ("_A") of the wall class. A
// wall band measured along lines ("_L"), a skirting or any other item is none.
bool isWallItem(const cad::Document& d, const std::string& group) {
  // Only the letter after the last underscore is checked, in either case: "X_A3" and "X_a3" pass,
  // "X_L1" does not.
  const size_t u = group.rfind('_');
  if (u == std::string::npos || u + 1 >= group.size() || (group[u + 1] != 'A' && group[u + 1] != 'a')) return false;
  document::GatherRecord rec;
  const int32_t ge = d.GroupElement(group);
  if (!ge || !document::IO_GetGatherData(d, ge, rec)) return false;
  // Parses the master lines loaded by the command's Execute, on every call.
  return finish::FinishMaster::parse(document::masterLines()).partClass(rec.cPotionCode) == finish::partclass::Wall;
}

// Distance along the outline of `room` (from the start of edge 1) to the foot of p on it: the
// horizontal place of p in that room's development.
bool alongRoom(const cmd::ViewWindowModel& form, const std::string& room, cad::Point2 p, double& dist) {
  double fx = 0, fy = 0;
  int edge = 0;
  // Only a result of 1 counts; the foot point and edge number are discarded.
  return area::Area_GetRoomPlanPoint(form.CBView, room, p.x, p.y, fx, fy, edge, dist) == 1;
}

// A fitting copied or moved in the plan by (dx, dy): each side's outline in the development moves
// along its wall by as much as the bar's centre moves along the room's outline.
void followInDevelopment(const cmd::ViewWindowModel& form, const std::string& group, cad::Point2 barCentre,
                         double dx, double dy, document::FitsRecord& r) {
  const std::vector<std::string> parts = splitGroupName(group);
  const bool twoSided = document::isTwoSidedFitting(group);
  // A two-sided record holds both sides' outlines, the first half for side 0 and the second half
  // for side 1.
  const size_t sides = twoSided ? 2 : 1, n = r.pts.size() / sides;
  for (size_t side = 0; side < sides && n > 0; ++side) {
    // The side's room sits at group-name part 1 or 3 and is prefixed with an underscore.
    const std::string room = "_" + groupPart(parts, 1 + 2 * side);
    double before = 0, after = 0;
    // If either position cannot be placed on the room, that side's points stay where they were.
    if (!alongRoom(form, room, barCentre, before) || !alongRoom(form, room, {barCentre.x + dx, barCentre.y + dy}, after))
      continue;
    // Only x moves, since x runs along the wall. A centre 3200 along the room before and 3700
    // after shifts the side by 500.
    for (size_t i = side * n; i < side * n + n; ++i) r.pts[i].x += after - before;
  }
}

double distToSegment(cad::Point2 p, cad::Point2 a, cad::Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // The projection is clamped to the segment. A zero-length segment gives t = 0, the distance to
  // a.
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

std::vector<int32_t> hitsAt(cad::CadControl& view, double x, double y, const std::vector<cad::ElmType>& types,
                            const char* layer) {
  const cad::Document& d = view.doc();
  const int ln = d.layerByName(layer);
  const double tol = view.pickSize();
  std::vector<int32_t> hits;
  // The box query with the pick size narrows the search; hitDistance then decides, where a
  // negative result means no hit within the tolerance.
  d.queryBox({x - tol, y - tol, x + tol, y + tol}, hits);
  std::vector<std::pair<double, int32_t>> found;
  cad::Element scratch;
  for (int32_t h : hits) {
    const cad::ElementStore::Slot* eSlot = d.elements().slot(h);
    // get may fill scratch and return it, so e is used only inside this iteration.
    const cad::Element* e = eSlot ? &d.elements().get(*eSlot, h, scratch) : nullptr;
    if (!e || e->attr.layer != ln || std::find(types.begin(), types.end(), e->type) == types.end()) continue;
    const double dist = view.hitDistance(*e, x, y, tol);
    if (dist >= 0) found.emplace_back(dist, h);
  }
  // Nearest first; equal distances fall back to element number order.
  std::sort(found.begin(), found.end());
  std::vector<int32_t> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

bool pointsOnItem(const cad::CadControl& view, const std::string& item, const std::vector<cad::Point2>& pts) {
  for (const cad::Point2& p : pts)
    if (area::Area_IsInArea(view, item, p.x, p.y) <= 0) return false;
  return true;
}

std::vector<int32_t> onePerGroup(const cad::Document& d, const std::vector<int32_t>& hits,
                                 const std::function<bool(const std::string&)>& keep) {
  std::vector<int32_t> out;
  std::vector<std::string> groups;
  for (int32_t h : hits) {
    const std::string g = d.GetGroup(h);
    // Skips ungrouped elements, groups already kept and groups keep rejects, so the nearest
    // element of each group survives.
    if (g.empty() || std::find(groups.begin(), groups.end(), g) != groups.end() || !keep(g)) continue;
    groups.push_back(g);
    out.push_back(h);
  }
  return out;
}

int32_t PickCycle::click(cad::CadControl& v, const std::function<std::vector<int32_t>()>& find) {
  // While a previous click left several candidates, each click only moves the selection to the
  // next, wrapping around, and the click position is ignored. The choice comes back through enter.
  if (elms_.size() > 1) {
    current_ = (current_ + 1) % elms_.size();
    v.ClearSelect();
    v.SelectElement(elms_[current_]);
    return 0;
  }
  elms_ = find();
  current_ = 0;
  if (elms_.empty()) {
    engine::Com_Beep();
    return 0;
  }
  // The first, nearest candidate is highlighted and nothing is chosen yet.
  if (elms_.size() > 1) {
    v.ClearSelect();
    v.SelectElement(elms_[0]);
    cmd::CmdSetMessage(engine::kSelMultiPrompt);
    return 0;
  }
  // A single candidate is chosen at once; elms_ then has one entry, so the next click queries
  // again.
  return elms_[0];
}

std::string pickFitting(cad::CadControl& view, double x, double y) {
  for (int32_t h : hitsAt(view, x, y, {cad::ElmType::Poly, cad::ElmType::Paint, cad::ElmType::String},
                          engine::layer::Fits)) {
    const std::string g = view.doc().GetGroup(h);
    const std::vector<std::string> p = splitGroupName(g);
    // A fitting group has at least four name parts, the last starting with F or f. The nearest
    // such hit wins.
    if (p.size() >= 4 && !p.back().empty() && (p.back()[0] == 'F' || p.back()[0] == 'f')) return g;
  }
  return {};
}

// ---- placing (29, 30) -------------------------------------------------------------------------------

clsCmdFitsAdd::clsCmdFitsAdd(int view, bool elevationDrawing, bool twoSided)
    : view_(view), drawing_(elevationDrawing), twoSided_(twoSided) {
  bInterrupt = false;
  bContinue = true;
}

clsCmdFitsAdd::~clsCmdFitsAdd() {
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdFitsAdd::Execute(cmd::ViewWindowModel&) {
  // The fittings' list and sizes come from the project's master file (openings need none).
  document::loadMasterFile(document::openDrawing().folder);
  cmd::CmdSetMessage(pickPrompt());
  cmd::CmdSetPointerInput(1);
  // Each run starts with no placements, no base items and no walls.
  placed_.clear();
  baseItems_.clear();
  first_.clear();
  wall2_.clear();
  state_ = 0;
  return false;
}

std::vector<int32_t> clsCmdFitsAdd::wallCandidates(cmd::ViewWindowModel& form, double x, double y) {
  cad::CadControl& v = form.control(view_);
  // In the plan, wall items are picked by their lines or arcs on Leng; in the development or on a
  // drawing they are picked by hatches on Area.
  const std::vector<int32_t> hits =
      view_ == 0 && !drawing_ ? hitsAt(v, x, y, {cad::ElmType::Line, cad::ElmType::Arc}, engine::layer::Leng)
                              : hitsAt(v, x, y, {cad::ElmType::Hatch}, engine::layer::Area);
  return onePerGroup(v.doc(), hits, [&](const std::string& g) {
    // On an elevation drawing the walls are its area items.
    if (drawing_) return g.size() >= 2 && g.compare(g.rfind('_'), 2, "_A") == 0;
    // Wall records are read from the plan document even when the pick is in the development.
    return isWallItem(form.CBView.doc(), g);
  });
}

bool clsCmdFitsAdd::chooseWall(cmd::ViewWindowModel& form, int32_t elm, double x, double y) {
  cad::CadControl& v = form.control(view_);
  v.ClearSelect();
  pick_.clear();
  if (twoSided_) {
    // The first wall takes the fitting; the second is the other side of the partition.
    const std::string g = v.doc().GetGroup(elm);
    // The first pick is stored and waits for the second wall; returning false keeps the command in
    // state 0.
    if (first_.empty()) {
      first_ = g;
      firstElm_ = elm;
      firstPick_ = {x, y};
      return false;
    }
    // Picking the same wall twice beeps and waits for another.
    if (g == first_) {
      engine::Com_Beep();
      return false;
    }
    wall2_ = g;
    // The fitting belongs to the first wall, so its element and pick point are restored: wall_ is
    // the first, wall2_ the other side.
    elm = firstElm_;
    x = firstPick_.x, y = firstPick_.y;
  }
  wall_ = v.doc().GetGroup(elm);
  wallElm_ = elm;
  const cad::Element* e = v.doc().DrawElement(elm);
  straight_ = e && e->type == cad::ElmType::Line;
  // The wall's direction in degrees from its first point to its second. An arc leaves angle_
  // unchanged.
  if (straight_) angle_ = std::atan2(e->pts[1].y - e->pts[0].y, e->pts[1].x - e->pts[0].x) * 180 / kPi;
  cmd::CmdSetMessage(kPromptChoose);
  FitsDialog dlg(document::masterLines(), view_ == 1 || drawing_);
  ui::port().dialog(dlg);
  // A cancelled dialog or one with no mark returns true, which ends the command.
  if (!dlg.closed() || dlg.result() != FitsDialog::kOk || dlg.selection().mark.empty()) return true;
  sel_ = dlg.selection();
  if (drawing_) {
    // No constraint: the fitting goes where it is clicked.
  } else if (view_ == 0 && straight_) {
    double fx = x, fy = y;
    v.GetOnPointElm(elm, x, y, fx, fy);
    // The pointer is bound to the wall's angle through the foot of the pick on the line.
    v.SetAngleInfo(fx, fy, angle_, 180);
    v.SetAngleMode(true);
  } else if (view_ == 1 && sel_.floorStanding()) {
    // A floor-standing fitting in the development is held at height H/2, so its bottom stays at 0.
    v.SetAngleInfo(0, sel_.H / 2, 0, 180);
    v.SetAngleMode(true);
  }
  // The outline that a click places follows the pointer until then.
  v.SetOutlineDrag(view_ == 0 && !drawing_ ? fitsPlanBar(sel_.W, {0, 0}, angle_) : fitsOutline(sel_, {0, 0}));
  state_ = 1;
  cmd::CmdSetMessage(kPromptPlace);
  return false;
}

bool clsCmdFitsAdd::planToDevelopment(cmd::ViewWindowModel& form, const std::string& item, cad::Point2 p,
                                      cad::Point2& dev) const {
  // Along the outline of the item's room, at the fitting's half height.
  std::string room;
  // The room is the first non-empty part of the item name, prefixed with an underscore.
  for (const std::string& s : splitGroupName(item))
    if (!s.empty()) {
      room = "_" + s;
      break;
    }
  double fx = 0, fy = 0, dist = 0;
  int edge = 0;
  if (!area::Area_GetRoomPlanPoint(form.CBView, room, p.x, p.y, fx, fy, edge, dist)) {
    diag::Com_ErrorLog("clsCmdFitsAddPlane Eventaction Area_GetRoomPlanPoint FuncFail");
    return false;
  }
  document::RoomRecord rec;
  const int32_t rge = form.CBView.doc().GroupElement(room);
  if (!rge) diag::Com_ErrorLog("clsCmdFitsAddPlane Eventaction Com_GetGroupElm FuncFail");
  else if (!document::IO_GetRoomData(form.CBView.doc(), rge, rec))
    diag::Com_ErrorLog("clsCmdFitsAddPlane Eventaction IO_GetRoomData FuncFail");
  // x is the distance along the room outline. y is H/2 for a floor-standing fitting, otherwise
  // half the room's ceiling height: 2400 gives 1200.
  dev = {dist, sel_.floorStanding() ? sel_.H / 2 : rec.dCeilingHeight / 2};
  return true;
}

void clsCmdFitsAdd::place(cmd::ViewWindowModel& form, cad::Point2 p) {
  cad::CadControl& v = form.control(view_);
  const cad::Document& d = v.doc();
  // On a drawing the click itself is the development position; dev2 is set only for a second wall
  // in the plan.
  cad::Point2 dev = p, dev2;
  if (drawing_) {
    // An elevation drawing is its own development: no wall panel, no floor lookup.
  } else if (view_ == 0) {
    const cad::Element* e = d.DrawElement(wallElm_);
    if (!e) return;
    const double a = angle_ * kPi / 180;
    const cad::Point2 u{std::cos(a), std::sin(a)};
    if (straight_) {  // onto the wall line, as the cursor is bound to it
      // Projects p onto the wall line along its unit direction.
      const double t = (p.x - e->pts[0].x) * u.x + (p.y - e->pts[0].y) * u.y;
      p = {e->pts[0].x + u.x * t, e->pts[0].y + u.y * t};
    }
    // The bar's ends lie W/2 to either side: W=800 at angle 0 around (1000,0) gives (1400,0) and
    // (600,0).
    const cad::Point2 e1{p.x + u.x * sel_.W / 2, p.y + u.y * sel_.W / 2}, e2{p.x - u.x * sel_.W / 2, p.y - u.y * sel_.W / 2};
    // Both ends must lie within 0.5 of the wall segment, or of the arc through hitDistance.
    const bool onWall = straight_ ? distToSegment(e1, e->pts[0], e->pts[1]) < 0.5 &&
                                        distToSegment(e2, e->pts[0], e->pts[1]) < 0.5
                                  : v.hitDistance(*e, e1.x, e1.y, 0.5) >= 0 && v.hitDistance(*e, e2.x, e2.y, 0.5) >= 0;
    if (!onWall) {
      ui::MsgBox(kOffWall, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      return;
    }
    if (!planToDevelopment(form, wall_, p, dev)) return;
    // A two-sided fitting also needs its position in the second wall's development.
    if (!wall2_.empty() && !planToDevelopment(form, wall2_, p, dev2)) return;
  } else {
    // A floor-standing fitting is snapped to H/2, as the drag was.
    if (sel_.floorStanding()) p.y = sel_.H / 2;
    dev = p;
    int32_t k = 0;
    std::vector<double> ax, ay;
    const std::vector<cad::Point2> outline = fitsOutline(sel_, p);
    cad::Box box;
    for (const cad::Point2& q : outline) box.add(q);
    std::vector<int32_t> hits;
    d.queryBox(box, hits);
    const int area = d.layerByName(engine::layer::Area);
    // The fitting's box must touch some element of this wall item on the Area layer.
    const bool onItem = std::any_of(hits.begin(), hits.end(), [&](int32_t h) {
      const cad::ElementStore::Slot* s = d.elements().slot(h);
      return s && s->attrs().layer == area && d.GetGroup(h) == wall_;
    });
    if (!onItem) {
      ui::MsgBox(kOffItem, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      return;
    }
    // GetWallArea gives the panel's x range and top. Outline points above y=1 must fall inside it
    // within 0.01; points at the floor are not checked.
    bool inside = form.GetWallArea(p.x, p.y, k, ax, ay);
    for (const cad::Point2& q : outline)
      if (inside && q.y > 1)
        inside = q.x >= ax[0] - 0.01 && q.x <= ax[1] + 0.01 && q.y >= -0.01 && q.y <= ay[0] + 0.01;
    if (!inside) {
      ui::MsgBox(kOffWall, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
      return;
    }
  }
  // The fitting is named after both walls joined. An empty name means nothing was placed or
  // recorded.
  const std::string g = placeFitting(form, view_, wall_ + wall2_, sel_, p, angle_, drawing_);
  if (g.empty()) return;
  placed_.push_back({g, dev, dev2});
  // For a floor-standing fitting, the item under its footprint, if Din_FindFitsBaseItem finds one,
  // is kept for completeFits.
  if (sel_.floorStanding() && !drawing_) {
    std::string found;
    const std::vector<cad::Point2> under =
        view_ == 0 ? fitsPlanBar(sel_.W, p, angle_) : fitsOutline(sel_, p);
    if (Din_FindFitsBaseItem(form, view_, under, found)) baseItems_.push_back(found);
  }
  v.ReDraw();
}

const char* clsCmdFitsAdd::pickPrompt() const {
  if (twoSided_) return kPromptPickWalls;
  return view_ == 0 && !drawing_ ? kPromptPickWallPlan : kPromptPickWall;
}

void clsCmdFitsAdd::stopPlacing(cmd::ViewWindowModel& form) {
  cad::CadControl& v = form.control(view_);
  // Releases the angle constraint and the drag outline.
  v.SetAngleMode(false);
  v.ResetDrag();
  v.ClearSelect();
  v.ReDraw();
}

bool clsCmdFitsAdd::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& v = form.control(view_);
  if (nEvtID == cmd::kEvtCancel) {
    stopPlacing(form);
    // Only fittings of the run in progress are removed; runs already completed cleared placed_.
    for (const Placement& p : placed_) engine::Com_DeleteGroup(v, p.group);
    placed_.clear();
    v.ReDraw();
    bContinue = false;
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  if (state_ == 0) {
    int32_t chosen = 0;
    if (isLeft(nEvtID, nButton)) chosen = pick_.click(v, [&] { return wallCandidates(form, dX, dY); });
    else if (isEnter(nEvtID, cValue)) chosen = pick_.enter();
    if (chosen) {
      // True only when the dialog was cancelled, which ends the command.
      const bool end = chooseWall(form, chosen, dX, dY);
      if (end) {
        bContinue = false;
        cmd::CmdSetMessage(cmd::kIdleMessage);
      }
      return end;
    }
    if (nEvtID == cmd::kEvtStepBack) engine::Com_Beep();
    return false;
  }
  if (isLeft(nEvtID, nButton)) {
    // Each click places another fitting of the same selection; the state stays 1.
    place(form, {dX, dY});
    return false;
  }
  if (nEvtID == cmd::kEvtStepBack) {
    // Back to the wall pick: what was placed on this wall is charged to it, at its own size,
    // before another wall is chosen.
    completeRun(form);
    form.BeginCmd();
    state_ = 0;
    pick_.clear();
    first_.clear();
    wall2_.clear();
    cmd::CmdSetMessage(pickPrompt());
    return false;
  }
  // Enter charges the run to the wall and returns true.
  if (isEnter(nEvtID, cValue)) {
    completeRun(form);
    cmd::CmdSetMessage(pickPrompt());
    return true;
  }
  return false;
}

void clsCmdFitsAdd::completeRun(cmd::ViewWindowModel& form) {
  stopPlacing(form);
  // completeFits runs only when something was placed; the views and the schedule are refreshed
  // either way.
  if (!placed_.empty()) completeFits(form, wall_, sel_, placed_, baseItems_, view_, wall2_);
  placed_.clear();
  baseItems_.clear();
  form.CBView.ReDraw();
  form.CB.ReDraw();
  refreshSchedule(form);
}

// ---- copy, move, delete (32, 33, 35) --------------------------------------------------------------------

clsCmdFitsPick::clsCmdFitsPick(Kind kind) : kind_(kind) {
  bInterrupt = false;
  bContinue = true;
}

clsCmdFitsPick::~clsCmdFitsPick() {
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdFitsPick::Execute(cmd::ViewWindowModel&) {
  static const char* const prompts[] = {"コピーする建具を選択してください。", "移動する建具を選択してください。",
                                        "削除する建具を選択してください。"};
  // Indexed by kind_, so the Kind values must follow this order: copy, move, delete.
  cmd::CmdSetMessage(prompts[kind_]);
  cmd::CmdSetPointerInput(1);
  group_.clear();
  return false;
}

bool clsCmdFitsPick::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                 int16_t& nButton, double& dX, double& dY) {
  if (nEvtID == cmd::kEvtCancel) {
    bContinue = false;
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  if (!isLeft(nEvtID, nButton)) return false;
  if (group_.empty()) {
    // The view active at the first click is also used for the second.
    view_ = form.GetActiveCB();
    cad::CadControl& v = form.control(view_);
    group_ = pickFitting(v, dX, dY);
    if (group_.empty()) {
      engine::Com_Beep();
      return false;
    }
    from_ = {dX, dY};
    if (kind_ != Delete) {
      cmd::CmdSetMessage(kind_ == Copy ? "コピー配置する場所を入力してください。" : "移動後の配置点を入力してください。");
      return false;
    }
    // Cancelling the confirmation ends the command.
    if (ui::MsgBox("削除してもよろしいですか？", ui::Buttons::OkCancel, "確認メッセージ", ui::Icon::Question) !=
        ui::Answer::Ok)
      return true;
    // The fitting leaves both views, so that it does not come back with the next development.
    engine::Com_DeleteGroup(form.CBView, group_);
    // The development holds the group only while shown there.
    if (form.CB.doc().GroupElement(group_)) engine::Com_DeleteGroup(form.CB, group_);
    form.CBView.ReDraw();
    form.CB.ReDraw();
    ui::MsgBox("巾木壁計算式からは建具記号は自動削除されません。増減式を変更してください。", ui::Buttons::Ok, "減算式修正",
               ui::Icon::Information);
    return true;
  }
  cad::CadControl& v = form.control(view_);
  cad::Document& d = v.doc();
  // The offset from the picked point to the destination.
  const double dx = dX - from_.x, dy = dY - from_.y;
  auto members = d.GroupElements(group_);
  if (!members) return true;
  // Copied, because EditCopy and EditMove change the document.
  std::vector<int32_t> elms = *members;
  document::FitsRecord r;
  const int32_t ge = d.GroupElement(group_);
  const bool hasRecord = ge && document::IO_GetFitsData(d, ge, r);
  cad::Point2 barCentre{from_};
  for (int32_t m : elms)
    if (const cad::Element* e = d.DrawElement(m); e && e->type == cad::ElmType::Poly && !e->pts.empty()) {
      cad::Box b;
      for (const cad::Point2& q : e->pts) b.add(q);
      barCentre = {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
      break;
    }
  std::string target = group_;
  if (kind_ == Copy) {
    // A new fitting of the same wall item.
    const size_t u = group_.rfind('_');
    // The copy is a new fitting under the same item, the group name up to its last underscore.
    engine::Din_GetNewGroupName(engine::kGroupFitting, group_.substr(0, u), 0, target);
    if (!d.EditCopy(elms, dx, dy)) return true;
    // The elements EditCopy just made become the new group.
    const std::vector<int32_t> copies = d.GetUpdatedElmNo();
    d.SetGroup(copies, target);
    // The copy's group element sits on "Fits" as the original's does, where the next development
    // looks for fittings.
    cad::Attr a;
    if (const int32_t te = d.GroupElement(target); te && ge && d.GetAttr(ge, a)) d.SetAttr(te, a);
  } else {
    d.EditMove(elms, 0, 0, 0, 1, false, dx, dy);
  }
  if (hasRecord) {
    // Positions in the development follow a copy or move made in either view.
    if (view_ == 1)
      for (cad::Point2& p : r.pts) p = {p.x + dx, p.y + dy};
    else
      followInDevelopment(form, group_, barCentre, dx, dy, r);
    // Written to the copy's group, or back to the moved one.
    if (const int32_t te = d.GroupElement(target)) document::IO_SetFitsData(d, te, r);
    if (view_ == 1) {
      // A fitting moved in the development is redrawn in the plan from its record, after the old
      // plan drawing goes.
      if (kind_ == Move) engine::Com_DeleteGroup(form.CBView, group_);
      Din_PutFitsOnPlane(form, {target});
    } else if (form.viewMode() == 1) {
      // Shown in the development of one of its rooms: drawn there at its new place.
      if (kind_ == Move && form.CB.doc().GroupElement(group_)) engine::Com_DeleteGroup(form.CB, group_);
      const std::vector<std::string> parts = splitGroupName(target);
      const std::string developed = form.GetRoomGroup();
      // Each side whose room, compared without case, is the room now developed is drawn again.
      for (int side = 0; side < (document::isTwoSidedFitting(target) ? 2 : 1); ++side)
        if (sameTextNoCase("_" + groupPart(parts, size_t(1 + 2 * side)), developed))
          Din_DrawElevFits(form, target, side);
      form.CB.ReDraw();
    }
  }
  v.ReDraw();
  form.CBView.ReDraw();
  return true;
}

// ---- edit (34) -------------------------------------------------------------------------------------------

clsCmdFitsEdit::clsCmdFitsEdit() {
  bInterrupt = false;
  bContinue = true;
}

clsCmdFitsEdit::~clsCmdFitsEdit() {
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdFitsEdit::Execute(cmd::ViewWindowModel&) {
  document::loadMasterFile(document::openDrawing().folder);
  cmd::CmdSetMessage("建具情報を変更する建具を選択してください。");
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdFitsEdit::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                 int16_t& nButton, double& dX, double& dY) {
  if (nEvtID == cmd::kEvtCancel) {
    bContinue = false;
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  if (!isLeft(nEvtID, nButton)) return false;
  const int view = form.GetActiveCB();
  cad::CadControl& v = form.control(view);
  cad::Document& d = v.doc();
  // The fitting is picked in whichever view is active.
  const std::string old = pickFitting(v, dX, dY);
  if (old.empty()) {
    engine::Com_Beep();
    return false;
  }
  const std::string item = old.substr(0, old.rfind('_'));
  // The old bar's direction and the old development position carry over to the new fitting.
  double angle = 0;
  document::FitsRecord oldRec;
  const int32_t oge = d.GroupElement(old);
  const bool hadRecord = oge && document::IO_GetFitsData(d, oge, oldRec);
  // The loop does not stop, so the last polyline with two or more points gives the angle.
  for (int32_t m : d.GroupElements(old).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = d.DrawElement(m);
    if (e && e->type == cad::ElmType::Poly && e->pts.size() >= 2)
      angle = std::atan2(e->pts[1].y - e->pts[0].y, e->pts[1].x - e->pts[0].x) * 180 / kPi;
  }
  cmd::CmdSetMessage("配置する建具/開口部を選択・設定してください。");
  FitsDialog dlg(document::masterLines(), true);
  ui::port().dialog(dlg);
  // Cancelling the dialog ends the command and leaves the old fitting in place.
  if (!dlg.closed() || dlg.result() != FitsDialog::kOk || dlg.selection().mark.empty()) {
    bContinue = false;
    cmd::CmdSetMessage(cmd::kIdleMessage);
    return true;
  }
  const FitSelection f = dlg.selection();
  const bool inDevelopment = view == 1;
  const std::string fresh = placeFitting(form, view, item, f, {dX, dY}, angle, inDevelopment);
  if (fresh.empty()) return true;
  cad::Point2 dev{dX, dY};
  // In the plan the new record keeps the old development place, the centre of the old outline's
  // box; in the development the click is used.
  if (!inDevelopment && hadRecord && !oldRec.pts.empty()) {
    cad::Box b;
    for (const cad::Point2& q : oldRec.pts) b.add(q);
    dev = {(b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2};
  }
  document::FitsRecord r;
  r.nFlag = -1;
  r.dArea = fitsDeductArea(f, 0, false);
  r.cMark = f.mark;
  r.nItemKey = oldRec.nItemKey;
  r.cFormula = fitsFormulaLabel(f, true);
  // The new fitting's outline, centred on that position.
  r.pts = fitsOutline(f, dev);
  if (const int32_t ne = d.GroupElement(fresh)) document::IO_SetFitsData(d, ne, r);
  cad::Document& pd = form.CBView.doc();
  document::GatherRecord rec;
  const int32_t ige = pd.GroupElement(item);
  if (ige && document::IO_GetGatherData(pd, ige, rec)) {
    // The new term is appended to the plan item's formula, and the area is recalculated with the
    // drawing's area decimals. If the calculation fails, dArea keeps its old value.
    rec.cFormulaArea = appendDeduction(rec.cFormulaArea, r.cFormula, true);
    double value = 0;
    if (engine::Calc_GetCalcValue(rec.cFormulaArea, engine::CalcModeArea, value))
      rec.dArea = area::roundedValue(value, area::decimalsOf(pd).area);
    if (!document::IO_SetGatherData(pd, ige, rec)) diag::Com_ErrorLog("clsCmdFitsEdit EventAction IO_SetGatherData FuncFail");
    // The development's copy of the item, if present, gets the same record.
    if (const int32_t ce = form.CB.doc().GroupElement(item)) document::IO_SetGatherData(form.CB.doc(), ce, rec);
  }
  // The old fitting leaves both views only after the new one is placed.
  engine::Com_DeleteGroup(form.CBView, old);
  if (form.CB.doc().GroupElement(old)) engine::Com_DeleteGroup(form.CB, old);
  // The new fitting is drawn in the other view: in the plan after a development edit, or in the
  // development while it is shown.
  if (inDevelopment) Din_PutFitsOnPlane(form, {fresh});
  else if (form.viewMode() == 1) Din_DrawElevFits(form, fresh, 0);
  form.CBView.ReDraw();
  form.CB.ReDraw();
  refreshSchedule(form);
  return true;
}

}  // namespace elevation
