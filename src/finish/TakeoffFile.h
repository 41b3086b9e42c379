#pragma once
// The takeoff data file "TAVData" + drawing name + ".dat" beside the drawing, read by the
// downstream estimating program: one tab-separated line per room ("H") followed by the lines of
// its takeoff items ("D"), code page 932 with CR LF, numbers in their shortest decimal form.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "finish/FinishMaster.h"

namespace cmd {
class ViewWindowModel;
}

namespace finish {

// Room line of the room whose group element is nElm, read from the document of `view` (the plan,
// or the elevation view while the finish takeoff serves it). Empty (and a diagnostic) when the
// element or its record cannot be read.
std::string Gather_SetHeaderLine(const cad::CadControl& view, int32_t nElm);
// Item line of the takeoff item whose group element is nElm. The value kind comes from the
// finish table's row of the item's part and finish codes (1 length, 2 and 3 area, else count).
std::string Gather_SetItemLine(const cad::CadControl& view, int32_t nElm, const FinishMaster& master);
// Four straight outline edges, opposite edges matching (within 0.1): true with the extents.
bool Gather_IsRectRoom(const cad::CadControl& view, const std::string& cGroup, double& dWidth, double& dDepth);

// Every line of the file (UTF-8, without line ends): rooms in layer order, each followed by its
// items sorted by part code and finish code.
std::vector<std::string> takeoffLines(const cad::CadControl& view, const FinishMaster& master);
std::vector<std::string> takeoffLines(const cad::CadControl& view, const std::vector<std::string>& masterLines);
// The file's bytes: code page 932, each line ended by CR LF. False (with `error`) when a text has
// no code page 932 form.
bool takeoffBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error);

// "TAVData" + name + ".dat" for a plain drawing name (no separators, not "." or ".."); empty
// otherwise.
std::string takeoffFileName(const std::string& drawingName);
// Writes the file for the document of `view` to `path` atomically: a reader sees the old file or
// the whole new one. False with `error` on any failure.
bool writeTakeoffData(const cad::CadControl& view, const std::vector<std::string>& masterLines,
                      const std::string& path, std::string& error);

// Writes the file of the open drawing beside it (nothing to do while the drawing has no file).
// A failure is told to the user and returns false.
bool Gather_CalcFileOut(cmd::ViewWindowModel& form, const cad::CadControl& view);

// Shortest decimal text of a number (at most 15 significant digits, no exponent for ordinary
// magnitudes): 3600 -> "3600", 12.5 -> "12.5", 0.1 + 0.2 -> "0.3".
std::string shortestNumber(double v);

}  // namespace finish
