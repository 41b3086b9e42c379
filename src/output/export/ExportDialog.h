#pragma once
// "外部出力": the file name (without extension) and the format of a CAD export. The dialog is
// hidden, not closed, between exports, so the name and format of the last export come back at
// the next one while the program runs.
#include <cstdint>
#include <string>

#include "engine/ui/DialogModel.h"

namespace output {

enum class ExportFormat : int16_t { Dxf = 0, Jwc = 1, Sxf = 2 };

// ".DXF", ".JWC", ".SFC".
const char* exportExtension(ExportFormat f);

class ExportDialog : public ui::DialogModel {
 public:
  ExportDialog();

  int16_t g_nFormat = 0;   // 0 DXF, 1 JWC, 2 SXF
  bool g_bResult = false;  // true after OK

  ExportFormat format() const { return ExportFormat(g_nFormat); }
  std::string fileName() const { return value("txtFileName"); }
  // Puts the format's option on and the name into the field.
  void setState(int16_t format, const std::string& fileName);

  void onLoad(ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  void browse(ui::UiPort& ui);
};

// The dialog of the program run: loaded on first use, then kept.
ExportDialog& exportDialog();
// Back to the state of a fresh start (DXF, no name).
void resetExportDialog();

}  // namespace output
