#pragma once
// How drawings and the files beside them are named on a file system whose names are case-sensitive.
//
// The rule: an open drawing keeps the exact path it was opened or first saved under, and so the
// files named after it (its takeoff data file, its backup) are looked for beside it as they lie;
// a name the user types is matched without regard to letter case against the files of its folder,
// so that typing "c.FDR" where "C.fdr" lies means that file and never creates a second one beside it.
#include <string>

namespace document {

// The existing file of `path`'s folder whose name equals `path`'s name without regard to letter
// case (the exact spelling first); `path` itself when there is none or the name is not a plain name.
std::string matchTypedPath(const std::string& path);

// The file name (without folder) under which the drawing named `drawingName` is kept in `folder`:
// the spelling of an existing "<name>.FDR" of any case, else `drawingName` + ".FDR".
std::string drawingFileIn(const std::string& folder, const std::string& drawingName);

// folder + name of a file kept beside a drawing ("TAVData1F.dat", "1F.bak"): an existing file of
// any case is reused so that the file is rewritten, never doubled.
std::string besideDrawing(const std::string& folder, const std::string& fileName);

// Whether two paths name the same file once both are matched against their folders.
bool sameFile(const std::string& a, const std::string& b);

}  // namespace document
