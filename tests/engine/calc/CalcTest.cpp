#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "engine/calc/Calc.h"
#include "engine/diag/ErrorLog.h"

using namespace engine;

namespace {

// Master-file fitting rows: F <tab> code <tab> name <tab> W <tab> H <tab> side <tab> floor <tab> kind <tab> W2 <tab> H2
FittingTable sampleFittings() {
  return FittingTable::fromMasterLines({
      "A\tSD1\tnot a fitting row\t1\t1\t0\t0\t0\t1\t1",
      "F\tSD1\t片開き戸\t1800\t2000\t0\t1\t1\t800\t1000\r",
      "F\tAW1\t引違い窓\t1600\t1200\t1\t0\t0\t0\t0",
      "F\tSD2\t親子戸\t1000\t2000\t0\t1\t2\t200\t500",
      "F\tAW3\t段窓\t1200\t1800\t1\t0\t3\t600\t600",
      "F\tX9\t種別なし\t1000\t1000\t0\t0\t\t0\t0",
      "F\tX7\t種別外\t1000\t1000\t0\t0\t7\t0\t0",
      "F\t 戸１ \t全角コード\t900\t2000\t0\t0\t0\t0\t0",
      "F\tBAD\t寸法不正\t9OO\t2000\t0\t0\t0\t0\t0",
      "F\tBAD\t後の行\t900\t2000\t0\t0\t0\t0\t0",
      "F\tSHORT\t項目不足\t900\t2000\t0\t0\t0\t0",
      "F\tSHORT\t十項目\t500\t1000\t0\t0\t0\t0\t0",
  });
}

struct Case {
  const char* formula;
  int16_t mode;
  bool ok;
  double value;
};

TEST(Calc, FormulaTable) {
  const FittingTable fits = sampleFittings();
  const Case cases[] = {
      {"3.6*2.4", 0, true, 8.64},
      {"(3.6+2.4)*2", 0, true, 12},
      {"2+3*4", 0, true, 14},
      {"2*3+4*5", 0, true, 26},
      {"((1+2)*3)", 0, true, 9},
      {"1-2-3", 0, true, -4},
      {"8/2/2", 0, true, 2},
      {"3 . 6 * 2", 0, true, 7.2},
      {"10/0", 0, true, 10},
      {"10/0.0000001", 0, true, 10},
      {"10/0.000002", 0, true, 5000000},
      {"10/(1-1)*3", 0, true, 30},
      {"2-3*4+6/3", 0, true, -8},
      {"1-(2-3)", 0, true, 2},
      {"12", 0, true, 12},
      {".5+5.", 0, true, 5.5},
      {"((((7))))", 0, true, 7},
      {"2*(3+4)*(1+1)", 0, true, 28},
      // No unary sign, no empty operand.
      {"-5+3", 0, false, 0},
      {"2*-3", 0, false, 0},
      {"2+", 0, false, 0},
      {"", 0, false, 0},
      {"()", 0, false, 0},
      {"2*()", 0, false, 0},
      {"(2)(3)", 0, false, 0},
      // Only unsigned decimals are numbers; anything else is a fitting code, and none matches.
      {"1e3", 0, false, 0},
      {"1,000", 0, false, 0},
      {"1..2", 0, false, 0},
      {"３.６*2", 0, false, 0},
      {"2×3", 0, false, 0},
      // Fitting codes by kind and mode.
      {"SD1", 0, true, 2.8},
      {"SD1", 1, true, 1.0},
      {"AW1", 0, true, 1.6 * 1.2},
      {"AW1", 1, true, 1.6},
      {"SD2", 0, true, 1.0 * 2.0 - 0.2 * 0.5},
      {"SD2", 1, true, 0.8},
      {"AW3", 0, true, 1.2 * (1.8 - 0.6) + 0.6 * 0.6},
      {"AW3", 1, true, 1.2},
      {"X9", 0, true, 1.0},   // empty kind counts as "0"
      {"X7", 0, true, 0},     // a kind outside 0..3 is worth nothing
      {"X7", 1, true, 0},
      {"SD1", 2, true, 0},    // so is any other mode
      {"戸１", 0, true, 1.8},  // codes are trimmed and compared exactly
      {"3.6*2.4-SD1*2", 0, true, 3.6 * 2.4 - 2.8 * 2},
      {"sd1", 0, false, 0},
      {"NONE", 0, false, 0},
      {"BAD", 0, false, 0},    // the first row carrying the code decides, even when unusable
      {"SHORT", 0, true, 0.5}, // rows with fewer than ten fields do not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("formula \"") + c.formula + "\" mode " + std::to_string(c.mode));
    double v = -99;
    EXPECT_EQ(Calc_GetCalcValue(fits, c.formula, c.mode, v), c.ok);
    if (c.ok) {
      EXPECT_NEAR(v, c.value, 1e-12);
    }
    else EXPECT_EQ(v, 0);
  }
  // Whole-millimetre sizes give the nearest double of the metres, not a neighbour of it.
  double v = 0;
  ASSERT_TRUE(Calc_GetCalcValue(fits, "SD1", CalcModeArea, v));
  EXPECT_EQ(v, 2.8);
  ASSERT_TRUE(Calc_GetCalcValue(fits, "SD1", CalcModeWidth, v));
  EXPECT_EQ(v, 1.0);
}

TEST(Calc, UnbalancedParenthesesLeaveTheResultUntouched) {
  for (const char* f : {"(2+3", "2+3)", ")((", "((1)"}) {
    double v = 42;
    EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, f, 0, v)) << f;
    EXPECT_EQ(v, 42) << f;
  }
}

TEST(Calc, EmptyTextIsReported) {
  diag::Capture cap;
  double v = 1;
  EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, "", 0, v));
  EXPECT_TRUE(cap.contains("Calc_GetCalcValue cBuf ArgFail"));
  cap.clear();
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, "1", 0, v));
  EXPECT_TRUE(cap.texts().empty());
}

TEST(Calc, EmptyFittingCodeNeverMatchesAnEmptyOperand) {
  const FittingTable fits = FittingTable::fromMasterLines({"F\t\t空コード\t1000\t1000\t0\t0\t0\t0\t0"});
  double v = 0;
  EXPECT_FALSE(Calc_GetCalcValue(fits, "2+", 0, v));
  EXPECT_FALSE(Calc_GetCalcValue(fits, "", 0, v));
}

TEST(Calc, ProgramFittingsAreUsedByDefault) {
  setProgramFittings(sampleFittings());
  double v = 0;
  EXPECT_TRUE(Calc_GetCalcValue("SD1*2", CalcModeArea, v));
  EXPECT_NEAR(v, 5.6, 1e-12);
  setProgramFittings({});
  EXPECT_FALSE(Calc_GetCalcValue("SD1*2", CalcModeArea, v));
}

TEST(Calc, OperandsPerLevelAreLimited) {
  auto sum = [](int n) {
    std::string s = "1";
    for (int i = 1; i < n; ++i) s += "+1";
    return s;
  };
  double v = 0;
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, sum(kCalcMaxOperands), 0, v));
  EXPECT_EQ(v, kCalcMaxOperands);
  EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, sum(kCalcMaxOperands + 1), 0, v));
  EXPECT_EQ(v, 0);
  // The limit holds per level: the same count split over two levels evaluates.
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, "(" + sum(200) + ")+" + sum(200), 0, v));
  EXPECT_EQ(v, 400);
}

TEST(Calc, DeepNestingEvaluates) {
  const int depth = 20000;
  std::string s = std::string(depth, '(') + "1+2" + std::string(depth, ')') + "*2";
  double v = 0;
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, s, 0, v));
  EXPECT_EQ(v, 6);
  // Nesting that ends in an empty pair still fails cleanly.
  s = std::string(depth, '(') + std::string(depth, ')');
  EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, s, 0, v));
  // A chain of nested sums, each level with two operands.
  s.clear();
  for (int i = 0; i < depth; ++i) s += "1+(";
  s += "1" + std::string(depth, ')');
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, s, 0, v));
  EXPECT_EQ(v, depth + 1);
}

TEST(Calc, OverflowFails) {
  const std::string big = "1" + std::string(300, '0');
  double v = 0;
  EXPECT_TRUE(Calc_GetCalcValue(FittingTable{}, big, 0, v));
  EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, big + "*" + big, 0, v));
  EXPECT_FALSE(Calc_GetCalcValue(FittingTable{}, "1" + std::string(400, '0'), 0, v));
}

// Random formulas: an expression tree is drawn, printed as text (random spaces, redundant
// parentheses) and valued directly on the tree; the calculator must agree exactly, since both do
// the same floating-point operations in the same order.
struct Node {
  char op = 0;  // 0: leaf
  std::string leaf;
  double leafValue = 0;
  std::unique_ptr<Node> l, r;
};

class RandomFormula {
 public:
  explicit RandomFormula(unsigned seed) : rng_(seed) {}

  std::unique_ptr<Node> tree(int depth) {
    auto n = std::make_unique<Node>();
    if (depth == 0 || pick(4) == 0) {
      if (pick(8) == 0) {
        n->leaf = "AW1";
        n->leafValue = 1.6 * 1.2;
      } else {
        n->leaf = number();
        n->leafValue = std::strtod(n->leaf.c_str(), nullptr);
      }
      return n;
    }
    n->op = "+-*/"[pick(4)];
    n->l = tree(depth - 1);
    n->r = tree(depth - 1);
    return n;
  }

  std::string text(const Node& n) {
    std::string s;
    if (!n.op) {
      s = n.leaf;
    } else {
      s = side(*n.l, prec(n.op), false) + spaces() + n.op + spaces() + side(*n.r, prec(n.op), true);
    }
    if (pick(12) == 0) s = "(" + spaces() + s + spaces() + ")";
    return s;
  }

  static double value(const Node& n) {
    if (!n.op) return n.leafValue;
    const double a = value(*n.l), b = value(*n.r);
    switch (n.op) {
      case '+': return a + b;
      case '-': return a - b;
      case '*': return a * b;
      default: return std::fabs(b) <= 0.000001 ? a : a / b;
    }
  }

 private:
  static int prec(char op) { return op == '*' || op == '/' ? 2 : op ? 1 : 3; }

  // Parentheses where the tree's shape needs them: a weaker child, or a right child of equal
  // strength (the operators are left-associative).
  std::string side(const Node& c, int parentPrec, bool right) {
    const int p = prec(c.op);
    const bool need = p < parentPrec || (right && c.op && p == parentPrec);
    std::string s = text(c);
    return need ? "(" + s + ")" : s;
  }

  std::string number() {
    switch (pick(6)) {
      case 0: return "0";
      case 1: return "0.0000001";
      case 2: return std::to_string(pick(100));
      default: {
        std::string s = std::to_string(pick(1000)) + "." + std::to_string(pick(1000));
        return pick(10) == 0 ? s.substr(s.find('.')) : s;
      }
    }
  }

  std::string spaces() { return pick(5) == 0 ? std::string(size_t(pick(3)) + 1, ' ') : std::string(); }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
};

TEST(Calc, RandomFormulasAgreeWithTreeEvaluation) {
  const FittingTable fits = sampleFittings();
  RandomFormula gen(20261213);
  for (int i = 0; i < 400; ++i) {
    auto t = gen.tree(1 + i % 6);
    const std::string f = gen.text(*t);
    const double expected = RandomFormula::value(*t);
    double v = 0;
    ASSERT_EQ(Calc_GetCalcValue(fits, f, CalcModeArea, v), std::isfinite(expected)) << f;
    if (std::isfinite(expected)) {
      EXPECT_EQ(v, expected) << f;
    }
  }
}

}  // namespace
