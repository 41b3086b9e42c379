/*
 * Shows the hatch settings of a RoomHatchInfoDialog and registers the annotation dialog views. The
 * preview draws the model's own preview object. Its clicks reach the model through a hidden bound
 * button. The density slider and the angle box reach it through edit calls named "sldHatch" and
 * "imnAng". showModel writes the model back into the widgets with their signals blocked.
 * RegisterDialogViews maps each form name to a factory for its view.
 */
#include "annotation/widgets/RoomHatchInfoView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "area/edit/widgets/DialogPlacement.h"

#include "annotation/widgets/ColorView.h"
#include "annotation/widgets/HatchSelectView.h"
#include "annotation/widgets/StringView.h"
#include "annotation/widgets/Views.h"
#include "area/edit/widgets/HatchPreview.h"
#include "area/edit/widgets/RoomDataEditView.h"

namespace annotation {

RoomHatchInfoView::RoomHatchInfoView(RoomHatchInfoDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), ui_(port), m_(model) {
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(new QLabel("選択部位："));
  auto* frame = new QGroupBox("ハッチング");
  auto* inFrame = new QVBoxLayout(frame);
  preview_ = new area::HatchPreview(m_.preview());
  preview_->setObjectName("picHatch");
  preview_->setFixedSize(240, 80);
  preview_->setToolTip("クリックでパターンを選択");
  inFrame->addWidget(preview_);
  outer->addWidget(frame);
  auto* pick = new QPushButton;  // the preview's click goes through the model as this button
  pick->hide();
  bindButton(pick, "picHatch");
  // Clicking the hidden button reuses bindButton's handling of "picHatch", so the preview needs no
  // path of its own into the model.
  connect(preview_, &area::HatchPreview::clicked, pick, &QPushButton::click);

  auto* grid = new QGridLayout;
  density_ = new QSlider(Qt::Horizontal);
  density_->setObjectName("sldHatch");
  // Three positions, 0 to 2, run from coarse to fine. A densityCode outside this range is clamped
  // by the slider.
  density_->setRange(0, 2);
  density_->setPageStep(1);
  density_->setTickPosition(QSlider::TicksBelow);
  density_->setTickInterval(1);
  grid->addWidget(new QLabel("粗い"), 0, 0);
  grid->addWidget(density_, 0, 1);
  grid->addWidget(new QLabel("細かい"), 0, 2);
  angle_ = new QSpinBox;
  angle_->setObjectName("imnAng");
  // This allows a full turn either way; the spin box clamps any value beyond it.
  angle_->setRange(-360, 360);
  angle_->setSuffix("°");
  grid->addWidget(new QLabel("角度"), 1, 0);
  grid->addWidget(angle_, 1, 1, Qt::AlignLeft);
  outer->addLayout(grid);
  connect(density_, &QSlider::valueChanged, this,
          [this](int v) { m_.edit("sldHatch", std::to_string(v), ui_); });
  connect(angle_, qOverload<int>(&QSpinBox::valueChanged), this,
          [this](int v) { m_.edit("imnAng", std::to_string(v), ui_); });

  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const char* name : {"cmdRet(0)", "cmdRet(1)"}) addButton(row, name);
  outer->addLayout(row);
  refresh();
  adjustSize();
  area::placeBesideActiveDialog(this);
}

void RoomHatchInfoView::showModel() {
  // Both blockers last to the end of the function, so these setValue calls never trigger edit and
  // never feed the model's own values back into it.
  QSignalBlocker b1(density_), b2(angle_);
  density_->setValue(m_.densityCode());
  density_->setEnabled(m_.field("sldHatch")->enabled);
  angle_->setValue(m_.angle());
  // The preview is refitted to its contents before repainting, so a changed pattern or angle fills
  // the 240 by 80 box.
  m_.preview().ZoomFit();
  preview_->update();
}

void RegisterDialogViews() {
  // Each factory casts the model to the dialog type of its form name, so a model shown under a
  // name must really be of that type.
  ui::registerDialogView("frmColor", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ColorView(static_cast<ColorDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmHatchSelect", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new HatchSelectView(static_cast<HatchSelectDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmRoomHatchInfo", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new RoomHatchInfoView(static_cast<RoomHatchInfoDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmString", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new StringView(static_cast<StringDialog&>(m), port, parent);
  });
  // The area views are registered after the annotation ones.
  area::RegisterDialogViews();
}

}  // namespace annotation
