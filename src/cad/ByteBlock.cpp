/*
 * Reads and writes little-endian integers, doubles and NUL-terminated strings at byte offsets
 * inside a byte vector. Reads never grow the vector and treat bytes beyond its end as zero. Writes
 * go through ensure, which refuses negative offsets and any end past kMaxUserBytes, and otherwise
 * grows the vector with zeros. getStr and setStr wrap the raw string calls with sjisToUtf8 and
 * utf8ToSjis.
 */
#include "cad/ByteBlock.h"

#include <cstring>

#include "cad/TextCodec.h"

namespace cad {

namespace {
template <typename T>
T readAt(const std::vector<uint8_t>& b, int off) {
  T v{};
  // A negative offset gives 0. A value straddling the end mixes stored bytes and zeros: a 4-byte
  // read at size - 1 takes one stored byte and three zeros.
  if (off < 0) return v;
  uint8_t buf[sizeof(T)] = {};
  for (size_t i = 0; i < sizeof(T); ++i) {
    size_t p = size_t(off) + i;
    buf[i] = p < b.size() ? b[p] : 0;
  }
  std::memcpy(&v, buf, sizeof(T));  // the engine runs on little-endian machines only
  return v;
}

bool ensure(std::vector<uint8_t>& b, int off, size_t len) {
  // The end is computed in size_t, so off = kMaxUserBytes - 1 is refused with len 2 but allowed
  // with len 1.
  if (off < 0 || size_t(off) + len > size_t(kMaxUserBytes)) return false;
  if (b.size() < size_t(off) + len) b.resize(size_t(off) + len, 0);
  return true;
}

template <typename T>
bool writeAt(std::vector<uint8_t>& b, int off, T v) {
  if (!ensure(b, off, sizeof(T))) return false;
  std::memcpy(b.data() + off, &v, sizeof(T));
  return true;
}
}  // namespace

int16_t ByteBlock::getInt(const std::vector<uint8_t>& b, int off) { return readAt<int16_t>(b, off); }
int32_t ByteBlock::getLong(const std::vector<uint8_t>& b, int off) { return readAt<int32_t>(b, off); }
double ByteBlock::getDouble(const std::vector<uint8_t>& b, int off) { return readAt<double>(b, off); }

std::string ByteBlock::getRawStr(const std::vector<uint8_t>& b, int off) {
  std::string s;
  if (off < 0) return s;
  // Stops at the first NUL or at the block's end, so an unterminated text yields every byte up to
  // the end.
  for (size_t p = size_t(off); p < b.size() && b[p] != 0; ++p) s.push_back(char(b[p]));
  return s;
}

std::string ByteBlock::getStr(const std::vector<uint8_t>& b, int off) { return sjisToUtf8(getRawStr(b, off)); }

bool ByteBlock::setInt(std::vector<uint8_t>& b, int off, int16_t v) { return writeAt(b, off, v); }
bool ByteBlock::setLong(std::vector<uint8_t>& b, int off, int32_t v) { return writeAt(b, off, v); }
bool ByteBlock::setDouble(std::vector<uint8_t>& b, int off, double v) { return writeAt(b, off, v); }

bool ByteBlock::setRawStr(std::vector<uint8_t>& b, int off, const std::string& bytes) {
  // Makes room for the bytes plus the terminator: writing "AB" at offset 10 in an empty block
  // grows it to 13 bytes.
  if (!ensure(b, off, bytes.size() + 1)) return false;
  std::memcpy(b.data() + off, bytes.data(), bytes.size());
  b[size_t(off) + bytes.size()] = 0;
  return true;
}

bool ByteBlock::setStr(std::vector<uint8_t>& b, int off, const std::string& utf8) {
  auto sj = utf8ToSjis(utf8);
  // A failed conversion returns before setRawStr, so the block is left untouched.
  if (!sj) return false;
  return setRawStr(b, off, *sj);
}

}  // namespace cad
