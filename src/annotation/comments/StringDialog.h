#pragma once
// The dialog "文字列配置" (frmString): a comment's text with, when placing, its font, size,
// colour, frame, leader and reference point, or, when editing, the size factor and whether the
// text moves afterwards.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/DialogModel.h"

namespace annotation {

class StringDialog : public ui::DialogModel {
 public:
  // fonts: the font box's entries.
  explicit StringDialog(std::vector<std::string> fonts);

  // bSet: setting mode (frame "設定"); otherwise edit mode with sStr in the text box.
  void SetData(bool bSet, const std::string& sStr);
  // The font box takes cFontName while nothing is chosen.
  void SetFont(const std::string& cFontName);
  // The values after the dialog closed. nColor 0..15, nPos 0..8, nSet {frame, leader},
  // nSize {height, width}; sFont empty when no font is chosen.
  void GetData(bool& bDialogRet, int16_t& nColor, int16_t& nPos, int16_t nSet[2], double nSize[2], std::string& sStr,
               std::string& sFont, bool& bMove, double& dScale) const;

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

  // The colours the entries of "文字色" stand for (palette numbers 0 .. 15), shown as swatches.
  // Colour 0 is the background: the first choice becomes the entry that stands out most from it
  // (black on the default white), so that a comment placed without choosing shows on screen and
  // in prints.
  void setSwatches(std::vector<uint32_t> rgb);
  const std::vector<uint32_t>& swatches() const { return swatches_; }

 private:
  bool setting_ = true;
  std::vector<uint32_t> swatches_;
};

// Families of the fonts installed for the screen, Japanese ones first ("ＭＳ　ゴシック" when none can
// be listed).
std::vector<std::string> screenFonts();

}  // namespace annotation
