/*
 * Lets the user drag a corner of an outline-like item, add a corner on an edge, or delete one.
 * Items are gathered per corner kind into items_ and cached against the document's change count;
 * pointer moves mark the nearest hit, and a click either starts a move at once or, with several
 * hits, opens a choice that further clicks cycle and Enter confirms. A move edits a copy of the
 * item's segments in work_, and apply hands the result to the kind's rebuild. Each accepted change
 * is counted so step-back undoes only this command's own changes.
 */
#include "area/vertex/CornerEditCommand.h"

#include <algorithm>
#include <cmath>

#include "area/commands/Capture.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/Beep.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {

// Hover marks, the picked corner and the picked item's outline each get their own colour.
constexpr int kHoverColor = 2, kPickColor = 1, kOutlineColor = 3;

double dist(cad::Point2 p, cad::Point2 q) { return std::hypot(p.x - q.x, p.y - q.y); }

// After the message box, focus goes back to the vertex view when the shell exists.
void say(const std::string& text) {
  ui::MsgBox(text, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  if (cmd::hasShell()) cmd::frmVertView().giveFocus(0);
}

cad::Box boxOf(const CornerSegs& segs) {
  cad::Box b;
  for (const CornerSeg& s : segs) {
    b.add(s.a), b.add(s.b);
    if (s.bulge != 0) {
      // An arc stays within its chord's box grown by its radius.
      const double r = dist(s.a, s.b) * (1 + s.bulge * s.bulge) / (4 * std::abs(s.bulge));
      b.add(s.a.x - r, s.a.y - r), b.add(s.a.x + r, s.a.y + r);
    }
  }
  return b;
}

}  // namespace

std::vector<CornerItem> collectCornerItems(const cad::CadControl& view) {
  const cad::Document& doc = view.doc();
  std::vector<CornerItem> out;
  for (const auto& kind : cornerKinds()) {
    const int layer = doc.layerByName(kind->layer());
    if (layer < 0 || !doc.layer(layer).visible) continue;
    for (int32_t e : doc.LayerElements(layer)) {
      const cad::Element* el = doc.DrawElement(e);
      if (!el || el->type != cad::ElmType::Group || !kind->owns(doc, el->name)) continue;
      CornerItem item;
      item.kind = kind.get();
      item.group = el->name;
      // Only groups that the kind claims, can read and that yield at least one segment become
      // items; each keeps its kind and precomputed box.
      if (!kind->read(view, item.group, item.segs) || item.segs.empty()) continue;
      item.box = boxOf(item.segs);
      out.push_back(std::move(item));
    }
  }
  return out;
}

std::vector<CornerHit> cornerHits(const std::vector<CornerItem>& items, cad::Point2 p, double tol) {
  std::vector<CornerHit> corners, edges;
  for (size_t i = 0; i < items.size(); ++i) {
    const cad::Box& b = items[i].box;
    // The item's box, widened by the tolerance, rejects far items before any corner or segment is
    // measured.
    if (p.x < b.x1 - tol || p.x > b.x2 + tol || p.y < b.y1 - tol || p.y > b.y2 + tol) continue;
    for (const cad::Point2& c : segCorners(items[i].segs))
      if (const double d = dist(c, p); d <= tol) corners.push_back({i, c, false, 0, d});
    std::optional<CornerHit> edge;
    for (size_t k = 0; k < items[i].segs.size(); ++k) {
      const cad::Point2 f = nearestOnSeg(items[i].segs[k], p);
      // Each item contributes at most one edge hit, on its nearest segment within tolerance.
      if (const double d = dist(f, p); d <= tol && (!edge || d < edge->dist)) edge = CornerHit{i, f, true, k, d};
    }
    if (edge) edges.push_back(*edge);
  }
  // Corner hits win: edges are offered only when no corner lies within tolerance, so a corner at
  // 0.5 beats an edge at 0.2. Stable sorting keeps item order among equal distances.
  std::vector<CornerHit>& hits = corners.empty() ? edges : corners;
  std::stable_sort(hits.begin(), hits.end(), [](const CornerHit& a, const CornerHit& b) { return a.dist < b.dist; });
  return hits;
}

clsCmdCornerEdit::clsCmdCornerEdit() {
  bInterrupt = false;
  bContinue = false;
  bDeleteKey = true;
}

clsCmdCornerEdit::~clsCmdCornerEdit() {
  // Only while the view this command marked still exists.
  if (!view_ || !cmd::hasShell() || &cmd::frmVertView().CBView != view_) return;
  clearMarks(*view_, hoverMarks_);
  clearMarks(*view_, pickMarks_);
  if (moving_) view_->ResetRubber();
  cmd::CmdAngleManual(false);
  cmd::CmdAngleAllow(false);
}

bool clsCmdCornerEdit::Execute(cmd::ViewWindowModel& form) {
  view_ = &form.CBView;
  refresh(form.CBView);
  cmd::CmdSetMessage(kPromptCornerPick);
  cmd::CmdSetPointerInput(1);
  // Returns false so the command stays active and waits for events.
  return false;
}

void clsCmdCornerEdit::refresh(cad::CadControl& view) {
  // Items are recollected only when the document differs or its change count has moved since the
  // last collection.
  if (itemsDoc_ == &view.doc() && itemsAt_ == view.doc().changeCount()) return;
  items_ = collectCornerItems(view);
  itemsDoc_ = &view.doc();
  itemsAt_ = view.doc().changeCount();
}

bool clsCmdCornerEdit::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                   int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  view_ = &view;
  // Three states: idle, choosing among several hits (choice_ not empty), and moving a picked
  // corner (moving_); a choice is checked before a move.
  const bool left = nEvtID == cmd::kEvtButtonDown && nButton == 1;
  const bool enter = nEvtID == cmd::kEvtText && cValue == "\r";
  // Cancel leaves one state at a time: a choice returns to idle, a move is given up, and only from
  // idle does the command end by returning true.
  if (nEvtID == cmd::kEvtCancel) {
    if (!choice_.empty()) {
      choice_.clear();
      clearMarks(view, pickMarks_);
      cmd::CmdSetMessage(kPromptCornerPick);
      return false;
    }
    if (moving_) {  // the pick is given up: the item stays as it was
      stopMoving(form);
      return false;
    }
    clearMarks(view, hoverMarks_);
    cmd::CmdSetPointerInput(0);
    return true;
  }
  if (left && !choice_.empty()) {
    // Each click steps to the next candidate and wraps: with three hits, 0, 1, 2, 0.
    current_ = (current_ + 1) % choice_.size();
    showChoice(view);
  } else if (enter && !choice_.empty()) {
    const CornerHit hit = choice_[current_];
    choice_.clear();
    startMoving(form, hit);
  } else if (left && moving_) {
    const cad::Point2 to{dX, dY};
    // A target within 1 drawing unit of the corner is refused with a beep and the move stays open.
    if (dist(to, corner_) < 1) {
      engine::Com_Beep();
      return false;
    }
    // The move works on a copy of work_, so a refused result leaves work_ and the drawing as they
    // were and the user can click again.
    CornerSegs after = work_;
    moveCorner(after, corner_, to);
    dropStraightCorner(after, to);
    apply(form, after);
  } else if (left) {
    pickAt(form, dX, dY);
  } else if (nEvtID == cmd::kEvtDeleteKey) {
    // Delete acts only on a corner being moved.
    if (moving_) removeCorner(form);
    else engine::Com_Beep();
  } else if (nEvtID == cmd::kEvtStepBack) {
    // Step-back first gives up a choice or a move, and undoes a change only from idle.
    if (!choice_.empty()) {
      choice_.clear();
      clearMarks(view, pickMarks_);
      cmd::CmdSetMessage(kPromptCornerPick);
    } else if (moving_) {
      stopMoving(form);
    } else {
      stepBack(form);
    }
  }
  return false;
}

void clsCmdCornerEdit::PointerMoved(cmd::ViewWindowModel& form, double dX, double dY) {
  // No hover marks while a choice or a move is shown, so those marks are not replaced.
  if (moving_ || !choice_.empty()) return;
  cad::CadControl& view = form.CBView;
  view_ = &view;
  refresh(view);
  const std::vector<CornerHit> hits = cornerHits(items_, {dX, dY}, cmd::CmdGetPickSize(view));
  clearMarks(view, hoverMarks_);
  if (!hits.empty()) markCorner(view, hits.front(), hoverMarks_, false);
}

void clsCmdCornerEdit::pickAt(cmd::ViewWindowModel& form, double x, double y) {
  cad::CadControl& view = form.CBView;
  refresh(view);
  const std::vector<CornerHit> hits = cornerHits(items_, {x, y}, cmd::CmdGetPickSize(view));
  if (hits.empty()) {
    engine::Com_Beep();
    return;
  }
  clearMarks(view, hoverMarks_);
  // A single hit starts the move at once; several open the choice with the nearest first.
  if (hits.size() == 1) {
    startMoving(form, hits.front());
    return;
  }
  choice_ = hits;
  current_ = 0;
  showChoice(view);
  cmd::CmdSetMessage(engine::kSelMultiPrompt);
}

void clsCmdCornerEdit::showChoice(cad::CadControl& view) {
  clearMarks(view, pickMarks_);
  markCorner(view, choice_[current_], pickMarks_, true);
}

void clsCmdCornerEdit::startMoving(cmd::ViewWindowModel& form, const CornerHit& hit) {
  cad::CadControl& view = form.CBView;
  // Nothing in the document changes until apply; on an edge hit the new corner exists only in
  // work_, and a failed insertion leaves the command idle.
  work_ = items_[hit.item].segs;
  corner_ = hit.at;
  if (hit.onEdge) {
    const auto added = insertCorner(work_, hit.seg, hit.at);
    if (!added) {  // too close to a corner to make one
      engine::Com_Beep();
      return;
    }
    corner_ = *added;
  }
  picked_ = hit;
  moving_ = true;
  std::vector<cad::Point2> next;
  // The corner's neighbours anchor the rubber band; a corner with one neighbour uses it for both
  // fixed points, and one with none uses itself.
  for (const CornerSeg& s : work_) {
    if (sameCorner(s.a, corner_)) next.push_back(s.b);
    else if (sameCorner(s.b, corner_)) next.push_back(s.a);
  }
  if (next.empty()) next.push_back(corner_);
  view.ResetRubber();
  view.SetFixedPoint(1, next[0].x, next[0].y);
  view.SetFixedPoint(2, next.back().x, next.back().y);
  view.SetRubber(9);
  // Shift steps the angle from the corner before the picked one, as while tracing.
  cmd::CmdAngleManual(true);
  cmd::CmdSetAngleBase(next[0].x, next[0].y);
  cmd::CmdAngleAllow(true);
  clearMarks(view, pickMarks_);
  // The mark shows the inserted corner, not the click point.
  CornerHit shown = hit;
  shown.at = corner_;
  markCorner(view, shown, pickMarks_, true);
  cmd::CmdSetMessage(kPromptCornerMove);
}

void clsCmdCornerEdit::stopMoving(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  moving_ = false;
  view.ResetRubber();
  clearMarks(view, pickMarks_);
  cmd::CmdAngleAllow(false);
  cmd::CmdAngleManual(false);
  view.SetAngleMode(false);
  cmd::CmdSetMessage(kPromptCornerPick);
}

bool clsCmdCornerEdit::apply(cmd::ViewWindowModel& form, const CornerSegs& after) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const CornerItem item = items_[picked_.item];
  // Outline kinds get the shared outline check first; its refusal is shown and nothing is rebuilt.
  if (item.kind->outline()) {
    if (const std::string refused = checkOutline(after); !refused.empty()) {
      say(refused);
      return false;
    }
  }
  // The change count before rebuilding tells whether a refusing kind had already touched the
  // document.
  const uint64_t unchanged = doc.changeCount();
  if (const std::string refused = item.kind->rebuild(form, item.group, item.segs, after); !refused.empty()) {
    // Kinds refuse before they change anything; a failure half-way is taken back all the same.
    if (doc.changeCount() != unchanged) doc.Undo();
    form.BeginCmd();
    view.ReDraw();
    say(refused);
    return false;
  }
  // The kind's note is taken before the command step is closed and shown only after the redraw.
  const std::string note = item.kind->afterword(view, item.group, item.segs, after);
  form.BeginCmd();
  // changes_ counts this command's own undo steps for stepBack.
  ++changes_;
  stopMoving(form);
  // The rebuild moved the change count, so refresh recollects the items with their new shapes.
  refresh(view);
  view.ReDraw();
  if (!note.empty()) ui::MsgBox(note, ui::Buttons::Ok, {}, ui::Icon::Information);
  return true;
}

void clsCmdCornerEdit::removeCorner(cmd::ViewWindowModel& form) {
  if (picked_.onEdge) {  // the corner only just added goes again: nothing changes
    stopMoving(form);
    return;
  }
  const CornerItem& item = items_[picked_.item];
  CornerSegs after = work_;
  // Outline items keep at least three corners per run and others two: deleting from a four-corner
  // outline works, from a three-corner one it is refused with kCornerKeep.
  const size_t keep = item.kind->outline() ? 3 : 2;
  if (cornersOfRunAt(after, corner_) <= keep || !area::deleteCorner(after, corner_)) {
    say(kCornerKeep);
    return;
  }
  apply(form, after);
}

void clsCmdCornerEdit::stepBack(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  // Undo is allowed only as many times as this command has applied changes, so earlier work is not
  // undone from here.
  if (changes_ == 0 || !view.doc().Undo()) {
    engine::Com_Beep();
    return;
  }
  --changes_;
  form.BeginCmd();
  refresh(view);
  view.ReDraw();
}

void clsCmdCornerEdit::clearMarks(cad::CadControl& view, std::vector<int>& marks) {
  for (int m : marks) view.MarkRemove(m);
  marks.clear();
}

void clsCmdCornerEdit::markCorner(cad::CadControl& view, const CornerHit& hit, std::vector<int>& marks,
                                  bool withOutline) {
  const int color = withOutline ? kPickColor : kHoverColor;
  // The outline is drawn from the item's stored segments, so an inserted corner shows only in its
  // own mark; arcs whose three points give no circle are left out.
  if (withOutline && hit.item < items_.size()) {
    for (const CornerSeg& s : items_[hit.item].segs) {
      if (s.bulge == 0) {
        marks.push_back(view.AddMarkLine(s.a.x, s.a.y, s.b.x, s.b.y, kOutlineColor, 0, 2, -1));
        continue;
      }
      const cad::Point2 m = segMiddle(s);
      double cx, cy, r, a1, a2;
      if (Area_GetArc3Point(s.a.x, s.a.y, m.x, m.y, s.b.x, s.b.y, cx, cy, r, a1, a2))
        marks.push_back(view.AddMarkArc(cx, cy, r, a1, a2, kOutlineColor, 0, 2, -1));
    }
  }
  // A square round a corner, a diamond where a corner would be added.
  const double h = 6 * view.worldPerPixel();
  const cad::Point2 c = hit.at;
  const std::vector<cad::Point2> shape =
      hit.onEdge ? std::vector<cad::Point2>{{c.x - h, c.y}, {c.x, c.y + h}, {c.x + h, c.y}, {c.x, c.y - h}}
                 : std::vector<cad::Point2>{{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}};
  for (size_t i = 0; i < shape.size(); ++i) {
    // The last point joins back to the first to close each shape.
    const cad::Point2 a = shape[i], b = shape[(i + 1) % shape.size()];
    marks.push_back(view.AddMarkLine(a.x, a.y, b.x, b.y, color, 0, 2, -1));
  }
}

void registerCornerEditCommand(cmd::CommandTable& table) { table.add<clsCmdCornerEdit>(kCmdCornerEdit); }

}  // namespace area
