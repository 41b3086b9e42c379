/*
 * Draws the pieces of takeoff items into an item's group and writes the item's records. Each draw
 * function opens a PieceScope, which saves the document's attributes and current group, switches
 * the layer and group, and remembers the group's members. On any failing step only what this piece
 * added is deleted, or the whole group when it did not exist before. Area pieces take their area
 * and length formulas from the area module; line pieces build a length formula with
 * Area_FormlaRefLine. Gather_WriteItem is called afterwards to store the outline element data and
 * the takeoff record on the group element.
 */
#include "finish/GatherTrace.h"

#include <algorithm>

#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/rooms/Rooms.h"
#include "document/records/RoomRecord.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"
#include "finish/WallClip.h"

namespace finish {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Drawing into an item group on a layer: the current attributes and group are saved and the
// elements of a failed piece can be taken back.
class PieceScope {
 public:
  // Attributes are pushed before the layer is switched, so the destructor's PopAttr restores the
  // caller's layer and attributes. before_ holds the group's members as they are before drawing,
  // or is empty when the group has none; added() compares against it.
  PieceScope(cad::CadControl& view, const std::string& group, const char* layer) : view_(view) {
    cad::Document& doc = view.doc();
    doc.PushAttr();
    previousGroup_ = doc.currentGroup();
    layerOk_ = engine::Com_SetLayer(view, layer);
    doc.SetCurrentGroup(group);
    groupExisted_ = doc.GroupElement(group) != 0;
    before_ = doc.GroupElements(group).value_or(std::vector<int32_t>{});
    group_ = group;
  }
  // Runs on every return path of the draw functions, failures included, so the caller's current
  // group and attributes always come back.
  ~PieceScope() {
    cad::Document& doc = view_.doc();
    doc.SetCurrentGroup(previousGroup_);
    doc.PopAttr();
  }
  bool layerOk() const { return layerOk_; }
  // Elements now in the group that were not there at construction, in group order. The lookup is
  // linear in before_ for each member.
  std::vector<int32_t> added() const {
    std::vector<int32_t> now = view_.doc().GroupElements(group_).value_or(std::vector<int32_t>{}), out;
    for (int32_t e : now)
      if (std::find(before_.begin(), before_.end(), e) == before_.end()) out.push_back(e);
    return out;
  }
  // A failed piece: the step goes to the diagnostic sink and what the piece drew is deleted.
  bool fail(const char* step, DrawnPiece& out) {
    // Clears `out` so the caller sees no outline or formulas from a failed piece; always returns
    // false, so draw functions can `return scope.fail(...)`.
    diag::Com_ErrorLog(step);
    undoPiece();
    out = {};
    return false;
  }
  bool succeed(DrawnPiece& out) const {
    out.added = added();
    return true;
  }
  // Deletes what this piece added (the whole group when the piece made it).
  void undoPiece() {
    cad::Document& doc = view_.doc();
    // The piece made the group, so its group element is deleted first and then each added member
    // on its own.
    if (!groupExisted_) {
      if (doc.GroupElement(group_)) doc.Delete({doc.GroupElement(group_)});
      for (int32_t e : added()) doc.Delete({e});
      return;
    }
    const std::vector<int32_t> a = added();
    if (!a.empty()) doc.Delete(a);
  }

 private:
  cad::CadControl& view_;
  std::string previousGroup_, group_;
  std::vector<int32_t> before_;
  bool groupExisted_ = false, layerOk_ = false;
};

// The element's length in drawing units. ok is false and 0 is returned for a missing element or
// one that is neither line nor arc, after a diagnostic.
double elementLength(const cad::Document& doc, int32_t elm, bool& ok) {
  const cad::Element* e = doc.DrawElement(elm);
  ok = e && (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc);
  if (!ok) {
    diag::Com_ErrorLog(e && e->type == cad::ElmType::Arc ? "Area_FormlaRefLine Com_GetArcDist FuncFail"
                                                         : "Area_FormlaRefLine GetLineData MethodFail");
    return 0;
  }
  // A double at byte 2 needs at least 10 bytes of user data (2 + 8). A stored length above 0.0001
  // replaces the geometric one.
  if (doc.userDataSize(elm) >= 10) {
    const double stored = doc.GetUserAreaDouble(elm, 2);
    if (stored > 0.0001) return stored;
  }
  if (e->type == cad::ElmType::Line) return area::edgeLength(doc, elm);
  double cx, cy, r, s, en;
  doc.GetArcData(elm, cx, cy, r, s, en);
  // The arc runs from s to en in degrees. When the end is below the start the sweep wraps: s = 300
  // and en = 30 give en = 390, a sweep of 90, and a length of 2πr·90/360, that is πr/2.
  if (en < s) en += 360;
  return 2 * kPi * r * (en - s) / 360;
}

}  // namespace

// `fig` is taken by value. A layer failure returns before anything is drawn, so there is nothing
// to undo. Any later failure deletes the piece through the scope.
bool Gather_DrawAreaPiece(cad::CadControl& view, const std::string& group, int partClass, TracedFigure fig,
                          DrawnPiece& out) {
  cad::Document& doc = view.doc();
  out = {};
  PieceScope scope(view, group, engine::layer::Area);
  if (!scope.layerOk()) {
    diag::Com_ErrorLog("Gather_AreaEventAction Com_SetLayer FuncFail");
    return false;
  }
  std::vector<int32_t> hatches;
  if (fig.rect) {
    std::vector<int> counts;
    if (fig.x.size() < 2 || fig.y.size() < 2 ||
        !area::Area_DrawRectHatch(view, fig.x, fig.y, 1, partClass, out.outline, counts, hatches))
      return scope.fail("Gather_AreaEventAction Area_DrawRectHatch FuncFail", out);
    // Only the first two corners enter the formulas, matching the two-corner rectangle.
    const double cx[2] = {fig.x[0], fig.x[1]}, cy[2] = {fig.y[0], fig.y[1]};
    if (!area::Area_FormulaRect(doc, cx, cy, out.area, out.length, out.areaFormula, out.lengthFormula))
      return scope.fail("Gather_AreaEventAction Area_FormulaPoint/Area_FormulaRect FuncFail", out);
  } else {
    if (!area::Area_DrawPointHatch(view, fig.x, fig.y, int(fig.x.size()), fig.flags, partClass, out.outline, hatches))
      return scope.fail("Gather_AreaEventAction Area_DrawRectHatch FuncFail", out);
    if (!area::Area_FormulaElm(view, out.outline, out.area, out.length, out.areaFormula, out.lengthFormula))
      return scope.fail("Gather_AreaEventAction Area_FormulaPoint/Area_FormulaRect FuncFail", out);
  }
  // An empty area formula counts as a failure even when the formula call reported success.
  if (out.areaFormula.empty())
    return scope.fail("Gather_AreaEventAction Area_FormulaPoint/Area_FormulaRect FuncFail", out);
  return scope.succeed(out);
}

// Each element's length is divided by 1000 and formatted with the document's lengCalc places, then
// joined with "+". An empty list, or any element that is not a line or arc, returns false and
// leaves `formula` unchanged.
bool Area_FormlaRefLine(const cad::Document& doc, const std::vector<int32_t>& elms, std::string& formula) {
  const int places = area::decimalsOf(doc).lengCalc;
  std::string f;
  for (int32_t e : elms) {
    bool ok = false;
    const double len = elementLength(doc, e, ok);
    if (!ok) return false;
    if (!f.empty()) f += '+';
    f += area::numberText(len / 1000, places);
  }
  if (f.empty()) return false;
  formula = f;
  return true;
}

// A traced figure takes precedence; `refs` are only copied when `traced` is null. The scope
// restores the caller's state on every return.
bool Gather_DrawLinePiece(cad::CadControl& view, const std::string& group, int partClass, const TracedFigure* traced,
                          const std::vector<int32_t>& refs, DrawnPiece& out) {
  cad::Document& doc = view.doc();
  out = {};
  PieceScope scope(view, group, engine::layer::Leng);
  if (!scope.layerOk()) {
    diag::Com_ErrorLog("Gather_RefLineEventAction ComSetLayer FuncFail");
    return false;
  }
  // Both early failures come before any element is drawn, so nothing has to be undone.
  if (!engine::Com_SetElmAttr(view, partClass)) {
    diag::Com_ErrorLog("Gather_RefLineEventAction Com_SetElmAttr FuncFail");
    return false;
  }
  // An element id of 0 from an Add call means drawing failed. It is not recorded, and the false
  // result stops the loops below.
  auto add = [&](int32_t e) {
    if (e) out.outline.push_back(e);
    return e != 0;
  };
  bool ok = true;
  if (traced) {
    const std::vector<double>& x = traced->x;
    const std::vector<double>& y = traced->y;
    if (traced->rect && x.size() >= 2 && y.size() >= 2) {
      // Five points close the rectangle, so the loop draws its four sides in order.
      const double px[5] = {x[0], x[1], x[1], x[0], x[0]}, py[5] = {y[0], y[0], y[1], y[1], y[0]};
      for (int i = 0; i < 4 && ok; ++i) ok = add(doc.AddLine(px[i], py[i], px[i + 1], py[i + 1]));
    } else {
      const size_t n = std::min(x.size(), y.size());
      for (size_t i = 0; i + 1 < n && ok;) {
        const int16_t flag = i < traced->flags.size() ? traced->flags[i] : 0;
        if (flag == kRunBreak) {  // the run goes on further along, without a line to it
          i += 1;
          continue;
        }
        if (flag > 0 && i + 2 < n) {
          int32_t e = doc.AddArc3Point(x[i], y[i], x[i + 1], y[i + 1], x[i + 2], y[i + 2]);
          if (!e) e = doc.AddLine(x[i], y[i], x[i + 2], y[i + 2]);  // three points in a line
          ok = add(e);
          i += 2;
        } else {
          ok = add(doc.AddLine(x[i], y[i], x[i + 1], y[i + 1]));
          i += 1;
        }
      }
    }
  } else {
    // Refs that are gone, are neither line nor arc, or give no data are skipped silently. Only a
    // failed copy stops the loop.
    for (int32_t r : refs) {
      const cad::Element* e = doc.DrawElement(r);
      if (!e) continue;
      double a, b, c, d, f;
      int32_t copy = 0;
      if (e->type == cad::ElmType::Line && doc.GetLineData(r, a, b, c, d)) copy = doc.AddLine(a, b, c, d);
      else if (e->type == cad::ElmType::Arc && doc.GetArcData(r, a, b, c, d, f)) copy = doc.AddArc2(a, b, c, d, f);
      else continue;
      ok = add(copy);
      if (!ok) break;
      // A length stored with the picked line goes with its copy.
      if (const std::vector<uint8_t>* ud = doc.userData(r); ud && !ud->empty()) doc.setUserData(copy, *ud);
    }
  }
  // Any failed element, or nothing drawn at all, deletes the piece's elements.
  if (!ok || out.outline.empty()) return scope.fail("Gather_RefLineEventAction Area_DrawRefLine FuncFail", out);
  // The formula is taken from the new outline elements; copied refs carry any stored length in
  // their copied user data.
  if (!Area_FormlaRefLine(doc, out.outline, out.lengthFormula))
    return scope.fail("Gather_RefLineEventAction Area_FormlaRefLine FuncFail", out);
  return scope.succeed(out);
}

// The item's group element must already exist, so this follows the draw calls. The outline count
// is clamped to 32767 to fit the record's 16-bit field. Layer order is set only after both writes
// succeed.
bool Gather_WriteItem(cad::CadControl& view, const std::string& group, const std::vector<int32_t>& outline,
                      document::GatherRecord rec) {
  cad::Document& doc = view.doc();
  const int32_t g = doc.GroupElement(group);
  if (!g) {
    diag::Com_ErrorLog("Gather_AreaEventAction Com_GetGroupElm FuncFail");
    return false;
  }
  if (!document::IO_SetLineElmData(doc, outline)) {
    diag::Com_ErrorLog("Gather_AreaEventAction IO_SetLineElmData FuncFail");
    return false;
  }
  rec.nElmNum = int16_t(std::min<size_t>(outline.size(), 32767));
  if (!document::IO_SetGatherData(doc, g, rec)) {
    diag::Com_ErrorLog("Gather_AreaEventAction IO_SetGatherData FuncFail");
    return false;
  }
  area::Din_SetLayerOrder(view);
  return true;
}

}  // namespace finish
