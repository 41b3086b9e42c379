/*
 * Holds the view window's state for the plan and elevation CadControls: view mode, active view,
 * frame highlighting, pane visibility, shared undo steps and the plan's change counter. Setters
 * that alter what the window shows emit changed. BeginCmd stamps one mark into both documents, and
 * lastEditViews compares the newest marks to choose which drawing an undo or redo acts on.
 */
#include "engine/cmd/ViewWindowModel.h"

#include <algorithm>

namespace cmd {

// The empty plan as the window starts counts as unchanged.
ViewWindowModel::ViewWindowModel() : caption_(kViewCaption) {
  for (cad::CadControl* c : {&CBView, &CB}) c->doc().SetUndoCount(kUndoLevels);
  UpdateElmInfo();
}

void ViewWindowModel::setCaption(const std::string& c) {
  // Setting the same caption emits nothing.
  if (c == caption_) return;
  caption_ = c;
  changed();
}

void ViewWindowModel::setViewMode(int16_t m) {
  // Any value other than 1 becomes 0, and leaving development mode makes the plan active again.
  viewMode_ = m == 1 ? 1 : 0;
  if (viewMode_ == 0) activeView_ = 0;
  changed();
}

void ViewWindowModel::gotFocus(int view) {
  // View 1 becomes active only in mode 1; otherwise the plan is recorded as active. The plan frame
  // is lit for any view but 1.
  activeView_ = (view == 1 && viewMode_ == 1) ? 1 : 0;
  planHighlighted_ = view != 1;
  changed();
}

void ViewWindowModel::giveFocus(int view) {
  gotFocus(view);
  focusRequested(view);
}

void ViewWindowModel::CBEnable() {
  for (cad::CadControl* c : {&CBView, &CB}) {
    c->SetInputMode(1);
    c->SetCursorStyle(2);
  }
  changed();
}

bool ViewWindowModel::CBDisable(int nFlg) {
  cad::CadControl& off = nFlg != 0 ? CBView : CB;
  cad::CadControl& on = nFlg != 0 ? CB : CBView;
  off.SetInputMode(2);
  off.SetCursorStyle(0);
  on.SetInputMode(1);
  on.SetCursorStyle(2);
  giveFocus(nFlg != 0 ? 1 : 0);
  return true;
}

void ViewWindowModel::setPanes(const Panes& p) {
  panes_ = p;
  changed();
}

void ViewWindowModel::BeginCmd() {
  // Both documents get the same mark, so one command's changes in either drawing compare equal in
  // lastEditViews.
  ++editMarks_;
  CB.doc().BeginCmd(editMarks_);
  CBView.doc().BeginCmd(editMarks_);
}

std::vector<int> ViewWindowModel::undoableViews() const {
  if (viewMode_ == 1) return {0, 1};
  return {0};
}

std::vector<int> ViewWindowModel::lastEditViews(bool redo) const {
  struct Held {
    int view;
    uint64_t mark;
  };
  std::vector<Held> held;
  for (int v : undoableViews()) {
    const cad::Document& d = control(v).doc();
    if (redo ? d.canRedo() : d.canUndo()) held.push_back({v, redo ? d.redoMark() : d.undoMark()});
  }
  uint64_t newest = 0;
  // With undo marks of 5 on the plan and 3 on the elevation, only the plan is returned; with 5 on
  // both, both are.
  for (const Held& h : held) newest = std::max(newest, h.mark);
  std::vector<int> out;
  for (const Held& h : held)
    if (h.mark == newest) out.push_back(h.view);
  // Steps made outside any command carry no mark: the view with the focus decides.
  if (newest == 0 && out.size() > 1) out = {GetActiveCB()};
  return out;
}

void ViewWindowModel::UpdateElmInfo() { snapEdits_ = editCount(); }

bool ViewWindowModel::IsUpdated() const { return editCount() != snapEdits_; }

// With 10 plan changes, 3 of them inside notAnEdit, this gives 7.
uint64_t ViewWindowModel::editCount() const { return CBView.doc().changeCount() - displayChanges_; }

void ViewWindowModel::notAnEdit(const std::function<void()>& f) {
  const uint64_t before = CBView.doc().changeCount();
  f();
  displayChanges_ += CBView.doc().changeCount() - before;
}

double ViewWindowModel::clampVerticalSplit(double x, double w) {
  // When the width is under 1000, max wins and the bar sits at 500.
  return std::max(500.0, std::min(x, w - 500.0));
}

double ViewWindowModel::clampHorizontalSplit(double y, double h) {
  return std::max(400.0, std::min(y, h - 400.0));
}

bool ViewWindowModel::GetWallArea(double dX, double, int32_t& nArea, std::vector<double>& xs,
                                  std::vector<double>& ys) const {
  const auto& w = wall_.dWall;
  // Walls are half-open ranges, so dX on a boundary belongs to the later wall. dX before the first
  // or at or past the last position finds none, and dY is unused.
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] <= dX && dX < w[i + 1]) {
      nArea = int32_t(i + 1);
      double h = wall_.dWallHeight;
      // The five points run from the top-left corner around the wall and back to it, closing the
      // outline.
      xs = {w[i], w[i + 1], w[i + 1], w[i], w[i]};
      ys = {h, h, 0, 0, h};
      return true;
    }
  }
  return false;
}

}  // namespace cmd
