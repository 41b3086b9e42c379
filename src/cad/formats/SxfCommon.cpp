/*
 * Holds the predefined SXF colour, line-type and width tables with lookups between their 1-based
 * codes, names and this program's line types. chainSegments joins line, polyline and arc elements
 * into one bulged polyline, building it point by point through addPt and choosing each later
 * segment's direction from the last point already added.
 */
#include "cad/formats/SxfCommon.h"

#include <algorithm>
#include <cmath>

#include "cad/Geometry.h"
#include "cad/formats/Palette.h"

namespace cad::formats::sxf {

// Code n is entry n-1; colourCode returns the index plus one.
const PreColour kColours[16] = {
    {"black", rgb(0, 0, 0)},          {"red", rgb(255, 0, 0)},         {"green", rgb(0, 255, 0)},
    {"blue", rgb(0, 0, 255)},         {"yellow", rgb(255, 255, 0)},    {"magenta", rgb(255, 0, 255)},
    {"cyan", rgb(0, 255, 255)},       {"white", rgb(255, 255, 255)},   {"deeppink", rgb(192, 0, 128)},
    {"brown", rgb(192, 128, 64)},     {"orange", rgb(255, 128, 0)},    {"lightgreen", rgb(128, 192, 128)},
    {"lightblue", rgb(0, 128, 255)},  {"lavender", rgb(128, 64, 255)}, {"lightgray", rgb(192, 192, 192)},
    {"darkgray", rgb(128, 128, 128)}};

const char* const kFonts[15] = {"continuous",
                                "dashed",
                                "dashed spaced",
                                "long dashed dotted",
                                "long dashed double-dotted",
                                "long dashed triplicate-dotted",
                                "dotted",
                                "chain",
                                "chain double dash",
                                "dashed dotted",
                                "double-dashed dotted",
                                "dashed double-dotted",
                                "double-dashed double-dotted",
                                "dashed triplicate-dotted",
                                "double-dashed triplicate-dotted"};

const double kStdWidths[9] = {0.13, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.4, 2.0};

namespace {
// Indexed by line-type code minus one; kTypeToFont goes the other way, indexed by our line type.
const int16_t kFontToType[15] = {0, 1, 8, 2, 3, 3, 4, 6, 7, 2, 2, 3, 3, 3, 3};
const int kTypeToFont[10] = {1, 2, 4, 5, 7, 0, 8, 9, 3, 0};

// Points within 1e-6 on both axes count as one, which is how touching segment ends are merged.
bool near(Point2 a, Point2 b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }
double dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

int16_t typeOfFont(int code) { return code >= 1 && code <= 15 ? kFontToType[code - 1] : 0; }

int fontCode(const std::string& name) {
  for (int i = 0; i < 15; ++i)
    if (name == kFonts[i]) return i + 1;
  return 0;
}

int fontOfType(int16_t type) { return type >= 0 && type < 10 ? kTypeToFont[type] : 0; }

int colourCode(const std::string& name) {
  for (int i = 0; i < 16; ++i)
    if (name == kColours[i].name) return i + 1;
  return 0;
}

int16_t paletteColour(const Palette& pal, Rgb c) {
  // Pure white is looked up as black, so a white SXF colour lands on the palette entry nearest to
  // black.
  return nearestPaletteColor(pal, c == rgb(255, 255, 255) ? rgb(0, 0, 0) : c);
}

bool chainSegments(const std::vector<Element>& segs, Element& out) {
  out.type = ElmType::Poly;
  out.pts.clear();
  out.bulges.clear();
  // Adds a vertex with the bulge of the edge leaving it. A point repeating the last one is
  // dropped, but a nonzero bulge it carries replaces the last bulge, so an arc starting where a
  // line ended keeps its curve.
  auto addPt = [&](Point2 p, double bulge) {
    if (!out.pts.empty() && near(out.pts.back(), p)) {
      if (bulge != 0 && !out.bulges.empty()) out.bulges.back() = bulge;
      return;
    }
    out.pts.push_back(p);
    out.bulges.push_back(bulge);
  };
  for (const auto& e : segs) {
    if ((e.type == ElmType::Line || e.type == ElmType::Poly) && !e.pts.empty()) {
      std::vector<Point2> p = e.pts;
      std::vector<double> b = e.bulges;
      b.resize(p.size(), 0);
      if (!out.pts.empty()) {
        Point2 last = out.pts.back();
        // The first segment keeps its stored direction; later ones are flipped when their end lies
        // nearer the chain's last point than their start.
        if (dist(p.back(), last) < dist(p.front(), last)) {
          // Walked backwards, an edge's bulge moves to its other end and changes sign.
          std::reverse(p.begin(), p.end());
          std::vector<double> rb(b.size(), 0);
          // Example: points A, B, C with bulges 0.5, 0, 0 become C, B, A with 0, -0.5, 0.
          for (size_t i = 0; i + 1 < b.size(); ++i) rb[b.size() - 2 - i] = -b[i];
          b = std::move(rb);
        }
      }
      for (size_t i = 0; i < p.size(); ++i) addPt(p[i], b[i]);
    } else if (e.type == ElmType::Arc && !e.pts.empty()) {
      Point2 a = arcPoint(e.pts[0], e.r, e.a1), z = arcPoint(e.pts[0], e.r, e.a2);
      double sweep = arcSweep(e.a1, e.a2);
      bool rev = false;
      if (!out.pts.empty()) {
        Point2 last = out.pts.back();
        rev = dist(z, last) < dist(a, last);
      }
      // The bulge is the tangent of a quarter of the sweep: 180 degrees gives tan(45°) = 1. A
      // reversed arc takes the negated value and starts from its end point.
      double bulge = std::tan(sweep * kPi / 180 / 4) * (rev ? -1 : 1);
      addPt(rev ? z : a, bulge);
      addPt(rev ? a : z, 0);
    } else {
      return false;
    }
  }
  // Empty input, or ends that all merged into one point.
  if (out.pts.size() < 2) return false;
  // The final vertex leaves no edge, so its bulge is zeroed; a chain without any curve drops the
  // bulge list altogether.
  out.bulges.back() = 0;
  if (std::all_of(out.bulges.begin(), out.bulges.end(), [](double b) { return b == 0; })) out.bulges.clear();
  return true;
}

}  // namespace cad::formats::sxf
