#include "output/excel/WorkbookFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cad/TempFile.h"
#include "document/lifecycle/OpenDrawing.h"

namespace output {

namespace {
std::string reason() { return std::strerror(errno); }
}  // namespace

bool writeReplacing(const std::string& path, std::string& error,
                    const std::function<bool(const std::string& tmp, std::string& error)>& write) {
  const std::string name = document::fileNameOf(path);
  if (name.empty()) {
    error = "ファイル名がありません: " + path;
    return false;
  }
  struct stat st{};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = "フォルダーと同じ名前では保存できません: " + path;
      return false;
    }
    if (access(path.c_str(), W_OK) != 0) {
      error = "ファイルが読み取り専用のため保存できません: " + path;
      return false;
    }
  }
  const std::string folder = document::folderOf(path);
  // An office program that has the file open keeps a lock file beside it; a file replaced under
  // it would be overwritten by that program's next save, so the user closes it first.
  if (stat(path.c_str(), &st) == 0 && access((folder + ".~lock." + name + "#").c_str(), F_OK) == 0) {
    error = "ファイルが他のアプリケーションで開かれているため保存できません。閉じてから、もう一度実行してください: " + path;
    return false;
  }
  // A short hidden name of our own beside the target (it fits whatever the target's length).
  cad::StagedWrite staged;
  std::string why;
  std::string tmp;
  if (staged.open(path, why)) tmp = staged.release(why);
  if (tmp.empty()) {
    const std::string where = folder.empty() ? std::string(".") : folder;
    error = staged.failure() == ENAMETOOLONG ? "ファイル名が長すぎるため保存できません: " + path
                                             : "フォルダーに書き込めません: " + where + " (" + why + ")";
    return false;
  }
  if (!write(tmp, error)) {
    std::remove(tmp.c_str());
    return false;
  }
  // The new file keeps the permissions a newly created file would get.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(tmp.c_str(), 0666 & ~mask);
  // Flush the new file to disk before it replaces the old one.
  const int sync = open(tmp.c_str(), O_RDONLY);
  if (sync >= 0) {
    fsync(sync);
    close(sync);
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    error = "ファイルを保存できません: " + path + " (" + reason() + ")";
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace output
