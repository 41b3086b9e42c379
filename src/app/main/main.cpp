// norv: the desktop application.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>
#include <iostream>

#include "app/Commands.h"
#include "app/Startup.h"
#include "app/ViewCommands.h"
#include "app/widgets/DialogViews.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/ViewWindow.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/widgets/QtUiPort.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("norv");
  QApplication::setApplicationDisplayName(QString::fromUtf8(cmd::kMainCaption));

  // Qt's own buttons and dialogs in Japanese (はい / いいえ / キャンセル).
  QTranslator qtJa;
  if (qtJa.load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtJa);

  app::InstanceLock lock;
  if (!lock.acquired()) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(cmd::kMainCaption),
                    QString::fromUtf8(app::kSecondInstanceMessage), QMessageBox::Ok);
    box.exec();
    return 0;
  }

  std::string error;
  if (!document::prepareFolders(&error)) std::cerr << "norv: " << error << "\n";

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    app::ScreenMetrics m;
    m.widthMm = screen->physicalSize().width();
    m.heightMm = screen->physicalSize().height();
    m.widthPx = screen->size().width();
    m.heightPx = screen->size().height();
    app::setScreenMetrics(m);  // ignored when the screen reports no physical size
  }

  cmd::Shell shell;
  app::registerAllCommands(shell.table);
  app::registerAllDialogViews();
  app::connectServices(shell);
  ui::QtUiPort port;
  port.setDefaultTitle(cmd::kMainCaption);
  app::keepDialogPlaces(port);
  ui::PortScope portScope(port);
  app::MainWindow w(shell);
  port.setOwner(&w);
  app::initialiseShell(shell);
  w.show();
  w.viewWindow()->layoutPanes();
  std::vector<std::string> args;
  for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
  app::openFromCommandLine(shell, args);
  return qapp.exec();
}
