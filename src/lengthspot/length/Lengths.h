#pragma once
// Lengths in the plan: a named group "_M"n of line and arc segments on the layer "Partition" with a
// number label ("PartitionNumber") and a dimension label ("PartitionDim") per segment, and the
// length record on the group element. Here: the terms and totals of segments, the rectangle
// conversions, the labels and the next free number.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace lengthspot {

// A number rounded half up to `places` decimals and written in its shortest form ("1.5", "3").
std::string formulaTerm(double v, int places);

// Formula and total of segments in order: one term per segment (its length in metres rounded by
// the length-formula decimals) joined by "+"; the total is the sum of the lengths each rounded by
// the length decimals, rounded once more.
struct LengthSum {
  std::string formula;
  double total = 0;
};
LengthSum Partition_SumElements(const cad::Document& plan, const std::vector<int32_t>& segments);

// The rectangle with corners (x1, y1), (x2, y2) in mm: w and h in metres rounded by the area,
// area-formula, length and length-formula decimals.
double XYtoAreaValue(const cad::Document& plan, double x1, double y1, double x2, double y2);
std::string XYtoAreaFormula(const cad::Document& plan, double x1, double y1, double x2, double y2);
double XYtoLengthValue(const cad::Document& plan, double x1, double y1, double x2, double y2);
std::string XYtoLengthFormula(const cad::Document& plan, double x1, double y1, double x2, double y2);

// Adds the segments of a traced run with the current attributes and group: entries as the point
// capture gives them (an entry with flag 1 starts an arc through the next entry to the one after).
std::vector<int32_t> addTraceSegments(cad::Document& doc, const std::vector<double>& x, const std::vector<double>& y,
                                      const std::vector<int16_t>& flags);
// Adds the four sides of the rectangle with corners (x1, y1), (x2, y2): top and bottom run left to
// right, the sides bottom to top of the first corner's row.
std::vector<int32_t> addRectangleSegments(cad::Document& doc, double x1, double y1, double x2, double y2);

// Line and arc members of a group, in group order.
std::vector<int32_t> Partition_Segments(const cad::Document& plan, const std::string& group);

// Replaces the labels of the length: every text of the group is deleted, then each segment gets
// its number (framed) and its length. Segments and labels carry the segment number in user-data
// integer 0. Returns the segment count; numberLabels receives the number labels.
int Draw_PartitionLabels(cad::CadControl& view, const std::string& group, std::vector<int32_t>* numberLabels = nullptr);

// Next free number of a length ("Partition") or spot set ("Spot"): above both the highest number
// in use and the count of groups of the kind named since the program started; once 99999 is in
// use, the lowest number from 1 that no group of the layer uses.
inline constexpr int32_t kMaxMeasureNo = 99999;
int32_t Din_GetNewPartitionNo(const cad::Document& plan);
int32_t Din_GetNewSpotNo(const cad::Document& plan);
// Whether a group on the layer other than the group element `self` carries number n.
bool measureNumberInUse(const cad::Document& plan, const char* layer, int32_t n, int32_t self);

}  // namespace lengthspot
