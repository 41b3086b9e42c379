// Autosave to recovery files: what is written where, when it waits, what removes it, and the
// offer to restore after a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LifecycleFixture.h"
#include "cad/FdrFile.h"
#include "document/lifecycle/Autosave.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"

namespace {

namespace fs = std::filesystem;

// Adds a line with each click; finishes after two clicks and starts again, like a trace.
class TwoClickLine : public cmd::Command {
 public:
  // The manager starts the command again after it finishes, so after two clicks it is back waiting
  // for a first click, which is the state where the idle callback reports it at rest.
  TwoClickLine() { bContinue = true; }
  bool Execute(cmd::ViewWindowModel&) override {
    // Asks for point input and returns false, so the command stays active and each later click
    // arrives through EventAction.
    cmd::CmdSetPointerInput(1);
    return false;
  }
  bool EventAction(cmd::ViewWindowModel& form, int16_t& evt, std::string&, double&, int32_t&, int16_t&, double& x,
                   double& y) override {
    // Only a button press draws; any other event ends the command only when it is a cancel.
    if (evt != cmd::kEvtButtonDown) return evt == cmd::kEvtCancel;
    // The first click already changes the drawing, so the autosave sees unsaved changes while the
    // command is still halfway through its input.
    form.CBView.doc().AddLine(x, y, x + 100, y);
    // The second press returns true and ends the command; with one click it keeps running.
    return ++clicks_ == 2;
  }

 private:
  int clicks_ = 0;
};

struct AutosaveTest : LifecycleFixture {
  // Built in SetUp around the form, with a callback that asks the command manager whether it is at
  // rest; saveNow writes nothing while that callback answers false.
  std::unique_ptr<document::Autosave> autosave;

  void registerCommands(cmd::CommandTable& table) override {
    LifecycleFixture::registerCommands(table);
    // Number 900 is what the waiting test passes to CmdStart.
    table.add<TwoClickLine>(900);
  }
  void SetUp() override {
    LifecycleFixture::SetUp();
    // If the base SetUp failed fatally, the form is not usable, so no drawing or autosave is set
    // up.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(document::IO_InitFileLoad(form()));
    // The drawing is already initialised, so the autosave starts on an empty, unnamed drawing
    // whose recovery name contains "無題".
    autosave = std::make_unique<document::Autosave>(form(), [this] { return shell->manager.CmdAtRest(); });
  }
  void TearDown() override {
    // Released before the base teardown, while the form it refers to still exists.
    autosave.reset();
    LifecycleFixture::TearDown();
  }
  // A saved drawing of one line, open under `path`.
  void openSaved(const std::string& path) {
    plan().AddLine(0, 0, 1000, 0);
    // The drawing is written and then opened again, so the open drawing carries this exact path as
    // its own.
    ASSERT_TRUE(document::saveDrawingFile(form(), path));
    ASSERT_TRUE(document::openDrawingFile(form(), path));
    autosave->tick();  // the first idle moment takes the opened drawing as saved
  }
  std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    // The error_code overload gives an empty list for a folder that does not exist yet, such as
    // the kept-aside folder before anything was declined.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  size_t elementsIn(const std::string& path) {
    cad::DocContents c;
    std::string error;
    // The element count of the written recovery file is compared with the live drawing's count.
    EXPECT_TRUE(cad::readFdr(path, c, error)) << error;
    return c.elements.size();
  }
  std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The raw bytes let a test prove that the user's own file was not rewritten.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(AutosaveTest, WritesTheChangedDrawingToTheRecoveryFolderOnlyAndNeverItsOwnFiles) {
  const std::string own = work.file("1F.FDR");
  openSaved(own);
  const std::string before = bytesOf(own);
  // A freshly opened drawing has nothing to save, and saveNow writes no file for it.
  EXPECT_FALSE(autosave->saveNow()) << "nothing changed since the drawing was opened";
  EXPECT_FALSE(fs::exists(autosave->currentFile()));

  plan().AddLine(0, 500, 1000, 500);
  ASSERT_TRUE(autosave->hasUnsavedChanges());
  std::string error;
  ASSERT_TRUE(autosave->saveNow(&error)) << error;
  const std::string rec = autosave->currentFile();
  // rfind from position 0 matches only at the start, so this checks that the recovery file lies
  // inside the recovery folder.
  EXPECT_EQ(rec.rfind(document::recoveryFolder(), 0), 0u) << rec;
  EXPECT_EQ(elementsIn(rec), plan().elementCount());
  EXPECT_FALSE(autosave->hasUnsavedChanges());
  EXPECT_EQ(bytesOf(own), before) << "the user's file is untouched";
  // The master file was copied from the system folder when the drawing was opened.
  EXPECT_EQ(filesIn(work.path().string()), (std::vector<std::string>{"1F.FDR", "TAVMST.DAT"}))
      << "no takeoff data file from an autosave";
  EXPECT_TRUE(form().IsUpdated()) << "the drawing still counts as unsaved for the save question";

  const auto listed = document::listRecoveryFiles();
  ASSERT_EQ(listed.size(), 1u);
  // The listing remembers the drawing's own path and its name without the extension, and that is
  // what the restore question names.
  EXPECT_EQ(listed[0].original, own);
  EXPECT_EQ(listed[0].name, "1F");
  EXPECT_FALSE(listed[0].time.empty());
}

TEST_F(AutosaveTest, DrawingsOfTheSameNameInOtherFoldersAndUnnamedOnesNeverShareAFile) {
  const std::string unnamed = autosave->currentFile();
  EXPECT_NE(fs::path(unnamed).filename().string().find("無題"), std::string::npos) << unnamed;
  fs::create_directories(work.file("A棟"));
  fs::create_directories(work.file("B棟"));
  openSaved(work.file("A棟/1F.FDR"));
  const std::string a = autosave->currentFile();
  openSaved(work.file("B棟/1F.FDR"));
  const std::string b = autosave->currentFile();
  EXPECT_NE(a, b);
  EXPECT_NE(a, unnamed);
  // A second autosave on the same form with the file name cleared stands for another program run,
  // and its unnamed file must differ from the first one's.
  document::Autosave other(form(), [] { return true; });
  document::openDrawing().fileName.clear();
  EXPECT_NE(other.currentFile(), autosave->currentFile()) << "unnamed drawings of two program runs";
}

TEST_F(AutosaveTest, WaitsWhileACommandIsInTheMiddleOfItsInputAndGoesOnceItRestarts) {
  // The command has started but has not been clicked yet, so nothing is held and the manager
  // counts as at rest.
  shell->manager.CmdStart(900);
  EXPECT_TRUE(shell->manager.CmdAtRest()) << "a command waiting for its first click holds nothing";
  click(0, 0);
  ASSERT_TRUE(autosave->hasUnsavedChanges());
  EXPECT_FALSE(shell->manager.CmdAtRest());
  // One click in: the line exists but the command holds input, so saveNow refuses.
  EXPECT_FALSE(autosave->saveNow()) << "never mid-trace";
  click(0, 300);  // the command finishes and starts again
  EXPECT_TRUE(shell->manager.CmdAtRest());
  EXPECT_TRUE(autosave->saveNow());
  EXPECT_EQ(elementsIn(autosave->currentFile()), plan().elementCount());
}

TEST_F(AutosaveTest, ManualSaveNewOpenAndDiscardRemoveTheRecoveryFile) {
  const std::string own = work.file("1F.FDR");
  openSaved(own);
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const std::vector<Step> steps = {
      {"manual save", [&] { ASSERT_TRUE(document::saveDrawingFile(form(), own)); }},
      {"opening a drawing", [&] { ASSERT_TRUE(document::openDrawingFile(form(), own)); }},
      {"a new drawing", [&] { ASSERT_TRUE(document::IO_InitFileLoad(form())); }},
      {"a normal close", [&] { autosave->discard(); }},
  };
  // Each step starts from the reopened file and a fresh autosave of one added line, and then the
  // step alone must remove that recovery file.
  for (const Step& s : steps) {
    ASSERT_TRUE(document::openDrawingFile(form(), own));
    // As in openSaved, the idle tick takes the reopened drawing as saved before the edit.
    autosave->tick();
    plan().AddLine(0, 700, 1000, 700);
    ASSERT_TRUE(autosave->saveNow()) << s.what;
    const std::string rec = autosave->currentFile();
    ASSERT_TRUE(fs::exists(rec)) << s.what;
    s.act();
    EXPECT_FALSE(fs::exists(rec)) << s.what;
    EXPECT_TRUE(document::listRecoveryFiles().empty()) << s.what;
  }
}

TEST_F(AutosaveTest, IntervalComesFromSystemIniWithTheDefaultForMissingOrBadValues) {
  const std::string ini = document::systemIniPath();
  struct Case {
    const char* value;
    int minutes;
  };
  // Cases run in order: the first writes nothing, so the key is absent and gives the default of 5;
  // 0 is kept as off, 12 is taken, and text, negative numbers and 99999 fall back to 5.
  for (const Case& c : std::vector<Case>{{nullptr, 5}, {"0", 0}, {"12", 12}, {"abc", 5}, {"-3", 5}, {"99999", 5}}) {
    if (c.value) ASSERT_TRUE(document::profileWriteRaw(ini, document::kAutosaveSection, document::kAutosaveKey, c.value));
    EXPECT_EQ(document::autosaveMinutes(), c.minutes) << (c.value ? c.value : "missing");
  }
  // Off: the timer never writes.
  ASSERT_TRUE(document::profileWriteRaw(ini, document::kAutosaveSection, document::kAutosaveKey, "0"));
  // With the interval at 0, a changed drawing and a timer tick still produce no recovery file.
  plan().AddLine(0, 0, 10, 10);
  autosave->tick();
  EXPECT_FALSE(fs::exists(autosave->currentFile()));
}

TEST_F(AutosaveTest, DeclinedRecoveryIsKeptAsideAndAcceptedOneOpensChangedAndUnnamed) {
  const std::string own = work.file("1F.FDR");
  openSaved(own);
  const std::string ownBytes = bytesOf(own);
  plan().AddLine(0, 900, 1000, 900);
  plan().AddLine(0, 950, 1000, 950);
  const size_t count = plan().elementCount();
  ASSERT_TRUE(autosave->saveNow());
  const std::string rec = autosave->currentFile();
  // As after a crash: the program starts again with an empty drawing.
  autosave.reset();
  // Clearing the remembered drawing and loading an empty one mimics a program restart after a
  // crash.
  document::openDrawing() = document::OpenDrawing{};
  ASSERT_TRUE(document::IO_InitFileLoad(form()));
  // A callback that always answers true means the restored drawing is never blocked by a running
  // command.
  autosave = std::make_unique<document::Autosave>(form(), [] { return true; });

  // Answering No declines: offerRecovery returns false and moves the file with its description
  // into the kept-aside folder.
  ui.queueMessage(ui::Answer::No);
  EXPECT_FALSE(document::offerRecovery(*autosave));
  EXPECT_FALSE(fs::exists(rec));
  const auto kept = filesIn(document::recoveredFolder());
  ASSERT_EQ(kept.size(), 2u) << "the file and its description";
  EXPECT_TRUE(document::listRecoveryFiles().empty()) << "not offered again";

  // Put it back and accept it this time.
  for (const auto& k : kept) fs::rename(document::recoveredFolder() + k, document::recoveryFolder() + k.substr(16));
  ASSERT_EQ(document::listRecoveryFiles().size(), 1u);
  ui.queueMessage(ui::Answer::Yes);
  ASSERT_TRUE(document::offerRecovery(*autosave));
  EXPECT_NE(ui.shownMessages().back().text.find(document::kRecoveryQuestion), std::string::npos);
  EXPECT_NE(ui.shownMessages().back().text.find(own), std::string::npos) << "names the drawing";
  EXPECT_EQ(plan().elementCount(), count);
  EXPECT_TRUE(form().IsUpdated());
  EXPECT_TRUE(autosave->hasUnsavedChanges());
  // The restored drawing keeps its original folder but no file name, so a later save cannot
  // overwrite the user's file without asking.
  EXPECT_EQ(document::openDrawing().fileName, "") << "the user chooses where to save";
  EXPECT_EQ(document::openDrawing().folder, work.path().string() + "/");
  EXPECT_EQ(bytesOf(own), ownBytes);
  // The file stays where a second crash finds it, until the restored drawing is autosaved (or saved).
  ASSERT_EQ(document::listRecoveryFiles().size(), 1u);
  EXPECT_EQ(document::listRecoveryFiles()[0].path, rec);
  EXPECT_TRUE(filesIn(document::recoveredFolder()).empty());
  // The first autosave of the restored drawing writes its own recovery file and moves the old one
  // aside, so exactly one file stays listed and two files are kept aside.
  ASSERT_TRUE(autosave->saveNow());
  EXPECT_FALSE(fs::exists(rec));
  EXPECT_EQ(filesIn(document::recoveredFolder()).size(), 2u) << "kept aside";
  ASSERT_EQ(document::listRecoveryFiles().size(), 1u);
  EXPECT_EQ(document::listRecoveryFiles()[0].path, autosave->currentFile());
  EXPECT_EQ(elementsIn(autosave->currentFile()), count);
}

TEST_F(AutosaveTest, EditsMadeRightAfterOpeningAreAutosaved) {
  const std::string own = work.file("1F.FDR");
  plan().AddLine(0, 0, 1000, 0);
  ASSERT_TRUE(document::saveDrawingFile(form(), own));
  ASSERT_TRUE(document::openDrawingFile(form(), own));
  EXPECT_FALSE(autosave->hasUnsavedChanges()) << "the opened drawing is the saved state";
  // No timer tick between the opening and the edit.
  plan().AddLine(0, 500, 1000, 500);
  std::string error;
  ASSERT_TRUE(autosave->saveNow(&error)) << error;
  EXPECT_EQ(elementsIn(autosave->currentFile()), plan().elementCount());
}

TEST_F(AutosaveTest, OldKeptFilesAndLeftoverTemporaryFilesAreCleanedAtStart) {
  fs::create_directories(document::recoveredFolder());
  auto touch = [](const std::string& p, int daysAgo) {
    std::ofstream(p) << "x";
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24) * daysAgo);
  };
  touch(document::recoveredFolder() + "old.FDR", 31);
  touch(document::recoveredFolder() + "recent.FDR", 29);
  touch(document::recoveryFolder() + ".1F-0123.FDR.tmp-Ab12Cd", 0);
  document::cleanRecoveryFolders();
  EXPECT_EQ(filesIn(document::recoveredFolder()), std::vector<std::string>{"recent.FDR"});
  EXPECT_TRUE(filesIn(document::recoveryFolder()).empty());
}

}  // namespace
