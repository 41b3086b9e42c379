#pragma once
// Placing the underlay of a new drawing on the layer "Read": raster pages fitted into the A1
// sheet, PDF pages at their true paper size, CAD drawings as vectors with the sheet and scale
// derived from their extent.
#include <string>

#include "cad/Types.h"

namespace cmd {
class ViewWindowModel;
}
namespace cad {
class CadControl;
}

namespace document {

// Imports the file into the plan view. False on failure (diagnostic written, message shown where
// the user must know) or when the user cancelled a page selection. `page` (from 0) chooses the
// page of a multi-page file without asking; -1 asks.
bool IO_ImportFile(cmd::ViewWindowModel& form, const std::string& path, int page = -1);
// Number of pages of a raster or PDF file (1 for other kinds; 0 when it cannot be read).
int underlayPageCount(const std::string& path);
// Sheet and scale from the extent of the lines, arcs and polylines of the plan view.
bool IO_ImportVectorScale(cad::CadControl& plan);
// Box of every line, arc and polyline (true always; the box stays invalid when there is none).
bool Com_GetElmArea(const cad::CadControl& view, cad::Box& box);

}  // namespace document
