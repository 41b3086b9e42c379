#pragma once
// One drawing element. A flat value type: every kind uses the fields it needs, so that copying an
// element for undo, saving it and indexing it stay one simple routine each.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Types.h"

namespace cad {

// Text settings of string, text and dimension elements (and the current ones of a document).
struct TextStyle {
  std::string font = "ＭＳ　ゴシック";
  double width = 0;      // character width in drawing units (0 = proportional to height)
  double height = 100;   // character height in drawing units
  double angle = 0;      // degrees, counter-clockwise
  int16_t posCode = 0;   // 0..8: 3x3 grid, 0 bottom-left, 4 centre, 8 top-right
  int16_t frameType = 0; // 0 none, 1 square, 4 oval, 5 framed number
  bool frameFixed = false;
  int16_t textColor = 0;
  int16_t frameColor = 0;
  int16_t arrowColor = 0;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct Element {
  int32_t no = 0;
  ElmType type = ElmType::None;
  Attr attr;
  bool visible = true;
  int32_t group = 0;   // number of the group element this element belongs to, 0 = none
  double z = 0;        // drawing order: higher is in front

  // Geometry. Point: pts[0]. Line: pts[0..1]. Circle/Arc/Ellipse: pts[0] = centre.
  // Poly/Spline/Bezier: vertices. Hatch/Paint: closed boundary (bulges per edge, may be empty).
  // Bitmap: pts[0] image bottom-left, pts[1] bottom-right, pts[2] top-left (any affine placement).
  // Dimension: pts[0], pts[1] measured points, pts[2] text position. String: 1 point, or 2 for a
  // leader text (pts[1] = arrow point). Part: pts[0] insertion point.
  std::vector<Point2> pts;
  std::vector<double> bulges;  // Hatch/Paint/Poly boundary arcs: tan(sweep/4) of edge i -> i+1
  double r = 0;       // radius (circle, arc), x radius (ellipse)
  double r2 = 0;      // y radius (ellipse)
  double a1 = 0;      // start angle, degrees counter-clockwise (arc, ellipse arc)
  double a2 = 0;      // end angle; a2 < a1 wraps through 0
  double rot = 0;     // rotation in degrees (ellipse, part, hatch pattern angle)
  double scale = 1;   // part scale, hatch pattern scale
  Point2 base;        // hatch pattern base point
  int32_t kind = 0;   // dimension kind, part flag, image id of a bitmap
  std::string name;   // group name, part name, hatch pattern name
  std::string text;   // string text (UTF-8, lines separated by '\n'), dimension text
  TextStyle ts;       // string and dimension text settings
  Rgb fillRgb = 0;    // paint: direct colour when hasRgb
  bool hasRgb = false;
  std::vector<int32_t> members;   // group: member element numbers in group order
  std::vector<uint8_t> userData;  // byte-addressed user data

  friend bool operator==(const Element&, const Element&) = default;
};

// Extent of an element's geometry (text boxes use an estimated glyph box; see Geometry).
Box elementBox(const Element& e);

}  // namespace cad
