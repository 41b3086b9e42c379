/*
 * Drives the underlay import end to end through a lifecycle fixture. IO_ImportFile reads a
 * picture, a PDF or a vector drawing from the work folder, places it on the plan's Read layer, and
 * sets the construction name, and for vector files the sheet and scale, from the file. SetUp runs
 * IO_InitFileLoad on the form after the base setup, and the picture loop calls it again between
 * cases. Scripted answers must be queued before the call that shows the message or dialog, in the
 * order they are shown; the shown texts, dialogs and diagnostics are checked afterwards. Other
 * tests cover the page-select model, tilt correction, rotation and the PDF resolution command.
 */
#include <QPainter>
#include <QPdfWriter>
#include <filesystem>
#include <fstream>

#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleFixture.h"
#include "document/settings/SystemIni.h"
#include "document/underlay/ImageSelect.h"
#include "cad/Geometry.h"
#include "document/underlay/Import.h"
#include "document/underlay/UnderlayCommands.h"
#include "engine/layers/UserAreaKeys.h"

namespace ua = engine::ua;

namespace {

struct ImportFixture : LifecycleFixture {
  void SetUp() override {
    // The base SetUp must run first, since form() and the work folder come from it.
    LifecycleFixture::SetUp();
    document::IO_InitFileLoad(form());
  }
  // Reads System.Ini's raw bytes, so tests can compare or edit the file exactly.
  std::string readProfile() {
    std::ifstream f(document::systemIniPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  std::vector<int32_t> onLayer(const char* name) { return plan().LayerElements(plan().layerByName(name)); }

  // Writes an A4 PDF with no margins and one page per count, each page showing its number. newPage
  // comes before every page but the first, because the writer starts with one page open.
  std::string writePdf(const std::string& name, int pages) {
    std::string path = work.file(name);
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    for (int i = 0; i < pages; ++i) {
      if (i) w.newPage();
      p.drawText(100, 100, QString::number(i + 1));
    }
    return path;
  }

  // A minimal DXF: lines on layers A and B spanning 84100 x 59400, a text on C.
  std::string writeDxf(const std::string& name) {
    std::string path = work.file(name);
    std::ofstream f(path);
    // Each LINE gives group code 8 for the layer, 10/20/30 for the start and 11/21/31 for the end,
    // with both z values 0.
    auto line = [&](const char* layer, double x1, double y1, double x2, double y2) {
      f << "0\nLINE\n8\n" << layer << "\n10\n" << x1 << "\n20\n" << y1 << "\n30\n0\n11\n" << x2 << "\n21\n" << y2
        << "\n31\n0\n";
    };
    f << "0\nSECTION\n2\nENTITIES\n";
    line("A", 1000, 2000, 85100, 2000);
    line("B", 1000, 2000, 1000, 61400);
    // The TEXT uses code 40 for the height (250) and code 1 for the string.
    f << "0\nTEXT\n8\nC\n10\n5000\n20\n5000\n30\n0\n40\n250\n1\nROOM\n";
    f << "0\nENDSEC\n0\nEOF\n";
    return path;
  }
};

}  // namespace

// These files are never created, yet each one is refused with ArgFail and no message is shown, so
// the file kind alone decides.
TEST_F(ImportFixture, FileKindsOutsideTheTableAreRefused) {
  for (const char* name : {"plan.png", "plan.txt", "plan"}) {
    diagnostics.clear();
    EXPECT_FALSE(document::IO_ImportFile(form(), work.file(name))) << name;
    EXPECT_TRUE(diagnostics.contains("IO_ImportFile cFile ArgFail")) << name;
  }
  EXPECT_TRUE(ui.shownTexts().empty());
}

// A picture's name may end in the long spellings and in any letter case; the construction name
// loses the whole extension.
TEST_F(ImportFixture, PicturesOpenWhateverTheSpellingOfTheirExtension) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  struct Case { const char* name; const char* format; const char* construction; };
  for (const Case& c : std::vector<Case>{{"Scan.Tiff", "TIFF", "Scan"},
                                         {"SCAN.TIF", "TIFF", "SCAN"},
                                         {"photo.JPEG", "JPEG", "photo"},
                                         {"Plan.Bmp", "BMP", "Plan"}}) {
    std::string path = work.file(c.name);
    // Qt writes the file in the given format whatever the spelling of the extension.
    ASSERT_TRUE(img.save(QString::fromStdString(path), c.format)) << c.name;
    ASSERT_TRUE(document::IO_ImportFile(form(), path)) << c.name;
    EXPECT_EQ(onLayer("Read").size(), 1u) << c.name;
    EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION), c.construction);
    // Resets the drawing so that the next case finds exactly one element on Read.
    document::IO_InitFileLoad(form());
  }
}

TEST_F(ImportFixture, VectorDrawingsLandOnReadWithSheetAndScaleFromTheirExtent) {
  ASSERT_TRUE(document::IO_ImportFile(form(), writeDxf("PLAN.DXF")));
  // All three entities go to Read, and their own layers A, B and C are not created.
  EXPECT_EQ(onLayer("Read").size(), 3u);
  for (const char* l : {"A", "B", "C"}) EXPECT_LT(plan().layerByName(l), 0) << l;
  const cad::DrawArea& a = plan().drawArea();
  // The sheet starts at the drawing's lower left. The scale 0.01 fits the 84100 by 59400 extent to
  // an 841 by 594 sheet: 84100 × 0.01 = 841 and 59400 × 0.01 = 594.
  EXPECT_DOUBLE_EQ(a.x1, 1000);
  EXPECT_DOUBLE_EQ(a.y2, 61400);
  EXPECT_NEAR(a.scale, 0.01, 1e-12);
  EXPECT_NEAR(plan().GetUserAreaDouble(ua::FDR_SYSTEM_SCALE), 0.01, 1e-12);
  EXPECT_EQ(plan().GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION), "PLAN");
}

// A drawing file that gives no underlay fails with a message that says why, never an empty drawing
// without a word.
TEST_F(ImportFixture, AVectorDrawingThatGivesNothingFailsWithTheReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* said;
  };
  // A DXF holding only text has no shape to base a scale on. The binary and UTF-16 DXF files are
  // refused for their leading bytes, and the empty JWW file for having no content.
  const Case cases[] = {
      {"text.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n1\n1\nA\n0\nENDSEC\n0\nEOF\n",
       "縮尺の基準になる図形"},
      {"bin.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22),
       "bin.dxf: バイナリ形式の DXF ファイルは読み込めません。ASCII 形式の DXF で保存し直してください。"},
      {"wide.dxf", std::string("\xFF\xFE" "0\0\n\0", 6), "UTF-16 の DXF ファイルは読み込めません。"},
      {"empty.jww", "", "empty.jww: ファイルが空です。"},
  };
  for (const Case& c : cases) {
    const std::string path = work.file(c.name);
    { std::ofstream(path, std::ios::binary) << c.bytes; }
    // Counting from the messages already shown checks that each failure shows exactly one message.
    const size_t shown = ui.shownTexts().size();
    ui.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(document::IO_ImportFile(form(), path)) << c.name;
    ASSERT_EQ(ui.shownTexts().size(), shown + 1) << c.name;
    EXPECT_NE(ui.shownTexts().back().find(c.said), std::string::npos) << ui.shownTexts().back();
  }
  // At least one of the failures is logged from IO_ImportVectorScale.
  EXPECT_TRUE(diagnostics.contains("IO_ImportFile IO_ImportVectorScale FuncFail"));
}

TEST_F(ImportFixture, APdfPageIsPlacedAtItsPaperSizeWithoutAnyDialogForOnePage) {
  ASSERT_TRUE(document::IO_ImportFile(form(), writePdf("one.pdf", 1)));
  auto read = onLayer("Read");
  ASSERT_EQ(read.size(), 1u);
  double x1, y1, x2, y2;
  plan().GetArea(read[0], x1, y1, x2, y2);
  // A4 is 210 × 297 mm, and the placed picture keeps that paper size in drawing units within half
  // a unit.
  EXPECT_NEAR(x2 - x1, 210, 0.5);
  EXPECT_NEAR(y2 - y1, 297, 0.5);
  // With a single page, the page-select dialog is not shown.
  EXPECT_TRUE(ui.shownDialogs().empty());
}

TEST_F(ImportFixture, SeveralPdfPagesAskWhichOneAndCancelPlacesNothing) {
  std::string pdf = writePdf("three.pdf", 3);
  // The first import shows the multi-page message and then the select dialog; Cancel makes it
  // return false and place nothing.
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmImageSelectCB", "Cancel", {}});
  EXPECT_FALSE(document::IO_ImportFile(form(), pdf));
  EXPECT_TRUE(onLayer("Read").empty());
  EXPECT_EQ(ui.shownTexts().at(0), "指定したファイルは複数のページで構成されています。\r\n使用するページを指定してください。");
  ui.queueMessage(ui::Answer::Ok);
  // OK is pressed with the PicImage control set to 2.
  ui.queueDialog({"frmImageSelectCB", "OK", {{"PicImage", "2"}}});
  EXPECT_TRUE(document::IO_ImportFile(form(), pdf));
  EXPECT_EQ(onLayer("Read").size(), 1u);
  // Every queued answer has been used, so each import showed exactly one message and one dialog.
  EXPECT_FALSE(ui.hasPendingAnswers());
}

TEST(ImageSelect, PanesGroupsAndSelection) {
  ui::ScriptedUi ui;
  document::ImageSelectModel m;
  std::vector<QImage> pages(9, QImage(10, 10, QImage::Format_RGB32));
  // Three pages give four panes with the fourth hidden, and a single group, so there is no next
  // group.
  m.SetImagePages({pages.begin(), pages.begin() + 3});
  EXPECT_EQ(m.paneCount(), 4);
  EXPECT_FALSE(m.canPageForward());
  EXPECT_FALSE(m.paneVisible(3));
  // Nine pages in groups of four make 3 groups (0–3, 4–7 and 8); the last group shows page 8 in
  // pane 0 and hides the other panes.
  m.SetImagePages(pages);
  EXPECT_EQ(m.groupCount(), 3);
  EXPECT_FALSE(m.canPageBack());
  m.pageForward();
  m.pageForward();
  EXPECT_FALSE(m.canPageForward());
  EXPECT_EQ(m.panePage(0), 8);
  EXPECT_FALSE(m.paneVisible(1));
  // OK without a selection is refused with a message and the dialog stays.
  m.begin();
  // The dialog is started and loaded before any button is pressed.
  m.onLoad(ui);
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(m.press("OK", ui));
  EXPECT_EQ(ui.shownTexts().back(), "イメージを選択してください。");
  m.clickPane(0);
  // Clicking a pane marks its backdrop red and selects the page it shows, page 8 here because the
  // last group is showing.
  EXPECT_EQ(m.backdrop(0), qRgb(255, 0, 0));
  EXPECT_TRUE(m.press("OK", ui));
  EXPECT_TRUE(m.m_bOK);
  EXPECT_EQ(m.selected(), 8);
  document::ImageSelectModel two;
  // With two pages, two panes are shown rather than four.
  two.SetImagePages({pages.begin(), pages.begin() + 2});
  EXPECT_EQ(two.paneCount(), 2);
}

TEST_F(ImportFixture, XdwDocumentsAreRefusedWithAMessage) {
  std::string path = work.file("doc.xdw");
  { std::ofstream(path) << "XDW"; }
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(document::IO_ImportFile(form(), path));
  // The message names the XDW format.
  EXPECT_NE(ui.shownTexts().at(0).find("XDW"), std::string::npos);
}

TEST_F(ImportFixture, MultiPageTiffSample) {
  NORV_REQUIRE_SAMPLE(p, "tiff/palette_3page_mixed_sizes.tiff");
  std::filesystem::copy_file(p, work.path() / "scan.tif");
  ui.queueMessage(ui::Answer::Ok);
  ui.queueDialog({"frmImageSelectCB", "OK", {{"PicImage", "1"}}});
  ASSERT_TRUE(document::IO_ImportFile(form(), work.file("scan.tif")));
  // The TIFF message differs from the PDF one in one word and in ending its first line with CR
  // alone.
  EXPECT_EQ(ui.shownTexts().at(0), "指定したファイルには複数のページで構成されています。\r使用するページを指定してください。");
  auto read = onLayer("Read");
  ASSERT_EQ(read.size(), 1u);
  double x1, y1, x2, y2;
  plan().GetArea(read[0], x1, y1, x2, y2);
  // A TIFF page is placed on the 841 × 594 sheet rather than at a paper size.
  EXPECT_DOUBLE_EQ(x2, 841);
  EXPECT_DOUBLE_EQ(y2, 594);
}

TEST(Tilt, TurnTruesThePickedDirectionToTheNearestQuarter) {
  struct Case { double a, turn; };
  // The turn brings the angle to the nearest multiple of 90: 47 goes up 43 to 90, 271 goes down 1
  // to 270, and 45, exactly halfway, goes down to 0.
  for (const Case& c : std::vector<Case>{{2, -2}, {358, 2}, {47, 43}, {45, -45}, {180, 0}, {271, -1}})
    EXPECT_NEAR(document::tiltCorrection(c.a), c.turn, 1e-12) << c.a;
}

TEST_F(ImportFixture, TurningLeftThenRightLeavesTheUnderlayWhereItWas) {
  ASSERT_TRUE(document::IO_ImportFile(form(), writeBmp("a.bmp", 300, 100)));
  int32_t pic = onLayer("Read").at(0);
  auto before = plan().DrawElement(pic)->pts;
  document::rotateUnderlay(form(), 90);
  double x1, y1, x2, y2;
  plan().GetArea(pic, x1, y1, x2, y2);
  EXPECT_NEAR(x2 - x1, 594, 1e-9);  // turned a quarter: width and height swap
  // 90 and then 270 make a full turn, so the points must come back to where they were within
  // rounding.
  document::rotateUnderlay(form(), 270);
  auto after = plan().DrawElement(pic)->pts;
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i].x, before[i].x, 1e-9);
    EXPECT_NEAR(after[i].y, before[i].y, 1e-9);
  }
}

TEST_F(ImportFixture, TiltCorrectionTurnsThePickedPictureAboutTheBasePoint) {
  ASSERT_TRUE(document::IO_ImportFile(form(), writeBmp("a.bmp")));
  int32_t pic = onLayer("Read").at(0);
  // Command 10 takes three clicks: one on the picture, a base point, and a point giving the
  // direction.
  shell->manager.CmdStart(10);
  click(400, 300);  // on the picture
  click(0, 0);      // base
  // The picked direction is about 182 degrees, so the correction is -2, and the edge from point 0
  // to point 1 ends at 358.
  click(-100, -3.4920769);  // a line through the base 2 degrees off the horizontal
  // A depth of 0 means the command has ended.
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  const auto& p = plan().DrawElement(pic)->pts;
  EXPECT_NEAR(cad::GetVectAngle(p[1].x - p[0].x, p[1].y - p[0].y), 358, 1e-6);
  EXPECT_TRUE(plan().canUndo());
}

TEST_F(ImportFixture, CancellingThePdfResolutionDialogLeavesTheSettingsAlone) {
  std::string before = readProfile();
  // Cancel must leave System.Ini byte for byte as it was; OK stores both resolutions.
  ui.queueDialog({"frmCmdPDFDpiSetting", "ｷｬﾝｾﾙ", {{"imnDPI(0)", "150"}}});
  shell->manager.CmdStart(65);
  EXPECT_EQ(readProfile(), before);
  ui.queueDialog({"frmCmdPDFDpiSetting", "OK", {{"imnDPI(0)", "150"}, {"imnDPI(1)", "200"}}});
  shell->manager.CmdStart(65);
  // pdfDpi is numbered from 1, while the dialog's fields are numbered from 0.
  EXPECT_EQ(document::pdfDpi(1), 150);
  EXPECT_EQ(document::pdfDpi(2), 200);
}

TEST_F(ImportFixture, APdfPageTooLargeToRenderIsRefusedWithItsSize) {
  std::string path = work.file("long.pdf");
  {
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QSizeF(5000, 1000), QPageSize::Millimeter));
    QPainter p(&w);
    p.drawText(100, 100, "x");
  }
  ui.queueMessage(ui::Answer::Ok);
  EXPECT_FALSE(document::IO_ImportFile(form(), path));
  EXPECT_TRUE(onLayer("Read").empty());
  ASSERT_EQ(ui.shownMessages().size(), 1u);
  const ui::MessageRequest& m = ui.shownMessages()[0];
  EXPECT_EQ(m.title, "PDF読み込みエラー");
  // The message gives the page size and the resolution in use, 300 × 300 dpi here, and tells the
  // user to lower it.
  EXPECT_NE(m.text.find("5000 × 1000 mm"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("300 × 300 dpi"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("「PDF解像度設定」で解像度を下げて"), std::string::npos) << m.text;
}

TEST_F(ImportFixture, BrokenPicturesAreRefusedAndNothingIsPlaced) {
  QImage img(400, 300, QImage::Format_RGB32);
  img.fill(Qt::darkCyan);
  struct Case { const char* name; const char* format; bool truncate; };
  // Files cut to half length, and text that only starts like a BMP header, each give the same
  // single message and place nothing.
  for (const Case& c : std::vector<Case>{{"cut.bmp", "BMP", true},
                                         {"cut.tif", "TIFF", true},
                                         {"cut.jpg", "JPEG", true},
                                         {"junk.tif", nullptr, false},
                                         {"junk.bmp", nullptr, false}}) {
    std::string path = work.file(c.name);
    if (c.format) {
      ASSERT_TRUE(img.save(QString::fromStdString(path), c.format)) << c.name;
      if (c.truncate) std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    } else {
      std::ofstream(path) << "BM this is not a picture at all";
    }
    const size_t shown = ui.shownMessages().size();
    ui.queueMessage(ui::Answer::Ok);
    EXPECT_FALSE(document::IO_ImportFile(form(), path)) << c.name;
    EXPECT_TRUE(onLayer("Read").empty()) << c.name;
    ASSERT_EQ(ui.shownMessages().size(), shown + 1) << c.name;
    EXPECT_EQ(ui.shownMessages().back().text, "このファイルは読み込めません。") << c.name;
  }
}

TEST_F(ImportFixture, AMissingColourDepthMeansSixteenColoursAndIsWrittenBack) {
  std::string ini = readProfile();
  size_t at = ini.find("BITCOLOR=4");
  ASSERT_NE(at, std::string::npos);
  // Erases the whole BITCOLOR=4 line, including its line feed.
  ini.erase(at, ini.find('\n', at) + 1 - at);
  { std::ofstream(document::systemIniPath(), std::ios::binary) << ini; }
  // With the key gone pdfBitColor is empty; the import treats that as 4 and writes the 4 back.
  ASSERT_EQ(document::pdfBitColor(), "");
  ASSERT_TRUE(document::IO_ImportFile(form(), writePdf("one.pdf", 1)));
  EXPECT_EQ(document::pdfBitColor(), "4");
  auto read = onLayer("Read");
  ASSERT_EQ(read.size(), 1u);
  const QImage& placed = plan().image(plan().DrawElement(read[0])->kind)->image();
  // A depth of 4 bits gives an 8-bit indexed image with at most 16 colours.
  EXPECT_EQ(placed.format(), QImage::Format_Indexed8);
  EXPECT_LE(placed.colorCount(), 16);
}
