#pragma once
// Building a plan from a CAD drawing: the wall lines chosen by colour, line type, width, layer,
// minimum length and window are traced into closed regions of room size; the drawing becomes the
// grey underlay of a new plan on layer "Read", every region a room "Room_#" + number, and
// overlapping rooms are settled.
//
// The steps are separate so that the import dialog can show the regions, let the user drop some,
// and only then build the plan:
//   loadCadDrawing  -> the drawing (any CAD file we read)
//   findRegions     -> region outlines, in seed order
//   buildPlan       -> the plan document with underlay and rooms
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "cad/Types.h"
#include "import/RegionLines.h"
#include "import/RoomChoice.h"

namespace cmd {
class ViewWindowModel;
}

namespace import {

constexpr double kDefaultMinWidth = 400;
constexpr double kDefaultMaxGap = 1800;
// Room box limits that take every room: smaller than any room (wall thicknesses and gaps stay
// out), and a kilometre.
constexpr double kDefaultSizeMin = 100, kDefaultSizeMax = 1000000;

// Which lines are walls. Empty lists do not filter.
struct WallFilter {
  std::vector<int> colors;       // colour numbers 0..31
  std::vector<int> lineTypes;    // line-type indices
  std::vector<int> widths;       // line widths; 0 and 1 stand for each other
  std::vector<std::string> layers;  // layer names, compared without regard to case
  double minLength = 0;          // a wall line is longer than this (drawing units)
  bool useWindow = false;        // only lines inside the window (x1, y1)-(x2, y2)
  double wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
  // Box limits of a room (strict): min < width < max, min < height < max.
  double widthMin = 0, widthMax = 0, heightMin = 0, heightMax = 0;
  // The narrowest room: the largest circle inside a room is at least this wide (drawing units).
  // Keeps a closet of 600, leaves out the body of a wall of 200 between its face lines.
  double minWidth = kDefaultMinWidth;
  // Openings (doors, windows) up to this wide between wall ends that face each other are closed
  // (closeOpenings); 0 closes none.
  double maxGap = kDefaultMaxGap;
  // Flooring, tatami and hatching lines (JointLines.h) are left out of the tracing.
  bool dropJoints = true;
};

// Progress in percent; returning false cancels.
using Progress = std::function<bool(int percent)>;

// Loads a DXF, JWW, JWC, SFC or P21 file (extension in any case). Polylines are taken apart
// into their edges for the wall search (the polyline itself stays). False with `error`.
bool loadCadDrawing(const std::string& path, cad::Document& doc, std::string& error);

struct Regions {
  std::vector<std::vector<cad::Point2>> outlines;  // the rooms; closed: last point = first
  std::vector<DroppedRegion> dropped;              // every other region traced, with the reason
  int wallLines = 0;      // lines that passed the filter
  int traced = 0;         // seeds that gave a closed region around themselves
  int outOfSize = 0;      // regions outside the size limits
  int narrow = 0;         // regions narrower than the minimum width
  int surrounding = 0;    // regions round others: the outside of a building, a sheet frame
  int openingsClosed = 0; // wall lines carried across an opening (see closeOpenings)
  int jointLines = 0;     // flooring, tatami and hatching lines left out (JointLines.h)
  std::vector<std::string> unknownLayers;  // filter layers the drawing does not have
  bool cancelled = false;
};

// The wall lines (line elements and polyline edges on visible layers, auxiliary lines left out)
// that pass the filter, as segments.
std::vector<std::pair<cad::Point2, cad::Point2>> wallLines(const cad::Document& doc, const WallFilter& f,
                                                           std::vector<std::string>* unknownLayers = nullptr);

// Area of a closed outline (drawing units squared).
double outlineArea(const std::vector<cad::Point2>& outline);
// A point well inside a closed outline, for its label: of the middles of the stretches inside it
// along nine lines across, the one furthest from its edges (an L or a U gets its point in an arm).
cad::Point2 outlineLabelPoint(const std::vector<cad::Point2>& outline);

// Door and window openings: a wall line whose end is a wall's end (no line goes on through it;
// only short lines, jambs across a wall drawn as two lines, end there) is carried on to the
// nearest end of a line further along its own line, at most `maxGap` away, when that end is a
// wall's end too and no line crosses the gap between them (a line across it makes it a passage).
// Window symbols drawn between the jambs lie inside the wall and do not cross the gap. Works on
// the lines as the tracer sees them (collinear pieces joined); returns the number of line ends
// carried on (each side of an opening counts). `maxGap` 0 closes nothing.
int closeOpenings(std::vector<Segment>& segs, double maxGap = kDefaultMaxGap);

// The junctions a room's outline may have: every line can give a room two corners, and the walk
// stays bounded on drawings that are not plans (at least the tracer's own 101, at most 4000).
int importMaxSteps(size_t lines);

// The seeds of the regions round the lines of a scratch drawing (Region_LoadSegments): 10 units
// below the middle of every piece of a line between its crossings that runs more than 10 across.
std::vector<cad::Point2> regionSeeds(const cad::Document& lines);

// Traces the regions round the wall lines, joint lines left out (JointLines.h) and openings closed,
// each once (RegionSeeds.h): a region is taken when it
// contains its seed and is not a taken one again (box within 10 round the same seed); which of
// them are rooms is decided as RoomChoice.h describes.
Regions findRegions(const cad::Document& doc, const WallFilter& f, const Progress& progress = {});

struct PlanResult {
  bool ok = false;
  std::string error;
  int rooms = 0;          // rooms created
  std::vector<size_t> notMade;  // outlines the plan could not take as rooms
  int overlapChanges = 0; // rooms deleted or joined by the overlap passes
  bool cancelled = false;
};

// Replaces the plan of `form` by a new one: `cadPath` as grey underlay on "Read", one room
// "Room_#" + (i + 1) per outline on the floor `stair`, then the overlap passes. On failure or
// cancel the plan is an empty new drawing again.
PlanResult buildPlan(cmd::ViewWindowModel& form, const std::string& cadPath,
                     const std::vector<std::vector<cad::Point2>>& outlines, const std::string& stair,
                     const Progress& progress = {});

// The same with the underlay placed by `place` (false with a message), and the overlap passes
// only when `settle`. The passes never delete or join the rooms made here: their regions do not
// cross, and which regions inside others are rooms was settled when they were found; the passes
// only settle rooms the plan holds besides them.
using PlaceUnderlay = std::function<bool(cmd::ViewWindowModel& form, std::string& error)>;
PlanResult buildPlanWith(cmd::ViewWindowModel& form, const PlaceUnderlay& place,
                         const std::vector<std::vector<cad::Point2>>& outlines, const std::string& stair,
                         bool settle, const Progress& progress = {});

// Rooms added one after another into a new plan, with nothing else changing it meanwhile: each
// takes the number after the last one's, and the layer order is restored once after the last
// (area::Din_SetLayerOrder) instead of after each, so that a batch costs in proportion to its size.
struct RoomBatch {
  int32_t lastNumber = 0;  // number of the last room added (0 before the first)
  std::set<std::string> groups;  // the rooms added
};

// Adds one room from a closed outline to the plan of `form` (current layer "Room", new group,
// outline with edge numbers, formulas, label, record). False when nothing was added.
bool addRoomFromOutline(cmd::ViewWindowModel& form, const std::vector<cad::Point2>& outline,
                        const std::string& name, const std::string& stair, RoomBatch* batch = nullptr);

}  // namespace import
