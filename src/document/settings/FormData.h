#pragma once
// Positions, sizes and options of dialogs, kept between runs: "FormdataTmp.ini" holds the last
// state, "Formdata.ini" the shipped defaults. Sizes and positions are stored in twips (15 per
// pixel), the options comma-separated.
#include <string>
#include <vector>

namespace document {

// What IO_FormData reads and writes of a window (pixels).
struct FormState {
  std::string caption;  // e.g. "面積情報編集"
  std::string name;     // e.g. "frmCmdRoomDataEdit"
  int top = 0, left = 0, width = 0, height = 0;
  std::vector<std::string> options;  // "FormData" fields in the order of formDataLayout(name)
};

struct ScreenInfo {
  int screenWidth = 1920, screenHeight = 1080;  // pixels
  int mainWidth = 1280, mainHeight = 960;       // the main window
};

// Section of a window: caption + "(" + name + ")-ID:" + number of the last started command.
std::string formSection(const FormState& w, int lastCommand);

// Names of the "FormData" fields of a window, by the first matching text in its name
// ("frmRoomType", "frmCmdExport", "frmCmdPrintOut", "frmString", "frmRoomList"); empty for others.
std::vector<std::string> formDataLayout(const std::string& windowName);

// bRestore: reads the saved state (FormdataTmp.ini when it has "FormPosition" for the section,
// else Formdata.ini) into w; a position off the screen is centred on the main window.
// Save: writes "FormPosition", "FormSize" and "FormData" to FormdataTmp.ini. Errors are ignored.
void IO_FormData(bool bRestore, FormState& w, int lastCommand, const ScreenInfo& screen = {},
                 const std::string& folder = {});

}  // namespace document
