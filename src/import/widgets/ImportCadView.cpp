#include "import/widgets/ImportCadView.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "engine/ui/UiPort.h"

namespace import {

namespace {
constexpr int kMargin = 8;
}

RegionPreview::RegionPreview(ImportCadDialog& model, ui::UiPort& port, QWidget* parent)
    : QWidget(parent), model_(model), port_(port) {
  setObjectName("CBTmp");
  setMinimumSize(480, 360);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setCursor(Qt::PointingHandCursor);
}

cad::Box RegionPreview::extent() const {
  cad::Box b = model_.drawing().extents();
  for (const auto& o : model_.foundRegions())
    for (const cad::Point2& p : o) b.add(p);
  if (!b.valid()) b.add(0, 0), b.add(1000, 1000);
  return b;
}

QPointF RegionPreview::toWidget(cad::Point2 p) const {
  const cad::Box b = extent();
  const double w = std::max(b.x2 - b.x1, 1e-9), h = std::max(b.y2 - b.y1, 1e-9);
  const double s = std::min((width() - 2 * kMargin) / w, (height() - 2 * kMargin) / h);
  const double ox = (width() - w * s) / 2, oy = (height() - h * s) / 2;
  return {ox + (p.x - b.x1) * s, height() - oy - (p.y - b.y1) * s};
}

cad::Point2 RegionPreview::toDrawing(QPointF q) const {
  const cad::Box b = extent();
  const double w = std::max(b.x2 - b.x1, 1e-9), h = std::max(b.y2 - b.y1, 1e-9);
  const double s = std::min((width() - 2 * kMargin) / w, (height() - 2 * kMargin) / h);
  const double ox = (width() - w * s) / 2, oy = (height() - h * s) / 2;
  return {b.x1 + (q.x() - ox) / s, b.y1 + (height() - oy - q.y()) / s};
}

void RegionPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing's lines and polylines in grey.
  p.setPen(QPen(QColor(150, 150, 150), 0));
  for (const auto& [no, e] : model_.drawing().elements()) {
    if (!e.visible || (e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2) continue;
    for (size_t i = 0; i + 1 < e.pts.size(); ++i) p.drawLine(toWidget(e.pts[i]), toWidget(e.pts[i + 1]));
  }
  const auto& regions = model_.foundRegions();
  for (size_t i = 0; i < regions.size(); ++i) {
    QPainterPath path;
    for (size_t k = 0; k < regions[i].size(); ++k)
      k == 0 ? path.moveTo(toWidget(regions[i][k])) : path.lineTo(toWidget(regions[i][k]));
    path.closeSubpath();
    if (model_.isDropped(i)) {
      p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
    } else {
      p.setPen(QPen(QColor(220, 0, 0), 1.5));
      p.setBrush(QColor(255, 0, 0, 50));
    }
    p.drawPath(path);
  }
}

void RegionPreview::mousePressEvent(QMouseEvent* e) {
  const cad::Point2 at = toDrawing(e->position());
  if (!model_.toggleRegionAt(at.x, at.y)) port_.beep();
  update();
}

ImportCadView::ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::GenericDialogView(model, port, parent), preview_(new RegionPreview(model, port, this)) {
  // The preview above the fields.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, preview_, 1);
  refresh();
}

void ImportCadView::showModel() {
  if (preview_) preview_->update();
}

void RegisterDialogViews() {
  ui::registerDialogView("frmCmdImportCADFile", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ImportCadView(static_cast<ImportCadDialog&>(m), port, parent);
  });
}

}  // namespace import
