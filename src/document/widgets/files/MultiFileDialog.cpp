/*
 * Installs a Qt open dialog as the chooser for several files. It returns the chosen paths, or
 * nullopt when none are chosen. The second function passed reports whether the UI port in use is
 * the Qt one.
 */
#include "document/widgets/files/MultiFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "document/files/FileChooser.h"
#include "engine/ui/widgets/QtUiPort.h"

namespace document {

void installMultiFileDialog() {
  setMultiFileChooser(
      [](const ui::FileRequest& r) -> std::optional<std::vector<std::string>> {
        const QStringList chosen =
            QFileDialog::getOpenFileNames(QApplication::activeWindow(), QString::fromStdString(r.title),
                                          QString::fromStdString(r.directory), QString::fromStdString(r.filter));
        // Cancelling the dialog gives an empty list, which becomes nullopt.
        if (chosen.isEmpty()) return std::nullopt;
        std::vector<std::string> paths;
        for (const QString& p : chosen) paths.push_back(p.toStdString());
        return paths;
      },
      [] { return dynamic_cast<ui::QtUiPort*>(&ui::port()) != nullptr; });
}

}  // namespace document
