/*
 * Shows the finish table, given as tab-separated row texts, in a five-column grid with 1-based
 * columns and rows, and turns a clicked row into an edit of the dialog field "spGather".
 * showFinishRows keeps the rows last drawn in the caller's `shown` and rebuilds the grid only when
 * they differ. The highlight is redrawn on every call. roomFieldsFrame lays out the room fields
 * with caller-made labels and boxes.
 */
#include "finish/widgets/FinishGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "engine/ui/DialogModel.h"
#include "engine/widgets/grid/GridWidget.h"

namespace finish {

namespace {
const char* const kHeaders[] = {"ﾘｽﾄｺｰﾄﾞ", "場所", "材料", "規格", "単位"};

// Always gives at least one cell: "a\t\tb" gives "a", "", "b".
std::vector<std::string> splitTabs(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = s.find('\t', start)) != std::string::npos; start = p + 1) out.push_back(s.substr(start, p - start));
  out.push_back(s.substr(start));
  return out;
}
}  // namespace

const double kFinishColumnWidths[5] = {8, 5, 25, 23.5, 5};

void setUpFinishGrid(engine::GridWidget* g, int rows) {
  engine::GridModel& m = g->model();
  m.setMaxCols(5);
  m.setMaxRows(rows);
  m.setRowHeaderVisible(false);
  for (int c = 1; c <= 5; ++c) {
    m.setHeaderText(c, kHeaders[c - 1]);
    m.setColWidth(c, kFinishColumnWidths[c - 1]);
  }
  m.setLocked(-1, -1, -1, -1, true);
}

void fillFinishRow(engine::GridModel& m, int row, const std::string& text) {
  const std::vector<std::string> cells = splitTabs(text);
  // Cells past the text's fields are cleared, and fields past the fifth are dropped.
  for (int c = 1; c <= 5; ++c)
    m.setText(c, row, c <= int(cells.size()) ? QString::fromStdString(cells[size_t(c - 1)]) : QString());
}

void showFinishRows(engine::GridWidget* g, const std::vector<std::string>& rows, std::vector<std::string>& shown,
                    int first, int last) {
  engine::GridModel& m = g->model();
  if (rows != shown) {
    shown = rows;
    // The grid keeps at least one row even for an empty list.
    setUpFinishGrid(g, std::max<int>(1, int(rows.size())));
    m.clearRange(1, 1, 5, m.maxRows(), true);
    for (size_t i = 0; i < rows.size(); ++i) {
      fillFinishRow(m, int(i + 1), rows[i]);
      // A line closes each finish.
      const std::string code = rows[i].substr(0, rows[i].find('\t'));
      const bool closes = i + 1 == rows.size() || rows[i + 1].substr(0, rows[i + 1].find('\t')) != code;
      if (closes) m.setBottomBorder(1, int(i + 1), 5, int(i + 1), true);
    }
  }
  // Every background is reset first, so a previous highlight goes. first and last are 0-based row
  // indices, highlighted only when they lie within the rows.
  m.setBackColor(1, 1, 5, m.maxRows(), QColor());
  if (first >= 0 && last >= first && last < int(rows.size()))
    m.setBackColor(1, first + 1, 5, last + 1, QColor(0xC0, 0xD8, 0xF0));
}

void chooseFinishRow(ui::DialogModel& m, ui::UiPort& port, int row) {
  const ui::DialogField* f = m.field("spGather");
  // row is the 1-based grid row and maps to items[row−1]. Clicks outside the list are ignored.
  if (!f || row < 1 || row > int(f->items.size())) return;
  m.edit("spGather", f->items[size_t(row - 1)], port);
}

engine::GridWidget* addFinishTable(QBoxLayout* outer, ui::DialogModel& m, ui::UiPort& port,
                                   const std::function<void()>& chosen) {
  outer->addWidget(new QLabel(QStringLiteral("仕上表")));
  auto* grid = new engine::GridWidget;
  grid->setObjectName("spGather");
  // Starts with zero rows until showFinishTable fills it.
  setUpFinishGrid(grid, 0);
  grid->setMinimumSize(640, 220);
  // m and port are captured by reference and must outlive the grid. chosen runs even when the
  // click was ignored.
  QObject::connect(grid, &engine::GridWidget::cellClicked, grid, [&m, &port, chosen](int, int row) {
    chooseFinishRow(m, port, row);
    chosen();
  });
  outer->addWidget(grid, 1);
  return grid;
}

void showFinishTable(engine::GridWidget* g, const ui::DialogModel& m, std::vector<std::string>& shown, int first,
                     int last) {
  const ui::DialogField* f = m.field("spGather");
  // A model without "spGather" shows an empty list, which leaves one blank row.
  showFinishRows(g, f ? f->items : std::vector<std::string>{}, shown, first, last);
}

QGroupBox* roomFieldsFrame(const std::function<QLabel*(const char* field)>& label,
                           const std::function<QLineEdit*(const char* field, int width)>& box) {
  auto* room = new QGroupBox(QStringLiteral("部屋情報"));
  auto* rg = new QGridLayout(room);
  const std::pair<const char*, const char*> roomFields[] = {{"imtStair", ""},   {"imnRoomNo", ""}, {"imtRoom", ""},
                                                            {"imnCeiling", "㎜"}, {"imnWood", "㎜"}, {"imnCount", ""}};
  int r = 0;
  for (const auto& [f, unit] : roomFields) {
    rg->addWidget(label(f), r, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(box(f, f == std::string("imtRoom") ? 180 : 80));
    // Only ceiling and skirting heights carry a unit label.
    if (*unit) row->addWidget(new QLabel(QString::fromUtf8(unit)));
    row->addStretch();
    rg->addLayout(row, r++, 1);
  }
  rg->setRowStretch(r, 1);  // extra height below the fields
  return room;
}

}  // namespace finish
