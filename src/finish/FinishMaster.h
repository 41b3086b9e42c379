#pragma once
// The finish table of the master file as the finish takeoff uses it: parts ("A"), finish rows
// ("B", consecutive rows of one part and finish code form one finish) and part classes ("E", "F",
// "G", "I", "J", "K"). Lines that cannot be used are collected with their line numbers so that
// one message can name them all; reading never fails.
#include <optional>
#include <string>
#include <vector>

namespace finish {

struct FinishPart {
  std::string code;
  std::string name;
};

struct FinishRow {
  std::string partCode;    // trimmed
  std::string finishCode;  // trimmed
  std::string place, material, standard, unit;
  int measureCode = 0;     // 1 length, 2 floor-type area, 3 wall-type area, 4 count, 0 empty
};

// A finish row as the finish tables show it: list code (part code + finish code), place,
// material, standard and unit, separated by tabs.
std::string finishRowText(const FinishRow& r);

enum class ValueKind { Length, Area, Count };

// Part classes as the measuring logic tells them apart.
namespace partclass {
constexpr int Plain = 1, Depth3 = 3, Skirting = 4, Wall = 5, Depth6 = 6, Class7 = 7, Class10 = 10;
}

struct BadMasterLine {
  int lineNo = 0;  // 1-based
  std::string reason;
};

class FinishMaster {
 public:
  static FinishMaster parse(const std::vector<std::string>& lines);

  // Parts in file order; with `wallOnly` only those that also have an "E" line.
  std::vector<FinishPart> parts(bool wallOnly = false) const;
  // "B" rows of a part in file order.
  std::vector<FinishRow> rowsOf(const std::string& partCode) const;
  // Every "B" row in file order.
  const std::vector<FinishRow>& allRows() const { return rows_; }
  // Rows of one finish of a part (empty when there is none).
  std::vector<FinishRow> finishRows(const std::string& partCode, const std::string& finishCode) const;
  // Class of the first class line whose code equals the part code; 1 when none has it.
  int partClass(const std::string& partCode) const;
  // Whether any class line names the part.
  bool hasClass(const std::string& partCode) const;
  // Length for measuring code 1, area for 2 and 3, count otherwise or when no row has the codes.
  ValueKind valueKind(const std::string& partCode, const std::string& finishCode) const;
  // The kind of the first row with the codes; nullopt when no row has them.
  std::optional<ValueKind> rowValueKind(const std::string& partCode, const std::string& finishCode) const;
  // Unit shown with a value: the finish's unit, "か所" when its row has none, "㎡" when the item
  // has neither part nor finish code.
  std::string unit(const std::string& partCode, const std::string& finishCode) const;

  const std::vector<BadMasterLine>& badLines() const { return bad_; }
  // One message naming the unusable lines (the first ones, then how many more); empty when none.
  std::string badLinesMessage() const;

 private:
  struct ClassLine {
    char kind;
    std::string code;
  };
  std::vector<FinishPart> parts_;
  std::vector<FinishRow> rows_;
  std::vector<ClassLine> classes_;
  std::vector<BadMasterLine> bad_;
};

}  // namespace finish

namespace finish {

// The finish table of the master lines read last; lines it cannot use are told to the user in
// one message (the usable ones still serve).
FinishMaster Gather_ReadMaster(const std::vector<std::string>& lines);

}  // namespace finish
