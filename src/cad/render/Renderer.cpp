#include "cad/render/Renderer.h"

#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>
#include <atomic>

#include "cad/Geometry.h"
#include "cad/Limits.h"
#include "cad/TextLayout.h"
#include "cad/render/DrawList.h"
#include "cad/render/HatchLines.h"
#include "cad/render/LineRaster.h"
#include "cad/render/TextPainter.h"

namespace cad {

QColor paletteColor(const Document& d, int index) {
  if (index < 0 || index >= kPaletteSize) return QColor(0, 0, 0);
  Rgb c = d.ColorPallet(index);
  return QColor(rgbRed(c), rgbGreen(c), rgbBlue(c));
}

namespace {

// Dash patterns of the line types in paper millimetres (drawn, gap, ...); 0 is continuous.
const std::vector<double>& dashPattern(int lineType) {
  static const std::vector<double> kTypes[] = {
      {}, {3, 1.5}, {0.3, 0.9}, {5, 1, 0.3, 1}, {5, 1, 0.3, 1, 0.3, 1}, {8, 2}, {1.5, 1}};
  if (lineType <= 0) return kTypes[0];
  return kTypes[(lineType - 1) % 6 + 1];
}

// How one element is drawn: colour, line type, width in pixels.
struct Look {
  QColor color;
  int lineType = 0;
  double width = 1;
  bool emphasised = false;  // selection, highlight or ghost: every part in `color`
  bool operator==(const Look& o) const {
    return color == o.color && lineType == o.lineType && width == o.width;
  }
};

// Sutherland-Hodgman: the polygon cut to a rectangle, edge by edge. A concave polygon may come
// out with edges doubled back along the rectangle's sides; those enclose nothing, and the
// rectangle lies outside the painted area, so the fill inside it is exact.
QPolygonF clipPolygon(const QPolygonF& in, const QRectF& r) {
  QPolygonF cur = in, next;
  for (int side = 0; side < 4 && !cur.isEmpty(); ++side) {
    auto inside = [&](const QPointF& p) {
      switch (side) {
        case 0: return p.x() >= r.left();
        case 1: return p.x() <= r.right();
        case 2: return p.y() >= r.top();
        default: return p.y() <= r.bottom();
      }
    };
    auto cut = [&](const QPointF& a, const QPointF& b) {
      double t = side == 0 ? (r.left() - a.x()) / (b.x() - a.x())
                 : side == 1 ? (r.right() - a.x()) / (b.x() - a.x())
                 : side == 2 ? (r.top() - a.y()) / (b.y() - a.y())
                             : (r.bottom() - a.y()) / (b.y() - a.y());
      return a + (b - a) * t;
    };
    next.clear();
    for (int i = 0; i < cur.size(); ++i) {
      const QPointF& a = cur[i];
      const QPointF& b = cur[(i + 1) % cur.size()];
      if (inside(a)) {
        next << a;
        if (!inside(b)) next << cut(a, b);
      } else if (inside(b)) {
        next << cut(a, b);
      }
    }
    std::swap(cur, next);
  }
  return cur;
}

// Liang-Barsky: the part [t0, t1] of the device segment a -> b inside a rectangle.
bool clipRange(const QPointF& a, const QPointF& b, const QRectF& r, double& t0, double& t1) {
  t0 = 0, t1 = 1;
  double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) { if (t > t1) return false; t0 = std::max(t0, t); }
    else { if (t < t0) return false; t1 = std::min(t1, t); }
  }
  return true;
}

// Liang-Barsky clipping of a device segment to a rectangle.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0, t1, dx = b.x() - a.x(), dy = b.y() - a.y();
  if (!clipRange(a, b, r, t0, t1)) return false;
  QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

// How far, in pixels, an element's ink may reach beyond its extent: half the widest line drawn
// (the widths the elements use, and those the display overrides give; a highlight is 2 pixels
// wider), or a point's mark (3 pixels), with a pixel to spare.
double inkSpill(const CadControl& c, const DrawList& list, double pixelsPerMm) {
  const Document& d = c.doc();
  auto px = [&](int i) { return std::max(1.0, d.LineWidthSize(i) * pixelsPerMm); };
  double widest = 1;
  const auto& used = list.widthsUsed();
  for (size_t i = 0; i < used.size(); ++i)
    if (used[i]) widest = std::max(widest, px(int(i)));
  for (const auto& [no, ov] : c.overrides())
    if (ov.width >= 0) widest = std::max(widest, px(ov.width));
  return std::ceil((widest + 2) / 2) + 4;
}

class Painter {
 public:
  // `direct`: the image the painter paints on, when thin solid lines may be written into it
  // straight (no antialiasing, no transform, no clipping of the caller).
  Painter(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o, RasterCache& rc,
          QImage* direct)
      : p_(p), c_(c), d_(c.doc()), vt_(vt), o_(o), rc_(rc), direct_(o.antialias ? nullptr : direct) {
    QSize s = vt.size();
    // Geometry far outside the painted area is cut before it reaches the painter, whose
    // rasteriser works in a limited fixed-point range. The cut lies far enough out that what the
    // area shows never depends on it.
    safe_ = QRectF(-kSafe, -kSafe, s.width() + 2 * kSafe, s.height() + 2 * kSafe);
    view_ = vt.worldBox();
    for (int i = 0; i < kPaletteSize; ++i) palette_[size_t(i)] = o.monochrome ? QColor(0, 0, 0) : paletteColor(d_, i);
    selColor_ = paletteColor(d_, c.SelectColor());
    rubColor_ = paletteColor(d_, 1);
    batch_.reserve(kBatch);
  }

  size_t paintElements(const DrawList& list);
  // Draws those of the pictures `nos` (in that order) that are shown, upright, from the levels of
  // their pyramids made so far; false when one of them cannot be drawn so.
  bool paintPicturesMade(const std::vector<int32_t>& nos) {
    if (!direct_ || o_.smoothImages || o_.monochrome) return false;
    const ElementStore& store = d_.elements();
    for (int32_t no : nos) {
      const ElementStore::Slot* s = store.slot(no);
      if (!s || !drawable(no, *s)) continue;
      const Element& e = store.get(*s, no, element_);
      if (e.pts.size() < 3) continue;
      auto img = d_.image(e.kind);
      if (!img || img->size().isEmpty()) continue;
      if (img->image().isNull() || lookOf(e).emphasised) return false;
      if (e.pts[0].y != e.pts[1].y || e.pts[0].x != e.pts[2].x) return false;
      QPointF tl = vt_.toPixel(e.pts[2]), br = vt_.toPixel(e.pts[1].x, e.pts[0].y);
      if (!rc_.drawUpright(*direct_, img, tl.x(), tl.y(), br.x(), br.y(), true)) return false;
    }
    return true;
  }
  void paintFeedback();
  // How far, in pixels, an element's ink may reach beyond its extent (inkSpill).
  double spill() const { return spill_; }
  static constexpr double kSafe = 16384;

 private:
  Look lookOf(const Element& e) const { return lookOf(e.no, e.attr); }
  Look lookOf(int32_t no, const Attr& a) const;
  void drawItem(int32_t no, const ElementStore::Slot& s) {
    Look lk = lookOf(no, s.attrs());
    Point2 a, b;
    if (s.line(a, b)) segment(a, b, lk);
    else draw(d_.elements().get(s, no, element_), lk);
  }
  double widthPx(int index) const {
    return std::max(1.0, d_.LineWidthSize(index) * o_.pixelsPerMm);
  }
  const QColor& pal(int index) const {
    static const QColor black(0, 0, 0);
    return index >= 0 && index < kPaletteSize ? palette_[size_t(index)] : black;
  }
  QColor colorOr(int index, const Look& lk) const {
    return lk.emphasised || index <= 0 ? lk.color : pal(index);
  }
  void segment(const Point2& a, const Point2& b, const Look& lk);
  void draw(const Element& e, const Look& lk, int depth = 0);
  void stroke(const std::vector<Point2>& world, const Look& lk, bool closed);
  void strokeDevice(const std::vector<QPointF>& pts, const Look& lk, bool closed);
  // Dashed lines cut into their dashes here (the view on screen), as solid pieces in the batches:
  // every part of the view then places the dashes alike.
  void dashDevice(const std::vector<QPointF>& pts, const Look& lk, bool closed);
  void fillPath(const Path& path, const QColor& c);
  void hatch(const Element& e, const Look& lk);
  void bitmap(const Element& e, const Look& lk);
  void dimension(const Element& e, const Look& lk);
  void text(const Element& e, const Look& lk);
  void part(const Element& e, const Look& lk, int depth);
  int64_t partDrawn_ = 0;  // elements drawn for placed parts in this paint
  bool drawable(int32_t no, const ElementStore::Slot& s) const;
  void paintBackedTexts(const std::vector<int32_t>& texts);
  QPen pen(const Look& lk) const;
  void setPenFor(const Look& lk);
  void flush();
  // Adds a device segment (uncut) to the batch; the batch is drawn in chunks that stay in the cache.
  void push(const QPointF& a, const QPointF& b) {
    batch_.emplace_back(a, b);
    if (batch_.size() >= kBatch) flush();
  }
  static constexpr size_t kBatch = 2048;
  // The share of the drawing's extent in view from which paintElements walks the whole list.
  static constexpr double kWalkShare = 0.125;
  double arcStepDeg(double radius) const {
    double r = radius * vt_.pixelsPerUnit();
    if (r < 1) return 45;
    return std::clamp(2 * std::acos(std::max(-1.0, 1 - 0.3 / r)) * 180 / kPi, 0.5, 30.0);
  }

  QPainter& p_;
  const CadControl& c_;
  const Document& d_;
  const ViewTransform& vt_;
  const RenderOptions& o_;
  RasterCache& rc_;
  QImage* direct_;
  QRectF safe_;
  double spill_ = 8;
  Box view_;
  QColor selColor_, rubColor_;
  std::array<QColor, kPaletteSize> palette_;
  std::vector<QPointF> scratch_;
  Element element_;  // an element kept compact, built to be drawn
  // Solid strokes of consecutive elements with the same look are drawn in one call.
  std::vector<QLineF> batch_;
  Look batchLook_;
};

QPen Painter::pen(const Look& lk) const {
  QPen pn(lk.color, lk.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  const auto& dash = dashPattern(lk.lineType);
  if (!dash.empty()) {
    QList<qreal> pat;
    for (double v : dash) pat << std::max(0.5, v * o_.pixelsPerMm / lk.width);
    pn.setDashPattern(pat);
  }
  return pn;
}

void Painter::setPenFor(const Look& lk) {
  p_.setPen(pen(lk));
  p_.setBrush(Qt::NoBrush);
}

void Painter::flush() {
  if (batch_.empty()) return;
  if (direct_ && batchLook_.color.alpha() == 255) {
    if (batchLook_.width <= 1.0) rasterLines(*direct_, batch_.data(), batch_.size(), batchLook_.color.rgb());
    else rasterWideLines(*direct_, batch_.data(), batch_.size(), batchLook_.color.rgb(), batchLook_.width);
    batch_.clear();
    return;
  }
  // Only the segments that leave the safe area are cut, so that a segment lands on the same
  // pixels whichever area is painted.
  size_t kept = 0;
  for (QLineF& l : batch_) {
    QPointF a = l.p1(), b = l.p2();
    if (safe_.contains(a) && safe_.contains(b)) {
      batch_[kept++] = l;
    } else if (clipSegment(a, b, safe_)) {
      batch_[kept++] = QLineF(a, b);
    }
  }
  setPenFor(batchLook_);
  p_.drawLines(batch_.data(), int(kept));
  batch_.clear();
}

Look Painter::lookOf(int32_t no, const Attr& a) const {
  int color = a.color, lt = a.lineType, w = a.lineWidth;
  const auto& ov = c_.overrides();
  if (!ov.empty()) {
    auto it = ov.find(no);
    if (it != ov.end()) {
      if (it->second.color >= 0) color = it->second.color;
      if (it->second.lineType >= 0) lt = it->second.lineType;
      if (it->second.width >= 0) w = it->second.width;
    }
  }
  Look lk{pal(color), lt, widthPx(w), false};
  if (o_.feedback) {
    if (!c_.highlighted().empty() && c_.highlighted().count(no)) {
      lk.color = selColor_;
      lk.width += 2;
      lk.emphasised = true;
    } else if (!c_.SelectElements().empty() && c_.isSelected(no)) {
      lk.color = selColor_;
      lk.emphasised = true;
    }
  }
  return lk;
}

void Painter::strokeDevice(const std::vector<QPointF>& pts, const Look& lk, bool closed) {
  size_t n = pts.size();
  if (n < 2) return;
  bool dashed = !dashPattern(lk.lineType).empty();
  if (!dashed) {
    if (!batch_.empty() && !(batchLook_ == lk)) flush();
    batchLook_ = lk;
    size_t edges = closed ? n : n - 1;
    for (size_t i = 0; i < edges; ++i) push(pts[i], pts[(i + 1) % n]);
    return;
  }
  if (direct_) {
    dashDevice(pts, lk, closed);
    return;
  }
  flush();
  setPenFor(lk);
  bool inside = std::all_of(pts.begin(), pts.end(), [&](const QPointF& q) { return std::abs(q.x()) < 1e6 && std::abs(q.y()) < 1e6; });
  if (inside) {
    if (closed) p_.drawPolygon(pts.data(), int(n));
    else p_.drawPolyline(pts.data(), int(n));
    return;
  }
  size_t edges = closed ? n : n - 1;
  for (size_t i = 0; i < edges; ++i) {
    QPointF a = pts[i], b = pts[(i + 1) % n];
    if (clipSegment(a, b, safe_)) p_.drawLine(a, b);
  }
}

void Painter::dashDevice(const std::vector<QPointF>& pts, const Look& lk, bool closed) {
  // Dash lengths in pixels, as the pen of the same look has them.
  std::array<double, 8> pat{}, begins{};  // lengths, and starts within the period
  const auto& dash = dashPattern(lk.lineType);
  size_t np = std::min(dash.size(), pat.size());
  double period = 0;
  for (size_t k = 0; k < np; ++k) {
    begins[k] = period;
    period += pat[k] = std::max(0.5, dash[k] * o_.pixelsPerMm / lk.width) * lk.width;
  }
  Look solid = lk;
  solid.lineType = 0;
  if (!batch_.empty() && !(batchLook_ == solid)) flush();
  batchLook_ = solid;
  // The pattern runs on along the whole line from its first point. Every dash is placed by its
  // own number of periods from there, whatever part of the line is in view.
  const QRectF area(-2, -2, vt_.size().width() + 4, vt_.size().height() + 4);
  size_t n = pts.size(), edges = closed ? n : n - 1;
  double offset = 0;  // distance along the line to the edge's start
  for (size_t i = 0; i < edges; ++i) {
    const QPointF a = pts[i], b = pts[(i + 1) % n];
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    double t0, t1;
    if (len > 0 && std::isfinite(len) && clipRange(a, b, area, t0, t1)) {
      const double from = offset + t0 * len, to = offset + t1 * len;
      for (double m = std::floor(from / period); m * period < to; ++m) {
        const double start = m * period;
        for (size_t k = 0; k < np; k += 2) {  // the dashes; odd ones are gaps
          const double on = start + begins[k];
          double s0 = std::max(on, offset), s1 = std::min(on + pat[k], offset + len);
          if (s1 <= s0 || s1 < from || s0 > to) continue;
          // The dash's ends on the fine grid of the scale, as the line's own points are.
          auto at = [&](double u) {
            return QPointF(ViewTransform::onGrid(a.x() + (b.x() - a.x()) * u), ViewTransform::onGrid(a.y() + (b.y() - a.y()) * u));
          };
          push(at((s0 - offset) / len), at((s1 - offset) / len));
        }
      }
    }
    offset += len;
  }
}

void Painter::stroke(const std::vector<Point2>& world, const Look& lk, bool closed) {
  scratch_.clear();
  for (const auto& w : world) scratch_.push_back(vt_.toPixel(w));
  strokeDevice(scratch_, lk, closed);
}

void Painter::segment(const Point2& a, const Point2& b, const Look& lk) {
  if (!dashPattern(lk.lineType).empty()) {
    stroke({a, b}, lk, false);
    return;
  }
  if (!batch_.empty() && !(batchLook_ == lk)) flush();
  batchLook_ = lk;
  push(vt_.toPixel(a), vt_.toPixel(b));
}

void Painter::fillPath(const Path& path, const QColor& c) {
  flush();
  std::vector<Point2> poly = flattenPath(path, 5);
  if (poly.size() < 3) return;
  QPolygonF dev;
  dev.reserve(int(poly.size()));
  bool huge = false;
  for (const auto& w : poly) {
    QPointF q = vt_.toPixel(w);
    if (!std::isfinite(q.x()) || !std::isfinite(q.y())) return;
    huge = huge || std::abs(q.x()) > 1e6 || std::abs(q.y()) > 1e6;
    dev << q;
  }
  // Cut to the painted area first: the rasteriser's fixed-point range is limited, and Qt's own path
  // clipping can take without end over coordinates of that size.
  if (huge) dev = clipPolygon(dev, safe_);
  if (dev.size() < 3) return;
  if (direct_) {
    rasterPolygon(*direct_, dev.constData(), size_t(dev.size()), c.rgb(), c.alpha());
    return;
  }
  p_.setPen(Qt::NoPen);
  p_.setBrush(c);
  p_.drawPolygon(dev, Qt::OddEvenFill);
  p_.setBrush(Qt::NoBrush);
}

void Painter::hatch(const Element& e, const Look& lk) {
  const HatchPattern* pat = d_.hatchTable().find(e.name);
  if (!pat) pat = d_.hatchTable().find("横線");
  if (!pat) return;
  Path path{e.pts, e.bulges};
  if (pat->solid) {
    fillPath(path, lk.color);
    return;
  }
  if (pat->lines.empty()) return;  // "なし": nothing is shown
  HatchParams hp{e.base, e.rot, e.scale == 0 ? 1 : e.scale};
  // Lines closer than two pixels would only blacken the area: show a light tone instead.
  double minSpacing = 1e300;
  for (const auto& hl : pat->lines) minSpacing = std::min(minSpacing, hatchLineSpacing(hl, hp));
  // Arcs of the outline are divided by the hatch's own size, not the view's, so that every part
  // of the view shows the same lines.
  Box own;
  for (const auto& q : e.pts) own.add(q);
  std::vector<Point2> outline = flattenPath(path, arcStepDeg(std::max(own.width(), own.height())));
  if (minSpacing * vt_.pixelsPerUnit() < 2) {
    QColor t = lk.color;
    t.setAlphaF(0.3);
    fillPath(path, t);
    return;
  }
  // The lines are laid out in cells of a fixed grid of the scale (2048 pixels square), those the
  // view meets: a line then ends at the same places whatever part of the drawing is painted.
  std::vector<Segment> segs;
  const double cell = 2048 / vt_.pixelsPerUnit();
  Box want = view_.inflated(view_.width() * 0.01);
  Box reach = own.inflated(std::max(own.width(), own.height()) / 2);  // bulged edges bow out at most this far
  want = Box{std::max(want.x1, reach.x1), std::max(want.y1, reach.y1), std::min(want.x2, reach.x2), std::min(want.y2, reach.y2)};
  const double cx0 = std::floor(want.x1 / cell), cx1 = std::floor(want.x2 / cell);
  const double cy0 = std::floor(want.y1 / cell), cy1 = std::floor(want.y2 / cell);
  if (want.x1 <= want.x2 && want.y1 <= want.y2 && (cx1 - cx0 + 1) * (cy1 - cy0 + 1) <= 64) {
    for (double cy = cy0; cy <= cy1; ++cy)
      for (double cx = cx0; cx <= cx1; ++cx)
        hatchSegments(outline, *pat, hp, Box{cx * cell, cy * cell, (cx + 1) * cell, (cy + 1) * cell}, segs);
  } else if (want.x1 <= want.x2 && want.y1 <= want.y2) {
    hatchSegments(outline, *pat, hp, view_.inflated(view_.width() * 0.01), segs);  // a view far wider than a cell
  }
  Look l = lk;
  l.lineType = 0;
  if (!batch_.empty() && !(batchLook_ == l)) flush();
  batchLook_ = l;
  for (const auto& s : segs) {
    QPointF a = vt_.toPixel(s.first), b = vt_.toPixel(s.second);
    if (a == b) b += QPointF(0.5, 0);
    push(a, b);
  }
}

void Painter::bitmap(const Element& e, const Look& lk) {
  if (e.pts.size() < 3) return;
  auto img = d_.image(e.kind);
  if (!img || img->size().isEmpty()) return;
  if (img->image().isNull()) {
    // Bytes that give no picture (damaged, or too large to decode): the placement is drawn
    // crossed out, so the missing underlay shows instead of a blank that looks complete.
    std::vector<Point2> frame = elementPolyline(e);
    flush();
    stroke(frame, lk, false);
    stroke({frame[0], frame[2]}, lk, false);
    stroke({frame[1], frame[3]}, lk, false);
    return;
  }
  if (o_.monochrome) img = rc_.grey(img);
  flush();
  // Image pixel (0, 0) is the top-left corner, pts[2]; x runs along pts[0] -> pts[1], y down to pts[0].
  const bool upright = e.pts[0].y == e.pts[1].y && e.pts[0].x == e.pts[2].x;
  if (direct_ && upright && !o_.smoothImages) {
    QPointF tl = vt_.toPixel(e.pts[2]), br = vt_.toPixel(e.pts[1].x, e.pts[0].y);
    if (rc_.drawUpright(*direct_, img, tl.x(), tl.y(), br.x(), br.y())) {
      if (lk.emphasised) stroke(elementPolyline(e), lk, false);
      return;
    }
  }
  double W = img->size().width(), Hh = img->size().height();
  Point2 ex{(e.pts[1].x - e.pts[0].x) / W, (e.pts[1].y - e.pts[0].y) / W};
  Point2 ey{(e.pts[0].x - e.pts[2].x) / Hh, (e.pts[0].y - e.pts[2].y) / Hh};
  QTransform imageToWorld(ex.x, ex.y, ey.x, ey.y, e.pts[2].x, e.pts[2].y);
  QTransform toDevice = imageToWorld * vt_.transform();
  rc_.draw(p_, img, toDevice, QRect(QPoint(0, 0), vt_.size()), o_.smoothImages);
  if (lk.emphasised) stroke(elementPolyline(e), lk, false);
}

void Painter::text(const Element& e, const Look& lk) {
  flush();
  TextColors tc{lk.color, colorOr(e.ts.frameColor, lk), colorOr(e.ts.arrowColor, lk)};
  paintText(p_, vt_, e, tc, 1.0);
}

void Painter::dimension(const Element& e, const Look& lk) {
  if (e.pts.size() < 2) return;
  Point2 p1 = e.pts[0], p2 = e.pts[1], p3 = e.pts.size() >= 3 ? e.pts[2] : Point2{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
  // Kind 1 measures along x, 2 along y; others along the measured points.
  Point2 d{1, 0};
  if (e.kind == 2) d = {0, 1};
  else if (e.kind != 1) {
    double L = std::hypot(p2.x - p1.x, p2.y - p1.y);
    if (L > 0) d = {(p2.x - p1.x) / L, (p2.y - p1.y) / L};
  }
  Point2 n{-d.y, d.x};
  auto onLine = [&](Point2 p) {
    double t = (p3.x - p.x) * n.x + (p3.y - p.y) * n.y;
    return Point2{p.x + n.x * t, p.y + n.y * t};
  };
  Point2 q1 = onLine(p1), q2 = onLine(p2);
  Look line = lk;
  line.lineType = 0;
  line.color = colorOr(e.ts.frameColor, lk);
  stroke({p1, q1}, line, false);
  stroke({p2, q2}, line, false);
  stroke({q1, q2}, line, false);
  flush();
  QColor arrow = colorOr(e.ts.arrowColor, lk);
  QPointF a = vt_.toPixel(q1), b = vt_.toPixel(q2);
  double len = std::hypot(b.x() - a.x(), b.y() - a.y());
  double al = std::min(std::max(6.0, e.ts.height * vt_.pixelsPerUnit() * 0.4), len / 3);
  if (len > 4 && al > 1) {
    for (auto [tip, from] : {std::pair{a, b}, std::pair{b, a}}) {
      double ux = (tip.x() - from.x()) / len, uy = (tip.y() - from.y()) / len;
      QPointF base(tip.x() - ux * al, tip.y() - uy * al);
      QPointF tri[3] = {tip, QPointF(base.x() - uy * al * 0.3, base.y() + ux * al * 0.3),
                        QPointF(base.x() + uy * al * 0.3, base.y() - ux * al * 0.3)};
      p_.setPen(Qt::NoPen);
      p_.setBrush(arrow);
      p_.drawPolygon(tri, 3);
    }
    p_.setBrush(Qt::NoBrush);
  }
  if (!e.text.empty()) {
    Element t;
    t.type = ElmType::String;
    t.pts = {p3};
    t.text = e.text;
    t.ts = e.ts;
    t.ts.posCode = 1;
    t.ts.frameType = 0;
    paintText(p_, vt_, t, TextColors{colorOr(e.ts.textColor, lk), arrow, arrow}, 1.0);
  }
}

void Painter::part(const Element& e, const Look& lk, int depth) {
  if (e.pts.empty() || depth > kMaxPartDepth) return;
  const PartDef* def = d_.partDef(e.name);
  if (!def) {
    stroke({{e.pts[0].x, e.pts[0].y}}, lk, false);
    return;
  }
  // A part is drawn in its own element's attributes, whatever its definition holds.
  Xform t{0, 0, e.rot, e.scale, e.scale, e.pts[0].x, e.pts[0].y};
  Look sub = lk;
  sub.emphasised = true;
  for (const Element& de : def->elements) {
    // Nested placements multiply: one paint draws no more of them than a drawing may hold.
    if (++partDrawn_ > kMaxPartExpansion) return;
    Element x = de;
    transformElement(x, t);
    if (x.type == ElmType::Hatch) x.base = t.apply(de.base), x.scale *= std::abs(e.scale);
    draw(x, sub, depth + 1);
  }
}

void Painter::draw(const Element& e, const Look& lk, int depth) {
  switch (e.type) {
    case ElmType::Group:
    case ElmType::PartDef:
    case ElmType::Meta:
    case ElmType::None:
      return;
    case ElmType::Point:
      if (!e.pts.empty()) {
        QPointF q = vt_.toPixel(e.pts[0]);
        strokeDevice({q - QPointF(3, 0), q + QPointF(3, 0)}, lk, false);
        strokeDevice({q - QPointF(0, 3), q + QPointF(0, 3)}, lk, false);
      }
      return;
    case ElmType::Line:
      if (e.pts.size() >= 2) segment(e.pts[0], e.pts[1], lk);
      return;
    case ElmType::Poly:
      stroke(e.bulges.empty() ? e.pts : elementPolyline(e, 5), lk, false);
      return;
    case ElmType::Circle:
    case ElmType::Arc:
    case ElmType::Ellipse:
    case ElmType::EllipseArc:
      stroke(elementPolyline(e, arcStepDeg(std::max(e.r, e.r2))), lk, false);
      return;
    case ElmType::Spline:
    case ElmType::Bezier:
      stroke(e.pts, lk, false);
      return;
    case ElmType::Hatch:
      hatch(e, lk);
      return;
    case ElmType::Paint:
      fillPath(Path{e.pts, e.bulges}, lk.emphasised ? lk.color
                                        : e.hasRgb ? QColor(rgbRed(e.fillRgb), rgbGreen(e.fillRgb), rgbBlue(e.fillRgb))
                                                   : lk.color);
      return;
    case ElmType::Bitmap:
      bitmap(e, lk);
      return;
    case ElmType::String:
    case ElmType::Text:
      text(e, lk);
      return;
    case ElmType::Dimension:
      dimension(e, lk);
      return;
    case ElmType::Part:
      part(e, lk, depth);
      return;
  }
}

bool Painter::drawable(int32_t no, const ElementStore::Slot& s) const {
  bool visible = s.visible();
  if (!o_.elementVisible.empty()) {
    auto v = o_.elementVisible.find(no);
    if (v != o_.elementVisible.end()) visible = v->second;
  }
  int layer = s.attrs().layer;
  if (!visible || layer < 0 || layer >= kLayerCount) return false;
  if (!o_.layerVisible.empty()) {
    auto v = o_.layerVisible.find(layer);
    if (v != o_.layerVisible.end()) return v->second;
  }
  return d_.layer(layer).visible;
}

// White boxes over everything drawn so far, then the texts on them in their order.
void Painter::paintBackedTexts(const std::vector<int32_t>& texts) {
  flush();
  const QColor white(255, 255, 255);
  for (int32_t no : texts) {
    double x1, y1, x2, y2;
    if (d_.GetArea(no, x1, y1, x2, y2)) fillPath(Path{{{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}}, {}}, white);
  }
  for (int32_t no : texts)
    if (const ElementStore::Slot* s = d_.elements().slot(no)) drawItem(no, *s);
}

size_t Painter::paintElements(const DrawList& list) {
  const auto& items = list.items();
  spill_ = inkSpill(c_, list, o_.pixelsPerMm);
  std::vector<int32_t> backed;
  const ElementStore& store = d_.elements();
  // The element of an entry when it is to be drawn.
  auto paint = [&](const DrawItem& it) {
    const ElementStore::Slot* s = store.slot(it.no);
    if (!s || !drawable(it.no, *s)) return false;
    if (s->elmType() == ElmType::String && !o_.textBackingLayers.empty() &&
        o_.textBackingLayers.count(s->attrs().layer))
      backed.push_back(it.no);
    else
      drawItem(it.no, *s);
    return true;
  };
  size_t n = 0;
  const Box& ext = list.extents();
  bool allInView = !ext.valid() || (ext.x1 >= view_.x1 && ext.x2 <= view_.x2 && ext.y1 >= view_.y1 && ext.y2 <= view_.y2);
  const Box q = view_.inflated(std::max(std::max(view_.width(), view_.height()) * 0.001, spill_ / vt_.pixelsPerUnit()));
  const Box common{std::max(q.x1, ext.x1), std::max(q.y1, ext.y1), std::min(q.x2, ext.x2), std::min(q.y2, ext.y2)};
  if (allInView) {
    // The whole drawing is in view: the index cannot cull anything, walk the list in order.
    for (const DrawItem& it : items) n += paint(it);
  } else if (common.valid() && common.width() * common.height() >= ext.width() * ext.height() * kWalkShare) {
    // Much of the drawing in view: testing every entry's extent in order costs less than the
    // index's query and the sort of its hits. The entries' extents are the index's own.
    const FloatBox f = FloatBox::around(q);
    for (const DrawItem& it : items)
      if (it.ext.x1 <= f.x2 && f.x1 <= it.ext.x2 && it.ext.y1 <= f.y2 && f.y1 <= it.ext.y2) n += paint(it);
  } else {
    std::vector<int32_t> ids;
    d_.queryBox(q, ids);
    // Drawing order of the hits: their places in the list.
    std::vector<int32_t> order;
    order.reserve(ids.size());
    for (int32_t id : ids) {
      int i = list.indexOf(id);
      if (i >= 0) order.push_back(i);
    }
    std::sort(order.begin(), order.end());
    for (int32_t i : order) {
      n += paint(items[size_t(i)]);
    }
  }
  if (!backed.empty()) paintBackedTexts(backed);
  flush();
  return n;
}

void Painter::paintFeedback() {
  Look rub{rubColor_, 0, 1, true};
  // Drag ghosts follow the cursor from their base point (hidden elements too).
  const DragState& dg = c_.drag();
  Point2 cur = c_.cursor();
  if (dg.active) {
    if (dg.area) {
      stroke({cur, {cur.x + dg.w, cur.y}, {cur.x + dg.w, cur.y + dg.h}, {cur.x, cur.y + dg.h}}, rub, true);
    } else if (!dg.outline.empty()) {
      std::vector<Point2> at;
      at.reserve(dg.outline.size());
      for (const Point2& q : dg.outline) at.push_back({cur.x + q.x, cur.y + q.y});
      stroke(at, rub, false);
    } else if (!dg.partName.empty()) {
      Element pe;
      pe.type = ElmType::Part;
      pe.name = dg.partName;
      pe.pts = {cur};
      pe.scale = dg.scale;
      part(pe, rub, 0);
    } else {
      Xform t{dg.bx, dg.by, dg.angle, dg.scale, dg.scale, cur.x, cur.y};
      Element x;
      for (int32_t no : dg.elms) {
        if (!d_.elements().read(no, x)) continue;
        Point2 base = x.base;
        transformElement(x, t);
        if (x.type == ElmType::Hatch) x.base = t.apply(base);
        draw(x, rub);
      }
    }
  }
  // Marks: temporary overlays in their own attributes.
  for (const auto& [id, m] : c_.marks()) {
    Look lk{m.color < 0 ? rubColor_ : paletteColor(d_, m.color), std::max(0, m.lineType), widthPx(std::max(0, m.width)), true};
    if (m.arc) {
      Element a;
      a.type = ElmType::Arc;
      a.pts = {{m.cx, m.cy}};
      a.r = m.r;
      a.a1 = m.a1;
      a.a2 = m.a2;
      stroke(elementPolyline(a, arcStepDeg(m.r)), lk, false);
    } else {
      stroke({{m.x1, m.y1}, {m.x2, m.y2}}, lk, false);
    }
  }
  // Rubber band from the fixed points to the (constrained) cursor.
  const auto& fx = c_.fixedPoints();
  auto f = [&](int i) -> const Point2* {
    auto it = fx.find(i);
    return it == fx.end() ? nullptr : &it->second;
  };
  switch (c_.rubber()) {
    case 1:
      if (auto a = f(1)) stroke({*a, cur}, rub, false);
      break;
    case 5:
      if (auto a = f(1)) {
        auto b = f(2);
        auto arc = b ? arcFrom3Points(*a, *b, cur) : std::nullopt;
        if (arc) {
          Element e;
          e.type = ElmType::Arc;
          e.pts = {arc->c};
          e.r = arc->r;
          e.a1 = arc->a1;
          e.a2 = arc->a2;
          stroke(elementPolyline(e, arcStepDeg(arc->r)), rub, false);
        } else if (b) {
          stroke({*a, *b, cur}, rub, false);
        } else {
          stroke({*a, cur}, rub, false);
        }
      }
      break;
    case 7:
      if (auto a = f(1)) stroke({*a, {cur.x, a->y}, cur, {a->x, cur.y}}, rub, true);
      break;
    case 9:  // a corner between two neighbours: both edges follow the cursor
      if (auto a = f(1)) {
        if (auto b = f(2)) stroke({*a, cur, *b}, rub, false);
        else stroke({*a, cur}, rub, false);
      }
      break;
    case 8: {
      std::vector<Point2> pts;
      for (const auto& [i, pt] : fx) pts.push_back(pt);
      if (!pts.empty()) {
        pts.push_back(cur);
        stroke(pts, rub, false);
      }
      break;
    }
    default:
      break;
  }
  flush();
}

}  // namespace

Renderer::Renderer() : list_(std::make_unique<DrawList>()) {}
Renderer::~Renderer() = default;

void Renderer::paint(QPainter& p, const CadControl& c, QSize size, const RenderOptions& o) {
  paint(p, c, c.viewArea(), size, o);
}

namespace {

// Everything besides the document's change counter that decides how the elements look.
uint64_t lookHash(const CadControl& c) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  const Document& d = c.doc();
  for (Rgb x : d.palette()) mix(x);
  for (int32_t n : c.SelectElements()) mix(uint64_t(n));
  mix(0xA1);
  for (int32_t n : c.highlighted()) mix(uint64_t(n));
  mix(0xA2);
  for (const auto& [n, ov] : c.overrides()) {
    mix(uint64_t(n));
    mix(uint64_t(uint16_t(ov.color)) | uint64_t(uint16_t(ov.lineType)) << 16 | uint64_t(uint16_t(ov.width)) << 32);
  }
  for (int i = 0; i < kLayerCount; ++i) mix(d.layer(i).visible ? 1 : 2);
  for (int i = 0; i < 256; ++i) {
    double w = d.LineWidthSize(i);
    uint64_t bits;
    std::memcpy(&bits, &w, sizeof bits);
    mix(bits);
  }
  mix(uint64_t(c.SelectColor()));
  mix(d.hatchTable().names().size());
  mix(std::hash<std::string>{}(d.hatchTable().path()));
  mix(d.contents().parts.size());
  mix(d.contents().images.size());
  return h;
}

// The hatch patterns as they stand (a few dozen): tiles painted with other ones are out of date.
uint64_t hatchHash(const HatchTable& t) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  auto mixD = [&mix](double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    mix(bits);
  };
  for (const std::string& name : t.names()) {
    mix(std::hash<std::string>{}(name));
    const HatchPattern* p = t.find(name);
    if (!p) continue;
    mix(p->solid ? 3 : 5);
    for (const HatchLine& l : p->lines) {
      for (double v : {l.angle, l.x0, l.y0, l.dx, l.dy}) mixD(v);
      for (double v : l.dashes) mixD(v);
      mix(0xD5);
    }
  }
  return h;
}

}  // namespace

bool Renderer::FrameStamp::operator==(const FrameStamp& o) const {
  return doc == o.doc && changes == o.changes && count == o.count && redraws == o.redraws && view == o.view &&
         size == o.size && looks == o.looks && pixelsPerMm == o.pixelsPerMm && smooth == o.smooth;
}

void Renderer::invalidate() {
  stamp_.reset();
  tiles_.clear();
}

void Renderer::paint(QPainter& p, const CadControl& c, const ViewArea& view, QSize size, const RenderOptions& o) {
  if (size.isEmpty()) return;
  // Thin lines are written straight into a 32-bit image: the caller's own, when it paints on one
  // as it is, or else (an opaque view on a widget) a picture of ours that is then drawn in one go.
  QImage* direct = nullptr;
  QPaintDevice* dev = p.device();
  if (dev && dev->devType() == QInternal::Image && !p.hasClipping() && p.deviceTransform().isIdentity()) {
    auto* img = static_cast<QImage*>(dev);
    if (img->size() == size && img->devicePixelRatio() == 1 && canRasterLines(*img)) direct = img;
  }
  // Page-only looks (a printed page) never go through the kept tiles of the screen.
  const bool screenLooks =
      !o.monochrome && o.elementVisible.empty() && o.layerVisible.empty() && o.textBackingLayers.empty();
  if (!direct && !o.antialias && o.background && screenLooks && dev && dev->devicePixelRatio() == 1) {
    // The view on screen: its top-left corner sits on a whole pixel of its zoom level, so that the
    // picture can be put together from tiles painted at other times.
    ViewTransform vt = ViewTransform(view, size).aligned();
    // The picture of the elements is kept while nothing that shows in it changes, so that moving
    // the cursor with a rubber band or a drag ghost repaints only those.
    uint64_t looks = lookHash(c);
    FrameStamp s{&c.doc(), c.doc().changeCount(), c.doc().elementCount(), c.redrawCount(), view, size,
                 looks, o.pixelsPerMm, o.smoothImages};
    // While the control's DrawLock holds (bulk changes under way) the last picture is shown.
    bool locked = c.DrawLock() && stamp_ && frame_.size() == size;
    const bool stale = !stamp_ || !(*stamp_ == s) || frame_.size() != size || (!frameExact_ && !o.preview);
    if (!locked && stale && o.preview && previewFromLastFrame(c, s, vt, o)) {
      stamp_ = s;
    } else if (!locked && stale) {
      frameExact_ = true;
      layer_ = QImage();
      frameVt_ = vt;
      if (frame_.size() != size) frame_ = QImage(size, QImage::Format_RGB32);
      if (!tiled_ || !paintFromTiles(c, vt, o, looks)) {
        // Painted a little beyond its edges, as the tiles are, so that the painter's cut at the
        // edge never shows.
        syncList(c);
        constexpr int P = ViewTiles::kPad;
        QImage padded(size + QSize(2 * P, 2 * P), QImage::Format_RGB32);
        {
          QPainter fp(&padded);
          paintScene(fp, c, ViewTransform::aligned(vt.pixelsPerUnit(), vt.gridX() - P, vt.gridY() - P, padded.size()), o,
                     &padded, false);
        }
        for (int y = 0; y < size.height(); ++y)
          std::memcpy(frame_.scanLine(y), padded.constScanLine(y + P) + size_t(P) * 4, size_t(size.width()) * 4);
      }
      stamp_ = s;
    }
    p.drawImage(QPointF(0, 0), frame_);
    if (o.feedback) paintOverlay(p, c, vt, o);
    return;
  }
  syncList(c);
  paintScene(p, c, ViewTransform(view, size), o, direct, o.feedback);
}

void Renderer::syncList(const CadControl& c) {
  const Document& d = c.doc();
  // The tiles follow the same changes as the drawing order: the area each changed element
  // covered before (its place in the list as it stands) and covers now.
  if (!tiles_.empty()) {
    touched_.clear();
    if (tileState_.doc != &d || tileState_.serial != d.serial() || !d.journalSince(tileState_.journal, touched_)) {
      tiles_.clear();
    } else if (!touched_.empty()) {
      std::sort(touched_.begin(), touched_.end());
      touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
      std::vector<Box> areas;
      auto note = [&] {
        for (int32_t no : touched_) {
          int i = list_->indexOf(no);
          if (i >= 0) areas.push_back(list_->items()[size_t(i)].box());
        }
      };
      note();
      list_->update(d);
      note();
      // The widths in use only grow while the list follows the journal: the spill now covers the
      // old extents too.
      double spill = inkSpill(c, *list_, tileState_.pixelsPerMm);
      for (const Box& b : areas) tiles_.invalidate(b, spill);
    }
  }
  list_->update(d);
  tileState_.doc = &d;
  tileState_.serial = d.serial();
  tileState_.journal = d.journalEnd();
}

bool Renderer::previewFromLastFrame(const CadControl& c, const FrameStamp& s, const ViewTransform& vt,
                                    const RenderOptions& o) {
  if (!stamp_ || frame_.size() != s.size) return false;
  const FrameStamp& was = *stamp_;
  // Only the view may differ: anything else that shows is painted exactly at once.
  if (was.doc != s.doc || was.changes != s.changes || was.count != s.count || was.looks != s.looks ||
      was.pixelsPerMm != s.pixelsPerMm || was.smooth != s.smooth)
    return false;
  const double scale = vt.pixelsPerUnit(), before = frameVt_.pixelsPerUnit();
  if (!(scale > 0) || !(before > 0) || scale == before || !std::isfinite(scale / before)) return false;
  if (tiled_) {
    // The tiles of a zoom seen before put the exact picture together quickly.
    constexpr int T = ViewTiles::kTile;
    const double ox = vt.gridX(), oy = vt.gridY();
    if (std::abs(ox) <= 2e9 && std::abs(oy) <= 2e9 &&
        tiles_.hasAll(scale, int64_t(std::floor(ox / T)), int64_t(std::floor((ox + s.size.width() - 1) / T)),
                      int64_t(std::floor(oy / T)), int64_t(std::floor((oy + s.size.height() - 1) / T))))
      return false;
  }
  // Pixels of the last picture map onto the new view by a scale and a shift.
  const double k = scale / before;
  const QPointF at = vt.toPixel(frameVt_.toWorld(0, 0));
  const QTransform scaled(k, 0, 0, k, at.x(), at.y());
  QImage next = pictures(c).empty() ? QImage() : picturesAt(c, vt, o);
  if (!next.isNull()) prepareUnderlayPreview(c, o);
  if (next.isNull() || layer_.isNull()) {
    // The whole last picture scaled (no underlays, or one that cannot be drawn at once).
    layer_ = QImage();
    next = QImage(s.size, QImage::Format_RGB32);
    next.fill(o.background ? paletteColor(*s.doc, 0) : QColor(Qt::white));
    QPainter np(&next);
    np.setTransform(scaled);
    np.drawImage(QPointF(0, 0), frame_);
    np.end();
    frame_ = std::move(next);
  } else {
    // The underlays drawn exactly (from the levels of their pyramids made so far), the elements
    // scaled on from frame to frame.
    QImage layer(s.size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      QPainter lp(&layer);
      lp.setCompositionMode(QPainter::CompositionMode_Source);
      lp.setTransform(scaled);
      lp.drawImage(QPointF(0, 0), layer_);
    }
    {
      QPainter np(&next);
      np.drawImage(QPointF(0, 0), layer);
    }
    layer_ = std::move(layer);
    frame_ = std::move(next);
  }
  frameVt_ = vt;
  frameExact_ = false;
  lastDrawn_ = 0;
  return true;
}

void Renderer::prepareUnderlayPreview(const CadControl& c, const RenderOptions& o) {
  if (!frameExact_ || !layer_.isNull() || frame_.isNull() || pictures(c).empty()) return;
  // The elements of the exact picture over nothing: its pixels where the underlays alone show
  // otherwise.
  const QImage under = picturesAt(c, frameVt_, o);
  if (under.size() != frame_.size()) return;
  layer_ = QImage(frame_.size(), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < frame_.height(); ++y) {
    const auto* f = reinterpret_cast<const QRgb*>(frame_.constScanLine(y));
    const auto* u = reinterpret_cast<const QRgb*>(under.constScanLine(y));
    auto* l = reinterpret_cast<QRgb*>(layer_.scanLine(y));
    for (int x = 0; x < frame_.width(); ++x) l[x] = f[x] == u[x] ? 0 : (f[x] | 0xff000000u);
  }
}

const std::vector<int32_t>& Renderer::pictures(const CadControl& c) {
  const Document& d = c.doc();
  const PicturesStamp now{&d, d.changeCount(), d.elementCount(), list_->items().size()};
  if (!(picturesStamp_ == now)) {
    pictures_.clear();
    const ElementStore& store = d.elements();
    // Underlays large against the drawing; a small picture stays with the elements of the preview.
    const Box& all = list_->extents();
    const double least = all.valid() ? all.width() * all.height() / 1024 : 0;
    for (const DrawItem& it : list_->items()) {
      const double w = double(it.ext.x2) - it.ext.x1, h = double(it.ext.y2) - it.ext.y1;
      if (!(w * h >= least)) continue;
      if (const ElementStore::Slot* sl = store.slot(it.no); sl && sl->elmType() == ElmType::Bitmap) pictures_.push_back(it.no);
    }
    picturesStamp_ = now;
  }
  return pictures_;
}

QImage Renderer::picturesAt(const CadControl& c, const ViewTransform& vt, const RenderOptions& o) {
  QImage img(vt.size(), QImage::Format_RGB32);
  img.fill(o.background ? paletteColor(c.doc(), 0) : QColor(Qt::white));
  QPainter p(&img);
  Painter pt(p, c, vt, o, raster_, &img);
  if (!pt.paintPicturesMade(pictures(c))) return QImage();
  return img;
}

bool Renderer::paintFromTiles(const CadControl& c, const ViewTransform& vt, const RenderOptions& o, uint64_t looks) {
  const double scale = vt.pixelsPerUnit();
  const double ox = vt.gridX(), oy = vt.gridY();
  constexpr int T = ViewTiles::kTile, P = ViewTiles::kPad;
  // Views further out on the grid than its fine steps reach are painted whole.
  if (!std::isfinite(scale) || std::abs(ox) > 2e9 || std::abs(oy) > 2e9) return false;
  const Document& d = c.doc();
  TileState want = tileState_;
  want.looks = looks ^ hatchHash(d.hatchTable());
  for (const auto& [id, img] : d.contents().images) want.looks = want.looks * 31 + uint64_t(reinterpret_cast<uintptr_t>(img.get()));
  want.pixelsPerMm = o.pixelsPerMm;
  want.smooth = o.smoothImages;
  want.feedback = o.feedback;
  if (!(want.looks == tileState_.looks && want.pixelsPerMm == tileState_.pixelsPerMm && want.smooth == tileState_.smooth &&
        want.feedback == tileState_.feedback))
    tiles_.clear();
  tileState_.pixelsPerMm = want.pixelsPerMm;  // the edits' areas are grown by the spill at this size
  syncList(c);
  tileState_.looks = want.looks;
  tileState_.smooth = want.smooth;
  tileState_.feedback = want.feedback;

  const QSize size = vt.size();
  const int64_t i0 = int64_t(std::floor(ox / T)), i1 = int64_t(std::floor((ox + size.width() - 1) / T));
  const int64_t j0 = int64_t(std::floor(oy / T)), j1 = int64_t(std::floor((oy + size.height() - 1) / T));
  size_t drawn = 0;
  // A zoom not seen before misses most of its tiles: its rows with missing tiles are then painted
  // whole, side by side on the processor's cores, each row once rather than tile by tile.
  std::vector<int64_t> rows;
  int64_t missing = 0;
  for (int64_t j = j0; j <= j1; ++j) {
    const int64_t before = missing;
    for (int64_t i = i0; i <= i1; ++i) missing += !tiles_.find(scale, i, j);
    if (missing > before) rows.push_back(j);
  }
  if (missing >= kBandMin && missing * 2 >= (i1 - i0 + 1) * (j1 - j0 + 1)) drawn += paintBands(c, scale, o, i0, i1, rows);
  for (int64_t j = j0; j <= j1; ++j)
    for (int64_t i = i0; i <= i1; ++i) {
      ViewTiles::Tile* tile = tiles_.find(scale, i, j);
      if (!tile) {
        QImage img(T + 2 * P, T + 2 * P, QImage::Format_RGB32);
        {
          QPainter tp(&img);
          paintScene(
              tp, c, ViewTransform::aligned(scale, double(i * T - P), double(j * T - P), img.size()), o, &img, false);
        }
        drawn += lastTileDrawn_;
        tiles_.put(scale, i, j, std::move(img));
        tile = tiles_.find(scale, i, j);
      } else if (!tile->damage.isEmpty()) {
        // Only the part out of date is painted again, with the same margin as a whole tile.
        const QRect r = tile->damage;
        QImage part(r.size() + QSize(2 * P, 2 * P), QImage::Format_RGB32);
        {
          QPainter tp(&part);
          paintScene(tp, c,
                     ViewTransform::aligned(scale, double(i * T + r.x() - P), double(j * T + r.y() - P), part.size()),
                     o, &part, false);
        }
        drawn += lastTileDrawn_;
        for (int y = 0; y < r.height(); ++y)
          std::memcpy(tile->img.scanLine(P + r.y() + y) + size_t(P + r.x()) * 4, part.constScanLine(P + y) + size_t(P) * 4,
                      size_t(r.width()) * 4);
        tile->damage = QRect();
      }
      const QImage* t = &tile->img;
      // Copy the part of the tile in view.
      const int dx = int(i * T - int64_t(ox)), dy = int(j * T - int64_t(oy));
      const int x0 = std::max(0, dx), x1 = std::min(size.width(), dx + T);
      const int y0 = std::max(0, dy), y1 = std::min(size.height(), dy + T);
      for (int y = y0; y < y1; ++y)
        std::memcpy(frame_.scanLine(y) + size_t(x0) * 4, t->constScanLine(y - dy + P) + size_t(x0 - dx + P) * 4,
                    size_t(x1 - x0) * 4);
    }
  tiles_.trim();
  lastDrawn_ = drawn;
  return true;
}

namespace {

// The elements of `list` (and the feedback with `overlays`) painted in `vt`'s area; touches nothing
// of the renderer's but the raster cache, so that parts of one view may be painted side by side.
size_t drawScene(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o, RasterCache& raster,
                 const DrawList& list, QImage* direct, bool overlays, double* spill = nullptr) {
  QSize size = vt.size();
  p.save();
  p.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
  if (o.background) p.fillRect(QRect(QPoint(0, 0), size), paletteColor(c.doc(), 0));
  p.setRenderHint(QPainter::Antialiasing, o.antialias);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Painter pt(p, c, vt, o, raster, direct);
  const size_t n = pt.paintElements(list);
  if (overlays) pt.paintFeedback();
  p.restore();
  if (spill) *spill = pt.spill();
  return n;
}

}  // namespace

double Renderer::paintScene(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o,
                            QImage* direct, bool overlays) {
  if (!o.monochrome) raster_.dropGreyCopies();
  double spill = 0;
  lastDrawn_ = lastTileDrawn_ = drawScene(p, c, vt, o, raster_, *list_, direct, overlays, &spill);
  raster_.prune();
  return spill;
}

size_t Renderer::paintBands(const CadControl& c, double scale, const RenderOptions& o, int64_t i0, int64_t i1,
                            const std::vector<int64_t>& rows) {
  constexpr int T = ViewTiles::kTile, P = ViewTiles::kPad;
  struct Band {
    int64_t row = 0;
    std::vector<QImage> tiles;  // the row's tiles with their margins, from column i0 on
    size_t drawn = 0;
  };
  std::vector<Band> bands(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) bands[k].row = rows[k];
  // A row of tiles at a time, taken in turn by every thread: rows differ in what they hold.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < bands.size();) {
      Band& b = bands[k];
      QImage img(int(i1 - i0 + 1) * T + 2 * P, T + 2 * P, QImage::Format_RGB32);
      {
        QPainter bp(&img);
        b.drawn = drawScene(bp, c, ViewTransform::aligned(scale, double(i0 * T - P), double(b.row * T - P), img.size()),
                            o, raster_, *list_, &img, false);
      }
      for (int64_t i = i0; i <= i1; ++i) b.tiles.push_back(img.copy(int(i - i0) * T, 0, T + 2 * P, T + 2 * P));
    }
  };
  if (!o.monochrome) raster_.dropGreyCopies();
  const size_t helpers = std::min<size_t>(bands.size(), std::max(1u, std::thread::hardware_concurrency())) - 1;
  std::vector<std::thread> threads;
  for (size_t h = 0; h < helpers; ++h) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  raster_.prune();
  size_t drawn = 0;
  for (Band& b : bands) {
    for (int64_t i = i0; i <= i1; ++i)
      if (!tiles_.find(scale, i, b.row)) tiles_.put(scale, i, b.row, std::move(b.tiles[size_t(i - i0)]));
    drawn += b.drawn;
  }
  return drawn;
}

void Renderer::paintOverlay(QPainter& p, const CadControl& c, const ViewTransform& vt, const RenderOptions& o) {
  p.save();
  p.setClipRect(QRect(QPoint(0, 0), vt.size()), Qt::IntersectClip);
  p.setRenderHint(QPainter::Antialiasing, o.antialias);
  Painter pt(p, c, vt, o, raster_, nullptr);
  pt.paintFeedback();
  p.restore();
}

}  // namespace cad
