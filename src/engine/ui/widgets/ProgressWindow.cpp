/*
 * A modeless progress window reused from task to task. start resets the label, title, bar and
 * cancel state and shows the window; UpDateStatus then moves the bar and reports whether cancel
 * was pressed. Both call processEvents so the window paints and its button responds while the
 * caller's work keeps the event loop busy.
 */
#include "engine/ui/widgets/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmStatus");
  // The title bar names the work, so that the window is not an anonymous box beside the drawing.
  setWindowTitle(QStringLiteral("処理中"));
  setModal(false);
  auto* l = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("データ取り込み中です。"));
  label_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar;
  bar_->setRange(0, 100);
  cancel_ = new QPushButton(QStringLiteral("キャンセル"));
  cancel_->setObjectName("cmdCancel");
  cancel_->hide();
  // A press only sets the flag that UpDateStatus and cancelled() read, and disabling the button
  // stops repeat presses.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    cancel_->setEnabled(false);
  });
  l->addWidget(label_);
  l->addWidget(bar_);
  l->addWidget(cancel_, 0, Qt::AlignCenter);
}

void ProgressWindow::start(const QString& label, bool cancellable) {
  label_->setText(label.isEmpty() ? QStringLiteral("データ取り込み中です。") : label);
  setWindowTitle(label.isEmpty() ? QStringLiteral("処理中") : label);
  bar_->setValue(0);
  cancelled_ = false;
  cancel_->setVisible(cancellable);
  cancel_->setEnabled(cancellable);
  // The cancellable window is taller so the button fits.
  setFixedSize(320, cancellable ? 125 : 90);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  show();
  QApplication::processEvents();
}

void ProgressWindow::UpDateStatus(int nStatus, int& nCancel) {
  // The bar gets the value clamped to 0..100 while the label shows it as given, so 130 gives a
  // full bar and "( 130% )".
  const int v = nStatus < 0 ? 0 : nStatus > 100 ? 100 : nStatus;
  label_->setText(QStringLiteral("( %1% )").arg(nStatus));
  bar_->setValue(v);
  QApplication::processEvents();
  nCancel = cancelled_ ? 1 : 0;
}

QString ProgressWindow::labelText() const { return label_->text(); }
int ProgressWindow::value() const { return bar_->value(); }

}  // namespace ui
