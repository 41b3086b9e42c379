#pragma once
// Draws string elements on the engine's text layout model (cad/TextLayout.h): each glyph is
// fitted into its character cell, so the painted text covers exactly the extent that picks and
// GetArea report.
#include <QColor>
#include <QPainter>

#include "cad/Element.h"
#include "cad/render/ViewTransform.h"

namespace cad {

struct TextColors {
  QColor text, frame, arrow;
};

// Paints the text of `e` (a String/Text element, or any element whose pts[0], text and ts describe
// one), its frame and, for a two-point text, the leader with its arrow. Texts smaller than
// `greekPx` pixels are drawn as a line through their box.
void paintText(QPainter& p, const ViewTransform& vt, const Element& e, const TextColors& c, double penPx,
               double greekPx = 4.0);

// Fraction of the cell height between the cell's bottom and the glyph baseline.
constexpr double kBaselineRaise = 0.12;

}  // namespace cad
