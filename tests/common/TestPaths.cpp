/*
 * Hands the build-time folder macros to the tests, keeping source and sample paths after their
 * first use.
 */
#include "common/TestPaths.h"

#include <cstdlib>

namespace testutil {

const std::string& sourceDir() {
  static const std::string dir = NORV_SOURCE_DIR;
  return dir;
}

const std::string& samplesDirBuilt() {
  static const std::string dir = NORV_SAMPLES_DIR;
  return dir;
}

std::string binDir() {
  // Read on each call, unlike the two above, so setting NORV_BIN_DIR takes effect at once.
  if (const char* env = std::getenv("NORV_BIN_DIR")) return env;
  return NORV_BIN_DIR;
}

}  // namespace testutil
