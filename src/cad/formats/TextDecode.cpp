/*
 * Converts byte strings from outside files to UTF-8. ASCII input is returned unchanged; other
 * bytes go through iconv or the shift-JIS converter, depending on the encoding, and UTF-16LE is
 * decoded by hand. The hand-written paths emit code points through appendUtf8, so invalid ones
 * come out as U+FFFD.
 */
#include "cad/formats/TextDecode.h"

#include <iconv.h>

#include <cerrno>

#include "cad/TextCodec.h"

namespace cad::formats {

bool isAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past U+10FFFF are replaced before encoding. Example: U+20AC takes the
  // three-byte branch as E2 82 AC.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string decodeWith(const std::string& bytes, const char* name) {
  if (isAscii(bytes)) return bytes;
  iconv_t cd = iconv_open("UTF-8", name);
  // Without a converter for the name, ASCII bytes are kept and each other byte becomes one U+FFFD.
  if (cd == (iconv_t)-1) {
    std::string out;
    for (unsigned char c : bytes) appendUtf8(out, c < 0x80 ? c : 0xFFFD);
    return out;
  }
  // At most four output bytes per input byte, plus slack, so the buffer is never grown during
  // conversion.
  std::string out(bytes.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* o = out.data();
  size_t oLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &o, &oLeft) != (size_t)-1) break;
    if (errno == E2BIG) break;  // cannot happen with 4 bytes out per byte in
    // Undecodable or truncated byte: U+FFFD and go on.
    if (oLeft < 3) break;
    *o++ = char(0xEF); *o++ = char(0xBF); *o++ = char(0xBD);
    oLeft -= 3;
    ++in;
    --inLeft;
    // Resets the converter's shift state after skipping the bad byte.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  out.resize(size_t(o - out.data()));
  return out;
}

std::string decodeText(const std::string& bytes, Encoding enc) {
  if (isAscii(bytes)) return bytes;
  switch (enc) {
    case Encoding::Utf8:
      if (isValidUtf8(bytes)) return bytes;
      return decodeWith(bytes, "UTF-8");
    case Encoding::Cp932: return sjisToUtf8(bytes);
    case Encoding::Cp1252: return decodeWith(bytes, "CP1252");
    default: return decodeWith(bytes, "CP1252");
  }
}

std::string utf16leToUtf8(const std::string& b) {
  std::string out;
  // A trailing odd byte is ignored. A high surrogate pairs only with a following low one;
  // otherwise each unit goes to appendUtf8 alone, which replaces it.
  for (size_t i = 0; i + 1 < b.size(); i += 2) {
    char32_t u = char32_t(uint8_t(b[i])) | (char32_t(uint8_t(b[i + 1])) << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
      char32_t l = char32_t(uint8_t(b[i + 2])) | (char32_t(uint8_t(b[i + 3])) << 8);
      if (l >= 0xDC00 && l <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (l - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, u);
  }
  return out;
}

}  // namespace cad::formats
