#pragma once
// frmVertView on screen: the plan view CBView, the elevation view CB and the finish schedule
// spGather in their frames with the two splitters; shows the view window model and routes the
// views' events to the command shell.
#include <QWidget>

class QGroupBox;
class QPushButton;
class QSplitter;

namespace cad {
class CadWidget;
}
namespace engine {
class GridWidget;
}
namespace cmd {
class Shell;
}

namespace app {

class ViewWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ViewWindow(cmd::Shell& shell, QWidget* parent = nullptr);
  ~ViewWindow() override;

  cad::CadWidget* planView() { return plan_; }
  cad::CadWidget* elevationView() { return elev_; }
  engine::GridWidget* spGather() { return grid_; }
  QGroupBox* fraPlan() { return fraPlan_; }
  QGroupBox* fraVert() { return fraVert_; }
  QGroupBox* fraGather() { return fraGather_; }
  QSplitter* verticalSplitter() { return split_; }     // between plan and elevation
  QSplitter* horizontalSplitter() { return split2_; }  // above the schedule
  // Lays out the panes by the view mode (plan only, or one third / two thirds).
  void layoutPanes();

 signals:
  void captionChanged(const QString& caption);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void sync();
  void connectView(cad::CadWidget* w, int view);

  cmd::Shell& shell_;
  cad::CadWidget* plan_;
  cad::CadWidget* elev_;
  engine::GridWidget* grid_;
  QGroupBox* fraPlan_;
  QGroupBox* fraVert_;
  QGroupBox* fraGather_;
  QSplitter* split_;
  QSplitter* split2_;
  QWidget* buttonRows_[2];  // the buttons of the plan frame and of the elevation frame
  int modelConn_ = 0, focusConn_ = 0;
  int lastMode_ = -1;
};

}  // namespace app
