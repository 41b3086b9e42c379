// The drawing view under the offscreen platform: events in world coordinates, input mode, and
// what the view paints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "cad/widgets/CadWidget.h"

using namespace cad;

namespace {

// Test fixture: a control, the widget built on it, and a log of every signal the widget emits, in
// arrival order. c is declared before w, so it is constructed first.
struct View {
  CadControl c;
  CadWidget w{c};
  // One logged signal: a holds the button, key code or wheel delta, or the held buttons for a
  // move. x and y are world coordinates, and shift holds modifier bits, 1 for Shift and 2 for Ctrl
  // as the tests read them.
  struct Ev { std::string kind; int a; double x, y; int shift; };
  std::vector<Ev> evs;
  View() {
    w.resize(400, 200);
    w.renderOptions().antialias = false;  // exact pixels
    // 400 x 200 pixels over 200 x 100 units gives the same scale on both axes, so this window is
    // not widened.
    c.SetViewArea(0, 0, 200, 100);  // 2 pixels per unit
    QObject::connect(&w, &CadWidget::buttonDown, [this](int b, double x, double y, int s) { evs.push_back({"down", b, x, y, s}); });
    QObject::connect(&w, &CadWidget::buttonUp, [this](int b, double x, double y, int s) { evs.push_back({"up", b, x, y, s}); });
    QObject::connect(&w, &CadWidget::keyDown, [this](int k, int s) { evs.push_back({"keydown", k, 0, 0, s}); });
    QObject::connect(&w, &CadWidget::keyPress, [this](int k) { evs.push_back({"keypress", k, 0, 0, 0}); });
    QObject::connect(&w, &CadWidget::wheel, [this](int d, int s) { evs.push_back({"wheel", d, 0, 0, s}); });
    QObject::connect(&w, &CadWidget::disabledClick, [this] { evs.push_back({"disabled", 0, 0, 0, 0}); });
    QObject::connect(&w, &CadWidget::mouseMove, [this](double x, double y, int b) { evs.push_back({"move", b, x, y, 0}); });
  }
  void mouse(QEvent::Type t, QPointF pos, Qt::MouseButton b, Qt::KeyboardModifiers m = Qt::NoModifier) {
    // A release reports no buttons still held and a press reports the pressed one.
    QMouseEvent e(t, pos, w.mapToGlobal(pos), b, t == QEvent::MouseButtonRelease ? Qt::NoButton : b, m);
    // sendEvent delivers synchronously, so the signals are logged before this returns.
    QApplication::sendEvent(&w, &e);
  }
  void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(&w, &e);
  }
  // Grabbing renders the widget into an image, which runs its painting.
  QImage grab() { return w.grab().toImage(); }
};

}  // namespace

TEST(CadWidget, ButtonEventsArriveInWorldCoordinatesAfterZoomAndPan) {
  View v;
  v.mouse(QEvent::MouseButtonPress, {100, 50}, Qt::LeftButton);
  ASSERT_EQ(v.evs.size(), 1u);
  EXPECT_EQ(v.evs[0].kind, "down");
  // Left is button 1. At 2 pixels per unit, pixel (100, 50) is x = 100 / 2 = 50 and y = 100 - 50 /
  // 2 = 75.
  EXPECT_EQ(v.evs[0].a, 1);
  EXPECT_DOUBLE_EQ(v.evs[0].x, 50);
  EXPECT_DOUBLE_EQ(v.evs[0].y, 75);  // y grows upward
  // Zoom in (window half as large) and pan by (+1000, -500).
  v.c.SetViewArea(1000, -500, 1100, -450);
  v.evs.clear();
  v.mouse(QEvent::MouseButtonRelease, {100, 50}, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
  ASSERT_EQ(v.evs.size(), 1u);
  EXPECT_EQ(v.evs[0].kind, "up");
  EXPECT_EQ(v.evs[0].a, 2);
  EXPECT_EQ(v.evs[0].shift, 3);
  // 100 units over 400 pixels is 4 pixels per unit, so x = 1000 + 100 / 4 = 1025 and y = -450 - 50
  // / 4 = -462.5. Right is button 2, and Shift plus Ctrl is 3.
  EXPECT_DOUBLE_EQ(v.evs[0].x, 1025);
  EXPECT_DOUBLE_EQ(v.evs[0].y, -462.5);
  // A window of another aspect is widened symmetrically: the centre stays the centre.
  v.c.SetViewArea(0, 0, 10, 10);
  v.evs.clear();
  v.mouse(QEvent::MouseButtonPress, {200, 100}, Qt::LeftButton, Qt::ControlModifier);
  // The height gives 20 pixels per unit, so x is widened to run from -5 to 15 and the centre pixel
  // (200, 100) maps to (5, 5).
  EXPECT_DOUBLE_EQ(v.evs.at(0).x, 5);
  EXPECT_DOUBLE_EQ(v.evs.at(0).y, 5);
  EXPECT_EQ(v.evs.at(0).shift, 2);
}

TEST(CadWidget, ClicksDeliverThePointerPointAndLeaveTheConstraintToTheHost) {
  View v;
  v.c.SetAngleMode(true);
  v.c.SetAngleInfo(50, 50, 0, 90);
  v.mouse(QEvent::MouseButtonPress, {200, 90}, Qt::LeftButton);  // world (100, 55)
  ASSERT_EQ(v.evs.size(), 1u);
  // Even in angle mode the raw pointer point is reported: pixel (200, 90) is world (100, 55), not
  // moved onto the ray.
  EXPECT_NEAR(v.evs[0].x, 100, 1e-9);
  EXPECT_NEAR(v.evs[0].y, 55, 1e-9);
  // The host's event routing puts it onto the horizontal ray.
  EXPECT_NEAR(v.c.constrain(v.evs[0].x, v.evs[0].y).y, 50, 1e-9);
}

TEST(CadWidget, KeysAndWheelCarryCodesAndShiftState) {
  View v;
  v.key(Qt::Key_Return, Qt::NoModifier, "\r");
  v.key(Qt::Key_PageUp);
  v.key(Qt::Key_D, Qt::ShiftModifier, "D");
  v.key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
  v.key(Qt::Key_Plus, Qt::KeypadModifier, "+");
  QWheelEvent we({10, 10}, v.w.mapToGlobal(QPointF(10, 10)), {}, {0, -120}, Qt::NoButton, Qt::ControlModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(&v.w, &we);
  std::vector<std::tuple<std::string, int, int>> got;
  // Key and wheel entries carry no coordinates, so only kind, code and modifiers are compared, in
  // order.
  for (const auto& e : v.evs) got.emplace_back(e.kind, e.a, e.shift);
  // Return, D and keypad plus also give a keypress with their character. PageUp has no text, and
  // Ctrl+Z's text is a control character, so each gives only a keydown.
  std::vector<std::tuple<std::string, int, int>> want = {
      {"keydown", 13, 0}, {"keypress", 13, 0}, {"keydown", 33, 0}, {"keydown", 68, 1}, {"keypress", 'D', 0},
      {"keydown", 90, 2}, {"keydown", 107, 0}, {"keypress", '+', 0}, {"wheel", -120, 2}};
  EXPECT_EQ(got, want);
}

TEST(CadWidget, InputModeTwoIgnoresButtonsKeysAndWheel) {
  View v;
  v.c.SetInputMode(2);
  v.mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
  v.mouse(QEvent::MouseButtonRelease, {10, 10}, Qt::LeftButton);
  v.key(Qt::Key_Escape);
  QWheelEvent we({10, 10}, v.w.mapToGlobal(QPointF(10, 10)), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(&v.w, &we);
  // Of the four inputs in mode 2, only one signal is logged: disabledClick.
  ASSERT_EQ(v.evs.size(), 1u);
  EXPECT_EQ(v.evs[0].kind, "disabled");  // the host hands the focus on
  v.c.SetInputMode(1);
  v.key(Qt::Key_Escape);
  // Back in mode 1, the same Escape reaches the host again.
  EXPECT_EQ(v.evs.back().kind, "keypress");
}

TEST(CadWidget, RubberBandFollowsTheFixedPointsToTheCursor) {
  View v;
  QColor rub(QColor::fromRgb(v.c.doc().ColorPallet(1)));
  // Palette entry 1 is the band colour.
  ASSERT_EQ(rub, QColor(255, 0, 255));
  v.c.SetFixedPoint(1, 20, 20);
  v.c.SetRubber(1);
  v.mouse(QEvent::MouseMove, {360, 40}, Qt::NoButton);  // world (180, 80)
  // A move updates the control's cursor: pixel (360, 40) is world (360 / 2, 100 - 40 / 2) = (180,
  // 80).
  EXPECT_EQ(v.c.cursor(), (Point2{180, 80}));
  QImage img = v.grab();
  // The band's colour at the world point or one pixel around it (a sloped line's rounding).
  struct Near {
    QImage* img;
    QColor operator()(double x, double y) const {
      // World to pixel doubles x, doubles and flips y against the 200-pixel height, and truncates
      // to int.
      int cx = int(x * 2), cy = int(200 - y * 2);
      QColor rub = QColor::fromRgb(qRgb(255, 0, 255));
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (img->pixelColor(cx + dx, cy + dy) == rub) return rub;
      // Off the band, the centre pixel is returned, so a failed check shows the colour actually
      // found.
      return img->pixelColor(cx, cy);
    }
  } px{&img};
  // The slope is 60 / 160, so at x = 100 the line is at 20 + 80 × 0.375 = 50.
  EXPECT_EQ(px(100, 50), rub);  // on the line from (20, 20) to (180, 80)
  EXPECT_NE(px(100, 30), rub);
  // Rectangle from fixed point 1 to the cursor.
  v.c.SetRubber(7);
  img = v.grab();
  // (100, 20) lies on the bottom edge and (180, 50) on the right edge of the rectangle (20,
  // 20)-(180, 80). (100, 50) is inside it and unfilled.
  EXPECT_EQ(px(100, 20), rub);
  EXPECT_EQ(px(180, 50), rub);
  EXPECT_NE(px(100, 50), rub);
  // Polyline through the fixed points and the cursor; the band moves with the cursor.
  v.c.SetFixedPoint(2, 20, 80);
  v.c.SetRubber(8);
  v.mouse(QEvent::MouseMove, {360, 160}, Qt::NoButton);  // world (180, 20)
  img = v.grab();
  EXPECT_EQ(px(20, 50), rub);    // fixed 1 -> fixed 2
  // From (20, 80) to the cursor at (180, 20), the band is at 80 - 80 × 60 / 160 = 50 when x = 100.
  // A closing edge back to (20, 20) would run along y = 20.
  EXPECT_EQ(px(100, 50), rub);   // fixed 2 -> cursor
  EXPECT_NE(px(100, 20), rub);   // no closing edge
  v.c.ResetRubber();
  img = v.grab();
  // ResetRubber removes the band from the next paint.
  EXPECT_NE(px(100, 50), rub);
}

TEST(CadWidget, PaintsVisibleLayersOnlyAndTracksItsSize) {
  View v;
  Document& d = v.c.doc();
  d.SetLineColor(4);
  d.SetLayerNoInfo(3, "Read", true, true, true);
  d.AddLine(10, 50, 190, 50);
  QColor ink = QColor::fromRgb(d.ColorPallet(4));
  // The line at world y = 50 crosses the centre pixel (200, 100).
  EXPECT_EQ(v.grab().pixelColor(200, 100), ink);
  d.SetLayerNoInfo(3, "Read", false, false, true);
  EXPECT_NE(v.grab().pixelColor(200, 100), ink);
  // The view's size is the control's viewport size.
  v.w.resize(300, 300);
  QResizeEvent re(QSize(300, 300), QSize(400, 200));
  // The widget is never shown, and Qt defers a hidden widget's resize event, so the event is sent
  // directly to update the control.
  QApplication::sendEvent(&v.w, &re);
  EXPECT_EQ(v.c.viewportWidth(), 300);
  EXPECT_EQ(v.c.viewportHeight(), 300);
}

TEST(CadWidget, KeptPictureFollowsEveryChangeThatShows) {
  View v;
  Document& d = v.c.doc();
  d.SetLineColor(4);
  int32_t a = d.AddLine(10, 50, 190, 50);
  auto at = [&](double x, double y) { return v.grab().pixelColor(int(x * 2), int(200 - y * 2)); };
  auto pal = [&](int i) { return QColor::fromRgb(d.ColorPallet(i)); };
  EXPECT_EQ(at(100, 50), pal(4));
  v.c.SelectElement(a);
  // A selected line is painted in palette entry 3.
  EXPECT_EQ(at(100, 50), pal(3));
  v.c.ClearSelect();
  d.SetColorPallet(4, rgb(0, 128, 0));
  // Changing palette entry 4 recolours the lines already drawn with it.
  EXPECT_EQ(at(100, 50), QColor(0, 128, 0));
  v.c.DispElement(a, 6, -1, -1);
  // DispElement repaints element a in palette entry 6.
  EXPECT_EQ(at(100, 50), pal(6));
  d.AddLine(100, 10, 100, 40);
  EXPECT_EQ(at(100, 25), pal(4));
  v.c.SetViewArea(50, 0, 250, 100);  // panned by 50: the vertical line is now 100 pixels from the left
  EXPECT_EQ(at(50, 25), pal(4));
  // World x 100 is now pixel 100. Pixel 200, the old spot, shows palette entry 0 where no line is.
  EXPECT_EQ(at(100, 25), QColor::fromRgb(d.ColorPallet(0)));
}

TEST(CadWidget, DrawLockHoldsThePictureUntilReleased) {
  View v;
  Document& d = v.c.doc();
  d.SetLineColor(4);
  QColor ink = QColor::fromRgb(d.ColorPallet(4));
  // This first grab makes the picture that the lock keeps.
  v.grab();
  v.c.SetDrawLock(true);
  d.AddLine(10, 50, 190, 50);
  EXPECT_NE(v.grab().pixelColor(200, 100), ink);  // a repaint meanwhile shows the last picture
  v.c.SetDrawLock(false);
  // Releasing the lock lets the next paint show the added line.
  EXPECT_EQ(v.grab().pixelColor(200, 100), ink);
}
