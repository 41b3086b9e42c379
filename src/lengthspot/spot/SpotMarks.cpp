/*
 * Keeps a table of the ten marks, each with its list character and its part name; lookups outside
 * the table give "". placeSpotMark inserts the named part at the inverse of the drawing scale.
 * replaceSpotMark adds the new part with the old mark's position, angle, scale, flag and
 * attributes, and deletes the old mark only after the add succeeds.
 */
#include "lengthspot/spot/SpotMarks.h"

#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

namespace {
struct Mark {
  const char* ch;
  const char* part;
};
constexpr Mark kMarks[kMarkCount] = {{"○", "CIRCLE"},        {"◎", "DBLCIRCLE"}, {"●", "SOLIDCIRCLE"}, {"△", "TRIANGLE"},
                                     {"▲", "SOLIDTRIANGLE"}, {"×", "CROSS"},     {"□", "RECT"},        {"■", "SOLIDRECT"},
                                     {"レ", "CHECK"},          {"◇", "DIAMOND"}};

// Example: a drawing scale of 100 gives 0.01. A scale that is not positive gives 1.
double markScale(const cad::Document& doc) {
  double x1, y1, x2, y2, s = 0;
  doc.GetDrawArea(x1, y1, x2, y2, s);
  return s > 0 ? 1 / s : 1;
}

void missingPart(const char* part) {
  ui::MsgBox(std::string("箇所マークの部品 ") + part + ".PRT が読み込まれていないため、マークを配置できません。",
             ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  diag::Com_ErrorLog(std::string("placeSpotMark ") + part + " NotFound");
}
}  // namespace

const char* Draw_SpotMarkChar(int n) { return n >= 0 && n < kMarkCount ? kMarks[n].ch : ""; }
const char* Draw_SpotMarkPart(int n) { return n >= 0 && n < kMarkCount ? kMarks[n].part : ""; }

int32_t placeSpotMark(cad::CadControl& view, int nIndex, double x, double y) {
  cad::Document& doc = view.doc();
  const char* part = Draw_SpotMarkPart(nIndex);
  const int32_t e = doc.AddPart(part, x, y, 0, markScale(doc), false);
  // An empty part name, which comes from an index outside the table, is reported as "?".
  if (!e) missingPart(*part ? part : "?");
  return e;
}

int32_t replaceSpotMark(cad::CadControl& view, int32_t mark, int nIndex, const std::string& group) {
  cad::Document& doc = view.doc();
  const cad::Element* e = doc.DrawElement(mark);
  // Only a part element that has an insertion point can be replaced.
  if (!e || e->type != cad::ElmType::Part || e->pts.empty()) return 0;
  const cad::Point2 at = e->pts[0];
  const double angle = e->rot, scale = e->scale;
  const bool flag = e->kind != 0;
  // The current group and attributes are saved and restored, so the caller's state is the same
  // after the call.
  const std::string oldGroup = doc.currentGroup();
  doc.PushAttr();
  doc.SetElmAttr(mark);
  doc.SetCurrentGroup(group);
  const int32_t added = doc.AddPart(Draw_SpotMarkPart(nIndex), at.x, at.y, angle, scale, flag);
  doc.SetCurrentGroup(oldGroup);
  doc.PopAttr();
  // If the new part fails, the old mark stays in place.
  if (!added) {
    missingPart(Draw_SpotMarkPart(nIndex));
    return 0;
  }
  doc.Delete({mark});
  return added;
}

}  // namespace lengthspot
