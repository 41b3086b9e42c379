#pragma once
// What the import dialogs' previews share: the mapping between a window of the drawing and the
// widget (the window fitted in, centred, with a margin), and the drawing's lines painted through it.
#include <QPointF>
#include <QSize>
#include <functional>

#include "cad/Document.h"

class QPainter;

namespace import {

class PreviewFrame {
 public:
  PreviewFrame(const cad::Box& window, QSize widget);
  QPointF toWidget(cad::Point2 p) const;
  cad::Point2 toDrawing(QPointF q) const;

 private:
  cad::Box b_;
  double s_ = 1, ox_ = 0, oy_ = 0, h_ = 0;
};

// The lines and straight polyline edges of the visible elements that `shown` keeps, in the
// painter's current pen.
void paintLines(QPainter& p, const cad::Document& doc, const PreviewFrame& frame,
                const std::function<bool(const cad::Element&)>& shown);

}  // namespace import
