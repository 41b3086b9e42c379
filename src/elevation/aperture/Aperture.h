#pragma once
// Openings in floor and ceiling items of the plan (command 58): a stair well or a hatch drawn on
// "Fits" in its own "_F" group of the item, kept with a fitting record marked as an opening, and
// taken off the item's area formula.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Types.h"
#include "elevation/fits/FitsCommands.h"
#include "engine/cmd/Command.h"
#include "engine/ui/DialogModel.h"

namespace elevation {

inline constexpr const char* kPromptPickFloor = "開口部を配置する床/天井を選択してください。";
inline constexpr const char* kPromptSetAperture = "配置する開口部を設定してください。";
inline constexpr const char* kPromptPlaceAperture = "開口部を配置してください、複数配置できます。Enterで終了します。";
inline constexpr const char* kPromptApertureRect = "開口部を作成する領域を指定してください。";
inline constexpr const char* kPromptAperturePoints = "開口部を作成する点列を指定してください。";
inline constexpr const char* kOffFloor = "床/天井の上に開口を配置してください。";
inline constexpr const char* kApertureEmpty = "開口部の面積が0です。開口部を指定し直してください。";
inline constexpr const char* kApertureNotDeducted =
    "床/天井の計算式に開口部を書き込めませんでした。計算式の文字数を確認してください。配置した開口部は取り消しました。";

// "開口設定" (frmCmdAddAperture): measured ("計測", as a rectangle or a point list) or typed size.
class ApertureDialog : public ui::DialogModel {
 public:
  enum { kOk = 1 };
  enum Mode { Numeric = 0, MeasuredRect = 1, MeasuredPoints = 2 };
  ApertureDialog();
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool ok() const { return ok_; }
  int mode() const { return mode_; }
  double width() const { return w_; }   // millimetres, numeric mode
  double height() const { return h_; }

 private:
  void refresh();
  bool ok_ = false;
  int mode_ = MeasuredRect;
  double w_ = 0, h_ = 0;
};

// Width and height in metres as the formula takes them: "1.80*0.90".
std::string apertureFormulaLabel(double wMm, double hMm);

class clsCmdApertureAdd : public cmd::Command {
 public:
  clsCmdApertureAdd();
  ~clsCmdApertureAdd() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  struct Placed {
    std::string group;
    std::vector<cad::Point2> pts;
    std::string label;  // formula label
    double area = 0;    // square metres, two decimals
  };
  std::vector<int32_t> floorCandidates(cmd::ViewWindowModel& form, double x, double y);
  bool choose(cmd::ViewWindowModel& form, int32_t elm);  // true: the command ends
  bool inside(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts);
  // The outline of an opening of the typed size centred on `centre`.
  std::vector<cad::Point2> typedOutline(cad::Point2 centre) const;
  bool add(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& pts, const std::string& drawn,
           cad::Point2 labelAt, const std::string& label, double area);
  void clearInput(cmd::ViewWindowModel& form);
  void backToPick(cmd::ViewWindowModel& form);
  bool complete(cmd::ViewWindowModel& form);
  bool end(cmd::ViewWindowModel& form, bool dropPlaced);

  int state_ = 0;  // 0 choosing the item, 1 placing, 2 measuring
  int mode_ = 0;
  double w_ = 0, h_ = 0;
  std::string floor_;
  PickCycle pick_;
  std::vector<cad::Point2> pts_;
  std::vector<Placed> placed_;
};

}  // namespace elevation
