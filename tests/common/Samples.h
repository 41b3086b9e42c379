#pragma once
// The sample drawings written by other programs lie outside the project; tests that read them
// skip when the folder is absent. NORV_SAMPLES overrides the location.
#include "common/TestPaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testutil {

inline std::filesystem::path samplesDir() {
  if (const char* env = std::getenv("NORV_SAMPLES")) return env;
  return samplesDirBuilt();
}

// Path of a sample, or empty when it is not there.
inline std::filesystem::path sample(const std::string& rel) {
  auto p = samplesDir() / rel;
  return std::filesystem::exists(p) ? p : std::filesystem::path();
}

#define NORV_REQUIRE_SAMPLE(var, rel)                                           \
  auto var = ::testutil::sample(rel);                                            \
  if (var.empty()) GTEST_SKIP() << "sample " << (rel) << " is not available"

// A fresh temporary folder removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "norv-test-XXXXXX").string();
    char* p = mkdtemp(tmpl.data());
    path_ = p ? p : tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace testutil
