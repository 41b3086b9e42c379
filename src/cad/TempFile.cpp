/*
 * Stages a save. StagedWrite::open creates a hidden temporary file beside the target with mkstemp,
 * locks it and gives it the target's permissions. write appends to it, and commit syncs and closes
 * it, renames it over the target and syncs the folder; release stops before the rename and hands
 * the path over. Failures keep their errno in failure_ and are worded by writeFailure, and drop,
 * which the destructor also runs, closes and unlinks any temporary file still owned.
 * removeLeftoverTemps picks out a target's earlier temporary files by name through tempPrefixFor
 * and isTempNameOf, and deletes the ones it can lock.
 */
#include "cad/TempFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace cad {

namespace fs = std::filesystem;

namespace {

constexpr size_t kNameMax = 255;   // bytes of one file name
constexpr const char* kTag = ".tmp-";
constexpr size_t kRandom = 6;      // the XXXXXX of mkstemp

// Multiply-xor hash over the name's bytes, printed as 16 hex digits. The fallback prefix ".<16
// digits>.tmp-" is therefore 22 bytes, whatever the length of the name.
std::string hashName(const std::string& name) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// A bare file name gives ".", so opening and scanning the folder use the current directory.
std::string folderOf(const std::string& path) {
  const fs::path dir = fs::path(path).parent_path();
  return dir.empty() ? std::string(".") : dir.string();
}

// Accepts a tail of exactly six letters or digits, the form of mkstemp's replacement.
bool randomPart(const std::string& s) {
  if (s.size() != kRandom) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// The whole name is kept while the prefix plus six random characters fit. A 240-byte name gives
// 1+240+5+6 = 252 bytes and stays; a 250-byte name would need 262 bytes and gets the hash.
std::string tempPrefixFor(const std::string& fileName) {
  const std::string full = "." + fileName + kTag;
  if (full.size() + kRandom <= kNameMax) return full;
  return "." + hashName(fileName) + kTag;
}

// rfind takes the last tag, so nested names are peeled from the outside. Example: for "a", the
// candidate "..a.tmp-abc123.tmp-XYZ789" does not match ".a.tmp-" directly. Its inner part
// ".a.tmp-abc123" is then tested and matches. Each level removes a dot and a tag, so the recursion
// ends.
bool isTempNameOf(const std::string& candidate, const std::string& fileName) {
  const size_t tag = candidate.rfind(kTag);
  if (candidate.size() < 2 || candidate[0] != '.' || tag == std::string::npos || tag < 1 ||
      !randomPart(candidate.substr(tag + std::strlen(kTag))))
    return false;
  const std::string inner = candidate.substr(1, tag - 1);
  if (candidate.substr(0, tag + std::strlen(kTag)) == tempPrefixFor(fileName)) return true;
  return isTempNameOf(inner, fileName);
}

// A path ending in a separator has no file name and removes nothing. Folder errors only fill ec,
// so an unreadable folder yields 0.
int removeLeftoverTemps(const std::string& path) {
  const std::string name = fs::path(path).filename().string();
  if (name.empty()) return 0;
  int removed = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folderOf(path), ec)) {
    const std::string candidate = e.path().filename().string();
    std::error_code ec2;
    // The name test comes first, so unrelated files are never opened.
    if (!isTempNameOf(candidate, name) || !e.is_regular_file(ec2)) continue;
    // A save in progress holds its file locked: only what nobody holds is a leftover.
    const int fd = ::open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    // LOCK_NB makes the attempt fail at once when a running save holds the lock, instead of
    // waiting. The unlink happens while this lock is held, and close releases it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(e.path().c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}

// ENOSPC and EDQUOT both read as a full disk. Permission and read-only errors name the folder,
// because the temporary file is created there.
std::string writeFailure(int err, const std::string& target) {
  const std::string why = std::string(" (") + std::strerror(err) + ")";
  switch (err) {
    case ENAMETOOLONG: return "ファイル名が長すぎます: " + target + why;
    case ENOSPC:
    case EDQUOT: return "ディスクの空きが足りません: " + target + why;
    case EFBIG: return "ファイルが大きすぎてディスクに書き込めません: " + target + why;
    case EACCES:
    case EPERM:
    case EROFS: return "フォルダーに書き込めません: " + folderOf(target) + why;
    case ENOENT:
    case ENOTDIR: return "フォルダーがありません: " + folderOf(target) + why;
    default: return "ファイルを書き込めません: " + target + why;
  }
}

StagedWrite::~StagedWrite() { drop(); }

// fd_ and temp_ are cleared afterwards, so a second call closes and unlinks nothing.
void StagedWrite::drop() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
  fd_ = -1;
  temp_.clear();
}

// Drops any earlier staged file first, so one object can stage several saves in turn. A target
// name over 255 bytes is refused as ENAMETOOLONG before mkstemp runs.
bool StagedWrite::open(const std::string& target, std::string& error) {
  drop();
  failure_ = 0;
  target_ = target;
  const std::string name = fs::path(target).filename().string();
  if (name.size() > kNameMax) {
    failure_ = ENAMETOOLONG;
    error = writeFailure(ENAMETOOLONG, target);
    return false;
  }
  const fs::path dir = fs::path(target).parent_path();
  std::string tmpl = (dir / (tempPrefixFor(name) + "XXXXXX")).string();
  // mkstemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  fd_ = ::mkstemp(buf.data());
  if (fd_ < 0) {
    failure_ = errno;
    error = writeFailure(errno, target);
    return false;
  }
  temp_ = buf.data();
  ::fcntl(fd_, F_SETFD, FD_CLOEXEC);
  ::flock(fd_, LOCK_EX | LOCK_NB);
  // Keep the permissions of the file being replaced (mkstemp creates 0600).
  struct stat st{};
  // An existing target's mode bits (07777) carry over. A new file gets 0644 less the process
  // umask, which is read by setting it and restoring it.
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
  else ::fchmod(fd_, 0644 & ~[] { mode_t m = umask(0); umask(m); return m; }());
  return true;
}

// Loops because a write may take fewer bytes than asked, and EINTR retries. Any other error drops
// the temporary file, so later write or release calls fail on fd_ < 0.
bool StagedWrite::write(const char* data, size_t size, std::string& error) {
  if (fd_ < 0) {
    error = "ファイルを書き込めません: " + target_;
    return false;
  }
  size_t off = 0;
  while (off < size) {
    const ssize_t w = ::write(fd_, data + off, size - off);
    if (w < 0) {
      if (errno == EINTR) continue;
      failure_ = errno;
      error = writeFailure(errno, target_);
      drop();
      return false;
    }
    off += size_t(w);
  }
  return true;
}

std::string StagedWrite::release(std::string& error) {
  if (fd_ < 0) {
    error = "ファイルを書き込めません: " + target_;
    return {};
  }
  // fd_ is cleared first, so drop will not close the descriptor again.
  const int fd = fd_;
  fd_ = -1;
  // errno is saved straight after fsync because close may overwrite it; fsync's error is reported
  // ahead of close's.
  const bool synced = ::fsync(fd) == 0;
  const int syncErr = errno;
  const bool closed = ::close(fd) == 0;
  if (!synced || !closed) {
    failure_ = synced ? errno : syncErr;
    error = writeFailure(failure_, target_);
    ::unlink(temp_.c_str());
    temp_.clear();
    return {};
  }
  // Swapping temp_ out hands the file to the caller, so the destructor no longer unlinks it.
  std::string t;
  t.swap(temp_);
  return t;
}

bool StagedWrite::commit(std::string& error) {
  const std::string tmp = release(error);
  if (tmp.empty()) return false;
  // rename replaces the target in one step. If it fails, the temporary file is unlinked and the
  // target is left as it was.
  if (::rename(tmp.c_str(), target_.c_str()) != 0) {
    failure_ = errno;
    error = "ファイルを置き換えられません: " + target_ + " (" + std::strerror(errno) + ")";
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable; failing to open or sync the folder does
  // not fail the commit.
  const int dfd = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace cad
