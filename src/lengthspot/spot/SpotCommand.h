#pragma once
// Command 60: spot sets counted one after another. Each click places a mark; Enter confirms the
// marks in the spot information dialog, which can send the user back to add or remove marks.
// Confirmed, the marks become the group "_SP"n with the spot record.
#include <cstdint>
#include <string>
#include <vector>

#include "document/records/PackedRecords.h"
#include "engine/cmd/Command.h"
#include "lengthspot/common/RemovalPass.h"

namespace cmd {
class MainWindowModel;
}

namespace lengthspot {

inline constexpr int16_t kCmdSpot = 60;
inline constexpr const char* kPromptSpotStart =
    "箇所定義を行います。箇所設定終了時はEnterを押してください。ESCで開始位置に戻ります。";
inline constexpr const char* kMsgSpotConfirmed = "箇所定義を確定しました";
inline constexpr const char* kQuestionDeleteSpot = "箇所拾い情報を削除して宜しいですか？";

class clsCmdSpot : public cmd::Command {
 public:
  clsCmdSpot();
  ~clsCmdSpot() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool placing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton, double dX,
               double dY);
  bool removing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton, double dX,
                double dY);
  // Runs the dialog on the marks; true when the command has finished.
  bool confirm(cmd::ViewWindowModel& form);
  void dropMarks(cmd::ViewWindowModel& form);

  cmd::MainWindowModel* main_ = nullptr;
  int16_t phase_ = 0;  // 0 placing, 1 removing
  std::vector<int32_t> marks_;  // hidden ones included while removing
  RemovalPass removal_;
  int16_t defColor_ = 0, setColor_ = 0;
  int16_t markIndex_ = 8;
  document::SpotRecord rec_;
};

}  // namespace lengthspot
