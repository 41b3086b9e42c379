/*
 * Builds and edits the finish schedule of one room. Gather_SetSpreadViewCore collects the room's
 * takeoff items from the group elements on the Area, Leng and Part layers, sorted by key.
 * Gather_SetSpreadView writes each item over its finish-table rows into a grid. GatherSchedule
 * keeps that grid, the items, the document and change count it was filled from, and the one Note
 * or Formula cell open for editing. click opens a cell, change checks and previews the text, and
 * commit stores it into the item's record in both drawings as one edit. The free SetSpreadData
 * functions fill the single static instance.
 */
#include "finish/GatherSchedule.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

#include "area/outline/NumberText.h"
#include "area/vertex/RoomCorners.h"
#include "cad/TextCodec.h"
#include "document/settings/MasterFile.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/ui/ControlChars.h"
#include "engine/ui/UiPort.h"
#include "finish/GroupKeys.h"
#include "finish/TakeoffFile.h"

namespace finish {

namespace {

// The background of the read-only columns.
const QColor kLockedBack(0xFF, 0xFF, 0xC0);  // pale yellow

QString q(const std::string& s) { return QString::fromStdString(s); }

struct ItemText {
  std::string formula;
  double value = 0;
  int decimals = 0;
};

// An item's formula and value as its line in the takeoff data file gives them (`kind` from
// itemValueKind): an item whose codes have no row in the finish table shows what it measured.
ItemText itemText(ValueKind kind, const document::GatherRecord& r, const area::Decimals& dec) {
  switch (kind) {
    case ValueKind::Area: return {r.cFormulaArea, r.dArea, dec.area};
    case ValueKind::Length: return {r.cFormulaLength, r.dLength, dec.leng};
    case ValueKind::Count: break;
  }
  // A count shows its number as the formula, with no decimals.
  return {std::to_string(r.nCount), double(r.nCount), 0};
}

void prompt(const char* text) {
  // Without a shell there is no message line, so the prompt is dropped.
  if (cmd::hasShell()) cmd::CmdSetMessage(text);
}

const QColor kStaleBack(0xFF, 0xD0, 0xC0);  // pale red

// A floor measured by reference to the room whose copy of the outline no longer matches the room
// (the room's corners were edited since): its rows are shown in pale red.
bool staleCopy(const cad::Document& doc, const std::string& roomGroup, const ScheduleItem& item) {
  const cad::Element* g = doc.DrawElement(item.elm);
  // All four must hold: outline flag 1, no stored points, an existing group element on the Area
  // layer, and edges that differ from the room's.
  return item.rec.nOutlineFlag == 1 && item.rec.pts.empty() && g &&
         g->attr.layer == doc.layerByName(engine::layer::Area) && !area::sameEdges(doc, roomGroup, item.group);
}

}  // namespace

bool Gather_InitSpreadView(engine::GridModel& grid, bool elevationShown) {
  using namespace schedcol;
  // Rows drop to zero before the columns are set and the rows restored, and the clear over -1
  // bounds spans the whole grid, so no text from an earlier room remains.
  grid.setMaxRows(0);
  grid.setMaxCols(Count);
  grid.setMaxRows(kScheduleRows);
  grid.clearRange(-1, -1, -1, -1, true);
  struct Column {
    const char* header;
    double width;
  };
  // The header and width of column c are at index c-1; the elevation layout widens material and
  // formula, and the last entry has no header or width.
  const Column cols[] = {{"部位", 7}, {"仕上", 6}, {"場所", 7}, {"材料", elevationShown ? 16.0 : 14.0},
                         {"規格", 20}, {"単位", 5}, {"メモ", 10}, {"増減式", elevationShown ? 40.0 : 32.0},
                         {"行計", 7}, {"", 0}};
  grid.setColWidth(0, 3);
  for (int c = 1; c <= Count; ++c) {
    grid.setHeaderText(c, QString::fromUtf8(cols[c - 1].header));
    grid.setColWidth(c, cols[c - 1].width);
    grid.setColHidden(c, false);
  }
  // These columns are shown but never edited.
  for (int c : {Part, Finish, Place, Material, Standard, Unit, Value}) {
    grid.setBackColor(c, -1, c, -1, kLockedBack);
    grid.setLocked(c, -1, c, -1, true);
  }
  // Note and formula open only on an item's first row (the click decides); column 10 is data.
  grid.setLocked(Note, -1, Formula, -1, true);
  // The part code column holds data only, and Gather_SetSpreadView hides it after filling.
  grid.setLocked(PartCode, -1, PartCode, -1, true);
  return true;
}

bool Gather_SetSpreadViewCore(const cad::Document& doc, const std::string& roomGroup, std::vector<ScheduleItem>& items) {
  items.clear();
  // With no room group the item list is empty and the result is false.
  if (roomGroup.empty()) return false;
  const std::string key = roomKeyOf(roomGroup);
  std::unordered_set<std::string> seen;
  for (const char* layer : {engine::layer::Area, engine::layer::Leng, engine::layer::Part}) {
    for (const auto& [elm, name] : groupsOnLayer(doc, layer)) {
      // Groups of other rooms are skipped, and a name met again on a later layer, compared in
      // ASCII lower case, counts once; the first layer in the order Area, Leng, Part wins.
      if (roomKeyOf(name) != key || !seen.insert(lowerAscii(name)).second) continue;
      ScheduleItem item;
      item.group = name;
      item.elm = elm;
      // An unreadable record is logged and its item skipped, so one bad group does not stop the
      // listing.
      if (!document::IO_GetGatherData(doc, elm, item.rec)) {
        diag::Com_ErrorLog("Gather_SetSpreadViewCore IO_GetGatherData FuncFail");
        continue;
      }
      // An item with both codes blank is not listed.
      if (trimmedCode(item.rec.cPotionCode).empty() && trimmedCode(item.rec.cFinishCode).empty()) continue;
      item.key = itemSortKey(item.rec.cPotionCode, item.rec.cFinishCode);
      items.push_back(std::move(item));
    }
  }
  // Ascending by key; equal keys keep no particular order.
  for (size_t i = 0; i < items.size(); ++i)
    for (size_t j = i + 1; j < items.size(); ++j)
      if (items[i].key >= items[j].key) std::swap(items[i], items[j]);
  return true;
}

bool Gather_SetSpreadView(const cad::Document& doc, engine::GridModel& grid, const FinishMaster& master,
                          const std::string& roomGroup, std::vector<ScheduleItem>& items) {
  using namespace schedcol;
  if (!Gather_SetSpreadViewCore(doc, roomGroup, items)) {
    diag::Com_ErrorLog("Gather_SetSpreadView Gather_SetSpreadViewCore FuncFail");
    return false;
  }
  const area::Decimals dec = area::decimalsOf(doc);
  int row = 1;
  size_t listed = 0;
  for (ScheduleItem& item : items) {
    if (row > kScheduleRows) break;  // the grid is full: the rest are not listed
    ++listed;
    const document::GatherRecord& r = item.rec;
    const ValueKind kind = itemValueKind(doc, item.elm, r, master);
    const ItemText t = itemText(kind, r, dec);
    item.firstRow = row;
    // The part's name replaces the code, and the last part with that code wins; a code with no
    // part keeps the raw code through the check below.
    for (const FinishPart& p : master.parts()) {
      if (p.code != trimmedCode(r.cPotionCode)) continue;
      grid.setText(Part, row, q(p.name));
    }
    grid.setText(Note, row, q(r.cNote));
    grid.setText(Formula, row, q(t.formula));
    grid.setNumber(Value, row, t.value, t.decimals);
    grid.setText(PartCode, row, q(r.cPotionCode));
    if (trimmedCode(grid.text(Part, row).toStdString()).empty()) grid.setText(Part, row, q(r.cPotionCode));
    // Every item takes at least its first row, also when its finish has no rows in the table.
    int last = row;
    for (const FinishRow& b : master.finishRows(r.cPotionCode, r.cFinishCode)) {
      if (row > kScheduleRows) break;
      grid.setText(Finish, row, q(b.finishCode));
      grid.setText(Place, row, q(b.place));
      grid.setText(Material, row, q(b.material));
      grid.setText(Standard, row, q(b.standard));
      grid.setText(Unit, row, q(b.unit));
      last = row++;
    }
    // An item with no table rows still takes one row, so the next item cannot start on the same
    // row.
    if (row == item.firstRow) row++;
    // The value's unit beside it, the default one where the table gives none; without a row, the
    // unit of what the item measured.
    const bool rowless = !master.rowValueKind(r.cPotionCode, r.cFinishCode);
    grid.setText(Unit, item.firstRow,
                 q(rowless && kind == ValueKind::Area     ? "㎡"
                   : rowless && kind == ValueKind::Length ? "m"
                                                          : master.unit(r.cPotionCode, r.cFinishCode)));
    // The border closes the item's last row, which is its first row when it has no table rows.
    grid.setBottomBorder(Part, last, Value, last, true);
    if (staleCopy(doc, roomGroup, item)) grid.setBackColor(Part, item.firstRow, Value, last, kStaleBack);
  }
  // Items past a full grid are dropped, so every remaining item has a firstRow in the grid.
  items.resize(listed);
  // For example, items with 3 rows and 0 rows fill rows 1 to 4, so row ends at 5 and the grid
  // keeps 4 rows.
  grid.setMaxRows(std::min(row - 1, kScheduleRows));
  grid.setColHidden(PartCode, true);
  return true;
}

int scheduleItemAt(const std::vector<ScheduleItem>& items, int row) {
  // The item with the largest firstRow not below the row owns it; with first rows 1 and 4, row 3
  // belongs to the first item and row 4 to the second.
  int best = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].firstRow <= row && (best < 0 || items[i].firstRow > items[size_t(best)].firstRow)) best = int(i);
  return row >= 1 ? best : -1;
}

std::vector<std::string> scheduleLines(const engine::GridModel& grid) {
  std::vector<std::string> out;
  // One line per row, with the columns from part to value joined by "|".
  for (int r = 1; r <= grid.maxRows(); ++r) {
    std::string line;
    for (int c = schedcol::Part; c <= schedcol::Value; ++c) {
      if (c > schedcol::Part) line += "|";
      line += grid.text(c, r).toStdString();
    }
    out.push_back(line);
  }
  return out;
}

// ---- the schedule window ----------------------------------------------------------------------------

GatherSchedule::GatherSchedule(std::string name, bool shellWindow)
    : ui::WindowModel(std::move(name), shellWindow ? "仕上表" : ""), shellWindow_(shellWindow) {
  // The window's own grid starts laid out but empty.
  Gather_InitSpreadView(own_, false);
}

void GatherSchedule::useGrid(engine::GridModel& g) {
  grid_ = &g;
  // A new grid is refilled for the current room only when a shell exists; otherwise it is just
  // laid out.
  if (cmd::hasShell() && !room_.empty()) SetSpreadData(cmd::frmVertView(), room_);
  else Gather_InitSpreadView(g, false);
}

bool GatherSchedule::SetSpreadData(cmd::ViewWindowModel& form, const std::string& roomGroup) {
  // Refilling drops any open edit, and the recorded document and change count let refreshIfChanged
  // skip refills that are not needed.
  editCol_ = editRow_ = 0;
  room_ = roomGroup;
  filledDoc_ = &form.CBView.doc();
  filledChanges_ = filledDoc_->changeCount();
  items_.clear();
  if (!Gather_InitSpreadView(*grid_, form.panes().elevation)) {
    diag::Com_ErrorLog("frmPlaneView Form_load Gather_InitSpreadView FuncFail");
    return false;
  }
  // The master is parsed again on every fill, so the list follows the current master file.
  master_ = FinishMaster::parse(document::masterLines());
  // With no room the grid stays empty and the result is true, but the window is not opened.
  if (roomGroup.empty()) {
    grid_->setMaxRows(0);
    return true;
  }
  if (!Gather_SetSpreadView(form.CBView.doc(), *grid_, master_, roomGroup, items_)) {
    diag::Com_ErrorLog("frmPlaneView Form_load Gather_SetSpreadView FuncFail");
    return false;
  }
  if (shellWindow_ && cmd::hasShell()) cmd::shell().openWindow(*this);
  notifyChanged();
  return true;
}

bool GatherSchedule::refreshIfChanged(cmd::ViewWindowModel& form) {
  // No refill happens while a cell is open, or when the same document has not changed since the
  // last fill.
  if (room_.empty() || editing()) return false;
  const cad::Document& d = form.CBView.doc();
  if (&d == filledDoc_ && d.changeCount() == filledChanges_) return false;
  return SetSpreadData(form, room_);
}

bool GatherSchedule::click(int col, int row) {
  // Clicking another cell stores the open one first; clicking the open cell again keeps it open.
  if (editing() && (col != editCol_ || row != editRow_)) commit();
  // Only an item's first row carries part text, so Note and Formula open only there.
  const bool opens = (col == schedcol::Note || col == schedcol::Formula) && row >= 1 && row <= grid_->maxRows() &&
                     !trimmedCode(grid_->text(schedcol::Part, row).toStdString()).empty();
  if (!opens) {
    editCol_ = editRow_ = 0;
    return false;
  }
  editCol_ = col;
  editRow_ = row;
  // Only this cell is unlocked, and commit locks it again.
  grid_->setLocked(col, row, col, row, false);
  return true;
}

std::string GatherSchedule::change(const std::string& text) {
  if (!editing()) return text;
  if (!ui::acceptsPlainText(editCol_ == schedcol::Note ? "メモ" : "増減式", text, ui::port()))
    return grid_->text(editCol_, editRow_).toStdString();  // the cell keeps what it showed
  // The note is cut with fitSjis to kNoteBytes and shown cut, so the cell shows what will be
  // stored.
  if (editCol_ == schedcol::Note) {
    const std::string cut = cad::fitSjis(text, kNoteBytes);
    grid_->setText(editCol_, editRow_, q(cut));
    prompt(kPromptNote);
    return cut;
  }
  grid_->setText(editCol_, editRow_, q(text));
  // The formula is only previewed here: a skirting evaluates as a width and anything else as an
  // area, and a result that fails or is not finite shows "err". Nothing is written until commit.
  const int i = scheduleItemAt(items_, editRow_);
  const bool skirting = i >= 0 && master_.partClass(items_[size_t(i)].rec.cPotionCode) == partclass::Skirting;
  double v = 0;
  const int dec = cmd::hasShell() ? area::decimalsOf(cmd::frmVertView().CBView.doc()).areaCalc : 2;
  if (engine::Calc_GetCalcValue(text, skirting ? engine::CalcModeWidth : engine::CalcModeArea, v) && std::isfinite(v))
    grid_->setNumber(schedcol::Value, editRow_, v, dec);
  else
    grid_->setText(schedcol::Value, editRow_, "err");
  prompt(kPromptFormula);
  return text;
}

void GatherSchedule::showStored(const ScheduleItem& item) {
  // Without a shell, default decimals and the master's value kind stand in for the document's.
  const area::Decimals dec = cmd::hasShell() ? area::decimalsOf(cmd::frmVertView().CBView.doc()) : area::Decimals{};
  const ValueKind kind = cmd::hasShell() ? itemValueKind(cmd::frmVertView().CBView.doc(), item.elm, item.rec, master_)
                                         : master_.valueKind(item.rec.cPotionCode, item.rec.cFinishCode);
  const ItemText t = itemText(kind, item.rec, dec);
  grid_->setText(schedcol::Note, item.firstRow, q(item.rec.cNote));
  grid_->setText(schedcol::Formula, item.firstRow, q(t.formula));
  grid_->setNumber(schedcol::Value, item.firstRow, t.value, t.decimals);
}

bool GatherSchedule::store(ScheduleItem& item, const std::string& text) {
  cmd::ViewWindowModel& form = cmd::frmVertView();
  cad::Document& plan = form.CBView.doc();
  const int32_t elm = plan.GroupElement(item.group);
  document::GatherRecord rec;
  // The record is read fresh from the plan by group name, not from the cached item.
  if (!elm || !document::IO_GetGatherData(plan, elm, rec)) {
    diag::Com_ErrorLog("Gather_SetSpreadView IO_GetGatherData FuncFail");
    return false;
  }
  const area::Decimals dec = area::decimalsOf(plan);
  if (editCol_ == schedcol::Note) {
    if (!cad::isSjisRepresentable(text)) return false;
    rec.cNote = cad::fitSjis(text, kNoteBytes);
  } else {
    const bool skirting = master_.partClass(rec.cPotionCode) == partclass::Skirting;
    double v = 0;
    // A formula is refused when it is blank, does not evaluate, is not finite, or has a byte
    // length outside 0 up to kFormulaBytes.
    if (trimmedCode(text).empty() ||
        !engine::Calc_GetCalcValue(text, skirting ? engine::CalcModeWidth : engine::CalcModeArea, v) ||
        !std::isfinite(v) || cad::sjisLength(text) < 0 || cad::sjisLength(text) >= document::gather::kFormulaBytes)
      return false;
    // The value goes to the field of the item's kind, rounded to that kind's decimals.
    switch (itemValueKind(plan, elm, rec, master_)) {
      case ValueKind::Area:
        rec.cFormulaArea = text;
        rec.dArea = area::roundedValue(v, dec.area);
        break;
      case ValueKind::Length:
        rec.cFormulaLength = text;
        rec.dLength = area::roundedValue(v, dec.leng);
        break;
      case ValueKind::Count: {
        // A count is rounded to the nearest whole number and must fit an int16_t from 0 to 32767;
        // for example, 12.6 is stored as 13.
        const double n = std::round(v);
        if (n < 0 || n > 32767) return false;
        rec.nCount = int16_t(n);
        break;
      }
    }
  }
  // The plan is written first, and a failure there stops before the elevation is touched.
  if (!document::IO_SetGatherData(plan, elm, rec)) {
    diag::Com_ErrorLog("Gather_SetSpreadView IO_SetGatherData FuncFail");
    return false;
  }
  cad::Document& elev = form.CB.doc();
  // The elevation copy is updated only when it has a group of the same name; its absence is only
  // logged.
  const int32_t other = elev.GroupElement(item.group);
  if (other) document::IO_SetGatherData(elev, other, rec);
  else diag::Com_ErrorLog("↑のエラーは起きても問題無い");
  form.BeginCmd();  // one edit of both drawings
  // The cached record now matches the plan, so showStored shows what was stored.
  item.rec = rec;
  return true;
}

bool GatherSchedule::commit() {
  if (!editing()) return false;
  const int col = editCol_, row = editRow_;
  const std::string text = grid_->text(col, row).toStdString();
  // The cell is locked again before storing, whatever the outcome.
  grid_->setLocked(col, row, col, row, true);
  const int i = scheduleItemAt(items_, row);
  bool stored = false;
  // A store happens only for an item's first row and only with a shell.
  if (i >= 0 && items_[size_t(i)].firstRow == row && cmd::hasShell()) {
    ScheduleItem& item = items_[size_t(i)];
    stored = store(item, text);
    if (stored) cmd::shell().manager.syncUndoMenu();  // the edit is an undo step: Ctrl+Z and the menu agree
    else ui::port().beep();  // a formula that does not evaluate, or a text that cannot be stored
    // On success this shows the rounded stored value; on failure it puts the record's previous
    // text back.
    showStored(item);
  }
  editCol_ = editRow_ = 0;
  prompt("コマンドを選択してください。");
  notifyChanged();
  return stored;
}

bool GatherSchedule::clickCell(const std::string& table, int col, int row, ui::UiPort&) {
  // A click on another table or outside the grid is refused; any other click returns true, even
  // when no cell opens.
  if (table != name() || row < 1 || row > grid_->maxRows() || col < 1 || col > schedcol::Value) return false;
  click(col, row);
  return true;
}

bool GatherSchedule::editCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) {
  // The edit runs the same click, change and commit steps as a user would.
  if (!clickCell(table, col, row, ui) || !editing()) return false;
  change(text);
  commit();  // a refused text shows the stored one again (and beeps)
  return true;
}

std::vector<std::string> GatherSchedule::tableLines(const std::string& table) const {
  return table == name() ? scheduleLines(*grid_) : std::vector<std::string>{};
}

GatherSchedule& gatherSchedule() {
  // There is one schedule, shared by the free SetSpreadData functions.
  static GatherSchedule schedule;
  return schedule;
}

bool SetSpreadData(cmd::ViewWindowModel& form, const std::string& roomGroup) {
  return gatherSchedule().SetSpreadData(form, roomGroup);
}

// The room group comes from the form itself.
bool SetSpreadData(cmd::ViewWindowModel& form) { return SetSpreadData(form, form.GetRoomGroup()); }

}  // namespace finish
