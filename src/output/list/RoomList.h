#pragma once
// The measurement list window "計測リスト" (frmRoomList) without its widgets: the grid of rooms,
// lengths or spot sets, the selected row, in-place edits of floor and name written to the
// records, and what each button does. The Qt window shows this model; replay drives it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/settings/FormData.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/grid/GridModel.h"
#include "output/list/MeasureList.h"

namespace output {

// Buttons cmdRet(i).
enum RoomListButton : int {
  kListEdit = 0,     // "定義情報修正"
  kListRefresh = 1,  // "最新更新"
  kListDelete = 2,   // "削　　除"
  kListClose = 4,    // "閉じる"
  kListExcel = 8,    // "Excel出力"
};
// Caption of a visible button, or nullptr.
const char* listButtonCaption(int button);
// The visible button with that caption (blanks ignored) or index, or -1.
int listButtonFromWord(const std::string& word);

inline constexpr int kListNoSelection = -2;
inline constexpr const char* kListDeleteQuestion = "指定の形状を削除します。宜しいですか？";

// Grid columns.
inline constexpr int kColNo = 1, kColFloor = 2, kColName = 3, kColColor = 4, kColPicture = 5, kColValue = 6;

class RoomListModel {
 public:
  explicit RoomListModel(cmd::ViewWindowModel& form);

  ListKind kind() const { return kind_; }
  // optSel: lists the other kind.
  void setKind(ListKind k);
  // Fills the grid for the current kind and selects the entry `selected` (the first row when out
  // of range; none when the list is empty).
  void SetData(int selected);
  // Lists again when the drawing changed since the last listing; true when it did.
  bool refreshIfChanged();

  engine::GridModel& grid() { return *grid_; }
  const engine::GridModel& grid() const { return *grid_; }
  // Fills the given grid (a window's) from now on, instead of the model's own.
  void useGrid(engine::GridModel& g);
  const std::vector<ListEntry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  // Selects the entry of grid row `row` (from 1) and highlights its group in the drawing.
  bool selectRow(int row);

  // Writes a floor (kColFloor) or name (kColName) typed into row `row` into the entry's record; a
  // room's name label follows its name. A text that does not fit its field is refused with a
  // message and the cell shows the stored value again. False when refused or not editable.
  bool editCell(int col, int row, const std::string& text);

  // Presses cmdRet(button); returns false (with a beep) when it needs a selected row and none is.
  bool press(int button);
  int GetRes(std::string& cGroup, int& nSel) const;
  bool isOpen() const { return open_; }
  void setOpen(bool on) { open_ = on; }

  // Position, size and list kind kept between runs ("FormdataTmp.ini"): restored when the list is
  // first opened, saved when it closes. The window keeps the geometry up to date.
  document::FormState& formState() { return state_; }
  void restoreState();

  // "コピー": the block as tab-separated lines.
  std::string copyText(int c1, int r1, int c2, int r2) const;

  // Called when the window is to close.
  std::function<void()> onClose;

 private:
  void layout();
  void fillRow(int row, const ListEntry& e);
  bool editEntry();
  bool deleteEntry();

  cmd::ViewWindowModel& form_;
  engine::GridModel ownGrid_;
  engine::GridModel* grid_ = &ownGrid_;
  ListKind kind_ = ListKind::Areas;
  std::vector<ListEntry> entries_;
  int selected_ = kListNoSelection;
  int lastButton_ = -1;
  bool open_ = false;
  uint64_t listedAt_ = 0, listedSerial_ = 0;
  document::FormState state_{"計測リスト", "frmRoomList"};
};

// The one list window of the program and the command that opens it (18).
inline constexpr int16_t kCmdRoomList = 18;
RoomListModel* roomList();  // nullptr before the first opening
// Opens (or brings back) the list on the view window: lists, selects the first row.
RoomListModel& openRoomList(cmd::ViewWindowModel& form);
// Forgets the list (the view window it was made for is going away).
void closeRoomList();
// Told when the list is opened, so that a window can show it.
void setRoomListShower(std::function<void(RoomListModel&)> show);

}  // namespace output
