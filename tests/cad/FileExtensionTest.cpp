/*
 * Checks that the extension is taken from the last path component only, from its last dot, with
 * the dot included and lower-cased, and is empty when that component has no dot; hasExtension
 * compares it with each listed extension regardless of letter case.
 */
#include <gtest/gtest.h>

#include "cad/FileExtension.h"

TEST(FileExtension, IsTheLastComponentsEndingInLowerCase) {
  struct Case { const char* path; const char* ext; };
  for (const Case& c : std::vector<Case>{{"plan.tiff", ".tiff"},
                                         {"/home/u/PLAN.PDF", ".pdf"},
                                         {"Plan.Dxf", ".dxf"},
                                         {"a.b/plan", ""},
                                         {"plan.fdr.bak", ".bak"},
                                         {"plan.", "."},
                                         {"平面図.JWW", ".jww"},
                                         {"", ""}})
    EXPECT_EQ(cad::fileExtension(c.path), c.ext) << c.path;
}

TEST(FileExtension, OneOfIgnoresLetterCase) {
  EXPECT_TRUE(cad::hasExtension("SCAN.TIFF", {".tif", ".tiff"}));
  EXPECT_TRUE(cad::hasExtension("x/Scan.Tif", {".tif", ".tiff"}));
  EXPECT_FALSE(cad::hasExtension("scan.tifff", {".tif", ".tiff"}));
  EXPECT_FALSE(cad::hasExtension("tif", {".tif"}));
  // A name without an extension matches nothing, not even an empty entry in the list.
  EXPECT_FALSE(cad::hasExtension("plan", {""}));
}
