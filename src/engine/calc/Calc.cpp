#include "engine/calc/Calc.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/diag/ErrorLog.h"

namespace engine {

namespace {

// Operator codes of one level's working storage; 0 marks an operand folded into an earlier one.
constexpr int16_t kFolded = 0, kAdd = 1, kSub = 2, kMul = 3, kDiv = 4;
constexpr double kMinDivisor = 0.000001;

int16_t operatorCode(char ch) {
  switch (ch) {
    case '+': return kAdd;
    case '-': return kSub;
    case '*': return kMul;
    case '/': return kDiv;
    default: return kFolded;
  }
}

// A number with an optional sign, as the size fields of a fitting row are written.
bool parseSignedNumber(std::string_view s, double& v) {
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  if (!calcParseNumber(s, v)) return false;
  if (neg) v = -v;
  return true;
}

// One evaluation level: the text between a pair of parentheses (or the whole formula), scanned
// left to right into operands and operator codes. Positions index the whole formula.
struct Level {
  Level(size_t b, size_t e) : pos(b), start(b), end(e) {}
  size_t pos;            // scan position; end + 1 once the last operand is split off
  size_t start;          // start of the current operand
  size_t end;            // end of this level's text
  int depth = 0;         // parenthesis depth within this level
  bool paren = false;    // the current operand holds a parenthesis
  int16_t waitCode = 0;  // code of the operand a nested level is evaluating
  std::vector<double> values;
  std::vector<int16_t> codes;

  bool store(double v, int16_t code) {
    if (values.size() >= size_t(kCalcMaxOperands)) return false;
    values.push_back(v);
    codes.push_back(code);
    return true;
  }

  // Multiplications and divisions fold into the operand before them, then the sums run left to
  // right over what is left.
  double reduce() {
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i) {
      int16_t op = codes[i];
      if (op != kMul && op != kDiv) continue;
      for (size_t k = i + 1; k < n; ++k) {
        if (op == kMul) values[i] *= values[k];
        else if (std::fabs(values[k]) > kMinDivisor) values[i] /= values[k];
        op = codes[k];
        codes[k] = kFolded;
        if (op != kMul && op != kDiv) break;
      }
      codes[i] = op;
    }
    double result = values[0];
    int16_t pending = codes[0];
    for (size_t k = 1; k < n; ++k) {
      if (codes[k] == kFolded) continue;
      result = pending == kSub ? result - values[k] : result + values[k];
      pending = codes[k];
    }
    return result;
  }
};

// For each "(" the position of its matching ")" in the whole text (npos when it has none).
std::vector<size_t> matchParens(std::string_view text) {
  std::vector<size_t> match(text.size(), std::string_view::npos), open;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      open.push_back(i);
    } else if (text[i] == ')' && !open.empty()) {
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

// Evaluates the nesting with an explicit stack of levels, so that deep parentheses cost heap,
// not call stack. A balanced group met at a non-negative depth cannot split its level, so the
// scan steps over it at once: every level then reads only its own characters.
bool evaluate(const FittingTable& fits, std::string_view text, int16_t mode, double& out) {
  const std::vector<size_t> match = matchParens(text);
  std::vector<Level> stack;
  stack.emplace_back(0, text.size());
  bool returned = false;
  double returnedValue = 0;
  while (true) {
    Level& L = stack.back();
    if (returned) {
      if (!L.store(returnedValue, L.waitCode)) return false;
      returned = false;
    }
    bool descended = false;
    while (L.pos <= L.end) {
      int16_t code = kAdd;  // the last operand of a level
      if (L.pos < L.end) {
        const char ch = text[L.pos];
        if (ch == '(') {
          L.paren = true;
          const size_t m = match[L.pos];
          if (L.depth >= 0 && m != std::string_view::npos && m < L.end) {
            L.pos = m + 1;
          } else {
            ++L.depth;
            ++L.pos;
          }
          continue;
        }
        if (ch == ')') {
          --L.depth;
          ++L.pos;
          continue;
        }
        code = operatorCode(ch);
        if (code == kFolded || L.depth != 0) {
          ++L.pos;
          continue;
        }
      }
      const size_t b = L.start, e = L.pos;
      const bool paren = L.paren;
      ++L.pos;
      L.start = L.pos;
      L.paren = false;
      if (paren) {
        // The operand's first and last characters are taken as its parentheses.
        if (e - b < 2) return false;
        L.waitCode = code;
        descended = true;
        stack.emplace_back(b + 1, e - 1);  // L is invalid from here
        break;
      }
      double v = 0;
      if (!Calc_GetTermValue(fits, text.substr(b, e - b), mode, v) || !L.store(v, code)) return false;
    }
    if (descended) continue;
    const double r = stack.back().reduce();
    stack.pop_back();
    if (stack.empty()) {
      out = r;
      return true;
    }
    returned = true;
    returnedValue = r;
  }
}

}  // namespace

bool calcParseNumber(std::string_view s, double& value) {
  int digits = 0, dots = 0;
  for (char ch : s) {
    if (ch >= '0' && ch <= '9') ++digits;
    else if (ch == '.') ++dots;
    else return false;
  }
  if (digits == 0 || dots > 1) return false;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  value = v;
  return true;
}

bool Calc_GetCalcValue(std::string_view cBuf, int16_t nMode, double& dResult) {
  return Calc_GetCalcValue(programFittings(), cBuf, nMode, dResult);
}

bool Calc_GetCalcValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult) {
  if (cBuf.empty()) diag::Com_ErrorLog("Calc_GetCalcValue cBuf ArgFail");
  long balance = 0;
  for (char ch : cBuf) {
    if (ch == '(') ++balance;
    else if (ch == ')') --balance;
  }
  if (balance != 0) return false;
  return Calc_CalcFormula(fits, cBuf, nMode, dResult);
}

bool Calc_CalcFormula(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult) {
  dResult = 0;
  std::string text;
  text.reserve(cBuf.size());
  for (char ch : cBuf)
    if (ch != ' ') text.push_back(ch);
  double v = 0;
  // A value that overflowed is no result a caller could store or show.
  if (!evaluate(fits, text, nMode, v) || !std::isfinite(v)) return false;
  dResult = v;
  return true;
}

bool Calc_GetTermValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult) {
  dResult = 0;
  // An empty operand (a sign, two operators in a row, a trailing operator) is no term, even when
  // a fitting row carries an empty code.
  if (cBuf.empty()) return false;
  if (calcParseNumber(cBuf, dResult)) return true;
  return Calc_GetFitsValue(fits, cBuf, nMode, dResult);
}

bool Calc_GetFitsValue(const FittingTable& fits, std::string_view cBuf, int16_t nMode, double& dResult) {
  dResult = 0;
  for (const FittingRecord& r : fits.records()) {
    if (r.code != cBuf) continue;
    double w = 0, h = 0, w2 = 0, h2 = 0;
    if (!parseSignedNumber(r.width, w) || !parseSignedNumber(r.height, h) || !parseSignedNumber(r.width2, w2) ||
        !parseSignedNumber(r.height2, h2))
      return false;
    double kindValue = 0;
    int kind = 0;
    if (parseSignedNumber(r.kind, kindValue))
      kind = kindValue == 0 || kindValue == 1 || kindValue == 2 || kindValue == 3 ? int(kindValue) : -1;
    // Sizes are millimetres; the value is worked out in millimetres and converted once, so that
    // whole-millimetre sizes give the correctly rounded metres (1800 x 2000 - 800 x 1000 = 2.8).
    if (nMode == CalcModeArea) {
      switch (kind) {
        case 0: dResult = w * h / 1e6; break;
        case 1:
        case 2: dResult = (w * h - w2 * h2) / 1e6; break;
        case 3: dResult = (w * (h - h2) + w2 * h2) / 1e6; break;
        default: break;
      }
    } else if (nMode == CalcModeWidth) {
      switch (kind) {
        case 0:
        case 3: dResult = w / 1000; break;
        case 1:
        case 2: dResult = (w - w2) / 1000; break;
        default: break;
      }
    }
    return true;
  }
  return false;
}

}  // namespace engine
