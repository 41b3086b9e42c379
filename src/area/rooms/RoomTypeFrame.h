#pragma once
// Showing and hiding the main window's "入力の方法" frame. Its choices (rectangle or point list,
// arc, automatic colour) are kept between runs: restored when the frame appears and saved when it
// goes away.
namespace cmd {
class MainWindowModel;
}

namespace area {

// Shows the frame; when it was hidden, its saved choices are restored first.
void showRoomTypeFrame(cmd::MainWindowModel& main);
// Saves the frame's choices and hides it (nothing when it is hidden already).
void hideRoomTypeFrame(cmd::MainWindowModel& main);
// The frame for tracing point lists only (lengths): shown with "点列" chosen and "矩形" disabled.
void showPointListFrame(cmd::MainWindowModel& main);

}  // namespace area
