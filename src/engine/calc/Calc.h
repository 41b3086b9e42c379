#pragma once
// The formula calculator: turns a calculation formula (計算式) such as "3.6*2.4" or
// "(3.6+2.4)*2-SD1" into its value.
//
// A formula is made of terms, the operators + - * / and parentheses; half-width spaces are
// ignored. A term is an unsigned decimal number (12, 3.6, .5) or a fitting code of the master
// file, valued as the fitting's area (mode 0) or width (mode 1) in metres. * and / bind tighter
// than + and -, all four are left-associative, and there is no unary sign ("-5+3" and "2*-3" fail).
// A divisor whose magnitude is not above 0.000001 is skipped (10/0 gives 10). No rounding is
// applied; callers format the value with the document's decimal settings.
//
// Every function returns false when the text does not evaluate; dResult is then 0, except for
// unbalanced parentheses, which Calc_GetCalcValue refuses without touching dResult.
#include <cstdint>
#include <string_view>

#include "engine/calc/FittingTable.h"

namespace engine {

// How a fitting term is valued.
enum CalcMode : int16_t { CalcModeArea = 0, CalcModeWidth = 1 };

// Operands one level of a formula (the text between a pair of parentheses, or the whole text)
// may hold; a level with more fails the evaluation.
constexpr int kCalcMaxOperands = 241;

// The whole formula, with the fittings read from the master file at start-up.
bool Calc_GetCalcValue(std::string_view cBuf, int16_t nMode, double& dResult);
// The whole formula against the given fittings.
bool Calc_GetCalcValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult);
// One level: the text without the balance check of Calc_GetCalcValue.
bool Calc_CalcFormula(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult);
// One term: a number, else a fitting code.
bool Calc_GetTermValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult);
// A fitting code: the first record carrying it decides.
bool Calc_GetFitsValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult);

// Reads an unsigned decimal ("12", "3.6", ".5", "5."); no sign, exponent or separators.
bool calcParseNumber(std::string_view s, double& value);

}  // namespace engine
