#pragma once
// Rooms and wall snaps found in the underlay pictures of a drawing (raster and PDF underlays), in
// drawing coordinates. The analysis of a picture (PictureWalls) is built at the first question
// about it and kept while the picture lives; it is dropped with the picture, or rebuilt when the
// door width in pixels changes (another door width, or a new scale calibration).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "cad/RasterImage.h"
#include "document/underlay/picture/PictureWalls.h"

namespace document {

// A placed picture: the drawing point of its top-left corner and the drawing vector of one pixel
// to the right and one pixel down (any affine placement: calibration scales it, rotation turns it).
struct PlacedPicture {
  int32_t element = 0;
  std::shared_ptr<const cad::RasterImage> image;
  cad::Point2 origin, right, down;
  cad::Point2 toDrawing(PixelPoint p) const;
  PixelPoint toPixels(cad::Point2 p) const;
  // Drawing units per pixel (the mean of both axes).
  double unitsPerPixel() const;
};

// The visible underlay pictures, back to front.
std::vector<PlacedPicture> visiblePictures(const cad::Document& doc);
// The visible underlay picture under the point, the front one where several overlap.
std::optional<PlacedPicture> pictureAt(const cad::Document& doc, cad::Point2 p);

// Widest door opening closed by the room search, in millimetres: System.Ini [AutoArea] "DoorGap"
// (100..5000; 1000 when missing or not such a number).
double autoAreaDoorGap();

// The analysis of the picture for doors up to `gap` drawing units wide; nullptr when the picture
// cannot be decoded.
std::shared_ptr<const PictureWalls> pictureWalls(const PlacedPicture& pic, double gap);
// Analyses kept at present, and their bytes (for the benchmarks and tests of their upkeep).
size_t keptPictureAnalyses(size_t* bytes = nullptr);

// The room around a drawing point, found on the picture under it.
struct UnderlayRoom {
  bool ok = false;
  std::vector<cad::Point2> outline;  // corners in drawing coordinates, not closed
  double area = 0;                   // drawing units squared
  PictureRoomStatus status = PictureRoomStatus::OutsidePicture;
};
// nullopt when no picture lies under the point (the caller may try the CAD lines).
std::optional<UnderlayRoom> findPictureRoom(const cad::Document& doc, cad::Point2 seed, double gap);
// Why a room was not found, in English (the command-line tools) or in Japanese (the window).
std::string pictureRoomReason(PictureRoomStatus s);
std::string pictureRoomReasonJa(PictureRoomStatus s);

// The wall corner or face of the picture under `p` within `radius` drawing units, for Ctrl+click
// snapping; false where there is none (or no picture).
bool snapToPictureWalls(const cad::Document& doc, double x, double y, double radius, double& outX, double& outY);

}  // namespace document
