#pragma once
// The reference dialog "対象図形指定" (dlgLengthRefMode) as a model without widgets: which lines a
// reference pick collects — underlay lines ("下絵"), room boundaries ("境界線") or takeoff lines
// ("拾いの線分") — and, for boundaries and takeoff lines, those of the own room ("自分の部屋") or of
// the other rooms ("他の部屋"). OK keeps the choice for the following picks; キャンセル keeps the
// previous one. One instance lives for the whole program.
#include "engine/ui/DialogModel.h"

namespace engine {

enum class RefTarget { Underlay = 0, Boundary = 1, Takeoff = 2 };

struct RefOptions {
  RefTarget target = RefTarget::Boundary;
  bool ownRoom = true;  // always false for underlay lines
  friend bool operator==(const RefOptions&, const RefOptions&) = default;
};

class DlgLengthRefMode : public ui::DialogModel {
 public:
  static constexpr int kOk = 1, kCancel = 0;
  // Control names: the three target options, then own and other room.
  static constexpr const char* kOptUnderlay = "optTarget(0)";
  static constexpr const char* kOptBoundary = "optTarget(1)";
  static constexpr const char* kOptTakeoff = "optTarget(2)";
  static constexpr const char* kOptOwnRoom = "optRoom(0)";
  static constexpr const char* kOptOtherRoom = "optRoom(1)";

  DlgLengthRefMode();

  // The options in force (the last ones confirmed with OK).
  RefOptions GetSelectOption() const;
  void SetSelectOption(RefOptions o);

  void onLoad(ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  void showOptions(const RefOptions& o);
  RefOptions shownOptions() const;
  void enableRoomChoice();

  RefOptions options_;
};

// The program's reference dialog, whose options every reference pick reads.
DlgLengthRefMode& dlgLengthRefMode();

}  // namespace engine
