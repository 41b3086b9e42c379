/*
 * Turns a FitSelection into its drawn and formula labels, its development outline, its plan bar
 * and the area it deducts, and adds or removes deduction terms in formula strings.
 */
#include "elevation/fits/Fitting.h"

#include <cmath>
#include <cstdio>

#include "elevation/mode/Numbers.h"

namespace elevation {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A count of 1 adds nothing; 2 adds "*2".
std::string countSuffix(int16_t count) { return count != 1 ? "*" + std::to_string(count) : std::string(); }

}  // namespace

std::string fitsLabel(const FitSelection& f) {
  if (!f.isOpening()) return f.mark + countSuffix(f.count);
  return "W" + plainNumber(f.W) + "*H" + plainNumber(f.H) + countSuffix(f.count);
}

std::string fitsFormulaLabel(const FitSelection& f, bool plainMetres) {
  if (!f.isOpening()) return fitsLabel(f);
  // Without plainMetres the value is rounded half away to two decimals and printed with two: W 905
  // gives "0.91".
  auto metres = [&](double mm) {
    if (plainMetres) return plainNumber(mm / 1000);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", roundHalfAway(mm / 1000, 2));
    return std::string(buf);
  };
  return metres(f.W) + "*" + metres(f.H) + countSuffix(f.count);
}

std::vector<cad::Point2> fitsOutline(const FitSelection& f, cad::Point2 c) {
  const double w = f.W / 2, h = f.H / 2;
  std::vector<cad::Point2> rel;
  // Kind "1" cuts a C-wide, D-deep notch from the top right corner, kind "2" a C-wide, D-high
  // notch centred at the bottom, and any other kind is a plain rectangle. Each outline repeats its
  // first point, e.g. kind "1" W 900 H 2000 C 300 D 500 steps (450,1000), (450,500), (150,500),
  // (150,-1000).
  if (f.type == "1") {
    rel = {{-w, -h}, {-w, h}, {w, h}, {w, h - f.D}, {w - f.C, h - f.D}, {w - f.C, -h}, {-w, -h}};
  } else if (f.type == "2") {
    const double c2 = f.C / 2;
    rel = {{-w, -h}, {-w, h}, {w, h}, {w, -h}, {c2, -h}, {c2, -h + f.D}, {-c2, -h + f.D}, {-c2, -h}, {-w, -h}};
  } else {
    rel = {{-w, -h}, {-w, h}, {w, h}, {w, -h}, {-w, -h}};
  }
  for (cad::Point2& p : rel) p = {p.x + c.x, p.y + c.y};
  return rel;
}

std::vector<cad::Point2> fitsPlanBar(double W, cad::Point2 p, double angleDeg) {
  const double a = angleDeg * kPi / 180;
  const cad::Point2 u{std::cos(a), std::sin(a)}, n{-u.y, u.x};  // along, to the left
  // At angle 0, W 900 and p (0,0) the corners are (-450,50), (450,50), (450,-50), (-450,-50).
  const cad::Point2 p0{p.x + n.x * 50 - u.x * W / 2, p.y + n.y * 50 - u.y * W / 2};
  const cad::Point2 p1{p0.x + u.x * W, p0.y + u.y * W};
  const cad::Point2 p2{p.x - n.x * 50 + u.x * W / 2, p.y - n.y * 50 + u.y * W / 2};
  const cad::Point2 p3{p2.x - u.x * W, p2.y - u.y * W};
  return {p0, p1, p2, p3, p0};
}

double fitsDeductArea(const FitSelection& f, double baseY, bool floorCorrection) {
  const double b = floorCorrection ? baseY : 0;
  double h = f.H / 1000;
  // A floor-standing fitting other than kind "3" is measured from the floor line: H 2000 with
  // baseY 100 gives 1.9 m.
  if (floorCorrection && f.floorStanding() && f.type != "3") h = (f.H - b) / 1000;
  const double w = f.W / 1000, c = f.C / 1000, d = f.D / 1000;
  double a = 0;
  if (f.type.empty() || f.type == "0") a = w * h;
  else if (f.type == "1" || f.type == "2") a = w * h - c * d;
  else if (f.type == "3")
    a = w * (h - d) + (floorCorrection && f.floorStanding() ? c * (f.D - b) / 1000 : c * d);
  // A count of 0 or less is taken as 1: W 900, H 2000, kind "0", count 2 gives 3.6.
  return roundHalfAway(a * (f.count > 0 ? f.count : 1), 2);
}

std::string appendDeduction(const std::string& formula, const std::string& label, bool bracket) {
  if (bracket && label.find('*') != std::string::npos) return formula + "-(" + label + ")";
  return formula + "-" + label;
}

bool removeDeduction(std::string& formula, const std::string& label) {
  const std::string term = "-" + label;
  // Searches from the end backwards and skips matches that run on: in "10-1.5-1.55" with label
  // "1.5", the hit inside "-1.55" is passed over and "-1.5" at index 2 is erased, leaving
  // "10-1.55". The search stops after index 0.
  for (size_t at = formula.rfind(term); at != std::string::npos; at = at ? formula.rfind(term, at - 1) : std::string::npos) {
    const size_t next = at + term.size();
    // The term must end where the formula or the next term begins ("-1.5" is not in "-1.55").
    if (next == formula.size() || formula[next] == '+' || formula[next] == '-') {
      formula.erase(at, term.size());
      return true;
    }
    if (at == 0) break;
  }
  return false;
}

}  // namespace elevation
