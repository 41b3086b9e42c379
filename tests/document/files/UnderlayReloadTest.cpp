// The underlay reload: a new underlay under unchanged rooms, fitted into the old picture's place
// when it has the same proportions, otherwise calibrated and moved; the drawing's scale and the
// old underlay survive every way the reload can fail.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>

#include "document/files/FilesFixture.h"
#include "document/files/UnderlayReload.h"
#include "document/underlay/UnderlayPage.h"
#include "document/scale/Scale.h"

namespace ua = engine::ua;

namespace {

struct Reload : FilesFixture {
  std::vector<int32_t> underlay() { return plan().LayerElements(plan().layerByName("Read")); }
  const cad::Element& picture() {
    const auto u = underlay();
    EXPECT_EQ(u.size(), 1u);
    return *plan().DrawElement(u.at(0));
  }

  // An A4 page with a frame and a word, as a drafting program would print a revision.
  std::string writePdf(const std::string& name, const QString& word, int pages = 1) {
    const std::string path = work.file(name);
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
      if (i) w.newPage();
      p.drawRect(200, 200, 4000, 3000);
      p.drawText(400, 400, word + QString::number(i + 1));
    }
    return path;
  }

  // A calibrated drawing (picks 10 apart measure 1000) from the underlay, with one room on it.
  // `pane`: the page chosen from a file of several pages.
  void drawingFrom(const std::string& underlayPath, int pane = -1) {
    if (plan().elementCount() > 1) ui.queueMessage(ui::Answer::No);  // the drawing before is not saved
    ui.queueFile(underlayPath);
    if (pane >= 0) {
      ui.queueMessage(ui::Answer::Ok);
      ui.queueDialog({"frmImageSelectCB", "OK", {{"PicImage", std::to_string(pane)}}});
    }
    ui.queueDialog({"frmFileData", "OK", {{"txtFileName", "1F"}}});
    shell->manager.CmdStart(1);
    ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "1000"}}});
    click(0, 0);
    click(10, 0);
    enter();
    ASSERT_EQ(shell->manager.CmdDepth(), 0);
    testroom::addRoom(form().CBView, "_R1", testroom::rect(1000, 1000, 3600, 2400), testroom::record(1, "1F", "会議室", 8.64));
  }
  void esc() { shell->manager.CmdCancel(); }
  void stepBack() { shell->manager.CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0); }

  struct Kept {
    double scale;
    cad::DrawArea area;
    std::string panel;
    std::vector<int32_t> room;
  };
  Kept kept() {
    return {plan().GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), plan().drawArea(), shell->frmMain.panel(3).text,
            *plan().GroupElements("_R1")};
  }
  void expectKept(const Kept& k) {
    EXPECT_EQ(plan().GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), k.scale);
    EXPECT_EQ(plan().drawArea(), k.area);
    EXPECT_EQ(shell->frmMain.panel(3).text, k.panel);
    EXPECT_EQ(*plan().GroupElements("_R1"), k.room);
    EXPECT_EQ(floors(plan())[0], "1F");
  }
};

// A revised page of the same proportions lands exactly where the old one was; Esc skips the
// calibration and Enter the move.
TEST_F(Reload, ARevisedPageTakesTheOldPagesPlaceUnderTheUnchangedRooms) {
  struct Case {
    const char* what;
    std::function<std::string(Reload&)> first, revised;
    int width;  // pixels of the revised page's picture, 0: not checked
  } cases[] = {
      {"picture", [](Reload& r) { return r.writeBmp("a.bmp", 200, 100); },
       [](Reload& r) { return r.writeBmp("b.bmp", 400, 200); }, 400},
      {"pdf", [](Reload& r) { return r.writePdf("a.pdf", "rev A"); },
       [](Reload& r) { return r.writePdf("b.pdf", "rev B"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawingFrom(c.first(*this));
    const std::vector<cad::Point2> frame = picture().pts;
    const int32_t oldNo = picture().no;
    const Kept k = kept();

    ui.queueFile(c.revised(*this));
    shell->manager.CmdStart(document::kCmdFileReload);
    EXPECT_EQ(shell->manager.CmdGetMessage(), "縮尺を補正する第一点を指定してください。　初回は縦横両方向を補正します。");
    esc();
    EXPECT_EQ(shell->manager.CmdGetMessage(), document::kPromptReloadBase);
    enter();
    EXPECT_EQ(shell->manager.CmdDepth(), 0);

    EXPECT_NE(picture().no, oldNo);
    EXPECT_EQ(picture().pts, frame);
    if (c.width) EXPECT_EQ(plan().image(picture().kind)->size().width(), c.width);
    expectKept(k);
    EXPECT_FALSE(ui.hasPendingAnswers());
  }
}

TEST_F(Reload, ARevisedFileGivesTheSamePageAgainAndAChangedPageCountIsToldFirst) {
  drawingFrom(writePdf("a.pdf", "A", 2), 1);
  ASSERT_TRUE(document::underlayPage(plan(), picture().no));
  EXPECT_EQ(document::underlayPage(plan(), picture().no)->page, 1);

  // As many pages: the second page again, without asking.
  const size_t dialogs = ui.shownDialogs().size();
  ui.queueFile(writePdf("b.pdf", "B", 2));
  shell->manager.CmdStart(document::kCmdFileReload);
  esc();
  enter();
  EXPECT_EQ(ui.shownDialogs().size(), dialogs);
  const auto kept = document::underlayPage(plan(), picture().no);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->page, 1);
  EXPECT_EQ(kept->count, 2);

  // Another page count: told, and Cancel keeps the underlay.
  const int32_t before = picture().no;
  ui.queueFile(writePdf("c.pdf", "C", 3));
  ui.queueMessage(ui::Answer::Cancel);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(document::kCmdFileReload);
  EXPECT_NE(ui.shownTexts().back().find("元図のページ数が変わっています（2 → 3）"), std::string::npos)
      << ui.shownTexts().back();
  EXPECT_EQ(picture().no, before);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(Reload, ANewSheetIsCalibratedAndMovedWithoutChangingTheDrawingsScale) {
  drawingFrom(writeBmp("a.bmp", 200, 100));
  const Kept k = kept();
  ui.queueFile(writeBmp("wide.bmp", 300, 100));  // other proportions: placed as a new underlay
  shell->manager.CmdStart(document::kCmdFileReload);
  EXPECT_NEAR(picture().pts[1].x, 841, 1e-9);
  ui.queueDialog({"dlgScale", "OK", {{"imnValue(1)", "1000"}}});
  click(0, 0);
  click(10, 0);
  enter();
  EXPECT_EQ(shell->manager.CmdGetMessage(), document::kPromptReloadBase);
  EXPECT_NEAR(picture().pts[1].x, 84100, 1e-6);  // the underlay alone was scaled
  expectKept(k);

  click(0, 0);
  EXPECT_EQ(shell->manager.CmdGetMessage(), document::kPromptReloadTarget);
  stepBack();
  EXPECT_EQ(shell->manager.CmdGetMessage(), document::kPromptReloadBase);
  click(0, 0);
  click(500, 300);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_NEAR(picture().pts[0].x, 500, 1e-6);
  EXPECT_NEAR(picture().pts[0].y, 300, 1e-6);
  EXPECT_NEAR(picture().pts[1].x, 84600, 1e-6);
  expectKept(k);
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST_F(Reload, CancelMissingAndUnreadableFilesKeepTheOldUnderlay) {
  drawingFrom(writeBmp("a.bmp", 200, 100));
  const Kept k = kept();
  const auto before = underlay();
  const std::string bad = work.file("bad.bmp");
  write(bad, "BM not a picture");
  ui.queueFile(work.file("gone.bmp"));
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(bad);
  ui.queueMessage(ui::Answer::Ok);  // the import's own message
  ui.queueMessage(ui::Answer::Ok);
  ui.queueFile(std::nullopt);
  shell->manager.CmdStart(document::kCmdFileReload);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  const auto texts = ui.shownTexts();
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[texts.size() - 3], work.file("gone.bmp") + " 指定したファイルは存在しません");
  EXPECT_EQ(texts[texts.size() - 2], "このファイルは読み込めません。");
  EXPECT_EQ(texts.back(), bad + " ファイルの読み込みに失敗しました");
  EXPECT_EQ(underlay(), before);
  expectKept(k);
  EXPECT_FALSE(ui.hasPendingAnswers());
}

}  // namespace
