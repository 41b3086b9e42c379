#pragma once
// frmStatus: a small fixed window without close box, centred, with a label and a bar 0..100,
// shown while a drawing is loaded or saved.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  // "データ取り込み中です。" unless given; with a "キャンセル" button when the work can stop.
  void start(const QString& label, bool cancellable = false);
  // Label "( n% )", bar n; lets pending window messages run. nCancel is 1 once "キャンセル" was
  // pressed (loading and saving are never cancelled: their window has no button).
  void UpDateStatus(int nStatus, int& nCancel);
  bool cancelled() const { return cancelled_; }
  QString labelText() const;
  int value() const;

 private:
  QLabel* label_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelled_ = false;
};

}  // namespace ui
