/*
 * Keeps the running room, length and spot counters and the defaults a new room inherits in one
 * function-local static, reads finish-class codes and names from the master file's "D" rows, and
 * builds rooms on the plan. Din_AddRoom ties the rest together: it takes a number from
 * Din_GetRoomNumber unless one is given, writes the room record onto the group element, then
 * redraws the group's hatch, name label and edge labels, places the name with Din_PlaceRoomName
 * and reorders layers with Din_SetLayerOrder. Din_AddRoom and Din_ChgRoomName save the current
 * group and drawing attributes first and restore them before they return.
 */
#include "area/rooms/Rooms.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <set>

#include "area/outline/LabelPlacer.h"
#include "area/outline/NumberText.h"
#include "area/outline/Outline.h"
#include "area/rooms/RoomTypeFrame.h"
#include "cad/TextCodec.h"
#include "cad/TextLayout.h"
#include "document/settings/MasterFile.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/ElementAttr.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"

namespace area {

namespace {
// State shared by every counter and default function below and kept for the program's life;
// Din_ResetCounters zeroes only the three counters, so the default floor, finish class and
// skirting height survive a new document.
struct Defaults {
  int32_t lastRoom = 0;
  int16_t lastLength = 0, lastSpot = 0;
  std::string stair;
  int16_t finishClass = 0;
  double woods = 0;
};
// A function-local static, so the state is built on first use whatever the order of static
// initialisation.
Defaults& defaults() {
  static Defaults d;
  return d;
}

// Strips spaces, tabs and carriage returns from both ends; a string made only of those gives an
// empty string.
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
  return s.substr(a, b - a);
}

// Every tab ends a field, so "a\t\tb" gives "a", "" and "b", a trailing tab gives an empty last
// field, and an empty string gives one empty field.
std::vector<std::string> splitTabs(const std::string& s) {
  std::vector<std::string> f;
  size_t p = 0;
  for (;;) {
    size_t t = s.find('\t', p);
    f.push_back(s.substr(p, t == std::string::npos ? std::string::npos : t - p));
    if (t == std::string::npos) break;
    p = t + 1;
  }
  return f;
}

// A decimal number as the master file writes codes ("12", " 3", "4.0").
bool numeric(const std::string& s, double& v) {
  const std::string t = trim(s);
  if (t.empty()) return false;
  size_t used = 0;
  // std::stod throws on text with no number at all; that case is caught and refused.
  try {
    v = std::stod(t, &used);
  } catch (...) {
    return false;
  }
  // The whole trimmed text must be consumed: "4.0" gives 4, while "4x" parses only a prefix and is
  // refused.
  return used == t.size();
}

// "D" rows of the master file, split at tabs.
std::vector<std::vector<std::string>> classRows(const std::vector<std::string>& lines) {
  // Field 0 is the row tag itself, so callers read the code from field 1 and the name from field
  // 2.
  std::vector<std::vector<std::string>> rows;
  for (const auto& l : lines)
    if (!l.empty() && l[0] == 'D') rows.push_back(splitTabs(l));
  return rows;
}

// Both text element types count; a null element gives false.
bool isText(const cad::Element* e) {
  return e && (e->type == cad::ElmType::String || e->type == cad::ElmType::Text);
}
}  // namespace

// ---- counters and defaults ----------------------------------------------------------------------

bool Din_GetRoomNumber(cmd::ViewWindowModel& form, int32_t& nRoomNo) { return Din_GetRoomNumber(form.CBView, nRoomNo); }

bool Din_GetRoomNumber(cad::CadControl& plan, int32_t& nRoomNo) {
  const cad::Document& doc = plan.doc();
  const int roomLayer = doc.layerByName(engine::layer::Room);
  // Collects the group elements on the Room layer through the element mask, which is cleared right
  // after so later queries on the plan are not filtered.
  plan.SetElementMask(cad::MaskType, {int(cad::ElmType::Group)});
  plan.SetElementMask(cad::MaskLayer, {roomLayer});
  const std::vector<int32_t> groups = plan.MaskedElements();
  plan.ClearElementMask();
  std::set<int32_t> used;
  for (int32_t g : groups) {
    // A group whose record is not written yet (the room being created) has no number.
    if (doc.userDataSize(g) == 0) continue;
    document::RoomRecord r;
    // One unreadable record aborts with false and leaves nRoomNo as it was passed in.
    if (!document::IO_GetRoomData(doc, g, r)) {
      diag::Com_ErrorLog("Din_GetRoomNumber IO_GetRoomData FuncFail");
      return false;
    }
    used.insert(r.nRoomNo);
  }
  const int32_t last = defaults().lastRoom;
  if (used.empty()) {
    nRoomNo = last + 1;
    return true;
  }
  const int32_t m = *used.rbegin();
  // Example: numbers 1, 2 and 5 in use with last room 7 give 8; with last room 3 they give 6. The
  // last room number keeps numbers given out this session from coming back even when their rooms
  // are gone.
  nRoomNo = std::max(m, last) + 1;
  // When 99999 is taken the lowest free number from 1 wins instead: 1, 2 and 99999 in use give 3;
  // if every number below 99999 is taken, nRoomNo keeps the value just computed.
  if (m == kMaxRoomNo) {
    for (int32_t k = 1; k < kMaxRoomNo; ++k)
      if (!used.count(k)) {
        nRoomNo = k;
        break;
      }
  }
  return true;
}

void Din_SetRoomDefault(int32_t nRoomNo, int16_t nFinishClass, const std::string& cStair, double dWoodsHeight) {
  Defaults& d = defaults();
  d.lastRoom = nRoomNo;
  d.stair = (cStair == "GG" || cStair == "ZZ") ? std::string() : cStair;
  d.finishClass = nFinishClass;
  d.woods = dWoodsHeight;
}

void Din_GetDefaultStair(std::string& cStair) { cStair = defaults().stair; }
void Din_GetDefaultWoods(double& dWoodsHeight) { dWoodsHeight = defaults().woods; }
int16_t defaultFinishClass() { return defaults().finishClass; }
int32_t lastRoomNumber() { return defaults().lastRoom; }
void Din_ReleaseRoomNumber(int32_t n) { defaults().lastRoom -= n; }
int16_t& lastLengthNumber() { return defaults().lastLength; }
int16_t& lastSpotNumber() { return defaults().lastSpot; }

void Din_ResetCounters() {
  defaults().lastRoom = 0;
  defaults().lastLength = 0;
  defaults().lastSpot = 0;
}

// ---- finish classes ------------------------------------------------------------------------------

bool Din_GetFinClassStr(std::string& cName) { return Din_GetFinClassStr(document::masterLines(), cName); }

bool Din_GetFinClassStr(const std::vector<std::string>& lines, std::string& cName) {
  for (const auto& f : classRows(lines)) {
    double v = 0;
    if (f.size() < 2 || !numeric(f[1], v)) continue;
    // The parsed double is compared with the integer code, so "3" and "3.0" both match code 3; the
    // first matching row wins, a row without a name field gives an empty name, and the result is
    // true even when nothing matched.
    if (v == defaultFinishClass()) {
      cName = f.size() > 2 ? f[2] : std::string();
      break;
    }
  }
  return true;
}

bool Din_GetFinClassCode(const std::string& cName, int16_t& nCode) {
  return Din_GetFinClassCode(document::masterLines(), cName, nCode);
}

bool Din_GetFinClassCode(const std::vector<std::string>& lines, const std::string& cName, int16_t& nCode) {
  for (const auto& f : classRows(lines)) {
    double v = 0;
    // Only the row's name is trimmed before comparing, so cName must come without padding; the
    // first row with that name ends the search.
    if (f.size() < 3 || !numeric(f[1], v) || trim(f[2]) != cName) continue;
    // A code outside the int16_t range leaves nCode unchanged, and the search still stops at that
    // row.
    if (v >= -32768 && v <= 32767) nCode = int16_t(v);
    break;
  }
  return true;
}

// ---- labels and layers ------------------------------------------------------------------------------

// In a narrow corridor the name so neither covers the edge labels nor reaches across a wall to a
// neighbour's.
void Din_PlaceRoomName(cad::CadControl& plan, const std::string& group, int32_t label) {
  cad::Document& doc = plan.doc();
  const cad::Element* name = doc.DrawElement(label);
  std::vector<int32_t> outline;
  int n = 0;
  // Nothing to place when the label is missing or blank or the group's outline elements cannot be
  // read.
  if (!name || cad::isBlankText(name->text) || !Area_GetLineElm(plan, group, outline, n)) return;
  LabelPlacer labels(plan, outline);
  // Every other string of the group reserves its extent, so the name is kept off them.
  for (int32_t m : doc.GroupElements(group).value_or(std::vector<int32_t>{}))
    if (const cad::Element* e = doc.DrawElement(m); m != label && e && e->type == cad::ElmType::String)
      labels.occupy(cad::textExtent(*e));
  const cad::Box box = cad::textExtent(*name);
  // The search starts from the centre of the label's text box and asks for room of the label's own
  // width and height.
  const cad::Point2 at{(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2};
  const auto free = labels.placeFree(at, box.width(), box.height());
  // The label moves only when the free place differs from where it stands; finding no free place
  // leaves it put.
  if (free && (free->x != at.x || free->y != at.y)) doc.EditMove({label}, at.x, at.y, 0, 1, false, free->x, free->y);
}

bool Din_ChgRoomName(cad::CadControl& plan, const std::string& cGroup, const std::string& cNewName) {
  cad::Document& doc = plan.doc();
  // Drawing is locked during the swap and the caller's lock state is put back on every path.
  const bool lock = plan.DrawLock();
  plan.SetDrawLock(true);
  int32_t label = 0;
  if (auto members = doc.GroupElements(cGroup)) {
    for (int32_t m : *members)
      if (doc.DrawElement(m) && doc.DrawElement(m)->type == cad::ElmType::String && doc.GetUserAreaInt(m, 0) == 0) {
        label = m;
        break;
      }
  }
  std::string text;
  std::vector<cad::Point2> pts;
  int pos = 0;
  // A missing label, unreadable text or a name equal to the current one all return false with
  // nothing changed.
  if (!label || !doc.GetTextStringData(label, text, pts, pos) || text == cNewName) {
    diag::Com_ErrorLog("Din_ChgRoomName RoomText NotFound");
    plan.SetDrawLock(lock);
    return false;
  }
  const std::string oldGroup = doc.currentGroup();
  // The current group is cleared while the string is added, the new string is then put into cGroup
  // explicitly, and the old current group is restored afterwards.
  doc.SetCurrentGroup("");
  doc.PushAttr();
  // Copying the old label's attributes and its position code makes the new text look and anchor
  // like the old one.
  doc.SetElmAttr(label);
  doc.cur().ts.posCode = int16_t(pos);
  const int32_t fresh = doc.AddString(pts, cNewName);
  // The old label is deleted only once the new text is in the group; otherwise the old label
  // stays.
  if (fresh && doc.SetGroup({fresh}, cGroup)) {
    doc.SetUserAreaInt(fresh, 0, 0);
    doc.Delete({label});
    // Placement runs after the deletion so the old label no longer reserves space.
    Din_PlaceRoomName(plan, cGroup, fresh);
  }
  doc.PopAttr();
  doc.SetCurrentGroup(oldGroup);
  plan.SetDrawLock(lock);
  plan.ReDraw();
  return fresh != 0;
}

void Din_SetLayerOrder(cad::CadControl& view) {
  cad::Document& doc = view.doc();
  // The wanted order, back to front.
  std::vector<int32_t> seq;
  std::set<int> layers;
  const int room = doc.layerByName(engine::layer::Room);
  // A missing Room layer contributes nothing; each listed layer below is skipped the same way when
  // absent.
  if (room >= 0) {
    layers.insert(room);
    const std::vector<int32_t> elms = doc.LayerElements(room);
    // Fills go first, furthest back, so the outline lines and texts of the Room layer draw over
    // them.
    for (int32_t e : elms)
      if (doc.DrawElement(e)->type == cad::ElmType::Paint) seq.push_back(e);
    for (int32_t e : elms)
      if (doc.DrawElement(e)->type != cad::ElmType::Paint) seq.push_back(e);
  }
  for (const char* name : {engine::layer::RoomName, engine::layer::RoomLineNumber, engine::layer::RoomDim,
                           engine::layer::Partition, engine::layer::PartitionDim, engine::layer::PartitionNumber,
                           engine::layer::Spot}) {
    const int n = doc.layerByName(name);
    if (n < 0) continue;
    layers.insert(n);
    for (int32_t e : doc.LayerElements(n)) seq.push_back(e);
  }
  // Elements already in order above every other layer keep their place; from the first one out of
  // order on, each is brought to the front in turn. Untouched elements stay out of the undo step,
  // which matters for the room records on the group elements.
  double prev = -std::numeric_limits<double>::infinity();
  // prev starts as the highest z of any element on an unlisted layer, or minus infinity when there
  // is none.
  for (const auto& [no, e] : doc.elements())
    if (!layers.count(e.attr.layer)) prev = std::max(prev, e.z);
  bool moving = false;
  for (int32_t e : seq) {
    const double z = doc.DrawElement(e)->z;
    // Example: other layers top out at z 10 and the sequence has z 11, 12, 5, 13; 11 and 12 stay,
    // then 5 and 13 are each brought to the front in turn, since once moving starts every later
    // element is moved.
    if (!moving && z > prev) {
      prev = z;
      continue;
    }
    moving = true;
    doc.ZOrder(e, 1);
  }
}

double Din_GetHatchScale(const cad::CadControl& plan, int nCode) { return engine::Din_GetHatchScale(plan.doc(), nCode); }

// Only cad::ElmType::String members count, not the other text type; the result is false and nElm
// is -1 when the group is missing or has none.
bool Din_GetGroupText(const cad::CadControl& view, const std::string& cGroup, int32_t& nElm) {
  nElm = -1;
  auto members = view.doc().GroupElements(cGroup);
  if (!members) return false;
  for (int32_t m : *members)
    if (view.doc().DrawElement(m) && view.doc().DrawElement(m)->type == cad::ElmType::String) {
      nElm = m;
      return true;
    }
  return false;
}

bool Din_GetElmCenter(const cad::CadControl& view, const std::vector<int32_t>& elms, double& dX, double& dY) {
  cad::Box box;
  for (int32_t e : elms) {
    double x1, y1, x2, y2;
    if (view.doc().GetArea(e, x1, y1, x2, y2)) {
      box.add(x1, y1);
      box.add(x2, y2);
    }
  }
  // Elements whose extent cannot be read are skipped; when none can be read dX and dY keep their
  // values, and the result is true either way.
  if (box.valid()) {
    dX = (box.x1 + box.x2) / 2;
    dY = (box.y1 + box.y2) / 2;
  }
  return true;
}

// ---- room creation -------------------------------------------------------------------------------------

bool Din_AddRoom(cmd::MainWindowModel* main, cad::CadControl& plan, const NewRoom& room, document::RoomRecord& rec) {
  namespace u = engine::ua;
  cad::Document& doc = plan.doc();
  const int32_t groupElm = doc.GroupElement(room.group);
  // Needs the group element and at least one outline element; failing either returns false before
  // anything is written.
  if (!groupElm || room.outline.empty()) {
    diag::Com_ErrorLog("Din_AddRoom elmGroup Is Nothing");
    return false;
  }
  int32_t no = room.number;
  // A number of 0 or below asks Din_GetRoomNumber; a positive number is used as given.
  if (no <= 0 && !Din_GetRoomNumber(plan, no)) {
    diag::Com_ErrorLog("Din_AddRoom Din_GetRoomNumber FuncFail");
    return false;
  }
  rec.nRoomNo = no;
  if (main) hideRoomTypeFrame(*main);

  // A failure to write the outline elements' data is only logged; creation goes on.
  if (!document::IO_SetLineElmData(doc, room.outline)) diag::Com_ErrorLog("Din_AddRoom IO_SetLineElmData FuncFail");
  rec.nElmNum = int16_t(room.outline.size());
  // A perimeter of very many edges does not fit its field as a sum: it is kept as one number.
  const Decimals dec = decimalsOf(doc);
  // Lengths are counted with cad::sjisLength against the record's field sizes; an overlong formula
  // is replaced by the plain number at the document's calculation decimals.
  if (cad::sjisLength(rec.cFormulaLength) > document::room::kFormulaLengthBytes)
    rec.cFormulaLength = numberText(rec.dRoomLength, dec.lengCalc);
  if (cad::sjisLength(rec.cFormulaArea) > document::room::kFormulaAreaBytes)
    rec.cFormulaArea = numberText(rec.dFloorArea, dec.areaCalc);
  // The record goes onto the group element before anything is drawn; from then on
  // Din_GetRoomNumber counts this group instead of skipping it as unwritten.
  if (!document::IO_SetRoomData(doc, groupElm, rec)) {
    diag::Com_ErrorLog("Din_AddRoom IO_SetRoomData FuncFail");
    return false;
  }

  const std::string oldGroup = doc.currentGroup();
  doc.PushAttr();
  doc.SetCurrentGroup(room.group);
  // Outline colour; earlier texts and hatches of the group give way to the new ones.
  std::vector<int32_t> stale, staleHatches;
  for (int32_t m : doc.GroupElements(room.group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = doc.DrawElement(m);
    if (!e) continue;
    if (e->type == cad::ElmType::Line || e->type == cad::ElmType::Arc) {
      cad::Attr a = e->attr;
      a.color = room.color;
      doc.SetAttr(m, a);
    } else if (isText(e)) {
      stale.push_back(m);
    } else if (e->type == cad::ElmType::Hatch) {
      staleHatches.push_back(m);
    }
  }
  if (!stale.empty()) doc.Delete(stale);

  doc.SetLineColor(room.color);
  engine::Com_SetLayer(plan, engine::layer::Room);
  // Hatch pattern, angle and the scale for the record's density code all come from the record.
  doc.SetHatchInfo(engine::hatchIniPath(), rec.cHatchName, rec.nHatchAngle, Din_GetHatchScale(plan, rec.nHatchScale));
  const cad::Element* first = doc.DrawElement(room.outline[0]);
  // The hatch base is the first point of the first outline element, or the origin when that
  // element has no points.
  const cad::Point2 base = first && !first->pts.empty() ? first->pts[0] : cad::Point2{};
  const int32_t hatch = doc.AddHatchElm(base.x, base.y, room.outline);
  // An earlier hatch gives way only to one that exists.
  if (!hatch) {
    diag::Com_ErrorLog("Din_AddRoom AddHatchElm ReturnZero");
  } else {
    Area_CheckNoHatch(plan, hatch);
    if (!staleHatches.empty()) doc.Delete(staleHatches);
  }

  // Name label at the mean of the outline points.
  double mx = 0, my = 0;
  // Example: points (0,0), (4,0), (4,2), (0,2) put the label at (2,1); with no points it goes to
  // (0,0).
  for (const auto& p : room.points) mx += p.x, my += p.y;
  if (!room.points.empty()) mx /= double(room.points.size()), my /= double(room.points.size());
  engine::Com_SetLayer(plan, engine::layer::RoomName);
  cad::TextStyle& ts = doc.cur().ts;
  ts.textColor = room.color;
  ts.frameColor = room.color;
  ts.frameType = 4;
  ts.frameFixed = false;
  const std::string font = doc.GetUserAreaStr(u::kRoomFont);
  if (!font.empty()) ts.font = font;
  double size = doc.GetUserAreaInt(u::kRoomNameTextSize);
  // A missing or non-positive size in the document's user area falls back to 400 for both width
  // and height.
  if (size <= 0) size = 400;
  ts.width = size;
  ts.height = size;
  ts.posCode = 4;
  ts.angle = 0;
  // An empty name becomes a single space, so the label element still exists and Din_ChgRoomName
  // can find and replace it later.
  const int32_t name = doc.AddString(mx, my, rec.cRoomName.empty() ? std::string(" ") : rec.cRoomName);
  // This mark is what Din_ChgRoomName looks for to find the name label.
  if (name) doc.SetUserAreaInt(name, 0, 0);

  ts.textColor = room.color;
  ts.frameColor = room.color;
  Area_DrawLineNumber(plan, room.outline);
  // Placement comes after the edge labels so the name can be kept clear of them.
  if (name) Din_PlaceRoomName(plan, room.group, name);
  if (room.layerOrder) Din_SetLayerOrder(plan);
  // Drawing attributes and the current group go back to what the caller had.
  doc.PopAttr();
  doc.SetCurrentGroup(oldGroup);
  plan.ReDraw();
  return true;
}

}  // namespace area
