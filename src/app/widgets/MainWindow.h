#pragma once
// frmMain on screen: the toolbar strip with its buttons, the hidden "入力の方法" frame and the
// message line txtMsg, the menus and the status bar, all shown from the main window model;
// clicks act through the command shell. The view window fills the rest.
#include <QMainWindow>
#include <map>
#include <string>

#include "engine/cmd/MainWindowModel.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace cmd {
class Shell;
}

namespace app {

class ViewWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(cmd::Shell& shell, QWidget* parent = nullptr);
  ~MainWindow() override;

  ViewWindow* viewWindow() { return view_; }
  QLineEdit* txtMsg() { return txtMsg_; }
  QWidget* picToolBar() { return toolbar_; }
  QToolButton* toolButton(const std::string& key) const;
  QAction* menuAction(const std::string& key) const;
  QLabel* statusPanel(int n) const { return panels_[n]; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void buildToolbar();
  void buildMenus();
  void buildStatusBar();
  void syncMenus();
  void syncRoomType();
  void setCaption(const QString& viewCaption);
  void afterToolClick();
  void sizePanel(int n);

  cmd::Shell& shell_;
  ViewWindow* view_ = nullptr;
  QWidget* toolbar_ = nullptr;
  QLineEdit* txtMsg_ = nullptr;
  QGroupBox* frmRoomType_ = nullptr;
  QRadioButton* optRect_[2] = {nullptr, nullptr};
  QCheckBox* chkArc_ = nullptr;
  QCheckBox* chkAutoColor_ = nullptr;
  std::map<std::string, QToolButton*> tools_;
  std::map<std::string, QAction*> actions_;
  QLabel* panels_[cmd::kStatusPanels + 1] = {};
  int conns_[5] = {0, 0, 0, 0, 0};
};

}  // namespace app
