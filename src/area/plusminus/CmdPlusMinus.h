#pragma once
// Command 16 "面積増減": pick a room, then add regions to it or cut regions from it, as often as
// the user likes, through the dialog "面積増減".
#include <cstdint>
#include <string>
#include <vector>

#include "document/records/RoomRecord.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace cad {
class Document;
}

namespace area {

inline constexpr int16_t kCmdPlusMinus = 16;
inline constexpr const char* kPmPromptPick = "面積を加算・減算する面積を指定してください。";
inline constexpr const char* kPmPromptChoose = "面積の増減を選択してください。";
inline constexpr const char* kPmHasFinish = "選択した面積には既に仕上げが存在します。";

class clsCmdPlusMinus : public cmd::Command {
 public:
  clsCmdPlusMinus();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // The picked room is checked and its dialog shown; true when the command finishes.
  bool choose(cmd::ViewWindowModel& form, int16_t& nEvtID);
  bool showDialog(cmd::ViewWindowModel& form, int16_t& nEvtID);

  int phase_ = 0;  // 0 choose the room, 1 addition, 2 subtraction
  bool pending_ = false;
  int32_t selElm_ = 0;
  std::vector<int32_t> list_;
  int32_t count_ = 0;
  std::string group_;
  int32_t groupElm_ = 0;
  document::RoomRecord rec_;
};

// Whether takeoff items (elements on "Area", "Leng" or "Part") belong to the room: groups whose
// name continues the room's number.
bool roomHasFinish(const cad::Document& doc, const std::string& roomGroup);

void registerPlusMinusCommand(cmd::CommandTable& table);

}  // namespace area
