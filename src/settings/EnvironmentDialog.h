#pragma once
// The settings dialog "環境設定" (frmEnvironment). It edits one of two stores: in master mode the
// [system] keys of "System.Ini" (the values new drawings take), in document mode the environment
// block of the open drawing's user area (applied to the views at once). Every typed value is
// checked before anything is stored: a bad one gets a message, the dialog stays open and neither
// store changes.
#include <functional>
#include <string>
#include <vector>

#include "cad/CadControl.h"
#include "cad/Document.h"
#include "engine/ui/DialogModel.h"

namespace settings {

enum class Store { Long, Int, Text };

// One visible setting: its control, its places in both stores and the values it accepts.
struct EnvSetting {
  const char* control;   // field name; option groups get "(0)", "(1)" appended
  const char* caption;
  ui::FieldKind kind;    // Number, List (line type, decimals, options by index), Combo (font), Check
  const char* key;       // [system] key of "System.Ini" (section "AutoSave"/"Wheel" where noted)
  const char* namedKey;  // named key read after `key` (it wins) and written with it, or nullptr
  int offset;            // user-area offset, -1 when the setting has no place there
  int offset2;           // second offset written with the first, or -1
  Store store;
  long long lo, hi;      // accepted range of numbers
  int bytes;             // text slots: bytes available, terminator included
  const char* section = "system";
};
const std::vector<EnvSetting>& envSettings();

// Installed font families offered in "フォント(部屋名等)"; tests may replace the source.
using FontSource = std::function<std::vector<std::string>()>;
void setFontSource(FontSource f);
std::vector<std::string> installedFonts();

class EnvironmentDialog : public ui::DialogModel {
 public:
  // `plan` is the open drawing's plan document (its palette shows the palette colours; document
  // mode reads and writes its user area).
  explicit EnvironmentDialog(cad::Document& plan);

  // True: master mode ("System.Ini" at `iniPath`, the program folder's when empty); false:
  // document mode. Loads every field from the store.
  bool SetData(bool bMode, const std::string& iniPath = {});
  bool masterMode() const { return master_; }

  // Whether "確定" stored the settings, and the room background switch before and after.
  bool stored() const { return stored_; }
  bool backgroundChanged() const { return backgroundBefore_ != backgroundAfter_; }
  bool backgroundShown() const { return backgroundAfter_; }

  // The hatch pattern and its paint colour (picture box "picHatch", tag = name).
  std::string hatchName() const { return value("picHatch"); }
  uint32_t hatchPaintColor() const { return paintColor_; }
  // Picture file of the hatch preview ("bmp/<name>.bmp" of the system folder); empty for
  // "ペイント", which shows the paint colour instead and disables the slider.
  std::string hatchPicture() const;
  // The small drawing of the hatch preview: the pattern at the angle and density over a framed
  // rectangle (-10, 0) .. (170, 60), redrawn on every change of pattern, density or angle.
  cad::CadControl& preview() { return CB_; }
  void LoadHatch();

  // The face colour of a colour button (RGB 0xRRGGBB): its own colour, or for the palette buttons
  // the palette colour of its number.
  uint32_t buttonFace(const std::string& control) const;

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  void loadMaster();
  void loadDocument();
  // The message for the first value that cannot be stored, or empty.
  std::string check() const;
  bool storeMaster(ui::UiPort& ui);
  void storeDocument();
  void setNumber(const EnvSetting& s, long long v);
  std::string fieldValue(const EnvSetting& s) const;
  long long number(const EnvSetting& s) const;
  void chooseColor(const std::string& control, ui::UiPort& ui);
  void chooseHatch(ui::UiPort& ui);

  cad::Document& plan_;
  cad::CadControl CB_;
  bool master_ = false;
  std::string iniPath_;
  uint32_t paintColor_ = 0xFFFFFF;
  bool stored_ = false;
  bool backgroundBefore_ = false, backgroundAfter_ = false;
};

}  // namespace settings
