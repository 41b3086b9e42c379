#include "area/rooms/RoomTypeFrame.h"

#include <string>

#include "document/settings/FormData.h"
#include "engine/cmd/MainWindowModel.h"

namespace area {

namespace {
constexpr int kAreaCommand = 12;  // the section of the frame is kept under the area command

document::FormState frameState() {
  document::FormState st;
  st.caption = "入力の方法";
  st.name = "frmRoomType";
  return st;
}
}  // namespace

void showRoomTypeFrame(cmd::MainWindowModel& main) {
  if (!main.roomType().visible) {
    document::FormState st = frameState();
    document::IO_FormData(true, st, kAreaCommand);
    if (st.options.size() >= 3) {
      main.selectRoomTypeOption(st.options[0] == "1" ? 1 : 0);
      main.setRoomTypeArc(st.options[1] == "1");
      main.setRoomTypeAutoColor(st.options[2] == "1");
    }
  }
  main.setRoomTypeVisible(true);
}

void hideRoomTypeFrame(cmd::MainWindowModel& main) {
  if (!main.roomType().visible) return;
  document::FormState st = frameState();
  const auto& r = main.roomType();
  st.options = {r.optRect == 1 ? "1" : "0", r.chkArc ? "1" : "0", r.chkAutoColor ? "1" : "0"};
  document::IO_FormData(false, st, kAreaCommand);
  main.setRoomTypeVisible(false);
}

}  // namespace area
