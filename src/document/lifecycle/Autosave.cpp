#include "document/lifecycle/Autosave.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "cad/BinaryIO.h"
#include "cad/CadControl.h"
#include "cad/FdrFile.h"
#include "cad/FileExtension.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace fs = std::filesystem;

namespace {

constexpr const char* kInfoSuffix = ".info";
constexpr const char* kHookName = "autosave";

// The description written beside a recovery file: "key=value" lines in UTF-8.
std::string infoPath(const std::string& recovery) {
  return recovery.substr(0, recovery.size() - 4) + kInfoSuffix;
}

std::string describe(const std::string& original, const std::string& name, const std::string& time) {
  return "original=" + original + "\nname=" + name + "\ntime=" + time + "\n";
}

RecoveryFile readInfo(const fs::path& file) {
  RecoveryFile r;
  r.path = file.string();
  std::ifstream in(infoPath(r.path), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string k = line.substr(0, eq), v = line.substr(eq + 1);
    if (k == "original") r.original = v;
    else if (k == "name") r.name = v;
    else if (k == "time") r.time = v;
  }
  if (r.name.empty()) r.name = file.stem().string();
  if (r.time.empty()) {
    std::error_code ec;
    const auto t = fs::last_write_time(file, ec);
    if (!ec) {
      const auto sys = std::chrono::time_point_cast<std::chrono::milliseconds>(
          t - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
      r.time = QDateTime::fromMSecsSinceEpoch(sys.time_since_epoch().count())
                   .toString("yyyy/MM/dd HH:mm")
                   .toStdString();
    }
  }
  return r;
}

// A drawing name usable inside a file name: separators and control characters become "_", and it
// is cut (at a character boundary) so that the whole name stays short.
std::string fileNamePart(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) ? '_' : c;
  }
  if (out.empty() || out == "." || out == "..") out = "無題";
  size_t cut = std::min<size_t>(out.size(), 60);
  while (cut > 0 && cut < out.size() && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
  return out.substr(0, cut);
}

std::string nowText() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm").toStdString(); }

}  // namespace

int autosaveMinutes() {
  const std::string v = profileRead(systemIniPath(), kAutosaveSection, kAutosaveKey);
  const auto n = iniNumber(v, 0, 1440);
  return n ? int(*n) : kAutosaveDefaultMinutes;
}

std::string recoveryFolder() { return programFolder() + "recovery/"; }
std::string recoveredFolder() { return recoveryFolder() + "recovered/"; }

std::vector<RecoveryFile> listRecoveryFiles() {
  std::vector<std::pair<fs::file_time_type, RecoveryFile>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(recoveryFolder(), ec)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file(ec) || name.empty() || name[0] == '.' || !cad::hasExtension(name, {".fdr"})) continue;
    found.emplace_back(e.last_write_time(ec), readInfo(e.path()));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<RecoveryFile> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

bool keepRecoveryFile(const RecoveryFile& f, std::string* error) {
  std::error_code ec;
  fs::create_directories(recoveredFolder(), ec);
  // A stamp in front keeps files of the same drawing from different crashes apart.
  const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-").toStdString();
  const fs::path src(f.path);
  const fs::path dst = fs::path(recoveredFolder()) / (stamp + src.filename().string());
  fs::rename(src, dst, ec);
  if (ec) {
    if (error) *error = f.path + ": " + ec.message();
    return false;
  }
  std::error_code ignored;
  const std::string info = infoPath(f.path);
  if (fs::exists(info, ignored)) fs::rename(info, infoPath(dst.string()), ignored);
  return true;
}

void cleanRecoveryFolders(int days) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(recoveryFolder(), ec)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file(ec) && name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos)
      fs::remove(e.path(), ec);
  }
  const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24) * days;
  for (const auto& e : fs::directory_iterator(recoveredFolder(), ec)) {
    std::error_code ec2;
    if (e.is_regular_file(ec2) && e.last_write_time(ec2) < limit) fs::remove(e.path(), ec2);
  }
}

// ---- Autosave -----------------------------------------------------------------------------------

namespace {

SaveCopy& saveCopy() {
  static SaveCopy f;
  return f;
}

}  // namespace

void setAutosaveCopy(SaveCopy f) { saveCopy() = std::move(f); }

Autosave::Autosave(cmd::ViewWindowModel& form, std::function<bool()> idle) : form_(form), idle_(std::move(idle)) {
  unnamedKey_ = "unnamed:" + std::to_string(::getpid()) + ":" +
                std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  // A drawing made anew or opened replaces the one whose changes were saved or thrown away (the
  // save question has been answered): its recovery file goes. The new drawing counts as saved
  // from the moment it is loaded (the view's snapshot), so edits made at once are autosaved too.
  setInitFileLoadHook(kHookName, [this] { discard(); });
  setSavedHook(kHookName, [this] { discard(); });
}

Autosave::~Autosave() {
  setInitFileLoadHook(kHookName, nullptr);
  setSavedHook(kHookName, nullptr);
  wait();
}

bool Autosave::hasUnsavedChanges() const { return form_.IsUpdated() && form_.editCount() != autosaved_; }

std::string Autosave::currentFile() const {
  const OpenDrawing& od = openDrawing();
  const bool named = !od.fileName.empty();
  const std::string key = named ? od.path() : unnamedKey_;
  const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256);
  const std::string name = named ? od.drawingName(form_.CBView.doc()) : std::string("無題");
  return recoveryFolder() + fileNamePart(name) + "-" + hash.toHex().left(16).toStdString() + ".FDR";
}

void Autosave::tick() {
  if (running_.valid() && running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    collect(running_.get());
  const int minutes = autosaveMinutes();
  if (minutes <= 0 || !hasUnsavedChanges()) {
    dirtyKnown_ = false;
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!dirtyKnown_) {
    dirtyKnown_ = true;
    dirtySince_ = now;
  }
  if (now - dirtySince_ >= std::chrono::minutes(minutes)) start();
}

bool Autosave::start() {
  if (running_.valid() || !idle_() || !hasUnsavedChanges()) return false;
  const cad::Document& doc = form_.CBView.doc();
  const OpenDrawing& od = openDrawing();
  const std::string file = currentFile();
  const std::string info = describe(od.fileName.empty() ? std::string() : od.path(),
                                    od.fileName.empty() ? std::string("無題") : od.drawingName(doc), nowText());
  // The only work on the window's thread: a copy of the document (pictures are shared, not copied),
  // as a save would write it while a view shows more than the drawing holds.
  std::optional<cad::DocContents> asSaved = saveCopy() ? saveCopy()(form_) : std::nullopt;
  auto copy = std::make_shared<cad::DocContents>(asSaved ? std::move(*asSaved) : doc.contents());
  runningEdits_ = form_.editCount();
  if (!written_.empty() && written_ != file) {
    // The drawing was saved under another name since the last autosave.
    std::error_code ec;
    fs::remove(written_, ec);
    fs::remove(infoPath(written_), ec);
  }
  written_ = file;
  dirtyKnown_ = false;
  running_ = std::async(std::launch::async, [copy, file, info]() {
    Result r;
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    if (!cad::writeFdr(file, *copy, r.error)) return r;
    std::string infoError;
    if (!cad::atomicWriteFile(infoPath(file), info, infoError))
      diag::Com_ErrorLog("Autosave " + infoPath(file) + " MethodFail");
    r.ok = true;
    return r;
  });
  return true;
}

void Autosave::collect(Result r) {
  if (r.ok) {
    autosaved_ = runningEdits_;
    failureShown_ = false;
    // The restored drawing is held by its own recovery file now.
    releaseRestored();
    return;
  }
  diag::Com_ErrorLog("Autosave " + written_ + " MethodFail");
  // Told once until an autosave succeeds again: a message every few minutes would stop the work.
  if (!failureShown_) {
    failureShown_ = true;
    ui::MsgBox("図面の自動保存に失敗しました。\n" + r.error, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
}

bool Autosave::wait(std::string* error) {
  if (!running_.valid()) return true;
  Result r = running_.get();
  if (error && !r.ok) *error = r.error;
  const bool ok = r.ok;
  collect(std::move(r));
  return ok;
}

bool Autosave::saveNow(std::string* error) {
  if (!start()) return false;
  return wait(error);
}

void Autosave::discard() {
  wait();
  std::error_code ec;
  for (const std::string& f : {written_, currentFile()}) {
    if (f.empty()) continue;
    fs::remove(f, ec);
    fs::remove(infoPath(f), ec);
  }
  written_.clear();
  autosaved_ = kNothingWritten;
  dirtyKnown_ = false;
  releaseRestored();
}

void Autosave::releaseRestored() {
  if (restored_.path.empty()) return;
  std::string error;
  if (!keepRecoveryFile(restored_, &error)) diag::Com_ErrorLog("Autosave restore " + error + " MethodFail");
  restored_ = {};
}

bool Autosave::restore(const RecoveryFile& f, std::string* why) {
  wait();
  if (!openRecoveredDrawing(form_, f.path, f.original, why)) return false;
  // What was recovered is saved nowhere yet: it stays a change until the user saves it, and its
  // recovery file stays where it is (offered again after another crash) until the restored
  // drawing is saved, autosaved or thrown away.
  form_.clearSnapshot();
  autosaved_ = kNothingWritten;
  dirtyKnown_ = false;
  restored_ = f;
  return true;
}

bool offerRecovery(Autosave& autosave) {
  cleanRecoveryFolders();
  for (const RecoveryFile& f : listRecoveryFiles()) {
    std::string text = std::string(kRecoveryQuestion) + "\n\n" + f.name + "（" + f.time + "）";
    if (!f.original.empty()) text += "\n" + f.original;
    if (ui::MsgBox(text, ui::Buttons::YesNo, {}, ui::Icon::Question) == ui::Answer::Yes) {
      std::string why;
      if (autosave.restore(f, &why)) return true;
      ui::MsgBox(f.path + " ファイルの読み込みに失敗しました" + (why.empty() ? "" : "\n" + why), ui::Buttons::Ok, {},
                 ui::Icon::Exclamation);
    }
    std::string error;
    if (!keepRecoveryFile(f, &error)) diag::Com_ErrorLog("offerRecovery " + error + " MethodFail");
  }
  return false;
}

}  // namespace document
