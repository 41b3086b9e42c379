#pragma once
// Rooms traced with the area command, and the room edit, delete and copy commands registered.
#include "area/AreaFixture.h"
#include "area/edit/RoomDataEditDialog.h"
#include "area/edit/RoomEditCommands.h"
#include "engine/layers/Beep.h"
#include "engine/layers/LayerTable.h"
#include "engine/select/Select.h"

struct RoomEditFixture : AreaFixture {
  void SetUp() override {
    AreaFixture::SetUp();
    area::registerAreaEditCommands(shell->table);
  }
  void TearDown() override {
    area::setRoomDialogChoosers({}, {});
    AreaFixture::TearDown();
  }
  // A rectangular room from two corners, traced with "面積－矩形".
  void room(double x0, double y0, double x1, double y1) {
    ASSERT_TRUE(shell->clickToolButton("面積－矩形"));
    click(x0, y0);
    click(x1, y1);
    esc();
    plan().BeginCmd();
  }
  std::vector<const cad::Element*> members(const std::string& g, cad::ElmType t) {
    std::vector<const cad::Element*> out;
    for (int32_t m : plan().GroupElements(g).value_or(std::vector<int32_t>{})) {
      const cad::Element* e = plan().DrawElement(m);
      if (e && e->type == t) out.push_back(e);
    }
    return out;
  }
  // The room-name label: the text on "RoomName" whose user-data integer 0 is 0.
  const cad::Element* nameLabel(const std::string& g) {
    for (const cad::Element* e : members(g, cad::ElmType::String))
      if (e->attr.layer == plan().layerByName(engine::layer::RoomName) && plan().GetUserAreaInt(e->no, 0) == 0)
        return e;
    return nullptr;
  }
};
