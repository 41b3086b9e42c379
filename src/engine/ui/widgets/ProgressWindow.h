#pragma once
// frmStatus: a small fixed window without close box, centred, with a label and a bar 0..100,
// shown while a drawing is loaded or saved.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace ui {

class ProgressWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ProgressWindow(QWidget* parent = nullptr);
  void start(const QString& label);  // "データ取り込み中です。" unless given
  // Label "( n% )", bar n; lets pending window messages run. Loading is never cancelled.
  void UpDateStatus(int nStatus, int& nCancel);
  QString labelText() const;
  int value() const;

 private:
  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace ui
