#pragma once
// A fitting (建具) from the master file or an opening (開口部) given by its size, as one placement
// stands for it: its labels, its outline in the development, its bar in the plan and the area it
// takes off the wall.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Types.h"

namespace elevation {

inline constexpr const char* kOpenMark = "&OPENMARK&";

// What "建具選択・開口設定" hands to the placing commands.
struct FitSelection {
  std::string mark;       // fitting code, kOpenMark for an opening, empty when cancelled
  double W = 0, H = 0;    // millimetres
  double C = 0, D = 0;    // second width and height of the shaped kinds
  std::string type = "0";  // shape kind "0".."3"
  int16_t haba = 0;       // 1: stands on the floor
  int16_t count = 1;      // identical fittings this placement stands for
  bool isOpening() const { return mark == kOpenMark; }
  bool floorStanding() const { return haba == 1; }
};

// Drawn label: "SD1", "SD1*2", "W900*H2000", "W900*H2000*2".
std::string fitsLabel(const FitSelection& f);
// Label in formulas: the mark as above; an opening's width and height in metres,
// "0.90*2.00" (two decimals) or, with `plainMetres`, "0.9*2", then "*" and the count when not 1.
std::string fitsFormulaLabel(const FitSelection& f, bool plainMetres = false);
// Closed outline of the fitting's development shape centred on `c`.
std::vector<cad::Point2> fitsOutline(const FitSelection& f, cad::Point2 c);
// The plan bar: W along the wall direction `angleDeg`, 100 across it, centred on `p`.
std::vector<cad::Point2> fitsPlanBar(double W, cad::Point2 p, double angleDeg);
// Area taken off the wall in square metres, rounded to two decimals, for all `count` fittings.
// `baseY` is the lowest Y of the wall item's development points; with `floorCorrection` a
// floor-standing fitting is measured from there.
double fitsDeductArea(const FitSelection& f, double baseY, bool floorCorrection);
// Appends the deduction of `label` to a formula: "-" + label, or "-(" + label + ")" with `bracket`
// when the label is a product.
std::string appendDeduction(const std::string& formula, const std::string& label, bool bracket);
// Takes the last whole term "-" + label out of a formula; false (formula unchanged) when it has
// none, as when the user has rewritten the formula since.
bool removeDeduction(std::string& formula, const std::string& label);

}  // namespace elevation
