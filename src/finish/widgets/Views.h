#pragma once
// Qt views of the finish takeoff: the takeoff and result dialogs, the takeoff list, and the finish
// schedule shown in the view window's grid.
#include <QString>
#include <string>

class QLabel;

namespace ui {
class DialogModel;
}

namespace finish {

void RegisterDialogViews();

// A text of the dialog models as Qt shows it.
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
// A label showing the caption of one of the model's fields.
QLabel* captionLabel(const ui::DialogModel& m, const char* field);

}  // namespace finish
