#pragma once
// Commands 66 and 67 mark whole lengths or spot sets (clicks toggle, windows add) and delete them
// after a question; command 68 places a copy of a length elsewhere as a new length with the next
// free number.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/cmd/Command.h"
#include "lengthspot/common/Pick.h"

namespace lengthspot {

inline constexpr int16_t kCmdPartitionDelete = 66;
inline constexpr int16_t kCmdSpotDelete = 67;
inline constexpr int16_t kCmdPartitionCopy = 68;

struct DeleteKind {
  const char* layer;
  const char* prompt;
  const char* question;
};
extern const DeleteKind kLengthDelete;
extern const DeleteKind kSpotDelete;

class clsCmdMeasureDelete : public cmd::Command {
 public:
  explicit clsCmdMeasureDelete(const DeleteKind& kind);
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  const std::vector<std::string>& marked() const { return marked_; }

 private:
  void toggle(cmd::ViewWindowModel& form, const std::string& group);
  void highlight(cmd::ViewWindowModel& form);
  bool isMarked(const std::string& group) const;

  const DeleteKind& kind_;
  int mode_ = 0;  // 0 point, 1 second corner of a window
  double x0_ = 0, y0_ = 0;
  std::vector<std::string> marked_;
  PickState pick_;
};

class clsCmdPartitionCopy : public cmd::Command {
 public:
  clsCmdPartitionCopy();
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  void startPlacing(cmd::ViewWindowModel& form);
  bool place(cmd::ViewWindowModel& form, double x, double y);
  bool finish(cmd::ViewWindowModel& form);
  int phase_ = 0;
  double bx_ = 0, by_ = 0;
  std::string source_;
  std::vector<int32_t> elms_;
  PickState pick_;
};

}  // namespace lengthspot
