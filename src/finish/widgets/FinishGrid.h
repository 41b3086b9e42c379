#pragma once
// The finish table of the takeoff dialogs on screen: list code, place, material, standard and
// unit, a line closing each finish, the chosen finish's rows highlighted.
#include <functional>
#include <string>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace ui {
class DialogModel;
class UiPort;
}  // namespace ui

namespace engine {
class GridModel;
class GridWidget;
}  // namespace engine

namespace finish {

// Column widths in characters, in the order of the columns.
extern const double kFinishColumnWidths[5];

void setUpFinishGrid(engine::GridWidget* g, int rows);
// One row from its tab-separated text.
void fillFinishRow(engine::GridModel& m, int row, const std::string& text);
// Shows `rows` unless `shown` holds them already (then updated), and highlights rows first..last
// (from 0; none when first < 0).
void showFinishRows(engine::GridWidget* g, const std::vector<std::string>& rows, std::vector<std::string>& shown,
                    int first, int last);

// A click on row `row` (from 1) of the finish table: the model chooses that row's finish.
void chooseFinishRow(ui::DialogModel& m, ui::UiPort& port, int row);

// The finish table "仕上表" of a takeoff dialog added to `outer`: the grid of the model's field
// "spGather", where a click chooses that row's finish and then calls `chosen`.
engine::GridWidget* addFinishTable(QBoxLayout* outer, ui::DialogModel& m, ui::UiPort& port,
                                   const std::function<void()>& chosen);
// The rows of the model's field "spGather" in that grid, first..last highlighted.
void showFinishTable(engine::GridWidget* g, const ui::DialogModel& m, std::vector<std::string>& shown, int first,
                     int last);

// The room fields of the takeoff dialogs in a frame "部屋情報", one per row: its label, its box
// of the given width and its unit.
QGroupBox* roomFieldsFrame(const std::function<QLabel*(const char* field)>& label,
                           const std::function<QLineEdit*(const char* field, int width)>& box);

}  // namespace finish
