#pragma once
// Command 12: rooms traced one after another, as rectangles or as point lists with arcs, each
// created at once with its outline, hatch, labels and room record.
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace cmd {
class MainWindowModel;
}

namespace area {

inline constexpr int16_t kCmdRoomDataSetIn = 12;
inline constexpr const char* kPromptSelectMode = "矩形/点列を選択して、領域を指定してください。";

class clsCmdRoomDataSetIn : public cmd::Command {
 public:
  clsCmdRoomDataSetIn();
  ~clsCmdRoomDataSetIn() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool createRoom(cmd::ViewWindowModel& form);

  cmd::MainWindowModel* main_ = nullptr;
  bool rectMode_ = true;
  int16_t state_ = 0;
  std::string group_;
  std::vector<double> x_, y_;
  std::vector<int16_t> flags_;
};

// Stores a traced room with its outline, record, labels and hatch, as command 12 does: a rectangle
// from two corners (`rect`), or a closed point list (last point = first; flags 1, 1 on the start
// and middle of an arc). `group` receives the room's group name. False when nothing was stored.
bool Din_StoreTracedRoom(cmd::ViewWindowModel& form, cmd::MainWindowModel& m, bool rect, std::vector<double> x,
                         std::vector<double> y, std::vector<int16_t> flags, std::string& group);

// Registers the area commands of this library.
void registerAreaCommands(cmd::CommandTable& table);

}  // namespace area
