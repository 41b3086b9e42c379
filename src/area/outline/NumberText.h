#pragma once
// Numbers as they are written into formulas and labels: rounded half up (in magnitude) to d
// decimals on the decimal digits of the value, and written with exactly d decimals ("8.64",
// "12.00"; d = 0 gives "9."). A value stored as a number is that text read back.
#include <string>

#include "cad/Document.h"

namespace area {

std::string numberText(double v, int d);
double roundedValue(double v, int d);

// The document's decimal settings (negative or absurd settings count as 0 or 10).
struct Decimals {
  int area = 2, areaCalc = 2, leng = 2, lengCalc = 2;
};
Decimals decimalsOf(const cad::Document& plan);

// Formula texts are stored in 1024-byte fields; a formula that grows past 950 characters warns the
// user once per growth with "文字数が計算式の上限に近づいています。" (the text is not cut).
inline constexpr int kFormulaWarnLength = 950;
inline constexpr int kFormulaFieldBytes = 1024;
// Shows the warning when the formula is longer than 950 characters; true when it was shown.
bool Area_CheckFormulaLength(const std::string& cFormula);

}  // namespace area
