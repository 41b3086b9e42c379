#pragma once
// Command 80 "面積－自動": each click inside a room of the underlay stores the room found around it
// as a point-list room (as command 12 stores a traced one); Backspace takes back the last room
// stored, Esc ends.
//
// While it waits for a click, the outline a click would store is shown under the pointer. The
// analyses of the underlay pictures are built on a worker thread as the command starts; until
// they are ready nothing is shown (a click waits for them). After that a search costs a few tens
// of milliseconds and is made once per region: the outlines found and the places where none was
// found (in cells of half a door width) are kept for the rest of the command.
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "import/autoroom/UnderlayRoomFinder.h"

namespace cmd {
class MainWindowModel;
}

namespace import {

inline constexpr int16_t kCmdAutoRoom = 80;
inline constexpr const char* kPromptAutoRoom = "部屋の内側をクリックしてください。（BS:1部屋戻す  Esc:終了）";
inline constexpr const char* kNoRegionFound = "閉じた領域が見付かりません…";

class clsCmdAutoRoom : public cmd::Command {
 public:
  clsCmdAutoRoom();
  ~clsCmdAutoRoom() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  void PointerMoved(cmd::ViewWindowModel& form, double dX, double dY) override;

  // The outline shown under the pointer (empty when none), and the searches made for it.
  const std::vector<cad::Point2>& previewOutline() const { return shown_; }
  int previewSearches() const { return searches_; }
  // Waits for the analyses of the underlay pictures begun when the command started.
  void waitForAnalysis();

 private:
  FoundRoom find(cmd::ViewWindowModel& form, double x, double y);
  void storeRoomAt(cmd::ViewWindowModel& form, double x, double y);
  void takeBack(cmd::ViewWindowModel& form);
  void showPreview(cad::CadControl& view, const std::vector<cad::Point2>& outline);

  cmd::MainWindowModel* main_ = nullptr;
  cad::CadControl* view_ = nullptr;
  double gap_ = 0;
  std::unique_ptr<UnderlayRoomFinder> finder_;
  std::future<void> analysis_;
  std::vector<std::string> stored_;  // groups of the rooms stored, oldest first
  std::vector<std::vector<cad::Point2>> found_;   // outlines found for the pointer, newest last
  std::vector<std::pair<long long, long long>> misses_;  // cells where no room was found
  std::vector<cad::Point2> shown_;
  std::vector<int> marks_;
  int searches_ = 0;
};

void registerAutoRoomCommand(cmd::CommandTable& table);

}  // namespace import
