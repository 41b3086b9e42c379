#pragma once
// Little-endian binary writing and bounds-checked reading for the engine's file formats.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cad {

uint32_t crc32(const void* data, size_t len, uint32_t crc = 0);

class BinWriter {
 public:
  std::string& bytes() { return buf_; }
  void u8(uint8_t v) { buf_.push_back(char(v)); }
  void i16(int16_t v) { raw(&v, 2); }
  void u32(uint32_t v) { raw(&v, 4); }
  void i32(int32_t v) { raw(&v, 4); }
  void u64(uint64_t v) { raw(&v, 8); }
  void f64(double v) { raw(&v, 8); }
  void str(const std::string& s) { u32(uint32_t(s.size())); buf_.append(s); }
  void blob(const void* p, size_t n) { u64(n); raw(p, n); }
  void raw(const void* p, size_t n) { buf_.append(static_cast<const char*>(p), n); }

 private:
  std::string buf_;
};

// Every read checks the remaining length; after the first failure all reads fail and return 0.
class BinReader {
 public:
  BinReader(const char* p, size_t n) : p_(p), n_(n) {}
  bool ok() const { return ok_; }
  size_t remaining() const { return n_ - pos_; }
  size_t pos() const { return pos_; }
  uint8_t u8() { uint8_t v = 0; raw(&v, 1); return v; }
  int16_t i16() { int16_t v = 0; raw(&v, 2); return v; }
  uint32_t u32() { uint32_t v = 0; raw(&v, 4); return v; }
  int32_t i32() { int32_t v = 0; raw(&v, 4); return v; }
  uint64_t u64() { uint64_t v = 0; raw(&v, 8); return v; }
  double f64() { double v = 0; raw(&v, 8); return v; }
  std::string str(size_t maxLen = 1u << 24) {
    uint32_t n = u32();
    if (!ok_ || n > maxLen || n > remaining()) { ok_ = false; return {}; }
    std::string s(p_ + pos_, n);
    pos_ += n;
    return s;
  }
  // A count of items each at least `minItemSize` bytes long: refused when the rest of the data
  // cannot hold that many (so no allocation ever exceeds what the file can justify).
  uint32_t count(size_t minItemSize) {
    uint32_t n = u32();
    if (!ok_ || (minItemSize && uint64_t(n) * minItemSize > remaining())) { ok_ = false; return 0; }
    return n;
  }
  bool raw(void* out, size_t n) {
    if (n == 0) return ok_;  // an empty vector's data() may be null, which memcpy must not see
    if (!ok_ || n > remaining()) { ok_ = false; std::memset(out, 0, n); return false; }
    std::memcpy(out, p_ + pos_, n);
    pos_ += n;
    return true;
  }
  const char* take(size_t n) {
    if (!ok_ || n > remaining()) { ok_ = false; return nullptr; }
    const char* r = p_ + pos_;
    pos_ += n;
    return r;
  }
  void fail() { ok_ = false; }

 private:
  const char* p_;
  size_t n_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Writes bytes to a temporary file beside `path`, flushes it to disk and renames it over `path`.
// On any failure the temporary file is removed, `path` is untouched and `error` says why.
bool atomicWriteFile(const std::string& path, const std::string& bytes, std::string& error);
bool readWholeFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes = size_t(1) << 34);

}  // namespace cad
