#pragma once
// The reload of the underlay (54): a new underlay file replaces the elements of the layer "Read"
// under everything traced; then it can be calibrated and moved into place. The old underlay goes
// only once the new one has been read, and the drawing's own scale stays as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "engine/cmd/Command.h"

namespace document {

inline constexpr int16_t kCmdFileReload = 54;
inline constexpr const char* kPromptReloadBase = "元図位置調整の基点を指定してください。";
inline constexpr const char* kPromptReloadTarget = "元図位置調整の移動先を指定してください。";

// What the drawing's calibration consists of: the draw area and the scale values of the user
// area. An underlay import or a calibration of the new underlay changes them; the reload puts
// them back.
struct DrawingScale {
  cad::DrawArea area;
  double scale = 0, factorX = 0, factorY = 0;
  int16_t modeX = 0, modeY = 0;
  std::string construction;
  static DrawingScale of(const cad::Document& doc);
  void restore(cad::Document& doc) const;
};

// When the old underlay was one picture and the new one is one picture of the same proportions,
// the new picture takes the old one's place, size and turn. True when it did.
bool fitIntoOldFrame(cad::Document& doc, const std::vector<int32_t>& oldElms, const std::vector<int32_t>& newElms);

class clsCmdFileReload : public cmd::Command {
 public:
  ~clsCmdFileReload() override;
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;

 private:
  // Calibration is over: the drawing's scale comes back, the base point is asked.
  void toBasePoint(cmd::ViewWindowModel& form);
  bool startCalibration();
  int state_ = 0;  // 1 calibration, 2 base point, 3 destination
  double baseX_ = 0, baseY_ = 0;
  std::vector<int32_t> list_;
  DrawingScale kept_;
};

}  // namespace document
