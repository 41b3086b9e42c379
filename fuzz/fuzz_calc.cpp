// The formula calculator on arbitrary text: it must answer (a value or a refusal) without
// crashing, overflowing the stack or running away, whatever the nesting and the fitting rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calc/Calc.h"

namespace {
const engine::FittingTable& fittings() {
  static const engine::FittingTable t = engine::FittingTable::fromMasterLines({
      "F\tSD1\tdoor\t1800\t2000\t0\t1\t1\t800\t1000",
      "F\tAW1\twindow\t1600\t1200\t1\t0\t0\t0\t0",
      "F\tAW3\tstep\t1200\t1800\t1\t0\t3\t600\t600",
      "F\t\tempty code\t1\t1\t0\t0\t0\t0\t0",
      "F\tBAD\tbad size\tx\t1\t0\t0\t0\t0\t0",
  });
  return t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the mode; the rest is the formula. A line of input may also be taken
  // as a fitting row, so the record reader sees arbitrary fields too.
  if (size == 0) return 0;
  const int16_t mode = int16_t(data[0] % 3);
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  double v = 0;
  engine::Calc_GetCalcValue(fittings(), text, mode, v);
  size_t nl = text.find('\n');
  if (nl != std::string_view::npos) {
    engine::FittingTable own;
    own.addLine(text.substr(nl + 1));
    engine::Calc_GetCalcValue(own, text.substr(0, nl), mode, v);
  }
  return 0;
}
