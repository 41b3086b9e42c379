// libFuzzer entry point for the master table reader: any bytes of "TAVMst.Dat" become lines, the
// finish table and the fitting table without a crash, and every finish row read is found again by
// its codes, as the takeoff data file looks its items up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "document/settings/TextFile.h"
#include "engine/calc/FittingTable.h"
#include "finish/FinishMaster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines =
      document::textLines(std::string(reinterpret_cast<const char*>(data), size));
  const finish::FinishMaster master = finish::FinishMaster::parse(lines);
  for (const finish::FinishRow& r : master.allRows()) {
    if (!master.rowValueKind(r.partCode, r.finishCode)) std::abort();
    (void)master.unit(r.partCode, r.finishCode);
    (void)master.partClass(r.partCode);
  }
  for (const finish::FinishPart& p : master.parts(true)) (void)master.rowsOf(p.code);
  (void)master.badLinesMessage();
  (void)engine::FittingTable::fromMasterLines(lines);
  return 0;
}
