/*
 * Keeps the reference options as a dialog model. The confirmed options live in options_,
 * showOptions writes them into the five option fields, and shownOptions reads them back. OK copies
 * the shown state into options_. While underlay lines are chosen, the room pair is greyed, and
 * each field change re-evaluates that.
 */
#include "engine/select/LengthRefModeDialog.h"

namespace engine {

DlgLengthRefMode::DlgLengthRefMode() : ui::DialogModel("dlgLengthRefMode", "対象図形指定") {
  using ui::FieldKind;
  addField({kOptUnderlay, "下絵", FieldKind::Option, "0", {}, "target"});
  addField({kOptBoundary, "境界線", FieldKind::Option, "0", {}, "target"});
  addField({kOptTakeoff, "拾いの線分", FieldKind::Option, "0", {}, "target"});
  addField({kOptOwnRoom, "自分の部屋", FieldKind::Option, "0", {}, "room"});
  addField({kOptOtherRoom, "他の部屋", FieldKind::Option, "0", {}, "room"});
  addButton({"cmdOK", "OK", kOk, true, false});
  addButton({"cmdCancel", "キャンセル", kCancel, false, true});
  showOptions(options_);
}

RefOptions DlgLengthRefMode::GetSelectOption() const { return options_; }

void DlgLengthRefMode::SetSelectOption(RefOptions o) {
  // Keeps the rule that underlay options never carry ownRoom.
  if (o.target == RefTarget::Underlay) o.ownRoom = false;
  options_ = o;
  showOptions(o);
}

void DlgLengthRefMode::showOptions(const RefOptions& o) {
  setChecked(kOptUnderlay, o.target == RefTarget::Underlay);
  setChecked(kOptBoundary, o.target == RefTarget::Boundary);
  setChecked(kOptTakeoff, o.target == RefTarget::Takeoff);
  // Underlay lines belong to no room: the room choice keeps its last setting, greyed.
  const bool own = o.target == RefTarget::Underlay ? checked(kOptOwnRoom) || !checked(kOptOtherRoom) : o.ownRoom;
  setChecked(kOptOwnRoom, own);
  setChecked(kOptOtherRoom, !own);
  enableRoomChoice();
}

RefOptions DlgLengthRefMode::shownOptions() const {
  RefOptions o;
  // Boundary is the fallback, so all three target fields at "0" read as Boundary.
  o.target = checked(kOptUnderlay) ? RefTarget::Underlay : checked(kOptTakeoff) ? RefTarget::Takeoff : RefTarget::Boundary;
  o.ownRoom = o.target != RefTarget::Underlay && checked(kOptOwnRoom);
  return o;
}

void DlgLengthRefMode::enableRoomChoice() {
  const bool on = !checked(kOptUnderlay);
  setEnabled(kOptOwnRoom, on);
  setEnabled(kOptOtherRoom, on);
}

void DlgLengthRefMode::onLoad(ui::UiPort&) { showOptions(options_); }

bool DlgLengthRefMode::onButton(const ui::DialogButton& b, ui::UiPort&) {
  // Cancel leaves options_ untouched, and returning true lets either button close the dialog.
  if (b.code == kOk) options_ = shownOptions();
  return true;
}

void DlgLengthRefMode::onFieldChanged(ui::DialogField&, ui::UiPort&) {
  enableRoomChoice();
  notifyChanged();
}

DlgLengthRefMode& dlgLengthRefMode() {
  static DlgLengthRefMode dlg;
  return dlg;
}

}  // namespace engine
