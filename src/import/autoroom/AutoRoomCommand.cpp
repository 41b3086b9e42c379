#include "import/autoroom/AutoRoomCommand.h"

#include "area/commands/RoomDataSetIn.h"
#include "area/rooms/Rooms.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "document/underlay/picture/UnderlayPicture.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"

namespace import {

clsCmdAutoRoom::clsCmdAutoRoom() {
  bInterrupt = false;
  bContinue = false;
  // Formula terms may name fittings of the master file (as for traced rooms).
  if (!document::loadMasterFile(document::openDrawing().folder))
    diag::Com_ErrorLog("clsCmdAutoRoom IO_ReadMasterFile FuncFail");
}

clsCmdAutoRoom::~clsCmdAutoRoom() {
  if (main_ && cmd::hasShell() && &cmd::frmMain() == main_) cmd::CmdSetPointerInput(0);
}

bool clsCmdAutoRoom::Execute(cmd::ViewWindowModel& form) {
  main_ = &cmd::frmMain();
  cmd::CmdSetMessage(kPromptAutoRoom);
  cmd::CmdSetPointerInput(1);
  return false;
}

bool clsCmdAutoRoom::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string&, double&, int32_t&,
                                 int16_t& nButton, double& dX, double& dY) {
  switch (nEvtID) {
    case cmd::kEvtCancel:
      return true;
    case cmd::kEvtStepBack:
      takeBack(form);
      return false;
    case cmd::kEvtButtonDown:
      if (nButton == 1) storeRoomAt(form, dX, dY);
      return false;
    default:
      return false;
  }
}

void clsCmdAutoRoom::storeRoomAt(cmd::ViewWindowModel& form, double x, double y) {
  cad::Document& doc = form.CBView.doc();
  if (!finder_) finder_ = std::make_unique<UnderlayRoomFinder>(doc);
  FoundRoom r = finder_->find({x, y}, document::autoAreaDoorGap());
  if (!r.ok || r.outline.size() < 3) {
    engine::Com_Beep();
    cmd::CmdSetMessage(std::string(kNoRegionFound) + r.reasonJa);
    return;
  }
  std::vector<double> xs, ys;
  for (const cad::Point2& p : r.outline) xs.push_back(p.x), ys.push_back(p.y);
  xs.push_back(xs.front());
  ys.push_back(ys.front());
  std::string group;
  if (!area::Din_StoreTracedRoom(form, main_ ? *main_ : cmd::frmMain(), false, xs, ys,
                                 std::vector<int16_t>(xs.size(), 0), group)) {
    diag::Com_ErrorLog("clsCmdAutoRoom Din_StoreTracedRoom FuncFail");
    cmd::CmdSetMessage(kPromptAutoRoom);
    return;
  }
  stored_.push_back(group);
  cmd::CmdSetMessage(kPromptAutoRoom);
}

void clsCmdAutoRoom::takeBack(cmd::ViewWindowModel& form) {
  if (stored_.empty()) {
    engine::Com_Beep();
    return;
  }
  const std::string group = stored_.back();
  stored_.pop_back();
  cad::CadControl& view = form.CBView;
  // The number goes back too when no later room has taken one.
  int32_t groupElm = 0;
  document::RoomRecord rec;
  const bool numbered = engine::Com_GetGroupElm(view, group, groupElm) &&
                        document::IO_GetRoomData(view.doc(), groupElm, rec) && rec.nRoomNo == area::lastRoomNumber();
  if (!engine::Com_GroupDelete(form, group)) {
    diag::Com_ErrorLog("clsCmdAutoRoom Com_GroupDelete FuncFail");
    return;
  }
  if (numbered) area::Din_ReleaseRoomNumber(1);
  view.ReDraw();
  cmd::CmdSetMessage(kPromptAutoRoom);
}

void registerAutoRoomCommand(cmd::CommandTable& table) { table.add<clsCmdAutoRoom>(kCmdAutoRoom); }

}  // namespace import
