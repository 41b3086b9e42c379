/*
 * Drives growing or shrinking a room by a traced region. PM_Start resets the single PlusMinusState
 * and opens a rectangle capture. PM_Eventaction then takes each view event, checks every pick
 * against the room's outline and forwards it to the rectangle or point-list capture. Once a
 * capture completes, applyRegion builds the region's formula, gets the combined outline from
 * PM_NewOutline, appends a term to the room's area formula, and lets PM_CreatePolyArea redraw the
 * edges inside one undo step. A refused or failed region restarts the capture instead of ending
 * the operation.
 */
#include "area/plusminus/PlusMinus.h"

#include <algorithm>
#include <cmath>

#include "area/commands/Capture.h"
#include "area/edit/RoomEditCommands.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/outline/PathOf.h"
#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/Outline.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {

// Only a button-down of button 1 counts as a pick; other buttons go to the remaining branches of
// PM_Eventaction.
bool leftPick(int16_t evt, int16_t button) { return evt == cmd::kEvtButtonDown && button == 1; }
using cmd::isEnter;

// Shows the text in an exclamation box, then gives focus back to the drawing view when a shell is
// present.
void say(const char* text) {
  ui::MsgBox(text, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  if (cmd::hasShell()) cmd::frmVertView().giveFocus(0);
}

// The outline edges of the room (1-based numbers) that carry the point.
std::vector<int> edgesAt(const cad::CadControl& view, const std::string& group, double x, double y) {
  std::vector<int> out;
  std::vector<int32_t> elms;
  int n = 0;
  if (!Area_GetLineElm(view, group, elms, n)) return out;
  for (int i = 0; i < n; ++i) {
    const cad::Element* e = view.doc().DrawElement(elms[size_t(i)]);
    const auto f = e ? cad::nearestOnElement(*e, x, y) : std::nullopt;
    // A point counts as on an edge when its nearest foot is under 1 unit away, so a point at a
    // corner returns both edges that meet there, in outline order; missing elements are skipped.
    if (f && std::hypot(f->foot.x - x, f->foot.y - y) < 1) out.push_back(i + 1);
  }
  return out;
}

// Where the lines (or arcs) of two outline edges meet, nearest to (x, y).
std::optional<cad::Point2> edgeCrossing(const cad::CadControl& view, const std::string& group, int e1, int e2,
                                        double x, double y) {
  std::vector<int32_t> elms;
  int n = 0;
  // Edge numbers outside 1..n give no crossing.
  if (!Area_GetLineElm(view, group, elms, n) || e1 < 1 || e2 < 1 || e1 > n || e2 > n) return std::nullopt;
  const cad::Element* a = view.doc().DrawElement(elms[size_t(e1 - 1)]);
  const cad::Element* b = view.doc().DrawElement(elms[size_t(e2 - 1)]);
  if (!a || !b || a->pts.size() < 2 || b->pts.size() < 2) return std::nullopt;
  // Two lines go straight to the line-line intersection; when an arc is involved,
  // intersectElements may give several points, and the one nearest (x, y) is taken.
  if (a->type == cad::ElmType::Line && b->type == cad::ElmType::Line)
    return cad::lineLineIntersection(a->pts[0], a->pts[1], b->pts[0], b->pts[1]);
  const auto pts = cad::intersectElements(*a, *b);
  if (pts.empty()) return std::nullopt;
  return *std::min_element(pts.begin(), pts.end(), [&](cad::Point2 p, cad::Point2 q) {
    return std::hypot(p.x - x, p.y - y) < std::hypot(q.x - x, q.y - y);
  });
}

// In rectangle mode a nonzero capture state means the first corner is down; in point mode any
// captured point or edge counts.
bool pointsPicked(const PlusMinusState& st) {
  if (st.rectMode) return st.capture != 0;
  const PointCapture& pc = pointCapture();
  return !pc.px.empty() || !pc.edges.empty();
}

// Back to the first pick of the current capture.
void restartCapture(cad::CadControl& view, PlusMinusState& st) {
  // Clears the rubber band, the point capture and the temporary outline, and sets the prompt by
  // mode, so the next pick is again a start on the outline.
  view.ResetRubber();
  Area_InitPoint();
  Area_DrawTempOutline(view, false);
  st.capture = 0;
  if (cmd::hasShell()) {
    cmd::frmMain().ResetRect();
    cmd::frmMain().ResetDist();
    cmd::frmMain().SetEnable();
  }
  cmd::CmdSetMessage(st.mode == 1 ? kPmPromptAdd : kPmPromptSubtract);
  cmd::CmdSetPointerInput(1);
}

bool feedCapture(cad::CadControl& view, PlusMinusState& st, int16_t evt, const std::string& value, int16_t button,
                 double x, double y, std::vector<double>& px, std::vector<double>& py, std::vector<int16_t>& flags) {
  // True once the chosen capture reports a complete region in px and py (and, for a point list, in
  // flags); this is what PM_Eventaction keeps as `complete`.
  if (st.rectMode) return Area_RectEventAction(view, evt, value, 0, st.capture, button, x, y, px, py);
  return Area_PointEventAction(view, evt, value, 0, st.capture, button, x, y, px, py, flags);
}

// The region, the new outline and the record: true when the room changed.
bool applyRegion(cmd::ViewWindowModel& form, PlusMinusState& st, const std::vector<double>& rx,
                 const std::vector<double>& ry, const std::vector<int16_t>& rflags, std::vector<int32_t>& elms,
                 int& nElm) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  // Works on copies: in rectangle mode x and y are replaced by the points Com_ConvRectPoint builds
  // from the two corners, and flags are zeroed because a rectangle has no arcs.
  std::vector<double> x = rx, y = ry;
  std::vector<int16_t> flags = rflags;
  double regionArea = 0, regionLeng = 0;
  std::string regionFormula, regionLengFormula;
  if (st.rectMode) {
    // Only the two picked corners feed the rectangle's formula.
    double cx[2] = {rx[0], rx[1]}, cy[2] = {ry[0], ry[1]};
    if (!Area_FormulaRect(doc, cx, cy, regionArea, regionLeng, regionFormula, regionLengFormula)) {
      diag::Com_ErrorLog("PM_Eventaction Area_FormulaRect FuncFail");
      return false;
    }
    if (!engine::Com_ConvRectPoint(cx, cy, x, y)) return false;
    flags.assign(x.size(), 0);
  } else if (!Area_FormulaPoint(doc, x, y, int(x.size()), regionArea, regionLeng, regionFormula, regionLengFormula)) {
    diag::Com_ErrorLog("PM_Eventaction Area_FormulaPoint FuncFail");
    return false;
  }

  cad::Path outline, before;
  const OutlineOpStatus status = PM_NewOutline(view, st.mode, st.group, x, y, flags, outline, before);
  if (status != OutlineOpStatus::Ok) {
    say(PM_RefusalText(status, st.mode));
    return false;
  }
  const cad::Path region = pathOfPoints(x, y, flags, int(x.size()));
  // change is the outline's gain in area and is negative when a subtraction shrinks it. mode *
  // change is the amount the term stands for: a subtraction that removes 2,000,000 gives change
  // -2,000,000, and the term value is 2,000,000, written after the "-".
  const double change = std::abs(cad::pathSignedArea(outline)) - std::abs(cad::pathSignedArea(before));
  const Decimals dec = decimalsOf(doc);
  const std::string term = PM_RegionTerm(regionFormula, std::abs(cad::pathSignedArea(region)),
                                         cad::pathPerimeter(region), st.mode * change, dec.areaCalc);
  document::RoomRecord rec = st.rec;
  // The record is edited as a copy and st.rec is replaced only at the very end, so every refusal
  // below leaves the stored formula untouched.
  rec.cFormulaArea = st.rec.cFormulaArea + (st.mode == 1 ? "+" : "-") + term;
  // A formula whose byte length reaches the field size is refused rather than cut.
  if (cad::sjisLength(rec.cFormulaArea) >= document::room::kFormulaAreaBytes) {
    say(kPmFormulaFull);
    return false;
  }
  double area = 0;
  if (!engine::Calc_GetCalcValue(rec.cFormulaArea, engine::CalcModeArea, area)) {
    diag::Com_ErrorLog("PM_Eventaction Calc_GetCalcValue FuncFail");
    return false;
  }
  // The floor area comes from evaluating the whole formula, which is why PM_RegionTerm falls back
  // to a plain number when the region's own formula would not match the real change.
  rec.dFloorArea = roundedValue(area, dec.area);
  Area_CheckFormulaLength(rec.cFormulaArea);

  // One undo step for the whole change; a failure half-way takes it back.
  doc.BeginCmd();
  const uint64_t unchanged = doc.changeCount();
  // fail undoes only when something was written since BeginCmd, then starts a new command and
  // redraws; every failure from here on goes through it.
  auto fail = [&](const char* what) {
    diag::Com_ErrorLog(std::string("PM_Eventaction ") + what);
    if (doc.changeCount() != unchanged) doc.Undo();
    doc.BeginCmd();
    view.ReDraw();
    return false;
  };
  std::vector<double> sx, sy;
  if (!PM_CreatePolyArea(view, st.group, rec, outline, sx, sy, elms, nElm))
    return fail("PM_CreatePolyArea FuncFail");
  std::string areaFormula;
  double ignored = 0;
  // Measures the new edges for the perimeter and its formula; the area this call gives is dropped
  // because the area comes from the formula above.
  if (!Area_FormulaElm(view, elms, ignored, rec.dRoomLength, areaFormula, rec.cFormulaLength))
    return fail("Area_FormulaElm FuncFail");
  // An over-long perimeter formula is replaced by the plain number, whereas an over-long area
  // formula is refused.
  if (cad::sjisLength(rec.cFormulaLength) > document::room::kFormulaLengthBytes)
    rec.cFormulaLength = numberText(rec.dRoomLength, dec.lengCalc);
  rec.nElmNum = int16_t(nElm);
  if (!document::IO_SetRoomData(doc, st.groupElm, rec)) return fail("IO_SetRoomData FuncFail");
  doc.BeginCmd();
  st.rec = rec;
  return true;
}

}  // namespace

// One static state for the whole program, matching the single operation that can run at a time.
PlusMinusState& pmState() {
  static PlusMinusState st;
  return st;
}

// Each refusal text depends on the mode; Failed, and any value outside the listed cases, gives the
// general refusal.
const char* PM_RefusalText(OutlineOpStatus s, int16_t mode) {
  const bool subtract = mode < 0;
  switch (s) {
    case OutlineOpStatus::Ok: return "";
    case OutlineOpStatus::Split: return subtract ? kPmSplit : kPmSplitAdd;
    case OutlineOpStatus::Empty: return subtract ? kPmEmpty : kPmEmptyAdd;
    case OutlineOpStatus::Hole: return subtract ? kPmHoleSubtract : kPmHole;
    case OutlineOpStatus::Failed: break;
  }
  return kPmBadRegion;
}

std::string PM_RegionTerm(const std::string& regionFormula, double regionArea, double regionPerimeter,
                          double actualChange, int decimals) {
  // The tolerance is one drawing unit along the region's boundary. Example: a 1000 by 2000 region
  // has area 2,000,000 and perimeter 6000, so a change of 1,999,000 keeps the region's formula. A
  // change of 1,500,000 (part of the region already inside the room) gives numberText(1.5,
  // decimals).
  if (std::abs(actualChange - regionArea) <= regionPerimeter * 1.0 + 1e-6) return regionFormula;
  return numberText(actualChange / 1e6, decimals);
}

void PM_Start(cmd::ViewWindowModel& form, int16_t nMode, const std::string& cGroup, int32_t nGroupElm,
              const document::RoomRecord& rec) {
  PlusMinusState& st = pmState();
  // stage 1 is tracing; PM_Eventaction sets it back to 0 on cancel or success.
  st.stage = 1;
  st.mode = nMode;
  st.group = cGroup;
  st.groupElm = nGroupElm;
  st.rec = rec;
  st.rectMode = true;
  st.capture = 0;
  // restartCapture writes the prompt from st.mode, so the mode must be set first.
  restartCapture(form.CBView, st);
  if (cmd::hasShell()) {
    // Shown without the saved choices of the area definition, which stay as they were.
    cmd::MainWindowModel& m = cmd::frmMain();
    // Made visible directly instead of through showRoomTypeFrame, so the saved options are neither
    // loaded nor overwritten; option 0 goes with rectMode set above, and the arc box is switched
    // off and disabled.
    m.setRoomTypeVisible(true);
    m.selectRoomTypeOption(0);
    m.setRoomTypeArc(false);
    m.setRoomTypeArcEnabled(false);
  }
}

OutlineOpStatus PM_NewOutline(const cad::CadControl& view, int16_t nMode, const std::string& cGroup,
                              const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<int16_t>& flags, cad::Path& outline, cad::Path& before) {
  std::vector<int32_t> elms;
  int n = 0;
  if (!Area_GetLineElm(view, cGroup, elms, n)) return OutlineOpStatus::Failed;
  std::vector<const cad::Element*> edges;
  for (int32_t e : elms) edges.push_back(view.doc().DrawElement(e));
  if (std::find(edges.begin(), edges.end(), nullptr) != edges.end()) return OutlineOpStatus::Failed;
  // The room's edges, in group order, are chained into one path with a 0.01 tolerance; a missing
  // element or a failed chain makes the result Failed.
  const auto chained = cad::chainElements(edges, 0.01);
  if (!chained) return OutlineOpStatus::Failed;
  // before is filled ahead of the region check, so the caller has the old outline even when the
  // region is refused.
  before = *chained;
  const cad::Path region = pathOfPoints(x, y, flags, int(x.size()));
  // Fewer than three vertices is refused only when every bulge is zero, because two points joined
  // by an arc still enclose an area.
  if (region.v.size() < 3 && std::all_of(region.bulge.begin(), region.bulge.end(), [](double b) { return b == 0; }))
    return OutlineOpStatus::Failed;
  // Mode 1 unites; any other mode takes the difference.
  return combineOutlines(before, region, nMode == 1 ? OutlineOp::Union : OutlineOp::Difference, outline);
}

bool PM_CreatePolyArea(cad::CadControl& view, const std::string& cGroup, const document::RoomRecord& rec,
                       const cad::Path& outline, std::vector<double>& x, std::vector<double>& y,
                       std::vector<int32_t>& elms, int& nElm) {
  cad::Document& doc = view.doc();
  std::vector<int32_t> old;
  int n = 0;
  const int32_t groupElm = doc.GroupElement(cGroup);
  if (!groupElm || !Area_GetLineElm(view, cGroup, old, n)) return false;
  cad::Attr attr;
  // The first old edge supplies the colour, line type and width that the new edges are drawn with.
  if (!doc.GetAttr(old[0], attr)) return false;

  // The old edges, their labels and the hatch give way.
  const int numberLayer = doc.layerByName(engine::layer::RoomLineNumber);
  const int dimLayer = doc.layerByName(engine::layer::RoomDim);
  std::vector<int32_t> stale = old;
  for (int32_t m : doc.GroupElements(cGroup).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = doc.DrawElement(m);
    if (!e || std::find(old.begin(), old.end(), m) != old.end()) continue;
    // Labels are texts or strings on the edge-number or dimension layer; other group members
    // except the hatch stay.
    const bool label = (e->type == cad::ElmType::String || e->type == cad::ElmType::Text) &&
                       (e->attr.layer == numberLayer || e->attr.layer == dimLayer);
    if (label || e->type == cad::ElmType::Hatch) stale.push_back(m);
  }
  // The deletion happens before drawing, and applyRegion's fail handler undoes it if a later step
  // fails.
  if (!doc.Delete(stale)) return false;

  // The new outline as a point list: arcs by start, middle and end.
  std::vector<int16_t> flags;
  pointsOfPath(outline, x, y, flags);

  const std::string oldGroup = doc.currentGroup();
  // The current group and attributes are switched only for drawing and are restored before the
  // drawn result is checked, so a failed draw leaves them as they were.
  doc.PushAttr();
  engine::Com_SetLayer(view, engine::layer::Room);
  doc.SetCurrentGroup(cGroup);
  doc.SetLineColor(attr.color);
  doc.SetLineType(attr.lineType);
  doc.SetLineWidth(attr.lineWidth);
  doc.cur().ts.textColor = rec.nPaintColor;
  doc.cur().ts.frameColor = rec.nPaintColor;
  // Area_DrawPoint gets copies, so x and y keep the points pointsOfPath built.
  std::vector<double> px = x, py = y;
  const bool drawn = Area_DrawPoint(view, px, py, int(px.size()), elms, flags);
  doc.PopAttr();
  doc.SetCurrentGroup(oldGroup);
  if (!drawn) return false;
  nElm = int(elms.size());
  // The last point is removed only after drawing, so x and y come back one entry shorter than the
  // list that was drawn.
  x.resize(x.size() - 1), y.resize(y.size() - 1);

  // Edges first in the group, in edge order, then the rest; then the hatch over the new outline.
  std::vector<int32_t> members = elms;
  for (int32_t e : doc.GroupElements(cGroup).value_or(std::vector<int32_t>{}))
    if (std::find(members.begin(), members.end(), e) == members.end()) members.push_back(e);
  // A failed reorder is only logged, because the edges are already drawn by then.
  if (!doc.setGroupMembers(groupElm, members)) diag::Com_ErrorLog("PM_Eventaction CB.SetGroup ReturnZero");
  return recolorRoom(view, cGroup, rec);
}

bool PM_Eventaction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double, int16_t& nState,
                    int16_t nButton, double dX, double dY, std::vector<int32_t>& elms, int& nElm) {
  PlusMinusState& st = pmState();
  cad::CadControl& view = form.CBView;
  std::vector<double> x, y;
  std::vector<int16_t> flags;
  bool complete = false;

  if (leftPick(nEvtID, nButton)) {
    // A plain click goes onto the room's lines; a Ctrl+click arrives already moved to an end point
    // or crossing, away from the cursor, and stays where it is.
    const cad::Point2 cur = view.cursor();
    // A pick within 1 unit of the cursor (sum of the x and y differences) is a plain click and is
    // snapped onto the room's lines; a pick farther away is taken to be already snapped.
    if (std::abs(dX - cur.x) + std::abs(dY - cur.y) <= 1) {
      double sx = dX, sy = dY;
      if (cmd::CmdSnapToLine(view, dX, dY, sx, sy, 1)) dX = sx, dY = sy;
    }
    if (pointsPicked(st)) {
      // For later picks, Area_IsInArea value 2 is refused when adding and 0 when subtracting; any
      // other value passes.
      const int16_t where = Area_IsInArea(view, st.group, dX, dY);
      if (st.mode == 1 && where == 2) {
        say(kPmInsideOnAdd);
        return false;
      }
      if (st.mode == -1 && where == 0) {
        say(kPmOutsideOnSubtract);
        return false;
      }
    } else {
      const std::vector<int> edges = edgesAt(view, st.group, dX, dY);
      if (edges.empty()) {
        // A point on the area line that lies on no edge only beeps; a point anywhere else gets the
        // message.
        if (Area_IsOnAreaLine(view, st.group, dX, dY)) engine::Com_Beep();
        else say(kPmStartNotOnLine);
        return false;
      }
      // At a corner the last of the matching edges becomes the start edge.
      st.startEdge = edges.back();
      st.startX = dX, st.startY = dY;
    }
    complete = feedCapture(view, st, nEvtID, cValue, nButton, dX, dY, x, y, flags);
  } else if (nEvtID == cmd::kEvtText && cValue == "d") {
    if (pointsPicked(st)) return false;
    // Typing "d" switches mode only before any point is picked: button 1 chooses the point list,
    // any other value the rectangle.
    st.rectMode = nButton != 1;
    restartCapture(view, st);
    return false;
  } else if (isEnter(nEvtID, cValue)) {
    // Enter only closes a point list.
    if (st.rectMode) return false;
    const PointCapture& pc = pointCapture();
    if (pc.px.empty()) {
      engine::Com_Beep();
      return false;
    }
    const double ex = pc.px.back(), ey = pc.py.back();
    const std::vector<int> edges = edgesAt(view, st.group, ex, ey);
    if (edges.empty() || pc.edges.empty()) {
      if (edges.empty()) say(kPmEndNotOnLine);
      else engine::Com_Beep();
      return false;
    }
    // The region closes along the room's outline: through the corner where the end edge meets
    // the start edge, or straight back along the edge when it starts and ends on the same one.
    const int endEdge = edges.front();
    if (std::find(edges.begin(), edges.end(), st.startEdge) == edges.end()) {
      const auto corner = edgeCrossing(view, st.group, endEdge, st.startEdge, ex, ey);
      if (!corner) {
        engine::Com_Beep();
        return false;
      }
      // A corner less than 1 unit from the end point is not added, because the end already lies on
      // it.
      if (std::hypot(corner->x - ex, corner->y - ey) >= 1) {
        int16_t down = cmd::kEvtButtonDown;
        // The corner goes in as a left pick at its own position, and the Enter fed next closes the
        // list.
        feedCapture(view, st, down, "", 1, corner->x, corner->y, x, y, flags);
      }
    }
    complete = feedCapture(view, st, nEvtID, cValue, nButton, dX, dY, x, y, flags);
  } else if (nEvtID == cmd::kEvtStepBack) {
    feedCapture(view, st, nEvtID, cValue, nButton, dX, dY, x, y, flags);
    return false;
  } else if (nEvtID == cmd::kEvtCancel) {
    // Cancel ends the operation (returns true); the frame is hidden directly, so no options are
    // saved.
    feedCapture(view, st, nEvtID, cValue, nButton, dX, dY, x, y, flags);
    view.ResetRubber();
    view.MarkClear();
    view.ReDraw();
    st.stage = 0;
    if (cmd::hasShell()) cmd::frmMain().setRoomTypeVisible(false);
    return true;
  } else {
    return false;
  }
  // The caller gets the capture state after every handled pick or Enter.
  nState = st.capture;
  if (!complete) return false;
  // A refused or failed change keeps the operation open and starts the tracing again.
  if (!applyRegion(form, st, x, y, flags, elms, nElm)) {
    restartCapture(view, st);
    return false;
  }
  view.ReDraw();
  if (cmd::hasShell()) cmd::frmMain().setRoomTypeVisible(false);
  st.stage = 0;
  // cValue carries the room's group back to the caller.
  cValue = st.group;
  return true;
}

}  // namespace area
