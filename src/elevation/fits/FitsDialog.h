#pragma once
// "建具選択・開口設定" (frmCmdAddFits): a fitting chosen from the master file's list, or an
// opening given by width and height, with the number of identical fittings a placement stands for.
#include <string>
#include <vector>

#include "elevation/fits/Fitting.h"
#include "engine/ui/DialogModel.h"

namespace elevation {

// One fitting row of the master file (a line beginning with "F" with ten fields or more).
struct MasterFitting {
  std::string side;    // "外部" or "内部"
  std::string mark;
  std::string W, H, C, D;
  bool floorStanding = false;
  std::string type;    // shape kind
};
std::vector<MasterFitting> masterFittings(const std::vector<std::string>& lines);
// The row of a mark (compared without regard to case); null when none.
const MasterFitting* findFitting(const std::vector<MasterFitting>& rows, const std::string& mark);

class FitsDialog : public ui::DialogModel {
 public:
  enum { kOk = 1 };
  // `withCount` shows the count box (the placements in the elevation and the edit).
  FitsDialog(const std::vector<std::string>& masterLines, bool withCount);
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  // The choice; mark empty when cancelled.
  const FitSelection& selection() const { return sel_; }
  const std::vector<MasterFitting>& rows() const { return rows_; }
  // Text of a list row: the seven columns separated by tabs.
  static std::string rowText(const MasterFitting& r);

 private:
  void refresh();  // the size boxes serve openings, the list fittings
  std::vector<MasterFitting> rows_;
  FitSelection sel_;
};

}  // namespace elevation
