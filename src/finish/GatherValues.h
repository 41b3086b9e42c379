#pragma once
// Values and formulas of a takeoff item: what a line figure gives for each part class, how the
// pieces of a continued item join, and the result dialog "計測結果確認" without widgets.
#include <string>

#include "area/outline/NumberText.h"
#include "finish/FinishMaster.h"

namespace finish {

// Formula of a continued item: the earlier pieces and the new one joined by "+".
std::string joinPieces(const std::string& earlier, const std::string& piece);

struct LineItemInput {
  int partClass = partclass::Plain;
  int measureCode = 0;
  std::string lengthFormula;  // terms in metres, joined by "+"
  double bandHeight = 0;      // mm: wall band, or the room's skirting height for skirting
  double depth = 0;           // mm
  bool elevationDrawing = false;
  area::Decimals dec;
};

struct LineItemValues {
  double length = 0;
  double area = 0;
  std::string areaFormula;
  int outlineFlag = 0;
  bool ok = false;  // false when a formula does not evaluate
};

// Area and length of an item measured along lines in the plan, by part class and measuring code.
LineItemValues lineItemValues(const LineItemInput& in);

// The result dialog: value kind, formula and its evaluated text.
class GatherResultModel {
 public:
  void SetData(ValueKind kind, const std::string& formula, int decimals);
  // Re-evaluates at once: the value text, or "err".
  void setFormula(const std::string& formula);
  const std::string& formula() const { return formula_; }
  const std::string& valueText() const { return valueText_; }
  double value() const { return value_; }
  // Buttons: 0 "終了", 1 "次の仕上", 2 "連続拾い", 3 "ｷｬﾝｾﾙ". False with the message to show when
  // the result is not a number (cancel always closes).
  bool press(int code, std::string& message);
  int pressed() const { return pressed_; }

 private:
  ValueKind kind_ = ValueKind::Area;
  int decimals_ = 2;
  std::string formula_, valueText_;
  double value_ = 0;
  bool valid_ = false;
  int pressed_ = 3;
};

}  // namespace finish
