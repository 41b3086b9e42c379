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
#include "common/FileSizeLimit.h"
#include "common/ShellFixture.h"
#include "document/settings/ControlSetup.h"
#include "engine/cmd/CommandManager.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "finish/RoomBuilder.h"
#include "output/Commands.h"
#include "output/print/PrintModeDialog.h"
#include "output/print/PrintOut.h"
#include "settings/RoomBackground.h"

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
  cmd::ViewWindowModel& form() { return shell->frmVertView; }
  cad::CadControl& view() { return form().CBView; }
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

// Everything of the drawing a print could disturb.
struct DrawingState {
  cad::ElementStore elements;
  std::array<cad::Rgb, cad::kPaletteSize> palette;
  std::vector<bool> layers;
  uint64_t changes;
  bool canUndo, canRedo, updated;
  explicit DrawingState(cmd::ViewWindowModel& form) {
    const cad::Document& d = form.CBView.doc();
    elements = d.elements();
    palette = d.palette();
    for (int i = 0; i < cad::kLayerCount; ++i) layers.push_back(d.layer(i).visible);
    changes = d.changeCount();
    canUndo = d.canUndo();
    canRedo = d.canRedo();
    updated = form.IsUpdated();
  }
  bool operator==(const DrawingState&) const = default;
};

// A device that fails: no paint device, or a job that cannot be completed.
struct FailingDevice : pr::PrintDevice {
  QImage page{200, 200, QImage::Format_RGB32};
  bool noDevice;
  explicit FailingDevice(bool none) : noDevice(none) {}
  QPaintDevice* device() override { return noDevice ? nullptr : &page; }
  QSizeF sheetMm() const override { return {200, 200}; }
  double dotsPerMm() const override { return 1; }
  bool finish(std::string& error) override { return error = "full", false; }
};

// The screen shows the room's own fill (background on), a part fill, an underlay picture in
// colour and a line running through the room text: the print hides the own fill, shows the part's,
// greys the picture and breaks the line behind the text, and the drawing stays exactly as it was.
TEST_F(PrintFixture, PrintLooksDifferentWithoutTouchingTheDrawing) {
  cad::Document& d = plan();
  cad::CadControl& v = view();
  d.SetColorPallet(4, cad::rgb(0, 200, 0));
  d.SetColorPallet(5, cad::rgb(200, 0, 200));
  document::RoomRecord rec;
  rec.nPaintColor = 4;
  testroom::addRoom(v, "_R1", testroom::rect(5000, 500, 2000, 1000), rec);
  engine::Com_SetLayer(v, L::Room);
  d.SetCurrentGroup("_R1_2");
  d.SetLineColor(5);
  d.AddPaintPoly({{5000, 2000}, {7000, 2000}, {7000, 2500}, {5000, 2500}});
  d.SetCurrentGroup("");
  d.SetUserAreaInt(engine::ua::kRoomBackground, 1);
  settings::RoomBackground(v, true);  // the screen: own fill shown, part fill hidden
  // A room name in white, so that all it leaves of the line through it is its white box.
  engine::Com_SetLayer(v, L::RoomName);
  d.SetColorPallet(6, cad::rgb(255, 255, 255));
  d.cur().ts.textColor = 6;
  d.SetLineColor(6);
  const int32_t white = d.AddString(2000, 4200, "和室");
  double tx1, ty1, tx2, ty2;
  ASSERT_TRUE(d.GetArea(white, tx1, ty1, tx2, ty2));
  const double midY = (ty1 + ty2) / 2;
  d.SetLineColor(3);
  d.AddLine(0, midY, 8000, midY);
  engine::Com_SetLayer(v, L::Read);
  QImage red(20, 20, QImage::Format_RGB32);
  red.fill(QColor(255, 0, 0));
  d.AddImage(200, 4000, 1200, 5000, red);
  d.BeginCmd();
  form().UpdateElmInfo();
  const DrawingState before(form());

  // 1 mm per 100 units at 4 dots per mm: drawing point (x, y) is pixel (x / 25, 600 - y / 25).
  auto printed = [&](bool mono) {
    QImage page(320, 240 * 4, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    pr::PrintOut(p, v, QSizeF(80, 240), 4, pr::PrintMode{int16_t(mono ? 0 : 1), true, 100, true}, 0, 0);
    p.end();
    return page;
  };
  auto at = [](const QImage& page, double x, double y) { return page.pixel(int(x / 25), page.height() - 1 - int(y / 25)); };
  // The darkest of the pixels at (x, y) and just above and below it.
  auto ink = [](const QImage& page, double x, double y) {
    int grey = 255;
    for (int dy : {-1, 0, 1}) grey = std::min(grey, qGray(page.pixel(int(x / 25), page.height() - 1 - int(y / 25) + dy)));
    return grey;
  };
  const QImage colour = printed(false);
  if (const char* dir = std::getenv("NORV_SCREENSHOTS")) colour.save(QString::fromUtf8(dir) + "/print-colour.png");
  EXPECT_EQ(at(colour, 6000, 1000), qRgb(255, 255, 255)) << "own fill hidden";
  EXPECT_EQ(at(colour, 6000, 2250), qRgb(200, 0, 200)) << "part fill shown";
  EXPECT_EQ(at(colour, 700, 4500), qRgb(255, 0, 0));
  EXPECT_LT(ink(colour, tx1 - 100, midY), 200);
  EXPECT_LT(ink(colour, tx2 + 100, midY), 200);
  for (double x = tx1 + 50; x < tx2 - 50; x += 25) EXPECT_EQ(ink(colour, x, midY), 255) << "the line stops behind the text";
  const QImage mono = printed(true);
  EXPECT_FALSE(coloured(at(mono, 700, 4500))) << "the underlay prints grey";
  EXPECT_LT(qGray(at(mono, 700, 4500)), 200);
  EXPECT_TRUE(dark(at(mono, 6000, 2250))) << "palette colours print black";
  EXPECT_EQ(DrawingState(form()), before);

  // Whole jobs, done or failed, leave it alone too.
  std::string error;
  auto pdf = pr::pdfDevice(file("state.pdf"), "A4", false, error);
  ASSERT_TRUE(pdf) << error;
  EXPECT_TRUE(pr::printOn(*pdf, v, pr::PrintMode{}, 0, 0, error)) << error;
  for (bool none : {true, false}) {
    FailingDevice dev(none);
    EXPECT_FALSE(pr::printOn(dev, v, pr::PrintMode{}, 0, 0, error));
  }
  EXPECT_EQ(DrawingState(form()), before);
  // Through the command, printed and cancelled in the print dialog.
  ui.queueDialog({"frmCmdPrintOut", "印刷", {{"optArea(1)", "1"}}});
  ui.queueFile(file("cmd.pdf"));
  ui.queueDialog({"frmCmdPrintOut", "印刷", {}});
  ui.queueFile(std::nullopt);
  for (int i = 0; i < 2; ++i) shell->manager.CmdStart(pr::kCmdPrintOut);
  EXPECT_TRUE(std::filesystem::exists(file("cmd.pdf")));
  EXPECT_FALSE(ui.hasPendingAnswers());
  DrawingState after(form());
  EXPECT_TRUE(after.elements == before.elements);
  EXPECT_EQ(after.layers, before.layers);
  EXPECT_EQ(after.canUndo, before.canUndo);
  EXPECT_FALSE(after.updated);
}

// A disk that fills up while the page is written: the failure is told and the earlier file stays,
// in the window's PDF writer and in the verbs that write a PDF or a PNG.
TEST_F(PrintFixture, AWriteThatFailsKeepsTheEarlierFileAndSaysWhy) {
  ASSERT_TRUE(plan().SaveFile(file("plan.FDR")));
  std::ofstream(file("window.pdf")) << "earlier";
  std::string error;
  auto pdf = pr::pdfDevice(file("window.pdf"), "A4", false, error);
  ASSERT_TRUE(pdf) << error;
  {
    testutil::FileSizeLimit full(600);
    EXPECT_FALSE(pr::printOn(*pdf, view(), pr::PrintMode{}, 0, 0, error));
  }
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(testutil::fileBytes(file("window.pdf")), "earlier");
  pdf.reset();
  const std::vector<std::vector<std::string>> verbs = {{"print", file("plan.FDR"), file("verb.pdf"), "--fit"},
                                                       {"render", file("plan.FDR"), file("verb.png")}};
  for (const auto& args : verbs) {
    SCOPED_TRACE(args[0]);
    std::ofstream(args[2]) << "earlier";
    const auto r = testutil::runCli(args, {}, [] { testutil::limitFileSize(600); });
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
    EXPECT_EQ(testutil::fileBytes(args[2]), "earlier");
  }
  for (const auto& e : std::filesystem::directory_iterator(home.path()))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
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
