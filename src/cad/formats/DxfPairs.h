#pragma once
// The group pairs of an ASCII DXF text, read in place: no copy of the file and no allocation per
// line. Values keep their text as written (only the line end is removed), and numbers are
// converted exactly as the DXF library converts them, so that entities read here and entities
// read through the library come out the same.
#include <cstddef>
#include <string_view>

namespace cad::formats::dxf {

struct Pair {
  int code = 0;
  std::string_view value;  // the value line without its line end, cut at a NUL byte
  std::string_view raw;    // both lines as they stand in the text, line ends included
};

class PairReader {
 public:
  explicit PairReader(std::string_view text) : text_(text) {}
  // The next pair; false at the end of the text, on a code line that is not a number, and for
  // an incomplete last pair.
  bool next(Pair& p);

 private:
  bool line(std::string_view& out);
  std::string_view text_;
  size_t pos_ = 0;
};

// A real value: leading blanks skipped, a comma taken as the decimal point, the number read as
// far as it goes; 0 when there is none, the largest finite value when it overflows.
double realValue(std::string_view v);
// An integer value (base 10, or 16 for handles): leading blanks skipped, read as far as it goes.
int intValue(std::string_view v, int base = 10);

}  // namespace cad::formats::dxf
