#pragma once
// The corners of a traced item as the corner editing (command 81) sees them: the item's edges as
// segments from corner to corner, straight or arcs (by bulge), and the changes a corner can
// undergo. Outlines (rooms, area items) hold their edges in edge order, each piece a closed
// chain; runs (lengths, line items) are any set of segments whose shared end points are corners.
//
// An arc keeps its bulge (the angle it sweeps) when a corner at its end moves, so it stays the
// same kind of arc between the new ends; a corner inserted on an arc splits it on its circle.
#include <cstddef>
#include <optional>
#include <vector>

#include "cad/Geometry.h"

namespace area {

// Corners closer than this (drawing units) are one corner.
inline constexpr double kCornerTol = 0.01;

struct CornerSeg {
  cad::Point2 a, b;
  double bulge = 0;  // tan(sweep / 4), counter-clockwise from a to b positive; 0 straight
};
using CornerSegs = std::vector<CornerSeg>;

bool sameCorner(cad::Point2 p, cad::Point2 q);
// The same edge, run either way.
bool sameSeg(const CornerSeg& s, const CornerSeg& t);
// The segment of a line or arc element (nullopt for other elements).
std::optional<CornerSeg> segOfElement(const cad::Element& e);
// The point halfway along the arc (the chord's midpoint for a straight segment).
cad::Point2 segMiddle(const CornerSeg& s);
// Nearest point of the segment to p.
cad::Point2 nearestOnSeg(const CornerSeg& s, cad::Point2 p);
// The distinct end points of the segments, in order of first appearance.
std::vector<cad::Point2> segCorners(const CornerSegs& segs);

// Turns segments given in edge order so that each one starts where the one before it ends, the
// first one towards the second (lines of an outline may be drawn either way, arcs run counter-
// clockwise). Chains that close on themselves are kept apart: each piece is turned on its own.
void orientChains(CornerSegs& segs);
// The closed pieces of segments in edge order (oriented): each runs from its first segment to the
// one that ends at its start. Empty when the segments do not close up this way.
std::vector<CornerSegs> closedPieces(const CornerSegs& segs);
cad::Path pathOfPiece(const CornerSegs& piece);

// ---- changes ---------------------------------------------------------------------------------------
// Every end point at `from` goes to `to`. False when no end point lies at `from`.
bool moveCorner(CornerSegs& segs, cad::Point2 from, cad::Point2 to);
// Splits segment i at the point of it nearest to p (an arc into two arcs on its circle); the new
// corner is returned. nullopt when that point is (nearly) an end of the segment.
std::optional<cad::Point2> insertCorner(CornerSegs& segs, size_t i, cad::Point2 p);
// Removes the corner at p: its two segments become one from their far ends (one arc when both lie
// on one circle, a line otherwise); a corner with one segment (the end of a run) takes that
// segment with it. False when the corner has more than two segments, or when the two segments
// would fold onto each other (their far ends meet).
bool deleteCorner(CornerSegs& segs, cad::Point2 p);
// A corner that lies on the straight line between its two straight neighbours, within the chord,
// is no corner: it is removed (true when it was).
bool dropStraightCorner(CornerSegs& segs, cad::Point2 p);
// Corners of the connected run (or piece) that holds p.
size_t cornersOfRunAt(const CornerSegs& segs, cad::Point2 p);

// Four straight edges, axis-parallel, opposite edges equal: true with the extents.
bool isAxisRectangle(const CornerSegs& piece, double x[2], double y[2]);

}  // namespace area
