/*
 * Derives everything shown for a length from its segments: formulas and totals in metres,
 * rectangle area and perimeter values, added trace and rectangle segments, per-segment number and
 * dimension labels, and the next free record number. Coordinates are divided by 1000 to give
 * metres, and rounding follows the plan's decimals settings. Labels and numbers are rebuilt from
 * the groups and records already in the document on each call, so they reflect the document as it
 * stands.
 */
#include "lengthspot/length/Lengths.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "area/edit/RoomDataEditDialog.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "cad/Geometry.h"
#include "cad/TextLayout.h"
#include "document/records/PackedRecords.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace lengthspot {

namespace {
using cad::Point2;

// Gives the distance along one axis in metres. For example, 3500 and 500 give 3.0, in either
// order.
double widthOf(double x1, double x2) { return std::abs(x2 - x1) / 1000; }

// Character size of the label kind from the user area (250 when unset).
double labelSize(const cad::Document& d, int key) {
  const double s = d.GetUserAreaInt(key);
  return s > 0 ? s : 250;
}

// Sets the current text style to a square character of the stored size with position code 4, the
// given frame and angle, and one colour for text, frame and line.
void setLabelStyle(cad::Document& d, int sizeKey, int16_t frame, double angle, int16_t color) {
  cad::TextStyle& ts = d.cur().ts;
  ts.height = ts.width = labelSize(d, sizeKey);
  ts.posCode = 4;
  ts.frameType = frame;
  ts.angle = angle;
  ts.textColor = ts.frameColor = color;
  d.SetLineColor(color);
}

// Numbers of the records of the groups on a layer (group element -> number).
template <class Record, class Reader>
std::vector<std::pair<int32_t, int32_t>> numbersOn(const cad::Document& plan, const char* layer, Reader read) {
  // Lists each group element on the layer whose record can be read, paired with its record number.
  // A missing layer gives an empty list.
  std::vector<std::pair<int32_t, int32_t>> out;
  const int n = plan.layerByName(layer);
  if (n < 0) return out;
  for (int32_t e : plan.LayerElements(n)) {
    const cad::Element* el = plan.DrawElement(e);
    Record r;
    if (el && el->type == cad::ElmType::Group && read(plan, e, r)) out.push_back({e, r.nNo});
  }
  return out;
}

std::vector<std::pair<int32_t, int32_t>> numbersOn(const cad::Document& plan, const char* layer) {
  // The Spot layer holds spot records, and any other layer is read as holding length records.
  if (std::string(layer) == engine::layer::Spot)
    return numbersOn<document::SpotRecord>(plan, layer, [](const cad::Document& d, int32_t e, document::SpotRecord& r) {
      return document::IO_GetSpotData(d, e, r);
    });
  return numbersOn<document::LengthRecord>(plan, layer, [](const cad::Document& d, int32_t e, document::LengthRecord& r) {
    return document::IO_GetLengthData(d, e, r);
  });
}

// Example: numbers 3 and 7 are in use. With a group counter of 5 the result is 8, and with a
// counter of 9 it is 10. With no records the result is counter + 1. Once 99999 is in use, the
// lowest number from 1 to 99998 that no group uses is returned, so with 1 and 2 taken the result
// is 3.
int32_t newNumber(const cad::Document& plan, const char* layer, int kind) {
  const auto used = numbersOn(plan, layer);
  const int32_t named = engine::groupCounters().get(kind);
  if (used.empty()) return named + 1;
  int32_t top = 0;
  std::set<int32_t> taken;
  for (const auto& [elm, no] : used) top = std::max(top, no), taken.insert(no);
  if (top == kMaxMeasureNo) {
    for (int32_t n = 1; n < kMaxMeasureNo; ++n)
      if (!taken.count(n)) return n;
  }
  return std::max(top, named) + 1;
}
}  // namespace

std::string formulaTerm(double v, int places) { return area::shortNumber(area::roundedValue(v, places)); }

// Example: segments of 1234 mm and 2345.6 mm, with length decimals 2 and formula decimals 3, give
// the formula "1.234+2.346". The total is 1.23 + 2.35 = 3.58, rounded again to clear floating
// residue. No segments give an empty formula and a total of 0.
LengthSum Partition_SumElements(const cad::Document& plan, const std::vector<int32_t>& segments) {
  const area::Decimals dec = area::decimalsOf(plan);
  LengthSum s;
  for (int32_t e : segments) {
    const double t = area::edgeLength(plan, e) / 1000;
    if (!s.formula.empty()) s.formula += '+';
    s.formula += formulaTerm(t, dec.lengCalc);
    s.total += area::roundedValue(t, dec.leng);
  }
  s.total = area::roundedValue(s.total, dec.leng);
  return s;
}

// Width and height are each rounded before they are multiplied, and the product itself is not
// rounded. Example: corners (0,0) and (2500,1200) give 2.5 × 1.2.
double XYtoAreaValue(const cad::Document& plan, double x1, double y1, double x2, double y2) {
  const int k = area::decimalsOf(plan).area;
  return area::roundedValue(widthOf(x1, x2), k) * area::roundedValue(widthOf(y1, y2), k);
}

std::string XYtoAreaFormula(const cad::Document& plan, double x1, double y1, double x2, double y2) {
  const int k = area::decimalsOf(plan).areaCalc;
  return formulaTerm(widthOf(x1, x2), k) + "*" + formulaTerm(widthOf(y1, y2), k);
}

double XYtoLengthValue(const cad::Document& plan, double x1, double y1, double x2, double y2) {
  const int k = area::decimalsOf(plan).leng;
  // Gives the perimeter from the rounded sides. Example: 2.5 m by 1.2 m gives 7.4, with the
  // formula "(2.5+1.2)*2".
  return area::roundedValue(widthOf(x1, x2), k) * 2 + area::roundedValue(widthOf(y1, y2), k) * 2;
}

std::string XYtoLengthFormula(const cad::Document& plan, double x1, double y1, double x2, double y2) {
  const int k = area::decimalsOf(plan).lengCalc;
  return "(" + formulaTerm(widthOf(x1, x2), k) + "+" + formulaTerm(widthOf(y1, y2), k) + ")*2";
}

std::vector<int32_t> addTraceSegments(cad::Document& doc, const std::vector<double>& x, const std::vector<double>& y,
                                      const std::vector<int16_t>& flags) {
  std::vector<int32_t> added;
  const size_t n = std::min(x.size(), y.size());
  for (size_t i = 0; i + 1 < n;) {
    int32_t e = 0;
    if (i < flags.size() && flags[i] != 0 && i + 2 < n) {
      e = doc.AddArc3Point(x[i], y[i], x[i + 1], y[i + 1], x[i + 2], y[i + 2]);
      i += 2;
    } else {
      e = doc.AddLine(x[i], y[i], x[i + 1], y[i + 1]);
      i += 1;
    }
    if (e) added.push_back(e);
    else diag::Com_ErrorLog("addTraceSegments AddLine MethodFail");
  }
  return added;
}

std::vector<int32_t> addRectangleSegments(cad::Document& doc, double x1, double y1, double x2, double y2) {
  // Sides that fail to be added are left out of the result.
  const double lines[4][4] = {{x1, y1, x2, y1}, {x2, y1, x2, y2}, {x1, y1, x1, y2}, {x1, y2, x2, y2}};
  std::vector<int32_t> added;
  for (const auto& l : lines)
    if (int32_t e = doc.AddLine(l[0], l[1], l[2], l[3])) added.push_back(e);
  return added;
}

std::vector<int32_t> Partition_Segments(const cad::Document& plan, const std::string& group) {
  std::vector<int32_t> out;
  for (int32_t m : plan.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = plan.DrawElement(m);
    if (e && (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc)) out.push_back(m);
  }
  return out;
}

// Old text members are deleted first, so repeated calls never stack labels. A group without
// segments keeps no labels and returns 0.
int Draw_PartitionLabels(cad::CadControl& view, const std::string& group, std::vector<int32_t>* numberLabels) {
  cad::Document& d = view.doc();
  std::vector<int32_t> texts;
  for (int32_t m : d.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = d.DrawElement(m);
    if (e && (e->type == cad::ElmType::String || e->type == cad::ElmType::Text)) texts.push_back(m);
  }
  if (!texts.empty()) d.Delete(texts);
  if (numberLabels) numberLabels->clear();
  const std::vector<int32_t> segs = Partition_Segments(d, group);
  if (segs.empty()) return 0;

  const int lengCalc = area::decimalsOf(d).lengCalc;
  const std::string oldGroup = d.currentGroup();
  d.PushAttr();
  // The first segment's attributes and the length's group apply to every label, and both are
  // restored at the end.
  d.SetElmAttr(segs[0]);
  d.SetCurrentGroup(group);
  for (size_t i = 0; i < segs.size(); ++i) {
    const cad::Element* e = d.DrawElement(segs[i]);
    // Each label takes the colour of its own segment. This is why restyling a length is followed
    // by relabelling.
    const int16_t color = e->attr.color;
    const int16_t no = int16_t(i + 1);
    double a = 0, len = area::edgeLength(d, segs[i]);
    Point2 numberAt, dimAt;
    // Both text heights are measured before placing, so each label can sit half its own height off
    // the segment's midpoint.
    engine::Com_SetLayer(view, engine::layer::PartitionNumber);
    setLabelStyle(d, engine::ua::kLengthNumberTextSize, 5, 0, color);
    const double hn = area::Area_GetTextHeight(view);
    setLabelStyle(d, engine::ua::kLengthDimTextSize, 0, 0, color);
    const double hd = area::Area_GetTextHeight(view);
    if (e->type == cad::ElmType::Line) {
      double x1, y1, x2, y2;
      d.GetLineData(segs[i], x1, y1, x2, y2);
      a = cad::GetVectAngle(x2 - x1, y2 - y1);
      // For a line, the number and the dimension sit on opposite sides of the midpoint, at right
      // angles to the line.
      const Point2 m = cad::GetAngPos(x1, y1, a, len / 2);
      numberAt = cad::GetAngPos(m.x, m.y, a - 90, hn / 2);
      dimAt = cad::GetAngPos(m.x, m.y, a + 90, hd / 2);
    } else {
      double cx, cy, r, s, en;
      d.GetArcData(segs[i], cx, cy, r, s, en);
      // An arc that crosses 0° is unwrapped first. For example, start 350 and end 10 become 350
      // and 370, so the midpoint is 360, not 180.
      if (en < s) en += 360;
      const double mid = s + (en - s) / 2;
      // The number goes just inside the radius and the dimension just outside. The text angle is
      // the tangent at the midpoint.
      numberAt = cad::GetAngPos(cx, cy, mid, r - hn / 2);
      dimAt = cad::GetAngPos(cx, cy, mid, r + hd / 2);
      a = mid + 90;
    }
    d.SetUserAreaInt(segs[i], 0, no);

    // The number style is set again because the measuring above left the dimension style current.
    setLabelStyle(d, engine::ua::kLengthNumberTextSize, 5, 0, color);
    const int32_t numberLabel = d.AddString(numberAt.x, numberAt.y, std::to_string(no));
    if (numberLabel) {
      d.SetUserAreaInt(numberLabel, 0, no);
      if (numberLabels) numberLabels->push_back(numberLabel);
    }
    // The layer switch for the dimension label is undone after it, so it doesn't leak into the
    // rest of the loop.
    d.PushAttr();
    engine::Com_SetLayer(view, engine::layer::PartitionDim);
    setLabelStyle(d, engine::ua::kLengthDimTextSize, 0, cad::uprightTextAngle(a), color);
    const int32_t dim = d.AddString(dimAt.x, dimAt.y, area::numberText(len / 1000, lengCalc));
    if (dim) d.SetUserAreaInt(dim, 0, no);
    d.PopAttr();
  }
  d.PopAttr();
  d.SetCurrentGroup(oldGroup);
  return int(segs.size());
}

int32_t Din_GetNewPartitionNo(const cad::Document& plan) {
  return newNumber(plan, engine::layer::Partition, engine::kGroupPartition);
}

int32_t Din_GetNewSpotNo(const cad::Document& plan) { return newNumber(plan, engine::layer::Spot, engine::kGroupSpot); }

// self is skipped so a record can keep its own number. A new length passes 0 because it has no
// group element yet.
bool measureNumberInUse(const cad::Document& plan, const char* layer, int32_t n, int32_t self) {
  for (const auto& [elm, no] : numbersOn(plan, layer))
    if (elm != self && no == n) return true;
  return false;
}

}  // namespace lengthspot
