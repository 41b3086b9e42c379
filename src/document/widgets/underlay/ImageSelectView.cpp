/*
 * Builds the page-selection dialog: four drawing panes in a 2 by 2 grid, each inside a frame that
 * serves as its coloured backdrop, then the page buttons and OK/Cancel. Each pane reports clicks
 * to the model, pans with the right button and zooms with the wheel by changing its own view area.
 * showModel shows or hides each backdrop and colours it from the model. RegisterDialogViews
 * registers this view and also installs the several-file dialog and the scale dialog view.
 */
#include "document/widgets/underlay/ImageSelectView.h"

#include "document/widgets/scale/ScaleView.h"

#include <QFrame>
#include <cmath>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "cad/widgets/CadWidget.h"
#include "document/widgets/Views.h"
#include "document/widgets/files/MultiFileDialog.h"

namespace document {

ImageSelectView::ImageSelectView(ImageSelectModel& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  setWindowTitle(QString::fromStdString(model.caption()));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);  // 30 twips
  for (int k = 0; k < 4; ++k) {
    auto* back = new QFrame(this);
    back->setAutoFillBackground(true);
    auto* lay = new QVBoxLayout(back);
    lay->setContentsMargins(4, 4, 4, 4);  // the pane fills its backdrop less 60 twips
    auto* pane = new cad::CadWidget(model.pane(k), back);
    // The size is fixed at construction: 360 by 480 when the model has two panes, otherwise 280 by
    // 220.
    pane->setMinimumSize(m_.paneCount() == 2 ? 360 : 280, m_.paneCount() == 2 ? 480 : 220);
    lay->addWidget(pane);
    grid->addWidget(back, k / 2, k % 2);
    backs_[size_t(k)] = back;
    panes_[size_t(k)] = pane;
    connect(pane, &cad::CadWidget::buttonDown, this, [this, k, pane](int button, double x, double y, int) {
      m_.clickPane(k);
      pane->setFocus();
      // Fixed point 9 stores the press position in drawing coordinates; mouse moves with the right
      // button held pan from it.
      if (button == 2) m_.pane(k).SetFixedPoint(9, x, y);  // start of a right-button pan
    });
    connect(pane, &cad::CadWidget::mouseMove, this, [this, k](double x, double y, int buttons) {
      if (!(buttons & Qt::RightButton)) return;
      cad::CadControl& c = m_.pane(k);
      auto it = c.fixedPoints().find(9);
      if (it == c.fixedPoints().end()) return;
      // The view shifts by the offset from the pointer to the stored point, so the pointer lies on
      // that point again and it needs no update. Moves of one unit or less (|dx|+|dy|) are
      // skipped.
      double dx = it->second.x - x, dy = it->second.y - y;
      if (std::abs(dx) + std::abs(dy) <= 1) return;
      double x1, y1, x2, y2;
      c.GetViewArea(x1, y1, x2, y2);
      c.SetViewArea(x1 + dx, y1 + dy, x2 + dx, y2 + dy);
    });
    connect(pane, &cad::CadWidget::wheel, this, [this, k](int delta, int) {
      cad::CadControl& c = m_.pane(k);
      double x1, y1, x2, y2;
      c.GetViewArea(x1, y1, x2, y2);
      // Wheel forward scales the area by 1/1.2 about its centre, and backward by 1.2. For example,
      // a 120-wide area becomes 100 or 144.
      double f = delta > 0 ? 1 / 1.2 : 1.2, cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
      c.SetViewArea(cx - (cx - x1) * f, cy - (cy - y1) * f, cx + (x2 - cx) * f, cy + (y2 - cy) * f);
    });
  }
  outer->addLayout(grid);
  auto* row = new QHBoxLayout;
  for (const char* name : {"CmdForePage", "CmdNextPage"}) addButton(row, name);
  row->addStretch();
  for (const char* name : {"cmdOK", "cmdCancel"}) addButton(row, name);
  outer->addLayout(row);
  refresh();
}

void ImageSelectView::showModel() {
  for (int k = 0; k < 4; ++k) {
    backs_[size_t(k)]->setVisible(m_.paneVisible(k));
    QPalette p = backs_[size_t(k)]->palette();
    // backdrop(k) supplies the RGB colour of pane k's frame.
    p.setColor(QPalette::Window, QColor::fromRgb(m_.backdrop(k)));
    backs_[size_t(k)]->setPalette(p);
    panes_[size_t(k)]->update();
  }
}

void RegisterDialogViews() {
  ui::registerDialogView("frmImageSelectCB", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ImageSelectView(static_cast<ImageSelectModel&>(m), port, parent);
  });
  installMultiFileDialog();
  registerScaleView();
}

}  // namespace document
