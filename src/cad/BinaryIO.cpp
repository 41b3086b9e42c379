/*
 * Computes a table-driven CRC-32 checksum, and offers two whole-file helpers: one writes a string
 * through a staged temporary file, the other reads a regular file into a string after checking its
 * size. Both file helpers report failure by returning false and putting a message with the path
 * into the caller's error string.
 */
#include "cad/BinaryIO.h"

#include "cad/TempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace cad {

// Eight bytes a step (a table per byte position), so that checking a large drawing file costs
// little beside reading it.
uint32_t crc32(const void* data, size_t len, uint32_t crc) {
  // Built once, on the first call, as a function-local static. Row 0 is the byte-at-a-time table,
  // and row k gives the effect of a byte followed by k zero bytes, which lets the main loop fold
  // in eight bytes per step.
  static const std::array<std::array<uint32_t, 256>, 8> table = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xff];
    return t;
  }();
  const auto* p = static_cast<const uint8_t*>(data);
  // The value is inverted on entry and on exit, so passing a previous result as crc continues it:
  // crc32(b, nb, crc32(a, na)) equals the checksum of a followed by b.
  crc = ~crc;
  for (; len >= 8; len -= 8, p += 8) {
    const uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    crc = table[7][lo & 0xff] ^ table[6][(lo >> 8) & 0xff] ^ table[5][(lo >> 16) & 0xff] ^ table[4][lo >> 24] ^
          table[3][p[4]] ^ table[2][p[5]] ^ table[1][p[6]] ^ table[0][p[7]];
  }
  // Up to seven leftover bytes are folded in one at a time.
  for (; len > 0; --len, ++p) crc = table[0][(crc ^ *p) & 0xff] ^ (crc >> 8);
  return ~crc;
}

bool atomicWriteFile(const std::string& path, const std::string& bytes, std::string& error) {
  StagedWrite out;
  // Short-circuits: write runs only after open succeeds, and commit only after write.
  return out.open(path, error) && out.write(bytes, error) && out.commit(error);
}

bool readWholeFile(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = path + " を開けません (" + std::strerror(errno) + ")。";
    return false;
  }
  struct stat st{};
  if (::fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + " はファイルではありません。";
    std::fclose(f);
    return false;
  }
  // The size is checked before resizing, so an oversized file never causes an allocation.
  if (size_t(st.st_size) > maxBytes) {
    error = path + " は大きすぎます。";
    std::fclose(f);
    return false;
  }
  out.resize(size_t(st.st_size));
  // An empty file skips fread and succeeds with an empty string. A short read, as when the file
  // shrinks after fstat, fails the call, and out keeps the size fstat reported.
  size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), f);
  bool ok = got == out.size();
  std::fclose(f);
  if (!ok) error = path + " を読み取れません。";
  return ok;
}

}  // namespace cad
