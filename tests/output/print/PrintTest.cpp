// Printing: the page as measured on paper (through poppler's own tools), monochrome without
// colour, vectors and embedded Japanese text, the view given back exactly, and command 6 with its
// dialog, the origin pick and the fitted window.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <cstdlib>
#include <fstream>

#include "cli/CliRunner.h"
#include "common/FileBytes.h"
#include "common/ShellFixture.h"
#include "document/settings/ControlSetup.h"
#include "engine/cmd/CommandManager.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "output/Commands.h"
#include "output/print/PrintModeDialog.h"
#include "output/print/PrintOut.h"

namespace {

namespace pr = output::print;
namespace L = engine::layer;

using testutil::fileBytes;

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput().toStdString();
}

// Page 1 of the PDF at 300 dpi.
QImage rasterise(const std::string& pdf, const std::string& base) {
  run("pdftoppm", {"-r", "300", "-png", "-singlefile", QString::fromStdString(pdf), QString::fromStdString(base)});
  return QImage(QString::fromStdString(base + ".png"));
}

bool dark(QRgb c) { return qGray(c) < 128; }
bool coloured(QRgb c) {
  return std::max({std::abs(qRed(c) - qGreen(c)), std::abs(qGreen(c) - qBlue(c)), std::abs(qRed(c) - qBlue(c))}) > 24;
}

// A 1:100 plan: a red 3600 mm wall on "Room" from (1000, 1000) and a room name "洋室" in blue.
struct PrintFixture : testutil::ShellFixture {
  void registerCommands(cmd::CommandTable& table) override { output::RegisterCommands(table); }
  void SetUp() override {
    ShellFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::Com_InitCB(view()));
    cad::Document& d = plan();
    d.SetLayerNameInfo(L::Room, true, true, true);
    d.SetLineColor(2);  // palette entry 2 is the cursor colour: set to red below
    d.SetColorPallet(2, cad::rgb(255, 0, 0));
    d.SetColorPallet(3, cad::rgb(0, 0, 255));
    wall = d.AddLine(1000, 1000, 4600, 1000);
    d.SetLineColor(3);
    d.cur().ts.height = 500;
    d.cur().ts.textColor = 3;
    text = d.AddString(2000, 3000, "洋室");
    view().SetViewArea(0, 0, 8000, 6000);
  }
  cad::CadControl& view() { return shell->frmVertView.CBView; }
  cad::Document& plan() { return view().doc(); }
  std::string file(const std::string& name) { return home.file(name); }
  int32_t wall = 0, text = 0;
};

// Horizontal extent, in mm at 300 dpi, of the dark pixels of the image.
double darkWidthMm(const QImage& img, int& row) {
  int minX = img.width(), maxX = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (dark(img.pixel(x, y)) && x < minX) minX = x, row = y;
  for (int x = img.width() - 1; x >= 0 && maxX < 0; --x)
    if (dark(img.pixel(x, row))) maxX = x;
  return (maxX - minX + 1) * 25.4 / 300;
}

TEST_F(PrintFixture, CliPageMeasuresTrueToScaleAndMonochromeHasNoColour) {
  plan().Delete({text});  // the wall alone, so that every dark pixel is the wall's
  ASSERT_TRUE(plan().SaveFile(file("plan.FDR")));
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mono" : "colour");
    std::vector<std::string> args = {"print", file("plan.FDR"), file("out.pdf"), "--scale", "100", "--origin",
                                     "0,0", "--paper", "A4"};
    if (mono) args.push_back("--mono");
    const auto r = testutil::runCli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const QImage img = rasterise(file("out.pdf"), file("page"));
    ASSERT_FALSE(img.isNull());
    EXPECT_NEAR(img.width() * 25.4 / 300, 210, 0.5);
    int row = 0;
    EXPECT_NEAR(darkWidthMm(img.convertToFormat(QImage::Format_RGB32).copy(), row), 36.0, 0.3);
    // 10 mm above the sheet's lower edge.
    EXPECT_NEAR((img.height() - row) * 25.4 / 300, 10.0, 0.3);
    bool anyColour = false;
    for (int y = 0; y < img.height() && !anyColour; ++y)
      for (int x = 0; x < img.width() && !anyColour; ++x) anyColour = coloured(img.pixel(x, y));
    EXPECT_EQ(anyColour, !mono);
  }
}

TEST_F(PrintFixture, PdfHoldsVectorsAndTheJapaneseTextWithItsFont) {
  ASSERT_TRUE(plan().SaveFile(file("plan.FDR")));
  const auto r = testutil::runCli({"print", file("plan.FDR"), file("out.pdf"), "--fit", "--paper", "A3", "--landscape"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string pdf = fileBytes(file("out.pdf"));
  EXPECT_EQ(pdf.find("/Subtype /Image"), std::string::npos) << "no picture without an underlay";
  EXPECT_LT(pdf.size(), 200000u);
  EXPECT_NE(run("pdftotext", {QString::fromStdString(file("out.pdf")), "-"}).find("洋室"), std::string::npos);
  const std::string fonts = run("pdffonts", {QString::fromStdString(file("out.pdf"))});
  EXPECT_NE(fonts.find(" yes "), std::string::npos) << fonts;  // embedded
  const std::string info = run("pdfinfo", {QString::fromStdString(file("out.pdf"))});
  EXPECT_NE(info.find("1191 x 842 pts (A3)"), std::string::npos) << "A3 landscape: " << info;
}

TEST_F(PrintFixture, CliRefusesBadArguments) {
  ASSERT_TRUE(plan().SaveFile(file("plan.FDR")));
  for (std::vector<std::string> extra : std::vector<std::vector<std::string>>{
           {"--scale", "0"}, {"--scale", "abc"}, {"--origin", "1"}, {"--paper", "Z9"}, {"--fit", "--scale", "50"}}) {
    std::vector<std::string> args = {"print", file("plan.FDR"), file("bad.pdf")};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = testutil::runCli(args);
    EXPECT_NE(r.status, 0) << extra[0];
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(file("bad.pdf")));
}

TEST_F(PrintFixture, PreparationIsUndoneExactly) {
  cad::Document& d = plan();
  d.SetUserAreaInt(engine::ua::kRoomBackground, 0);
  const auto palette = d.palette();
  const size_t count = d.elementCount();
  bool cur, vis, sel;
  const int read = d.GetLayerNameInfo(L::Read, cur, vis, sel);
  ASSERT_GE(read, 0);
  {
    pr::PrintPreparation prep(view(), true, false);
    EXPECT_EQ(d.ColorPallet(2), 0u);
    EXPECT_EQ(prep.fills().size(), 1u) << "a white fill behind the room text";
    EXPECT_TRUE(d.DrawElement(prep.fills()[0])->hasRgb);
    EXPECT_GT(d.DrawElement(text)->z, d.DrawElement(prep.fills()[0])->z) << "the text in front of its fill";
    d.GetLayerNameInfo(L::Read, cur, vis, sel);
    EXPECT_FALSE(vis);
  }
  EXPECT_EQ(d.palette(), palette);
  EXPECT_EQ(d.elementCount(), count);
  d.GetLayerNameInfo(L::Read, cur, vis, sel);
  EXPECT_TRUE(vis);
}

TEST(FitViewToSheet, CentresTheWindowAcrossTheSpareDirection) {
  double scale = 0, x1 = 0, y1 = 0;
  // Twice as wide, relative to its height, as a 200 x 100 sheet: width fits, centred vertically.
  pr::fitViewToSheet({0, 0, 4000, 1000}, 200, 100, scale, x1, y1);
  EXPECT_DOUBLE_EQ(scale, 20);
  EXPECT_DOUBLE_EQ(x1, 0);
  EXPECT_DOUBLE_EQ(y1, -500);
  // Taller than the sheet: height fits, centred horizontally.
  pr::fitViewToSheet({100, 0, 300, 1000}, 200, 100, scale, x1, y1);
  EXPECT_DOUBLE_EQ(scale, 10);
  EXPECT_DOUBLE_EQ(x1, 100 - (2000 - 200) / 2.0);
  EXPECT_DOUBLE_EQ(y1, 0);
}

TEST_F(PrintFixture, CommandPrintsAtScaleFromThePickedOriginAndRestoresTheUnderlay) {
  cad::Document& d = plan();
  bool cur, vis, sel;
  // A scale that is not a number keeps the dialog open; then 1/100, colour, no underlay.
  ui.queueDialog({"frmCmdPrintOut", "印刷", {{"cmbScale", "1/50"}}});
  ui.queueDialog({"frmCmdPrintOut", "印刷", {{"cmbScale", "100"}, {"OptMode(1)", "1"}, {"chkDrawVis", "0"}}});
  ui.queueFile(file("cmd.pdf"));
  shell->manager.CmdStart(pr::kCmdPrintOut);
  EXPECT_EQ(ui.beeps(), 1);
  EXPECT_EQ(shell->manager.CmdDepth(), 1) << "waits for the origin";
  EXPECT_EQ(shell->manager.CmdGetMessage(), "印刷の基準点を入力してください。 Enter : 原点");
  EXPECT_TRUE(view().drag().area);
  EXPECT_NEAR(view().drag().w, 210 * 100, 1e-6);
  d.GetLayerNameInfo(L::Read, cur, vis, sel);
  EXPECT_FALSE(vis) << "the underlay follows 下図印刷 while the command runs";

  // BS shows the dialog again; this time cancel ends the command.
  ui.queueDialog({"frmCmdPrintOut", "ｷｬﾝｾﾙ", {}});
  shell->manager.CmdEvent(cmd::kEvtStepBack, "", 0, 0, 0, 0, 0);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_FALSE(std::filesystem::exists(file("cmd.pdf")));
  d.GetLayerNameInfo(L::Read, cur, vis, sel);
  EXPECT_TRUE(vis) << "back when the command ends";

  ui.queueDialog({"frmCmdPrintOut", "印刷", {}});  // the options are kept from the last run
  ui.queueFile(file("cmd.pdf"));
  shell->manager.CmdStart(pr::kCmdPrintOut);
  click(0, 0);
  EXPECT_EQ(shell->manager.CmdDepth(), 0);
  EXPECT_FALSE(ui.hasPendingAnswers());
  const QImage img = rasterise(file("cmd.pdf"), file("cmdpage"));
  ASSERT_FALSE(img.isNull());
  int row = 0;
  const QImage page = img.convertToFormat(QImage::Format_RGB32);
  double minX = 1e9;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (dark(page.pixel(x, y)) && y > page.height() / 2 && x < minX) minX = x, row = y;
  EXPECT_NEAR(minX * 25.4 / 300, 10.0, 0.3) << "the wall starts 1000 mm = 10 mm right of the picked origin";
}

TEST_F(PrintFixture, CommandFitsTheViewWindowInMonochrome) {
  plan().Delete({text});
  ui.queueDialog({"frmCmdPrintOut", "印刷", {{"optArea(1)", "1"}, {"OptMode(0)", "1"}}});
  ui.queueFile(file("fit.pdf"));
  const auto palette = plan().palette();
  shell->manager.CmdStart(pr::kCmdPrintOut);
  EXPECT_EQ(shell->manager.CmdDepth(), 0) << "a fitted print ends the command";
  EXPECT_EQ(plan().palette(), palette);
  const QImage img = rasterise(file("fit.pdf"), file("fitpage"));
  ASSERT_FALSE(img.isNull());
  // The 8000-wide window on a 210 mm sheet: the 3600 wall prints 94.5 mm long.
  int row = 0;
  EXPECT_NEAR(darkWidthMm(img.convertToFormat(QImage::Format_RGB32), row), 3600 * 210 / 8000.0, 0.3);
}

}  // namespace
