/*
 * Exercises the "new" verb, which writes a drawing file, optionally with an underlay picture or
 * vector drawing, and checks the result through the "info" verb's JSON. The fixture points
 * NORV_HOME at an empty temporary folder and NORV_DATA at the source tree's data folder before
 * each test and clears both afterwards. pdf() writes blank A3 PDFs with a chosen number of pages
 * for use as underlays. The tests cover the layer and size of the placed underlay, multi-page
 * files that need --page, refused files, the settings from System.Ini and the defaults used
 * without it, and bad input that must end with status 1 and a message.
 */
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cli/CliRunner.h"
#include "common/Samples.h"

using testutil::runCli;

namespace {
struct NewVerb : ::testing::Test {
  testutil::TempDir home, work;
  void SetUp() override {
    // The final argument 1 overwrites any earlier value, so each test runs on its own empty
    // program folder.
    setenv("NORV_HOME", home.path().c_str(), 1);
    setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
  // The painter is destroyed before the writer, in reverse order of declaration, and the PDF is
  // finished only when both have gone out of scope on return.
  std::string pdf(int pages) {
    std::string path = work.file("p" + std::to_string(pages) + ".pdf");
    QPdfWriter w(QString::fromStdString(path));
    w.setPageSize(QPageSize(QPageSize::A3));
    QPainter p(&w);
    // The first page exists as soon as the painter starts, so pages - 1 calls give the requested
    // count; pdf(1) adds none.
    for (int i = 1; i < pages; ++i) w.newPage();
    return path;
  }
  // A non-zero status is only recorded as a failure, and the object returned may then be empty.
  QJsonObject info(const std::string& fdr) {
    auto r = runCli({"info", fdr, "--elements"});
    EXPECT_EQ(r.status, 0) << r.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  }
};
}  // namespace

TEST_F(NewVerb, MakesADrawingWithTheUnderlayOnRead) {
  std::string out = work.file("plan.FDR");
  auto r = runCli({"new", out, "--underlay", pdf(1)});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = info(out);
  // The one PDF page becomes a single bitmap element on layer 0, named "Read".
  EXPECT_EQ(o["counts"].toObject()["bitmap"].toInt(), 1);
  EXPECT_EQ(o["layers"].toArray()[0].toObject()["name"].toString(), "Read");
  EXPECT_EQ(o["layers"].toArray()[0].toObject()["elements"].toInt(), 1);
  QJsonArray box = o["elements"].toArray()[0].toObject()["box"].toArray();
  EXPECT_NEAR(box[2].toDouble(), 297, 0.5);  // A3 portrait at its true size
  EXPECT_NEAR(box[3].toDouble(), 420, 0.5);
}

TEST_F(NewVerb, APictureNamedWithTheLongExtensionInCapitalsIsAnUnderlay) {
  // A 60 x 40 white TIFF saved under the upper-case name "PLAN.TIFF" must still be accepted as an
  // underlay.
  QImage img(60, 40, QImage::Format_RGB32);
  img.fill(Qt::white);
  const std::string tiff = work.file("PLAN.TIFF");
  ASSERT_TRUE(img.save(QString::fromStdString(tiff), "TIFF"));
  const std::string out = work.file("plan.FDR");
  auto r = runCli({"new", out, "--underlay", tiff});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(info(out)["counts"].toObject()["bitmap"].toInt(), 1);
}

TEST_F(NewVerb, AMultiPageFileNeedsAPageNumber) {
  std::string three = pdf(3);
  auto r = runCli({"new", work.file("a.FDR"), "--underlay", three});
  EXPECT_EQ(r.status, 1);
  // Without --page the error gives the page count and no drawing is written; page 4 is past the
  // last of the three pages and also fails, while page 2 succeeds.
  EXPECT_NE(r.err.find("3 pages"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(work.path() / "a.FDR"));
  EXPECT_EQ(runCli({"new", work.file("a.FDR"), "--underlay", three, "--page", "4"}).status, 1);
  auto ok = runCli({"new", work.file("a.FDR"), "--underlay", three, "--page", "2"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(info(work.file("a.FDR"))["counts"].toObject()["bitmap"].toInt(), 1);
}

TEST_F(NewVerb, RefusesWhatItCannotRead) {
  // A .png file that holds no picture is refused as "not a kind of underlay", whereas a .tiff with
  // the same content is a known kind that "cannot be read"; the two messages differ.
  std::string xdw = work.file("d.xdw");
  { std::ofstream(xdw) << "x"; }
  EXPECT_EQ(runCli({"new", work.file("a.FDR"), "--underlay", xdw}).status, 1);
  EXPECT_EQ(runCli({"new", work.file("a.FDR"), "--underlay", work.file("missing.pdf")}).status, 1);
  std::string png = work.file("scan.png");
  { std::ofstream(png) << "x"; }
  auto r = runCli({"new", work.file("a.FDR"), "--underlay", png});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("not a kind of underlay"), std::string::npos) << r.err;
  std::string tiff = work.file("scan.tiff");  // a known kind, but no picture in it
  { std::ofstream(tiff) << "x"; }
  r = runCli({"new", work.file("a.FDR"), "--underlay", tiff});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
}

TEST_F(NewVerb, VectorSample) {
  NORV_REQUIRE_SAMPLE(p, "dxf/qcad_r2013_flange.dxf");
  std::string out = work.file("v.FDR");
  auto r = runCli({"new", out, "--underlay", p.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = info(out);
  EXPECT_GT(o["layers"].toArray()[0].toObject()["elements"].toInt(), 0);
  // Only "Read" holds elements: every source layer was mapped onto it.
  for (const auto& l : o["layers"].toArray())
    if (l.toObject()["no"].toInt() != 0) {
      EXPECT_EQ(l.toObject()["elements"].toInt(), 0) << l.toObject()["no"].toInt();
    }
  // A drawing of one text has no lines to give it an extent: refused.
  NORV_REQUIRE_SAMPLE(textOnly, "dxf/jwcad_r12_sjis_text.dxf");
  auto t = runCli({"new", work.file("t.FDR"), "--underlay", textOnly.string()});
  EXPECT_EQ(t.status, 1);
  // The text-only sample has no extent, and the exact failure text from the vector import is
  // expected on stderr.
  EXPECT_NE(t.err.find("IO_ImportFile IO_ImportVectorScale FuncFail"), std::string::npos);
}

TEST_F(NewVerb, WithoutAnUnderlayWritesAnEmptyInitialisedDrawing) {
  std::string out = work.file("empty.FDR");
  auto r = runCli({"new", out});
  ASSERT_EQ(r.status, 0) << r.err;
  auto i = runCli({"info", out, "--ua", "2950:int32", "--ua", "330:int16"});
  ASSERT_EQ(i.status, 0) << i.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(i.out)).object();
  // The header's file name is the stem of the output path, "empty".
  EXPECT_EQ(o["header"].toObject()["FDR_SYSTEM_FILENAME"].toString(), "empty");
  EXPECT_EQ(o["layers"].toArray()[0].toObject()["elements"].toInt(), 0);
  // The settings of System.Ini are in the drawing (partition colour 19 of the shipped file).
  EXPECT_EQ(o["ua"].toObject()["2950"].toInt(), 19);
}

TEST_F(NewVerb, WithoutSystemIniTheDefaultsAreUsedAndSaid) {
  testutil::TempDir bare;
  { std::ofstream(bare.file("keep.txt")) << "a program folder that is not empty"; }
  // This overrides the fixture's NORV_HOME for this test only, and TearDown still unsets it.
  setenv("NORV_HOME", bare.path().c_str(), 1);
  std::string out = work.file("d.FDR");
  auto r = runCli({"new", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("System.Ini not found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the built-in defaults are used"), std::string::npos) << r.err;
  auto i = runCli({"info", out, "--ua", "340:int16"});
  ASSERT_EQ(i.status, 0) << i.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(i.out)).object();
  EXPECT_NE(o["ua"].toObject()["340"].toInt(), 0);  // the text size default, not an empty header
}

TEST_F(NewVerb, BadInputEndsWithStatusOneAndAMessageNeverAnAbort) {
  std::string junk = work.file("junk.jpg");
  { std::ofstream(junk) << "not a picture"; }
  std::string emptyPdf = work.file("empty.pdf");
  { std::ofstream(emptyPdf) << ""; }
  std::string kanji;
  // A file name of 70 of the same kanji; its expected message mentions Shift_JIS.
  for (int i = 0; i < 70; ++i) kanji += "図";
  // Each case must end with status 1 and a stderr that contains `says`; an empty `says` matches
  // any stderr, since find("") returns 0. No "terminate" may appear, which would show that an
  // exception reached std::terminate.
  struct Case { std::vector<std::string> args; const char* says; };
  const std::vector<Case> cases = {
      {{"new"}, "usage"},
      {{"new", work.file("a.FDR"), "--underlay", junk}, "cannot be read"},
      {{"new", work.file("a.FDR"), "--underlay", emptyPdf}, "cannot be read"},
      {{"new", work.file("a.FDR"), "--page", "2"}, "--page needs --underlay"},
      {{"new", work.file("a.FDR"), "--page", "x"}, "--page"},
      {{"new", work.file(kanji + ".FDR")}, "Shift_JIS"},
      {{"new", work.file("no/such/dir/a.FDR")}, "cannot save"},
      {{"info", work.file("none.FDR")}, ""},
      {{"render", junk, work.file("x.png")}, ""},
      {{"takeoff", junk}, ""},
      {{"convert", junk, work.file("x.dxf")}, ""},
      {{"calc", "1+"}, ""},
  };
  for (const Case& c : cases) {
    auto r = runCli(c.args);
    // The failure message prints the verb and its first argument so the cases can be told apart.
    EXPECT_EQ(r.status, 1) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << "\n" << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
  }
}
