#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QApplication>
#include <QTimer>

#include "app/widgets/DialogViews.h"
#include "common/ProgramFolder.h"
#include "document/settings/SystemIni.h"
#include "engine/ui/ScriptedUi.h"
#include "engine/ui/widgets/QtUiPort.h"
#include "engine/ui/widgets/DialogView.h"
#include "engine/ui/widgets/ProgressWindow.h"
#include "settings/EnvironmentDialog.h"

namespace {

class NameDialog : public ui::DialogModel {
 public:
  NameDialog() : DialogModel("dlgName", "名称入力") {
    addField({"txtName", "名称", ui::FieldKind::Text});
    addField({"optKind(0)", "部屋", ui::FieldKind::Option, "1", {}, "kind"});
    addField({"optKind(1)", "廊下", ui::FieldKind::Option, "0", {}, "kind"});
    addField({"chkLock", "固定", ui::FieldKind::Check, "0"});
    addButton({"cmdOK", "OK", 1, true});
    addButton({"cmdCancel", "キャンセル", 0, false, true});
  }
  bool onButton(const ui::DialogButton& b, ui::UiPort& port) override {
    if (b.code == 1 && value("txtName").empty()) {
      ui::MessageRequest r;
      r.text = "名称を入力してください。";
      port.message(r);
      return false;
    }
    return true;
  }
  void onFieldChanged(ui::DialogField& f, ui::UiPort&) override {
    if (f.name == "optKind(1)") setEnabled("chkLock", f.value != "1");
  }
};

template <class W>
W* child(QWidget& v, const char* text) {
  for (W* w : v.findChildren<W*>())
    if (w->text() == QString::fromUtf8(text)) return w;
  return nullptr;
}

TEST(GenericDialogView, EditsAndPressesGoThroughTheModel) {
  ui::ScriptedUi port;
  NameDialog m;
  ui::GenericDialogView v(m, port);
  v.show();
  QPushButton* ok = child<QPushButton>(v, "OK");
  ASSERT_NE(ok, nullptr);
  // The check refuses an empty name and the dialog stays.
  port.queueMessage(ui::Answer::Ok);
  ok->click();
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(port.shownTexts(), std::vector<std::string>{"名称を入力してください。"});
  // Choosing "廊下" clears "部屋" and disables "固定", as the model decides.
  QRadioButton* hall = child<QRadioButton>(v, "廊下");
  ASSERT_NE(hall, nullptr);
  hall->setChecked(true);
  EXPECT_EQ(m.value("optKind(0)"), "0");
  EXPECT_FALSE(child<QRadioButton>(v, "部屋")->isChecked());
  EXPECT_FALSE(child<QCheckBox>(v, "固定")->isEnabled());
  QLineEdit* name = v.findChild<QLineEdit*>();
  ASSERT_NE(name, nullptr);
  emit name->textEdited(QStringLiteral("倉庫"));
  ok->click();
  EXPECT_EQ(v.result(), 1);
  EXPECT_EQ(m.value("txtName"), "倉庫");
}

TEST(GenericDialogView, EscapePressesTheCancelButton) {
  ui::ScriptedUi port;
  NameDialog m;
  ui::GenericDialogView v(m, port);
  v.show();
  v.reject();
  EXPECT_FALSE(v.isVisible());
  EXPECT_TRUE(m.closed());
  EXPECT_EQ(m.result(), 0);
}

TEST(ProgressWindow, ShowsPercentAndNeverCancels) {
  ui::ProgressWindow w;
  w.start({});
  EXPECT_EQ(w.labelText(), QStringLiteral("データ取り込み中です。"));
  int cancel = 5;
  w.UpDateStatus(42, cancel);
  EXPECT_EQ(w.labelText(), QStringLiteral("( 42% )"));
  EXPECT_EQ(w.value(), 42);
  EXPECT_EQ(cancel, 0);
}

// Work that can stop shows a "キャンセル" button; once pressed, every report says cancel until the
// window is shown again.
TEST(ProgressWindow, TheCancelButtonStopsTheWorkItWasShownFor) {
  ui::ProgressWindow w;
  w.start(QStringLiteral("部屋を作成しています。"), true);
  auto* button = w.findChild<QPushButton*>("cmdCancel");
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->isHidden());
  int cancel = 5;
  w.UpDateStatus(10, cancel);
  EXPECT_EQ(cancel, 0);
  button->click();
  for (int pct : {20, 30}) {
    w.UpDateStatus(pct, cancel);
    EXPECT_EQ(cancel, 1);
  }
  w.start({});
  EXPECT_TRUE(button->isHidden());
  w.UpDateStatus(40, cancel);
  EXPECT_EQ(cancel, 0);
}

// The order of the program's end: the main window goes before the port that showed a progress
// window over it; the progress window went with its owner and is not deleted a second time.
TEST(ProgressWindow, GoesWithTheWindowItWasShownOver) {
  auto owner = std::make_unique<QWidget>();
  auto port = std::make_unique<ui::QtUiPort>();
  port->setOwner(owner.get());
  port->progressShow("読み込み中");
  port->progressUpdate(50);
  port->progressHide();
  owner.reset();
  port.reset();  // crashed here (a second delete) before
  SUCCEED();
}

// Every dialog the application runs opens where the user last left it, the settings dialog too.
TEST(DialogPlaces, ADialogOpensWhereItWasLeft) {
  testutil::ProgramFolder folder;
  ASSERT_TRUE(folder.ready()) << folder.error();
  app::registerAllDialogViews();
  ui::QtUiPort port;
  app::keepDialogPlaces(port);
  NameDialog name;
  cad::Document plan;
  ASSERT_TRUE(document::IO_ReadIniFile(plan));
  settings::EnvironmentDialog settingsDialog(plan);
  settingsDialog.SetData(false);
  for (ui::DialogModel* d : std::vector<ui::DialogModel*>{&name, &settingsDialog}) {
    SCOPED_TRACE(d->name());
    QPoint shownAt;
    // Notes where the dialog opened, moves it and closes it with Esc.
    auto moveThenClose = [&](QPoint to) {
      QTimer::singleShot(0, [&shownAt, to] {
        auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!v) return;
        shownAt = v->pos();
        v->move(to);
        v->reject();
      });
    };
    moveThenClose({140, 90});
    EXPECT_EQ(port.dialog(*d), 0);
    moveThenClose({60, 40});
    port.dialog(*d);
    EXPECT_EQ(shownAt, QPoint(140, 90));
    moveThenClose({60, 40});
    port.dialog(*d);
    EXPECT_EQ(shownAt, QPoint(60, 40));
  }
}

}  // namespace
