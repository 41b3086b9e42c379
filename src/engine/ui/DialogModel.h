#pragma once
// A dialog without widgets: its fields by control name, its buttons with their codes, its checks
// and messages. A command fills the model, asks the UI port to run it and reads the fields back.
// The Qt dialog shows the model and forwards edits and button presses; the scripted UI sets the
// fields and presses the buttons itself, so the checks run the same way in both.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class UiPort;

enum class FieldKind { Text, Number, Check, Option, List, Combo, Label };

struct DialogField {
  std::string name;      // control name, e.g. "txtRoomName", "imnValue(1)"
  std::string caption;   // the label beside it, or the caption of a check box / option button
  FieldKind kind = FieldKind::Text;
  std::string value;     // text; number as text; "1"/"0" for checks and options; list: the item's text
  std::vector<std::string> items;  // entries of a list or combo box
  std::string group;     // option buttons of one group exclude each other
  bool enabled = true;
  bool visible = true;
  int maxLength = 0;     // 0: no limit (characters)
  bool multiLine = false;  // a text box of several lines: CR and LF are text, the other controls are not
};

struct DialogButton {
  std::string name;     // "cmdOK"
  std::string caption;  // "OK"
  int code = 0;         // returned by the dialog when this button closes it
  bool isDefault = false;
  bool isCancel = false;  // Esc presses it
  bool enabled = true;
  bool visible = true;
};

class DialogModel {
 public:
  DialogModel(std::string name, std::string caption);
  virtual ~DialogModel() = default;

  const std::string& name() const { return name_; }  // e.g. "frmCmdRoomDataEdit"
  const std::string& caption() const { return caption_; }
  void setCaption(std::string c) { caption_ = std::move(c); }

  DialogField& addField(DialogField f);
  DialogButton& addButton(DialogButton b);
  std::vector<DialogField>& fields() { return fields_; }
  const std::vector<DialogField>& fields() const { return fields_; }
  std::vector<DialogButton>& buttons() { return buttons_; }
  const std::vector<DialogButton>& buttons() const { return buttons_; }
  // By control name first, then by caption (captions compared without the access key "(&X)").
  DialogField* field(std::string_view nameOrCaption);
  const DialogField* field(std::string_view nameOrCaption) const;
  DialogButton* button(std::string_view nameOrCaption);

  // Program side: read and write without running any reaction.
  std::string value(std::string_view name) const;
  int intValue(std::string_view name, int fallback = 0) const;
  double doubleValue(std::string_view name, double fallback = 0) const;
  bool checked(std::string_view name) const;
  void setValue(std::string_view name, std::string v);
  void setChecked(std::string_view name, bool on) { setValue(name, on ? "1" : "0"); }
  void setEnabled(std::string_view name, bool on);
  void setVisible(std::string_view name, bool on);

  // User side: an edit as the user makes it (options clear the others of their group) followed by
  // onFieldChanged. False when the field is unknown, hidden or disabled. A text with a control
  // character (tab, CR, LF, ...; a multi-line box takes CR and LF) that is not one of the field's
  // entries is refused with a message naming the field, which keeps its text (true: the field took
  // the edit and refused it).
  bool edit(std::string_view nameOrCaption, const std::string& v, UiPort& ui);
  // The user presses a button: onButton decides; true when the dialog closes (result() is its code).
  bool press(std::string_view nameOrCaption, UiPort& ui);
  bool pressButton(const DialogButton& b, UiPort& ui);
  // Esc or the window's close box: the cancel button if there is one, else closes with 0.
  bool cancel(UiPort& ui);
  int result() const { return result_; }
  bool closed() const { return closed_; }

  // Runs right before the dialog is shown (loading the fields).
  virtual void onLoad(UiPort&) {}
  // What a button does. Return true to close with the button's code, false to stay open (after
  // telling the user why through the UI port).
  virtual bool onButton(const DialogButton&, UiPort&) { return true; }
  virtual void onFieldChanged(DialogField&, UiPort&) {}
  // Called after the model changed from code while shown, so a view can refresh.
  std::function<void()> changed;
  void notifyChanged() {
    if (changed) changed();
  }
  // Prepares a run: clears the closed state (the UI calls it, then onLoad).
  void begin();

 private:
  std::string name_, caption_;
  std::vector<DialogField> fields_;
  std::vector<DialogButton> buttons_;
  int result_ = 0;
  bool closed_ = false;
};

// "面積(&R)" -> "面積", "開く(&O)..." -> "開く...": the caption as read, without the access key.
std::string stripAccessKey(std::string_view caption);
// As read, without the access key and trailing dots: "開く(&O)..." -> "開く".
std::string plainCaption(std::string_view caption);

}  // namespace ui
