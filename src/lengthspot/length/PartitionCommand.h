#pragma once
// Command 59: lengths traced one after another. Each length is built in passes (a point list of
// straight and arc segments, or a rectangle); after each pass the length information dialog
// confirms it, sends the user back to add or remove segments, or drops it. Confirmed, the
// segments become the group "_M"n with the length record and the segment labels.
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

inline constexpr int16_t kCmdPartition = 59;
inline constexpr const char* kPromptPartitionStart = "点列指定長さ定義を行います。ESCで開始位置に戻ります。";
inline constexpr const char* kPromptPartitionNext = "点列選択終了時はEnterを押してください。";
inline constexpr const char* kPromptPartitionConfirm = "長さ定義結果を確認してください。";
inline constexpr const char* kPromptRectSecond = "矩形の第二点を入力してください。";
inline constexpr const char* kPromptArcStart = "円弧の始点を指定してください。";
inline constexpr const char* kPromptArcMiddle = "円弧の中間点を指定してください。";
inline constexpr const char* kPromptArcEnd = "円弧の終点を指定してください。";
inline constexpr const char* kMsgPointLimit = "指定出来る構成点は200個までです。選択終了時はEnterを押してください。";
inline constexpr const char* kMsgSamePoint = "直前と同じ点が指定されました。別の点を指定してください。";
inline constexpr const char* kMsgArcInLine = "3点が一直線上にあるため円弧を作成できません。別の点を指定してください。";
inline constexpr const char* kQuestionDeleteLength = "長さ情報を削除して宜しいですか？";
// A point list takes at most this many points, its start included.
inline constexpr int kMaxTracePoints = 201;

// A second rectangle corner less than 1 mm from the first in x or in y is refused with a message
// (the view gets the focus back); true when the pick was refused.
bool refuseThinRectangle(int16_t rectState, int16_t nEvtID, int16_t nButton, double dX, double dY);

class clsCmdPartition : public cmd::Command {
 public:
  clsCmdPartition();
  ~clsCmdPartition() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  bool trace(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue, int16_t nButton,
             double dX, double dY);
  bool rectangle(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue, int16_t nButton,
                 double dX, double dY);
  bool removing(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton, double dX,
                double dY);
  // Adds the segments of a pass (the traced run or the rectangle in x_, y_) with the pass
  // attributes; returns their elements.
  std::vector<int32_t> addPass(cmd::ViewWindowModel& form, bool rect);
  // Adds the pass to the length and runs the dialog; true when the command has finished.
  bool confirmPass(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& passFormula, double passTotal);
  bool finishLength(cmd::ViewWindowModel& form);
  bool cancel(cmd::ViewWindowModel& form, int16_t& nEvtID, bool underWay);
  void dropSegments(cmd::ViewWindowModel& form);

  cmd::MainWindowModel* main_ = nullptr;
  int16_t phase_ = 0;  // 0 tracing, 1 second rectangle corner, 2 removing segments
  int16_t rectState_ = 0;
  std::vector<int32_t> segs_;  // segments of the length, in order (hidden ones included)
  RemovalPass removal_;
  int16_t defColor_ = 0, passColor_ = 0;
  double total_ = 0;
  std::string formula_;
  document::LengthRecord rec_;
  std::vector<double> x_, y_;
  std::vector<int16_t> flags_;
};

}  // namespace lengthspot
