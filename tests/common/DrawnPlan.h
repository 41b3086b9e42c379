#pragma once
// A floor plan drawn the way architects draw them, with the true outlines of its rooms, for the
// tests and benchmarks of the room search on underlay pictures. Coordinates are millimetres of
// the building (y up); the plan is drawn at 1:100 onto a picture, a scanned-looking copy, or a
// PDF page.
//
// 12 m x 9 m: outer walls 200 thick drawn as outlines with diagonal hatching, a window (its two faces
// and the glass line) in the bottom wall; inner walls 150 thick, solid; rooms A (bottom left) and B (top
// left, its corner cut by a diagonal wall), an L-shaped room D and a wet room C with a grey floor
// and a bath against its walls; doors 800 wide with leaves and swing arcs, room names in large text, a dimension
// line across A, a bed in the corner of A, a table with chairs, dimensions outside.
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <cmath>
#include <string>
#include <vector>

namespace testutil {

struct PlanRoom {
  std::string name;
  double seedX, seedY;                        // a click inside (on the room's name where it has one)
  std::vector<std::pair<double, double>> outline;  // true wall faces
  double area() const {
    double a = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
      const auto& u = outline[i];
      const auto& v = outline[(i + 1) % outline.size()];
      a += u.first * v.second - v.first * u.second;
    }
    return std::abs(a) / 2e6;  // square metres
  }
};

struct DrawnPlan {
  // The picture covers x -2000..14000, y -2000..11000.
  static constexpr double kLeft = -2000, kRight = 14000, kBottom = -2000, kTop = 11000;

  static std::vector<PlanRoom> rooms() {
    return {
        {"A", 1200, 3600, {{200, 200}, {5000, 200}, {5000, 4500}, {200, 4500}}},
        {"B", 3000, 6500, {{200, 4650}, {5000, 4650}, {5000, 8800}, {2000, 8800}, {200, 7000}}},
        {"C", 10200, 7600, {{8650, 5150}, {11800, 5150}, {11800, 8800}, {8650, 8800}}},
        {"D", 7000, 2600, {{5150, 200}, {11800, 200}, {11800, 5000}, {8500, 5000}, {8500, 8800}, {5150, 8800}}},
    };
  }

  // How floors and outer walls are drawn: `Plain` as described above; `FilledFloors` with the
  // outer walls as outlines filled dark grey, and the floors covered: B with lines along x 100
  // apart, D with a diagonal cross-hatch of that spacing, the wet room C a mid grey that is darker
  // than the marks of a hatched wall band; A stays bare (its window's lines would run on into a
  // hatch).
  enum class Style { Plain, FilledFloors };

  // Draws the plan with `p` mapping building millimetres to the device.
  static void paint(QPainter& p, double pxPerMm, Style style = Style::Plain) {
    const bool filled = style == Style::FilledFloors;
    const double pen = 0.25 * 100;  // a 0.25 mm pen at 1:100, in building millimetres
    auto thin = [&](QColor c = Qt::black) {
      QPen q(c, std::max(pen, 1.0 / pxPerMm));
      q.setCapStyle(Qt::FlatCap);
      p.setPen(q);
      p.setBrush(Qt::NoBrush);
    };
    auto rect = [](double x0, double y0, double x1, double y1) { return QRectF(x0, y0, x1 - x0, y1 - y0); };

    // Wet room floor, light grey, under everything.
    p.fillRect(rect(8650, 5150, 11800, 8800), filled ? QColor(170, 170, 170) : QColor(225, 225, 225));
    if (filled) {
      auto hatch = [&](const PlanRoom& room, std::vector<std::pair<double, double>> directions) {
        QPolygonF outline;
        for (auto [x, y] : room.outline) outline << QPointF(x, y);
        QPainterPath clip;
        clip.addPolygon(outline);
        p.save();
        p.setClipPath(clip);
        thin();
        for (auto [dx, dy] : directions)
          for (double d = -20000; d < 20000; d += 100)
            p.drawLine(QPointF(d * dy, -d * dx) - QPointF(dx, dy) * 20000, QPointF(d * dy, -d * dx) + QPointF(dx, dy) * 20000);
        p.restore();
      };
      const auto all = rooms();
      const double h = std::sqrt(0.5);
      hatch(all[1], {{1, 0}});
      hatch(all[3], {{h, h}, {h, -h}});
    }

    // Outer walls: outlines and 45° hatching, with a window opening in the bottom wall.
    const std::vector<QRectF> outer = {rect(0, 0, 1500, 200), rect(3000, 0, 12000, 200), rect(0, 8800, 12000, 9000),
                                       rect(0, 0, 200, 9000), rect(11800, 0, 12000, 9000)};
    QPainterPath walls;
    for (const QRectF& r : outer) walls.addRect(r);
    walls = walls.simplified();
    if (filled) {
      p.fillPath(walls, QColor(80, 80, 80));
    } else {
      p.save();
      p.setClipPath(walls);
      thin();
      for (double d = -9000; d < 12000; d += 120) p.drawLine(QPointF(d, 0), QPointF(d + 9000, 9000));
      p.restore();
    }
    thin();
    p.drawPath(walls);
    for (double y : {0.0, 100.0, 200.0}) p.drawLine(QPointF(1500, y), QPointF(3000, y));

    // Inner walls, solid, with door openings; the diagonal wall cuts the corner of B.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& r : {rect(5000, 200, 5150, 1000), rect(5000, 1800, 5150, 8800), rect(200, 4500, 3000, 4650),
                            rect(3800, 4500, 5000, 4650), rect(8500, 5000, 9500, 5150), rect(10300, 5000, 11800, 5150),
                            rect(8500, 5150, 8650, 8800)})
      p.drawRect(r);
    p.drawPolygon(QPolygonF({QPointF(200, 7000), QPointF(2000, 8800), QPointF(200, 8800)}));

    // Doors: leaf and swing.
    thin();
    auto door = [&](QPointF hinge, QPointF open, double startDeg) {
      p.drawLine(hinge, open);
      const double r = std::hypot(open.x() - hinge.x(), open.y() - hinge.y());
      p.drawArc(QRectF(hinge.x() - r, hinge.y() - r, 2 * r, 2 * r), int(startDeg * 16), 90 * 16);
    };
    door({5150, 1000}, {5950, 1000}, 0);
    door({3000, 4500}, {3000, 3700}, 270);
    door({9500, 5000}, {9500, 4200}, 270);

    // Furniture: a bed in A, a table with chairs in D, a bath in C.
    p.drawRect(rect(200, 200, 1600, 2200));
    p.drawLine(QPointF(200, 1900), QPointF(1600, 1900));
    p.drawRect(rect(6500, 2000, 8300, 3000));
    for (double x : {6900.0, 7900.0})
      for (double y : {1700.0, 3300.0}) p.drawEllipse(QPointF(x, y), 220, 220);
    p.drawRect(rect(10600, 7900, 11800, 8800));
    p.drawRoundedRect(rect(10680, 7980, 11720, 8720), 150, 150);

    // A dimension line across A, dimensions outside.
    auto dim = [&](QPointF a, QPointF b, const char* text) {
      p.drawLine(a, b);
      for (QPointF e : {a, b}) p.drawLine(e + QPointF(-80, -80), e + QPointF(80, 80));
      p.save();
      p.translate((a + b) / 2);
      p.scale(1, -1);
      QFont f("Sans");
      f.setPixelSize(250);
      p.setFont(f);
      p.drawText(QRectF(-1000, -330, 2000, 300), Qt::AlignHCenter | Qt::AlignBottom, text);
      p.restore();
    };
    dim({200, 2600}, {5000, 2600}, "4800");
    dim({0, -700}, {12000, -700}, "12000");
    dim({-700, 0}, {-700, 9000}, "9000");

    // Room names in large text: the seeds of A and D land on them.
    auto name = [&](double x, double y, const char* text, int size = 500) {
      p.save();
      p.translate(x, y);
      p.scale(1, -1);
      QFont f("Sans");
      f.setPixelSize(size);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(QRectF(-2000, -300, 4000, 600), Qt::AlignCenter, QString::fromUtf8(text));
      p.restore();
    };
    name(1200, 3600, "洋室");
    name(1200, 3050, "20.6㎡", 300);
    name(7000, 2600, "リビング");
    name(3000, 6500, "寝室");
    name(10200, 6700, "浴室");
  }

  // Building millimetres -> picture pixels at `dpi` (1:100), optionally turned by `skewDeg` about
  // the building's centre.
  static QTransform toPixels(double dpi, double skewDeg = 0) {
    const double pxPerMm = dpi / 25.4 / 100;
    QTransform t;
    t.scale(pxPerMm, pxPerMm);
    t.translate(-kLeft, kTop);
    t.scale(1, -1);
    if (skewDeg != 0) {
      t.translate(6000, 4500);
      t.rotate(skewDeg);
      t.translate(-6000, -4500);
    }
    return t;
  }

  // The plan as a picture; `scanned` adds a 0.5° skew, a little blur and speckle noise.
  static QImage picture(double dpi, bool scanned = false, Style style = Style::Plain) {
    const double pxPerMm = dpi / 25.4 / 100;
    QImage img(int(std::lround((kRight - kLeft) * pxPerMm)), int(std::lround((kTop - kBottom) * pxPerMm)),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setTransform(toPixels(dpi, scanned ? 0.5 : 0));
      paint(p, pxPerMm, style);
    }
    if (scanned) {
      QRandomGenerator rng(12345);
      QImage grey = img.convertToFormat(QImage::Format_Grayscale8);
      for (int y = 0; y < grey.height(); ++y) {
        uchar* row = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
          int v = row[x] + int(rng.bounded(41)) - 20;  // sensor noise
          if (rng.bounded(2000u) == 0) v = 0;           // specks
          row[x] = uchar(std::clamp(v, 0, 255));
        }
      }
      return grey;
    }
    return img;
  }

  // The plan at 1:100 as a vector PDF page of 160 x 130 mm (the picture's extent).
  static void writePdf(const std::string& path, Style style = Style::Plain) {
    QPdfWriter w(QString::fromStdString(path));
    w.setResolution(1200);
    w.setPageSize(QPageSize(QSizeF(160, 130), QPageSize::Millimeter));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    const double pxPerMm = 1200 / 25.4 / 100;
    QTransform t;
    t.scale(pxPerMm, pxPerMm);
    t.translate(-kLeft, kTop);
    t.scale(1, -1);
    p.setTransform(t);
    paint(p, pxPerMm, style);
  }

  // Drawing (building) coordinates of a picture pixel for placing the picture: bottom-left and
  // top-right corners.
  static void placement(double& x1, double& y1, double& x2, double& y2) {
    x1 = kLeft, y1 = kBottom, x2 = kRight, y2 = kTop;
  }
};

}  // namespace testutil
