#pragma once
// The finish schedule "仕上表" (grid spGather under the drawing views): one block of rows per
// takeoff item of a room, with the finish rows of the master table, the item's note, formula and
// value. Note and formula are edited in place on an item's first row and written back into the
// item's record in the plan and, when it has the item too, the elevation.
//
// The layout and filling work on any grid (the takeoff list shows the same table); the window
// model GatherSchedule adds the editing and is what the view window shows and replay drives.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "document/records/TakeoffRecords.h"
#include "engine/grid/GridModel.h"
#include "engine/ui/WindowModel.h"
#include "finish/FinishMaster.h"

namespace cmd {
class ViewWindowModel;
}

namespace finish {

namespace schedcol {
constexpr int Part = 1, Finish = 2, Place = 3, Material = 4, Standard = 5, Unit = 6, Note = 7, Formula = 8,
              Value = 9, PartCode = 10, Count = 10;
}
inline constexpr int kScheduleRows = 1000;
inline constexpr int kNoteBytes = 20;  // a note takes at most 20 bytes in code page 932
inline constexpr const char* kPromptFormula = "Enter：計算式確定";
inline constexpr const char* kPromptNote = "Enter：メモ確定";

// One listed item: its group, group element, sort key, record and first grid row.
struct ScheduleItem {
  std::string group;
  int32_t elm = 0;
  int64_t key = 0;
  document::GatherRecord rec;
  int firstRow = 0;
};

// Clears the grid and lays out the ten columns (wider material and formula columns while the
// elevation is shown).
bool Gather_InitSpreadView(engine::GridModel& grid, bool elevationShown);
// The room's items from the layers "Area", "Leng" and "Part", each group once, items without
// codes left out, ordered by part code followed by finish code. False for an empty room group.
bool Gather_SetSpreadViewCore(const cad::Document& doc, const std::string& roomGroup, std::vector<ScheduleItem>& items);
// Lists the room's items into a grid laid out by Gather_InitSpreadView; the items come back with
// their first rows. A floor measured by reference whose copy of the outline the room no longer has
// shows its rows in pale red. False (and a diagnostic) when the items cannot be collected.
bool Gather_SetSpreadView(const cad::Document& doc, engine::GridModel& grid, const FinishMaster& master,
                          const std::string& roomGroup, std::vector<ScheduleItem>& items);
// The index of the item a grid row belongs to (the item with the greatest first row not above
// it), or -1.
int scheduleItemAt(const std::vector<ScheduleItem>& items, int row);
// The table as text lines, one per row: the cells of columns 1-9 joined by "|".
std::vector<std::string> scheduleLines(const engine::GridModel& grid);

// The schedule of the view window.
class GatherSchedule : public ui::WindowModel {
 public:
  // The view window's schedule registers itself with the shell as the open window "spGather";
  // the takeoff list's copy of the table (shellWindow false) does not.
  explicit GatherSchedule(std::string name = "spGather", bool shellWindow = true);

  // Fills the grid for the room (an empty name clears it). The master table is read once per
  // fill. False when the grid cannot be filled.
  bool SetSpreadData(cmd::ViewWindowModel& form, const std::string& roomGroup);
  const std::string& roomGroup() const { return room_; }
  // Fills the grid again for the same room when the plan changed since the last fill (an item
  // measured, changed, deleted or undone) and no cell is being edited. True when it refilled.
  bool refreshIfChanged(cmd::ViewWindowModel& form);
  const std::vector<ScheduleItem>& items() const { return items_; }
  engine::GridModel& grid() { return *grid_; }
  const engine::GridModel& grid() const { return *grid_; }
  // Fills the given grid (the window's) from now on instead of the model's own.
  void useGrid(engine::GridModel& g);

  // A click on a cell: the note or formula of an item's first row enters edit mode; anywhere else
  // the edit in progress is stored and edit mode ends. True when the cell is now being edited.
  bool click(int col, int row);
  bool editing() const { return editCol_ != 0; }
  int editCol() const { return editCol_; }
  int editRow() const { return editRow_; }
  // Whether typing goes through the input method (off while a formula is edited).
  bool inputMethodOn() const { return editCol_ != schedcol::Formula; }
  // The text in the cell changed while editing: a formula is evaluated at once (its value, or
  // "err", in column 9), a note is cut to its byte budget; a text with a control character is
  // refused with a message and the cell keeps what it showed. Returns the cell's text.
  std::string change(const std::string& text);
  // Enter, leaving the cell or the grid losing the focus: stores the edit into the item's record.
  // A formula that does not evaluate is not stored: the cell shows the stored one again. False
  // when nothing was stored.
  bool commit();

  // WindowModel: the table "spGather"; a cell edit is a click, the typing and Enter.
  std::vector<std::string> tables() const override { return {name()}; }
  bool clickCell(const std::string& table, int col, int row, ui::UiPort& ui) override;
  bool editCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) override;
  std::vector<std::string> tableLines(const std::string& table) const override;

 private:
  void showStored(const ScheduleItem& item);
  bool store(ScheduleItem& item, const std::string& text);

  engine::GridModel own_;
  engine::GridModel* grid_ = &own_;
  FinishMaster master_;
  std::string room_;
  const cad::Document* filledDoc_ = nullptr;
  uint64_t filledChanges_ = 0;  // the plan's change count at the last fill
  std::vector<ScheduleItem> items_;
  int editCol_ = 0, editRow_ = 0;
  bool shellWindow_ = true;
};

// The schedule of the view window (one per program).
GatherSchedule& gatherSchedule();
// frmVertView.SetSpreadData: the schedule lists the items of the room; without a room, those of
// the room the elevation develops.
bool SetSpreadData(cmd::ViewWindowModel& form, const std::string& roomGroup);
bool SetSpreadData(cmd::ViewWindowModel& form);

}  // namespace finish
