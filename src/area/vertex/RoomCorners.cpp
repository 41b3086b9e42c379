/*
 * Connects rooms to the corner editing. RoomCorners reads a room's single closed outline; its
 * rebuild checks the room record, works out from the stored area formula how the room was traced,
 * redraws the outline through PM_CreatePolyArea, writes new figures and formulas to the record and
 * moves the name label. The refusals for an unreadable room, a broken outline and a history that
 * cannot take the change all come before PM_CreatePolyArea. After a change, afterword counts the
 * room's takeoff items that still draw an edge the change took away.
 */
#include "area/vertex/RoomCorners.h"

#include <algorithm>
#include <cmath>

#include "area/edit/RoomEditCommands.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/plusminus/PlusMinus.h"
#include "cad/TextCodec.h"
#include "document/records/RoomRecord.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/layers/LayerTable.h"

namespace area {

namespace {

// Mean of the entries of the point list (the name label of a traced room sits there).
cad::Point2 labelPoint(const CornerSegs& piece) {
  std::vector<double> x, y;
  std::vector<int16_t> f;
  pointsOfPiece(piece, x, y, f);
  cad::Point2 m{0, 0};
  // n leaves out the repeated first point, so arc middles count but the start is not counted
  // twice; a square gives the mean of its four corners.
  const size_t n = x.size() - 1;
  for (size_t i = 0; i < n; ++i) m.x += x[i], m.y += y[i];
  return {m.x / double(n), m.y / double(n)};
}

// The room-name label (user-data integer 0 is 0) follows the outline when it stands where the
// outline put it.
void moveNameLabel(cad::Document& doc, const std::string& group, cad::Point2 from, cad::Point2 to) {
  for (int32_t m : doc.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = doc.DrawElement(m);
    // Only String elements whose user integer 0 is 0 are taken as the name label.
    if (!e || e->type != cad::ElmType::String || doc.GetUserAreaInt(m, 0) != 0 || e->pts.empty()) continue;
    // The label moves only when it stands within one unit of where the old outline put it, so a
    // label placed elsewhere stays.
    if (std::hypot(e->pts[0].x - from.x, e->pts[0].y - from.y) < 1)
      doc.edit(m, [&](cad::Element& el) { el.pts[0] = to; });
    // The search ends at the first name label, whether it moved or not.
    return;
  }
}

class RoomCorners : public CornerKind {
 public:
  const char* layer() const override { return engine::layer::Room; }
  bool outline() const override { return true; }
  bool read(const cad::CadControl& view, const std::string& group, CornerSegs& segs) const override {
    // Only a room with exactly one closed piece can be edited.
    return readOutlineSegs(view, group, segs) && closedPieces(segs).size() == 1;
  }

  std::string rebuild(cmd::ViewWindowModel& form, const std::string& group, const CornerSegs& before,
                      const CornerSegs& after) const override {
    cad::CadControl& plan = form.CBView;
    cad::Document& doc = plan.doc();
    const int32_t groupElm = doc.GroupElement(group);
    document::RoomRecord rec;
    const std::vector<CornerSegs> was = closedPieces(before), now = closedPieces(after);
    if (!groupElm || !document::IO_GetRoomData(doc, groupElm, rec) || was.size() != 1) return kCornerUnreadable;
    if (now.size() != 1) return kCornerCrossing;
    const Decimals dec = decimalsOf(doc);

    // How the room was traced, read from its formula.
    double ox[2], oy[2], nx[2], ny[2], ignored = 0;
    std::string rectArea, rectLeng;
    // Traced as a rectangle: the old outline is an axis rectangle and the rectangle formula it
    // would get equals the stored one.
    const bool wasRect = isAxisRectangle(was[0], ox, oy) &&
                         Area_FormulaRect(doc, ox, oy, ignored, ignored, rectArea, rectLeng) &&
                         rectArea == rec.cFormulaArea;
    const double oldArea = std::abs(cad::pathSignedArea(pathOfPiece(was[0])));
    const double newArea = std::abs(cad::pathSignedArea(pathOfPiece(now[0])));
    // Plain means traced as a rectangle, or a stored formula that is just the old area divided by
    // 1e6 as one number; any other formula is treated as a history of increases and decreases.
    const bool plain = wasRect || rec.cFormulaArea == numberText(oldArea / 1e6, dec.areaCalc);
    // A point-list room whose old outline already was a rectangle keeps a numeric formula: with
    // wasRect false and both outlines rectangles, rect is false.
    const bool rect =
        plain && isAxisRectangle(now[0], nx, ny) && (wasRect || !isAxisRectangle(was[0], ox, oy));

    // A history of increases and decreases takes the change as one more term.
    std::string history = rec.cFormulaArea;
    double historyArea = 0;
    if (!plain) {
      const double change = (newArea - oldArea) / 1e6;
      // A change that rounds to zero adds no term; otherwise its sign and absolute value are
      // appended.
      if (roundedValue(std::abs(change), dec.areaCalc) != 0)
        history += (change > 0 ? "+" : "-") + numberText(std::abs(change), dec.areaCalc);
      // The history must stay below the record field's Shift-JIS byte length and evaluate to a
      // positive area.
      if (cad::sjisLength(history) >= document::room::kFormulaAreaBytes) return kPmFormulaFull;
      if (!engine::Calc_GetCalcValue(history, engine::CalcModeArea, historyArea) || historyArea <= 0)
        return kCornerHistory;
    }

    // The outline drawn as the trace would draw it: a rectangle clockwise from its top-left corner.
    const cad::Path path = rect ? cad::Path{{{nx[0], ny[1]}, {nx[1], ny[1]}, {nx[1], ny[0]}, {nx[0], ny[0]}}, {0, 0, 0, 0}}
                                : pathOfPiece(now[0]);
    std::vector<double> sx, sy;
    std::vector<int32_t> elms;
    int n = 0;
    // The room's elements are redrawn from path, and elms and n come back for the new elements.
    if (!PM_CreatePolyArea(plan, group, rec, path, sx, sy, elms, n)) return kCornerUnreadable;

    double area = 0;
    std::string areaFormula, lengFormula;
    // Area, perimeter and their formulas come from the new elements; the rectangle branch then
    // overwrites them with the rectangle formula.
    Area_FormulaElm(plan, elms, area, rec.dRoomLength, areaFormula, lengFormula);
    if (rect) {
      Area_FormulaRect(doc, nx, ny, rec.dFloorArea, rec.dRoomLength, rec.cFormulaArea, rec.cFormulaLength);
    } else {
      rec.cFormulaLength = lengFormula;
      rec.cFormulaArea = plain ? areaFormula : history;
      // A history's value is the evaluated formula rounded to the area decimals.
      rec.dFloorArea = plain ? area : roundedValue(historyArea, dec.area);
    }
    // A perimeter of very many edges does not fit its field as a sum: it is kept as one number.
    if (cad::sjisLength(rec.cFormulaLength) > document::room::kFormulaLengthBytes)
      rec.cFormulaLength = numberText(rec.dRoomLength, dec.lengCalc);
    if (cad::sjisLength(rec.cFormulaArea) > document::room::kFormulaAreaBytes)
      rec.cFormulaArea = numberText(rec.dFloorArea, dec.areaCalc);
    // The record's element count follows the redrawn outline.
    rec.nElmNum = int16_t(n);
    if (!document::IO_SetRoomData(doc, groupElm, rec)) return kCornerUnreadable;
    moveNameLabel(doc, group, labelPoint(was[0]), labelPoint(now[0]));
    plan.ReDraw();
    return {};
  }

  std::string afterword(const cad::CadControl& view, const std::string& group, const CornerSegs& before,
                        const CornerSegs& after) const override {
    return staleItemsMessage(itemsOnOldEdges(view.doc(), group, before, after));
  }
};

}  // namespace

std::string staleItemsMessage(int count) {
  // No message when no item is stale.
  if (count <= 0) return {};
  return "変更前の面積形状を参照している拾いが" + std::to_string(count) + "件あります。拾いの計測を確認してください。";
}

int itemsOnOldEdges(const cad::Document& doc, const std::string& roomGroup, const CornerSegs& before,
                    const CornerSegs& after) {
  CornerSegs gone;
  // Edges of before with no match in after, in either direction, are the ones taken away; moving
  // one corner of a square takes away the two edges that meet there.
  for (const CornerSeg& s : before) {
    bool kept = false;
    for (const CornerSeg& t : after) kept = kept || sameSeg(s, t);
    if (!kept) gone.push_back(s);
  }
  const int areaLayer = doc.layerByName(engine::layer::Area), lengLayer = doc.layerByName(engine::layer::Leng);
  int count = 0;
  for (const std::string& g : roomTakeoffGroups(doc, roomGroup)) {
    const cad::Element* ge = doc.DrawElement(doc.GroupElement(g));
    // Only takeoff groups whose group element lies on the Area or Leng layer are checked.
    if (!ge || (ge->attr.layer != areaLayer && ge->attr.layer != lengLayer)) continue;
    bool stale = false;
    for (int32_t m : doc.GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = doc.DrawElement(m);
      const auto s = e ? segOfElement(*e) : std::nullopt;
      // An item counts once however many of its lines or arcs lie on removed edges.
      for (const CornerSeg& t : gone) stale = stale || (s && sameSeg(*s, t));
      if (stale) break;
    }
    count += stale ? 1 : 0;
  }
  return count;
}

bool sameEdges(const cad::Document& doc, const std::string& groupA, const std::string& groupB) {
  auto edges = [&](const std::string& g) {
    CornerSegs out;
    // Elements that are neither lines nor arcs are left out of the comparison.
    for (int32_t m : doc.GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = doc.DrawElement(m);
      if (const auto s = e ? segOfElement(*e) : std::nullopt) out.push_back(*s);
    }
    return out;
  };
  const CornerSegs a = edges(groupA), b = edges(groupB);
  auto within = [](const CornerSegs& x, const CornerSegs& y) {
    return std::all_of(x.begin(), x.end(), [&](const CornerSeg& s) {
      return std::any_of(y.begin(), y.end(), [&](const CornerSeg& t) { return sameSeg(s, t); });
    });
  };
  // Equal counts, with each edge found in the other group in either direction.
  return a.size() == b.size() && within(a, b) && within(b, a);
}

void registerRoomCorners() { registerCornerKind(std::make_shared<RoomCorners>()); }

}  // namespace area
