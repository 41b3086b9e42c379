#include "cad/formats/DxfPairs.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace cad::formats::dxf {

bool PairReader::line(std::string_view& out) {
  if (pos_ >= text_.size()) return false;
  // Lines are mostly a few characters long: one plain scan finds the line end and a NUL byte.
  const char* b = text_.data() + pos_;
  const char* end = text_.data() + text_.size();
  const char* q = b;
  const char* nul = nullptr;
  for (; q < end && *q != '\n'; ++q)
    if (*q == '\0' && !nul) nul = q;
  size_t len = size_t(q - b);
  pos_ += q < end ? len + 1 : len;
  if (nul) len = size_t(nul - b);
  while (len > 0 && (b[len - 1] == '\r' || b[len - 1] == '\n')) --len;
  out = {b, len};
  return true;
}

bool PairReader::next(Pair& p) {
  std::string_view c;
  size_t start = pos_;
  if (!line(c) || !line(p.value)) return false;
  p.raw = text_.substr(start, pos_ - start);
  size_t i = 0, e = c.size();
  while (i < e && (c[i] == ' ' || c[i] == '\t')) ++i;
  while (e > i && (c[e - 1] == ' ' || c[e - 1] == '\t')) --e;
  bool neg = i < e && c[i] == '-';
  if (neg) ++i;
  if (i == e || e - i > 9) return false;
  int v = 0;
  for (; i < e; ++i) {
    if (c[i] < '0' || c[i] > '9') return false;
    v = v * 10 + (c[i] - '0');
  }
  p.code = neg ? -v : v;
  return true;
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The characters a C++ stream takes for a floating-point number (sign, digits, one decimal
// point, an exponent after a digit), then converted as a whole: a stray exponent letter without
// digits makes the whole value 0, exactly like the stream extraction the library uses.
double realValue(std::string_view v) {
  size_t i = 0, n = v.size();
  while (i < n && isBlank(v[i])) ++i;
  // The usual case, a plain number in place: converted where it stands when the conversion ends
  // at a character that could not continue a number (so nothing below would read further).
  {
    const size_t k = i + (i < n && v[i] == '+' ? 1 : 0);
    const size_t m = k + (k == i && k < n && v[k] == '-' ? 1 : 0);  // a sign, then a digit or a point
    if (m < n && (isDigit(v[m]) || v[m] == '.')) {
      double out = 0;
      auto r = std::from_chars(v.data() + k, v.data() + n, out);
      const char* stop = r.ptr;
      const bool ended = stop == v.data() + n || !(isDigit(*stop) || *stop == '.' || *stop == ',' || *stop == 'e' ||
                                                   *stop == 'E' || *stop == '+' || *stop == '-');
      if (r.ec == std::errc() && ended) return out;
    }
  }
  char buf[80];
  std::string big;
  size_t len = 0;
  auto put = [&](char c) {
    if (len < sizeof buf) buf[len] = c;
    else {
      if (big.empty()) big.assign(buf, len);
      big += c;
    }
    ++len;
  };
  if (i < n && (v[i] == '+' || v[i] == '-')) put(v[i++]);
  bool mantissa = false, dec = false, sci = false;
  // Leading zeros: one is kept.
  while (i < n && v[i] == '0') {
    if (!mantissa) put('0');
    mantissa = true;
    ++i;
  }
  while (i < n) {
    char c = v[i];
    if ((c == '.' || c == ',') && !dec && !sci) {
      put('.');
      dec = true;
    } else if (isDigit(c)) {
      put(c);
      mantissa = true;
    } else if ((c == 'e' || c == 'E') && !sci && mantissa) {
      put('e');
      sci = true;
      if (i + 1 < n && (v[i + 1] == '+' || v[i + 1] == '-')) put(v[++i]);
    } else {
      break;
    }
    ++i;
  }
  if (len == 0) return 0;
  const char* s = len <= sizeof buf ? buf : big.data();
  const char* end = s + len;
  const char* from = s[0] == '+' ? s + 1 : s;
  double out = 0;
  auto r = std::from_chars(from, end, out);
  if (r.ec == std::errc() && r.ptr == end && from != end && !(s[0] == '+' && (*from == '-' || *from == '+')))
    return out;
  // Not a complete number, or out of range: the C library decides, as the stream does.
  std::string z(s, len);
  char* stop = nullptr;
  double d = std::strtod(z.c_str(), &stop);
  if (stop == z.c_str() || *stop != '\0') return 0;
  if (d == std::numeric_limits<double>::infinity()) return std::numeric_limits<double>::max();
  if (d == -std::numeric_limits<double>::infinity()) return -std::numeric_limits<double>::max();
  return d;
}

int intValue(std::string_view v, int base) {
  size_t i = 0, n = v.size();
  while (i < n && isBlank(v[i])) ++i;
  if (base == 10) {
    bool neg = false;
    size_t k = i;
    if (k < n && (v[k] == '+' || v[k] == '-')) neg = v[k++] == '-';
    long long x = 0;
    size_t digits = 0;
    while (k < n && isDigit(v[k]) && digits < 18) {
      x = x * 10 + (v[k++] - '0');
      ++digits;
    }
    if (k >= n || !isDigit(v[k])) return int(static_cast<long>(neg ? -x : x));
  }
  std::string z(v.substr(i));
  return int(std::strtol(z.c_str(), nullptr, base));
}

}  // namespace cad::formats::dxf
