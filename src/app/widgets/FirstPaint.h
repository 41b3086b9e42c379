#pragma once
// A measuring mode for start-up speed: with the environment variable NORV_FIRST_PAINT set, the
// program prints "first-paint-ms N" on standard output once a drawing view has finished painting
// a picture of an open drawing (N: milliseconds since `started`), then quits. The paint is
// synchronous, underlay included, so the picture printed for is the complete one. With
// NORV_SCREENSHOT=FILE.png it writes the main window's picture to that file instead (then quits).
#include <QElapsedTimer>
#include <QObject>

namespace app {

class FirstPaintProbe : public QObject {
 public:
  // Watches every drawing view of the application; `started` runs from the start of main().
  explicit FirstPaintProbe(const QElapsedTimer& started);
  static bool requested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const QElapsedTimer& started_;
  bool done_ = false;
};

}  // namespace app
