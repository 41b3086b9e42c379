#pragma once
// What commands read and write of the view window frmVertView, without widgets: the plan view
// CBView and the elevation view CB (each a CadControl), the view mode and active view, the frames'
// visibility and colouring, the change snapshot, the splitters, and the room and wall data kept
// for the development view. The Qt view window shows it; norv-cli replay drives it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "engine/cmd/Signal.h"

namespace cmd {

// The room record kept for the development view (SetRoomData / GetRoomData copy all fields).
struct RoomData {
  int16_t nFinishClassCode = 0;
  std::string cStair;
  int32_t nRoomNo = 0;
  std::string cRoomName;
  std::string cPlaceName;
  int16_t nPartCount = 0;
  double dFloorArea = 0;
  double dRoomLength = 0;
  double dCeilingHeight = 0;
  double dWoodsHeight = 0;
  int16_t nRoomType = 0;
  std::string cFormulaArea;
  std::string cFormulaLength;
  int16_t nElmNum = 0;
  friend bool operator==(const RoomData&, const RoomData&) = default;
};

struct WallData {
  std::vector<int32_t> nRoom;
  int32_t nCnt = 0;
  std::vector<double> dWall;  // cumulative wall start positions along the development
  int32_t nWallCnt = 0;
  double dWallHeight = 0;
  std::string cGroup;
};

class ViewWindowModel {
 public:
  ViewWindowModel();
  // The views' drawings keep the last steps that undo can take back, not every step since the
  // drawing was opened: the history's memory is bounded while several edits can still be undone
  // in turn (the commands and the corner editing rely on that).
  static constexpr int kUndoLevels = 16;

  cad::CadControl CBView;  // plan view
  cad::CadControl CB;      // elevation (development) view

  // Caption: "図面ﾌｧｲﾙ名" until a file is loaded.
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& c);

  // ---- views ------------------------------------------------------------------------------------
  // 0 plan only; 1 plan, elevation and schedule shown (development view).
  int16_t viewMode() const { return viewMode_; }
  void setViewMode(int16_t m);
  // 0 plan, 1 elevation: the view that last got the focus.
  int16_t activeView() const { return activeView_; }
  // The active view when the view mode is 1, otherwise 0.
  int16_t GetActiveCB() const { return viewMode_ == 1 ? activeView_ : 0; }
  cad::CadControl& activeControl() { return GetActiveCB() == 1 ? CB : CBView; }
  cad::CadControl& control(int view) { return view == 1 ? CB : CBView; }
  const cad::CadControl& control(int view) const { return view == 1 ? CB : CBView; }
  // A view got the focus: it becomes active and its frame light yellow.
  void gotFocus(int view);
  // Asks the window to give a view the focus (the Qt window forwards it; headless it is immediate).
  void giveFocus(int view);
  bool planHighlighted() const { return planHighlighted_; }  // fraPlan light yellow, else fraVert
  // Both views normal input.
  void CBEnable();
  // nFlg != 0: plan disabled, elevation enabled and focused; nFlg = 0 the reverse.
  bool CBDisable(int nFlg);

  // Visibility of the parts that the development view shows.
  struct Panes {
    bool elevation = false;  // fraVert with CB
    bool gather = false;     // fraGather with spGather
    bool splitters = false;
    bool planButtons = false;  // "拾い設定", "建具"
    bool vertButtons = false;  // "拾い立面", "建具立面"
  };
  const Panes& panes() const { return panes_; }
  void setPanes(const Panes& p);

  // ---- undo ---------------------------------------------------------------------------------------
  // Opens a new undo step in both views. What a command then changes in the plan and in the
  // development is one edit: the undo takes it back from both.
  void BeginCmd();
  // The views whose drawings undo takes back: the plan, and the development while it is shown.
  std::vector<int> undoableViews() const;
  // Of those, the views that hold the last edit (for redo, the edit last taken back): the view
  // whose step is the newest, both when that edit changed both; none when nothing is left.
  std::vector<int> lastEditViews(bool redo = false) const;

  // ---- change snapshot ----------------------------------------------------------------------------
  // Every change of the plan document counts (elements, the user area with the drawing's
  // settings, calibration and memo, layers, draw area), except what notAnEdit() wraps.
  // The plan as it is now is the one on disk (after a load or a save).
  void UpdateElmInfo();
  // Whether the plan changed since UpdateElmInfo.
  bool IsUpdated() const;
  // Until the next UpdateElmInfo the plan counts as changed.
  void clearSnapshot() { snapEdits_ = kNeverSaved; }
  // The plan's changes so far, less those made for display only.
  uint64_t editCount() const;
  // Runs `f`, whose changes of the plan are for display only (the development view's wall
  // numbers and hidden rooms, the room fills shown or hidden): they are no edit of the drawing.
  void notAnEdit(const std::function<void()>& f);

  // ---- right-drag panning ------------------------------------------------------------------------
  double dragX = 0, dragY = 0;

  // ---- splitters (twips, in window coordinates) ----------------------------------------------------
  // The vertical bar stays between 500 and width - 500, the horizontal between 400 and height - 400.
  static double clampVerticalSplit(double x, double windowWidth);
  static double clampHorizontalSplit(double y, double windowHeight);

  // ---- room and wall data --------------------------------------------------------------------------
  void SetRoomData(const RoomData& r) { room_ = r; }
  RoomData GetRoomData() const { return room_; }
  void SetWallData(const WallData& w) { wall_ = w; }
  const WallData& wallData() const { return wall_; }
  std::string GetRoomGroup() const { return wall_.cGroup; }
  // The wall under dX: nArea (1-based) and its closed rectangle of five points.
  bool GetWallArea(double dX, double dY, int32_t& nArea, std::vector<double>& dAreaX, std::vector<double>& dAreaY) const;

  Signal<> changed;           // view mode, panes, colours, caption
  Signal<int> focusRequested;  // the window should give this view the focus

 private:
  std::string caption_;
  int16_t viewMode_ = 0;
  int16_t activeView_ = 0;
  bool planHighlighted_ = true;
  Panes panes_;
  static constexpr uint64_t kNeverSaved = ~uint64_t(0);
  uint64_t snapEdits_ = 0;
  uint64_t displayChanges_ = 0;
  RoomData room_;
  WallData wall_;
  uint64_t editMarks_ = 0;
};

inline constexpr const char* kViewCaption = "図面ﾌｧｲﾙ名";

}  // namespace cmd
