// norv-cli import-cad IN OUT.FDR [filters]: a new plan drawing from a CAD drawing, with the
// drawing as grey underlay and one room per closed region of the wall lines; the takeoff data
// file is written beside it. The filters are those of the import dialog.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "cad/TextCodec.h"
#include "engine/Json.h"
#include "cli/RegionJson.h"
#include "cli/Verb.h"
#include "document/records/RoomRecord.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/MasterFile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/ScriptedUi.h"
#include "finish/TakeoffFile.h"
#include "import/CadImport.h"

namespace {

bool parseInt(const std::string& s, int lo, int hi, int& v) {
  // std::from_chars accepts a leading minus but not a plus or spaces, and the end check rejects
  // trailing text, so "3x" fails while "-1" fails only through the range test.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && v >= lo && v <= hi;
}

// The values are appended to `out` without clearing it; "0,0,5000,4000" adds four numbers.
bool parseList(const std::string& s, std::vector<double>& out) {
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    double v = 0;
    // Each piece runs from `start` to the next comma, or to the end of the string for the last
    // piece, and one unparsable piece fails the whole list.
    if (!cli::parseNumber(std::string_view(s).substr(start, comma == std::string::npos ? std::string::npos : comma - start), v))
      return false;
    out.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

const char* kUsage =
    "IN OUT.FDR [--layer NAME ...] [--color N ...] [--line-type N ...] [--width N ...] [--min-length MM] "
    "[--window X1,Y1,X2,Y2] [--size MIN,MAX] [--min-width MM] [--gap MM] [--joints drop|keep] [--floor NAME]";

// A region in the report: its area in square metres (drawing units are millimetres) and box.
std::string regionJson(const std::vector<cad::Point2>& outline) {
  // The box takes in every outline point.
  cad::Box b;
  for (const cad::Point2& p : outline) b.add(p);
  // Drawing units are millimetres, so dividing by 1e6 gives square metres (a 3000 by 4000 outline
  // gives 12). The edge count is the point count minus one, and 0 when the outline is empty.
  return "\"area\": " + engine::jsonNumber(import::outlineArea(outline) / 1e6) + ", \"edges\": " +
         std::to_string(outline.empty() ? 0 : outline.size() - 1) + ", \"box\": [" + engine::jsonNumber(b.x1) + ", " + engine::jsonNumber(b.y1) +
         ", " + engine::jsonNumber(b.x2) + ", " + engine::jsonNumber(b.y2) + "]";
}

// The result as JSON: every region traced, kept as a room or dropped with the reason. Without a
// plan (`made` null) nothing was written.
void report(const import::Regions& regions, const import::PlanResult& plan, const import::PlanResult* made,
            const std::string& out, const std::string& dataFile) {
  // "rooms" is 0 when `made` is null, so the failure reports print no room count.
  std::cout << "{\"wall_lines\": " << regions.wallLines << ", \"joint_lines\": " << regions.jointLines
            << ", \"openings_closed\": " << regions.openingsClosed
            << ", \"regions\": " << regions.outlines.size() << ", \"rooms\": " << (made ? made->rooms : 0)
            << ", \"overlap_changes\": " << plan.overlapChanges << ", \"surrounding\": " << regions.surrounding
            << ",\n \"kept\": [";
  bool first = true;
  // An outline counts as kept when its index is not in plan.notMade. Its room name uses the
  // 1-based index, so outline 0 is "Room_#1". With the empty plan passed by the failure reports,
  // every outline is listed here.
  for (size_t i = 0; i < regions.outlines.size(); ++i) {
    if (std::find(plan.notMade.begin(), plan.notMade.end(), i) != plan.notMade.end()) continue;
    std::cout << (first ? "" : ",") << "\n  {\"room\": " << engine::jsonText("Room_#" + std::to_string(i + 1)) << ", "
              << regionJson(regions.outlines[i]) << "}";
    first = false;
  }
  std::cout << "],\n \"dropped\": [";
  first = true;
  // The lambda shares `first` with the kept loop, which is why it is reset just before.
  auto dropped = [&](const std::vector<cad::Point2>& o, import::DropReason why) {
    std::cout << (first ? "" : ",") << "\n  {\"reason\": " << engine::jsonText(import::dropReasonKey(why)) << ", "
              << regionJson(o) << "}";
    first = false;
  };
  // Regions rejected during tracing are listed first, with their own reasons; the outlines
  // buildPlan could not turn into rooms follow with NotMade.
  for (const import::DroppedRegion& d : regions.dropped) dropped(d.outline, d.reason);
  for (size_t i : plan.notMade) dropped(regions.outlines[i], import::DropReason::NotMade);
  // Without a plan both paths are JSON null, because nothing was written.
  std::cout << "],\n \"drawing\": " << (made ? engine::jsonText(out) : "null")
            << ", \"data\": " << (made ? engine::jsonText(dataFile) : "null") << "}\n";
}

int runImportCad(const std::vector<std::string>& args) {
  std::string in, out, floor = "1F";
  import::WallFilter f;
  // Width and depth limits start at the import defaults until --size overrides both.
  f.widthMin = f.heightMin = import::kDefaultSizeMin;
  f.widthMax = f.heightMax = import::kDefaultSizeMax;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every option takes the next argument as its value, so an IN or OUT path starting with '-' is
    // always read as an option.
    if (!a.empty() && a[0] == '-') {
      if (i + 1 >= args.size()) return cli::fail(a + " needs a value");
      const std::string& v = args[++i];
      int n = 0;
      // `list` is fresh for each option, so parseList starts empty.
      std::vector<double> list;
      // --layer, --color, --line-type and --width may repeat, and each value is added to its list.
      if (a == "--layer") {
        f.layers.push_back(v);
      } else if (a == "--color") {
        if (!parseInt(v, 0, 31, n)) return cli::fail("--color wants a colour number 0 to 31, not \"" + v + "\"");
        f.colors.push_back(n);
      } else if (a == "--line-type") {
        if (!parseInt(v, 0, 31, n)) return cli::fail("--line-type wants a line-type number 0 to 31, not \"" + v + "\"");
        f.lineTypes.push_back(n);
      } else if (a == "--width") {
        if (!parseInt(v, 0, 255, n)) return cli::fail("--width wants a line width 0 to 255, not \"" + v + "\"");
        f.widths.push_back(n);
      } else if (a == "--min-length") {
        if (!cli::parseNumber(v, f.minLength) || f.minLength < 0)
          return cli::fail("--min-length wants a length in drawing units, not \"" + v + "\"");
      } else if (a == "--window") {
        // The corners may come in any order, but each axis must span more than 10; "0,0,10,500"
        // fails because its width is exactly 10.
        if (!parseList(v, list) || list.size() != 4 || std::abs(list[0] - list[2]) <= 10 ||
            std::abs(list[1] - list[3]) <= 10)
          return cli::fail("--window wants X1,Y1,X2,Y2 of a window wider and higher than 10, not \"" + v + "\"");
        f.useWindow = true;
        f.wx1 = list[0], f.wy1 = list[1], f.wx2 = list[2], f.wy2 = list[3];
      } else if (a == "--size") {
        // One MIN,MAX pair sets both the width and the depth limits, and MAX must be strictly
        // greater than MIN.
        if (!parseList(v, list) || list.size() != 2 || list[0] < 0 || list[1] <= list[0])
          return cli::fail("--size wants MIN,MAX of a room's width and depth, not \"" + v + "\"");
        f.widthMin = f.heightMin = list[0];
        f.widthMax = f.heightMax = list[1];
      } else if (a == "--min-width") {
        if (!cli::parseNumber(v, f.minWidth) || f.minWidth < 0)
          return cli::fail("--min-width wants a width in drawing units, not \"" + v + "\"");
      } else if (a == "--gap") {
        if (!cli::parseNumber(v, f.maxGap) || f.maxGap < 0)
          return cli::fail("--gap wants the widest opening to close in drawing units, not \"" + v + "\"");
      } else if (a == "--joints") {
        if (v != "drop" && v != "keep") return cli::fail("--joints wants drop or keep, not \"" + v + "\"");
        // Any value but drop or keep was refused just above, so keep sets dropJoints false.
        f.dropJoints = v == "drop";
      } else if (a == "--floor") {
        floor = v;
      } else {
        return cli::fail("unknown option " + a);
      }
    } else if (in.empty()) {
      in = a;
    } else if (out.empty()) {
      out = a;
    } else {
      return cli::fail(std::string("usage: import-cad ") + kUsage);
    }
  }
  if (in.empty() || out.empty()) return cli::fail(std::string("usage: import-cad ") + kUsage);
  // The floor name must be non-empty, take at most kStairBytes-1 bytes in Shift_JIS, and come back
  // unchanged from cad::fitSjis.
  if (floor.empty() || cad::sjisLength(floor) > document::room::kStairBytes - 1 || cad::fitSjis(floor, 255) != floor)
    return cli::fail("--floor \"" + floor + "\" does not fit the floor field (" +
                     std::to_string(document::room::kStairBytes - 1) + " bytes in Shift_JIS)");
  std::string outName = std::filesystem::path(out).filename().string();
  // Only the file name part is tested: a name shorter than five characters, such as "a.fd", or one
  // that cad::fitSjis changes, is refused.
  if (outName.size() < 5 || cad::fitSjis(outName, 255) != outName) return cli::fail(out + ": not a drawing file name");

  cad::Document drawing;
  std::string error;
  if (!import::loadCadDrawing(in, drawing, error)) return cli::fail(error);
  import::Regions regions = import::findRegions(drawing, f);
  // Every --layer name the drawing lacks is listed at once, joined by ", ".
  if (!regions.unknownLayers.empty()) {
    std::string names;
    for (const auto& n : regions.unknownLayers) names += (names.empty() ? "" : ", ") + n;
    return cli::fail(in + " has no layer " + names);
  }
  // This exit comes before any report, so stdout stays empty.
  if (regions.wallLines == 0) return cli::fail(in + ": no line passes the wall filters; nothing was written");
  // The JSON report is still printed, showing the counts and the dropped regions, before the error
  // exit.
  if (regions.outlines.empty()) {
    report(regions, {}, nullptr, "", "");
    return cli::fail(in + ": the wall lines close no region of room size (" + std::to_string(regions.traced) +
                     " closed, " + std::to_string(regions.outOfSize) + " outside the size limits, " +
                     std::to_string(regions.narrow) + " narrower than the minimum width, " +
                     std::to_string(regions.surrounding) + " round other regions); nothing was written");
  }

  // Folders are prepared before any plan is built, and a failure here also ends the run before
  // anything is written.
  if (!document::prepareFolders(&error)) return cli::fail(error);
  // While `scope` lives, messages raised through this UI port are printed to stderr instead of
  // being shown.
  ui::ScriptedUi port;
  port.onMessage = [](const ui::MessageRequest& r) { std::cerr << "message: " << r.text << "\n"; };
  ui::PortScope scope(port);
  // The listener is removed in the destructor, so it goes away on every return below.
  struct DiagToStderr {
    int id = diag::addListener([](const std::string& t) { std::cerr << "diag: " << t << "\n"; });
    ~DiagToStderr() { diag::removeListener(id); }
  } diagOut;

  cmd::ViewWindowModel form;
  import::PlanResult plan = import::buildPlan(form, in, regions.outlines, floor);
  if (!plan.ok) return cli::fail(plan.error + "; nothing was written");
  // Regions exist, but none became a room, so the report lists them all under dropped.
  if (plan.rooms == 0) {
    report(regions, plan, nullptr, "", "");
    return cli::fail(in + ": no region could be made a room; nothing was written");
  }

  cad::Document& doc = form.CBView.doc();
  // The user area holds the output name without its extension, for example "plan" for
  // "out/plan.fdr".
  doc.SetUserAreaStr(engine::ua::FDR_SYSTEM_FILENAME, std::filesystem::path(out).stem().string());
  const std::string folder = document::folderOf(out);
  // The data file sits in the drawing's folder, or in "./" when OUT has no folder part, and its
  // name is built from the same stem.
  const std::string dataFile =
      (folder.empty() ? std::string("./") : folder) + finish::takeoffFileName(std::filesystem::path(out).stem().string());
  // The master file of the drawing's folder (a copy of the system folder's when it has none).
  if (!document::IO_ReadMasterFile(folder.empty() ? "./" : folder, &error)) cli::warn(error);
  // The drawing goes in place only once its data file is written: a failure leaves an existing
  // drawing of that name as it was.
  const std::string part = out + ".part";
  // One error_code is shared by the removes and the rename, and the removes' own errors are
  // ignored.
  std::error_code ec;
  // The drawing is saved to OUT.part first; the rename to OUT comes only after the data file is
  // written.
  if (!doc.SaveFile(part)) {
    std::filesystem::remove(part, ec);
    return cli::fail("cannot save " + out + ": " + doc.lastError());
  }
  std::vector<std::string> unlisted;
  // The master lines read above are passed here, and items they do not list are collected in
  // `unlisted`.
  if (!finish::writeTakeoffData(form.CBView, document::masterLines(), dataFile, error, &unlisted)) {
    std::filesystem::remove(part, ec);
    return cli::fail(dataFile + ": " + error + "; nothing was written");
  }
  // Only a successful rename puts the new drawing at OUT, replacing a file of that name.
  std::filesystem::rename(part, out, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    return cli::fail("cannot save " + out + ": " + ec.message());
  }
  // Unlisted items only cause a warning, given after the files are in place.
  if (!unlisted.empty()) cli::warn(finish::unlistedItemsMessage(unlisted));
  report(regions, plan, &plan, out, dataFile);
  // A failed write to stdout turns an otherwise good run into an error exit.
  return std::cout.good() ? 0 : cli::fail("cannot write the result");
}

cli::RegisterVerb reg({"import-cad", kUsage,
                       "a new plan drawing from a CAD drawing (DXF, JWW, JWC, SFC, P21): the drawing as grey "
                       "underlay, one room \"Room_#\" per closed region of the wall lines, overlaps settled, "
                       "the takeoff data file beside it",
                       runImportCad});

}  // namespace
