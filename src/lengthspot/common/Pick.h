#pragma once
// Picks of the length and spot commands: on one layer only (made selectable for the pick), under a
// drawing lock with the current attributes saved and restored, with candidate cycling when a
// click meets several elements.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/CadControl.h"

namespace lengthspot {

struct PickState {
  bool pending = false;  // several candidates wait for the choice
  int32_t elm = 0;       // the hit, or the current candidate
  std::vector<int32_t> list;
  int32_t count = 0;
};

struct PickOptions {
  std::vector<int> types;    // element types (empty: any)
  bool onePerGroup = false;  // the first hit of each group; hits without a group are dropped
  bool visibleOnly = false;  // hidden elements are not hit
};

// A click at (x, y) on `layer`. True when several candidates now wait (p.pending); otherwise
// p.elm is the single hit, or 0 with p.count 0 when nothing was hit.
bool pickOnLayer(cad::CadControl& view, const char* layer, double x, double y, const PickOptions& o, PickState& p);
// A further click while candidates wait: the next one becomes current.
void pickNext(cad::CadControl& view, PickState& p);
// Enter while candidates wait: the current one is taken (p.elm) and the choice ends.
void pickTake(cad::CadControl& view, PickState& p);

bool isLeftClick(int16_t evt, int16_t button);
bool isEnterKey(int16_t evt, const std::string& value);

}  // namespace lengthspot
