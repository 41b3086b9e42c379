#pragma once
// Removing segments of a length or marks of a spot set: each pick hides one of the items; BS shows
// the last hidden one again; Enter deletes the hidden ones for good; cancel shows them all again.
// Picking the only item left asks whether the whole length or set should go.
#include <cstdint>
#include <string>
#include <vector>

#include "lengthspot/common/Pick.h"

namespace lengthspot {

class RemovalPass {
 public:
  enum class Outcome {
    Waiting,     // the pass goes on
    Finished,    // Enter: hidden items deleted, `items` holds those left
    DeletedAll,  // the last item was picked and the user agreed: every item deleted, `items` empty
    Cancelled,   // cancel: every hidden item shown again
  };
  // `foreignBeeps`: a pick of something that is not one of the items beeps (otherwise it is ignored).
  RemovalPass(const char* layer, PickOptions options, const char* lastQuestion, bool foreignBeeps);
  void reset();
  // One event of the pass over `items` (all items, hidden ones included, in order).
  Outcome event(cad::CadControl& view, int16_t evt, const std::string& value, int16_t button, double x, double y,
                std::vector<int32_t>& items);
  const std::vector<int32_t>& removed() const { return removed_; }

 private:
  Outcome take(cad::CadControl& view, int32_t elm, std::vector<int32_t>& items);
  std::vector<int32_t> kept(const std::vector<int32_t>& items) const;

  const char* layer_;
  PickOptions options_;
  const char* question_;
  bool foreignBeeps_;
  PickState pick_;
  std::vector<int32_t> removed_;
};

}  // namespace lengthspot
