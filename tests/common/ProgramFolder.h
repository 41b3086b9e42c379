#pragma once
// A program folder of its own for the life of the object, seeded from the shipped data/ as on a
// first start (NORV_HOME pointed at a temporary folder; the system folder inside it).
#include "common/TestPaths.h"
#include <cstdlib>
#include <string>

#include "common/Samples.h"
#include "document/settings/Folders.h"

namespace testutil {

class ProgramFolder {
 public:
  ProgramFolder() {
    setenv("NORV_HOME", home.path().c_str(), 1);
    unsetenv("NORV_SYSTEM");
    setenv("NORV_DATA", testutil::sourcePath("/data").c_str(), 1);
    ready_ = document::prepareFolders(&error_);
  }
  ~ProgramFolder() {
    unsetenv("NORV_HOME");
    unsetenv("NORV_DATA");
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }
  std::string file(const std::string& name) const { return home.file(name); }

  TempDir home;

 private:
  bool ready_ = false;
  std::string error_;
};

}  // namespace testutil
