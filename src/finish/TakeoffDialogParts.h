#pragma once
// What the takeoff dialog and the finish change dialog share: the room fields, and the finish
// table as they list it (one text per row: list code, place, material, standard, unit), where a
// user names a row by its whole text or by its list code alone.
#include <string>
#include <vector>

#include "engine/ui/DialogModel.h"
#include "finish/FinishMaster.h"
#include "finish/GatherMsrModel.h"

namespace finish {

// Each row as finishRowText gives it.
std::vector<std::string> finishRowTexts(const std::vector<FinishRow>& rows);
// The index of the entry equal to `value`, else of the first whose list code is `value` (then
// `value` becomes that entry's text); -1 when none.
int findFinishRow(const std::vector<std::string>& items, std::string& value);

// The frame "部屋情報": imtStair, imnRoomNo, imtRoom, imnCeiling, imnWood, imnCount.
void addRoomFields(ui::DialogModel& d);
void showRoomFields(ui::DialogModel& d, const GatherRoomFields& r);
// The edited room fields read back (floor, name, ceiling, skirting).
void readRoomFields(const ui::DialogModel& d, GatherRoomFields& r);
// The room fields labelled for the room type: a miscellaneous region ("雑領域名称", "№") has no
// floor and no part list; an external area reads "外部名称" and "№", a room "面積名称" and "面積№".
void showRoomType(ui::DialogModel& d, int roomType);
// Fills the part combo with the master's part names.
void listParts(ui::DialogModel& d, const std::vector<FinishPart>& parts);

}  // namespace finish
