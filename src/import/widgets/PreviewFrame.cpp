/*
 * Maps a drawing window to a widget: the window is scaled to fit inside an 8-pixel margin,
 * centred, with y turned upward. paintLines draws the drawing's line segments through such a
 * frame.
 */
#include "import/widgets/PreviewFrame.h"

#include <QPainter>
#include <algorithm>

namespace import {

namespace {
constexpr int kMargin = 8;
}

PreviewFrame::PreviewFrame(const cad::Box& window, QSize widget) : b_(window), h_(widget.height()) {
  // Width and height are clamped to 1e-9, so a degenerate window gives a large finite scale.
  const double w = std::max(b_.x2 - b_.x1, 1e-9), h = std::max(b_.y2 - b_.y1, 1e-9);
  // The smaller fit wins. Example: window 1000 by 500 in 480 by 360 pixels gives 464/1000 = 0.464
  // against 344/500 = 0.688, so s_ = 0.464, ox_ = (480 - 464) / 2 = 8 and oy_ = (360 - 232) / 2 =
  // 64.
  s_ = std::min((widget.width() - 2 * kMargin) / w, (widget.height() - 2 * kMargin) / h);
  ox_ = (widget.width() - w * s_) / 2, oy_ = (widget.height() - h * s_) / 2;
}

// Widget y grows downward, so drawing y is subtracted from the height; toDrawing applies the exact
// inverse.
QPointF PreviewFrame::toWidget(cad::Point2 p) const { return {ox_ + (p.x - b_.x1) * s_, h_ - oy_ - (p.y - b_.y1) * s_}; }

cad::Point2 PreviewFrame::toDrawing(QPointF q) const { return {b_.x1 + (q.x() - ox_) / s_, b_.y1 + (h_ - oy_ - q.y()) / s_}; }

void paintLines(QPainter& p, const cad::Document& doc, const PreviewFrame& frame,
                const std::function<bool(const cad::Element&)>& shown) {
  for (const auto& [no, e] : doc.elements()) {
    // Invisible elements, types other than line and polyline, and elements with fewer than two
    // points are skipped.
    if (!e.visible || (e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2 || !shown(e))
      continue;
    for (size_t i = 0; i + 1 < e.pts.size(); ++i) p.drawLine(frame.toWidget(e.pts[i]), frame.toWidget(e.pts[i + 1]));
  }
}

}  // namespace import
