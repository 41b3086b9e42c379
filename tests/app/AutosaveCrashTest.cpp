// A program killed outright (SIGKILL) after an autosave: the next start offers the drawing back
// with every change up to that autosave; a kill in the middle of an autosave leaves the previous
// recovery file readable.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>
#include <thread>
#include <cstdlib>

#include "cad/Document.h"
#include "cad/FdrFile.h"
#include "cli/CliRunner.h"
#include "common/Samples.h"

namespace {

namespace fs = std::filesystem;

// norv-cli replay reading its script from a pipe, so that a test can stop it at any point.
struct LiveReplay {
  QProcess p;
  std::string out;
  LiveReplay(const std::string& home) {
    const char* bin = std::getenv("NORV_BIN_DIR");
    p.start(QString::fromUtf8(bin ? std::string(bin) : testutil::binDir()) + "/norv-cli",
            {"replay", "-", "--program-folder", QString::fromStdString(home)});
    p.waitForStarted();
  }
  void send(const std::string& statements) {
    p.write(statements.data(), qint64(statements.size()));
    p.waitForBytesWritten();
  }
  // Waits until the output holds `n` lines starting with `prefix`.
  bool waitFor(const std::string& prefix, int n, int ms = 60000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      p.waitForReadyRead(100);
      out += p.readAllStandardOutput().toStdString();
      int found = 0;
      for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1))
        if (at == 0 || out[at - 1] == '\n') ++found;
      if (found >= n) return true;
      if (p.state() == QProcess::NotRunning) return false;
    }
    return false;
  }
  void kill() {
    p.kill();  // SIGKILL: nothing runs on the way out
    p.waitForFinished();
  }
};

std::string room(int i) {
  const int x = i * 5000;
  return "click " + std::to_string(x) + " 0\nclick " + std::to_string(x + 3600) + " 2400\n";
}

std::vector<std::string> recoveryFiles(const std::string& home) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(home + "/recovery", ec)) {
    const std::string n = e.path().filename().string();
    if (e.is_regular_file() && n.size() > 4 && n.substr(n.size() - 4) == ".FDR") out.push_back(e.path().string());
  }
  return out;
}

TEST(AutosaveCrash, KilledAfterAnAutosaveTheNextStartRestoresEveryChangeUpToIt) {
  testutil::TempDir dir;
  const std::string home = dir.file("home");
  {
    LiveReplay r(home);
    r.send("toolbar 面積－矩形\n" + room(0) + room(1) + "autosave\n");
    ASSERT_TRUE(r.waitFor("autosave: ", 1)) << r.out;
    ASSERT_EQ(r.out.find("autosave: nothing"), std::string::npos) << r.out;
    ASSERT_EQ(r.out.find("autosave: failed"), std::string::npos) << r.out;
    r.send(room(2));  // after the last autosave: this one is lost
    r.kill();
  }
  ASSERT_EQ(recoveryFiles(home).size(), 1u);

  const std::string saved = dir.file("recovered.FDR");
  auto restored = testutil::runCli({"replay", "-", "--program-folder", home},
                                   "answer message yes\nrecover\nanswer message ok\nsave " + saved + "\n");
  ASSERT_EQ(restored.status, 0) << restored.err << restored.out;
  EXPECT_NE(restored.out.find("message: 前回正常に終了しなかった図面があります。復元しますか?"), std::string::npos)
      << restored.out;
  cad::Document d;
  ASSERT_TRUE(d.LoadFile(saved)) << d.lastError();
  EXPECT_NE(d.GroupElement("_R1"), 0);
  EXPECT_NE(d.GroupElement("_R2"), 0);
  EXPECT_EQ(d.GroupElement("_R3"), 0);

  // Declining keeps the file aside instead of deleting it.
  testutil::TempDir dir2;
  const std::string home2 = dir2.file("home");
  {
    LiveReplay r(home2);
    r.send("toolbar 面積－矩形\n" + room(0) + "autosave\n");
    ASSERT_TRUE(r.waitFor("autosave: ", 1)) << r.out;
    r.kill();
  }
  auto declined = testutil::runCli({"replay", "-", "--program-folder", home2}, "answer message no\nrecover\n");
  ASSERT_EQ(declined.status, 0) << declined.err;
  EXPECT_TRUE(recoveryFiles(home2).empty());
  EXPECT_FALSE(fs::is_empty(home2 + "/recovery/recovered"));
}

TEST(AutosaveCrash, AKillDuringAnAutosaveLeavesTheEarlierRecoveryFileReadable) {
  testutil::TempDir dir;
  const std::string home = dir.file("home");
  // A drawing whose autosave takes a while: a noisy underlay that does not compress.
  QImage noise(1600, 1600, QImage::Format_RGB32);
  auto* gen = QRandomGenerator::global();
  for (int y = 0; y < noise.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
    for (int x = 0; x < noise.width(); ++x) line[x] = gen->generate() | 0xff000000u;
  }
  const std::string picture = dir.file("noise.bmp");
  ASSERT_TRUE(noise.save(QString::fromStdString(picture), "BMP"));
  const std::string drawing = dir.file("plan.FDR");
  setenv("NORV_HOME", home.c_str(), 1);
  auto made = testutil::runCli({"new", drawing, "--underlay", picture});
  unsetenv("NORV_HOME");
  ASSERT_EQ(made.status, 0) << made.err;

  // The new drawing is not calibrated: the area command says so once.
  std::string script = "open " + drawing + "\nanswer message ok\ntoolbar 面積－矩形\n";
  for (int i = 0; i < 200; ++i) script += room(i) + "autosave\n";
  for (int delayMs : {5, 40, 150}) {
    LiveReplay r(home);
    r.send(script);
    ASSERT_TRUE(r.waitFor("autosave: ", 2)) << r.out;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    r.kill();
    const auto files = recoveryFiles(home);
    ASSERT_EQ(files.size(), 1u) << delayMs;
    cad::DocContents c;
    std::string error;
    EXPECT_TRUE(cad::readFdr(files[0], c, error)) << delayMs << " ms: " << error;
  }
  // The next start clears what a cut-short write left and offers the drawing.
  auto next = testutil::runCli({"replay", "-", "--program-folder", home}, "answer message no\nrecover\n");
  ASSERT_EQ(next.status, 0) << next.err;
  for (const auto& e : fs::directory_iterator(home + "/recovery"))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

}  // namespace
