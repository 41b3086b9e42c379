/*
 * Holds the takeoff dialog's state without widgets. SetData fixes the master, the room and the
 * three modes, and resets the part, the grid, the selection and the band. selectPart or
 * listAllFinishes then fill the grid, and clickRow selects the run of rows of one finish.
 * setWallOption or setWallBand set the band, and ok turns the selection into a GatherChoice.
 * Gather_GetGatherMode maps a method and a mode to a takeoff mode number.
 */
#include "finish/GatherMsrModel.h"

#include "engine/diag/ErrorLog.h"
#include "finish/TakeoffFile.h"

namespace finish {

void GatherMsrModel::SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode, int useMode,
                             int systemMode) {
  master_ = &master;
  room_ = room;
  // A room count of 0 is taken as 1.
  if (room_.count == 0) room_.count = 1;
  drawingMode_ = drawingMode;
  useMode_ = useMode;
  systemMode_ = systemMode;
  parts_ = master.parts(useMode == 1);
  partCode_.clear();
  allFinishes_ = false;
  grid_.clear();
  selFirst_ = selLast_ = -1;
  method_ = kMethodReference;
  depth_ = 0;
  choice_ = {};
  setWallOption(0);
}

void GatherMsrModel::selectPart(int index) {
  grid_.clear();
  selFirst_ = selLast_ = -1;
  // An index outside the part list leaves the grid empty with no selection and keeps the previous
  // part code.
  if (!master_ || index < 0 || index >= int(parts_.size())) return;
  partCode_ = parts_[size_t(index)].code;
  allFinishes_ = false;
  grid_ = master_->rowsOf(partCode_);
  showClassControls(partCode_);
}

void GatherMsrModel::showClassControls(const std::string& partCode) {
  const int cls = master_->partClass(partCode);
  // The wall band appears only for a wall part in plan system mode; depth appears only in
  // elevation system mode, for the two depth classes or for a part with no class in the master.
  wallBandShown_ = cls == partclass::Wall && systemMode_ == 0;
  depthShown_ = systemMode_ == 1 &&
                (cls == partclass::Depth3 || cls == partclass::Depth6 || !master_->hasClass(partCode));
}

void GatherMsrModel::listAllFinishes() {
  selFirst_ = selLast_ = -1;
  partCode_.clear();
  allFinishes_ = true;
  grid_ = master_ ? master_->allRows() : std::vector<FinishRow>{};
  wallBandShown_ = depthShown_ = false;
}

bool GatherMsrModel::clickRow(int row, std::string& message) {
  selFirst_ = selLast_ = -1;
  if (row < 0 || row >= int(grid_.size())) return false;
  const FinishRow& r = grid_[size_t(row)];
  // Only the contiguous neighbours of the same part and finish are taken; for example, if rows 3
  // to 5 share a finish, clicking row 4 selects rows 3 through 5.
  auto same = [&](int i) { return grid_[size_t(i)].finishCode == r.finishCode && grid_[size_t(i)].partCode == r.partCode; };
  int a = row, b = row;
  while (a > 0 && same(a - 1)) --a;
  while (b + 1 < int(grid_.size()) && same(b + 1)) ++b;
  const ValueKind kind = master_->valueKind(r.partCode, r.finishCode);
  // In the elevation view only area finishes can be measured, and the selection stays cleared.
  if (kind != ValueKind::Area && drawingMode_ == 1) {
    message = "長さ・個所拾いは立面展開図では操作できません。";
    return false;
  }
  selFirst_ = a;
  selLast_ = b;
  methodEnabled_ = kind != ValueKind::Count;
  if (allFinishes_) {  // chosen among all finishes: the row's part is the part
    partCode_ = r.partCode;
    showClassControls(partCode_);
  }
  return true;
}

void GatherMsrModel::setWallOption(int option) {
  if (option == 0) {
    // For example, ceiling 2400 and skirting 60 give a band of 2340 and the formula "(2400-60)";
    // options 1 and 2 both start from the ceiling alone.
    band_ = room_.ceiling - room_.wood;
    bandFormula_ = "(" + shortestNumber(room_.ceiling) + "-" + shortestNumber(room_.wood) + ")";
  } else {
    band_ = room_.ceiling;
    bandFormula_ = "(" + shortestNumber(room_.ceiling) + ")";
  }
}

bool GatherMsrModel::ok(std::string& message) {
  if (selFirst_ < 0) {
    message = "仕上げを選択してください。";
    return false;
  }
  const FinishRow& row = grid_[size_t(selFirst_)];
  const int cls = master_->partClass(partCode_);
  // A zero band is refused only in the case where the band control is shown, namely a wall part in
  // plan system mode.
  if (cls == partclass::Wall && systemMode_ == 0 && band_ == 0) {
    message = "壁高さを入力してください。";
    return false;
  }
  GatherChoice c;
  c.method = method_;
  c.partCode = partCode_;
  c.finishCode = row.finishCode;
  c.depth = depth_;
  const bool elevation = drawingMode_ == 1;
  // The measure code of the first selected row picks the mode: 1 is length, 4 is count, 3 is area
  // in elevation and length in plan, and 2 is area in plan and length with the depth flag in
  // elevation; any other code is area.
  switch (row.measureCode) {
    case 1: c.mode = gathermode::Length; break;
    case 3: c.mode = elevation ? gathermode::Area : gathermode::Length; break;
    case 4: c.mode = gathermode::Count; break;
    case 2:
      c.mode = elevation ? gathermode::Length : gathermode::Area;
      c.depthFlag = elevation;
      break;
    default: c.mode = gathermode::Area; break;
  }
  if (cls == partclass::Wall) {
    c.bandHeight = band_;
    // The band hangs from the ceiling, and a ceiling below 1 mm is taken as 3000; for example,
    // ceiling 2400 with a band of 2340 starts at 60.
    c.bandStart = (room_.ceiling < 1 ? 3000 : room_.ceiling) - band_;
  } else if (cls == partclass::Skirting) {
    // A skirting starts at the floor, with the room's skirting height or 100 mm when that height
    // is 0.
    c.bandHeight = room_.wood == 0 ? 100 : room_.wood;
    c.bandStart = 0;
  }
  choice_ = c;
  return true;
}

int Gather_GetGatherMode(int method, int mode) {
  switch (mode) {
    case gathermode::Area: return method == kMethodReference ? 1 : 0;
    case gathermode::Length: return method == kMethodReference ? 4 : 3;
    case gathermode::Count: return 6;
    default: diag::Com_ErrorLog("Gather_GetGatherMode nMode ArgFail"); return -1;
  }
}

}  // namespace finish
