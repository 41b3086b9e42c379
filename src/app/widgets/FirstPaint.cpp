#include "app/widgets/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <cstdio>

#include "cad/widgets/CadWidget.h"

namespace app {

FirstPaintProbe::FirstPaintProbe(const QElapsedTimer& started) : started_(started) {
  qApp->installEventFilter(this);
}

bool FirstPaintProbe::requested() {
  return qEnvironmentVariableIsSet("NORV_FIRST_PAINT") || qEnvironmentVariableIsSet("NORV_SCREENSHOT");
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
  if (done_ || event->type() != QEvent::Paint) return false;
  auto* view = qobject_cast<cad::CadWidget*>(watched);
  if (!view || !view->isVisible() || view->control().doc().elementCount() == 0) return false;
  done_ = true;
  // The paint runs after this filter returns; the next turn of the event loop comes after it.
  // That may be while the drawing is opened, before the main event loop runs, where a request to
  // quit would be lost: it is repeated until the loop takes it.
  QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(view->window())] {
    if (qEnvironmentVariableIsSet("NORV_FIRST_PAINT")) {
      std::printf("first-paint-ms %lld\n", static_cast<long long>(started_.elapsed()));
      std::fflush(stdout);
    }
    // The window as it shows, drawn by the widgets themselves (no screen capture needed).
    const QString shot = qEnvironmentVariable("NORV_SCREENSHOT");
    if (!shot.isEmpty() && window && !window->grab().save(shot)) std::fprintf(stderr, "norv: cannot write %s\n", qPrintable(shot));
    auto* quit = new QTimer(this);
    connect(quit, &QTimer::timeout, [] { QCoreApplication::exit(0); });
    quit->start(10);
  });
  return false;
}

}  // namespace app
