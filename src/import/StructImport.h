#pragma once
// Rooms from a structural drawing: a drawing file of our own format in which every floor lies on
// an odd layer 5, 7, … 197 named code + "_" + text (the layer below it belongs to the floor too,
// layers 0 … 3 to every floor), and every wall is a group named "8#…" holding a hidden line, the
// wall's axis, and a closed five-point polyline, its outline. The room outlines are traced on the
// wall axes and then cut back to the inner faces of the walls they overlap.
#include <string>
#include <vector>

#include "cad/Document.h"
#include "cad/Types.h"
#include "import/CadImport.h"

namespace import {

inline constexpr int kFirstFloorLayer = 5;
inline constexpr int kLastFloorLayer = 197;
inline constexpr int kCommonLayers = 4;  // layers 0 … 3 belong to every floor

struct StructFloor {
  int layer = 0;       // the floor layer (odd, 5 … 197)
  std::string code;    // the part of the layer's name before the first "_"
  std::string name;    // from "階情報.CSV" beside the file, else the code
  std::string entry;   // name + "階/" + code + "G", as the floor list shows it
};

// Loads a structural drawing (.KDR or .K6R in any case). False with `error`.
bool loadStructDrawing(const std::string& path, cad::Document& doc, std::string& error);

// Floor code of a layer name: the part before the first "_", empty when there is none.
std::string floorCode(const std::string& layerName);
// Floor name of a code from the lines of "階情報.CSV" (tab-separated: field 0 the name, field 1
// the code, at least three fields); the code itself when no line matches.
std::string floorName(const std::vector<std::string>& csvLines, const std::string& code);
// The lines of "階情報.CSV" in the folder of `drawingPath` (none when it is missing).
std::vector<std::string> floorNameLines(const std::string& drawingPath);
// The floors of the drawing: floor layers that hold elements and whose name has a "_".
std::vector<StructFloor> structFloors(const cad::Document& doc, const std::vector<std::string>& csvLines);

// True for the layers shown with floor layer `floor`: 0 … 3, the floor and the layer below it.
bool onFloor(int layer, int floor);

struct WallBand {
  std::vector<cad::Point2> pts;  // closed: the axis widened by half the wall's thickness
};

struct StructRooms {
  std::vector<std::vector<cad::Point2>> outlines;  // closed, cut back to the inner wall faces
  int axes = 0;                                    // wall axes found (duplicates left out)
  int bands = 0;                                   // walls with an axis and an outline
};

// The room outlines of floor layer `floor`: traced on the wall axes, whose boxes lie strictly
// between `minSize` and `maxSize` in width and height, then cut back by the walls they overlap
// and straightened where the cut leaves a short step. `progress` may cancel (no outlines then).
StructRooms structRooms(const cad::Document& doc, int floor, double minSize, double maxSize,
                        const Progress& progress = {}, bool* cancelled = nullptr);

// The wall band of an axis (x1, y1)-(x2, y2) and a wall outline: the axis widened on both sides by
// half the shorter of the outline's first two sides.
WallBand wallBand(cad::Point2 a, cad::Point2 b, const std::vector<cad::Point2>& outline);
// The outline less the band: the largest piece left, or the outline unchanged when the band does
// not cut it or would leave nothing.
std::vector<cad::Point2> cutBack(const std::vector<cad::Point2>& outline, const WallBand& band);
// A corner whose two neighbours both lie within 500 (sum of absolute differences) is a short step:
// it and its neighbours move to where the edges on either side of the step meet. Points closer
// than 0.001 are merged; the result is closed.
std::vector<cad::Point2> removeShortSteps(const std::vector<cad::Point2>& outline);

// Replaces the plan of `form`: the floor's elements of the structural drawing as underlay on
// "Read" (palette colour 11), one room "Room_#" + (i + 1) per outline on the floor `stair`. No
// overlap passes. On failure or cancel the plan is an empty new drawing.
PlanResult buildStructPlan(cmd::ViewWindowModel& form, const cad::Document& drawing, int floor,
                           const std::vector<std::vector<cad::Point2>>& outlines, const std::string& stair,
                           const Progress& progress = {});

}  // namespace import
