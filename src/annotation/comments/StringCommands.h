#pragma once
// Comments on the plan: 37 places a new comment (layer "String") dragged to its place, 38 edits
// or resizes a text and may move it, 39 deletes a text.
#include <cstdint>
#include <string>

#include "cad/CadControl.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"

namespace annotation {

inline constexpr int16_t kCmdStringAdd = 37;
inline constexpr int16_t kCmdStringEdit = 38;
inline constexpr int16_t kCmdStringDel = 39;

inline constexpr const char* kPromptStringInput = "コメントと設定の入力を行ないます";
inline constexpr const char* kPromptStringPlace = "コメントを配置してください。";
inline constexpr const char* kPromptStringEditPick = "編集を行なうコメントを選択します。";
inline constexpr const char* kPromptStringMoveTo = "コメントの移動先を指定してください。";
inline constexpr const char* kPromptStringDelPick = "削除を行なうコメントを選択します。";
inline constexpr const char* kStringDelQuestion = "選択されたコメントを消去しますか？";
// Room names the record cannot hold are not taken over from the label.
inline constexpr const char* kStringRoomNameTooLong = "面積名称が長すぎます。";
inline constexpr const char* kStringRoomNameNotSjis = "面積名称に使用できない文字が含まれています。";
// A comment is kept as code page 932 like every text of the drawing: one with no such form is
// refused, as a room name is.
inline constexpr const char* kStringNotSjis = "コメントに使用できない文字が含まれています。";

class clsCmdStringAdd : public cmd::Command {
 public:
  clsCmdStringAdd();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  int32_t text_ = 0;
  double bx_ = 0, by_ = 0;
};

class clsCmdStringEdit : public cmd::Command {
 public:
  clsCmdStringEdit();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Writes the edited text (moved to `to` when given); true when it was changed.
  bool apply(cmd::ViewWindowModel& form, const cad::Point2* to);
  int32_t text_ = 0;
  bool moving_ = false;
  std::string newText_;
  double scale_ = 1;
};

class clsCmdStringDel : public cmd::Command {
 public:
  clsCmdStringDel();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
};

void registerStringCommands(cmd::CommandTable& table);

}  // namespace annotation
