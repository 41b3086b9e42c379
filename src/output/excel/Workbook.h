#pragma once
// The measurement workbook: the sheets "面積", "長さ" and "箇所" of a drawing written as an .xlsx
// file, one row per room, length or spot set under a header row, with colour swatches, the
// hatch and line-type pictures fitted to their cells, a =SUM total per length, borders and an A4
// landscape page setup.
#include <string>

#include "cad/CadControl.h"

namespace output {

// Column letters of column n (from 1): 1 -> "A", 26 -> "Z", 27 -> "AA".
std::string columnLetters(int n);

// Writes the workbook of the drawing to `path`. The file is written beside the target under a
// temporary name and renamed over it only when complete, so a failed write leaves an earlier
// workbook at `path` as it was. False with a message in `error` on failure.
bool writeMeasureWorkbook(const cad::CadControl& view, const std::string& path, std::string& error);

}  // namespace output
