/*
 * Registers two corner-edit handlers for takeoff items measured in the plan: one for area items
 * drawn as closed outlines and one for line items. After a corner edit each handler checks that
 * the item's formula still matches how it was traced. If it matches, the handler redraws the
 * item's elements, rebuilds its formulas and values, and writes the record. A rebuild returns an
 * empty string on success, kItemFormulaEdited when the stored formula no longer matches the
 * geometry, kItemFormulaFull when a new formula is too long for its field, and kCornerUnreadable
 * for the remaining failures.
 */
#include "finish/ItemCorners.h"

#include <algorithm>
#include <cmath>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/vertex/CornerItems.h"
#include "area/vertex/RoomCorners.h"
#include "cad/TextCodec.h"
#include "document/records/TakeoffRecords.h"
#include "document/settings/MasterFile.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"
#include "finish/FinishMaster.h"
#include "finish/GatherTrace.h"
#include "finish/GatherValues.h"

namespace finish {

namespace {

// A formula that does not evaluate gives 0.
double valueOf(const std::string& formula, int places) {
  double v = 0;
  if (!engine::Calc_GetCalcValue(formula, engine::CalcModeArea, v)) return 0;
  return area::roundedValue(v, places);
}

// The value of the item's kind is the formula's value as the result dialog confirms it: rounded
// to the dialog's places, as a traced item stores it.
void confirmValue(document::GatherRecord& rec, int places) {
  const FinishMaster master = FinishMaster::parse(document::masterLines());
  // Only the value of the item's kind is rounded to the places passed in, which overrides the
  // rounding the caller gave that value just before; Count items keep both values.
  switch (master.valueKind(rec.cPotionCode, rec.cFinishCode)) {
    case ValueKind::Area: rec.dArea = valueOf(rec.cFormulaArea, places); break;
    case ValueKind::Length: rec.dLength = valueOf(rec.cFormulaLength, places); break;
    case ValueKind::Count: break;
  }
}

bool fits(const std::string& formula) { return cad::sjisLength(formula) <= area::kFormulaFieldBytes; }

bool readRecord(const cad::Document& doc, const std::string& group, document::GatherRecord& rec) {
  const int32_t g = doc.GroupElement(group);
  return g && document::IO_GetGatherData(doc, g, rec);
}

// Items measured in the development keep their outlines as points in the record.
bool planItem(const cad::Document& doc, const std::string& group) {
  document::GatherRecord rec;
  return readRecord(doc, group, rec) && rec.pts.empty();
}

bool isText(const cad::Element* e) {
  return e && (e->type == cad::ElmType::String || e->type == cad::ElmType::Text);
}

class AreaItemCorners : public area::CornerKind {
 public:
  const char* layer() const override { return engine::layer::Area; }
  bool outline() const override { return true; }
  bool owns(const cad::Document& doc, const std::string& group) const override { return planItem(doc, group); }
  bool read(const cad::CadControl& view, const std::string& group, area::CornerSegs& segs) const override {
    return area::readOutlineSegs(view, group, segs) && !area::closedPieces(segs).empty();
  }

  std::string rebuild(cmd::ViewWindowModel& form, const std::string& group, const area::CornerSegs& before,
                      const area::CornerSegs& after) const override {
    cad::CadControl& plan = form.CBView;
    cad::Document& doc = plan.doc();
    document::GatherRecord rec;
    const std::vector<area::CornerSegs> was = area::closedPieces(before), now = area::closedPieces(after);
    // The pieces before and after must correspond one to one, so an edit that merges or splits
    // pieces is refused.
    if (!readRecord(doc, group, rec) || was.empty() || was.size() != now.size()) return area::kCornerUnreadable;
    const area::Decimals dec = area::decimalsOf(doc);

    // Each piece's term of the area formula tells how it was traced.
    const std::vector<std::string> terms = formulaTerms(rec.cFormulaArea);
    // The area formula holds one top-level term per piece; a different count means it was edited
    // by hand.
    if (terms.size() != was.size()) return kItemFormulaEdited;
    struct Rect {
      bool on = false;
      double x[2], y[2];
    };
    std::vector<Rect> rects(now.size());
    for (size_t i = 0; i < was.size(); ++i) {
      double x[2], y[2], ignored = 0;
      std::string areaF, lengF;
      const bool rect = area::isAxisRectangle(was[i], x, y) &&
                        area::Area_FormulaRect(doc, x, y, ignored, ignored, areaF, lengF) && areaF == terms[i];
      const double a = std::abs(cad::pathSignedArea(area::pathOfPiece(was[i])));
      // A piece that is not a rectangle traced with the rectangle formula must have the number
      // text of its area divided by 1e6, in areaCalc places, as its term.
      if (!rect && terms[i] != area::numberText(a / 1e6, dec.areaCalc)) return kItemFormulaEdited;
      // A piece that is a rectangle afterwards is drawn as one when it was traced as a rectangle
      // or was not a rectangle before; a rectangle once traced by points stays a point trace.
      rects[i].on = area::isAxisRectangle(now[i], rects[i].x, rects[i].y) && (rect || !area::isAxisRectangle(was[i], x, y));
    }

    // The look of the item, then its old edges, labels and hatches go.
    std::vector<int32_t> oldEdges;
    area::CornerSegs ignored;
    if (!area::readOutlineSegs(plan, group, ignored, &oldEdges)) return area::kCornerUnreadable;
    cad::Attr edgeAttr, hatchAttr;
    // The first old edge's colour, line type and width are reused for every new piece.
    doc.GetAttr(oldEdges[0], edgeAttr);
    std::optional<cad::Element> hatch;
    const int numberLayer = doc.layerByName(engine::layer::RoomLineNumber), dimLayer = doc.layerByName(engine::layer::RoomDim);
    std::vector<int32_t> stale = oldEdges;
    for (int32_t m : doc.GroupElements(group).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = doc.DrawElement(m);
      if (!e || std::find(oldEdges.begin(), oldEdges.end(), m) != oldEdges.end()) continue;
      if (e->type == cad::ElmType::Hatch) {
        // The first hatch found sets the hatch of every new piece, including whether it is hidden.
        if (!hatch) hatch = *e;
        stale.push_back(m);
      } else if (isText(e) && (e->attr.layer == numberLayer || e->attr.layer == dimLayer)) {
        stale.push_back(m);
      }
    }
    // Only the edges, the hatches and the texts on the number and dimension layers go; other
    // members of the group stay.
    if (!doc.Delete(stale)) return area::kCornerUnreadable;

    // The current group and attributes are changed for drawing, then restored before any return
    // below.
    const std::string previous = doc.currentGroup();
    doc.PushAttr();
    engine::Com_SetLayer(plan, engine::layer::Area);
    doc.SetCurrentGroup(group);
    std::vector<int32_t> outline;
    std::string areaFormula, lengFormula;
    bool drawn = true;
    for (size_t i = 0; i < now.size() && drawn; ++i) {
      doc.SetLineColor(edgeAttr.color);
      doc.SetLineType(edgeAttr.lineType);
      doc.SetLineWidth(edgeAttr.lineWidth);
      doc.cur().ts.textColor = doc.cur().ts.frameColor = edgeAttr.color;
      std::vector<int32_t> elms;
      double a = 0, l = 0;
      std::string pa, pl;
      if (rects[i].on) {
        drawn = area::Area_DrawRect(plan, rects[i].x, rects[i].y, elms) &&
                area::Area_FormulaRect(doc, rects[i].x, rects[i].y, a, l, pa, pl);
      } else {
        std::vector<double> x, y;
        std::vector<int16_t> f;
        area::pointsOfPiece(now[i], x, y, f);
        drawn = area::Area_DrawPoint(plan, x, y, int(x.size()), elms, f) &&
                area::Area_FormulaElm(plan, elms, a, l, pa, pl);
      }
      if (drawn && hatch) {
        doc.cur().hatchName = hatch->name;
        doc.cur().hatchAngle = hatch->rot;
        doc.cur().hatchScale = hatch->scale;
        doc.SetLineColor(hatch->attr.color);
        doc.SetLineType(hatch->attr.lineType);
        doc.SetLineWidth(hatch->attr.lineWidth);
        const cad::Point2 base = now[i].front().a;
        if (const int32_t h = doc.AddHatchElm(base.x, base.y, elms); h && !hatch->visible) doc.setVisible(h, false);
      }
      outline.insert(outline.end(), elms.begin(), elms.end());
      areaFormula = joinPieces(areaFormula, pa);
      lengFormula = joinPieces(lengFormula, pl);
    }
    doc.PopAttr();
    doc.SetCurrentGroup(previous);
    if (!drawn) return area::kCornerUnreadable;
    if (!fits(areaFormula) || !fits(lengFormula)) return kItemFormulaFull;
    rec.cFormulaArea = areaFormula;
    rec.cFormulaLength = lengFormula;
    // The flag is cleared so that the item counts as traced from now on.
    rec.nOutlineFlag = 0;  // a copy of a room's outline that was edited is traced now
    rec.dArea = valueOf(areaFormula, dec.area);
    rec.dLength = valueOf(lengFormula, dec.leng);
    // For example, with area places 2 and areaCalc places 3, an Area item keeps dArea rounded to 3
    // places.
    confirmValue(rec, dec.areaCalc);
    if (!Gather_WriteItem(plan, group, outline, rec)) return area::kCornerUnreadable;
    plan.ReDraw();
    return {};
  }
};

// Lines and arcs of a line item in the order of their numbers.
std::vector<int32_t> itemLines(const cad::Document& doc, const std::string& group) {
  std::vector<int32_t> out;
  for (int32_t m : doc.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = doc.DrawElement(m);
    if (e && (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc)) out.push_back(m);
  }
  std::stable_sort(out.begin(), out.end(),
                   [&](int32_t a, int32_t b) { return doc.GetUserAreaInt(a, 0) < doc.GetUserAreaInt(b, 0); });
  return out;
}

class LineItemCorners : public area::CornerKind {
 public:
  const char* layer() const override { return engine::layer::Leng; }
  bool outline() const override { return false; }
  bool owns(const cad::Document& doc, const std::string& group) const override { return planItem(doc, group); }
  bool read(const cad::CadControl& view, const std::string& group, area::CornerSegs& segs) const override {
    return area::segsOfElements(view.doc(), itemLines(view.doc(), group), segs);
  }

  std::string rebuild(cmd::ViewWindowModel& form, const std::string& group, const area::CornerSegs&,
                      const area::CornerSegs& after) const override {
    cad::CadControl& plan = form.CBView;
    cad::Document& doc = plan.doc();
    document::GatherRecord rec;
    const std::vector<int32_t> old = itemLines(doc, group);
    std::string oldLength;
    if (!readRecord(doc, group, rec) || old.empty() || !Area_FormlaRefLine(doc, old, oldLength))
      return area::kCornerUnreadable;
    // The stored length formula must be the one the current lines give, or it was edited by hand.
    if (oldLength != rec.cFormulaLength) return kItemFormulaEdited;
    // The area formula is the length formula times a factor (a band height, a depth), or none.
    const std::string& a = rec.cFormulaArea;
    const std::string bracketed = "(" + oldLength + ")*", times = oldLength + "*";
    std::string factor;
    const bool byFactor = a.rfind(bracketed, 0) == 0 || a.rfind(times, 0) == 0;
    if (a.rfind(bracketed, 0) == 0) factor = a.substr(bracketed.size());
    else if (a.rfind(times, 0) == 0) factor = a.substr(times.size());
    else if (!a.empty() && a != oldLength) return kItemFormulaEdited;

    const std::vector<int32_t> lines = area::redrawSegs(plan, group, engine::layer::Leng, old, after);
    std::string length;
    // Every new segment must yield exactly one line before the length is rebuilt from them.
    if (lines.size() != after.size() || !Area_FormlaRefLine(doc, lines, length)) return area::kCornerUnreadable;
    // Walls and skirting always bracket the length; other classes only a sum.
    const int cls = FinishMaster::parse(document::masterLines()).partClass(rec.cPotionCode);
    const bool bracket = cls == partclass::Wall || cls == partclass::Skirting || length.find('+') != std::string::npos;
    // An empty area formula stays empty and its value is not touched; an area equal to the old
    // length becomes the new length.
    std::string areaFormula = a.empty() ? a : length;
    // Continuing the example, a new length "1.5+3.4" contains '+', so the area becomes
    // "(1.5+3.4)*2.5".
    if (byFactor) areaFormula = (bracket ? "(" + length + ")*" : length + "*") + factor;
    if (!fits(length) || !fits(areaFormula)) return kItemFormulaFull;
    const area::Decimals dec = area::decimalsOf(doc);
    rec.cFormulaLength = length;
    rec.dLength = valueOf(length, dec.leng);
    if (!areaFormula.empty()) {
      rec.cFormulaArea = areaFormula;
      rec.dArea = valueOf(areaFormula, dec.area);
    }
    confirmValue(rec, dec.areaCalc);
    if (!Gather_WriteItem(plan, group, lines, rec)) return area::kCornerUnreadable;
    plan.ReDraw();
    return {};
  }
};

}  // namespace

// Splits at '+' outside brackets: "(a+b)*c+d" gives "(a+b)*c" and "d". An empty formula gives one
// empty term, and a trailing '+' gives an empty last term.
std::vector<std::string> formulaTerms(const std::string& formula) {
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : formula) {
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == '+' && depth == 0) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Both handlers are registered with area, which calls them for corner edits on their layers.
void registerItemCorners() {
  area::registerCornerKind(std::make_shared<AreaItemCorners>());
  area::registerCornerKind(std::make_shared<LineItemCorners>());
}

}  // namespace finish
