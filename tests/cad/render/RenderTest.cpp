// Rendering checks on small images: where ink lands, not pixel-exact goldens.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "cad/CadControl.h"
#include "cad/TextLayout.h"
#include "cad/render/Fonts.h"
#include "cad/render/HatchLines.h"
#include "cad/render/Renderer.h"

using namespace cad;

namespace {

// A 100 x 100 unit view on a 100 x 100 pixel image: one unit per pixel, y up.
struct Scene {
  CadControl c;
  Renderer r;
  Scene() {
    c.setViewportSize(100, 100);
    c.SetViewArea(0, 0, 100, 100);
    c.doc().SetLineColor(4);  // blue
  }
  QImage paint(bool aa = false, int w = 100, int h = 100) {
    RenderOptions o;
    o.antialias = aa;
    return paint(o, w, h);
  }
  QImage paint(const RenderOptions& o, int w = 100, int h = 100) {
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    r.paint(p, c, img.size(), o);
    return img;
  }
};

QColor at(const QImage& img, double x, double y) {  // world (= pixel centre) coordinates
  return img.pixelColor(int(x), 99 - int(y));
}
bool isWhite(const QColor& c) { return c == QColor(255, 255, 255); }
int inkIn(const QImage& img, QRect r) {
  int n = 0;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (!isWhite(img.pixelColor(x, y))) ++n;
  return n;
}
QRect inkBox(const QImage& img) {
  QRect b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!isWhite(img.pixelColor(x, y))) b |= QRect(x, y, 1, 1);
  return b;
}

}  // namespace

TEST(Render, LineLandsWhereItIsAndInItsPaletteColour) {
  Scene s;
  s.c.doc().AddLine(10, 50.5, 90, 50.5);
  QImage img = s.paint();
  EXPECT_EQ(at(img, 50, 50.5), paletteColor(s.c.doc(), 4));
  EXPECT_EQ(inkBox(img), QRect(10, 49, 80, 1));
  // The palette entry decides the colour.
  s.c.doc().SetColorPallet(4, rgb(0, 200, 0));
  EXPECT_EQ(s.paint().pixelColor(50, 49), QColor(0, 200, 0));
}

// Lines shorter than a pixel (pattern dots, fine curves zoomed out) still leave their pixel.
TEST(Render, LinesWithinOnePixelAreNotLost) {
  Scene s;
  s.c.doc().AddLine(20.2, 30.2, 20.2, 30.2);  // a dot
  s.c.doc().AddLine(60.1, 70.3, 60.6, 70.4);  // shorter than a pixel
  QImage img = s.paint();
  EXPECT_EQ(at(img, 20.5, 30.5), paletteColor(s.c.doc(), 4));
  EXPECT_EQ(at(img, 60.5, 70.5), paletteColor(s.c.doc(), 4));
}

TEST(Render, BackgroundIsPaletteZeroUnlessTurnedOff) {
  Scene s;
  s.c.doc().SetColorPallet(0, rgb(10, 20, 30));
  EXPECT_EQ(s.paint().pixelColor(5, 5), QColor(10, 20, 30));
  QImage img(100, 100, QImage::Format_RGB32);
  img.fill(Qt::green);
  QPainter p(&img);
  RenderOptions o;
  o.background = false;  // printing
  s.r.paint(p, s.c, img.size(), o);
  p.end();
  EXPECT_EQ(img.pixelColor(5, 5), QColor(Qt::green));
}

TEST(Render, HiddenLayersAndHiddenElementsAreNotPainted) {
  Scene s;
  Document& d = s.c.doc();
  d.SetLayerNoInfo(5, "Room", true, true, true);
  d.AddLine(10, 20.5, 90, 20.5);
  int32_t hidden = d.AddLine(10, 60.5, 90, 60.5);
  d.SetLayerNoInfo(0, "", true, true, true);
  d.AddLine(10, 80.5, 90, 80.5);
  d.setVisible(hidden, false);
  d.SetLayerNoInfo(5, "Room", false, false, true);
  QImage img = s.paint();
  EXPECT_TRUE(isWhite(at(img, 50, 20.5)));  // on the hidden layer
  EXPECT_TRUE(isWhite(at(img, 50, 60.5)));  // hidden element
  EXPECT_FALSE(isWhite(at(img, 50, 80.5)));
}

TEST(Render, HatchLiesInsideItsOutlineOnly) {
  Scene s;
  Document& d = s.c.doc();
  // An L-shaped room: the notch (60..90, 60..90) is outside.
  std::vector<Point2> L = {{10, 10}, {90, 10}, {90, 60}, {60, 60}, {60, 90}, {10, 90}};
  d.cur().hatchName = "斜線";
  d.cur().hatchScale = 0.5;  // 5 units between lines
  ASSERT_GT(d.AddHatchPoly(L, 0, 0), 0);
  QImage img = s.paint();
  EXPECT_GT(inkIn(img, QRect(12, 62, 76, 26)), 100);            // inside, lower arm
  EXPECT_EQ(inkIn(img, QRect(62, 10, 30, 30)), 0);              // the notch (pixel rows 10..39)
  EXPECT_EQ(inkIn(img, QRect(0, 0, 100, 9)), 0);                // above
  EXPECT_EQ(inkIn(img, QRect(0, 0, 9, 100)), 0);                // left
  // "なし" shows nothing, "ペイント" fills solid.
  d.Delete(d.DrawElements());
  d.cur().hatchName = "なし";
  d.AddHatchPoly(L, 0, 0);
  EXPECT_EQ(inkIn(s.paint(), img.rect()), 0);
  d.cur().hatchName = "ペイント";
  d.AddHatchPoly(L, 0, 0);
  img = s.paint();
  EXPECT_EQ(at(img, 30, 30), paletteColor(d, 4));
  EXPECT_TRUE(isWhite(at(img, 75, 75)));
}

TEST(Render, HatchSegmentsFollowPatternSpacingAndDashes) {
  HatchPattern pat{"t", {{0, 0, 0, 0, 10, {}}}, false};
  std::vector<Point2> sq = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<Segment> segs;
  ASSERT_TRUE(hatchSegments(sq, pat, {{0, 5}, 0, 1}, Box{}, segs));
  ASSERT_EQ(segs.size(), 10u);  // y = 5, 15, ... 95
  for (const auto& sg : segs) {
    EXPECT_NEAR(std::fmod(sg.first.y, 10), 5, 1e-9);
    EXPECT_NEAR(std::abs(sg.second.x - sg.first.x), 100, 1e-9);
  }
  // Dashes 5 on, 5 off, scale 2: 10-unit dashes every 20 units along each line.
  HatchPattern dashed{"d", {{90, 0, 0, 0, 10, {5, -5}}}, false};
  segs.clear();
  ASSERT_TRUE(hatchSegments({{0, 0}, {100, 0}, {100, 40}, {0, 40}}, dashed, {{0, 0}, 0, 2}, Box{}, segs));
  ASSERT_FALSE(segs.empty());
  for (const auto& sg : segs) {
    EXPECT_NEAR(sg.first.x, sg.second.x, 1e-9);  // vertical
    EXPECT_LE(std::abs(sg.second.y - sg.first.y), 10 + 1e-9);
  }
  // The hatch's own angle turns the pattern: horizontal lines turned 90 degrees run vertically,
  // 10 apart through the base point.
  segs.clear();
  ASSERT_TRUE(hatchSegments(sq, pat, {{3, 0}, 90, 1}, Box{}, segs));
  ASSERT_EQ(segs.size(), 10u);
  for (const auto& sg : segs) {
    EXPECT_NEAR(sg.first.x, sg.second.x, 1e-9);
    EXPECT_NEAR(std::fmod(sg.first.x, 10), 3, 1e-9);
  }
  // A pattern denser than the cap is refused rather than laid out without bound.
  segs.clear();
  EXPECT_FALSE(hatchSegments(sq, pat, {{0, 0}, 0, 1e-6}, Box{}, segs, 1000));
}

TEST(Render, TextInkSitsInItsBoxAtEveryPositionCode) {
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
    SCOPED_TRACE(code);
    Scene s;
    Document& d = s.c.doc();
    d.cur().ts.height = 16;
    d.cur().ts.posCode = int16_t(code);
    int32_t n = d.AddString(50, 50, "仕上ＡＢ");
    ASSERT_GT(n, 0);
    QImage img = s.paint(true);
    QRect ink = inkBox(img);
    ASSERT_FALSE(ink.isEmpty());
    auto q = textQuad(*d.DrawElement(n));  // the box picks and GetArea use
    QRect box(int(q[0].x), 100 - int(std::ceil(q[2].y)), int(q[1].x - q[0].x), int(q[2].y - q[0].y));
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(ink)) << "ink outside its box";
    EXPECT_GT(ink.width(), box.width() * 0.65);  // glyphs fill their cells (less side bearings)
    EXPECT_GT(ink.height(), box.height() * 0.6);
    // The anchor (50, 50) sits at the box corner, edge middle or centre the code names.
    double ax = box.left() + box.width() * (code % 3) / 2.0;
    double ay = box.bottom() + 1 - box.height() * (code / 3) / 2.0;
    EXPECT_NEAR(ax, 50, 1.5);
    EXPECT_NEAR(ay, 50, 1.5);
  }
}

TEST(Render, RotatedTextTurnsWithItsAngle) {
  Scene s;
  s.c.doc().cur().ts.height = 10;
  s.c.doc().cur().ts.angle = 90;
  s.c.doc().AddString(50, 20, "ＡＢＣＤ");  // runs upward from (50, 20)
  QRect ink = inkBox(s.paint(true));
  EXPECT_GT(ink.height(), 30);
  EXPECT_LT(ink.width(), 12);
  EXPECT_LE(ink.right(), 51);  // the bottom of the glyphs faces +x, so they lie left of the anchor
}

TEST(Render, ZOrderDecidesWhatIsOnTop) {
  Scene s;
  Document& d = s.c.doc();
  d.SetLineColor(5);
  int32_t red = d.AddPaintPoly({{20, 20}, {80, 20}, {80, 80}, {20, 80}});
  int32_t green = d.AddPaintPolyRgb({{40, 40}, {90, 40}, {90, 90}, {40, 90}}, rgb(0, 200, 0));
  EXPECT_EQ(at(s.paint(), 60, 60), QColor(0, 200, 0));
  d.ZOrder(green, 2);  // to the back
  EXPECT_EQ(at(s.paint(), 60, 60), paletteColor(d, 5));
  EXPECT_EQ(at(s.paint(), 85, 85), QColor(0, 200, 0));
  (void)red;
}

TEST(Render, SelectionHighlightAndDisplayOverridesChangeTheColour) {
  Scene s;
  Document& d = s.c.doc();
  int32_t a = d.AddLine(10, 30.5, 90, 30.5);
  int32_t b = d.AddLine(10, 60.5, 90, 60.5);
  s.c.SelectElement(a);
  s.c.DispElement(b, 6, -1, -1);
  QImage img = s.paint();
  EXPECT_EQ(at(img, 50, 30.5), paletteColor(d, 3));
  EXPECT_EQ(at(img, 50, 60.5), paletteColor(d, 6));
  s.c.ClearSelect();
  s.c.DispElement(b, -1, -1, -1);
  s.c.HighlightElements(0, 1, b);
  img = s.paint();
  EXPECT_EQ(at(img, 50, 30.5), paletteColor(d, 4));
  EXPECT_EQ(at(img, 50, 60.5), paletteColor(d, 3));
  EXPECT_EQ(at(img, 50, 61.5), paletteColor(d, 3));  // a highlight is drawn wider
  // Printing draws the elements as they are.
  QImage pr(100, 100, QImage::Format_RGB32);
  QPainter p(&pr);
  RenderOptions o;
  o.feedback = false;
  o.antialias = false;
  s.r.paint(p, s.c, pr.size(), o);
  p.end();
  EXPECT_EQ(at(pr, 50, 60.5), paletteColor(d, 4));
}

TEST(Render, DashedLineTypeLeavesGaps) {
  Scene s;
  s.c.doc().SetLineType(1);
  s.c.doc().AddLine(0, 50.5, 100, 50.5);
  QImage img = s.paint();
  int gaps = 0;
  for (int x = 0; x < 100; ++x) gaps += isWhite(img.pixelColor(x, 49));
  EXPECT_GT(gaps, 15);
  EXPECT_LT(gaps, 70);
}

TEST(Render, BitmapFollowsItsAffinePlacement) {
  Scene s;
  Document& d = s.c.doc();
  QImage pic(20, 10, QImage::Format_RGB32);
  pic.fill(Qt::blue);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) pic.setPixelColor(x, y, Qt::red);  // top-left quarter
  int32_t n = d.AddImage(20, 20, 60, 40, pic);
  ASSERT_GT(n, 0);
  QImage img = s.paint();
  EXPECT_EQ(at(img, 25, 35), QColor(Qt::red));
  EXPECT_EQ(at(img, 55, 25), QColor(Qt::blue));
  EXPECT_TRUE(isWhite(at(img, 65, 30)));
  // Turned a quarter about (20, 20): the top-left corner now lies at the lower left.
  d.EditMove({n}, 20, 20, 90, 1, false, 20, 20);
  img = s.paint();
  EXPECT_EQ(at(img, 5, 25), QColor(Qt::red));
  EXPECT_EQ(at(img, 15, 55), QColor(Qt::blue));
  EXPECT_TRUE(isWhite(at(img, 30, 30)));
}

TEST(Render, AnImageWhosePixelsCannotBeDecodedIsDrawnCrossedOut) {
  // A readable PNG header over a damaged body: accepted on reading, the decode fails at the draw.
  QByteArray png;
  {
    QImage pic(40, 20, QImage::Format_RGB32);
    pic.fill(Qt::red);
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    ASSERT_TRUE(pic.save(&buf, "PNG"));
  }
  png.truncate(png.indexOf("IDAT") + 8);
  auto bad = RasterImage::fromEncoded(png);
  ASSERT_TRUE(bad);
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono);
    Scene s;
    ASSERT_GT(s.c.doc().AddImage(20, 20, 80, 50, bad), 0);
    QImage img(100, 100, QImage::Format_RGB32);
    {
      QPainter p(&img);
      RenderOptions o;
      o.monochrome = mono;
      s.r.paint(p, s.c, img.size(), o);
    }
    EXPECT_TRUE(bad->decodeFailed());
    EXPECT_FALSE(isWhite(at(img, 50, 35)));  // the diagonals cross at the centre
    EXPECT_FALSE(isWhite(at(img, 20, 35)));  // the frame
    EXPECT_TRUE(isWhite(at(img, 30, 35)));
  }
}

// A monochrome paint draws a picture as its grey copy: the same pixels as painting that copy in
// colour, converted once for all paints, and forgotten once paints are in colour again.
TEST(Render, MonochromePicturesAreTheirGreyCopyConvertedOnce) {
  QImage pic(64, 32, QImage::Format_RGB32);
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) pic.setPixel(x, y, qRgb(x * 4, y * 8, 255 - x * 4));
  Scene grey;
  grey.c.doc().AddImage(10, 10, 90, 50, pic.convertToFormat(QImage::Format_Grayscale8));
  const QImage expected = grey.paint();

  Scene s;
  Document& d = s.c.doc();
  d.AddImage(10, 10, 90, 50, pic);
  auto img = d.image(d.DrawElement(d.DrawElements().back())->kind);
  RasterCache& rc = s.r.rasterCache();
  RenderOptions mono;
  mono.antialias = false;
  mono.monochrome = true;
  auto paintMono = [&] { return s.paint(mono); };
  EXPECT_EQ(paintMono(), expected);
  ASSERT_EQ(rc.greyCount(), 1u);
  const auto copy = rc.grey(img);
  const int tiles = rc.tileCount(*copy);
  EXPECT_GT(tiles, 0);  // the copy is what was drawn
  s.c.SetViewArea(-5, 0, 95, 100);
  paintMono();
  s.c.SetViewArea(0, 0, 100, 100);
  EXPECT_EQ(paintMono(), expected);
  EXPECT_EQ(rc.grey(img), copy);
  EXPECT_EQ(rc.tileCount(*copy), tiles);  // its pyramid kept, not made again

  EXPECT_NE(s.paint(), expected);  // in colour again
  EXPECT_EQ(rc.greyCount(), 0u);
}

TEST(Render, RasterPyramidLevelsAreMadeOnceAsTheZoomNeedsThem) {
  Scene s;
  Document& d = s.c.doc();
  QImage pic(2048, 1024, QImage::Format_Grayscale8);
  pic.fill(0);
  d.AddImage(0, 0, 100, 50, pic);
  auto img = d.image(d.DrawElement(d.DrawElements().back())->kind);
  RasterCache& rc = s.r.rasterCache();
  EXPECT_EQ(rc.levelFor(*img, 1.0), 0);
  EXPECT_EQ(rc.levelFor(*img, 0.5), 1);
  EXPECT_EQ(rc.levelFor(*img, 0.3), 1);
  EXPECT_EQ(rc.levelFor(*img, 0.01), 2);  // the coarsest: 512 x 256
  QImage out = s.paint();
  EXPECT_EQ(at(out, 50, 25), QColor(0, 0, 0));
  EXPECT_EQ(rc.tileCount(*img), 1);  // the whole sheet: only the coarsest level
  s.c.SetViewArea(0, 0, 10, 10);
  s.paint();
  EXPECT_EQ(rc.tileCount(*img), 1 + 2 * 1);  // closer: the half resolution too
  s.c.SetViewArea(0, 0, 4, 4);
  s.paint();
  EXPECT_EQ(rc.tileCount(*img), 1 + 2 * 1 + 4 * 2);  // closer still: the full resolution
  for (double side : {100.0, 10.0, 4.0}) {
    s.c.SetViewArea(0, 0, side, side);
    s.paint();
  }
  EXPECT_EQ(rc.tileCount(*img), 1 + 2 * 1 + 4 * 2);  // zooming back and forth reuses them
  d.Delete(d.DrawElements());
  d.Compress();
  img.reset();
  s.paint();
  EXPECT_EQ(rc.size(), 0u);  // dropped with the image
}

TEST(Render, OnlyElementsInTheViewAreVisited) {
  Scene s;
  Document& d = s.c.doc();
  for (int i = 0; i < 100; ++i)
    for (int j = 0; j < 100; ++j) d.AddLine(i * 10, j * 10, i * 10 + 5, j * 10 + 5);
  s.c.SetViewArea(0, 0, 1000, 1000);
  s.paint();
  EXPECT_EQ(s.r.lastDrawnCount(), 10000u);
  s.c.SetViewArea(0, 0, 50, 50);
  s.paint();
  // Those in view (36) and those just beside it whose ink could reach into it (wide lines).
  EXPECT_LE(s.r.lastDrawnCount(), 100u);
}

TEST(Render, PartIsDrawnAtItsInsertionInItsOwnColour) {
  Scene s;
  Document& d = s.c.doc();
  PartDef def;
  def.name = "Tri";
  Element ln;
  ln.type = ElmType::Line;
  ln.pts = {{0, 0}, {10, 0}};
  def.elements = {ln};
  def.box = Box{0, 0, 10, 0};
  ASSERT_TRUE(d.addPartDef(def));
  d.SetLineColor(5);
  ASSERT_GT(d.AddPart("Tri", 50, 50.5, 90, 2, false), 0);  // a 20-unit line going up
  QImage img = s.paint();
  EXPECT_EQ(at(img, 50, 60), paletteColor(d, 5));
  EXPECT_TRUE(isWhite(at(img, 60, 50.5)));
}

TEST(Render, DimensionDrawsItsLineThroughTheTextPosition) {
  Scene s;
  Document& d = s.c.doc();
  d.cur().dimSlineColor = 5;
  d.cur().dimTextHeight = 8;
  d.AddLenDim(1, {20, 20}, {80, 30}, {50, 60.5}, "6000");
  QImage img = s.paint();
  EXPECT_EQ(at(img, 40, 60.5), paletteColor(d, 5));   // dimension line at the text's height
  EXPECT_EQ(at(img, 20, 40), paletteColor(d, 5));     // extension line from the first point
  EXPECT_TRUE(isWhite(at(img, 50, 25)));
  EXPECT_GT(inkIn(img, QRect(40, 30, 20, 9)), 10);    // the text above the line
}

TEST(Render, FeedbackOverlaysFollowTheCursor) {
  Scene s;
  Document& d = s.c.doc();
  QColor rub = paletteColor(d, 1);
  // A drag ghost: the square's copy sits at the cursor, offset from the base point (its corner).
  int32_t sq = d.AddPoly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  d.setVisible(sq, false);  // hidden elements can be dragged too
  ASSERT_TRUE(s.c.SetDrag({sq}, 0, 0, 0, 1, false));
  s.c.setCursor(60.5, 30.5);
  QImage img = s.paint();
  EXPECT_EQ(at(img, 65, 30.5), rub);
  EXPECT_EQ(at(img, 60.5, 35), rub);
  EXPECT_TRUE(isWhite(at(img, 5, 0.5)));
  // An outline about to be placed: drawn around the cursor, nothing of it at the origin.
  s.c.SetOutlineDrag({{-10, -2}, {10, -2}, {10, 2}, {-10, 2}, {-10, -2}});
  ASSERT_TRUE(s.c.drag().active);
  s.c.setCursor(50.5, 70.5);
  img = s.paint();
  EXPECT_EQ(at(img, 50, 72.5), rub);
  EXPECT_EQ(at(img, 40.5, 70), rub);
  EXPECT_TRUE(isWhite(at(img, 50.5, 70.5)));
  EXPECT_TRUE(isWhite(at(img, 65, 30.5)));  // the element ghost is gone
  EXPECT_EQ(inkIn(img, QRect(0, 89, 12, 11)), 0);
  s.c.SetOutlineDrag({{0, 0}});  // no outline: no ghost
  EXPECT_FALSE(s.c.drag().active);
  s.c.ResetDrag();
  // An arc band through fixed points 1, 2 and the cursor.
  s.c.SetFixedPoint(1, 20, 50);
  s.c.SetFixedPoint(2, 50, 80);
  s.c.SetRubber(5);
  s.c.setCursor(80, 50);
  img = s.paint();
  EXPECT_GT(inkIn(img, QRect(47, 18, 6, 4)), 0);   // the top of the circle through the three points
  EXPECT_EQ(inkIn(img, QRect(45, 76, 10, 6)), 0);   // not the lower half of that circle
  EXPECT_EQ(inkIn(img, QRect(40, 47, 20, 4)), 0);   // nor the chord from point 1 to the cursor
  s.c.ResetRubber();
  // A mark in its own colour; removed, it is gone.
  int m = s.c.AddMarkLine(10, 10.5, 90, 10.5, 6, 0, 0, -1);
  EXPECT_EQ(at(s.paint(), 50, 10.5), paletteColor(d, 6));
  s.c.MarkRemove(m);
  EXPECT_TRUE(isWhite(at(s.paint(), 50, 10.5)));
}

TEST(Render, JapaneseFontNamesResolveToAFontWithTheGlyphs) {
  for (const char* name : {"ＭＳ　ゴシック", "ＭＳ 明朝", "UnknownFamily"}) {
    QFont f = drawingFont(name, 20);
    QFontMetricsF fm(f);
    EXPECT_TRUE(fm.inFontUcs4(U'仕')) << name << " -> " << QFontInfo(f).family().toStdString();
    EXPECT_TRUE(fm.inFontUcs4(U'ア')) << name;
  }
}
