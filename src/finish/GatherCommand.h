#pragma once
// Command 21, finish takeoff in the plan: pick a room, choose part and finish in "仕上拾い",
// measure, confirm in "計測結果確認"; the takeoff dialog then opens again for the same room until
// it is cancelled or "終了" is pressed. Measuring methods: area by reference to the room, traced
// area (rectangle or point list), lines traced or picked from the drawing, and counts. Each
// stored item is one undo step.
// Started while the development of a room is shown, the command measures that room's walls on the
// development: rectangles traced on the panels, or a whole panel by reference, between the wall
// band's heights. Such an item keeps its rectangles as points in its record and is projected onto
// the plan's walls, where its record lives with the room's other items.
#include <array>
#include <string>
#include <vector>

#include "document/records/TakeoffRecords.h"
#include "engine/cmd/Command.h"
#include "finish/FinishMaster.h"
#include "finish/GatherCount.h"
#include "finish/GatherMsrModel.h"
#include "finish/GatherTrace.h"
#include "finish/WallClip.h"

namespace cmd {
class MainWindowModel;
}

namespace finish {

inline constexpr int16_t kCmdGatherMsr = 21;
inline constexpr const char* kPromptPickRoom = "拾いを設定する面積/領域を指定してください。";
inline constexpr const char* kPromptMeasure = "拾いの計測を行います。";
inline constexpr const char* kPromptCount = "拾いの計測を行います。     F8:一つ前に戻る  ESC:キャンセル";
inline constexpr const char* kPromptNextPiece = "矩形の1点目を指定してください。";

// Takeoff modes of the command.
namespace takeoffmode {
constexpr int TracedArea = 0, RefArea = 1, TracedLines = 3, RefLines = 4, Count = 6;
}

class clsCmdGatherMsr : public cmd::Command {
 public:
  clsCmdGatherMsr();
  ~clsCmdGatherMsr() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Room pick with candidate cycling; true when the command ends.
  bool pickRoomEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value, int16_t button, double x,
                     double y);
  // Runs the takeoff dialog for the current room; true when the command ends.
  bool askTakeoff(cmd::ViewWindowModel& form);
  // Events while a traced area or traced lines are captured.
  bool traceEvent(cmd::ViewWindowModel& form, int16_t& evt, std::string& value, double dValue, int16_t button,
                  double x, double y);
  // A click on a panel of the development measures the panel between the band's heights.
  bool refPanelEvent(cmd::ViewWindowModel& form, int16_t evt, int16_t button, double x, double y);
  // The item measured in the development goes onto the plan (its projection replacing any earlier
  // one of the same item); false when it could not.
  bool projectItem(cmd::ViewWindowModel& form, const std::string& group);
  // The item a piece goes into: the continued item, else a new name.
  std::string itemGroup(cmd::ViewWindowModel& form, ItemKind kind) const;
  // Heights (from, to) of the wall band in the development; the whole wall without a band.
  std::pair<double, double> bandRange(const cmd::ViewWindowModel& form) const;
  // The record's points in the development: the item's earlier outlines, then `outlines`, each
  // closed (a rectangle has five points).
  void developmentPoints(const cad::Document& doc, document::GatherRecord& g,
                         const std::vector<std::vector<cad::Point2>>& outlines) const;
  // The traced figure (rectangle, point list or run of lines) cut to the development's walls
  // (floor to wall height).
  WallClip clipToWalls(const cmd::ViewWindowModel& form);
  // The view measured in: the development while it is shown, else the plan.
  cad::CadControl& measureView(cmd::ViewWindowModel& form) const;
  // Events while reference lines are picked.
  bool refLineEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value, int16_t button, double x,
                    double y);
  // The collected lines (and the candidate being chosen) as the view's selection.
  void showRefs(cad::CadControl& view);
  bool countEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value, int16_t button, double x,
                  double y);
  // A traced or picked piece is drawn into the item and confirmed; true when the command ends.
  bool areaPiece(cmd::ViewWindowModel& form, bool continuable = true);
  bool linePiece(cmd::ViewWindowModel& form, bool traced);
  // After drawing a piece: false (a beep, the capture starts again) when nothing was drawn;
  // otherwise the piece joins the item.
  bool acceptPiece(cad::CadControl& view, bool drawn, const DrawnPiece& p);
  // Writes the item's record and runs the result dialog; true when the command ends.
  bool storePiece(cmd::ViewWindowModel& form, const std::string& group, const document::GatherRecord& g,
                  bool continuable = true);
  // Records the drawn piece (and the continued item as it was) before it is written.
  void notePiece(const cad::Document& doc, const std::vector<int32_t>& added);
  // A step of storing failed: the user is told, the half-made item goes (of a continued item only
  // the piece being stored). Returns true: the command ends.
  bool abandon(cad::CadControl& view, const std::string& group);
  // Takes the last piece back out of the continued item, which returns to its confirmed record.
  void dropPiece(cad::Document& doc);
  // Result dialog and storing; true when the command ends.
  bool confirm(cmd::ViewWindowModel& form, ValueKind kind, const std::string& formula, const std::string& group,
               bool continuable);
  // The measuring of a piece starts (again).
  void startCapture();
  // The input-method panel for a traced figure: rectangle or point list (with arcs) as it shows.
  void showTracePanel();
  void endCommand();
  void reset();

  // Gives the rooms' background fills back when the command hid them.
  void restoreBackground();

  cmd::MainWindowModel* main_ = nullptr;
  cmd::ViewWindowModel* form_ = nullptr;
  bool backgroundHidden_ = false;
  bool elev_ = false;  // measuring in the development
  FinishMaster master_;
  int state_ = 0;  // 0 room pick, 2 measuring
  // Room pick among several candidates.
  bool choosing_ = false;
  int32_t selElm_ = 0, selCount_ = 0;
  std::vector<int32_t> selList_;
  std::string roomGroup_;
  GatherRoomFields room_;
  GatherChoice choice_;
  int takeoffMode_ = -1;
  GatherCounter counter_;
  // Capture of traced figures.
  bool rectMode_ = true;
  int16_t capState_ = 0;
  std::vector<double> x_, y_;
  std::vector<int16_t> flags_;
  // Reference lines.
  std::vector<int32_t> refs_;
  int32_t refCount_ = 0;
  bool refWindow_ = false;
  std::vector<int32_t> refChoice_;  // lines waiting for the choice among them
  size_t refCurrent_ = 0;
  // The item open for further pieces ("連続拾い").
  std::string item_;
  std::vector<int32_t> itemOutline_;
  std::vector<int> itemCounts_;  // outline elements of each piece, in order
  std::string itemAreaFormula_, itemLengthFormula_;
  // The piece being confirmed and the continued item's record before it: a cancelled further
  // piece is taken back alone, the item staying as it was confirmed.
  std::vector<int32_t> pieceAdded_;
  document::GatherRecord itemBefore_;
};

}  // namespace finish
