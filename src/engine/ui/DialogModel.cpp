/*
 * Holds a dialog as data: fields and buttons in insertion order, found by control name first and
 * by caption second, with values kept as strings. edit and press are the entry points a UI or
 * script drives. edit checks the field's kind and text, keeps option groups exclusive, and calls
 * onFieldChanged. press and cancel run onButton and, on success, record the result code and mark
 * the dialog closed; begin resets both.
 */
#include "engine/ui/DialogModel.h"

#include <cstdlib>

#include "engine/ui/ControlChars.h"
#include "engine/ui/UiPort.h"

namespace ui {

std::string stripAccessKey(std::string_view caption) {
  std::string s(caption);
  // "(&X)" anywhere, then a bare "&" before a letter.
  for (size_t p = s.find("(&"); p != std::string::npos; p = s.find("(&")) {
    size_t close = s.find(')', p);
    if (close == std::string::npos || close - p > 4) break;
    s.erase(p, close - p + 1);
  }
  // "A&&B" becomes "A&B" (p steps past the kept "&"), and "&Open" becomes "Open".
  for (size_t p = s.find('&'); p != std::string::npos; p = s.find('&', p)) {
    if (p + 1 < s.size() && s[p + 1] == '&') { s.erase(p, 1); ++p; continue; }
    s.erase(p, 1);
  }
  return s;
}

std::string plainCaption(std::string_view caption) {
  std::string s = stripAccessKey(caption);
  while (s.size() >= 3 && s.compare(s.size() - 3, 3, "...") == 0) s.resize(s.size() - 3);
  return s;
}

DialogModel::DialogModel(std::string name, std::string caption) : name_(std::move(name)), caption_(std::move(caption)) {}

DialogField& DialogModel::addField(DialogField f) {
  fields_.push_back(std::move(f));
  // The returned reference lasts only until the next addField, since push_back may reallocate.
  return fields_.back();
}

DialogButton& DialogModel::addButton(DialogButton b) {
  buttons_.push_back(std::move(b));
  return buttons_.back();
}

namespace {
bool captionMatches(const std::string& caption, std::string_view want) {
  if (caption.empty()) return false;
  // An empty caption never matches, so a captionless control is found only by name.
  return caption == want || plainCaption(caption) == plainCaption(want);
}
}  // namespace

DialogField* DialogModel::field(std::string_view key) {
  for (auto& f : fields_)
    if (f.name == key) return &f;
  // Name matches take precedence over caption matches in the whole list.
  for (auto& f : fields_)
    if (captionMatches(f.caption, key)) return &f;
  return nullptr;
}

const DialogField* DialogModel::field(std::string_view key) const {
  // Reuses the non-const lookup, which writes nothing.
  return const_cast<DialogModel*>(this)->field(key);
}

DialogButton* DialogModel::button(std::string_view key) {
  for (auto& b : buttons_)
    if (b.name == key) return &b;
  for (auto& b : buttons_)
    if (captionMatches(b.caption, key)) return &b;
  return nullptr;
}

std::string DialogModel::value(std::string_view name) const {
  const DialogField* f = field(name);
  return f ? f->value : std::string();
}

int DialogModel::intValue(std::string_view name, int fallback) const {
  std::string v = value(name);
  if (v.empty()) return fallback;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // "12" gives 12 and " 12" gives 12 (leading spaces skipped), but "12 " or "12a" give the
  // fallback.
  return (end && *end == '\0') ? int(n) : fallback;
}

double DialogModel::doubleValue(std::string_view name, double fallback) const {
  std::string v = value(name);
  if (v.empty()) return fallback;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  return (end && *end == '\0') ? d : fallback;
}

// Only the exact string "1" counts as checked.
bool DialogModel::checked(std::string_view name) const { return value(name) == "1"; }

void DialogModel::setValue(std::string_view name, std::string v) {
  if (DialogField* f = field(name)) f->value = std::move(v);
}

void DialogModel::setEnabled(std::string_view name, bool on) {
  // Fields are searched first, so a field sharing a name with a button takes the change.
  if (DialogField* f = field(name)) f->enabled = on;
  else if (DialogButton* b = button(name)) b->enabled = on;
}

void DialogModel::setVisible(std::string_view name, bool on) {
  if (DialogField* f = field(name)) f->visible = on;
  else if (DialogButton* b = button(name)) b->visible = on;
}

namespace {
// An entry of a combo box is taken as it is listed (finish rows carry tabs between their columns).
bool isItemOf(const DialogField& f, const std::string& v) {
  for (const std::string& item : f.items)
    if (item == v) return true;
  return false;
}
}  // namespace

bool DialogModel::edit(std::string_view key, const std::string& v, UiPort& ui) {
  DialogField* f = field(key);
  // These refusals return false without any message.
  if (!f || !f->enabled || !f->visible || f->kind == FieldKind::Label) return false;
  if (f->kind == FieldKind::Option) {
    if (v != "1" && v != "0") return false;
    // Setting "1" clears the other options of the group; setting "0" touches nothing, so a group
    // can end with none checked.
    if (v == "1" && !f->group.empty())
      for (auto& o : fields_)
        if (&o != f && o.kind == FieldKind::Option && o.group == f->group) o.value = "0";
  } else if (f->kind == FieldKind::Check) {
    if (v != "1" && v != "0") return false;
  } else if (f->kind != FieldKind::List && !isItemOf(*f, v) &&
             !acceptsPlainText(plainCaption(f->caption.empty() ? f->name : f->caption), v, ui, f->multiLine)) {
    // Returns true although the value is unchanged.
    return true;  // refused and told: the field keeps its text
  }
  f->value = v;
  // The handler runs after the value is stored, so it sees the new state.
  onFieldChanged(*f, ui);
  return true;
}

void DialogModel::begin() {
  closed_ = false;
  result_ = 0;
}

bool DialogModel::pressButton(const DialogButton& b, UiPort& ui) {
  if (!b.enabled || !b.visible) return false;
  // When onButton returns false, the dialog stays open and the result is unchanged.
  if (!onButton(b, ui)) return false;
  result_ = b.code;
  closed_ = true;
  return true;
}

bool DialogModel::press(std::string_view key, UiPort& ui) {
  DialogButton* b = button(key);
  return b ? pressButton(*b, ui) : false;
}

bool DialogModel::cancel(UiPort& ui) {
  // Esc and the close box reach the cancel button's handler even when the button is not shown,
  // so a dialog can refuse to be closed (or clean up) the same way for both.
  for (auto& b : buttons_)
    if (b.isCancel) {
      if (!b.enabled || !onButton(b, ui)) return false;
      result_ = b.code;
      closed_ = true;
      return true;
    }
  // Without a cancel button, the dialog closes with result 0.
  result_ = 0;
  closed_ = true;
  return true;
}

}  // namespace ui
