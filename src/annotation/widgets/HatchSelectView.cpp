/*
 * Builds the pattern gallery window over a HatchSelectDialog and keeps the two in step. The
 * picture buttons and the two closing buttons are bound by control name, so their presses go to
 * the model. The scroll bar sends snapped positions to the model field "hsc1". showModel reads
 * back each box's visibility, picture and name, the scroll position and the chosen name. The
 * window position is restored when the window is built and saved in done, both keyed by the
 * model's caption and name.
 */
#include "annotation/widgets/HatchSelectView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "area/edit/widgets/DialogPlacement.h"

namespace annotation {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
constexpr int kBox = 84;
}  // namespace

HatchSelectView::HatchSelectView(HatchSelectDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), ui_(port), m_(model) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  auto* frame = new QGroupBox("設定");
  auto* grid = new QGridLayout(frame);
  for (int k = 0; k < HatchSelectDialog::kBoxes; ++k) {
    auto* b = new QToolButton;
    b->setObjectName(qs(HatchSelectDialog::boxControl(k)));
    // Each button is 18 pixels taller than it is wide, which leaves room for the name under the
    // icon; the icon is 12 pixels smaller than the button.
    b->setFixedSize(kBox, kBox + 18);
    b->setIconSize(QSize(kBox - 12, kBox - 12));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    grid->addWidget(b, k % 2, k / 2);  // columns of two: 0 and 1 left, 2 and 3 middle, 4 and 5 right
    bindButton(b, HatchSelectDialog::boxControl(k));
    boxes_[size_t(k)] = b;
  }
  scroll_ = new QScrollBar(Qt::Horizontal);
  scroll_->setObjectName("hsc1");
  scroll_->setRange(HatchSelectDialog::kScrollMin, HatchSelectDialog::kScrollMax);
  scroll_->setSingleStep(HatchSelectDialog::kScrollStep);
  scroll_->setPageStep(HatchSelectDialog::kScrollStep);
  // The scroll bar takes row 2 across all three columns, under the two rows of pictures.
  grid->addWidget(scroll_, 2, 0, 1, 3);
  outer->addWidget(frame);
  connect(scroll_, &QScrollBar::valueChanged, this, [this](int v) {
    // Positions between the steps snap to the step below, as the gallery pages by 50.
    const int snapped = HatchSelectDialog::kScrollMin +
                        (v - HatchSelectDialog::kScrollMin) / HatchSelectDialog::kScrollStep * HatchSelectDialog::kScrollStep;
    // Integer division does the snapping: with a step of 50, min + 120 becomes min + 100. The
    // model is edited only when the snapped value changes, so a move within one step sends
    // nothing.
    if (std::to_string(snapped) != m_.value("hsc1")) m_.edit("hsc1", std::to_string(snapped), ui_);
  });

  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel("選択："));
  chosen_ = new QLabel;
  chosen_->setObjectName("txtHatch");
  chosen_->setFrameShape(QFrame::Panel);
  chosen_->setFrameShadow(QFrame::Sunken);
  chosen_->setMinimumWidth(120);
  row->addWidget(chosen_, 1);
  for (const char* name : {"cmdRet(0)", "cmdRet(1)"}) addButton(row, name);
  outer->addLayout(row);
  refresh();
  adjustSize();
  area::restoreFormPosition(this, m_.caption(), m_.name());
}

void HatchSelectView::done(int r) {
  area::saveFormPosition(this, m_.caption(), m_.name());
  ui::DialogView::done(r);
}

void HatchSelectView::showModel() {
  for (int k = 0; k < HatchSelectDialog::kBoxes; ++k) {
    QToolButton* b = boxes_[size_t(k)];
    b->setVisible(m_.boxVisible(k));
    const std::string pic = m_.boxPicture(k);
    QPixmap px;
    // An empty path skips loading, and a picture that fails to load leaves px null, so in both
    // cases the button shows no icon.
    if (!pic.empty()) px.load(qs(pic));
    b->setIcon(px.isNull() ? QIcon() : QIcon(px));
    b->setText(qs(m_.boxName(k)));
  }
  const int v = m_.intValue("hsc1", HatchSelectDialog::kScrollMin);
  if (scroll_->value() != v) {
    // Blocking signals keeps this model-driven move from reaching the valueChanged handler, which
    // would edit the model again.
    QSignalBlocker block(scroll_);
    scroll_->setValue(v);
  }
  chosen_->setText(qs(m_.value("txtHatch")));
}

}  // namespace annotation
