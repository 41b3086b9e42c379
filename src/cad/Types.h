#pragma once
// Basic value types of the drawing engine.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <limits>

namespace cad {

// Element type codes, as every caller and the file format number them.
enum class ElmType : int16_t {
  None = 0,
  Point = 1,
  Line = 2,
  Circle = 3,
  Arc = 4,
  Poly = 5,
  Ellipse = 6,
  EllipseArc = 7,
  Bezier = 8,
  Dimension = 9,
  Text = 10,
  String = 11,
  Part = 12,
  PartDef = 13,
  Bitmap = 14,
  Hatch = 15,
  Group = 16,
  Paint = 17,
  Spline = 18,
  Meta = 19,
};
constexpr int kElmTypeMax = 19;
constexpr int kLayerCount = 256;
constexpr int kPaletteSize = 32;

struct Point2 {
  double x = 0, y = 0;
  friend bool operator==(const Point2&, const Point2&) = default;
};

struct Box {
  double x1 = std::numeric_limits<double>::infinity();
  double y1 = std::numeric_limits<double>::infinity();
  double x2 = -std::numeric_limits<double>::infinity();
  double y2 = -std::numeric_limits<double>::infinity();

  bool valid() const { return x1 <= x2 && y1 <= y2; }
  void add(double x, double y) {
    x1 = std::min(x1, x); y1 = std::min(y1, y);
    x2 = std::max(x2, x); y2 = std::max(y2, y);
  }
  void add(const Point2& p) { add(p.x, p.y); }
  void add(const Box& b) { if (b.valid()) { add(b.x1, b.y1); add(b.x2, b.y2); } }
  bool intersects(const Box& b) const {
    return valid() && b.valid() && x1 <= b.x2 && b.x1 <= x2 && y1 <= b.y2 && b.y1 <= y2;
  }
  bool contains(double x, double y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  Box inflated(double d) const { return valid() ? Box{x1 - d, y1 - d, x2 + d, y2 + d} : *this; }
  double width() const { return valid() ? x2 - x1 : 0; }
  double height() const { return valid() ? y2 - y1 : 0; }
};

// An extent in single precision, rounded outwards (a box that holds the exact one).
struct FloatBox {
  float x1 = std::numeric_limits<float>::infinity();
  float y1 = std::numeric_limits<float>::infinity();
  float x2 = -std::numeric_limits<float>::infinity();
  float y2 = -std::numeric_limits<float>::infinity();

  static float down(double v) {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (!(v <= double(kMax))) return v != v ? std::numeric_limits<float>::infinity() : kMax;
    if (v < -double(kMax)) return -std::numeric_limits<float>::infinity();
    float f = float(v);
    return double(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
  }
  static float up(double v) {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (!(v >= -double(kMax))) return v != v ? -std::numeric_limits<float>::infinity() : -kMax;
    if (v > double(kMax)) return std::numeric_limits<float>::infinity();
    float f = float(v);
    return double(f) < v ? std::nextafter(f, std::numeric_limits<float>::infinity()) : f;
  }
  static FloatBox around(const Box& b) {
    if (!b.valid()) return {};
    return {down(b.x1), down(b.y1), up(b.x2), up(b.y2)};
  }
  Box box() const { return x1 <= x2 && y1 <= y2 ? Box{x1, y1, x2, y2} : Box{}; }
};

// The attributes every element carries (colour first, layer last, as GetAttr/SetAttr order them).
struct Attr {
  int16_t color = 0;      // palette number 0..31
  int16_t lineType = 0;   // line-type index 0..31
  int16_t lineWidth = 0;  // line-width index 0..255
  int16_t layer = 0;      // 0..255
  friend bool operator==(const Attr&, const Attr&) = default;
};

// RGB as 0x00BBGGRR is avoided: colours are plain 0xRRGGBB everywhere in the engine.
using Rgb = uint32_t;
constexpr Rgb rgb(int r, int g, int b) { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b); }
constexpr int rgbRed(Rgb c) { return (c >> 16) & 0xff; }
constexpr int rgbGreen(Rgb c) { return (c >> 8) & 0xff; }
constexpr int rgbBlue(Rgb c) { return c & 0xff; }

}  // namespace cad
