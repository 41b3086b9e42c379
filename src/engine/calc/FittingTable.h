#pragma once
// The fitting rows of the master file ("TAVMst.Dat": lines whose first character is "F", fields
// separated by tabs) as the formula calculator reads them. A term of a formula that is not a
// number names a fitting by its code and stands for the fitting's area or width.
//
// The master-file reader fills one table from the lines it has read (fromMasterLines) and makes
// it the program-wide table (setProgramFittings) that Calc_GetCalcValue uses by default.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One fitting row with ten or more fields. The fields keep their text (trimmed of half-width
// spaces): whether a size is numeric is decided when the fitting is valued, not when it is read.
struct FittingRecord {
  std::string code;     // field 1: the fitting code a formula term names
  std::string width;    // field 3: W in millimetres
  std::string height;   // field 4: H in millimetres
  std::string kind;     // field 7: shape kind "0".."3" (empty or non-numeric counts as "0")
  std::string width2;   // field 8: W2 in millimetres
  std::string height2;  // field 9: H2 in millimetres
};

class FittingTable {
 public:
  // Takes one line of the master file (UTF-8, a trailing CR is ignored). Lines that do not start
  // with "F" or have fewer than ten tab-separated fields are not fitting rows; returns whether
  // the line was taken.
  bool addLine(std::string_view line);
  // Every fitting row of the master file's lines, in file order.
  static FittingTable fromMasterLines(const std::vector<std::string>& lines);

  const std::vector<FittingRecord>& records() const { return records_; }
  bool empty() const { return records_.empty(); }
  void clear() { records_.clear(); }

 private:
  std::vector<FittingRecord> records_;
};

// The table read at start-up from the master file; empty until the reader sets it.
const FittingTable& programFittings();
void setProgramFittings(FittingTable table);

}  // namespace engine
