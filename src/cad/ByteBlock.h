#pragma once
// A growable byte-addressed block: the document user area and each element's user data.
// Integers are little-endian and signed, doubles IEEE 754; texts are code page 932 bytes with one
// terminating NUL. Reading past the end gives zeros; writing past the end grows the block.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cad {

// Upper bound of any offset: records end near 3200 + 16 * items; keeps a bad offset from
// allocating without bound.
constexpr int kMaxUserBytes = 1 << 20;

struct ByteBlock {
  static int16_t getInt(const std::vector<uint8_t>& b, int off);
  static int32_t getLong(const std::vector<uint8_t>& b, int off);
  static double getDouble(const std::vector<uint8_t>& b, int off);
  // Raw bytes up to the NUL (or the block's end).
  static std::string getRawStr(const std::vector<uint8_t>& b, int off);
  // Decoded to UTF-8.
  static std::string getStr(const std::vector<uint8_t>& b, int off);

  static bool setInt(std::vector<uint8_t>& b, int off, int16_t v);
  static bool setLong(std::vector<uint8_t>& b, int off, int32_t v);
  static bool setDouble(std::vector<uint8_t>& b, int off, double v);
  // Writes the bytes and one NUL; touches nothing beyond off + size + 1.
  static bool setRawStr(std::vector<uint8_t>& b, int off, const std::string& bytes);
  // UTF-8 in; false (nothing written) when code page 932 cannot represent it.
  static bool setStr(std::vector<uint8_t>& b, int off, const std::string& utf8);
};

}  // namespace cad
