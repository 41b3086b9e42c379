/*
 * Shows a CadControl through a Renderer and passes its input on as signals for the host, with
 * positions in world coordinates and buttons, modifiers and keys as small integer codes. Before
 * any mapping or paint, the control's viewport size is set to the widget's, so the picture and the
 * pointer agree. Mouse presses and moves also push the cursor into the control. While the zoom
 * keeps changing, paints show a scaled preview. The single-shot timer settle_ forces an exact
 * frame once the steps stop. The timer prepare_ readies the next preview after an exact frame has
 * rested.
 */
#include "cad/widgets/CadWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace cad {

CadWidget::CadWidget(CadControl& control, QWidget* parent) : QWidget(parent), ctl_(control) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Qt skips erasing before paintEvent, so each paint has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Crisp one-pixel lines on screen, and the fast path for them.
  options_.antialias = false;
  ctl_.setViewportSize(std::max(1, width()), std::max(1, height()));
  // Any redraw the control asks for becomes a queued repaint; the destructor clears this so the
  // control never calls a destroyed widget.
  ctl_.onRedraw = [this] { update(); };
  syncCursorShape();
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  // Makes the next paint exact even though its scale still differs from exactScale_.
  connect(&settle_, &QTimer::timeout, this, [this] {
    settleDue_ = true;
    update();
  });
  // Ready for the next wheel step once the view rests at an exact picture (not between the frames
  // of a pan, each of which is exact).
  prepare_.setSingleShot(true);
  prepare_.setInterval(kPrepareMs);
  connect(&prepare_, &QTimer::timeout, this, [this] { renderer_.prepareUnderlayPreview(ctl_, options_); });
}

CadWidget::~CadWidget() { ctl_.onRedraw = nullptr; }

// Works through the control reference, so it may resize the viewport from const mapping calls.
void CadWidget::syncViewport() const {
  int w = std::max(1, width()), h = std::max(1, height());
  if (ctl_.viewportWidth() != w || ctl_.viewportHeight() != h) ctl_.setViewportSize(w, h);
}

Point2 CadWidget::toWorld(const QPointF& pos) const {
  syncViewport();
  return ViewTransform::of(ctl_).toWorld(pos);
}

QPointF CadWidget::toWidget(double x, double y) const {
  syncViewport();
  return ViewTransform::of(ctl_).toPixel(x, y);
}

// Bit values: Shift 1, Control 2; Ctrl+Shift gives 3.
int CadWidget::shiftState(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0);
}

// The same bits that mouseMoveEvent packs into its buttons mask; other buttons give 0 and are
// ignored.
int CadWidget::buttonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Example: F5 gives 112 + 4 = 116, and keypad 7 gives 96 + 7 = 103. Keys not listed give 0, and
// keyPressEvent then emits no keyDown.
int CadWidget::virtualKey(int k, Qt::KeyboardModifiers m) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return (m & Qt::KeypadModifier) ? 96 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  switch (k) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return (m & Qt::KeypadModifier) ? 106 : 0;
    case Qt::Key_Plus: return (m & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus: return (m & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period: return (m & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash: return (m & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_Comma: return 188;
    default: return 0;
  }
}

void CadWidget::syncCursorShape() {
  int s = disabled() ? 0 : ctl_.CursorStyle();
  // Only a changed style reaches setCursor.
  if (s == lastCursorStyle_) return;
  lastCursorStyle_ = s;
  // 0 an arrow (no input), 2 the cross hair of normal input, larger values wait for a pick.
  setCursor(s == 0 ? Qt::ArrowCursor : s == 2 ? Qt::CrossCursor : Qt::PointingHandCursor);
}

void CadWidget::paintEvent(QPaintEvent*) {
  syncCursorShape();
  syncViewport();
  QPainter p(this);
  const double scale = ViewTransform::of(ctl_).pixelsPerUnit();
  // Example: after an exact frame at 2.0 pixels per unit, a wheel step to 2.4 paints a preview,
  // until settle_ fires and sets settleDue_.
  options_.preview = exactScale_ != 0 && scale != exactScale_ && !settleDue_;
  renderer_.paint(p, ctl_, size(), options_);
  // Reset so that prepareUnderlayPreview, which reads options_, sees no preview.
  options_.preview = false;
  if (renderer_.lastPaintExact()) {
    exactScale_ = scale;
    settleDue_ = false;
    settle_.stop();
    prepare_.start();
  } else {
    settle_.start();  // restarted by every step while the zoom keeps changing
  }
}

void CadWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  ctl_.setViewportSize(std::max(1, width()), std::max(1, height()));
  // The viewport is set before update, so the repaint and the pointer mapping use the new size.
  emit redrawRequest(1);
  update();
}

void CadWidget::mousePressEvent(QMouseEvent* e) {
  // A press on a disabled widget only reports disabledClick, without focus or a cursor move.
  if (disabled()) {
    emit disabledClick();
    return;
  }
  setFocus(Qt::MouseFocusReason);
  int b = buttonOf(e->button());
  if (!b) return;
  Point2 w = toWorld(e->position());
  // Sets the control's cursor before the signal, so handlers of buttonDown see it at the press.
  ctl_.setCursor(w.x, w.y);
  // The host applies the angle constraint to the point (the same way for every source of clicks).
  emit buttonDown(b, w.x, w.y, shiftState(e->modifiers()));
}

void CadWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (disabled()) return;
  int b = buttonOf(e->button());
  if (!b) return;
  Point2 w = toWorld(e->position());
  emit buttonUp(b, w.x, w.y, shiftState(e->modifiers()));
}

void CadWidget::mouseMoveEvent(QMouseEvent* e) {
  // Has no disabled check, so the control's cursor follows the pointer even then.
  Point2 w = toWorld(e->position());
  // The rubber band and drag ghost end at the constrained cursor (CadControl applies it).
  ctl_.setCursor(w.x, w.y);
  int buttons = (e->buttons() & Qt::LeftButton ? 1 : 0) | (e->buttons() & Qt::RightButton ? 2 : 0) |
                (e->buttons() & Qt::MiddleButton ? 4 : 0);
  emit mouseMove(w.x, w.y, buttons);
}

void CadWidget::wheelEvent(QWheelEvent* e) {
  e->accept();
  if (disabled()) return;
  int delta = e->angleDelta().y();
  // The vertical step is used first; the horizontal one is used only when there is no vertical
  // step.
  if (delta == 0) delta = e->angleDelta().x();
  if (delta == 0) return;
  emit wheel(delta, shiftState(e->modifiers()));
}

void CadWidget::keyPressEvent(QKeyEvent* e) {
  if (disabled()) return;
  int shift = shiftState(e->modifiers());
  int code = virtualKey(e->key(), e->modifiers());
  if (code) emit keyDown(code, shift);
  // Key press: the character typed (Enter 13, Backspace 8, Esc 27 as the platform reports them).
  int ascii = 0;
  // Characters typed with Control are skipped: Ctrl+C emits keyDown 67 but no keyPress.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ascii = 13;
  else if (e->key() == Qt::Key_Backspace) ascii = 8;
  else if (e->key() == Qt::Key_Escape) ascii = 27;
  else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32 && !(e->modifiers() & Qt::ControlModifier))
    ascii = e->text().at(0).unicode();
  if (ascii) emit keyPress(ascii);
  // Accepted whether or not any code was emitted.
  e->accept();
}

void CadWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  emit gotFocus();
}

}  // namespace cad
