#pragma once
// Writing an output file so that a failure never destroys the file already at the target.
#include <functional>
#include <string>

namespace output {

// Runs `write` on a new temporary file in the target's folder and renames it over `path` when it
// succeeds; the temporary file is removed otherwise. A folder that cannot be written and a
// read-only target are refused before anything is written, and so is a target that an office
// program has open (its lock file lies beside it). False with a message on failure.
bool writeReplacing(const std::string& path, std::string& error,
                    const std::function<bool(const std::string& tmp, std::string& error)>& write);

}  // namespace output
