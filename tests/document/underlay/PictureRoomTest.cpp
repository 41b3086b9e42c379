#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "cad/Document.h"
#include "common/DrawnPlan.h"
#include "common/Samples.h"
#include "document/underlay/PageSource.h"
#include "document/underlay/picture/UnderlayPicture.h"

using testutil::DrawnPlan;
using testutil::PlanRoom;

namespace {

// The drawing with the plan's picture placed in building millimetres.
struct PlacedPlan {
  cad::Document doc;
  explicit PlacedPlan(const QImage& img) {
    double x1, y1, x2, y2;
    DrawnPlan::placement(x1, y1, x2, y2);
    doc.AddImage(x1, y1, x2, y2, img);
  }
};

double distanceToOutline(const std::vector<cad::Point2>& poly, double x, double y) {
  double best = 1e300;
  for (size_t i = 0; i < poly.size(); ++i) {
    const cad::Point2& a = poly[i];
    const cad::Point2& b = poly[(i + 1) % poly.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
  }
  return best;
}

struct PlanCase {
  double dpi;
  bool scanned;
  DrawnPlan::Style style = DrawnPlan::Style::Plain;
};

class PictureRoomTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PictureRoomTest, EveryRoomOfTheDrawnPlanIsFoundWithinOnePercent) {
  const PlanCase c = GetParam();
  PlacedPlan plan(DrawnPlan::picture(c.dpi, c.scanned, c.style));
  const double mmPerPx = 2540 / c.dpi;
  for (const PlanRoom& r : DrawnPlan::rooms()) {
    auto found = document::findPictureRoom(plan.doc, {r.seedX, r.seedY}, 1000);
    ASSERT_TRUE(found) << r.name;
    ASSERT_TRUE(found->ok) << r.name << ": " << document::pictureRoomReason(found->status);
    EXPECT_NEAR(found->area / 1e6, r.area(), r.area() * 0.01) << r.name << " at " << c.dpi << " dpi";
    if (c.scanned) continue;
    // Every corner found lies on the true outline, and every true corner has a corner found
    // near it, within one pixel. On a fine picture with hatched floors, where walls are told on a
    // coarser copy, a floor's fill may take in the block along a solid wall's face, and the ends of
    // hatch lines meeting a wall's outline stroke stay on it as teeth: within two and a half
    // pixels at 200 dpi, three and a half at 300.
    const double slack = c.style != DrawnPlan::Style::FilledFloors || c.dpi <= 100 ? 1 : c.dpi <= 200 ? 2.5 : 3.5;
    std::vector<cad::Point2> truth;
    for (auto [x, y] : r.outline) truth.push_back({x, y});
    for (const cad::Point2& q : found->outline)
      EXPECT_LE(distanceToOutline(truth, q.x, q.y), slack * mmPerPx) << r.name << " corner " << q.x << "," << q.y;
    for (const cad::Point2& t : truth) {
      double nearest = 1e300;
      for (const cad::Point2& q : found->outline) nearest = std::min(nearest, std::hypot(q.x - t.x, q.y - t.y));
      EXPECT_LE(nearest, std::max(1.5, slack) * mmPerPx) << r.name << " true corner " << t.x << "," << t.y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureRoomTest,
                         ::testing::Values(PlanCase{100, false}, PlanCase{200, false}, PlanCase{300, false},
                                           PlanCase{200, true},
                                           PlanCase{100, false, DrawnPlan::Style::FilledFloors},
                                           PlanCase{200, false, DrawnPlan::Style::FilledFloors},
                                           PlanCase{300, false, DrawnPlan::Style::FilledFloors},
                                           PlanCase{200, true, DrawnPlan::Style::FilledFloors}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.dpi)) + (info.param.scanned ? "dpiScanned" : "dpi") +
                                  (info.param.style == DrawnPlan::Style::FilledFloors ? "FilledFloors" : "");
                         });

// Two rooms drawn with thin lines only, at 1:100 and 100, 200 and 300 dpi: walls as two lines 100
// apart (the faces are the inner lines), the wall between the rooms thin as well, the right room's
// corner cut by a slanted double-line wall, both floors covered with light grey wood lines 60
// apart, dash-dot grid lines across both rooms.
TEST(PictureRoom, ThinDoubleLineWallsAndASlantedOneUnderLightFloorHatching) {
  for (double dpi : {100.0, 200.0, 300.0}) {
    SCOPED_TRACE(dpi);
    const double pxPerMm = dpi / 2540.0;
    QImage img(int(12000 * pxPerMm), int(7000 * pxPerMm), QImage::Format_RGB32);
    img.fill(Qt::white);
    const QPolygonF left({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}});
    const QPolygonF right({{4100, 0}, {8000, 0}, {8000, 1200}, {6500, 3000}, {4100, 3000}});
    {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, true);
      QTransform t;  // building millimetres, y up; the picture covers x -2000..10000, y -2000..5000
      t.scale(pxPerMm, -pxPerMm);
      t.translate(2000, -5000);
      p.setTransform(t);
      auto pen = [&](QColor c, double w, Qt::PenStyle st = Qt::SolidLine) {
        QPen q(c, w, st);
        q.setCapStyle(Qt::FlatCap);
        p.setPen(q);
        p.setBrush(Qt::NoBrush);
      };
      pen(QColor(200, 200, 200), 15);
      for (const QPolygonF& room : {left, right}) {
        QPainterPath clip;
        clip.addPolygon(room);
        p.save();
        p.setClipPath(clip);
        for (double y = 30; y < 3000; y += 60) p.drawLine(QPointF(-500, y), QPointF(9000, y));
        p.restore();
      }
      pen(Qt::black, 25);
      p.drawPolygon(left);
      p.drawPolygon(right);
      // The outer lines, 100 beyond the faces (the slanted one parallel to its face).
      p.drawPolygon(QPolygonF({{-100, -100}, {8100, -100}, {8100, 1236.2}, {6546.8, 3100}, {-100, 3100}}));
      pen(Qt::black, 15, Qt::DashDotLine);
      p.drawLine(QPointF(-1500, 1700), QPointF(9500, 1700));
      p.drawLine(QPointF(2500, -1500), QPointF(2500, 4500));
    }
    cad::Document doc;
    doc.AddImage(-2000, -2000, 10000, 5000, img);
    const std::vector<std::pair<cad::Point2, double>> rooms = {{{1500, 2300}, 12.0}, {{5500, 2300}, 10.35}};
    for (const auto& [seed, area] : rooms) {
      auto found = document::findPictureRoom(doc, seed, 1000);
      ASSERT_TRUE(found) << seed.x;
      ASSERT_TRUE(found->ok) << seed.x << ": " << document::pictureRoomReason(found->status);
      EXPECT_NEAR(found->area / 1e6, area, area * 0.01) << seed.x;
    }
  }
}

TEST(PictureRoom, RefusesRegionsThatReachTheEdgeOrLieOnAWall) {
  PlacedPlan plan(DrawnPlan::picture(100));
  auto outside = document::findPictureRoom(plan.doc, {-1500, 5000}, 1000);
  ASSERT_TRUE(outside);
  EXPECT_FALSE(outside->ok);
  EXPECT_EQ(outside->status, document::PictureRoomStatus::ReachesEdge);
  // Deep inside the diagonal wall's solid corner.
  auto wall = document::findPictureRoom(plan.doc, {600, 8400}, 1000);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->status, document::PictureRoomStatus::OnWall);
  EXPECT_FALSE(document::findPictureRoom(plan.doc, {20000, 0}, 1000)) << "no picture there";
}

TEST(PictureRoom, DoorsWiderThanTheGapJoinRooms) {
  // With doors up to 500 only, the 800 doors stay open: A, B and D are one region.
  PlacedPlan plan(DrawnPlan::picture(100));
  auto joined = document::findPictureRoom(plan.doc, {1200, 3600}, 500);
  ASSERT_TRUE(joined && joined->ok);
  const auto rooms = DrawnPlan::rooms();
  EXPECT_GT(joined->area / 1e6, rooms[0].area() + rooms[1].area() + rooms[3].area() - 1);
}

TEST(PictureRoom, AnalysisIsKeptPerPictureWithinItsSizeAndDroppedWithIt) {
  size_t bytes = 0;
  const size_t before = document::keptPictureAnalyses();
  {
    QImage img = DrawnPlan::picture(200);
    PlacedPlan plan(img);
    ASSERT_TRUE(document::findPictureRoom(plan.doc, {7000, 2600}, 1000));
    ASSERT_TRUE(document::findPictureRoom(plan.doc, {1200, 3600}, 1000));
    EXPECT_EQ(document::keptPictureAnalyses(&bytes), before + 1);
    // Even a one-bit copy of the picture is not smaller.
    EXPECT_LE(bytes, size_t(img.width()) * img.height() / 8 + 4096);
  }
  EXPECT_EQ(document::keptPictureAnalyses(), before);
}

TEST(PictureRoom, SnapsToWallCornersAndFaces) {
  PlacedPlan plan(DrawnPlan::picture(200));
  const double mmPerPx = 2540 / 200.0;
  double x = 0, y = 0;
  // Near the inner corner of A at (5000, 4500).
  ASSERT_TRUE(document::snapToPictureWalls(plan.doc, 4950, 4440, 150, x, y));
  EXPECT_NEAR(x, 5000, mmPerPx);
  EXPECT_NEAR(y, 4500, mmPerPx);
  // Near the face of the wall between A and D, away from corners: onto the face, along it.
  ASSERT_TRUE(document::snapToPictureWalls(plan.doc, 4930, 3000, 150, x, y));
  EXPECT_NEAR(x, 5000, mmPerPx);
  EXPECT_DOUBLE_EQ(y, 3000);
  EXPECT_FALSE(document::snapToPictureWalls(plan.doc, 2500, 1200, 150, x, y)) << "nothing near";
}

TEST(PictureRoom, PdfPageOfThePlan) {
  for (DrawnPlan::Style style : {DrawnPlan::Style::Plain, DrawnPlan::Style::FilledFloors}) {
    SCOPED_TRACE(int(style));
    testutil::TempDir dir;
    const std::string path = dir.file("plan.pdf");
    DrawnPlan::writePdf(path, style);
    std::string err;
    document::PdfSettings s;
    s.dpi1 = s.dpi2 = 200;
    s.bitColor = 4;
    auto src = document::openPageSource(path, s, err);
    ASSERT_TRUE(src) << err;
    QImage page = src->render(0);
    ASSERT_FALSE(page.isNull()) << src->error();
    PlacedPlan plan(page);
    for (const PlanRoom& r : DrawnPlan::rooms()) {
      auto found = document::findPictureRoom(plan.doc, {r.seedX, r.seedY}, 1000);
      ASSERT_TRUE(found && found->ok) << r.name;
      EXPECT_NEAR(found->area / 1e6, r.area(), r.area() * 0.01) << r.name;
    }
  }
}

}  // namespace

// Furniture against a wall is not wall: a bed whose head meets a grey-filled wall, its pillows a
// grey strip along the wall, and a dimension line in a lighter colour running beside the bed's edge, a wall's
// thickness from it. The room (5 000 x 4 000 inside, walls 150) is found whole.
TEST(PictureRoom, FurnitureAgainstAWallStaysInTheRoom) {
  const double dpi = 200, pxPerMm = dpi / 25.4 / 100;
  QImage img(int(7000 * pxPerMm), int(6000 * pxPerMm), QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QTransform t;
    t.scale(pxPerMm, pxPerMm);
    t.translate(1000, 5000);
    t.scale(1, -1);
    p.setTransform(t);
    QPen outline(Qt::black, 25);
    p.setPen(outline);
    p.setBrush(QColor(150, 150, 150));
    QPainterPath walls;
    walls.addRect(-150, -150, 5300, 4300);
    walls.addRect(0, 0, 5000, 4000);
    p.drawPath(walls);
    // The bed, head against the top wall, and its pillows.
    p.setBrush(QColor(215, 215, 215));
    p.drawRect(QRectF(1600, 2000, 1800, 2000));
    p.setBrush(QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(1700, 3600, 1600, 350), 60, 60);
    // A dimension line (with its ticks) beside the bed's left edge, across the whole room.
    p.setPen(QPen(QColor(120, 120, 0), 15));
    p.drawLine(QPointF(1300, 0), QPointF(1300, 4000));
    for (double y : {0.0, 4000.0}) p.drawLine(QPointF(1220, y - 80), QPointF(1380, y + 80));
  }
  cad::Document doc;
  doc.AddImage(-1000, -1000, 6000, 5000, img);
  auto found = document::findPictureRoom(doc, {800, 1000}, 1000);
  ASSERT_TRUE(found && found->ok);
  EXPECT_NEAR(found->area / 1e6, 20.0, 0.2);
}

// A real architect's plan (walls filled grey, beds against the walls, dimension lines beside them,
// door leaves and swings), as the shipped settings render a PDF page (300 dpi, 16 colours), at
// 3/16" = 1'-0": the four bedrooms come out whole, each by one click beside its bed.
TEST(PictureRoom, TheBedroomsOfARealPlanComeOutWhole) {
  NORV_REQUIRE_SAMPLE(pdf, "pdf/openingdesign_vacation-rental_option1_1st-2nd-floor_vector.pdf");
  document::PdfSettings settings;
  std::string err;
  auto src = document::openPageSource(pdf.string(), settings, err);
  ASSERT_TRUE(src) << err;
  const QImage page = src->render(0);
  const double mmPerPx = 25.4 / settings.dpi1 * 64;  // building millimetres
  document::PictureWalls walls(page, 1000 / mmPerPx);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{1933, 892}, {3085, 892}, {1561, 1821}, {2751, 1784}}) {
    const document::PictureRoom room = walls.roomAt({x, y});
    ASSERT_EQ(room.status, document::PictureRoomStatus::Found) << x << "," << y;
    const double m2 = room.area * mmPerPx * mmPerPx / 1e6;
    EXPECT_GT(m2, 10.0) << x << "," << y;
    EXPECT_LT(m2, 12.5) << x << "," << y;
    EXPECT_LE(room.outline.size(), 12u) << x << "," << y;
  }
}
