#pragma once
// The room around a point of the underlay, whatever the underlay is: on a raster or PDF picture
// the picture analysis (document/underlay/picture), elsewhere the region tracer over the visible
// lines of the underlay layer "Read", with door and window openings between facing wall ends
// closed as the CAD import closes them (closeOpenings). Shared by command 80 and `norv-cli fill`.
#include <memory>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "cad/Document.h"

namespace import {

struct FoundRoom {
  bool ok = false;
  std::vector<cad::Point2> outline;  // corners, not closed
  double area = 0;                   // drawing units squared
  std::string reason;                // why not, in English
  std::string reasonJa;              // why not, for the message line
};

class UnderlayRoomFinder {
 public:
  explicit UnderlayRoomFinder(const cad::Document& doc) : doc_(doc) {}
  // `gap`: widest door opening closed, in drawing units (0 closes none).
  FoundRoom find(cad::Point2 seed, double gap);

 private:
  const cad::Document& doc_;
  // The underlay's lines with their openings closed, read at the first CAD search and again when
  // the door width changes.
  std::unique_ptr<cad::CadControl> lines_;
  double linesGap_ = -1;
  int lineCount_ = 0;
};

}  // namespace import
