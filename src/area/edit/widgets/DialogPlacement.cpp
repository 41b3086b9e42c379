/*
 * Positions Qt dialogs in one of three ways: to the right of the active modal dialog, to the right
 * of a named control found in the open windows, or at a position saved earlier. Restore and save
 * both build a FormState keyed by caption and control name. They pass it to IO_FormData with a
 * direction flag (true reads, false writes), the last command number and the primary screen's
 * available size.
 */
#include "area/edit/widgets/DialogPlacement.h"

#include <QApplication>
#include <algorithm>
#include <QScreen>
#include <QWidget>

#include "document/settings/FormData.h"
#include "engine/cmd/Shell.h"

namespace area {

namespace {
// Without a shell, the command number passed to IO_FormData is 0.
int lastCommand() { return cmd::hasShell() ? cmd::CmdLastNo() : 0; }

// With no primary screen, the fields keep their default ScreenInfo values.
document::ScreenInfo screenInfo() {
  document::ScreenInfo s;
  if (const QScreen* screen = QApplication::primaryScreen()) {
    s.screenWidth = screen->availableGeometry().width();
    s.screenHeight = screen->availableGeometry().height();
  }
  return s;
}
}  // namespace

void placeBesideActiveDialog(QWidget* w) {
  const QWidget* owner = QApplication::activeModalWidget();
  // Skips the move when w is itself the modal dialog, so it is never placed beside itself.
  if (!owner || owner == w) return;
  const QRect g = owner->frameGeometry();
  // QRect::right() is left + width - 1, hence the + 1: a frame at x 100 that is 400 wide has right
  // 499, and w moves to x 500.
  w->move(g.right() + 1, g.top());
}

bool placeBesideControl(QWidget* w, const std::string& control) {
  const QString name = QString::fromStdString(control);
  const QWidget* anchor = nullptr;
  // The modal dialog is searched first; the loop below runs only when it has no such control and
  // stops at the first shown window that does.
  if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != w)
    anchor = modal->findChild<QWidget*>(name);
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    if (anchor) break;
    if (top != w && top->isVisible()) anchor = top->findChild<QWidget*>(name);
  }
  if (!anchor) return false;
  QPoint at = anchor->mapToGlobal(QPoint(anchor->width(), 0));
  const QScreen* screen = anchor->screen();
  if (screen) {
    const QRect avail = screen->availableGeometry();
    const QSize size = w->frameGeometry().size();
    // Clamps so the whole frame stays on screen. With avail.left 0, avail.right 1919, a width of
    // 300 and a wanted x of 1800, x becomes 1620; a window wider than the screen ends at
    // avail.left, because the max is applied last.
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() + 1 - size.width())));
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() + 1 - size.height())));
  }
  w->move(at);
  return true;
}

void restoreFormPosition(QWidget* w, const std::string& caption, const std::string& name) {
  document::FormState st;
  st.caption = caption;
  st.name = name;
  document::IO_FormData(true, st, lastCommand(), screenInfo());
  // A form never saved reads back zero size, so the widget stays where it was.
  if (st.width > 0 && st.height > 0) w->move(st.left, st.top);
}

void saveFormPosition(const QWidget* w, const std::string& caption, const std::string& name) {
  document::FormState st;
  st.caption = caption;
  st.name = name;
  st.left = w->x();
  st.top = w->y();
  st.width = w->width();
  st.height = w->height();
  document::IO_FormData(false, st, lastCommand(), screenInfo());
}

}  // namespace area
