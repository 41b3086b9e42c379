#pragma once
// Building and reading the fixed-layout records of group elements' user data.
//
// Text fields: a fixed field of W bytes holds up to W code page 932 bytes, followed by a NUL when
// shorter (so a 1024-character formula fills its 1024-byte field exactly); a longer text is
// refused, never written into the next field. A trailing ("rest") text ends with a NUL. A packed
// text takes LenB(text) + 1 bytes (LenB = twice its UTF-16 length) and the next field follows.
// Readers never look past the end of the user data: a record that does not fit is refused.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace document {

class RecordWriter {
 public:
  explicit RecordWriter(std::vector<uint8_t> start = {}) : b_(std::move(start)) {}
  // The record ends at `size`: the block is cut or zero-extended to it.
  void setSize(size_t size) { b_.resize(size, 0); }
  void putInt(int off, int16_t v);
  void putLong(int off, int32_t v);
  void putDouble(int off, double v);
  // False (nothing written) when the text is not code page 932 or longer than `width` bytes.
  bool putFixedText(int off, int width, const std::string& utf8);
  // Text and NUL at `off`; the record then ends there. False when not code page 932.
  bool putTrailingText(int off, const std::string& utf8);
  // Packed text at `pos`; returns the position of the next field, or -1 when not code page 932.
  int putPackedText(int pos, const std::string& utf8);
  size_t size() const { return b_.size(); }
  std::vector<uint8_t>& bytes() { return b_; }

 private:
  void ensure(size_t end) {
    if (b_.size() < end) b_.resize(end, 0);
  }
  std::vector<uint8_t> b_;
};

class RecordReader {
 public:
  explicit RecordReader(const std::vector<uint8_t>& b) : b_(b) {}
  bool ok() const { return ok_; }
  size_t size() const { return b_.size(); }
  // Each read marks the reader failed when the field lies beyond the data.
  int16_t getInt(int off);
  int32_t getLong(int off);
  double getDouble(int off);
  // Up to `width` bytes, ending at the first NUL.
  std::string getFixedText(int off, int width);
  // Text up to the NUL, which must lie inside the data.
  std::string getTrailingText(int off);
  // Packed text; `next` receives the next field's position.
  std::string getPackedText(int pos, int& next);

 private:
  bool have(int off, size_t len);
  const std::vector<uint8_t>& b_;
  bool ok_ = true;
};

// LenB of a text: twice its UTF-16 length.
int lenB(const std::string& utf8);

// Checks that nElm is a group element of the document; otherwise reports
// "<proc> nElm ArgFail", "<proc> elmGrp Is Nothing" or "<proc> elmGrp ElmTypeFail" (with a beep
// when `beep`) and returns false.
bool checkGroupElement(const cad::Document& doc, int32_t nElm, const char* proc, bool beep = false);
// Reports "<proc> <field> ArgFail" for a text the field cannot hold and returns false.
bool refuseField(const char* proc, const char* field);
// Reports "<proc> elmGrp TypeFail" for user data too short or malformed for the record.
bool refuseData(const char* proc);

}  // namespace document
