/*
 * Keeps each toolbar picture as SVG text built from small shared pieces, and renders it into an
 * icon on request. The helper functions return SVG fragments on a 24 by 24 grid. icons() joins
 * them into complete documents with svg() and keeps them in a map built once, on first use.
 * toolIconSvg looks a name up in that map, and toolIcon renders the result, or a grey square for
 * an unknown name, at several pixel sizes into one QIcon.
 */
#include "app/widgets/ToolIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <map>

namespace app {

namespace {

// Colours by subject.
const char* kFile = "#8a5a14";
// The colours are plain strings spliced into the SVG text through QString::arg.
const char* kSet = "#555555";
const char* kView = "#1f5fbf";
const char* kArea = "#1e8a3a";
const char* kAreaFill = "#bfe8c8";
const char* kLeng = "#5a3fbf";
const char* kSpot = "#e07000";
const char* kRed = "#d01818";

// Wraps fragments in a root element with a 24 by 24 viewBox. The fill defaults to none, so a shape
// without its own fill attribute is drawn as an outline only, and the round caps and joins apply
// to every stroke.
QString svg(const QString& body) {
  return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24' width='24' height='24' "
                        "fill='none' stroke-linecap='round' stroke-linejoin='round'>") +
         body + QStringLiteral("</svg>");
}

// Small marks in the lower right corner that turn a subject picture into an action.
QString badgeInfo() {
  // Badges are appended after the subject picture, and SVG paints in document order, so they are
  // drawn on top of it, centred near (18, 18). This one is a blue disc with a white bar and dot.
  return QStringLiteral("<circle cx='18' cy='18' r='5.2' fill='#1f5fbf' stroke='white' stroke-width='1'/>"
                        "<rect x='17.2' y='17' width='1.6' height='4' fill='white'/>"
                        "<circle cx='18' cy='15.3' r='0.9' fill='white'/>");
}
// A red disc with a white diagonal cross; %1 takes kRed.
QString badgeDelete() {
  return QString("<circle cx='18' cy='18' r='5.2' fill='%1' stroke='white' stroke-width='1'/>"
                 "<path d='M15.6 15.6 L20.4 20.4 M20.4 15.6 L15.6 20.4' stroke='white' stroke-width='1.8'/>")
      .arg(kRed);
}
// A white square with a plus; a literal is enough because it has no colour to fill in.
QString badgeCopy() {
  return QStringLiteral("<rect x='13.5' y='13.5' width='9' height='9' rx='1' fill='white' stroke='#333' stroke-width='1.2'/>"
                        "<path d='M16 18 H20 M18 16 V20' stroke='#333' stroke-width='1.4'/>");
}
// A white disc with a plus and a separate minus stroke.
QString badgePlusMinus() {
  return QStringLiteral("<circle cx='18' cy='18' r='5.4' fill='white' stroke='#333' stroke-width='1'/>"
                        "<path d='M15.2 16.4 H18.2 M16.7 14.9 V17.9 M17.8 20.4 H20.8' stroke='#333' stroke-width='1.3'/>");
}

// With two arguments, arg puts kAreaFill into %1, the fill, and kArea into each %2, the outline
// and both hatch lines.
QString areaRect() {
  return QString("<rect x='2.5' y='4.5' width='16' height='12' fill='%1' stroke='%2' stroke-width='1.8'/>"
                 "<path d='M5 16 L14 5 M9 16 L18 5.5' stroke='%2' stroke-width='0.8'/>")
      .arg(kAreaFill, kArea);
}
// Every %1 takes kLeng: a base line with end ticks and a double-headed arrow above it.
QString lengthLine() {
  return QString("<path d='M3 14 H19' stroke='%1' stroke-width='2.2'/>"
                 "<path d='M3 10 V18 M19 10 V18' stroke='%1' stroke-width='1.4'/>"
                 "<path d='M6 7 H16 M6 7 L8 5.5 M6 7 L8 8.5 M16 7 L14 5.5 M16 7 L14 8.5' stroke='%1' stroke-width='1'/>")
      .arg(kLeng);
}
// Three filled dots in kSpot.
QString spotMarks() {
  return QString("<circle cx='6' cy='7' r='3' fill='%1'/><circle cx='15' cy='6' r='3' fill='%1'/>"
                 "<circle cx='8' cy='16' r='3' fill='%1'/>")
      .arg(kSpot);
}
// A lens ring with a handle toward the lower right; the zoom entries draw their plus, minus or
// text inside the lens around (10, 10).
QString magnifier() {
  return QString("<circle cx='10' cy='10' r='6.2' fill='white' stroke='%1' stroke-width='2'/>"
                 "<path d='M14.6 14.6 L21 21' stroke='%1' stroke-width='3'/>")
      .arg(kView);
}
// A sheet with a folded top right corner, outlined in the given colour, used by the file icons.
QString page(const char* colour) {
  return QString("<path d='M5 2.5 H14 L19 7.5 V21.5 H5 Z' fill='white' stroke='%1' stroke-width='1.5'/>"
                 "<path d='M14 2.5 V7.5 H19' stroke='%1' stroke-width='1.2'/>")
      .arg(colour);
}

// The map is built on the first call and reused afterwards. Its keys are the names toolIconSvg and
// toolIcon accept, and each value is a complete SVG document.
const std::map<QString, QString>& icons() {
  // Entries that pair a subject picture with a badge reuse the same shapes, so each subject keeps
  // one look across all its actions.
  static const std::map<QString, QString> m = {
      {"new-image", svg(page(kFile) +
                        "<path d='M7 18 L10 13 L12.5 16 L14 14.5 L17 18 Z' fill='#6aa84f' stroke='none'/>"
                        "<circle cx='9' cy='10' r='1.5' fill='#e6b800'/>"
                        "<circle cx='18.5' cy='5' r='4.5' fill='#ffd84a' stroke='#8a5a14' stroke-width='1'/>"
                        "<path d='M16.3 5 H20.7 M18.5 2.8 V7.2' stroke='#8a5a14' stroke-width='1.5'/>")},
      {"open", svg(QString("<path d='M2.5 6 V19.5 H19 L22 10 H6.5 L4 19' fill='#ffd84a' stroke='%1' stroke-width='1.5'/>"
                           "<path d='M2.5 6 V4.5 H8.5 L10 6 H17 V10' fill='#f2c12e' stroke='%1' stroke-width='1.5'/>")
                       .arg(kFile))},
      {"save", svg(QString("<path d='M3.5 3.5 H17 L20.5 7 V20.5 H3.5 Z' fill='#4a78c2' stroke='#1d3f7a' stroke-width='1.5'/>"
                           "<rect x='7' y='3.5' width='9' height='6' fill='white'/>"
                           "<rect x='6.5' y='13' width='11' height='7.5' fill='white' stroke='#1d3f7a' stroke-width='1'/>"
                           "<rect x='13' y='4.5' width='2' height='4' fill='#1d3f7a'/>"))},
      {"file-data", svg(page(kFile) + "<path d='M8 11 H16 M8 14 H16 M8 17 H13' stroke='#8a5a14' stroke-width='1.3'/>")},
      {"scale", svg(QString("<rect x='2' y='8' width='20' height='8' rx='1' fill='#f5e7b0' stroke='%1' stroke-width='1.5'/>"
                            "<path d='M5 8 V12 M8 8 V11 M11 8 V13 M14 8 V11 M17 8 V12 M20 8 V11' stroke='%1' stroke-width='1.2'/>")
                        .arg(kSet))},
      {"rotate", svg(QString("<rect x='6' y='7' width='11' height='10' fill='#dfe8f5' stroke='%1' stroke-width='1.3'/>"
                             "<path d='M20.5 12 A8.5 8.5 0 1 1 16.5 4.8' stroke='%1' stroke-width='2'/>"
                             "<path d='M13.5 2.5 L17.2 4.6 L14.8 8' stroke='%1' stroke-width='2'/>")
                         .arg(kSet))},
      {"settings", svg(QString("<circle cx='12' cy='12' r='6.5' fill='#dddddd' stroke='%1' stroke-width='2'/>"
                               "<circle cx='12' cy='12' r='2.5' fill='white' stroke='%1' stroke-width='1.5'/>"
                               "<path d='M12 2 V5.5 M12 18.5 V22 M2 12 H5.5 M18.5 12 H22 M4.9 4.9 L7.4 7.4 M16.6 16.6 "
                               "L19.1 19.1 M4.9 19.1 L7.4 16.6 M16.6 7.4 L19.1 4.9' stroke='%1' stroke-width='2.4'/>")
                           .arg(kSet))},
      {"zoom-fit", svg(QString("<rect x='6' y='6' width='12' height='12' fill='#dfe8f5' stroke='%1' stroke-width='1.2'/>"
                               "<path d='M2.5 7 V2.5 H7 M17 2.5 H21.5 V7 M21.5 17 V21.5 H17 M7 21.5 H2.5 V17' stroke='%1' stroke-width='2'/>")
                           .arg(kView))},
      {"zoom-in", svg(magnifier() + QString("<path d='M7 10 H13 M10 7 V13' stroke='%1' stroke-width='2'/>").arg(kView))},
      {"zoom-out", svg(magnifier() + QString("<path d='M7 10 H13' stroke='%1' stroke-width='2'/>").arg(kView))},
      {"zoom-paper", svg(magnifier() + QString("<text x='10' y='12.6' font-size='6.5' font-family='sans-serif' "
                                               "font-weight='bold' fill='%1' text-anchor='middle'>1:1</text>")
                                           .arg(kView))},
      {"step-back", svg(QString("<path d='M9 5 H21 V19 H9 L2.5 12 Z' fill='#eeeeee' stroke='%1' stroke-width='1.6'/>"
                                "<path d='M11.5 9 L17 15 M17 9 L11.5 15' stroke='%2' stroke-width='2'/>")
                            .arg(kSet, kRed))},
      {"undo", svg(QString("<path d='M5 9 H15 A5.5 5.5 0 0 1 15 20 H9' stroke='%1' stroke-width='2.4'/>"
                           "<path d='M9 4.5 L4.5 9 L9 13.5' stroke='%1' stroke-width='2.4'/>")
                       .arg(kView))},
      {"redo", svg(QString("<path d='M19 9 H9 A5.5 5.5 0 0 0 9 20 H15' stroke='%1' stroke-width='2.4'/>"
                           "<path d='M15 4.5 L19.5 9 L15 13.5' stroke='%1' stroke-width='2.4'/>")
                       .arg(kView))},
      {"area-rect", svg(areaRect())},
      {"area-points", svg(QString("<path d='M3 18 L5 5 L13 8 L20 3.5 L19 19 Z' fill='%1' stroke='%2' stroke-width='1.6'/>"
                                  "<g fill='%2'><circle cx='3' cy='18' r='1.8'/><circle cx='5' cy='5' r='1.8'/>"
                                  "<circle cx='13' cy='8' r='1.8'/><circle cx='20' cy='3.5' r='1.8'/><circle cx='19' cy='19' r='1.8'/></g>")
                              .arg(kAreaFill, kArea))},
      {"area-arc", svg(QString("<path d='M3 20 V9 A9 9 0 0 1 21 9 V20 Z' fill='%1' stroke='%2' stroke-width='1.8'/>").arg(kAreaFill, kArea))},
      {"area-auto", svg(QString("<path d='M3 20 V4 H21 V12 H12 V20 Z' fill='%1' stroke='%2' stroke-width='1.8'/>"
                                "<path d='M7 7 L7 16 L9.4 13.8 L11 17.5 L12.6 16.8 L11 13.2 L14 13 Z' fill='#fff' stroke='#222' stroke-width='1'/>")
                            .arg(kAreaFill, kArea))},
      {"area-info", svg(areaRect() + badgeInfo())},
      {"area-plusminus", svg(areaRect() + badgePlusMinus())},
      {"area-delete", svg(areaRect() + badgeDelete())},
      {"area-copy", svg(areaRect() + badgeCopy())},
      {"vertex-edit", svg(QString("<path d='M3 19 L5 5 L19 7 L13 12 L20 19 Z' fill='%1' stroke='%2' stroke-width='1.6'/>"
                                  "<rect x='11' y='10' width='4' height='4' fill='white' stroke='%3' stroke-width='1.4'/>")
                              .arg(kAreaFill, kArea, kRed))},
      {"length", svg(lengthLine())},
      {"length-info", svg(lengthLine() + badgeInfo())},
      {"length-delete", svg(lengthLine() + badgeDelete())},
      {"length-copy", svg(lengthLine() + badgeCopy())},
      {"spot", svg(spotMarks())},
      {"spot-info", svg(spotMarks() + badgeInfo())},
      {"spot-delete", svg(spotMarks() + badgeDelete())},
      {"comment", svg("<path d='M3 4 H21 V16 H11 L6 20.5 V16 H3 Z' fill='#fff7cc' stroke='#8a6d00' stroke-width='1.6'/>"
                      "<text x='12' y='13.6' font-size='9' font-family='sans-serif' font-weight='bold' fill='#8a6d00' "
                      "text-anchor='middle'>A</text>")},
      {"list", svg(QString("<rect x='3' y='3' width='18' height='18' rx='1' fill='white' stroke='%1' stroke-width='1.5'/>"
                           "<path d='M3 8 H21 M3 13 H21 M3 18 H21 M9 3 V21' stroke='%1' stroke-width='1.1'/>")
                       .arg(kArea))},
      {"text-clean", svg(QString("<text x='9' y='17' font-size='15' font-family='sans-serif' font-weight='bold' "
                                 "fill='%1' text-anchor='middle'>A</text>").arg(kSet) + badgeDelete())},
  };
  return m;
}

}  // namespace

QByteArray toolIconSvg(const QString& name) {
  // Returns the stored text as UTF-8, or an empty array for an unknown name, which toolIcon takes
  // as the cue to fall back.
  auto it = icons().find(name);
  return it == icons().end() ? QByteArray() : it->second.toUtf8();
}

QIcon toolIcon(const QString& name) {
  QByteArray data = toolIconSvg(name);
  // An unknown name still gives a visible icon: a grey square drawn through the same path.
  if (data.isEmpty()) data = svg("<rect x='4' y='4' width='16' height='16' fill='#cccccc' stroke='#666'/>").toUtf8();
  // One renderer parses the SVG once and draws every size.
  QSvgRenderer r(data);
  QIcon icon;
  // Each size gets its own pixmap, so the icon stays sharp at 16, 24, 32 and 48 pixels instead of
  // scaling one bitmap; the toolbar asks for 24.
  for (int size : {16, 24, 32, 48}) {
    QPixmap pm(size, size);
    // A new pixmap's contents are undefined, so it is cleared to transparent first, leaving clear
    // wherever the drawing puts no paint.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Called without a target rectangle, render scales the 24-unit viewBox to the whole pixmap.
    r.render(&p);
    // The painter is ended before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace app
