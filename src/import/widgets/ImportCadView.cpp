#include "import/widgets/ImportCadView.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiPort.h"

namespace import {

namespace {
constexpr int kMargin = 8;

bool parseRange(const std::string& text, double r[4]) {
  QStringList parts = QString::fromStdString(text).split(',');
  if (parts.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    r[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok) return false;
  }
  return true;
}
}

RegionPreview::RegionPreview(ImportCadDialog& model, ui::UiPort& port, QLabel* coord, QWidget* parent)
    : QWidget(parent), model_(model), port_(port), coord_(coord) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setObjectName("CBTmp");
  setMinimumSize(480, 360);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  setCursor(Qt::PointingHandCursor);
}

cad::Box RegionPreview::viewBox() const { return extent(); }

cad::Box RegionPreview::extent() const {
  if (view_) return *view_;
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
  // The window of the conversion, and the rubber band while its second corner is awaited.
  std::optional<std::array<double, 4>> range;
  double r[4];
  if (parseRange(model_.value("txtRange"), r)) range = std::array<double, 4>{r[0], r[1], r[2], r[3]};
  if (model_.pick() == ImportCadDialog::Pick::RangeSecond && pointer_)
    range = std::array<double, 4>{model_.rangeCorner().x, model_.rangeCorner().y, pointer_->x, pointer_->y};
  if (range) {
    p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(toWidget({(*range)[0], (*range)[1]}), toWidget({(*range)[2], (*range)[3]})).normalized());
  }
}

void RegionPreview::mousePressEvent(QMouseEvent* e) {
  setFocus();
  const cad::Point2 at = toDrawing(e->position());
  // A line is hit within a few pixels of the pointer.
  const double tol = std::abs(toDrawing({0, 0}).x - toDrawing({5, 0}).x);
  if (!model_.click(at.x, at.y, tol)) port_.beep();
  update();
}

void RegionPreview::mouseMoveEvent(QMouseEvent* e) {
  pointer_ = toDrawing(e->position());
  if (coord_) coord_->setText(QString::asprintf("X=%.1f Y=%.1f", pointer_->x, pointer_->y));
  if (model_.pick() == ImportCadDialog::Pick::RangeSecond) update();
}

void RegionPreview::navigate(int key) {
  view_ = previewNavigate(extent(), key);
  update();
}

void RegionPreview::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: navigate(int(PreviewKey::Left)); break;
    case Qt::Key_Right: navigate(int(PreviewKey::Right)); break;
    case Qt::Key_Up: navigate(int(PreviewKey::Up)); break;
    case Qt::Key_Down: navigate(int(PreviewKey::Down)); break;
    case Qt::Key_Plus: navigate(int(PreviewKey::ZoomIn)); break;
    case Qt::Key_Minus: navigate(int(PreviewKey::ZoomOut)); break;
    case Qt::Key_Escape:
      model_.cancelPick();
      update();
      break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

void RegionPreview::wheelEvent(QWheelEvent* e) {
  navigate(int(e->angleDelta().y() < 1 ? PreviewKey::ZoomOut : PreviewKey::ZoomIn));
  e->accept();
}

ImportCadView::ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::GenericDialogView(model, port, parent) {
  auto* coord = new QLabel(this);
  coord->setObjectName("lblCoord");
  preview_ = new RegionPreview(model, port, coord, this);
  // The preview above the fields, the pointer's coordinates under it.
  static_cast<QBoxLayout*>(layout())->insertWidget(0, preview_, 1);
  static_cast<QBoxLayout*>(layout())->insertWidget(1, coord);
  refresh();
}

void ImportCadView::showModel() {
  if (!preview_) return;
  // The pointer shows when the preview waits for a pick.
  preview_->setCursor(preview_->waitingForPick() ? Qt::CrossCursor : Qt::PointingHandCursor);
  preview_->update();
}

void RegisterDialogViews() {
  ui::registerDialogView("frmCmdImportCADFile", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ImportCadView(static_cast<ImportCadDialog&>(m), port, parent);
  });
}

}  // namespace import
