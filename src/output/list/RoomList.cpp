#include "output/list/RoomList.h"

#include <algorithm>
#include <memory>

#include "area/edit/RoomEditCommands.h"
#include "area/outline/NumberText.h"
#include "area/rooms/Rooms.h"
#include "cad/TextCodec.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/Groups.h"
#include "engine/ui/ControlChars.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/edit/MeasureEdit.h"
#include "output/excel/ExcelOutput.h"

namespace output {

namespace {

const QColor kPaleYellow(0xFF, 0xFF, 0xC0);
const QColor kPaleCyan(0xC0, 0xFF, 0xFF);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Field limits: a room's floor and name are fixed fields of code page 932 bytes; a length's or
// spot set's as long as their dialog allows, in characters.
constexpr int kRoomFloorBytes = 18, kRoomNameBytes = 113;
constexpr int kMeasureFloorChars = 20, kMeasureNameChars = 60;

std::string folded(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

QString q(const std::string& s) { return QString::fromStdString(s); }

int16_t editCommandOf(ListKind k) {
  switch (k) {
    case ListKind::Areas: return area::kCmdRoomDataEdit;
    case ListKind::Lengths: return lengthspot::kCmdPartitionEdit;
    case ListKind::Spots: return lengthspot::kCmdSpotEdit;
  }
  return 0;
}

// The message for a floor or name that cannot be stored, or "" when it fits.
std::string fieldProblem(ListKind kind, int col, const std::string& text) {
  const std::string caption = col == kColFloor ? "階" : "名称";
  if (ui::hasControlCharacter(text)) return ui::controlCharacterMessage(caption);
  const auto sj = cad::utf8ToSjis(text);
  if (!sj) return caption + "に使用できない文字が含まれています。";
  if (kind == ListKind::Areas) {
    const int bytes = col == kColFloor ? kRoomFloorBytes : kRoomNameBytes;
    if (int(sj->size()) > bytes)
      return caption + "は全角" + std::to_string(bytes / 2) + "文字（半角" + std::to_string(bytes) +
             "文字）以内で入力してください。";
    return {};
  }
  const int chars = col == kColFloor ? kMeasureFloorChars : kMeasureNameChars;
  if (QString::fromStdString(text).size() > chars)
    return caption + "は" + std::to_string(chars) + "文字以内で入力してください。";
  return {};
}

// The columns that differ between the kinds: headers of the name, picture and value columns, the
// picture column's width and the first edge or segment column (0: none).
struct KindColumns {
  const char* name;
  const char* picture;
  double pictureWidth;
  const char* value;
  int firstEdge;
};
const KindColumns& columnsOf(ListKind k) {
  static constexpr KindColumns kColumns[] = {{"面積名", "ﾊｯﾁﾝｸﾞ", 7, "面積", 8},
                                             {"長さ名", "線種", 7, "合計長さ", 7},
                                             {"箇所拾い名", "形状", 4, "合計箇所", 0}};
  return kColumns[int(k)];
}

struct Button {
  int index;
  const char* caption;
};
constexpr Button kButtons[] = {{kListExcel, "Excel出力"}, {kListRefresh, "最新更新"}, {kListEdit, "定義情報修正"},
                               {kListDelete, "削　　除"}, {kListClose, "閉じる"}};

}  // namespace

const char* listButtonCaption(int button) {
  for (const Button& b : kButtons)
    if (b.index == button) return b.caption;
  return nullptr;
}

int listButtonFromWord(const std::string& word) {
  auto squeeze = [](const std::string& s) {
    QString t = q(s);
    t.remove(QChar(' ')).remove(QChar(0x3000));
    return t;
  };
  for (const Button& b : kButtons)
    if (squeeze(b.caption) == squeeze(word) || std::to_string(b.index) == word) return b.index;
  return -1;
}

RoomListModel::RoomListModel(cmd::ViewWindowModel& form) : form_(form) {}

void RoomListModel::useGrid(engine::GridModel& g) {
  grid_ = &g;
  SetData(selected_);
}

void RoomListModel::setKind(ListKind k) {
  kind_ = k;
  SetData(0);
}

void RoomListModel::layout() {
  grid_->clearRange(-1, -1, -1, -1, true);
  grid_->setMaxRows(0);
  const KindColumns& kc = columnsOf(kind_);
  grid_->setMaxCols(kind_ == ListKind::Areas ? 7 : kColValue);
  const std::pair<const char*, double> heads[] = {
      {"No", 4}, {"階", 7}, {kc.name, 10}, {"色", 3}, {kc.picture, kc.pictureWidth}, {kc.value, 7}};
  grid_->setColWidth(0, 3);
  for (int c = 1; c <= kColValue; ++c) {
    grid_->setHeaderText(c, q(heads[c - 1].first));
    grid_->setColWidth(c, heads[c - 1].second);
  }
  if (kind_ == ListKind::Areas) {
    grid_->setHeaderText(7, "周長");
    grid_->setColWidth(7, 7);
  }
}

void RoomListModel::fillRow(int row, const ListEntry& e) {
  const area::Decimals dec = area::decimalsOf(form_.CBView.doc());
  grid_->setText(kColNo, row, QString::number(e.no));
  grid_->setText(kColFloor, row, q(e.floor));
  grid_->setText(kColName, row, q(e.name));
  const cad::Rgb rgb = form_.CBView.doc().ColorPallet(e.color);
  const QColor color(cad::rgbRed(rgb), cad::rgbGreen(rgb), cad::rgbBlue(rgb));
  grid_->setText(kColColor, row, QString::number(e.color));
  grid_->setForeColor(kColColor, row, kColColor, row, color);
  grid_->setBackColor(kColColor, row, kColColor, row, color);
  switch (kind_) {
    case ListKind::Areas:
      grid_->setCellType(kColPicture, row, kColPicture, row, engine::CellType::Picture);
      if (!e.hatchName.empty()) grid_->setPictureFile(kColPicture, row, q(hatchPicture(e.hatchName)));
      grid_->setText(kColValue, row, q(area::numberText(e.value, dec.area)));
      grid_->setText(7, row, q(area::numberText(e.perimeter, dec.leng)));
      break;
    case ListKind::Lengths:
      grid_->setCellType(kColPicture, row, kColPicture, row, engine::CellType::Picture);
      grid_->setPictureFile(kColPicture, row, q(lineTypePicture(e.lineType)));
      grid_->setText(kColValue, row, q(area::numberText(e.value, dec.leng)));
      break;
    case ListKind::Spots:
      grid_->setText(kColPicture, row, q(e.mark));
      grid_->setAlign(kColPicture, row, kColPicture, row, engine::CellAlign::Center);
      grid_->setText(kColValue, row, QString::number(int64_t(e.value)));
      break;
  }
  const int firstEdge = columnsOf(kind_).firstEdge;
  if (!firstEdge) return;
  const int last = firstEdge - 1 + int(e.edges.size());
  for (int c = grid_->maxCols() + 1; c <= last; ++c) {
    grid_->setMaxCols(c);
    grid_->setHeaderText(c, "辺" + QString::number(c - firstEdge + 1));
    grid_->setColWidth(c, 7);
  }
  for (size_t k = 0; k < e.edges.size(); ++k)
    grid_->setText(firstEdge + int(k), row, q(area::numberText(e.edges[k], dec.lengCalc)));
}

void RoomListModel::SetData(int selected) {
  entries_ = listEntries(form_.CBView, kind_);
  layout();
  grid_->setMaxRows(int(entries_.size()));
  for (size_t i = 0; i < entries_.size(); ++i) fillRow(int(i) + 1, entries_[i]);
  const int rows = grid_->maxRows(), cols = grid_->maxCols();
  if (rows > 0) {
    grid_->setBackColor(1, 1, cols, rows, kPaleYellow);
    for (int r = 1; r <= rows; ++r) {
      const QColor c = grid_->cell(kColColor, r)->fore;
      grid_->setBackColor(kColColor, r, kColColor, r, c);
    }
    grid_->setBackColor(kColValue, 1, cols, rows, kPaleCyan);
    grid_->setBackColor(kColFloor, 1, kColName, rows, kWhite);
    grid_->setAlign(kColNo, 1, kColFloor, rows, engine::CellAlign::Right);
    grid_->setAlign(kColName, 1, kColName, rows, engine::CellAlign::Left);
    grid_->setAlign(kColValue, 1, cols, rows, engine::CellAlign::Right);
    grid_->setLocked(1, 1, cols, rows, true);
    grid_->setLocked(kColFloor, 1, kColName, rows, false);
  }
  listedAt_ = form_.CBView.doc().changeCount();
  listedSerial_ = form_.CBView.doc().serial();
  selected_ = kListNoSelection;
  if (!entries_.empty()) selectRow(selected >= 0 && selected < int(entries_.size()) ? selected + 1 : 1);
}

bool RoomListModel::refreshIfChanged() {
  const cad::Document& d = form_.CBView.doc();
  if (d.changeCount() == listedAt_ && d.serial() == listedSerial_) return false;
  SetData(selected_);
  return true;
}

bool RoomListModel::selectRow(int row) {
  if (row < 1 || row > int(entries_.size())) return false;
  selected_ = row - 1;
  engine::Com_GroupHighLightReset(form_);
  engine::Com_GroupHighLight(form_, entries_[size_t(selected_)].group);
  return true;
}

bool RoomListModel::editCell(int col, int row, const std::string& text) {
  if ((col != kColFloor && col != kColName) || row < 1 || row > int(entries_.size())) return false;
  ListEntry& e = entries_[size_t(row - 1)];
  std::string& stored = col == kColFloor ? e.floor : e.name;
  if (text == stored) return true;
  const std::string problem = fieldProblem(kind_, col, text);
  cad::Document& plan = form_.CBView.doc();
  bool ok = problem.empty();
  if (!ok) ui::MsgBox(problem, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  if (ok) {
    plan.BeginCmd();
    ok = writeFloorOrName(plan, kind_, e.elm, col == kColFloor, text);
    // A room's label follows its name unless only the letter case changed.
    if (ok && kind_ == ListKind::Areas && col == kColName && folded(stored) != folded(text))
      area::Din_ChgRoomName(form_.CBView, e.group, text);
    if (!ok) ui::MsgBox("データを書き込めませんでした。", ui::Buttons::Ok, {}, ui::Icon::Critical);
  }
  if (ok) stored = text;
  grid_->setText(col, row, q(stored));
  listedAt_ = plan.changeCount();
  return ok;
}

bool RoomListModel::editEntry() {
  const std::string group = entries_[size_t(selected_)].group;
  const int keep = selected_;
  const std::string message = cmd::CmdGetMessage();
  cmd::CmdStart(editCommandOf(kind_));
  cmd::CmdEvent(cmd::kEvtText, group, 0, 0, 0, 0, 0);
  cmd::CmdSetMessage(message);
  SetData(keep);
  return true;
}

bool RoomListModel::deleteEntry() {
  const std::string group = entries_[size_t(selected_)].group;
  const int keep = selected_;
  engine::Com_GroupHighLight(form_, group);
  const bool ok = ui::MsgBox(kListDeleteQuestion, ui::Buttons::OkCancel, {}, ui::Icon::Question) == ui::Answer::Ok;
  // The highlight goes first: an element no longer there cannot be restored.
  engine::Com_GroupHighLightReset(form_);
  if (ok) {
    form_.CBView.doc().BeginCmd();
    engine::Com_GroupDelete(form_, group);
  }
  SetData(keep);
  return true;
}

bool RoomListModel::press(int button) {
  lastButton_ = button;
  switch (button) {
    case kListEdit:
    case kListDelete:
      if (selected_ < 0 || selected_ >= int(entries_.size())) {
        ui::port().beep();
        return false;
      }
      return button == kListEdit ? editEntry() : deleteEntry();
    case kListRefresh: SetData(selected_); return true;
    case kListExcel: Excel_Output(form_.CBView); return true;
    case kListClose:
      state_.options = {std::to_string(int(kind_))};
      document::IO_FormData(false, state_, kCmdRoomList);
      engine::Com_GroupHighLightReset(form_);
      open_ = false;
      if (onClose) onClose();
      return true;
    default: return false;
  }
}

void RoomListModel::restoreState() {
  document::IO_FormData(true, state_, kCmdRoomList);
  if (!state_.options.empty()) {
    const std::string& k = state_.options[0];
    if (k == "1") kind_ = ListKind::Lengths;
    else if (k == "2") kind_ = ListKind::Spots;
    else kind_ = ListKind::Areas;
  }
}

int RoomListModel::GetRes(std::string& cGroup, int& nSel) const {
  nSel = selected_;
  cGroup = selected_ >= 0 && selected_ < int(entries_.size()) ? entries_[size_t(selected_)].group : std::string();
  return lastButton_;
}

std::string RoomListModel::copyText(int c1, int r1, int c2, int r2) const {
  return grid_->blockText(c1, r1, c2, r2).toStdString();
}

// ---- the one window -----------------------------------------------------------------------------

namespace {
std::unique_ptr<RoomListModel>& listSlot() {
  static std::unique_ptr<RoomListModel> m;
  return m;
}
std::function<void(RoomListModel&)>& shower() {
  static std::function<void(RoomListModel&)> f;
  return f;
}
cmd::ViewWindowModel*& listForm() {
  static cmd::ViewWindowModel* f = nullptr;
  return f;
}
}  // namespace

RoomListModel* roomList() {
  // A list made for a view window that has gone is no longer there.
  if (!cmd::hasShell() || &cmd::frmVertView() != listForm()) return nullptr;
  return listSlot().get();
}

RoomListModel& openRoomList(cmd::ViewWindowModel& form) {
  auto& m = listSlot();
  if (!m || listForm() != &form) {
    m = std::make_unique<RoomListModel>(form);
    listForm() = &form;
    m->restoreState();
  }
  m->setOpen(true);
  m->SetData(m->selected() >= 0 ? m->selected() : 0);
  if (shower()) shower()(*m);
  return *m;
}

void closeRoomList() {
  listSlot().reset();
  listForm() = nullptr;
}

void setRoomListShower(std::function<void(RoomListModel&)> show) { shower() = std::move(show); }

}  // namespace output
