#pragma once
// The fitting commands: placing fittings and openings on a wall item in the plan (29), in the
// development (30) and on an elevation drawing (52), editing (34), copying (32), moving (33) and
// deleting (35) them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "elevation/fits/FitsDraw.h"
#include "engine/cmd/Command.h"

namespace elevation {

inline constexpr const char* kPromptPickWall = "建具を配置する壁面を選択してください。";
inline constexpr const char* kPromptPickWallPlan = "建具を配置する壁面を選択してください。ESC:配置終了";
inline constexpr const char* kPromptPickWalls = "建具を複数壁で配置する壁面を選択してください。ESC:配置終了";
inline constexpr const char* kPromptChoose = "配置する建具/開口部を選択・設定してください、個数も同時に指定できます。";
inline constexpr const char* kPromptPlace = "建具を配置してください、複数配置できます。Enterで終了します。";
inline constexpr const char* kOffWall = "壁の上に建具を配置してください。";
inline constexpr const char* kOffItem = "指定された壁の上に建具を配置してください。";

// Elements of the given types and layer within the pick size of (x, y), nearest first.
std::vector<int32_t> hitsAt(cad::CadControl& view, double x, double y, const std::vector<cad::ElmType>& types,
                            const char* layer);

// Whether every point lies inside the traced outline of the takeoff item `item` of a view or on it.
bool pointsOnItem(const cad::CadControl& view, const std::string& item, const std::vector<cad::Point2>& pts);

// The first of the hits of each group whose name `keep` accepts, in the order of the hits.
std::vector<int32_t> onePerGroup(const cad::Document& d, const std::vector<int32_t>& hits,
                                 const std::function<bool(const std::string&)>& keep);

// Candidates of a pick: when several lie under the point, further clicks highlight one after the
// other and Enter takes the highlighted one.
class PickCycle {
 public:
  // A left click with the candidates found at its point: the element chosen, or 0 while cycling
  // or when there is none (a beep).
  int32_t click(cad::CadControl& v, const std::function<std::vector<int32_t>()>& find);
  // Enter: the highlighted candidate while cycling, else 0.
  int32_t enter() const { return elms_.size() > 1 ? elms_[current_] : 0; }
  void clear() { elms_.clear(); }

 private:
  std::vector<int32_t> elms_;
  size_t current_ = 0;
};

// Commands 29 (view 0, plan), 30 (view 1, development) and 52 (the plan view of an elevation
// drawing, whose area items are the walls and whose coordinates are the development's).
class clsCmdFitsAdd : public cmd::Command {
 public:
  explicit clsCmdFitsAdd(int view, bool elevationDrawing = false, bool twoSided = false);
  ~clsCmdFitsAdd() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool chooseWall(cmd::ViewWindowModel& form, int32_t elm, double x, double y);
  void place(cmd::ViewWindowModel& form, cad::Point2 p);
  void stopPlacing(cmd::ViewWindowModel& form);
  // Charges the fittings placed since the wall was chosen to that wall and empties the run.
  void completeRun(cmd::ViewWindowModel& form);
  bool planToDevelopment(cmd::ViewWindowModel& form, const std::string& item, cad::Point2 p, cad::Point2& dev) const;
  const char* pickPrompt() const;
  std::vector<int32_t> wallCandidates(cmd::ViewWindowModel& form, double x, double y);

  int view_;
  bool drawing_;
  bool twoSided_;
  std::string first_, wall2_;  // two-sided: the wall picked first, the other side's wall
  int32_t firstElm_ = 0;
  cad::Point2 firstPick_;
  int state_ = 0;  // 0 choosing the wall, 1 placing
  std::string wall_;
  int32_t wallElm_ = 0;
  double angle_ = 0;
  bool straight_ = false;
  FitSelection sel_;
  int32_t dragElm_ = 0;
  PickCycle pick_;
  std::vector<Placement> placed_;
  std::vector<std::string> baseItems_;
};

class clsCmdFitsAddPlane : public clsCmdFitsAdd {
 public:
  clsCmdFitsAddPlane() : clsCmdFitsAdd(0) {}
};
class clsCmdFitsAddElevation : public clsCmdFitsAdd {
 public:
  clsCmdFitsAddElevation() : clsCmdFitsAdd(1) {}
};
// Command 31: a fitting through a partition, placed on the first of two walls picked and taken
// off both.
class clsCmdFitsAddDouble : public clsCmdFitsAdd {
 public:
  clsCmdFitsAddDouble() : clsCmdFitsAdd(0, false, true) {}
};
class clsCmdFitsAddElevation2 : public clsCmdFitsAdd {
 public:
  clsCmdFitsAddElevation2() : clsCmdFitsAdd(0, true) {}
};

// Command 34: a fitting picked in the active view is replaced by a new choice at the pick point;
// the new label is taken off the wall item's area formula (the old one stays, as the user is told
// when deleting).
class clsCmdFitsEdit : public cmd::Command {
 public:
  clsCmdFitsEdit();
  ~clsCmdFitsEdit() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

// Commands 32 (copy), 33 (move) and 35 (delete): a fitting picked in the active view.
class clsCmdFitsPick : public cmd::Command {
 public:
  enum Kind { Copy, Move, Delete };
  explicit clsCmdFitsPick(Kind kind);
  ~clsCmdFitsPick() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  Kind kind_;
  int view_ = 0;
  std::string group_;
  cad::Point2 from_;
};

class clsCmdFitsCopy : public clsCmdFitsPick {
 public:
  clsCmdFitsCopy() : clsCmdFitsPick(Copy) {}
};
class clsCmdFitsMove : public clsCmdFitsPick {
 public:
  clsCmdFitsMove() : clsCmdFitsPick(Move) {}
};
class clsCmdFitsDelete : public clsCmdFitsPick {
 public:
  clsCmdFitsDelete() : clsCmdFitsPick(Delete) {}
};

// The fitting group under (x, y) in a view; "" when none.
std::string pickFitting(cad::CadControl& view, double x, double y);

}  // namespace elevation
