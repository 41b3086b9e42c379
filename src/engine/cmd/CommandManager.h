#pragma once
// The command manager: the stack of running commands (at most 10), the numbered view events
// delivered to the command on top, the message line prompts, and the cursor aids every
// point-picking command shares (Shift angle steps, Ctrl+click snapping, the idle pick).
//
// Commands reach the manager of the running application through the free functions at the end
// (CmdSetMessage, CmdSetPointerInput, ...), which act on the current Shell (Shell.h).
#include <array>
#include <functional>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace cmd {

// Said when a drawing has given out every element number and refuses a new figure.
inline constexpr const char* kNumbersUsedUpMessage =
    "図面の要素番号を使い切ったため、これ以上図形を追加できません。図面を新規に作成してください。";

class MainWindowModel;
class ViewWindowModel;

// User-area offsets of the plan document read by the manager and the view window.
inline constexpr int kUaMouseR = 2962;       // right button: 0 confirms like Enter, 1 pans
inline constexpr int kUaMouseScroll = 2966;  // wheel: 0 zooms, 1 scrolls

class Manager {
 public:
  static constexpr int kMaxDepth = 10;

  Manager(MainWindowModel& main, ViewWindowModel& view, const CommandTable& table);

  int CmdStart(int16_t nCmdNo);
  bool CmdEvent(int16_t nEvtID, const std::string& cValue, double dValue, int32_t nValue, int16_t nButton, double dX,
                double dY);
  bool CmdButtonDown(int16_t nButton, double dX, double dY);
  bool CmdButtonUp(int16_t nButton, double dX, double dY);
  int CmdKeyDown(cad::CadControl& view, int nKeyCode, int nShift);
  void CmdCancel();
  void CmdEndAll();
  bool CmdSetPointerInput(int16_t n);
  int16_t pointerInput() const { return pointerInput_; }
  void CmdSetMessage(const std::string& text);
  std::string CmdGetMessage() const;
  bool CmdIsActive() const { return depth_ != 0; }
  // No command, or one command that waits for its first event (a continuous command started
  // again) or says it is between its steps: the drawing holds no half-made input and no command
  // is inside its work.
  bool CmdAtRest() const {
    return depth_ == 0 || (depth_ == 1 && (atRest_ || (cmds_[0] && cmds_[0]->AtRest())));
  }
  int16_t CmdDepth() const { return depth_; }
  int16_t CmdLastNo() const { return lastNo_; }
  void CmdClearStack() { depth_ = 0; }
  // Number and prompt of a slot (0 is the bottom).
  int16_t slotNumber(int i) const { return numbers_[size_t(i)]; }
  const std::string& slotPrompt(int i) const { return prompts_[size_t(i)]; }
  Command* top() const { return depth_ > 0 ? cmds_[size_t(depth_ - 1)].get() : nullptr; }

  // ---- angle constraint -------------------------------------------------------------------------
  void CmdAngleAllow(bool b) { angleAllowed_ = b; }
  void CmdAngleManual(bool b) { angleManual_ = b; }
  void CmdSetAngleBase(double x, double y) { baseX_ = x, baseY_ = y; }
  void CmdToggleAngleStep();
  bool angleAllowed() const { return angleAllowed_; }
  bool angleManual() const { return angleManual_; }
  int16_t angleStep() const { return angleStep_; }
  double angleBaseX() const { return baseX_; }
  double angleBaseY() const { return baseY_; }

  // ---- picks and snapping -----------------------------------------------------------------------
  void CmdIdlePick(double x, double y);
  void CmdSnapPoint(ViewWindowModel& form, double x, double y, double& outX, double& outY);

  // "元に戻す(&U)" follows an edit made outside any command (a cell of the finish schedule).
  void syncUndoMenu();
  // Called before a command starts that ends the running ones (not for a command started on top,
  // such as a zoom): the application's warnings before a kind of work.
  std::function<void(int16_t)> beforeStart;
  // The wheel and Page Up / Page Down zoom about the pointer, or about the view's centre while
  // this says so (a setting).
  std::function<bool()> zoomAboutCentre;

  MainWindowModel& main() { return main_; }
  ViewWindowModel& view() { return view_; }

 private:
  int16_t mouseR() const;
  void setIdle();
  void syncUndo();
  void sayNumbersUsedUp();
  void release(int slot);
  // The command below the one that ended takes over again: its prompt, its pointer input and
  // the rubber band it had drawn.
  void resume();

  MainWindowModel& main_;
  ViewWindowModel& view_;
  const CommandTable& table_;
  // Shared so that a command that ends the stack from inside its own EventAction stays alive
  // until that call returns.
  std::array<std::shared_ptr<Command>, kMaxDepth + 1> cmds_{};
  std::array<int16_t, kMaxDepth + 1> numbers_{};
  std::array<std::string, kMaxDepth + 1> prompts_{};
  std::array<int16_t, kMaxDepth + 1> pointers_{};
  // The rubber band of each view when the command in the slot was interrupted.
  struct Feedback {
    int rubber = 0;
    std::map<int, cad::Point2> fixed;
  };
  std::array<std::array<Feedback, 2>, kMaxDepth + 1> feedback_{};
  int16_t depth_ = 0;
  int16_t lastNo_ = 0;
  uint64_t numbersRefused_ = 0;  // of both views' drawings, as last told
  int16_t pointerInput_ = 0;
  bool atRest_ = false;
  bool angleManual_ = false;
  bool angleAllowed_ = false;
  double baseX_ = 0, baseY_ = 0;
  int16_t angleStep_ = 0;
  struct ZoomStep {
    const cad::CadControl* view;
    cad::ViewArea before, after;
    bool in;
  };
  std::vector<ZoomStep> zoomSteps_;  // the run of keyboard zoom steps that ends at the current window
};

// ---- snapping helpers on one view (element types: 2 line, 4 arc, 5 polyline, 11 string) ---------
double CmdGetPickSize(const cad::CadControl& view);
bool CmdPickPointInBox(const cad::CadControl& view, double x, double y, double cX, double cY);
bool CmdSnapToLine(cad::CadControl& view, double x, double y, double& outX, double& outY, int nLayerSet);
int CmdSelectAtPoint(cad::CadControl& view, double x, double y, int nLayerSet);
bool ComOnLinePt(cad::CadControl& view, double x, double y, double& outX, double& outY);
bool CmdAngleOnLinePt(cad::CadControl& view, double x, double y, double& outX, double& outY);
bool CmdGetObjectData(cad::CadControl& view, int32_t elmNo, std::vector<double>& data, int& type,
                      const double refPoint[2]);
bool CmdFoundPolySegment(cad::CadControl& view, int32_t elmNo, double x, double y, int& segment);

// ---- the manager of the current Shell, for commands ---------------------------------------------
int CmdStart(int16_t nCmdNo);
bool CmdEvent(int16_t nEvtID, const std::string& cValue, double dValue, int32_t nValue, int16_t nButton, double dX,
              double dY);
void CmdCancel();
void CmdEndAll();
bool CmdSetPointerInput(int16_t n);
void CmdSetMessage(const std::string& text);
std::string CmdGetMessage();
bool CmdIsActive();
int16_t CmdDepth();
int16_t CmdLastNo();
void CmdAngleAllow(bool b);
void CmdAngleManual(bool b);
void CmdSetAngleBase(double x, double y);

}  // namespace cmd
