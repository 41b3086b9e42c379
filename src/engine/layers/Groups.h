#pragma once
// Operations on named groups: lookup, deletion of a group with the groups that continue its name
// (a room "_R3" and its takeoff items "_R3_A1", "_R3_A1_F2", ...), and their highlight.
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "engine/cmd/ViewWindowModel.h"

namespace engine {

// Element number of the group element of cGroup (beep and diagnostic when there is none).
bool Com_GetGroupElm(cad::CadControl& view, const std::string& cGroup, int32_t& nElm);
// Deletes the group element and all its members.
bool Com_DeleteGroup(cad::CadControl& view, const std::string& cGroup);
// Whether the group exists with its group element on the layer: a group name handed to a command
// as text must name a group of the command's kind (a room, a length, a spot set), so that no
// record is read from or written over a group of another kind.
bool groupOnLayer(const cad::Document& doc, const std::string& cGroup, const char* layerName);
// Names of cGroup and of every group of the document whose name continues it after a further "_"
// (compared without regard to letter case), in element order.
std::vector<std::string> relatedGroupNames(const cad::Document& doc, const std::string& cGroup);
// Deletes cGroup and its related groups from the document of `view` (the plan document, or the
// elevation document for the elevation variant).
bool Com_GroupDelete(cad::CadControl& view, const std::string& cGroup);
// Highlights the lines, arcs, polylines and parts of cGroup and its related groups (collected in
// the plan) in the plan view and then in the elevation view.
bool Com_GroupHighLight(cad::CadControl& plan, cad::CadControl& elevation, const std::string& cGroup);
// Removes every display override of both views and redraws them.
void Com_GroupHighLightReset(cad::CadControl& plan, cad::CadControl& elevation);

// The same on the view window's plan (CBView) and elevation (CB) views.
bool Com_GroupDelete(cmd::ViewWindowModel& w, const std::string& cGroup);
bool Com_GroupHighLight(cmd::ViewWindowModel& w, const std::string& cGroup);
void Com_GroupHighLightReset(cmd::ViewWindowModel& w);

}  // namespace engine
