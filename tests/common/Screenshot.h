#pragma once
// Pictures of widgets for looking at by eye: saved only when NORV_SCREENSHOT_DIR names a folder.
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace testutil {

inline void keepPicture(QWidget& w, const char* name) {
  if (const char* dir = std::getenv("NORV_SCREENSHOT_DIR")) w.grab().save(QString(dir) + "/" + name);
}

}  // namespace testutil
