/*
 * Turns tab-separated master-file lines that begin with "F" into fitting records and keeps one
 * program-wide table of them, replaced whole by setProgramFittings.
 */
#include "engine/calc/FittingTable.h"

#include <utility>

namespace engine {

namespace {

// Only half-width spaces are cut, while tabs and full-width spaces stay; "  SD1 " gives "SD1" and
// an all-space field gives an empty string.
std::string trimSpaces(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

FittingTable& programTable() {
  static FittingTable table;
  return table;
}

}  // namespace

bool FittingTable::addLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() != 'F') return false;
  std::vector<std::string_view> f;
  size_t start = 0;
  // Every tab ends a field, so a trailing tab adds an empty last field: "F\tA\t" yields three
  // fields.
  while (true) {
    size_t tab = line.find('\t', start);
    f.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  if (f.size() < 10) return false;
  records_.push_back({trimSpaces(f[1]), trimSpaces(f[3]), trimSpaces(f[4]), trimSpaces(f[7]), trimSpaces(f[8]),
                      trimSpaces(f[9])});
  return true;
}

FittingTable FittingTable::fromMasterLines(const std::vector<std::string>& lines) {
  FittingTable t;
  for (const auto& l : lines) t.addLine(l);
  return t;
}

const FittingTable& programFittings() { return programTable(); }

void setProgramFittings(FittingTable table) { programTable() = std::move(table); }

}  // namespace engine
