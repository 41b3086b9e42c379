#pragma once
// The takeoff list "拾い一覧" (frmGatherView) without widgets: the room's fields, its items in the
// finish schedule's table (spView), the selected item, and the buttons. "変更" is handled here:
// the finish change dialog opens for the selected item and on OK the room and the item are
// written and the table is listed again. The other buttons close the list and the command acts.
//
// A row is chosen with the field spView (the row number, from 1). The note and formula of an
// item's first row are edited in the table as in the finish schedule: typed into the cell and
// stored when the cell is left (another cell, or a button of the list).
#include <string>

#include "document/records/RoomRecord.h"
#include "document/records/TakeoffRecords.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/ui/WindowModel.h"
#include "finish/GatherSchedule.h"

namespace finish {

namespace viewret {
constexpr int Change = 0, PlaceFormula = 1, Delete = 2, Show = 3, Close = 4;
}

class GatherViewDialog : public ui::WindowModel {
 public:
  GatherViewDialog();

  // False when the table cannot be built. Selects the item at `currentRow` (row 1 when there is
  // none); with no items only "閉じる" is enabled.
  bool SetData(cmd::ViewWindowModel& form, const std::string& roomGroup, const std::string& stair, int roomNo,
               const std::string& roomName, int currentRow);
  // The button that closed the list (the close box counts as "閉じる") and the selected item.
  int GetData(std::string& partCode, std::string& finishCode, std::string& itemGroup, int& currentRow) const;

  GatherSchedule& table() { return table_; }
  int selectedItem() const { return item_; }
  // Selects the item of a row (its first row becomes the current row); false for a row outside
  // the table.
  bool selectRow(int row);

  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

  // The table spView: a click selects the row's item and opens its note or formula for editing.
  std::vector<std::string> tables() const override { return {"spView"}; }
  bool clickCell(const std::string& table, int col, int row, ui::UiPort& ui) override;
  bool typeCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) override;
  bool editCell(const std::string& table, int col, int row, const std::string& text, ui::UiPort& ui) override;
  std::vector<std::string> tableLines(const std::string& table) const override;

 private:
  bool change(ui::UiPort& ui);
  bool writeChange(const document::RoomRecord& room, const std::string& itemGroup, const document::GatherRecord& rec,
                   bool renamed);
  // The cell being edited is left: its edit is stored.
  void leaveCell();
  void relist();

  cmd::ViewWindowModel* form_ = nullptr;
  GatherSchedule table_{"spView", false};
  std::string room_;
  int item_ = -1;
  int row_ = 1;
};

}  // namespace finish
