#pragma once
// Selection helpers every picking command uses, over a view's CadControl:
//  - point and window picks that also hit hidden elements but never paint fills;
//  - candidate cycling when a click hits several elements: the first is current, each further
//    click (Sel_SelRotate) moves on, Enter (Sel_SelEnter) confirms and restores the prompt;
//  - the nearest of several candidates for commands that cannot wait for a choice;
//  - whole-group selection and the edge pick of a room group;
//  - the reference pick that collects the lines a takeoff measures (Sel_SelRefLine, Sel_SelRefLineWindow).
//
// Candidate lists hold `count` element numbers; the helpers keep list.size() == count.
// Failures of arguments and look-ups go to the diagnostic sink and return false.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace engine {

// The prompt shown while several candidates wait for a choice.
inline constexpr const char* kSelMultiPrompt = "複数の図形を選択しました。　　クリック：選択　　Enter：選択確定";

// Saves the view's select mode and pick aperture and sets them for a point pick (corners less
// than 0.1 apart: select mode 0, aperture unchanged) or a window (select mode nMode, aperture 1).
bool Sel_PickBegin(cad::CadControl& view, int nMode, double x1, double y1, double x2, double y2);
// Restores what Sel_PickBegin saved.
bool Sel_PickEnd(cad::CadControl& view);

// Selects at a point or in a window (masked by the element mask when bMasked), hidden elements
// included and paint fills left out; returns the number of selected elements.
int Sel_SelWindow(cad::CadControl& view, bool bMasked, bool bAdd, double x1, double y1, double x2, double y2);

// A click at (x, y). One hit: false, nSelElm := it. Several: true, nSelElm := the first, list
// := all of them, and the choosing state begins (Sel_SelMulti). None: false, nSelElm unchanged.
// bOnePerGroup keeps the first hit of each group and drops hits without a group; bVisibleOnly
// drops hidden hits.
bool Sel_SelPoint(cad::CadControl& view, double x, double y, bool bMasked, int32_t& nSelElm,
                  std::vector<int32_t>& list, int32_t& count, bool bOnePerGroup, bool bVisibleOnly = false);
// Shows the candidates selected and asks for the choice on the message line.
bool Sel_SelMulti(cad::CadControl& view, int32_t nCurrent, const std::vector<int32_t>& list, int32_t count);
// The next candidate becomes current (after the last comes the first).
bool Sel_SelRotate(cad::CadControl& view, int32_t& nCurrent, const std::vector<int32_t>& list, int32_t count);
// Ends the choice: the other candidates are drawn as they are and the prompt before the choice
// comes back. The caller keeps nCurrent.
bool Sel_SelEnter(cad::CadControl& view, int32_t nCurrent, const std::vector<int32_t>& list, int32_t count);
// The candidate nearest to (x, y), distances rounded to whole units (halves to even); the first
// in the list wins ties. Needs two candidates or more.
bool Sel_SelMostNearElm(cad::CadControl& view, double x, double y, const std::vector<int32_t>& list,
                        int32_t count, int32_t& nElm);

// Selects the group element and every member of the group.
bool Sel_SelGroup(cad::CadControl& view, const std::string& cGroup);
// The line or arc of group cGroup on the layer "Room" nearest to a click at (x, y).
bool Sel_SelGroupLine(cad::CadControl& view, const std::string& cGroup, double x, double y, int32_t& nElm);

// One click of a reference pick for the room or takeoff group cGroup, with the options of the
// reference dialog: a line hit that the options accept is toggled in or out of the collection
// (the view's selection); list and count give the collection. A click that hits nothing starts a
// window (bWindow true, rubber rectangle from the click) unless underlay lines are chosen.
bool Sel_SelRefLine(cad::CadControl& view, const std::string& cGroup, double x, double y,
                    std::vector<int32_t>& list, int32_t& count, bool& bWindow);
// The second corner of that window: every accepted line in it is toggled, except that of lines
// lying over one another (end-point offsets adding up to less than 10) only the first counts.
bool Sel_SelRefLineWindow(cad::CadControl& view, const std::string& cGroup, double x, double y,
                          std::vector<int32_t>& list, int32_t& count);

}  // namespace engine
