#pragma once
// Room numbering, the defaults new rooms inherit, finish-class names, the room-name label, the
// drawing order of the measurement layers, and the creation of a room from its outline.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/ViewWindowModel.h"

namespace area {

// Highest room number; once it is in use new rooms take the lowest free number.
inline constexpr int32_t kMaxRoomNo = 99999;

// ---- counters and defaults ----------------------------------------------------------------------
// Next room number: max(highest number in use, last room number) + 1, or the lowest free number
// when 99999 is in use. False (number unchanged) when a room record cannot be read.
bool Din_GetRoomNumber(cmd::ViewWindowModel& form, int32_t& nRoomNo);
bool Din_GetRoomNumber(cad::CadControl& plan, int32_t& nRoomNo);
// Remembers a confirmed room: its number, finish class, floor ("GG" and "ZZ" leave the default
// floor empty) and skirting height.
void Din_SetRoomDefault(int32_t nRoomNo, int16_t nFinishClass, const std::string& cStair, double dWoodsHeight);
void Din_GetDefaultStair(std::string& cStair);
void Din_GetDefaultWoods(double& dWoodsHeight);
int16_t defaultFinishClass();
int32_t lastRoomNumber();
// Last room number -= n (a room whose creation failed gives its number back).
void Din_ReleaseRoomNumber(int32_t n);
// Last room, length and spot numbers := 0 (document initialisation).
void Din_ResetCounters();
int16_t& lastLengthNumber();
int16_t& lastSpotNumber();

// ---- finish classes ("D" rows of the master file: code, name) ------------------------------------
// Name of the default finish class; unchanged when no row has that code.
bool Din_GetFinClassStr(std::string& cName);
bool Din_GetFinClassStr(const std::vector<std::string>& masterLines, std::string& cName);
// Code of a class name; unchanged when no row has that name.
bool Din_GetFinClassCode(const std::string& cName, int16_t& nCode);
bool Din_GetFinClassCode(const std::vector<std::string>& masterLines, const std::string& cName, int16_t& nCode);

// ---- labels and layers ----------------------------------------------------------------------------
// Replaces the room-name label (the first text of the group whose user-data integer 0 is 0).
bool Din_ChgRoomName(cad::CadControl& plan, const std::string& cGroup, const std::string& cNewName);
// Moves the room's name label `label` to the free place of its room nearest to where it stands:
// inside the outline and clear of the room's other labels. A label that fits, or a blank one, stays.
void Din_PlaceRoomName(cad::CadControl& plan, const std::string& cGroup, int32_t label);
// Fills of "Room", then the rest of "Room", "RoomName", "RoomLineNumber", "RoomDim", "Partition",
// "PartitionDim", "PartitionNumber", "Spot", back to front above every other layer.
void Din_SetLayerOrder(cad::CadControl& view);
// Hatch scale of a density code at the plan's drawing scale (0.5, 0.3 or 0.1 / scale).
double Din_GetHatchScale(const cad::CadControl& plan, int nCode);
// First text element of a group (-1 when none).
bool Din_GetGroupText(const cad::CadControl& view, const std::string& cGroup, int32_t& nElm);
// Centre of the common extent of the elements.
bool Din_GetElmCenter(const cad::CadControl& view, const std::vector<int32_t>& elms, double& dX, double& dY);

// ---- room creation ----------------------------------------------------------------------------------
struct NewRoom {
  std::string group;                 // "_R" + number, the current group while the outline was drawn
  std::vector<int32_t> outline;      // outline elements in edge order
  std::vector<cad::Point2> points;   // outline points without the closing one (label position)
  int16_t color = 0;                 // palette number of the room
  // A batch of rooms (a plan built from a drawing) gives the numbers itself and restores the layer
  // order once after the last room: both cost a pass over the whole plan per room otherwise.
  int32_t number = 0;                // 0: the next free number (Din_GetRoomNumber)
  bool layerOrder = true;            // restore the layer order after adding the room
};
// Numbers the room, writes its record, colours its outline, replaces its texts and hatch with a
// new hatch, the name label and the edge labels, and restores the layer order. `rec` carries the
// values and formulas; its number and element count are filled in here.
bool Din_AddRoom(cmd::MainWindowModel* main, cad::CadControl& plan, const NewRoom& room, document::RoomRecord& rec);

}  // namespace area
