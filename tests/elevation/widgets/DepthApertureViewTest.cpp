// The opening and depth dialogs on screen: the size fields follow the choice of measured or typed
// size, and an edit reaches the model. With NORV_SCREENSHOT_DIR set the dialogs are also written
// there as PNG pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>

#include "elevation/widgets/DepthApertureViews.h"
#include "engine/ui/ScriptedUi.h"
#include "common/Screenshot.h"

namespace {

template <class T>
T* named(QWidget& w, const QString& text) {
  for (T* c : w.findChildren<T*>())
    if (c->text() == text) return c;
  return nullptr;
}

TEST(DepthApertureViews, TypedSizeEnablesTheSizeFields) {
  ui::ScriptedUi port;
  ui::PortScope scope(port);
  elevation::ApertureDialog model;
  model.begin();
  elevation::ApertureDialogView view(model, port);
  view.show();
  QApplication::processEvents();
  const QList<QLineEdit*> edits = view.findChildren<QLineEdit*>();
  ASSERT_EQ(edits.size(), 2);
  for (QLineEdit* e : edits) EXPECT_FALSE(e->isEnabled());
  QRadioButton* typed = named<QRadioButton>(view, QStringLiteral("数値入力"));
  ASSERT_TRUE(typed);
  typed->click();
  QApplication::processEvents();
  for (QLineEdit* e : edits) EXPECT_TRUE(e->isEnabled());
  EXPECT_FALSE(named<QRadioButton>(view, QStringLiteral("点列"))->isEnabled());
  testutil::keepPicture(view, "aperture-dialog.png");
}

TEST(DepthApertureViews, DepthFieldReachesTheModel) {
  ui::ScriptedUi port;
  ui::PortScope scope(port);
  elevation::DepthDialog model;
  model.begin();
  elevation::DepthDialogView view(model, port);
  view.show();
  QApplication::processEvents();
  auto* e = view.findChild<QLineEdit*>();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->text(), QStringLiteral("0"));
  e->setText("150");
  emit e->textEdited(e->text());  // as typing it sends
  EXPECT_EQ(model.value("txtDepth"), "150");
  testutil::keepPicture(view, "depth-dialog.png");
}

}  // namespace
