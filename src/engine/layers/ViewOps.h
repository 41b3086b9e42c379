#pragma once
// View-level services: panning, the view mode, removal of abnormal texts, user-data copies.
#include <cstdint>
#include <string>

#include "cad/CadControl.h"
#include "engine/cmd/ViewWindowModel.h"

namespace engine {

// Kept for the callers that test it after a load or save: there is nothing to lock; always true.
bool Com_LockPush(const std::string& cText);

// Pans so that the drawing follows the pointer from (x0, y0) to (x1, y1).
bool Com_MoveView(cad::CadControl& view, double x0, double y0, double x1, double y1);
// 1 elevation drawing (FDR_SYSTEM_MODE != 0), -1 plan drawing with the development view shown,
// 0 plan only.
int16_t Din_GetViewMode(const cad::Document& plan, bool developmentShown);
int16_t Din_GetViewMode(const cmd::ViewWindowModel& w);
// Deletes the texts of the document whose laid-out width or height is zero (empty texts, texts of
// zero height). A text of width setting 0 is proportional, not abnormal.
bool Com_DeleteEmptyTexts(cad::CadControl& plan);
// Copies the source element's user data word by word (ceil(size / 2) 16-bit words at offsets
// 0, 2, ...) into the target element, possibly of another document. False when either element
// is missing.
bool copyUserDataWords(const cad::Document& src, int32_t nSource, cad::Document& dst, int32_t nTarget);
bool Com_CopyElmUserData(cad::CadControl& view, int32_t nSource, int32_t nTarget);

}  // namespace engine
