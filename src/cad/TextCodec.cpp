/*
 * Converts between UTF-8 and code page 932 through iconv, opening a fresh converter on each call
 * to convert. Pure ASCII skips iconv in both directions, since those bytes are the same in both
 * encodings. sjisLength, isSjisRepresentable and fitSjis all go through utf8ToSjis, so a character
 * counts as representable exactly when a strict conversion of it succeeds.
 */
#include "cad/TextCodec.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace cad {

namespace {

// One iconv conversion; `lossy` replaces undecodable bytes with U+FFFD (only for decoding).
std::optional<std::string> convert(const char* to, const char* from, const std::string& in, bool lossy) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return std::nullopt;
  std::string out;
  // Four output bytes per input byte plus slack is a first guess. On E2BIG the buffer doubles,
  // keeping what was written and the cursor's offset.
  out.resize(in.size() * 4 + 16);
  char* inp = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outp = out.data();
  size_t outLeft = out.size();
  bool ok = true;
  while (inLeft > 0) {
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    if (r != (size_t)-1) break;
    if (errno == E2BIG) {
      size_t used = outp - out.data();
      out.resize(out.size() * 2);
      outp = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // Strict mode gives up at the first sequence iconv cannot convert.
    if (!lossy) { ok = false; break; }
    // Skip one bad byte and emit U+FFFD.
    static const char repl[] = "\xEF\xBF\xBD";
    if (outLeft < 3) {
      size_t used = outp - out.data();
      out.resize(out.size() * 2);
      outp = out.data() + used;
      outLeft = out.size() - used;
    }
    for (char c : std::string(repl)) { *outp++ = c; --outLeft; }
    // Only one byte is skipped per replacement, so the bytes after a bad lead byte are decoded
    // afresh.
    ++inp;
    --inLeft;
  }
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(outp - out.data());
  return out;
}

}  // namespace

bool isValidUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    // The lead byte sets the length: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4. Any
    // other lead byte, such as a stray continuation byte, is invalid, and each following byte must
    // have the form 10xxxxxx.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!len || i + len > n) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += len;
  }
  return true;
}

std::optional<std::string> utf8ToSjis(const std::string& utf8) {
  if (utf8.empty()) return std::string();
  // Invalid UTF-8 is refused before iconv sees it.
  if (!isValidUtf8(utf8)) return std::nullopt;
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return utf8;
  return convert("CP932", "UTF-8", utf8, false);
}

std::string sjisToUtf8(const std::string& sjis) {
  bool ascii = true;
  for (char c : sjis) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return sjis;
  auto r = convert("UTF-8", "CP932", sjis, true);
  // A failed iconv_open gives an empty string.
  return r ? *r : std::string();
}

std::string fitSjis(const std::string& utf8, int maxBytes) {
  std::string out;
  int used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = utf8[i];
    // An invalid lead byte is taken as a one-byte character; it has no code page 932 form, so it
    // ends the prefix.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::string ch = utf8.substr(i, len);
    int n = sjisLength(ch);
    // Example: with maxBytes 5, "ab日本" takes a and b (one byte each) and 日 (two bytes), then stops
    // before 本 because 4 + 2 > 5.
    if (n < 0 || used + n > maxBytes) break;
    out += ch;
    used += n;
    i += len;
  }
  return out;
}

bool isSjisRepresentable(const std::string& utf8) { return utf8ToSjis(utf8).has_value(); }

int sjisLength(const std::string& utf8) {
  auto s = utf8ToSjis(utf8);
  return s ? int(s->size()) : -1;
}

}  // namespace cad
