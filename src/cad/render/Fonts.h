#pragma once
// Fonts for drawing texts. Drawings name Windows font families ("ＭＳ　ゴシック" above all);
// these resolve to installed families that carry the Japanese glyphs.
#include <QFont>
#include <string>

namespace cad {

// Registers the substitutions of the usual Japanese Windows families (idempotent).
void installFontSubstitutions();
// A font of the named family (UTF-8) at `pixelSize`, falling back to a Japanese gothic family when
// the name is unknown here.
QFont drawingFont(const std::string& family, int pixelSize);

}  // namespace cad
