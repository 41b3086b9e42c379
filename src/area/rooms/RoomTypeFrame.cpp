/*
 * Shows and hides the "入力の方法" frame of the main window and keeps its three choices (option, arc,
 * auto colour) in the form data stored under the area command's section. Showing loads them only
 * when the frame was hidden, and hiding saves them. When showPointListFrame has forced the point
 * list, hiding keeps the option that was saved before.
 */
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
    // With fewer than three saved options, the frame keeps its current choices.
    if (st.options.size() >= 3) {
      main.selectRoomTypeOption(st.options[0] == "1" ? 1 : 0);
      main.setRoomTypeArc(st.options[1] == "1");
      main.setRoomTypeAutoColor(st.options[2] == "1");
    }
  }
  main.setRoomTypeVisible(true);
}

void showPointListFrame(cmd::MainWindowModel& main) {
  showRoomTypeFrame(main);
  if (main.roomType().optRect != 1) main.selectRoomTypeOption(1);
  // The rectangle is disabled while the point list is forced; hideRoomTypeFrame checks this to
  // avoid saving the forced choice.
  main.setRoomTypeRectEnabled(false);
}

void hideRoomTypeFrame(cmd::MainWindowModel& main) {
  if (!main.roomType().visible) return;
  document::FormState st = frameState();
  const auto& r = main.roomType();
  // Forced to "点列", the frame keeps the choice saved before.
  std::string option = r.optRect == 1 ? "1" : "0";
  // With the rectangle disabled, the saved option is read and written back unchanged, and "0" is
  // used when none was saved.
  if (!r.rectEnabled) {
    document::FormState saved = frameState();
    document::IO_FormData(true, saved, kAreaCommand);
    option = saved.options.empty() ? "0" : saved.options[0];
  }
  st.options = {option, r.chkArc ? "1" : "0", r.chkAutoColor ? "1" : "0"};
  document::IO_FormData(false, st, kAreaCommand);
  main.setRoomTypeVisible(false);
}

}  // namespace area
