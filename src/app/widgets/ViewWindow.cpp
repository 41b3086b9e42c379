/*
 * Builds the view window: the plan and elevation CAD views and the schedule grid, each in a titled
 * frame, arranged by a horizontal splitter inside a vertical one. Each view's events go to the
 * shell's event handler with a view index, 0 for plan and 1 for elevation, and view buttons report
 * their caption to the shell. The model's changed signal drives sync(). sync() shows or hides
 * panes and buttons, highlights the active frame, and lays the splitters out again when the view
 * mode changes.
 */
#include "app/widgets/ViewWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "app/widgets/FlowLayout.h"
#include "cad/widgets/CadWidget.h"
#include "engine/cmd/Shell.h"
#include "engine/widgets/grid/GridWidget.h"

namespace app {

namespace {
constexpr double kTwipsPerPixel = 15.0;

QGroupBox* frame(const char* name, const QString& title) {
  auto* g = new QGroupBox(title);
  g->setObjectName(name);
  return g;
}

// The frame of the view that has the focus is light yellow, the other one window-coloured.
void paintFrame(QGroupBox* g, bool active) {
  // The selector names the box by its object name, so the yellow stays on the box itself and does
  // not cascade to the buttons and views inside it; an empty sheet restores the default look.
  g->setStyleSheet(active ? QString("QGroupBox#%1 { background-color: rgb(255,255,192); }").arg(g->objectName())
                          : QString());
}
}  // namespace

ViewWindow::ViewWindow(cmd::Shell& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
  setObjectName("frmVertView");
  cmd::ViewWindowModel& m = shell.frmVertView;

  plan_ = new cad::CadWidget(m.CBView);
  plan_->setObjectName("CBView");
  elev_ = new cad::CadWidget(m.CB);
  elev_->setObjectName("CB");
  grid_ = new engine::GridWidget;
  grid_->setObjectName("spGather");

  // The frames' buttons, in the order listed, wrapping when the frame is narrow.
  for (int view = 0; view < 2; ++view) {
    buttonRows_[view] = new QWidget;
    auto* flow = new FlowLayout(buttonRows_[view], 2);
    flow->setContentsMargins(0, 0, 0, 0);
    // All view buttons come from one list; each row takes the entries whose view matches, in list
    // order.
    for (const cmd::Shell::ViewButton& b : cmd::Shell::viewButtons()) {
      if (b.view != view) continue;
      auto* x = new QPushButton(QString::fromUtf8(b.caption), buttonRows_[view]);
      x->setObjectName(b.key);
      x->setFocusPolicy(Qt::NoFocus);
      const std::string caption = b.caption;
      // The caption, not the key, identifies the button to the shell; it is copied because b is a
      // loop reference.
      connect(x, &QPushButton::clicked, this, [this, caption] { shell_.clickViewButton(caption); });
      flow->addWidget(x);
    }
  }

  fraPlan_ = frame("fraPlan", QStringLiteral("平面図"));
  auto* pl = new QVBoxLayout(fraPlan_);
  pl->addWidget(buttonRows_[0]);
  pl->addWidget(plan_, 1);

  fraVert_ = frame("fraVert", QStringLiteral("立面展開図"));
  auto* vl = new QVBoxLayout(fraVert_);
  vl->addWidget(buttonRows_[1]);
  vl->addWidget(elev_, 1);

  fraGather_ = frame("fraGather", QStringLiteral("仕上表"));
  auto* gl = new QVBoxLayout(fraGather_);
  gl->addWidget(grid_);

  split_ = new QSplitter(Qt::Horizontal);
  split_->setObjectName("imgSplitter");
  split_->addWidget(fraPlan_);
  split_->addWidget(fraVert_);
  split2_ = new QSplitter(Qt::Vertical);
  split2_->setObjectName("ImgSplitter2");
  split2_->addWidget(split_);
  split2_->addWidget(fraGather_);
  // The bars stop 500 twips from the sides and 400 twips from the top and bottom.
  for (QSplitter* s : {split_, split2_}) s->setChildrenCollapsible(false);
  // With collapsing turned off, these minimums keep each pane at least 33 pixels wide (500 / 15,
  // truncated) and 26 pixels high (400 / 15).
  fraPlan_->setMinimumWidth(int(500 / kTwipsPerPixel));
  fraVert_->setMinimumWidth(int(500 / kTwipsPerPixel));
  split_->setMinimumHeight(int(400 / kTwipsPerPixel));
  fraGather_->setMinimumHeight(int(400 / kTwipsPerPixel));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(split2_);

  connectView(plan_, 0);
  connectView(elev_, 1);

  // The connection ids are kept for the destructor; sync() then runs once so the widgets match the
  // model before any change arrives.
  modelConn_ = m.changed.connect([this] { sync(); });
  // Any value other than 1 focuses the plan view.
  focusConn_ = m.focusRequested.connect([this](int v) { (v == 1 ? elev_ : plan_)->setFocus(); });
  sync();
}

ViewWindow::~ViewWindow() {
  shell_.frmVertView.changed.disconnect(modelConn_);
  shell_.frmVertView.focusRequested.disconnect(focusConn_);
}

void ViewWindow::connectView(cad::CadWidget* w, int view) {
  cmd::ViewEvents& ev = shell_.events;
  // Each lambda captures the shell's event object by reference and adds the fixed view index;
  // mouseMove drops its last argument.
  connect(w, &cad::CadWidget::buttonDown, this,
          [&ev, view](int b, double x, double y, int s) { ev.buttonDown(view, b, x, y, s); });
  connect(w, &cad::CadWidget::buttonUp, this,
          [&ev, view](int b, double x, double y, int s) { ev.buttonUp(view, b, x, y, s); });
  connect(w, &cad::CadWidget::keyPress, this, [&ev, view](int a) { ev.keyPress(view, a); });
  connect(w, &cad::CadWidget::keyDown, this, [&ev, view](int c, int s) { ev.keyDown(view, c, s); });
  connect(w, &cad::CadWidget::mouseMove, this, [&ev, view](double x, double y, int) { ev.mouseMove(view, x, y); });
  connect(w, &cad::CadWidget::wheel, this, [&ev, view](int d, int s) { ev.wheel(view, d, s); });
  connect(w, &cad::CadWidget::gotFocus, this, [&ev, view] { ev.gotFocus(view); });
  // A click on a disabled view asks the model to give the focus to the other view.
  connect(w, &cad::CadWidget::disabledClick, this, [this, view] { shell_.frmVertView.giveFocus(view == 0 ? 1 : 0); });
  if (view == 0)
    connect(w, &cad::CadWidget::redrawRequest, this, [this](int n) {
      // Only the plan view forwards redraw requests, and only with a positive count.
      if (n > 0) shell_.frmVertView.CBView.ReDraw();
    });
}

void ViewWindow::sync() {
  const cmd::ViewWindowModel& m = shell_.frmVertView;
  // Mode 1 shows all panes; any other mode is plan only, unless the model asks for the elevation
  // or schedule pane.
  const bool dev = m.viewMode() == 1;
  const auto& p = m.panes();
  fraVert_->setVisible(dev || p.elevation);
  fraGather_->setVisible(dev || p.gather);
  buttonRows_[0]->setVisible(p.planButtons);
  buttonRows_[1]->setVisible(p.vertButtons);
  // Plan only: the plan view fills the window, its frame's border and caption out of sight.
  fraPlan_->setTitle(dev ? QStringLiteral("平面図") : QString());
  fraPlan_->setFlat(!dev);
  fraPlan_->layout()->setContentsMargins(dev ? QMargins(3, 3, 3, 3) : QMargins(0, 0, 0, 0));
  // The splitter handles can be dragged only in mode 1.
  split_->handle(1)->setEnabled(dev);
  split2_->handle(1)->setEnabled(dev);
  paintFrame(fraPlan_, dev && m.planHighlighted());
  paintFrame(fraVert_, dev && !m.planHighlighted());
  // lastMode_ starts at -1, so the first sync always lays out; after that, sizes are reset only
  // when the mode changes.
  if (lastMode_ != m.viewMode()) {
    lastMode_ = m.viewMode();
    layoutPanes();
  }
  emit captionChanged(QString::fromStdString(m.caption()));
}

void ViewWindow::layoutPanes() {
  if (shell_.frmVertView.viewMode() == 1) {
    // For example, a 900 by 600 pixel window gives 300 and 600 across, and 400 and 200 down.
    split_->setSizes({width() / 3, width() - width() / 3});
    split2_->setSizes({height() * 2 / 3, height() - height() * 2 / 3});
  } else {
    // Plan only: all the space goes to the first pane of each splitter.
    split_->setSizes({width(), 0});
    split2_->setSizes({height(), 0});
  }
}

void ViewWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Every resize applies the proportions again, so sizes set by dragging do not survive a resize.
  layoutPanes();
}

}  // namespace app
