// Area and perimeter formulas of rectangles, point lists and element outlines.
#include <cmath>
#include <string>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "engine/calc/Calc.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"

namespace area {

namespace {
// π to 14 decimals: arc lengths in labels and formulas have always been computed with it.
constexpr double kPi14 = 3.14159265358979;

// Runs the formula through the calculator in area mode and rounds the result to the given
// decimals; on failure it returns false and leaves value as it was.
bool evaluate(const std::string& formula, int decimals, double& value) {
  double v = 0;
  if (!engine::Calc_GetCalcValue(formula, engine::CalcModeArea, v)) return false;
  value = roundedValue(v, decimals);
  return true;
}

// "a+b+c" of the edge lengths in metres.
std::string sumFormula(const std::vector<double>& lengths, int decimals) {
  std::string f;
  for (size_t i = 0; i < lengths.size(); ++i) {
    if (i) f += '+';
    // Lengths are in millimetres and enter the formula in metres: 2500 becomes 2.5 before
    // numberText writes it with the given decimals.
    f += numberText(lengths[i] / 1000, decimals);
  }
  return f;
}

// The perimeter from its formula; a formula of more terms than one level of the calculator takes
// (outlines of 250 edges or more) is summed directly, term by term as written.
double perimeterOf(const std::string& formula, const std::vector<double>& lengths, int calcDecimals, int decimals) {
  double v = 0;
  if (engine::Calc_GetCalcValue(formula, engine::CalcModeArea, v)) return roundedValue(v, decimals);
  double s = 0;
  // Reached only when the calculator refuses the formula; each term is rounded to calcDecimals
  // before adding, as in the written formula, and the total is rounded again to decimals.
  for (double l : lengths) s += roundedValue(l / 1000, calcDecimals);
  return roundedValue(s, decimals);
}
}  // namespace

// Length in drawing units of a line or arc element; 0 for a missing element or any other type.
double edgeLength(const cad::Document& doc, int32_t elm) {
  const cad::Element* e = doc.DrawElement(elm);
  if (!e) return 0;
  if (e->type == cad::ElmType::Line) {
    double x1, y1, x2, y2;
    doc.GetLineData(elm, x1, y1, x2, y2);
    return cad::Get2PDist(x2, y2, x1, y1);
  }
  if (e->type == cad::ElmType::Arc) {
    double cx, cy, r, s, en;
    doc.GetArcData(elm, cx, cy, r, s, en);
    // An arc that passes 0° has its end below its start: start 350 and end 10 become end 370, a
    // 20° sweep, so the length is 2·π·r·20/360.
    if (s > en) en += 360;
    return kPi14 * r * 2 * (en - s) / 360;
  }
  return 0;
}

// Both formulas are in metres, "w*h" and "(w+h)*2"; when either fails to evaluate, the call beeps,
// logs and returns false, and dArea may already hold its value if only the length failed.
bool Area_FormulaRect(const cad::Document& plan, const double x[2], const double y[2], double& dArea, double& dLeng,
                      std::string& cAreaFormula, std::string& cLengFormula) {
  const Decimals dec = decimalsOf(plan);
  const double w = std::abs(x[0] - x[1]) / 1000, h = std::abs(y[0] - y[1]) / 1000;
  cAreaFormula = numberText(w, dec.areaCalc) + "*" + numberText(h, dec.areaCalc);
  cLengFormula = "(" + numberText(w, dec.lengCalc) + "+" + numberText(h, dec.lengCalc) + ")*2";
  if (!evaluate(cAreaFormula, dec.area, dArea) || !evaluate(cLengFormula, dec.leng, dLeng)) {
    engine::Com_Beep();
    diag::Com_ErrorLog("Area_FormulaRect Calc_GetCalcValue FuncFail");
    return false;
  }
  return true;
}

bool Area_FormulaPoint(const cad::Document& plan, const std::vector<double>& x, const std::vector<double>& y,
                       int nCount, double& dArea, double& dLeng, std::string& cAreaFormula, std::string& cLengFormula) {
  const Decimals dec = decimalsOf(plan);
  // n is clamped to the shortest of nCount and the two vectors, so no index runs past either.
  const int n = std::min<int>({nCount, int(x.size()), int(y.size())});
  std::vector<cad::Point2> pts;
  for (int i = 0; i < n; ++i) pts.push_back({x[size_t(i)], y[size_t(i)]});
  double area = 0, perimeter = 0;
  // A failed polygon area counts as 0, and the call still returns true.
  if (!cad::CadControl::GetAreaSizePoly(pts, area, perimeter)) area = 0;
  std::vector<double> lengths;
  // Only consecutive points give edges; no edge from the last point back to the first is added, so
  // the perimeter spans a closed outline only when the list ends on its first point.
  for (int i = 0; i + 1 < n; ++i) lengths.push_back(cad::Get2PDist(pts[size_t(i + 1)].x, pts[size_t(i + 1)].y,
                                                                   pts[size_t(i)].x, pts[size_t(i)].y));
  // The area comes in square millimetres: 3000 by 4000 gives 12e6, written and stored as 12 m².
  cAreaFormula = numberText(area / 1e6, dec.areaCalc);
  dArea = roundedValue(area / 1e6, dec.area);
  cLengFormula = sumFormula(lengths, dec.lengCalc);
  dLeng = perimeterOf(cLengFormula, lengths, dec.lengCalc, dec.leng);
  return true;
}

bool Area_FormulaElm(const cad::CadControl& view, const std::vector<int32_t>& elms, double& dArea, double& dLeng,
                     std::string& cAreaFormula, std::string& cLengFormula) {
  const cad::Document& doc = view.doc();
  const Decimals dec = decimalsOf(doc);
  double area = 0, perimeter = 0;
  // The failure is logged and the area taken as 0; the perimeter is still built and the call
  // returns true.
  if (!view.GetAreaSizeElm(elms, area, perimeter)) {
    diag::Com_ErrorLog("Area_FormulaElm GetAreaSizeElm ReturnZero");
    area = 0;
  }
  std::vector<double> lengths;
  for (int32_t e : elms) lengths.push_back(edgeLength(doc, e));
  cAreaFormula = numberText(area / 1e6, dec.areaCalc);
  dArea = roundedValue(area / 1e6, dec.area);
  cLengFormula = sumFormula(lengths, dec.lengCalc);
  dLeng = perimeterOf(cLengFormula, lengths, dec.lengCalc, dec.leng);
  return true;
}

}  // namespace area
