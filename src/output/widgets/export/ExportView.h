#pragma once
// "外部出力" on screen: the file name with its browse button in one frame, the three formats in
// another, OK and キャンセル.
#include "engine/ui/widgets/DialogView.h"
#include "output/export/ExportDialog.h"

namespace output {

class ExportView : public ui::DialogView {
  Q_OBJECT
 public:
  ExportView(ExportDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
};

void registerExportViews();

}  // namespace output
