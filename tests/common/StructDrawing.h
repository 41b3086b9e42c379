#pragma once
// A structural drawing made with the engine: floor layers 5 ("1_一般階") and 9 ("2_上階"), each
// wall a group "8#n" of a hidden axis line and a five-point outline 200 thick on its floor layer,
// a grid line on the common layer 0 and a column on layer 8 (the layer below floor 9).
//   floor 9: axes round 0…7000 x 0…3000 with a wall at x = 4000: rooms 3800 x 2800 and
//            2800 x 2800 between the inner wall faces;
//   floor 5: axes round 0…5000 x 0…4000: one room 4800 x 3800.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace testutil {

inline void structWall(cad::Document& d, int layer, int n, double x1, double y1, double x2, double y2) {
  const double len = std::hypot(x2 - x1, y2 - y1), h = 100;
  const double nx = (y2 - y1) / len * h, ny = (x1 - x2) / len * h;
  d.SetLayerNoInfo(layer, d.layer(layer).name, true, true, true);
  const int32_t axis = d.AddLine(x1, y1, x2, y2);
  d.setVisible(axis, false);
  // The outline starts on a short side: its first two sides are 200 and the wall's length.
  const int32_t outline = d.AddPoly({{x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x2 - nx, y2 - ny}, {x2 + nx, y2 + ny},
                                     {x1 + nx, y1 + ny}});
  d.SetGroup({axis, outline}, "8#" + std::to_string(n));
  d.SetLayerNoInfo(layer, d.layer(layer).name, false, true, true);
}

inline void buildStructDrawing(cad::Document& d) {
  d.SetLayerNoInfo(0, "通り芯", false, true, true);
  d.SetLayerNoInfo(5, "1_一般階", false, true, true);
  d.SetLayerNoInfo(8, "2_柱", false, true, true);
  d.SetLayerNoInfo(9, "2_上階", false, true, true);
  d.SetLayerNoInfo(0, "通り芯", true, true, true);
  d.AddLine(-1000, -1000, 8000, -1000);
  d.SetLayerNoInfo(0, "通り芯", false, true, true);
  int n = 0;
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 7000, 0}, {7000, 0, 7000, 3000}, {7000, 3000, 0, 3000}, {0, 3000, 0, 0}, {4000, 0, 4000, 3000}})
    structWall(d, 9, ++n, x1, y1, x2, y2);
  for (auto [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {0, 0, 5000, 0}, {5000, 0, 5000, 4000}, {5000, 4000, 0, 4000}, {0, 4000, 0, 0}})
    structWall(d, 5, ++n, x1, y1, x2, y2);
  d.SetLayerNoInfo(8, "2_柱", true, true, true);
  d.AddPoly({{-300, -300}, {300, -300}, {300, 300}, {-300, 300}, {-300, -300}});
  d.SetLayerNoInfo(8, "2_柱", false, true, true);
}

}  // namespace testutil
