#pragma once
// Counting takeoff items: each pick places the check mark "Check" on the layer "Part" at the
// drawing's scale; the last mark can be taken back; the marks become the room's "_P" item.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "document/records/TakeoffRecords.h"

namespace finish {

inline constexpr const char* kCheckPart = "Check";

class GatherCounter {
 public:
  // Places a mark at (x, y); false (and a diagnostic) when the mark cannot be placed.
  bool place(cad::CadControl& view, double x, double y);
  // Deletes the last mark; beeps when there is none.
  void stepBack(cad::CadControl& view);
  // Deletes every mark.
  void dropAll(cad::CadControl& view);
  int count() const { return int(marks_.size()); }
  const std::vector<int32_t>& marks() const { return marks_; }
  // Stores the marks as the room's count item with `count` (as confirmed in the result dialog);
  // the group name, or "" when nothing could be stored (the marks are then gone).
  std::string store(cad::CadControl& view, const std::string& roomGroup, document::GatherRecord rec, int count);

 private:
  std::vector<int32_t> marks_;
};

}  // namespace finish
