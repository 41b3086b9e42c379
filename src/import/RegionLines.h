#pragma once
// Filling the scratch control that the region tracer walks in: the line elements of a drawing,
// cleaned so that the walk sees one line per wall face and a junction wherever two faces meet.
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "cad/Document.h"

namespace import {

// The line type of construction lines, which are never walls.
constexpr int16_t kAuxiliaryLineType = 9;
// Line ends that miss each other by less than this still meet (drawing units).
constexpr double kRegionGapTol = 0.01;

struct RegionLinesInfo {
  int lines = 0;       // line elements taken from the drawing
  int kept = 0;        // lines in the scratch control
  int dropped = 0;     // zero-length, not finite or out of range
  int joined = 0;      // duplicates and collinear pieces joined into a neighbour
};

// Replaces the contents of `scratch` with the visible line elements of `src` on visible layers
// (on the named layers only, when `layers` is not empty; names compare without regard to case),
// auxiliary (construction) lines left out. Lines shorter than the gap tolerance or with
// coordinates beyond 10^12 are dropped; duplicates and collinear pieces that overlap or touch
// become one line; every line is lengthened at both ends by half the gap tolerance, so that ends
// meeting within the tolerance cross. Unknown layer names are listed in `unknown`.
RegionLinesInfo Region_LoadLines(const cad::Document& src, const std::vector<std::string>& layers,
                                 cad::CadControl& scratch, std::vector<std::string>* unknown = nullptr);

// The same from bare segments (tests, benchmarks, the fuzz target).
struct Segment {
  cad::Point2 a, b;
};
RegionLinesInfo Region_LoadSegments(const std::vector<Segment>& segs, cad::CadControl& scratch);

// The lines Region_LoadLines takes from a drawing, as segments (to be worked on before loading).
std::vector<Segment> Region_LineSegments(const cad::Document& src, const std::vector<std::string>& layers,
                                         std::vector<std::string>* unknown = nullptr);

}  // namespace import
