#pragma once
// What commands read and write of the main window frmMain, without widgets: the message line
// txtMsg, the toolbar buttons and menu items (captions, visibility, enabled and check states), the
// hidden "入力の方法" frame, g_nRMode and the status-bar panels. The Qt main window shows it;
// norv-cli replay drives it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cmd/Signal.h"

namespace cmd {

inline constexpr const char* kIdleMessage = "コマンドを選択してください。";
inline constexpr const char* kMainCaption = "NORV デジタイジング入力システム";
inline constexpr const char* kUndoMenu = "元に戻す(&U)";
inline constexpr const char* kFinishMenu = "仕上・建具(&K)";
// Status-bar panels: 1 free text, 2 distance / rectangle read-out, 3 cursor coordinates, 4 the
// drawing's scale. The scale has a panel of its own so that mouse moves never hide it.
inline constexpr int kStatusPanels = 4;
inline constexpr int kScalePanel = 4;

// What a toolbar button or menu item does when clicked.
struct UiAction {
  enum Kind {
    None,
    Start,             // CmdStart(command)
    EndAllStart,       // CmdEndAll, CmdStart(command)
    RModeStart,        // g_nRMode := rMode, CmdStart(command)
    StepBack,          // CmdKeyDown(CBView, 8, 0)
    ToggleLayers,      // flip the visibility of `layers` and the check mark
    DeleteEmptyTexts,  // remove the texts of zero width or height
    Exit,              // unload the main window
    Submenu,           // opens a submenu
  };
  Kind kind = None;
  int16_t command = 0;
  int16_t rMode = 0;
  std::vector<std::string> layers;
};

struct ToolButton {
  std::string key;      // control name, "cmdButton(2)", "cmdPt(0)", "cmdSpot(1)"
  std::string caption;  // "面積－矩形"
  std::string tooltip;
  std::string icon;     // icon resource name
  UiAction action;
  bool visible = true;
  bool enabled = true;
};

struct MenuItem {
  std::string key;      // unique: the caption, or "sep:..." for separators, "mnuFileMRU(n)"
  std::string caption;  // "開く(&O)..."
  std::string parent;   // key of the menu it sits in ("" for the menu bar)
  UiAction action;
  std::string shortcut;  // "Ctrl+O"
  bool separator = false;
  bool checkable = false;
  bool checked = false;
  bool visible = true;
  bool enabled = true;
};

struct StatusPanel {
  std::string text;
  int widthTwips = 0;
};

class MainWindowModel {
 public:
  MainWindowModel();

  // ---- txtMsg --------------------------------------------------------------------------------
  const std::string& message() const { return message_; }
  void setMessage(const std::string& text);  // the command manager's CmdSetMessage writes it
  Signal<std::string> messageChanged;

  // ---- toolbar and menus ------------------------------------------------------------------------
  std::vector<ToolButton>& toolButtons() { return tools_; }
  const std::vector<ToolButton>& toolButtons() const { return tools_; }
  std::vector<MenuItem>& menuItems() { return menus_; }
  const std::vector<MenuItem>& menuItems() const { return menus_; }
  ToolButton* toolButton(std::string_view keyOrCaption);
  // By key, then by caption as shown or without its access key and dots ("開く" finds "開く(&O)...").
  // Several items of the same caption give nullptr unless one of them is visible.
  MenuItem* menuItem(std::string_view keyOrCaption);
  const MenuItem* menuItem(std::string_view keyOrCaption) const;
  void setMenuVisible(std::string_view key, bool on);
  void setMenuEnabled(std::string_view key, bool on);
  void setMenuChecked(std::string_view key, bool on);
  // The menu state for the document situation: 0 no drawing, 1 plan drawing, 2 development view,
  // 3 elevation drawing.
  void SetMenuVisible(int nFlg);
  int menuState() const { return menuState_; }
  // The toolbar buttons cmdButton(n) of a drawing mode: 0 plan drawing, 1 elevation (development)
  // mode, 2 elevation drawing.
  void Din_SetModeButtons(int nMode);
  Signal<> menusChanged;  // visibility, enabled or check state of menu items or toolbar buttons

  // ---- "入力の方法" frame ------------------------------------------------------------------------
  struct RoomTypeFrame {
    bool visible = false;  // the frame is hidden in this version of the window
    int optRect = 0;       // selected option: 0 "矩形", 1 "点列"
    bool optEnabled = true;
    bool rectEnabled = true;     // off alone where only point lists are traced (lengths)
    bool chkArc = false;
    bool chkArcEnabled = false;  // enabled only while "点列" is selected
    bool chkAutoColor = true;  // each new room its own colour, until the user unticks it
  };
  const RoomTypeFrame& roomType() const { return roomType_; }
  // Selects an option the way a click does (the caller then sends the command event).
  void selectRoomTypeOption(int index);
  void setRoomTypeArc(bool on);
  void setRoomTypeAutoColor(bool on);
  void setRoomTypeVisible(bool on);      // shows or hides the frame
  void setRoomTypeArcEnabled(bool on);
  // "矩形" alone; hiding the frame gives it back.
  void setRoomTypeRectEnabled(bool on);
  void SetDisable();  // both option buttons off
  void SetEnable();   // both option buttons on
  Signal<> roomTypeChanged;

  // Area input mode for command 12: 0 rectangle, 1 point list, 2 arc.
  int16_t g_nRMode = 0;

  // ---- status bar (panels 1..kStatusPanels) -------------------------------------------------------
  const StatusPanel& panel(int n) const { return panels_[size_t(n)]; }
  void setPanelText(int n, const std::string& text);
  Signal<int, std::string> statusChanged;  // panel number, new text
  Signal<int> panelResized;                // panel number; its widthTwips changed
  void DispCoord(double dX, double dY);
  void DispDist(double dX, double dY);
  void SetDistCoord(double dX, double dY);
  void ResetDist();
  void DispRect(double dX, double dY);
  void SetRectCoord(double dX, double dY);
  void ResetRect();
  bool distOn() const { return distOn_; }
  bool rectOn() const { return rectOn_; }

 private:
  void buildToolbar();
  void buildMenus();
  void buildFinishMenu();
  void setPanelWidth(int n, int twips);

  std::string message_;
  std::vector<ToolButton> tools_;
  std::vector<MenuItem> menus_;
  int menuState_ = -1;
  RoomTypeFrame roomType_;
  StatusPanel panels_[kStatusPanels + 1];
  bool distOn_ = false, rectOn_ = false;
  double distX_ = 0, distY_ = 0, rectX_ = 0, rectY_ = 0;
};

// "##,##0.0": thousands separators and one decimal ("-1,234.5").
std::string formatCoord(double v);

}  // namespace cmd
