#pragma once
// The toolbar pictures: small SVG drawings, one per kind of action, coloured by subject (files
// brown, set-up grey, view blue, areas green, lengths blue-violet, spots orange).
#include <QIcon>
#include <QString>

namespace app {

// The icon of a toolbar button by its icon name (see MainWindowModel); a neutral square when
// the name is unknown.
QIcon toolIcon(const QString& name);
// The SVG text of an icon (empty when unknown); used by tests.
QByteArray toolIconSvg(const QString& name);

}  // namespace app
