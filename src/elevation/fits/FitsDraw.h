#pragma once
// Fittings in the two views: drawing a placement (the bar across the wall in the plan, the
// white-filled outline in the development), writing its record and taking it off the wall item's
// formula, and carrying placements between the plan and the development.
#include <functional>
#include <string>
#include <vector>

#include "elevation/fits/Fitting.h"
#include "engine/cmd/ViewWindowModel.h"

namespace elevation {

// Fittings of the plan that belong to the room cGroup drawn into the development.
bool Din_ConvPlaneToElevFitsLine(cmd::ViewWindowModel& form, const std::string& cGroup);
// One fitting of the plan drawn into the development, with the outline of side nSide (0 the first
// item's room, 1 the second's).
bool Din_DrawElevFits(cmd::ViewWindowModel& form, const std::string& cGroup, int nSide);

// A new fitting group of the wall item drawn at p: as a bar across the wall in the plan (wall
// direction angleDeg), or as its outline in the development (view 1) or when `asOutline`. "" when
// the layer or attributes cannot be set.
std::string placeFitting(cmd::ViewWindowModel& form, int view, const std::string& wallItem, const FitSelection& f,
                         cad::Point2 p, double angleDeg, bool asOutline = false);

// A new fitting group of the item on layer "Fits" of a view: the white-filled outline `pts` with
// `label` at `labelAt` (the openings of floor and ceiling items). "" when refused.
std::string placeOutlineGroup(cmd::ViewWindowModel& form, int view, const std::string& item,
                              const std::vector<cad::Point2>& pts, const std::string& label, cad::Point2 labelAt);

// The takeoff item of master kind "G" under the points (layer "Leng" of the plan, "Area" of the
// development); false when none.
bool Din_FindFitsBaseItem(cmd::ViewWindowModel& form, int view, const std::vector<cad::Point2>& pts,
                          std::string& cFound);
// "-" + label appended to the length formula of each kind-"G" item named, once for every time it
// is named (once per fitting standing on it), its length recomputed with fittings valued by their
// width.
bool Din_DeductFitsWidth(cmd::ViewWindowModel& form, const std::vector<std::string>& names, const std::string& cLabel);

// Plan point and wall direction of development position X (wall number from the wall table).
bool Din_ElevToPlanePoint(cmd::ViewWindowModel& form, double dX, cad::Point2& p, double& angleDeg);
// The development placements `groups` (records in the elevation document) drawn into the plan
// with their records.
bool Din_PutFitsOnPlane(cmd::ViewWindowModel& form, const std::vector<std::string>& groups);

inline constexpr const char* kDeductionFailed =
    "壁の計算式に建具を書き込めませんでした。計算式の文字数を確認してください。配置した建具は取り消しました。";

// One placement of a run: its group and its position in the development.
struct Placement {
  std::string group;
  cad::Point2 dev;
  cad::Point2 dev2;  // a two-sided fitting: its position in the second item's room
};
// Completes a run on the wall item: fitting records, the deduction in the item's area formula (and
// in the length formula of the floor-standing fittings' kind-"G" items), the item's area
// recomputed and written back in both views. False when the item's record cannot be read or
// written (nothing is changed then). A two-sided fitting names the item on the partition's other
// side in `secondItem`, which takes the same deduction.
bool completeFits(cmd::ViewWindowModel& form, const std::string& wallItem, const FitSelection& f,
                  const std::vector<Placement>& placed, const std::vector<std::string>& baseItems, int view,
                  const std::string& secondItem = {});

// The item's area formula changed by `edit`, its area recomputed and written back in both views;
// false (nothing written) when the record cannot be read or written.
bool editItemFormula(cmd::ViewWindowModel& form, const std::string& name,
                     const std::function<void(std::string&)>& edit);
// "-" + label appended `times` times to the item's area formula, its area recomputed and written
// back in both views; false (nothing written) when the record cannot be read or written.
bool deductFromItem(cmd::ViewWindowModel& form, const std::string& name, const std::string& label, size_t times);

// The lowest Y of a takeoff item's development points (0 when it has none).
double lowestPoint(const std::vector<cad::Point2>& pts);

}  // namespace elevation
