#include "cad/render/TextPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <cmath>

#include "cad/Geometry.h"
#include "cad/TextLayout.h"
#include "cad/render/Fonts.h"

namespace cad {

namespace {
void paintArrow(QPainter& p, QPointF from, QPointF tip, double len, const QColor& c) {
  double dx = tip.x() - from.x(), dy = tip.y() - from.y();
  double d = std::hypot(dx, dy);
  if (d < 1e-9) return;
  dx /= d; dy /= d;
  double w = len * 0.35;
  QPointF base(tip.x() - dx * len, tip.y() - dy * len);
  QPointF tri[3] = {tip, QPointF(base.x() - dy * w, base.y() + dx * w), QPointF(base.x() + dy * w, base.y() - dx * w)};
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(tri, 3);
  p.setBrush(Qt::NoBrush);
}

}  // namespace

void paintText(QPainter& p, const ViewTransform& vt, const Element& e, const TextColors& col, double penPx,
               double greekPx) {
  if (e.pts.empty()) return;
  const TextStyle& ts = e.ts;
  const double H = ts.height;
  const double ppu = vt.pixelsPerUnit();
  const double hPx = H * ppu;
  TextMetrics m = measureText(e.text, ts);
  Point2 o = anchorOffset(m, ts.posCode);
  Point2 a = e.pts[0];
  double ang = ts.angle * kPi / 180, c = std::cos(ang), s = std::sin(ang);
  // Text frame (unrotated, relative to the anchor, y up) -> device pixels.
  QTransform T = QTransform(c, s, -s, c, a.x, a.y) * vt.transform();
  QTransform saved = p.transform();

  // Leader of a two-point text, drawn first so the text stays on top.
  if (e.pts.size() >= 2) {
    QPointF from = vt.toPixel(a), tip = vt.toPixel(e.pts[1]);
    p.setPen(QPen(col.arrow, penPx));
    p.drawLine(from, tip);
    paintArrow(p, from, tip, std::max(8.0, hPx * 0.5), col.arrow);
  }

  if (!(H > 0) || m.width <= 0 || e.text.empty()) {
    p.setTransform(saved);
    return;
  }
  if (hPx < greekPx) {
    // Too small to read: a line through the middle of each text line keeps its place visible.
    p.setPen(QPen(col.text, 1));
    double y = o.y + m.height;
    for (size_t i = 0; i < m.lines.size(); ++i) {
      double lx = o.x + (m.width - m.lineWidths[i]) * (ts.posCode % 3) / 2.0;
      double mid = y - H / 2;
      if (m.lineWidths[i] > 0) p.drawLine(T.map(QPointF(lx, mid)), T.map(QPointF(lx + m.lineWidths[i], mid)));
      y -= H * (1 + kLineGap);
    }
  } else {
    int em = int(std::lround(std::min(hPx, 4000.0)));
    QFont font = drawingFont(ts.font, std::max(1, em));
    QFontMetricsF fm(font);
    const double full = ts.width > 0 ? ts.width : H;
    const double aspect = full / H;  // horizontal stretch of the style
    const double gsy = H / em;       // glyph pixels -> text units, vertically
    p.setFont(font);
    p.setPen(col.text);
    double top = o.y + m.height;
    QString ch;
    for (size_t i = 0; i < m.lines.size(); ++i) {
      double cellBottom = top - H;
      double x = o.x + (m.width - m.lineWidths[i]) * (ts.posCode % 3) / 2.0;
      for (char32_t u : m.lines[i]) {
        double cellW = isHalfWidth(u) ? full / 2 : full;
        ch = QString::fromUcs4(&u, 1);
        double adv = fm.horizontalAdvance(ch);  // glyph pixels at em
        if (adv > 0 && u != U' ' && u != U'\u3000') {
          double natural = adv * gsy * aspect;     // width at the style's stretch
          double gw = std::min(natural, cellW);    // never wider than its cell
          double gsx = gw / adv;
          double off = (cellW - gw) / 2;
          QTransform G(gsx, 0, 0, -gsy, x + off, cellBottom + kBaselineRaise * H);
          p.setTransform(G * T);
          p.drawText(QPointF(0, 0), ch);
        }
        x += cellW;
      }
      top -= H * (1 + kLineGap);
    }
  }
  p.setTransform(saved);

  // A label with nothing written in it (a room without a name) draws no empty frame.
  if (ts.frameType != 0 && !isBlankText(e.text)) {
    double mg = H * kFrameMargin;
    QRectF box(o.x - mg, o.y - mg, m.width + 2 * mg, m.height + 2 * mg);
    QPainterPath path;
    switch (ts.frameType) {
      case 4: {  // oval: a rectangle with round ends
        double r = box.height() / 2;
        path.addRoundedRect(box, r, r);
        break;
      }
      case 5: {  // framed number: a circle round the text
        double r = std::hypot(m.width, m.height) / 2 + mg;
        path.addEllipse(QPointF(o.x + m.width / 2, o.y + m.height / 2), r, r);
        break;
      }
      default:
        path.addRect(box);
        break;
    }
    QPen pen(col.frame, penPx);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(T.map(path));
  }
}

}  // namespace cad
