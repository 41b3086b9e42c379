#pragma once
// Depths of a wall item (commands 19 and 20): the outline of a recess or projection drawn over the
// wall item in the plan on "Depth", in its own "_D" group of the item with a depth record, and the
// record's outline length taken off the item's area formula (given back when the depth goes).
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Types.h"
#include "document/records/TakeoffRecords.h"
#include "elevation/fits/FitsCommands.h"
#include "engine/cmd/Command.h"
#include "engine/ui/DialogModel.h"

namespace cmd {
class MainWindowModel;
}

namespace elevation {

inline constexpr const char* kPromptPickDepthWall = "凹凸面積を設定する壁を選択してください。";
inline constexpr const char* kPromptDrawDepth =
    "矩形指定・点列指定を選択して、奥行きを表す線分を描画してください。Enterで終了します。";
inline constexpr const char* kPromptDepthCorner = "矩形の第二点を入力してください。";
inline constexpr const char* kPromptDepthPoints = "点列選択終了時はEnterを押してください。";
inline constexpr const char* kPromptDepthValue = "奥行きの値を設定してください。";
inline constexpr const char* kPromptDeleteDepth = "削除する奥行きを選択してください。";
inline constexpr const char* kOffDepthWall = "壁の上に奥行線を配置してください。";
inline constexpr const char* kDepthNotNumber = "数値を入力してください。";
inline constexpr const char* kDepthNotPositive = "奥行きの値は5mm以上の数値を入力してください。";
inline constexpr const char* kDepthNotDeducted =
    "壁の計算式に奥行きを書き込めませんでした。計算式の文字数を確認してください。奥行きは取り消しました。";
inline constexpr const char* kDepthTermMissing =
    "壁の計算式に奥行きの項が見つからないため、計算式は変更していません。増減式を確認してください。";

// "奥行き値設定" (frmCmdAddDepth): the depth in millimetres.
class DepthDialog : public ui::DialogModel {
 public:
  DepthDialog();
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  bool pb_bOK = false;
  double pb_dDepth = 0;  // millimetres
};

// The term a depth takes off its wall item's area formula: the outline length in metres (the
// rectangle's "(a+b)*2", or the traced length in its shortest decimal form), as the depth record
// holds it.
std::string depthTerm(const document::DepthRecord& r);
// Record of a rectangle (corners p, q) or a traced point list (closed) of the wall item `itemKey`
// with a depth in millimetres.
document::DepthRecord depthRecordRect(cad::Point2 p, cad::Point2 q, double depthMm, int16_t itemKey);
document::DepthRecord depthRecordPoints(const std::vector<cad::Point2>& closed, double depthMm, int16_t itemKey);

class clsCmdAddDepth : public cmd::Command {
 public:
  clsCmdAddDepth();
  ~clsCmdAddDepth() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool chooseWall(cmd::ViewWindowModel& form, int32_t elm);
  bool inside(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts, bool tell);
  // Draws the outline, asks for the depth and writes the record and the term; the command ends.
  bool finish(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& outline, bool rect);
  bool end(cmd::ViewWindowModel& form);

  cmd::MainWindowModel* main_ = nullptr;
  int phase_ = 0;  // 0 choosing the wall, 1 drawing, 2 the rectangle's second corner
  std::string wall_;
  int16_t itemKey_ = 0;
  PickCycle pick_;
  std::vector<cad::Point2> pts_;
};

class clsCmdDeleteDepth : public cmd::Command {
 public:
  clsCmdDeleteDepth();
  ~clsCmdDeleteDepth() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool remove(cmd::ViewWindowModel& form, int32_t elm);
  PickCycle pick_;
};

}  // namespace elevation
