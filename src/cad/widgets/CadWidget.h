#pragma once
// The on-screen drawing view: paints a CadControl with the renderer and turns mouse, wheel and
// key events into the control's events in world coordinates.
//
//   button       1 left, 2 right (4 middle)
//   shift state  0 none, 1 Shift, 2 Ctrl, 3 both
//   key codes    the virtual-key numbers commands test (8 BS, 13 Enter, 27 Esc, 33..40 paging and
//                arrows, 46 Del, 48..57 / 65..90 digits and letters, 107 / 109 keypad + / -, ...)
//
// A zoom not seen before (a wheel step, a zoom command) is first shown from the last picture scaled
// to it, the underlays drawn anew; once the view has rested for kSettleMs the exact picture is
// painted.
//
// While the control's InputMode is 2 the view ignores buttons, keys and the wheel; a press then
// only raises disabledClick so that the host can hand the focus to the other view.
#include <QTimer>
#include <QWidget>

#include "cad/CadControl.h"
#include "cad/render/Renderer.h"

namespace cad {

class CadWidget : public QWidget {
  Q_OBJECT
 public:
  // Shows `control` (kept by the caller, must outlive the widget). The widget takes the control's
  // onRedraw to schedule its repaints.
  explicit CadWidget(CadControl& control, QWidget* parent = nullptr);
  ~CadWidget() override;

  CadControl& control() { return ctl_; }
  Renderer& renderer() { return renderer_; }
  RenderOptions& renderOptions() { return options_; }
  // World coordinates of a widget position under the current view.
  Point2 toWorld(const QPointF& pos) const;
  QPointF toWidget(double x, double y) const;

  static int shiftState(Qt::KeyboardModifiers m);
  // Virtual-key number of a Qt key (0 when it has none).
  static int virtualKey(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier);

 signals:
  // The point under the pointer in world coordinates, before any angle constraint.
  void buttonDown(int button, double x, double y, int shift);
  void buttonUp(int button, double x, double y, int shift);
  void keyPress(int ascii);
  void keyDown(int code, int shift);
  void mouseMove(double x, double y, int buttons);
  void wheel(int delta, int shift);
  void redrawRequest(int n);
  void gotFocus();
  void disabledClick();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a key for the commands

 private:
  bool disabled() const { return ctl_.InputMode() == 2; }
  void syncCursorShape();
  // The control's viewport is the widget's size, also before the first resize event arrives.
  void syncViewport() const;
  static int buttonOf(Qt::MouseButton b);

 public:
  static constexpr int kSettleMs = 40;
  static constexpr int kPrepareMs = 150;

 private:

  CadControl& ctl_;
  Renderer renderer_;
  RenderOptions options_;
  int lastCursorStyle_ = -1;
  QTimer settle_;
  QTimer prepare_;  // Renderer::prepareUnderlayPreview once the exact picture has stayed a while
  double exactScale_ = 0;   // the zoom of the last exact picture
  bool settleDue_ = false;  // the view has rested: paint it exactly
};

}  // namespace cad
