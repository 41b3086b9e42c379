#pragma once
// Takeoff items measured in the plan as items of the corner editing (command 81): traced areas
// ("_A" on "Area") and line figures ("_L" on "Leng"). Items measured in the development keep their
// rectangles in their records and are not edited here.
//
// An area item's pieces are drawn again as the takeoff draws them (outline, labels, hatch of the
// item's own look), with the formulas of the tracing: a piece that is (or becomes) an axis-parallel
// rectangle "W*D", any other its area as one number; a point list that already was a rectangle
// keeps its kind. A line item takes the lengths of
// its lines anew, and its area the new length under the same factor. An item whose formula was
// changed by hand is refused: a rebuilt formula would lose what was typed.
#include <string>
#include <vector>

namespace finish {

inline constexpr const char* kItemFormulaEdited = "計算式が変更されているため、この拾いの頂点は編集できません。";
inline constexpr const char* kItemFormulaFull = "計算式が記録できる長さ（1024バイト）を超えるため、この変更はできません。";

// The terms of a formula joined by "+" outside brackets.
std::vector<std::string> formulaTerms(const std::string& formula);

void registerItemCorners();

}  // namespace finish
