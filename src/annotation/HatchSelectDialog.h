#pragma once
// The pattern gallery "ハッチングパターン" (frmHatchSelect): six pattern pictures in three columns
// of two, a scroll bar that moves the gallery one column at a time, the chosen name, "確定" and
// "中止". Patterns after number 20 are not offered.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/DialogModel.h"

namespace annotation {

class HatchSelectDialog : public ui::DialogModel {
 public:
  static constexpr int kBoxes = 6;
  static constexpr int kScrollMin = 50, kScrollMax = 450, kScrollStep = 50;

  HatchSelectDialog();

  // Remembers the name and the colour (carried through unchanged), shows the name as the current
  // choice and scrolls back to the first page.
  bool SetData(const std::string& cHatchName, uint32_t nHatchColor);
  // The chosen name and the colour; true when closed with "確定".
  bool GetData(std::string& cHatchName, uint32_t& nHatchColor) const;

  // Page of the scroll position: v <= 50 -> 0, 51..100 -> 1, ..., 401..450 -> 8.
  static int pageOf(int scrollValue);
  int page() const { return pageOf(intValue("hsc1", kScrollMin)); }
  // Pattern shown in box k of the current page: its number (-1 when the box is hidden), its name
  // (empty when the list has none) and its picture file.
  int boxPattern(int k) const;
  std::string boxName(int k) const;
  std::string boxPicture(int k) const;
  bool boxVisible(int k) const { return boxPattern(k) >= 0; }
  const std::vector<std::string>& patterns() const { return patterns_; }
  // Control name of box k: "picHatch(k)".
  static std::string boxControl(int k);

  // Reads the pattern list again; the default reads "HATCH.INI" of the program folder.
  void Hatchscroll();
  void setPatternSource(std::vector<std::string> (*source)()) { source_ = source; }

  void onLoad(ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  std::vector<std::string> patterns_;
  std::vector<std::string> (*source_)() = nullptr;
  std::string given_;
  uint32_t color_ = 0xFFFFFF;
  bool ok_ = false;
};

}  // namespace annotation
