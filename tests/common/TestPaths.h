#pragma once
// Folders of the source tree, the shared samples and the built programs, as seen by the tests.
// They are fixed when the test program is built but compiled into TestPaths.cpp alone, so every
// other test source is the same in any clone and its object comes from the compiler cache.
#include <string>

namespace testutil {

// The source tree's root, without a trailing separator.
const std::string& sourceDir();
// The sample drawings' folder beside the source tree (it may be absent).
const std::string& samplesDirBuilt();
// The folder of the built programs: $NORV_BIN_DIR when set, else the build's bin/ folder.
std::string binDir();

// sourceDir() + rel, for rel starting with "/".
inline std::string sourcePath(const std::string& rel) { return sourceDir() + rel; }

}  // namespace testutil
