#pragma once
// Growing and shrinking a room by a region traced from its outline back to its outline: the
// tracing (PM_Eventaction), the new outline (PM_CreatePolyArea) and the room's formula, which
// grows by "+" or "-" and the region's own formula at every change.
#include <cstdint>
#include <string>
#include <vector>

#include "area/plusminus/OutlineBoolean.h"
#include "document/records/RoomRecord.h"
#include "engine/cmd/ViewWindowModel.h"

namespace area {

inline constexpr const char* kPmPromptAdd =
    "面積の加算領域を指定してください。   面積線クリック：線上スナップ  面積線交点・端点Ctrl+クリック：端点・交点スナップ";
inline constexpr const char* kPmPromptSubtract =
    "面積の減算領域を指定してください。   面積線クリック：線上スナップ  面積線交点・端点Ctrl+クリック：端点・交点スナップ";
inline constexpr const char* kPmStartNotOnLine = "面積を増減する場合の始点は、面積の線上を選択してください。";
inline constexpr const char* kPmEndNotOnLine = "面積を増減する場合の終点は、面積の線上を選択してください。";
inline constexpr const char* kPmInsideOnAdd = "増分時、面積の領域内に点を打つことは出来ません。";
inline constexpr const char* kPmOutsideOnSubtract = "減分時、面積の領域外に点を打つことは出来ません。";
// Regions the outline cannot take: the room stays as it was. The text names the operation that
// was refused ("減算" on subtraction, "加算" on addition).
inline constexpr const char* kPmSplit = "面積が分割されるため、この領域は減算できません。";
inline constexpr const char* kPmSplitAdd = "面積が分割されるため、この領域は加算できません。";
inline constexpr const char* kPmEmpty = "面積がなくなるため、この領域は減算できません。";
inline constexpr const char* kPmEmptyAdd = "面積がなくなるため、この領域は加算できません。";
inline constexpr const char* kPmHole = "面積の内側に穴ができるため、この領域は加算できません。";
inline constexpr const char* kPmHoleSubtract = "面積の内側に穴ができるため、この領域は減算できません。";
inline constexpr const char* kPmBadRegion = "指定された領域では面積を増減できません。";
inline constexpr const char* kPmFormulaFull = "計算式が長すぎるため、これ以上面積を増減できません。";

// The state of one operation (one at a time in the program).
struct PlusMinusState {
  int16_t stage = 0;      // 0 choose a room, 1 trace
  int16_t mode = 1;       // 1 addition, -1 subtraction
  bool rectMode = true;   // rectangle or point-list capture
  int16_t capture = 0;    // capture state
  bool oneShot = true;    // return after one change
  std::string group;
  int32_t groupElm = 0;
  document::RoomRecord rec;
  double startX = 0, startY = 0;
  int startEdge = 0;      // 1-based outline edge on which the region starts
};
PlusMinusState& pmState();

// Starts tracing a region for the room (mode 1 addition, -1 subtraction): rectangle capture,
// the prompt of the mode and the "入力の方法" frame with "矩形" and "点列" only.
void PM_Start(cmd::ViewWindowModel& form, int16_t nMode, const std::string& cGroup, int32_t nGroupElm,
              const document::RoomRecord& rec);

// True when the operation is over: done (cValue the room's group, pmState().rec the new record)
// or cancelled (nEvtID 999).
bool PM_Eventaction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue,
                    int16_t& nState, int16_t nButton, double dX, double dY, std::vector<int32_t>& elms, int& nElm);

// The room's outline combined with the region (nMode 1 union, -1 difference), not yet drawn.
OutlineOpStatus PM_NewOutline(const cad::CadControl& view, int16_t nMode, const std::string& cGroup,
                              const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<int16_t>& flags, cad::Path& outline, cad::Path& before);

// Replaces the room's edges, edge labels and hatch by the outline; elms gets the new edges in
// edge order, x and y their start points.
bool PM_CreatePolyArea(cad::CadControl& view, const std::string& cGroup, const document::RoomRecord& rec,
                       const cad::Path& outline, std::vector<double>& x, std::vector<double>& y,
                       std::vector<int32_t>& elms, int& nElm);

// The term the area formula grows by: the region's formula when the area changed by the
// region's area (within one drawing unit along its boundary), otherwise the change itself as a
// number, so that the formula always gives the outline's area.
std::string PM_RegionTerm(const std::string& regionFormula, double regionArea, double regionPerimeter,
                          double actualChange, int decimals);

// Messages of the outline results that refuse the region ("" for Ok), for the mode (1 addition,
// -1 subtraction).
const char* PM_RefusalText(OutlineOpStatus s, int16_t mode);

}  // namespace area
