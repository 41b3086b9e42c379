#pragma once
// The comment dialog on screen: the text (several lines) on top, the frame "設定" with font, size,
// colour, frame, leader and the 3 x 3 reference points while placing, the frame "編集" with the
// size factor and the move choice while editing, OK and キャンセル.
#include "annotation/comments/StringDialog.h"
#include "engine/ui/widgets/DialogView.h"

class QGroupBox;
class QPlainTextEdit;

namespace annotation {

class StringView : public ui::DialogView {
  Q_OBJECT
 public:
  StringView(StringDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 private:
  void showModel() override;
  StringDialog& m_;
  QPlainTextEdit* text_ = nullptr;
  QGroupBox* put_ = nullptr;
  QGroupBox* edit_ = nullptr;
};

}  // namespace annotation
