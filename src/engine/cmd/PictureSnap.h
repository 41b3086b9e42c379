#pragma once
// Ctrl+click snapping onto what an underlay picture shows (its wall corners and faces). The
// analysis of pictures lives above the engine; the document library plugs it in here.
#include <functional>

#include "cad/Document.h"

namespace cmd {

// (document, x, y, radius in drawing units, snapped x, snapped y) -> whether there was a snap.
using PictureSnap = std::function<bool(const cad::Document&, double, double, double, double&, double&)>;
void setPictureSnap(PictureSnap snap);
bool snapToPicture(const cad::Document& doc, double x, double y, double radius, double& outX, double& outY);

}  // namespace cmd
