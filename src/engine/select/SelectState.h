#pragma once
// What the selection helpers remember between calls (one instance for the program): the view's
// select mode and aperture during a pick, the prompt shown before a choice among several
// candidates, and the first corner of a reference window.
#include <string>

#include "cad/Types.h"

namespace engine {

struct SelState {
  int savedMode = 0;
  int savedAperture = 25;
  std::string savedPrompt;
  cad::Point2 windowStart;
};

SelState& selState();

}  // namespace engine
