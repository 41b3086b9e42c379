/*
 * Implements the byte-level writer and reader that the record setters and getters are built on,
 * plus the shared argument checks and error reports. A RecordWriter grows its block with zeros as
 * fields are put. A RecordReader keeps one sticky ok flag, so a getter can read all fields in turn
 * and test ok() once at the end. Integers and doubles are copied in the machine's byte order, and
 * texts pass through the code page 932 conversion in both directions.
 */
#include "document/records/RecordIO.h"

#include <cstring>

#include "cad/TextCodec.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"

namespace document {

namespace {
template <typename T>
void store(std::vector<uint8_t>& b, int off, T v) {
  // The caller must already have grown b so that off + sizeof(T) bytes exist; the put methods do
  // this through ensure.
  std::memcpy(b.data() + off, &v, sizeof(T));
}
}  // namespace

void RecordWriter::putInt(int off, int16_t v) { ensure(size_t(off) + 2); store(b_, off, v); }
void RecordWriter::putLong(int off, int32_t v) { ensure(size_t(off) + 4); store(b_, off, v); }
void RecordWriter::putDouble(int off, double v) { ensure(size_t(off) + 8); store(b_, off, v); }

bool RecordWriter::putFixedText(int off, int width, const std::string& utf8) {
  auto sj = cad::utf8ToSjis(utf8);
  if (!sj || sj->size() > size_t(width) || sj->find('\0') != std::string::npos) return false;
  ensure(size_t(off) + size_t(width));
  // Zeroing the whole width first leaves NUL padding after a short text and clears any older,
  // longer text that was there.
  std::memset(b_.data() + off, 0, size_t(width));
  std::memcpy(b_.data() + off, sj->data(), sj->size());
  return true;
}

bool RecordWriter::putTrailingText(int off, const std::string& utf8) {
  auto sj = cad::utf8ToSjis(utf8);
  if (!sj || sj->find('\0') != std::string::npos) return false;
  if (size_t(off) + sj->size() + 1 > size_t(cad::kMaxUserBytes)) return false;
  // resize also shrinks, so bytes past the terminator, such as an older and longer text, are
  // dropped: at off 3182 a 6-byte text leaves a 3189-byte block.
  b_.resize(size_t(off) + sj->size() + 1, 0);
  std::memcpy(b_.data() + off, sj->data(), sj->size());
  b_[size_t(off) + sj->size()] = 0;
  return true;
}

int RecordWriter::putPackedText(int pos, const std::string& utf8) {
  auto sj = cad::utf8ToSjis(utf8);
  if (!sj || sj->find('\0') != std::string::npos) return -1;
  // The span comes from lenB of the UTF-8 text, not the converted byte count, and the reader
  // derives its next position the same way. Example: "AB" converts to 2 bytes but spans 5, two
  // text bytes and three NULs.
  size_t span = size_t(lenB(utf8)) + 1;
  if (size_t(pos) + span > size_t(cad::kMaxUserBytes)) return -1;
  ensure(size_t(pos) + span);
  std::memset(b_.data() + pos, 0, span);
  std::memcpy(b_.data() + pos, sj->data(), sj->size());
  return pos + int(span);
}

bool RecordReader::have(int off, size_t len) {
  // Once failed the reader stays failed, so every later read returns 0 or empty text.
  if (!ok_ || off < 0 || size_t(off) + len > b_.size()) {
    ok_ = false;
    return false;
  }
  return true;
}

int16_t RecordReader::getInt(int off) {
  int16_t v = 0;
  if (have(off, 2)) std::memcpy(&v, b_.data() + off, 2);
  return v;
}
int32_t RecordReader::getLong(int off) {
  int32_t v = 0;
  if (have(off, 4)) std::memcpy(&v, b_.data() + off, 4);
  return v;
}
double RecordReader::getDouble(int off) {
  double v = 0;
  if (have(off, 8)) std::memcpy(&v, b_.data() + off, 8);
  return v;
}

std::string RecordReader::getFixedText(int off, int width) {
  // A damaged block may end inside the field: what is there is read, nothing beyond.
  if (!ok_ || off < 0 || size_t(off) >= b_.size()) {
    // An offset exactly at the end reads as an empty text and keeps the reader ok; any offset
    // further out fails.
    if (!(off >= 0 && size_t(off) == b_.size())) ok_ = false;
    return {};
  }
  size_t end = std::min(b_.size(), size_t(off) + size_t(width));
  std::string raw;
  for (size_t p = size_t(off); p < end && b_[p] != 0; ++p) raw.push_back(char(b_[p]));
  return cad::sjisToUtf8(raw);
}

std::string RecordReader::getTrailingText(int off) {
  if (!ok_ || off < 0 || size_t(off) > b_.size()) {
    ok_ = false;
    return {};
  }
  std::string raw;
  size_t p = size_t(off);
  for (; p < b_.size() && b_[p] != 0; ++p) raw.push_back(char(b_[p]));
  // A record written without its text (an older or shorter block) ends right here: empty text.
  if (p == b_.size() && !raw.empty()) {
    ok_ = false;
    return {};
  }
  return cad::sjisToUtf8(raw);
}

std::string RecordReader::getPackedText(int pos, int& next) {
  next = pos;
  if (!ok_ || pos < 0 || size_t(pos) >= b_.size()) {
    ok_ = false;
    return {};
  }
  std::string raw;
  size_t p = size_t(pos);
  for (; p < b_.size() && b_[p] != 0; ++p) raw.push_back(char(b_[p]));
  if (p == b_.size()) {
    ok_ = false;
    return {};
  }
  std::string text = cad::sjisToUtf8(raw);
  // Uses lenB of the decoded text so the position matches what putPackedText returned for the same
  // text.
  next = pos + lenB(text) + 1;
  return text;
}

int lenB(const std::string& utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length; a four-byte sequence is a surrogate pair and counts
    // two UTF-16 units, and an unrecognised byte counts as one byte and one unit. Example: "a"
    // plus a three-byte character is 2 units, so lenB is 4.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    units += len == 4 ? 2 : 1;
    i += size_t(len);
  }
  return 2 * units;
}

bool checkGroupElement(const cad::Document& doc, int32_t nElm, const char* proc, bool beep) {
  std::string p(proc);
  if (nElm <= 0) {
    if (beep) engine::Com_Beep();
    diag::Com_ErrorLog(p + " nElm ArgFail");
    return false;
  }
  const cad::Element* e = doc.DrawElement(nElm);
  // A missing element is logged without a beep, even when beep is set.
  if (!e) {
    diag::Com_ErrorLog(p + " elmGrp Is Nothing");
    return false;
  }
  if (e->type != cad::ElmType::Group) {
    if (beep) engine::Com_Beep();
    diag::Com_ErrorLog(p + " elmGrp ElmTypeFail");
    return false;
  }
  return true;
}

bool refuseField(const char* proc, const char* field) {
  diag::Com_ErrorLog(std::string(proc) + " " + field + " ArgFail");
  return false;
}

bool refuseData(const char* proc) {
  diag::Com_ErrorLog(std::string(proc) + " elmGrp TypeFail");
  return false;
}

}  // namespace document
