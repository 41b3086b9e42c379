// The comment dialog on screen: the text box takes several lines into the model, the frames follow
// the mode, and the reference points sit as on paper. With NORV_SCREENSHOTS set to a folder the
// view is saved there as PNG.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cstdlib>

#include "annotation/comments/StringDialog.h"
#include "annotation/widgets/Views.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/DialogView.h"

namespace {

QGroupBox* frame(QWidget& w, const QString& title) {
  for (QGroupBox* g : w.findChildren<QGroupBox*>())
    if (g->title() == title) return g;
  return nullptr;
}

TEST(StringView, TextFramesAndReferencePointsFollowTheModel) {
  annotation::RegisterDialogViews();
  ui::ScriptedUi ui;
  annotation::StringDialog model({"Noto Sans CJK JP"});
  model.begin();
  std::unique_ptr<ui::DialogView> v(ui::makeDialogView(model, ui, nullptr));
  v->show();
  QApplication::processEvents();
  if (const char* dir = std::getenv("NORV_SCREENSHOTS")) v->grab().save(QString::fromUtf8(dir) + "/frmString.png");

  auto* text = v->findChild<QPlainTextEdit*>("txtStr");
  ASSERT_NE(text, nullptr);
  text->setPlainText("会議室\n2F");
  EXPECT_EQ(model.value("txtStr"), "会議室\n2F");
  ASSERT_NE(frame(*v, "設定"), nullptr);
  ASSERT_NE(frame(*v, "編集"), nullptr);
  EXPECT_TRUE(frame(*v, "設定")->isVisible());
  EXPECT_FALSE(frame(*v, "編集")->isVisible());

  // "右上" (8) is on the top row, right; choosing it clears "左下" (0).
  QRadioButton* topRight = nullptr;
  for (QRadioButton* r : frame(*v, "配置基準")->findChildren<QRadioButton*>())
    if (r->text() == "右上") topRight = r;
  ASSERT_NE(topRight, nullptr);
  topRight->click();
  EXPECT_TRUE(model.checked("optPos(8)"));
  EXPECT_FALSE(model.checked("optPos(0)"));

  model.SetData(false, "打合せ");
  v->refresh();
  EXPECT_EQ(text->toPlainText(), "打合せ");
  EXPECT_FALSE(frame(*v, "設定")->isVisible());
  EXPECT_TRUE(frame(*v, "編集")->isVisible());
}

}  // namespace
