#pragma once
// Which drawing is open: its project folder, file name and construction name, and the folder of
// the last underlay. One instance for the life of the program.
#include <string>

#include "cad/Document.h"

namespace document {

struct OpenDrawing {
  std::string folder;         // project folder, ending in "/" once set by a load or a save
  std::string fileName;       // file name without folder ("1F.FDR"); empty while the drawing has no name
  std::string construction;   // last component of the folder
  std::string underlayFolder; // folder of the last underlay chosen for a new drawing

  // folder + fileName.
  std::string path() const;
  // The file name without its last four characters when longer than four, otherwise the
  // document's FDR_SYSTEM_FILENAME.
  std::string drawingName(const cad::Document& plan) const;
};

OpenDrawing& openDrawing();

// Last component of a folder path ("/物件/A棟/" -> "A棟").
std::string lastComponent(const std::string& folder);
// The folder part of a path, with its trailing "/" ("/a/b/c.FDR" -> "/a/b/").
std::string folderOf(const std::string& path);
// The name part of a path ("/a/b/c.FDR" -> "c.FDR").
std::string fileNameOf(const std::string& path);
// A folder with a trailing "/" (unchanged when empty).
std::string withSlash(const std::string& folder);

}  // namespace document
