#pragma once
// Command 81 "頂点編集": the corners of rooms, lengths and takeoff items are moved, added and
// deleted one at a time. A click picks the nearest corner (several under the pointer: each further
// click shows the next, Enter takes it); a click on an edge away from the corners puts a new corner
// there. The next click moves the picked corner (Ctrl snaps, Shift steps the angle from the
// corner before it); Delete removes it. Each change rebuilds the item as its kind traces it and is
// one undo step; Backspace takes the last change of this command back, Esc gives up the pick (the
// item stays as it was) or ends the command.
#include <cstdint>
#include <string>
#include <vector>

#include "area/vertex/CornerItems.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace area {

inline constexpr int16_t kCmdCornerEdit = 81;
inline constexpr const char* kPromptCornerPick =
    "編集する頂点を選択してください。  辺上クリック：頂点追加  BS：1つ前に戻す  ESC：終了";
inline constexpr const char* kPromptCornerMove = "頂点の移動先を指定してください。  Delete：頂点削除  ESC：取消";

// An item whose corners can be edited, as read when the command looked last.
struct CornerItem {
  const CornerKind* kind = nullptr;
  std::string group;
  CornerSegs segs;
  cad::Box box;
};

// A corner (or a point on an edge, where a corner would be added) near a click.
struct CornerHit {
  size_t item = 0;
  cad::Point2 at;
  bool onEdge = false;
  size_t seg = 0;  // the edge, for a point on an edge
  double dist = 0;
};

// Every item of the registered kinds in the document.
std::vector<CornerItem> collectCornerItems(const cad::CadControl& view);
// Corners within `tol` of p, nearest first; when there are none, points on edges within `tol`.
std::vector<CornerHit> cornerHits(const std::vector<CornerItem>& items, cad::Point2 p, double tol);

class clsCmdCornerEdit : public cmd::Command {
 public:
  clsCmdCornerEdit();
  ~clsCmdCornerEdit() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  void PointerMoved(cmd::ViewWindowModel& form, double dX, double dY) override;
  // Between changes nothing is half made: an autosave may write the drawing.
  bool AtRest() const override { return !moving_ && choice_.empty(); }

  // For tests: what the command holds.
  bool moving() const { return moving_; }
  bool choosing() const { return !choice_.empty(); }
  int changes() const { return changes_; }
  const std::vector<int>& hoverMarks() const { return hoverMarks_; }

 private:
  void refresh(cad::CadControl& view);
  void pickAt(cmd::ViewWindowModel& form, double x, double y);
  void startMoving(cmd::ViewWindowModel& form, const CornerHit& hit);
  void stopMoving(cmd::ViewWindowModel& form);
  // The item becomes `after`: checked, rebuilt by its kind, one undo step. False when refused.
  bool apply(cmd::ViewWindowModel& form, const CornerSegs& after);
  void removeCorner(cmd::ViewWindowModel& form);
  void stepBack(cmd::ViewWindowModel& form);
  void showChoice(cad::CadControl& view);
  void clearMarks(cad::CadControl& view, std::vector<int>& marks);
  void markCorner(cad::CadControl& view, const CornerHit& hit, std::vector<int>& marks, bool withOutline);

  std::vector<CornerItem> items_;
  uint64_t itemsAt_ = ~uint64_t(0);  // the document's change count when items_ was read
  const cad::Document* itemsDoc_ = nullptr;
  std::vector<CornerHit> choice_;  // candidates waiting for the choice
  size_t current_ = 0;
  bool moving_ = false;
  CornerHit picked_;
  CornerSegs work_;  // the picked item's edges, a corner added on an edge included
  cad::Point2 corner_;
  int changes_ = 0;
  std::vector<int> hoverMarks_, pickMarks_;
  cad::CadControl* view_ = nullptr;
};

void registerCornerEditCommand(cmd::CommandTable& table);

}  // namespace area
