#include "engine/ui/widgets/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ui {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmStatus");
  setModal(false);
  auto* l = new QVBoxLayout(this);
  label_ = new QLabel(QStringLiteral("データ取り込み中です。"));
  label_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar;
  bar_->setRange(0, 100);
  l->addWidget(label_);
  l->addWidget(bar_);
  setFixedSize(320, 90);
}

void ProgressWindow::start(const QString& label) {
  label_->setText(label.isEmpty() ? QStringLiteral("データ取り込み中です。") : label);
  bar_->setValue(0);
  if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
  show();
  QApplication::processEvents();
}

void ProgressWindow::UpDateStatus(int nStatus, int& nCancel) {
  const int v = nStatus < 0 ? 0 : nStatus > 100 ? 100 : nStatus;
  label_->setText(QStringLiteral("( %1% )").arg(nStatus));
  bar_->setValue(v);
  QApplication::processEvents();
  nCancel = 0;
}

QString ProgressWindow::labelText() const { return label_->text(); }
int ProgressWindow::value() const { return bar_->value(); }

}  // namespace ui
