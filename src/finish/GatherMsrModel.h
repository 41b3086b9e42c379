#pragma once
// The takeoff dialog "仕上拾い" without widgets: room fields, part list, finish grid, measuring
// method, wall band and depth, and what OK hands to the measuring command.
#include <string>
#include <vector>

#include "finish/FinishMaster.h"

namespace finish {

// Measuring mode chosen in the dialog.
namespace gathermode {
constexpr int Length = 0, Area = 1, Count = 2;
}
// Measuring method.
constexpr int kMethodReference = 1, kMethodRange = 2;

// Room types of the room record.
inline constexpr int kRoomTypeRoom = 0, kRoomTypeExternal = 1, kRoomTypeMisc = 2;

struct GatherRoomFields {
  std::string stair;
  int roomNo = 0;
  std::string name;
  int count = 0;
  double ceiling = 0;  // mm
  double wood = 0;     // skirting height, mm
};

// What OK returns (besides the edited room fields).
struct GatherChoice {
  int method = kMethodReference;
  int mode = gathermode::Area;
  double bandStart = 0;   // mm
  double bandHeight = 0;  // mm
  double depth = 0;       // mm
  bool depthFlag = false;
  std::string partCode;
  std::string finishCode;
};

class GatherMsrModel {
 public:
  // drawingMode: 0 plan view, 1 elevation view. useMode: 1 when the takeoff serves the elevation
  // (only wall parts are offered). systemMode: 0 plan drawing, 1 elevation drawing.
  void SetData(const FinishMaster& master, const GatherRoomFields& room, int drawingMode, int useMode,
               int systemMode);

  const std::vector<FinishPart>& partList() const { return parts_; }
  // Fills the grid with the part's rows and shows the wall-band or depth controls of its class.
  void selectPart(int index);
  // Fills the grid with every finish of the master, of all parts (a miscellaneous region chooses
  // its finish without a part; a clicked row's part becomes the part).
  void listAllFinishes();
  const std::vector<FinishRow>& grid() const { return grid_; }
  bool wallBandShown() const { return wallBandShown_; }
  bool depthShown() const { return depthShown_; }

  // Selects every row of the clicked row's finish (its part code and finish code). False with
  // `message` when the finish cannot be measured in this view (nothing stays selected).
  bool clickRow(int row, std::string& message);
  int selectedFirst() const { return selFirst_; }
  int selectedLast() const { return selLast_; }
  bool methodEnabled() const { return methodEnabled_; }

  // 0 "壁高 - 巾木高さ", 1 "壁高", 2 "任意" (the band is then typed with setWallBand).
  void setWallOption(int option);
  void setWallBand(double mm) { band_ = mm; }
  double wallBand() const { return band_; }
  const std::string& wallFormula() const { return bandFormula_; }

  void setMethod(int method) { method_ = method; }
  void setDepth(double mm) { depth_ = mm; }
  GatherRoomFields& room() { return room_; }
  const GatherRoomFields& room() const { return room_; }

  // OK: false with the message to show when a finish or the wall band is missing.
  bool ok(std::string& message);
  const GatherChoice& choice() const { return choice_; }

 private:
  void showClassControls(const std::string& partCode);

  const FinishMaster* master_ = nullptr;
  GatherRoomFields room_;
  int drawingMode_ = 0, useMode_ = 0, systemMode_ = 0;
  std::vector<FinishPart> parts_;
  std::string partCode_;
  bool allFinishes_ = false;
  std::vector<FinishRow> grid_;
  int selFirst_ = -1, selLast_ = -1;
  bool wallBandShown_ = false, depthShown_ = false, methodEnabled_ = true;
  int method_ = kMethodReference;
  double band_ = 0, depth_ = 0;
  std::string bandFormula_;
  GatherChoice choice_;
};

// Takeoff mode of a method and a mode: 1 reference area, 0 traced area, 4 reference lines,
// 3 traced lines, 6 count; -1 (and a diagnostic) for an unknown mode.
int Gather_GetGatherMode(int method, int mode);

}  // namespace finish
