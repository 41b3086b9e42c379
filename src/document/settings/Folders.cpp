/*
 * Works out the program, system and shipped-data folders from environment variables with fixed
 * fallbacks, and prepares them at start by creating them and copying shipped files into a new
 * program folder. findFile walks a relative name component by component, rejecting unsafe
 * components and matching each one by ASCII case folding; existingFile and fileExists add an
 * existence test on top. The folder code uses existingFile too, so a data folder is recognised by
 * its System.Ini in any letter case.
 */
#include "document/settings/Folders.h"

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>

#include "engine/layers/ElementAttr.h"

namespace fs = std::filesystem;

namespace document {

namespace {
std::string withSlash(std::string p) {
  // An empty path stays empty instead of becoming "/".
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  // An unset and an empty variable both give "", so an empty NORV_HOME falls back to the default.
  return v && *v ? std::string(v) : std::string();
}

std::string fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool isDataFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec) && !existingFile(p.string(), kSystemIni).empty();
}

// Copies every file of `from` that `to` lacks (names compared without regard to case).
void seed(const fs::path& from, const fs::path& to, std::error_code& ec) {
  // Files already in the target are never overwritten, and a subfolder whose name differs only by
  // case is merged into instead of duplicated; the first error stops the copy and stays in ec for
  // the caller.
  fs::create_directories(to, ec);
  if (ec) return;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    std::string name = entry.path().filename().string();
    std::string there = existingFile(to.string(), name);
    if (entry.is_directory()) {
      seed(entry.path(), there.empty() ? to / name : fs::path(there), ec);
    } else if (there.empty()) {
      fs::copy_file(entry.path(), to / name, ec);
    }
    if (ec) return;
  }
}
}  // namespace

std::string programFolder() {
  std::string home = env("NORV_HOME");
  if (!home.empty()) return withSlash(home);
  std::string h = env("HOME");
  // Without HOME the folder falls under the temporary directory.
  if (h.empty()) h = fs::temp_directory_path().string();
  return withSlash(h) + ".local/share/norv/";
}

std::string systemFolder() {
  std::string sys = env("NORV_SYSTEM");
  if (!sys.empty()) return withSlash(sys);
  return programFolder() + "NORV/SYSTEM/";
}

std::string programLocation() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath().toStdString();
  std::error_code ec;
  // Without a Qt application object, the executable's path is read from /proc/self/exe; failure
  // gives "".
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

namespace {
// Where the shipped data should be. Installed: <prefix>/bin/norv and <prefix>/share/norv/data. A
// build tree has the same layout (its share/norv/data leads to the sources' data/).
fs::path expectedDataFolder() {
  std::string d = env("NORV_DATA");
  if (!d.empty()) return d;
  // Example: a program in /usr/bin gives /usr/bin/../share/norv/data, normalised to
  // /usr/share/norv/data.
  return (fs::path(programLocation()) / ".." / kShippedDataFolder).lexically_normal();
}
}  // namespace

std::string shippedDataFolder() {
  fs::path c = expectedDataFolder();
  if (!isDataFolder(c)) return {};
  return withSlash(fs::weakly_canonical(c).string());
}

bool prepareFolders(std::string* error) {
  std::error_code ec;
  fs::path prog = programFolder();
  // Freshness is decided before the folder is created, and an existing empty folder counts as
  // fresh too.
  bool fresh = !fs::exists(prog, ec) || fs::is_empty(prog, ec);
  fs::create_directories(prog, ec);
  if (ec) {
    if (error) *error = "プログラムフォルダを作成できません: " + prog.string() + " (" + ec.message() + ")";
    return false;
  }
  std::string data = shippedDataFolder();
  if (fresh && data.empty()) {
    // Without shipped data a new program folder would lack every default. It is left empty, so
    // the next start seeds it once the data is there.
    engine::setHatchIniPath(*findFile(prog.string(), kHatchIni));
    if (error) *error = "初期データのフォルダが見付かりません: " + expectedDataFolder().string();
    return false;
  }
  if (fresh) {
    seed(data, prog, ec);
    if (ec) {
      if (error) *error = "初期データをコピーできません: " + prog.string() + " (" + ec.message() + ")";
      return false;
    }
  }
  fs::path sys = systemFolder();
  fs::create_directories(sys, ec);
  if (ec) {
    if (error) *error = "システムフォルダを作成できません: " + sys.string() + " (" + ec.message() + ")";
    return false;
  }
  // The master file is copied only when the system folder lacks one, so an existing copy is kept.
  if (!data.empty() && !fileExists(sys.string(), kSystemMasterFile)) {
    std::string shipped = existingFile(data + "NORV/SYSTEM/", kSystemMasterFile);
    if (!shipped.empty()) fs::copy_file(shipped, sys / kSystemMasterFile, ec);
  }
  engine::setHatchIniPath(*findFile(prog.string(), kHatchIni));
  return true;
}

bool isSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::optional<std::string> findFile(const std::string& dir, const std::string& name) {
  // An empty dir means the current folder.
  fs::path cur = dir.empty() ? fs::path(".") : fs::path(dir);
  bool found = true;
  size_t start = 0;
  for (;;) {
    size_t slash = name.find('/', start);
    std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!isSafeName(part)) return std::nullopt;
    fs::path next = cur / part;
    std::error_code ec;
    // Once a component is missing, later ones are appended as spelled without scanning. For
    // example, "BMP/cross.prt" under a folder holding "bmp/CROSS.PRT" resolves both components,
    // but with no bmp folder at all it yields dir + "BMP/cross.prt".
    if (found && !fs::exists(next, ec)) {
      found = false;
      std::string want = fold(part);
      for (const auto& entry : fs::directory_iterator(cur, ec)) {
        if (fold(entry.path().filename().string()) == want) {
          next = entry.path();
          found = true;
          break;
        }
      }
    }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return cur.string();
}

std::string existingFile(const std::string& dir, const std::string& name) {
  auto p = findFile(dir, name);
  std::error_code ec;
  return p && fs::exists(*p, ec) ? *p : std::string();
}

bool fileExists(const std::string& dir, const std::string& name) { return !existingFile(dir, name).empty(); }

}  // namespace document
