#pragma once
// Hatch pattern definitions read from "Hatch.ini" (format in docs/hatch-format.md).
#include <map>
#include <string>
#include <vector>

namespace cad {

// One family of parallel lines: direction `angle` (degrees) through (x0, y0), successive lines
// offset by (dx, dy) in the line's own frame (dx along, dy across); `dashes` alternate drawn
// (positive) and gap (negative) lengths; empty = continuous. Lengths are in pattern units,
// multiplied by the hatch scale.
struct HatchLine {
  double angle = 0, x0 = 0, y0 = 0, dx = 0, dy = 1;
  std::vector<double> dashes;
};

struct HatchPattern {
  std::string name;
  std::vector<HatchLine> lines;
  bool solid = false;  // "ペイント": a solid fill
};

class HatchTable {
 public:
  // Reads the file (code page 932 or UTF-8 with BOM); false with a message when it cannot.
  bool load(const std::string& path, std::string* error = nullptr);
  bool loadFromText(const std::string& utf8Text, std::string* error = nullptr);
  // Built-in patterns used when no file is loaded ("横線", "縦線", "ペイント", ...).
  void loadDefaults();
  const HatchPattern* find(const std::string& name) const;
  std::vector<std::string> names() const;
  const std::string& path() const { return path_; }
  void add(HatchPattern p);

 private:
  std::map<std::string, HatchPattern> patterns_;
  std::vector<std::string> order_;
  std::string path_;
};

}  // namespace cad
