#pragma once
// The print mode dialog "印刷モード選択" (frmCmdPrintOut): a fixed scale ("縮尺指定", the sheet
// origin picked afterwards) or the window the view shows ("表示領域"), monochrome or colour, with
// or without the underlay. "印刷" is taken only when the scale is a positive number.
#include "engine/ui/DialogModel.h"
#include "output/print/PrintOut.h"

namespace output::print {

class PrintModeDialog : public ui::DialogModel {
 public:
  PrintModeDialog();
  // Print mode, scale mode and scale as chosen (scale 1 when the box cannot be read).
  print::PrintMode PrintMode() const;
  // g_bDiaRet: true after "印刷".
  bool accepted() const { return closed() && result() == 1; }

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  void onLoad(ui::UiPort& ui) override;

  // The options kept between runs: index of optArea, scale text, index of OptMode, chkDrawVis.
  std::vector<std::string> options() const;
  void setOptions(const std::vector<std::string>& o);
};

}  // namespace output::print
