#pragma once
// The area fixture with room _R1 of 3.6 m x 2.4 m traced as a rectangle and the plus/minus
// command registered, for the commands that reshape a room: picks at the cursor, the outline's
// area as drawn, element counts and a snapshot of the room to compare before and after.
#include <cmath>
#include <string>
#include <vector>

#include "AreaFixture.h"
#include "area/outline/Outline.h"
#include "area/plusminus/CmdPlusMinus.h"
#include "cad/Geometry.h"

struct TracedRoomFixture : AreaFixture {
  void registerCommands(cmd::CommandTable& table) override {
    area::registerAreaCommands(table);
    area::registerPlusMinusCommand(table);
  }
  void SetUp() override {
    AreaFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
    pick(0, 0);
    pick(3600, 2400);
    esc();
    ASSERT_EQ(record("_R1").cFormulaArea, "3.60*2.40");
  }
  // A plain click where the cursor is.
  void pick(double x, double y) {
    view().setCursor(x, y);
    click(x, y);
  }
  // Area of the room's outline as drawn, worked out from its elements.
  double outlineArea(const std::string& g) {
    std::vector<int32_t> elms;
    int n = 0;
    EXPECT_TRUE(area::Area_GetLineElm(view(), g, elms, n));
    std::vector<const cad::Element*> edges;
    for (int32_t e : elms) edges.push_back(plan().DrawElement(e));
    const auto path = cad::chainElements(edges, 1e-6);
    EXPECT_TRUE(path.has_value());
    return path ? std::abs(cad::pathSignedArea(*path)) : 0;
  }
  // Elements of the group of one type, on one layer when given.
  int count(const std::string& g, cad::ElmType type, const char* layer = nullptr) {
    int n = 0;
    for (int32_t m : plan().GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      n += e->type == type && (!layer || e->attr.layer == plan().layerByName(layer));
    }
    return n;
  }
  // The room's drawing and record, to compare before and after.
  std::vector<std::string> snapshot(const std::string& g) {
    std::vector<std::string> out;
    for (int32_t m : plan().GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      std::string s = std::to_string(int(e->type)) + " " + std::to_string(e->attr.layer) + " " + e->text;
      for (auto p : e->pts) s += " " + std::to_string(p.x) + "," + std::to_string(p.y);
      out.push_back(s);
    }
    const auto r = record(g);
    out.push_back(r.cFormulaArea + " " + r.cFormulaLength + " " + std::to_string(r.nElmNum) + " " +
                  std::to_string(r.dFloorArea) + " " + std::to_string(r.dRoomLength));
    return out;
  }
};
