/*
 * Turns formulas into item values with the calculator in area mode. lineItemValues derives a line
 * item's length, area and area formula by part class, and GatherResultModel keeps the result
 * dialog's formula, its rounded value and the button pressed.
 */
#include "finish/GatherValues.h"

#include "engine/calc/Calc.h"

namespace finish {

namespace {
bool evaluate(const std::string& formula, double& v) {
  return engine::Calc_GetCalcValue(formula, engine::CalcModeArea, v);
}

// "formula*factor", or "(formula)*factor" when the formula has more than one term.
std::string timesFactor(const std::string& formula, const std::string& factor) {
  // Only a '+' triggers the parentheses: "1.2+3.4" with factor "0.10" gives "(1.2+3.4)*0.10".
  if (formula.find('+') != std::string::npos) return "(" + formula + ")*" + factor;
  return formula + "*" + factor;
}
}  // namespace

// When either side is empty the other is returned as is, so no stray "+" appears.
std::string joinPieces(const std::string& earlier, const std::string& piece) {
  if (earlier.empty()) return piece;
  if (piece.empty()) return earlier;
  return earlier + "+" + piece;
}

// ok stays false, with every field at its default, when the length formula does not evaluate.
// Walls and skirting multiply by the band height, skirting defaulting to 100 mm when it is 0.
// Depth classes keep unrounded values and use the length as area when the depth is under 0.001 mm.
// Measuring code 1 gives a length only. Any other item multiplies the rounded length by the depth
// in an elevation drawing, otherwise by the band height.
LineItemValues lineItemValues(const LineItemInput& in) {
  LineItemValues out;
  double len = 0;
  if (!evaluate(in.lengthFormula, len)) return out;
  const auto& d = in.dec;
  if (in.partClass == partclass::Wall || in.partClass == partclass::Skirting) {
    double band = in.bandHeight;
    if (in.partClass == partclass::Skirting && band == 0) band = 100;
    out.areaFormula = "(" + in.lengthFormula + ")*" + area::numberText(band / 1000, d.areaCalc);
    out.length = area::roundedValue(len, d.leng);
    double a = 0;
    // Returns with ok false but with length and area formula already filled when the area formula
    // fails.
    if (!evaluate(out.areaFormula, a)) return out;
    out.area = area::roundedValue(a, d.area);
    out.outlineFlag = 1;
  } else if (in.partClass == partclass::Depth3 || in.partClass == partclass::Depth6) {
    out.area = len;
    out.length = len;
    if (in.depth >= 0.001) {
      out.areaFormula = timesFactor(in.lengthFormula, area::numberText(in.depth / 1000, 2));
      out.area = len * in.depth / 1000;
    } else {
      out.areaFormula = in.lengthFormula;
    }
  } else if (in.measureCode == 1) {
    out.length = area::roundedValue(len, d.leng);
  } else {
    const double factor = in.elevationDrawing ? in.depth : in.bandHeight;
    const double base = area::roundedValue(len, d.leng);
    out.length = base;
    out.areaFormula = timesFactor(in.lengthFormula, area::numberText(factor / 1000, 2));
    out.area = base * factor / 1000;
  }
  out.ok = true;
  return out;
}

void GatherResultModel::SetData(ValueKind kind, const std::string& formula, int decimals) {
  kind_ = kind;
  decimals_ = decimals;
  // The pressed button starts as 3 (cancel) until press() records another.
  pressed_ = 3;
  setFormula(formula);
}

void GatherResultModel::setFormula(const std::string& formula) {
  formula_ = formula;
  double v = 0;
  // The value is kept as shown: rounded to the places the text has (a count to a whole number).
  const int places = kind_ == ValueKind::Count ? 0 : decimals_;
  valid_ = evaluate(formula, v);
  if (valid_) v = area::roundedValue(v, places);
  // A count must lie in [0, 32767), so 40000 shows "err". A trailing '.' from formatting with zero
  // places is dropped for counts.
  valid_ = valid_ && (kind_ != ValueKind::Count || (v >= 0 && v < 32767));
  value_ = valid_ ? v : 0;
  valueText_ = valid_ ? area::numberText(v, places) : "err";
  if (valid_ && kind_ == ValueKind::Count && !valueText_.empty() && valueText_.back() == '.') valueText_.pop_back();
}

// Cancel (3) is accepted even when the formula is invalid; any other code needs a valid result.
bool GatherResultModel::press(int code, std::string& message) {
  if (code != 3 && !valid_) {
    message = "計算式を再設定してください。";
    return false;
  }
  pressed_ = code;
  return true;
}

}  // namespace finish
