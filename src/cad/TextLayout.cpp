/*
 * Lays out text elements. utf8ToU32 decodes the string, and measureText splits it at line feeds
 * and sizes each line by counting half-width and full-width cells. anchorOffset shifts that block
 * for one of nine anchor positions. textQuad and textExtent turn the result by the text angle
 * around the element's first point. uprightTextAngle maps an angle to one that keeps the text from
 * reading upside down.
 */
#include "cad/TextLayout.h"

#include <cmath>

#include "cad/Geometry.h"

namespace cad {

// Every code point below U+0370, and the half-width katakana U+FF61 to U+FF9F, take half a cell;
// all others take a full cell.
bool isHalfWidth(char32_t c) {
  return c < 0x0370 || (c >= 0xFF61 && c <= 0xFF9F);
}

std::u32string utf8ToU32(const std::string& s) {
  std::u32string out;
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    char32_t cp;
    int len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; len = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; len = 3; }
    else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
    else { out.push_back(0xFFFD); ++i; continue; }
    // A sequence cut off by the end of the string yields one U+FFFD and ends decoding.
    if (i + len > n) { out.push_back(0xFFFD); break; }
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = s[i + k];
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3f);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // On a bad continuation byte only the lead byte is skipped, so the next byte is decoded on its
    // own.
    i += ok ? len : 1;
  }
  return out;
}

TextMetrics measureText(const std::string& text, const TextStyle& ts) {
  TextMetrics m;
  // A width of zero or less falls back to the height, giving square full-width cells.
  double cell = ts.width > 0 ? ts.width : ts.height;
  std::u32string all = utf8ToU32(text);
  std::u32string cur;
  auto flush = [&] {
    double w = 0;
    for (char32_t c : cur) w += isHalfWidth(c) ? cell / 2 : cell;
    m.lines.push_back(cur);
    m.lineWidths.push_back(w);
    m.width = std::max(m.width, w);
    cur.clear();
  };
  for (char32_t c : all) {
    if (c == U'\r') continue;
    if (c == U'\n') flush(); else cur.push_back(c);
  }
  // This final flush always runs, so empty text gives one line of width 0 and n is at least 1,
  // which keeps n - 1 from wrapping.
  flush();
  size_t n = m.lines.size();
  // Example: three lines of height 10 take 10 × (3 + 2 × kLineGap).
  m.height = ts.height * (double(n) + kLineGap * double(n - 1));
  return m;
}

Point2 anchorOffset(const TextMetrics& m, int posCode) {
  // posCode 0 to 8 forms a 3×3 grid with col = code % 3 and row = code / 3. Each step moves the
  // block back by half its width or height, so code 4 shifts it by half of each. Codes out of
  // range act as 0.
  if (posCode < 0 || posCode > 8) posCode = 0;
  int col = posCode % 3, row = posCode / 3;
  return {-m.width * col / 2.0, -m.height * row / 2.0};
}

std::array<Point2, 4> textQuad(const Element& e) {
  Point2 anchor = e.pts.empty() ? Point2{} : e.pts[0];
  TextMetrics m = measureText(e.text, e.ts);
  Point2 o = anchorOffset(m, e.ts.posCode);
  double c = std::cos(e.ts.angle * kPi / 180), s = std::sin(e.ts.angle * kPi / 180);
  // Rotates a point of the block by the text angle about the anchor.
  auto at = [&](double x, double y) { return Point2{anchor.x + x * c - y * s, anchor.y + x * s + y * c}; };
  return {at(o.x, o.y), at(o.x + m.width, o.y), at(o.x + m.width, o.y + m.height), at(o.x, o.y + m.height)};
}

bool isBlankText(const std::string& text) {
  for (char32_t c : utf8ToU32(text))
    if (c != U' ' && c != U'\u3000') return false;
  return true;
}

Box textExtent(const Element& e) {
  Box box;
  const auto q = textQuad(e);
  for (const Point2& p : q) box.add(p);
  // With no frame, or text of only ASCII or ideographic spaces, the box of the plain quad is
  // returned.
  if (e.ts.frameType == 0 || isBlankText(e.text)) return box;
  const double mg = e.ts.height * kFrameMargin;
  const TextMetrics m = measureText(e.text, e.ts);
  // Frame type 5 is bounded as a circle around the quad's centre, of radius half the diagonal plus
  // the margin.
  if (e.ts.frameType == 5) {
    const double r = std::hypot(m.width, m.height) / 2 + mg;
    const Point2 c{(q[0].x + q[2].x) / 2, (q[0].y + q[2].y) / 2};
    return Box{c.x - r, c.y - r, c.x + r, c.y + r};
  }
  // Any other frame follows the box, the margin outside it, turned with the text.
  const Point2 anchor = e.pts.empty() ? Point2{} : e.pts[0];
  const Point2 o = anchorOffset(m, e.ts.posCode);
  const double a = e.ts.angle * kPi / 180, c = std::cos(a), s = std::sin(a);
  Box framed;
  for (double x : {o.x - mg, o.x + m.width + mg})
    for (double y : {o.y - mg, o.y + m.height + mg}) framed.add(anchor.x + x * c - y * s, anchor.y + x * s + y * c);
  return framed;
}

double uprightTextAngle(double deg) {
  // Rounds to whole degrees; 359.6 rounds to 360, which wraps to 0.
  double r = std::round(normAngle(deg));
  if (r >= 360) r -= 360;
  // Within 1° of 180 gives 0, and within 1° of 270 gives 90. Angles strictly between 91 and 269
  // turn by 180, so 200 gives 20.
  if (std::abs(r - 180) <= 1) return 0;
  if (std::abs(r - 270) <= 1) return 90;
  if (r > 91 && r < 269) return normAngle(r + 180);
  return r;
}

}  // namespace cad
