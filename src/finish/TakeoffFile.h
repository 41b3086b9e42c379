#pragma once
// The takeoff data file "TAVData" + drawing name + ".dat" beside the drawing, read by the
// downstream estimating program: one tab-separated line per room ("H") followed by the lines of
// its takeoff items ("D"), code page 932 with CR LF, numbers in their shortest decimal form.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/TakeoffRecords.h"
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
// An item whose codes have no row keeps the formula it was measured with: the count of marks on
// the layer "Part", else the formula it holds (a length item's first), never a count of 0 in
// place of a measured formula.
std::string Gather_SetItemLine(const cad::CadControl& view, int32_t nElm, const FinishMaster& master);
// The kind of value a takeoff item gives, as its item line gives it: the finish table's row of its
// codes decides; without a row, what the item was measured as (marks on "Part" a count, else its
// area or length formula).
ValueKind itemValueKind(const cad::Document& doc, int32_t nElm, const document::GatherRecord& rec,
                        const FinishMaster& master);
// Four straight outline edges, opposite edges matching (within 0.1): true with the extents.
bool Gather_IsRectRoom(const cad::CadControl& view, const std::string& cGroup, double& dWidth, double& dDepth);

// Every line of the file (UTF-8, without line ends): rooms in layer order, each followed by its
// items sorted by part code and finish code.
std::vector<std::string> takeoffLines(const cad::CadControl& view, const FinishMaster& master);
// The lines with what building them found.
struct TakeoffContent {
  std::vector<std::string> lines;
  // Items whose part and finish codes have no row in the finish table ("1F 事務室 0600 0001").
  std::vector<std::string> unlisted;
  // The first record and field holding a control character (tab, CR, LF, ...), which would split
  // the record's line; empty when none does.
  std::string refused;
};
TakeoffContent takeoffContent(const cad::CadControl& view, const FinishMaster& master);
// One message naming the items without a row (the first ones, then how many more); empty when none.
std::string unlistedItemsMessage(const std::vector<std::string>& unlisted);
std::vector<std::string> takeoffLines(const cad::CadControl& view, const std::vector<std::string>& masterLines);
// The file's bytes: code page 932, each line ended by CR LF. False (with `error`) when a text has
// no code page 932 form.
bool takeoffBytes(const std::vector<std::string>& lines, std::string& bytes, std::string& error);

// "TAVData" + name + ".dat" for a plain drawing name (no separators, not "." or ".."); empty
// otherwise.
std::string takeoffFileName(const std::string& drawingName);
// Writes the file for the document of `view` to `path` atomically: a reader sees the old file or
// the whole new one. False with `error` on any failure, and when a record holds a control
// character (nothing is written, an earlier file stays). `unlisted` receives the items whose codes
// have no row in the finish table.
bool writeTakeoffData(const cad::CadControl& view, const std::vector<std::string>& masterLines,
                      const std::string& path, std::string& error, std::vector<std::string>* unlisted = nullptr);
// writeTakeoffData with the master lines read last; items without a row are told to the user.
bool writeTakeoffDataTold(const cad::CadControl& view, const std::string& path, std::string& error);

// Writes the file of the open drawing beside it (nothing to do while the drawing has no file),
// reading the master file of the drawing's folder first. A failure is told to the user and returns
// false; so are items without a row in the finish table (the file is written).
bool Gather_CalcFileOut(cmd::ViewWindowModel& form, const cad::CadControl& view);

// Shortest decimal text of a number (at most 15 significant digits, no exponent for ordinary
// magnitudes): 3600 -> "3600", 12.5 -> "12.5", 0.1 + 0.2 -> "0.3".
std::string shortestNumber(double v);

}  // namespace finish
