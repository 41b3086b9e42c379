#include "area/outline/NumberText.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/cmd/Shell.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace area {

namespace {
int clampDecimals(int d) { return d < 0 ? 0 : d > 10 ? 10 : d; }

// Increments the decimal digit string (no sign, no point) by one unit in its last place.
void incrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}
}  // namespace

std::string numberText(double v, int d) {
  d = clampDecimals(d);
  if (!std::isfinite(v)) v = 0;
  const bool negative = v < 0;
  // The value as the 15 significant decimal digits it stands for, so that 2.675 rounds as
  // 2.675 and not as the binary 2.67499999...
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  std::string s(buf);
  const size_t e = s.find('e');
  const int exp10 = std::stoi(s.substr(e + 1));
  std::string mant = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits, point after the first
  // Integer digits and fraction digits of |v|.
  std::string intPart, frac;
  if (exp10 >= 0) {
    if (size_t(exp10 + 1) >= mant.size()) {
      intPart = mant + std::string(size_t(exp10 + 1) - mant.size(), '0');
    } else {
      intPart = mant.substr(0, size_t(exp10 + 1));
      frac = mant.substr(size_t(exp10 + 1));
    }
  } else {
    intPart = "0";
    frac = std::string(size_t(-exp10 - 1), '0') + mant;
  }
  // Half up on the digit after the last kept one.
  const bool up = frac.size() > size_t(d) && frac[size_t(d)] >= '5';
  frac.resize(size_t(d), '0');
  std::string digits = intPart + frac;
  if (up) incrementDigits(digits);
  const std::string whole = digits.substr(0, digits.size() - size_t(d));
  std::string out = whole.empty() ? "0" : whole;
  out += '.';
  out += digits.substr(digits.size() - size_t(d));
  // Strip leading zeros of the whole part ("007." -> "7.").
  size_t nz = 0;
  while (nz + 1 < out.size() && out[nz] == '0' && out[nz + 1] != '.') ++nz;
  out.erase(0, nz);
  bool allZero = true;
  for (char c : out)
    if (c != '0' && c != '.') allZero = false;
  if (negative && !allZero) out.insert(out.begin(), '-');
  if (d > 0) return out;
  return out;  // "9."
}

double roundedValue(double v, int d) { return std::stod(numberText(v, d)); }

Decimals decimalsOf(const cad::Document& plan) {
  namespace u = engine::ua;
  Decimals dec;
  dec.area = clampDecimals(plan.GetUserAreaInt(u::FDR_SYSTEM_DEC_AREA));
  dec.areaCalc = clampDecimals(plan.GetUserAreaInt(u::FDR_SYSTEM_DEC_AREA_FORMULA));
  dec.leng = clampDecimals(plan.GetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH));
  dec.lengCalc = clampDecimals(plan.GetUserAreaInt(u::FDR_SYSTEM_DEC_LENGTH_FORMULA));
  return dec;
}

bool Area_CheckFormulaLength(const std::string& cFormula) {
  // The length counts characters (code page 932 bytes of the stored field are at most twice that).
  int chars = 0;
  for (unsigned char c : cFormula)
    if ((c & 0xC0) != 0x80) ++chars;
  if (chars <= kFormulaWarnLength) return false;
  ui::MsgBox("文字数が計算式の上限に近づいています。\n\n   現在の文字数 " + std::to_string(chars) +
                 "\n   上限の文字数 1024",
             ui::Buttons::Ok, "文字数上限に近づいています");
  if (cmd::hasShell()) cmd::frmVertView().giveFocus(0);
  return true;
}

}  // namespace area
