#pragma once
// Closed-region tracing over loose lines: from a seed point, the outline of the smallest region
// of lines around it. The walk starts on the line nearest to the seed, goes from junction to
// junction keeping the seed on its left and taking the sharpest left turn at each junction, and
// ends when it comes back to the start line. Only line elements take part.
//
// The tracer works in a scratch control (RegionLines.h fills one from any drawing). Start lines
// and junctions come from window queries of the engine's spatial index, looking outwards from the
// seed or the current junction in growing windows, so a step costs about the same in a plan of ten
// lines or of a hundred thousand.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/CadControl.h"

namespace import {

// Tolerances of the walk, as sums of absolute coordinate differences (drawing units).
constexpr double kRegionJunctionTol = 0.05;  // a junction this near a visited one is not used again
constexpr double kRegionEndTol = 0.01;       // a junction this near a line's end is at that end
constexpr int kRegionMaxSteps = 101;         // the walk gives up after this many junctions
constexpr int kRegionStartLines = 8;         // start lines tried before a trace gives up

// The start line: the nearest line (by the sum of absolute differences to the seed's foot point)
// found by a vertical and then a horizontal probe through the seed; the vertical one wins ties.
// Lines in `skip` are not taken.
bool Region_FindStartLine(cad::CadControl& cb, double x, double y, int32_t& elm,
                          const std::vector<int32_t>& skip = {});

// Distance from (x, y) to the junction (px, py) on the current line, and the junction's side of
// the direction of travel: 0 to the left (or straight ahead), 1 to the right.
bool Region_StepInfo(cad::CadControl& cb, int32_t line, double x, double y, double px, double py,
                     cad::Point2 dir, double& dist, int& side);

// Turn measure of the candidate line at the junction (px, py): the signed angle (degrees,
// counter-clockwise positive) from the arriving direction to the candidate's direction away from
// the junction; for a line that goes on both sides, the larger of the two. The walk itself counts
// only the directions that lead to another junction and passes over lines that lead nowhere.
double Region_TurnAngle(cad::CadControl& cb, cad::Point2 dir, double px, double py, int32_t line);

// One step of the walk from (x, y) on `line` in direction `dir`: the junction to go to and the
// line to continue on. `pts` receives the step's points (the start point, then the junction).
// Lines in `deadEnds` are not taken.
bool Region_NextStep(cad::CadControl& cb, const std::vector<cad::Point2>& visited, int32_t line, double x,
                     double y, cad::Point2 dir, int32_t& next, std::vector<cad::Point2>& pts,
                     const std::vector<int32_t>& deadEnds = {});

// The crossings along the lines of one scratch control, kept once looked up for the walks that
// follow: the import walks thousands of times over the same lines, and most of a walk's time
// would go into finding the same junctions again. Valid while the control's lines do not change.
class RegionCache {
 public:
  struct Along {
    cad::Point2 from, to;  // the part of the line looked along, from a junction towards an end
    std::vector<std::pair<int32_t, cad::Point2>> crossings;  // (line, point), in the order met
    // The crossings met in window i end at windowEnd[i]: a window reaches 8 times as far as the one
    // before it, so a line of any length takes at most 14.
    std::array<uint32_t, 14> windowEnd{};
    uint8_t windows = 0;  // windows looked up
    bool whole = false;   // the last window looked up reaches the end
  };
  // The parts looked along on a line, made on first use. A line has a few junctions, so the parts
  // are found by looking through its own list.
  Along& along(int32_t line, cad::Point2 from, cad::Point2 to);

 private:
  std::vector<std::vector<Along>> byLine_;
};

// Why a trace gave no region.
enum class RegionStatus {
  Closed,       // the outline came back to its start line
  Unclosed,     // the walk ran out of steps; the outline is what it reached
  NoLine,       // no line above, below, left or right of the seed
  SeedOnLine,   // the seed lies on a line: the side to walk on is undefined
  Gap,          // the walk found no junction to go on to (an opening in the lines)
};

struct RegionTrace {
  RegionStatus status = RegionStatus::NoLine;
  std::vector<cad::Point2> outline;  // closed: the first and last points are equal
  // Every step of the walk, those taken back at dead ends too, as pairs of points (from, to).
  // The walk goes round one region and keeps it on its left at every step.
  std::vector<cad::Point2> walked;
  int steps = 0;  // junctions of the walk when it ended
};

// The walk with its outcome. The outline is kept for Closed and Unclosed. When the walk from the
// nearest line does not close round the seed (that line is loose, or belongs to a fitting beside
// the seed), the next nearest lines are tried, a few at most; the first outline round the seed
// wins, otherwise the outcome of the first walk is given.
//
// A line that leads nowhere (a wall stub or a line that ends inside the room, whose only junction
// is the one the walk came in by) is a dead end: the walk steps back, leaves that line out and
// chooses again, so that such lines do not hide the room around them. Every line is left out at
// most once, so the walk stays bounded.
//
// The import traces from seeds beside the lines, whose nearest line is their own, and every
// region from some seed: it tries one start line only (`startLines`), and keeps the crossings it
// looks up for the next walks in `cache`; the walks are the same with or without it.
RegionTrace Region_TraceDetail(cad::CadControl& cb, double x, double y, int maxSteps = kRegionMaxSteps,
                               int startLines = kRegionStartLines, RegionCache* cache = nullptr);

// The main entry: true with the outline (n points, first and last equal) when a region was
// traced, closed or cut off after the last step (callers keep outlines that contain their seed).
bool Region_Trace(cad::CadControl& cb, double x, double y, int& n, std::vector<double>& xs,
                  std::vector<double>& ys);

// The outline of the closed region that contains the seed, or the reason there is none.
struct RegionResult {
  bool ok = false;
  std::vector<cad::Point2> outline;
  double area = 0;  // drawing units squared
  std::string reason;
};
RegionResult Region_Find(cad::CadControl& cb, double x, double y);

}  // namespace import
