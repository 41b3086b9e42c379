/*
 * Keeps one process-wide snapping function in a static; snapToPicture reports no snap until
 * setPictureSnap installs a non-empty one.
 */
#include "engine/cmd/PictureSnap.h"

namespace cmd {

namespace {
PictureSnap& current() {
  static PictureSnap s;
  return s;
}
}  // namespace

void setPictureSnap(PictureSnap snap) { current() = std::move(snap); }

bool snapToPicture(const cad::Document& doc, double x, double y, double radius, double& outX, double& outY) {
  return current() && current()(doc, x, y, radius, outX, outY);
}

}  // namespace cmd
