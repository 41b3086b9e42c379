#pragma once
// The finish change dialog "仕上変更" on screen: the room fields, the part list and the finish
// table as a table (a click chooses every row of the finish), OK and 戻る.
#include <map>
#include <string>
#include <vector>

#include "engine/ui/widgets/DialogView.h"
#include "finish/GatherChangeDialog.h"

class QLabel;

namespace engine {
class GridWidget;
}

namespace finish {

class GatherChangeView : public ui::DialogView {
 public:
  GatherChangeView(GatherChangeDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;

  GatherChangeDialog& m_;
  ui::UiPort& port_;
  engine::GridWidget* grid_ = nullptr;
  std::map<std::string, QLabel*> labels_;  // by field: a hidden field takes its label along
  std::vector<std::string> shownRows_;
};

void registerGatherChangeView();

}  // namespace finish
