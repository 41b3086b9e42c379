#pragma once
// The hidden temporary file a save writes beside its target before renaming it into place, and
// the removal of such files that a killed save left behind.
//
// The temporary file is named after its target, ".<name>.tmp-XXXXXX", so that the leftovers of a
// target can be told from every other file; a name too long for that (the file system takes 255
// bytes a name) gets the short ".<hash of the name>.tmp-XXXXXX" instead. While a save writes the
// file it holds a lock on it: a leftover is a file of those names that nobody holds.
#include <string>

namespace cad {

// A temporary file being written beside its target; removed when dropped without commit().
class StagedWrite {
 public:
  StagedWrite() = default;
  ~StagedWrite();
  StagedWrite(const StagedWrite&) = delete;
  StagedWrite& operator=(const StagedWrite&) = delete;

  // Creates the temporary file beside `target`; false with the cause in `error`.
  bool open(const std::string& target, std::string& error);
  // Appends bytes; false with the cause (a full disk, a file too large) in `error`.
  bool write(const char* data, size_t size, std::string& error);
  bool write(const std::string& bytes, std::string& error) { return write(bytes.data(), bytes.size(), error); }
  // Flushes the file to disk and renames it over the target; on failure the temporary file is
  // removed and the target is as it was.
  bool commit(std::string& error);
  // Closes the file and hands its path over: the caller renames or removes it.
  std::string release(std::string& error);
  const std::string& tempPath() const { return temp_; }
  // The errno of the last failure (0 when none), for callers that word the cause themselves.
  int failure() const { return failure_; }

 private:
  void drop();
  int fd_ = -1;
  int failure_ = 0;
  std::string target_, temp_;
};

// The start of the temporary names of `fileName` (".<name>.tmp-" or ".<hash>.tmp-").
std::string tempPrefixFor(const std::string& fileName);
// Whether `candidate` (a file name) is a temporary file of `fileName`, or a temporary file of one
// of those (a save that writes into a temporary file through another save).
bool isTempNameOf(const std::string& candidate, const std::string& fileName);
// Removes the leftovers of killed saves of `path` beside it: only its own temporary names, and
// only files no running save holds. Returns how many were removed.
int removeLeftoverTemps(const std::string& path);

// Words for an errno of a failed create or write, naming the cause (the name, the folder, the disk).
std::string writeFailure(int err, const std::string& target);

}  // namespace cad
