// norv-cli xlsx FILE.FDR OUT.xlsx: writes the measurement workbook (rooms, lengths and spot sets)
// of a saved drawing.
#include <iostream>

#include "cad/CadControl.h"
#include "cli/Verb.h"
#include "output/excel/Workbook.h"

namespace {

int runXlsx(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0].empty() || args[1].empty() || args[0][0] == '-' || args[1][0] == '-')
    return cli::fail("usage: xlsx FILE.FDR OUT.xlsx");
  cad::CadControl view;
  if (!view.doc().LoadFile(args[0])) return cli::fail(args[0] + ": " + view.doc().lastError());
  std::string error;
  if (!output::writeMeasureWorkbook(view, args[1], error)) return cli::fail(args[1] + ": " + error);
  std::cout << args[1] << "\n";
  return 0;
}

cli::RegisterVerb reg({"xlsx", "FILE.FDR OUT.xlsx",
                       "writes the measurement workbook (sheets 面積, 長さ, 箇所) of a drawing", runXlsx});

}  // namespace
