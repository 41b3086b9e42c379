#pragma once
// Commands on existing rooms of the plan: 15 edits a room's information in its dialog, 17 marks
// rooms and deletes them with everything that belongs to them, 63 copies a room to another place
// as a new room with the next number.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "cad/CadControl.h"
#include "document/records/RoomRecord.h"

namespace area {

inline constexpr int16_t kCmdRoomDataEdit = 15;
inline constexpr int16_t kCmdRoomDelete = 17;
inline constexpr int16_t kCmdRoomDataCopy = 63;

inline constexpr const char* kPromptEditPick = "情報を修正する面積を選択してください。　ESC:修正終了";
inline constexpr const char* kPromptEditPickAgain = "情報を修正する面積を選択してください。ESC:修正終了";
inline constexpr const char* kPromptEditDialog = "情報を再定義してください。";
inline constexpr const char* kPromptDeletePick = "削除する面積を選択してください。";
inline constexpr const char* kPromptDeleteWindow = "選択領域の終点を指定してください";
inline constexpr const char* kDeleteQuestion = "指定の面積形状を削除します。宜しいですか？";
inline constexpr const char* kDeleteDeveloped =
    "展開図を表示している面積形状は削除できません。展開図を終了してから削除してください。";
inline constexpr const char* kPromptCopyPick = "コピーする面積を選択してください。";
inline constexpr const char* kPromptCopyPlace = "コピー配置する場所を入力してください。";

class clsCmdRoomDataEdit : public cmd::Command {
 public:
  clsCmdRoomDataEdit();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Runs the dialog for the room; true when the command finishes.
  bool edit(cmd::ViewWindowModel& form, int16_t& nEvtID);
  bool pending_ = false;
  int32_t selElm_ = 0;
  std::vector<int32_t> list_;
  int32_t count_ = 0;
  std::string group_;  // given by a text event
};

class clsCmdRoomDelete : public cmd::Command {
 public:
  clsCmdRoomDelete();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  const std::vector<std::string>& marked() const { return marked_; }

 private:
  void toggle(cmd::ViewWindowModel& form, const std::string& group);
  void highlight(cmd::ViewWindowModel& form);
  int mode_ = 0;  // 0 point, 1 window second corner
  double x0_ = 0, y0_ = 0;
  std::vector<std::string> marked_;
  bool pending_ = false;
  int32_t selElm_ = 0;
  std::vector<int32_t> list_;
  int32_t count_ = 0;
};

class clsCmdRoomDataCopy : public cmd::Command {
 public:
  clsCmdRoomDataCopy();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  void startPlacing(cmd::ViewWindowModel& form, int32_t picked);
  bool place(cmd::ViewWindowModel& form, double x, double y);
  int phase_ = 0;
  double bx_ = 0, by_ = 0;
  std::string source_;
  std::vector<int32_t> elms_;
  bool pending_ = false;
  int32_t selElm_ = 0;
  std::vector<int32_t> list_;
  int32_t count_ = 0;
};

// Point pick over the room layers, one candidate per group. true: several candidates wait for
// the choice; otherwise `elm` is the hit (0 when nothing was hit).
bool pickRoom(cad::CadControl& view, double x, double y, const std::vector<int>& types, int32_t& elm,
              std::vector<int32_t>& list, int32_t& count);

// What a left click of a command that picks one room came to.
enum class RoomClick {
  Waiting,  // several candidates wait for the choice (this click showed the next one)
  Missed,   // nothing was hit (beeped)
  Failed,   // candidates without an element (beeped, logged): the command is cancelled
  Picked,   // `elm` is the room element
};
// The left click at (x, y) of a command that picks one room: the next candidate while several
// wait (`pending`), else a new pickRoom.
RoomClick clickRoom(cad::CadControl& view, double x, double y, bool& pending, int32_t& elm,
                    std::vector<int32_t>& list, int32_t& count);

// Registers 15, 17 and 63.
void registerAreaEditCommands(cmd::CommandTable& table);

// Whether a room other than the one of group element `self` has number n.
bool roomNumberInUse(const cad::Document& doc, int32_t n, int32_t self);
// Whether groups other than the room continue its name (takeoff items of the room).
bool roomHasTakeoff(const cad::Document& doc, const std::string& roomGroup);
// The names of those groups.
std::vector<std::string> roomTakeoffGroups(const cad::Document& doc, const std::string& roomGroup);
// Gives the room's outline the colour, re-creates its hatch over the outline with the record's
// hatch settings and recolours its texts (brought to the front).
bool recolorRoom(cad::CadControl& plan, const std::string& group, const document::RoomRecord& rec);

}  // namespace area
