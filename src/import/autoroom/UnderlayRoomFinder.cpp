/*
 * Finds the room around a seed point. When the picture analysis returns an answer, that answer is
 * taken as it stands. Otherwise the underlay's lines, with openings up to `gap` closed, are loaded
 * into a private CadControl and traced from the seed. Both paths fill the same FoundRoom, with an
 * English and a Japanese reason.
 */
#include "import/autoroom/UnderlayRoomFinder.h"

#include "document/underlay/picture/UnderlayPicture.h"
#include "engine/layers/LayerTable.h"
#include "import/CadImport.h"
#include "import/Region.h"
#include "import/RegionLines.h"

namespace import {

FoundRoom UnderlayRoomFinder::find(cad::Point2 seed, double gap) {
  FoundRoom out;
  if (auto pic = document::findPictureRoom(doc_, seed, gap)) {
    out.ok = pic->ok;
    out.outline = std::move(pic->outline);
    out.area = pic->area;
    out.reason = document::pictureRoomReason(pic->status);
    out.reasonJa = document::pictureRoomReasonJa(pic->status);
    return out;
  }
  // The closed lines are rebuilt only on the first line search or when `gap` differs from the last
  // one; linesGap_ starts at -1, so a gap of 0 still builds them once.
  if (!lines_ || linesGap_ != gap) {
    if (!lines_) lines_ = std::make_unique<cad::CadControl>();
    std::vector<Segment> segs = Region_LineSegments(doc_, {engine::layer::Read});
    lineCount_ = int(segs.size());
    closeOpenings(segs, gap);
    Region_LoadSegments(segs, *lines_);
    linesGap_ = gap;
  }
  // lineCount_ counts the segments read before closing, so an underlay with no lines fails here
  // without tracing.
  if (lineCount_ == 0) {
    out.reason = "no underlay picture or underlay line around the seed";
    out.reasonJa = "下図がありません。";
    return out;
  }
  RegionResult r = Region_Find(*lines_, seed.x, seed.y);
  out.ok = r.ok;
  out.area = r.area;
  out.outline = std::move(r.outline);
  // The tracer closes its outline with the first point again.
  if (out.outline.size() > 1 && out.outline.front().x == out.outline.back().x &&
      out.outline.front().y == out.outline.back().y)
    out.outline.pop_back();
  out.reason = r.reason;
  // Only a failed trace gets a Japanese reason; a success leaves it empty.
  if (!r.ok) out.reasonJa = "下図の線が部屋を囲んでいません。";
  return out;
}

}  // namespace import
