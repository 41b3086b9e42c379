/*
 * Checks that the length reference mode dialog view shows its model's choice when built, enables
 * options according to what is clicked, and writes the choice back to the model only on OK. The
 * second test shows that reject returns kCancel and leaves the model as it was. The third shows
 * that after registerLengthRefModeView, ui::makeDialogView builds this view type for the model. A
 * ui::ScriptedUi serves as the port throughout.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QRadioButton>
#include <memory>

#include "engine/ui/ScriptedUi.h"
#include "engine/widgets/select/LengthRefModeDialogView.h"

using namespace engine;

TEST(LengthRefModeDialogView, ShowsTheModelAndPassesChoicesBack) {
  ui::ScriptedUi port;
  DlgLengthRefMode model;
  // The false flag shows as kOptOtherRoom checked, so the model's pair maps onto two option
  // groups, target and room.
  model.SetSelectOption({RefTarget::Takeoff, false});
  LengthRefModeDialogView view(model, port);
  EXPECT_EQ(view.windowTitle().toStdString(), "対象図形指定");
  ASSERT_NE(view.option(DlgLengthRefMode::kOptUnderlay), nullptr);
  EXPECT_EQ(view.option(DlgLengthRefMode::kOptTakeoff)->text().toStdString(), "拾いの線分");
  EXPECT_TRUE(view.option(DlgLengthRefMode::kOptTakeoff)->isChecked());
  EXPECT_TRUE(view.option(DlgLengthRefMode::kOptOtherRoom)->isChecked());

  view.option(DlgLengthRefMode::kOptUnderlay)->click();
  EXPECT_FALSE(view.option(DlgLengthRefMode::kOptTakeoff)->isChecked());
  // Picking the underlay disables kOptOwnRoom; picking the boundary enables it again.
  EXPECT_FALSE(view.option(DlgLengthRefMode::kOptOwnRoom)->isEnabled());
  view.option(DlgLengthRefMode::kOptBoundary)->click();
  EXPECT_TRUE(view.option(DlgLengthRefMode::kOptOwnRoom)->isEnabled());
  view.option(DlgLengthRefMode::kOptOwnRoom)->click();
  view.button("cmdOK")->click();
  EXPECT_EQ(view.result(), DlgLengthRefMode::kOk);
  // Clicking kOptOwnRoom is what turns the flag true in the stored pair.
  EXPECT_EQ(model.GetSelectOption(), (RefOptions{RefTarget::Boundary, true}));
}

TEST(LengthRefModeDialogView, EscapeKeepsThePreviousChoice) {
  ui::ScriptedUi port;
  DlgLengthRefMode model;
  LengthRefModeDialogView view(model, port);
  view.option(DlgLengthRefMode::kOptUnderlay)->click();
  view.reject();
  EXPECT_EQ(view.result(), DlgLengthRefMode::kCancel);
  // A default model holds {Boundary, true}, and the clicked underlay never reaches it because the
  // dialog was rejected.
  EXPECT_EQ(model.GetSelectOption(), (RefOptions{RefTarget::Boundary, true}));
}

// The dialog as a command asks for it: by its name, through the registered view.
TEST(LengthRefModeDialogView, IsTheRegisteredViewAndItsChoicesReachTheModel) {
  registerLengthRefModeView();
  ui::ScriptedUi port;
  DlgLengthRefMode model;
  model.SetSelectOption({RefTarget::Takeoff, false});
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(model, port, nullptr));
  // The cast succeeding proves the registered factory built this exact view and not some other
  // DialogView.
  auto* view = dynamic_cast<LengthRefModeDialogView*>(v.get());
  ASSERT_NE(view, nullptr);
  view->option(DlgLengthRefMode::kOptBoundary)->click();
  view->option(DlgLengthRefMode::kOptOwnRoom)->click();
  view->button("cmdOK")->click();
  EXPECT_EQ(view->result(), DlgLengthRefMode::kOk);
  EXPECT_EQ(model.GetSelectOption(), (RefOptions{RefTarget::Boundary, true}));
}
