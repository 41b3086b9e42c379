#pragma once
// Outlines drawn as separate lines, the way the walls of an imported drawing arrive.
#include <gtest/gtest.h>

#include <string>

#include "cad/Document.h"
#include "cad/formats/CadFiles.h"
#include "import/CadImport.h"

namespace testimport {

inline void rect(cad::Document& d, double x0, double y0, double x1, double y1) {
  d.AddLine(x0, y0, x1, y0);
  d.AddLine(x1, y0, x1, y1);
  d.AddLine(x1, y1, x0, y1);
  d.AddLine(x0, y1, x0, y0);
}

// Rooms of any size from 100 mm to 100 m across.
inline import::WallFilter roomSized() {
  import::WallFilter f;
  f.widthMin = f.heightMin = 100;
  f.widthMax = f.heightMax = 100000;
  return f;
}

// The drawing written as a CAD file of `path`'s kind (DXF, JWC, SFC), for an import to read.
inline ::testing::AssertionResult saveCad(cad::Document& d, const std::string& path) {
  cad::formats::CadFiles files(d);
  if (files.SaveCadFile(path)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << path << ": " << files.lastError();
}

}  // namespace testimport
