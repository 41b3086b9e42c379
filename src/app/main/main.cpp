// norv: the desktop application.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <iostream>

#include "app/Commands.h"
#include "app/Startup.h"
#include "app/ViewCommands.h"
#include "app/widgets/DialogViews.h"
#include "app/widgets/FirstPaint.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/WindowMemory.h"
#include "app/widgets/ViewWindow.h"
#include "cad/RasterImage.h"
#include "document/lifecycle/Autosave.h"
#include "document/settings/Folders.h"
#include "engine/cmd/Shell.h"
#include "engine/ui/widgets/QtUiPort.h"

int main(int argc, char** argv) {
  QElapsedTimer started;
  started.start();
  QApplication qapp(argc, argv);
  std::unique_ptr<app::FirstPaintProbe> firstPaint;
  if (app::FirstPaintProbe::requested()) firstPaint = std::make_unique<app::FirstPaintProbe>(started);
  QApplication::setApplicationName("norv");
  // Every drawing opened here is drawn: decode its underlays on the other core while it is read.
  cad::RasterImage::setDecodeAhead(true);
  QApplication::setApplicationDisplayName(QString::fromUtf8(cmd::kMainCaption));
  // The menu entry and the icon are installed beside the program (share/ next to bin/).
  QApplication::setDesktopFileName("norv");
  QApplication::setWindowIcon(QIcon::fromTheme(
      "norv", QIcon(QApplication::applicationDirPath() + "/../share/icons/hicolor/scalable/apps/norv.svg")));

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
  if (!document::prepareFolders(&error)) {
    std::cerr << "norv: " << error << "\n";
    QMessageBox::warning(nullptr, QString::fromUtf8(cmd::kMainCaption), QString::fromStdString(error));
  }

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
  app::rememberDialogFolders(port);
  ui::PortScope portScope(port);
  app::MainWindow w(shell);
  port.setOwner(&w);
  app::initialiseShell(shell);
  app::showMainWindow(w);
  w.viewWindow()->layoutPanes();
  // The development view's wall numbers and hidden rooms are left out of the copy it writes.
  document::Autosave autosave(shell.frmVertView, [&shell] { return shell.manager.CmdAtRest(); });
  std::vector<std::string> args;
  for (const QString& a : QApplication::arguments().mid(1)) args.push_back(a.toStdString());
  // A drawing left by a crash comes first: opening another over it would lose it again.
  if (!document::offerRecovery(autosave)) app::openFromCommandLine(shell, args);
  QTimer autosaveTimer;
  QObject::connect(&autosaveTimer, &QTimer::timeout, [&autosave] { autosave.tick(); });
  autosaveTimer.start(10 * 1000);
  const int status = qapp.exec();
  autosaveTimer.stop();
  // The window closed normally: the drawing was saved or its changes were thrown away.
  autosave.discard();
  return status;
}
