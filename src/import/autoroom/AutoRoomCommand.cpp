/*
 * An interactive command that finds the room under the pointer on the plan's visible underlay
 * pictures and stores it on a left click. Execute starts analysing the pictures' walls on a worker
 * thread; find waits for that work and builds the finder on first use. While the pointer moves,
 * outlines found earlier are reused, grid cells where a search failed are remembered and not
 * searched again, and the current outline is drawn as mark lines. Step back deletes the last
 * stored room group. The destructor waits for the worker and removes the marks.
 */
#include "import/autoroom/AutoRoomCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "cad/Geometry.h"
#include "area/commands/RoomDataSetIn.h"
#include "area/rooms/Rooms.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "document/underlay/picture/UnderlayPicture.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"

namespace import {

namespace {
// The rubber band's colour: the outline is what a click would draw. (The black of other pointer
// marks would vanish on the walls the outline runs along.)
constexpr int kPreviewColor = 1;
}  // namespace

clsCmdAutoRoom::clsCmdAutoRoom() {
  bInterrupt = false;
  bContinue = false;
  // Formula terms may name fittings of the master file (as for traced rooms).
  if (!document::loadMasterFile(document::openDrawing().folder))
    diag::Com_ErrorLog("clsCmdAutoRoom IO_ReadMasterFile FuncFail");
}

clsCmdAutoRoom::~clsCmdAutoRoom() {
  // The worker holds its own references to the pictures; it is waited for, not left running.
  if (analysis_.valid()) analysis_.wait();
  // Pointer input is reset only when the main window is still the one Execute saw.
  if (main_ && cmd::hasShell() && &cmd::frmMain() == main_) cmd::CmdSetPointerInput(0);
  // Only while the view this command marked still exists.
  if (view_ && cmd::hasShell() && &cmd::frmVertView().CBView == view_)
    for (int m : marks_) view_->MarkRemove(m);
}

bool clsCmdAutoRoom::Execute(cmd::ViewWindowModel& form) {
  main_ = &cmd::frmMain();
  view_ = &form.CBView;
  gap_ = document::autoAreaDoorGap();
  std::vector<document::PlacedPicture> pictures = document::visiblePictures(form.CBView.doc());
  if (!pictures.empty())
    analysis_ = std::async(std::launch::async, [pictures = std::move(pictures), gap = gap_] {
      for (const document::PlacedPicture& p : pictures) document::pictureWalls(p, gap);
    });
  cmd::CmdSetMessage(kPromptAutoRoom);
  cmd::CmdSetPointerInput(1);
  return false;
}

void clsCmdAutoRoom::waitForAnalysis() {
  // get() blocks until the worker ends, rethrows any exception it raised, and leaves the future
  // invalid so later calls return at once.
  if (analysis_.valid()) analysis_.get();
}

FoundRoom clsCmdAutoRoom::find(cmd::ViewWindowModel& form, double x, double y) {
  waitForAnalysis();
  if (!finder_) finder_ = std::make_unique<UnderlayRoomFinder>(form.CBView.doc());
  return finder_->find({x, y}, gap_);
}

void clsCmdAutoRoom::PointerMoved(cmd::ViewWindowModel& form, double dX, double dY) {
  using namespace std::chrono_literals;
  // Unlike find, a move does not block: while the worker still runs there is no preview.
  if (analysis_.valid() && analysis_.wait_for(0s) != std::future_status::ready) return;
  view_ = &form.CBView;
  // Kept outlines first, the newest (most likely the room just left) first of all.
  for (auto it = found_.rbegin(); it != found_.rend(); ++it)
    if (cad::PointInPoly(dX, dY, *it)) {
      showPreview(form.CBView, *it);
      return;
    }
  // Misses are remembered in cells of half the gap (at least 0.5). With gap 100, the pointer at
  // (120,-30) falls in cell (2,-1).
  const double cellSide = std::max(gap_, 1.0) / 2;
  const std::pair<long long, long long> cell{std::llround(std::floor(dX / cellSide)),
                                             std::llround(std::floor(dY / cellSide))};
  if (!std::isfinite(dX) || !std::isfinite(dY) || std::find(misses_.begin(), misses_.end(), cell) != misses_.end()) {
    showPreview(form.CBView, {});
    return;
  }
  ++searches_;
  FoundRoom r = find(form, dX, dY);
  // A result that does not contain the pointer counts as a miss too. misses_ and found_ only grow
  // while the command runs.
  if (!r.ok || r.outline.size() < 3 || !cad::PointInPoly(dX, dY, r.outline)) {
    misses_.push_back(cell);
    showPreview(form.CBView, {});
    return;
  }
  found_.push_back(std::move(r.outline));
  showPreview(form.CBView, found_.back());
}

void clsCmdAutoRoom::showPreview(cad::CadControl& view, const std::vector<cad::Point2>& outline) {
  // Showing the same outline again leaves the marks as they are; an empty outline just clears
  // them.
  if (outline == shown_) return;
  for (int m : marks_) view.MarkRemove(m);
  marks_.clear();
  shown_ = outline;
  for (size_t i = 0; i < shown_.size(); ++i) {
    // The index wraps to the first point, so an open outline is drawn closed.
    const cad::Point2 a = shown_[i], b = shown_[(i + 1) % shown_.size()];
    marks_.push_back(view.AddMarkLine(a.x, a.y, b.x, b.y, kPreviewColor, 0, 3, -1));
  }
}

bool clsCmdAutoRoom::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                 int16_t& nButton, double& dX, double& dY) {
  switch (nEvtID) {
    case cmd::kEvtCancel:
      return true;
    case cmd::kEvtStepBack:
      takeBack(form);
      return false;
    case cmd::kEvtButtonDown:
      if (nButton == 1) storeRoomAt(form, dX, dY);
      return false;
    default:
      return false;
  }
}

// On a click the search always runs, even in a cell remembered as a miss.
void clsCmdAutoRoom::storeRoomAt(cmd::ViewWindowModel& form, double x, double y) {
  FoundRoom r = find(form, x, y);
  if (!r.ok || r.outline.size() < 3) {
    engine::Com_Beep();
    cmd::CmdSetMessage(std::string(kNoRegionFound) + r.reasonJa);
    return;
  }
  std::vector<double> xs, ys;
  for (const cad::Point2& p : r.outline) xs.push_back(p.x), ys.push_back(p.y);
  // The ring is closed by repeating the first point, and every point gets a zero flag.
  xs.push_back(xs.front());
  ys.push_back(ys.front());
  std::string group;
  if (!area::Din_StoreTracedRoom(form, main_ ? *main_ : cmd::frmMain(), false, xs, ys,
                                 std::vector<int16_t>(xs.size(), 0), group)) {
    diag::Com_ErrorLog("clsCmdAutoRoom Din_StoreTracedRoom FuncFail");
    cmd::CmdSetMessage(kPromptAutoRoom);
    return;
  }
  // Stored group names form a stack that takeBack pops.
  stored_.push_back(group);
  cmd::CmdSetMessage(kPromptAutoRoom);
}

void clsCmdAutoRoom::takeBack(cmd::ViewWindowModel& form) {
  if (stored_.empty()) {
    engine::Com_Beep();
    return;
  }
  const std::string group = stored_.back();
  stored_.pop_back();
  cad::CadControl& view = form.CBView;
  // The number goes back too when no later room has taken one.
  int32_t groupElm = 0;
  document::RoomRecord rec;
  // The room record must be read before the group is deleted. The number is released only when
  // this room holds the last one given out.
  const bool numbered = engine::Com_GetGroupElm(view, group, groupElm) &&
                        document::IO_GetRoomData(view.doc(), groupElm, rec) && rec.nRoomNo == area::lastRoomNumber();
  if (!engine::Com_GroupDelete(form, group)) {
    diag::Com_ErrorLog("clsCmdAutoRoom Com_GroupDelete FuncFail");
    return;
  }
  if (numbered) area::Din_ReleaseRoomNumber(1);
  view.ReDraw();
  cmd::CmdSetMessage(kPromptAutoRoom);
}

void registerAutoRoomCommand(cmd::CommandTable& table) { table.add<clsCmdAutoRoom>(kCmdAutoRoom); }

}  // namespace import
