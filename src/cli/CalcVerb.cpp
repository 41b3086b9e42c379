// norv-cli calc FORMULA [--master FILE] [--mode 0|1]: the value of a calculation formula.
#include <charconv>
#include <iostream>

#include "cli/Verb.h"
#include "document/settings/TextFile.h"
#include "engine/calc/Calc.h"

namespace {

std::string shortest(double v) {
  // The test is also true for -0.0, and storing plain 0 makes it +0, so a result such as -0.0
  // prints as "0" rather than "-0".
  if (v == 0) v = 0;  // no "-0"
  char buf[64];
  // std::to_chars without a format gives the shortest text that reads back to the same double, so
  // 0.1 prints "0.1" where std::to_string would give "0.100000"; std::to_string is used only if
  // to_chars reports an error.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

int runCalc(const std::vector<std::string>& args) {
  std::string formula, master;
  bool haveFormula = false, optionsDone = false;
  int16_t mode = engine::CalcModeArea;
  // After a bare "--" no argument is taken as an option, so a formula starting with "--" can still
  // be passed after it.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsDone && a == "--") {
      optionsDone = true;
    } else if (!optionsDone && a == "--master") {
      if (++i >= args.size()) return cli::fail("--master needs a file");
      master = args[i];
    } else if (!optionsDone && a == "--mode") {
      // Only the exact texts "0" and "1" are accepted: "1" picks the width mode, "0" the area
      // mode, and without --mode the mode stays area.
      if (++i >= args.size() || (args[i] != "0" && args[i] != "1")) return cli::fail("--mode must be 0 or 1");
      mode = int16_t(args[i] == "1" ? engine::CalcModeWidth : engine::CalcModeArea);
    } else if (!optionsDone && a.size() > 2 && a.compare(0, 2, "--") == 0) {
      return cli::fail("unknown option " + a);
    } else if (!haveFormula) {
      formula = a;  // "-5+3" is a formula (that fails), not an option
      haveFormula = true;
    } else {
      return cli::fail("one formula only (quote a formula with spaces)");
    }
  }
  if (!haveFormula) return cli::fail("usage: calc FORMULA [--master FILE] [--mode 0|1]");
  // Without --master the fitting table stays default-constructed and the formula is evaluated
  // against it.
  engine::FittingTable fits;
  if (!master.empty()) {
    std::vector<std::string> lines;
    std::string error;
    if (!document::readTextLines(master, lines, &error)) return cli::fail(error.empty() ? "cannot read " + master : error);
    fits = engine::FittingTable::fromMasterLines(lines);
  }
  double v = 0;
  // On failure nothing is printed to stdout and the exit code comes from cli::fail.
  if (!engine::Calc_GetCalcValue(fits, formula, mode, v)) return cli::fail("cannot evaluate \"" + formula + "\"");
  std::cout << shortest(v) << "\n";
  return 0;
}

cli::RegisterVerb reg({"calc", "FORMULA [--master FILE] [--mode 0|1]",
                       "the value of a calculation formula (fitting codes from the master file; mode 0 area, 1 width)",
                       runCalc});

}  // namespace
