#pragma once
// The large plan of the drawing benchmarks: 100 000 elements over an A1 underlay at 300 dpi.
#include <QImage>
#include <QPainter>
#include <random>

#include "cad/Document.h"

namespace {

constexpr int kElements = 100000;

// A1 at 300 dpi, drawn like a scanned plan: white paper with black lines.
QImage scanLikeA1() {
  QImage img(9933, 7016, QImage::Format_Grayscale8);
  img.fill(255);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 3));
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> x(0, 9932), y(0, 7015);
  for (int i = 0; i < 3000; ++i) p.drawLine(x(rng), y(rng), x(rng), y(rng));
  return img;
}

// Lines, arcs, texts and rooms spread over a 84 m x 59 m plan.
void fillPlan(cad::Document& d, bool withRaster) {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> ux(0, 84000), uy(0, 59000), ul(100, 3000);
  d.SetLayerNoInfo(0, "Read", true, true, true);
  if (withRaster) d.AddImage(0, 0, 84100, 59400, scanLikeA1());
  d.SetLayerNoInfo(100, "Room", true, true, true);
  for (int i = 0; i < kElements; ++i) {
    double x = ux(rng), y = uy(rng), l = ul(rng);
    switch (i % 10) {
      case 0: d.AddArc2(x, y, l / 4, 0, 90); break;
      case 1: d.AddString(x, y, "洋室"); break;
      case 2: {
        int32_t n = d.AddPoly({{x, y}, {x + l, y}, {x + l, y + l}, {x, y + l}, {x, y}});
        d.SetUserAreaInt(n, 0, int16_t(i));
        break;
      }
      default: d.AddLine(x, y, x + l, y + (i % 2 ? 0 : l)); break;
    }
  }
}

}  // namespace
