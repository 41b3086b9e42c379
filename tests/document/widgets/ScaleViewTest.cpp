// The calibration dialog on screen: the measured distance to a hundredth, both distances in
// millimetres, the keys going to the distance to type, and OK handing that distance back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <memory>
#include <string>

#include "document/scale/Scale.h"
#include "document/widgets/scale/ScaleView.h"
#include "engine/ui/ScriptedUi.h"

namespace {

TEST(ScaleView, TheDistanceToTypeTakesTheKeysAndOkHandsItBack) {
  // Registration makes makeDialogView build a ScaleView for this model, as the cast below checks.
  document::registerScaleView();
  ui::ScriptedUi port;
  document::ScaleDialog model;
  model.SetData(1234.5678);
  model.begin();
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(model, port, nullptr));
  ASSERT_NE(dynamic_cast<document::ScaleView*>(v.get()), nullptr);
  v->show();
  QApplication::setActiveWindow(v.get());
  // Activating the window and processing events lets focus settle before it is checked.
  QApplication::processEvents();

  auto* measured = v->findChild<QLineEdit*>("imnValue(0)");
  auto* typed = v->findChild<QLineEdit*>("imnValue(1)");
  ASSERT_TRUE(measured && typed);
  // The measured value 1234.5678 is shown rounded to two decimals.
  EXPECT_EQ(measured->text(), "1234.57");
  EXPECT_TRUE(measured->isReadOnly());
  int units = 0;
  for (QLabel* l : v->findChildren<QLabel*>()) units += l->text() == "㎜";
  EXPECT_EQ(units, 2);

  EXPECT_EQ(QApplication::focusWidget(), typed);
  for (const char c : std::string("1000")) {
    // The key code is Key_0 offset by the digit, with the character as its text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (c - '0'), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
  }
  EXPECT_EQ(typed->text(), "1000");
  v->findChild<QPushButton*>("cmdRet(0)")->click();
  double value = 0;
  // GetData returns 0 and gives back the typed distance, not the measured one.
  EXPECT_EQ(model.GetData(value), 0);
  EXPECT_DOUBLE_EQ(value, 1000);
}

}  // namespace
