#pragma once
// The dialog "面積増減" (frmPlusMinus): the room's number, name, area and perimeter with their
// formulas, and the choice of adding a region, cutting one away, or finishing.
#include <cstdint>
#include <string>

#include "engine/ui/DialogModel.h"

namespace area {

class PlusMinusDialog : public ui::DialogModel {
 public:
  PlusMinusDialog();
  void SetData(double dArea, double dLeng, const std::string& cAreaFormula, const std::string& cLengFormula,
               int32_t nRoomNum, const std::string& cRoomName);
  // 1 "加算", -1 "減算", 0 "終了" (also Esc); bArc: the hidden box "減算時に円弧変換".
  int GetData(bool& bArc) const;

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
};

}  // namespace area
