/*
 * Builds the main window from the shell's main window model and keeps it in step with that model.
 * The constructor creates the toolbar strip, the view window, the menus and the status bar. It
 * then subscribes to the model's signals, so changes to the message, menus, status panels and room
 * type are pushed onto the widgets. Clicks on tool buttons, room type options and menu actions
 * call into the shell by the item's key, and tool clicks hand the keyboard focus back to the plan
 * view afterwards. The five signal connections are kept in conns_ and released in the destructor,
 * together with the shell's exit callback.
 */
#include "app/widgets/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <set>

#include "app/Startup.h"
#include "app/widgets/FlowLayout.h"
#include "app/widgets/ToolIcons.h"
#include "app/widgets/ViewWindow.h"
#include "app/widgets/WindowMemory.h"
#include "cad/widgets/CadWidget.h"
#include "engine/cmd/Shell.h"

namespace app {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
// Twips per screen pixel, used to turn the model's panel widths into pixels.
constexpr double kTwipsPerPixel = 15.0;

// Esc on a toolbar button cancels the running command, as in the views.
class ToolButton : public QToolButton {
 public:
  ToolButton(cmd::Shell& s, QWidget* parent) : QToolButton(parent), shell_(s) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Esc sends a cancel event to the command manager with empty text and zero arguments; every
    // other key goes to the normal button handling.
    if (e->key() == Qt::Key_Escape) shell_.manager.CmdEvent(cmd::kEvtCancel, "", 0, 0, 0, 0, 0);
    else QToolButton::keyPressEvent(e);
  }

 private:
  cmd::Shell& shell_;
};
}  // namespace

MainWindow::MainWindow(cmd::Shell& shell, QWidget* parent) : QMainWindow(parent), shell_(shell) {
  setObjectName("frmMain");
  auto* central = new QWidget;
  auto* l = new QVBoxLayout(central);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  // buildToolbar creates toolbar_, so it has to run before that widget is added to the layout; the
  // view goes below it with stretch 1 and takes all the spare height.
  buildToolbar();
  l->addWidget(toolbar_);
  view_ = new ViewWindow(shell);
  l->addWidget(view_, 1);
  setCentralWidget(central);
  // Menus and panels are built before the model signals are connected and before syncMenus runs,
  // because those handlers look widgets up in actions_, tools_ and panels_.
  buildMenus();
  buildStatusBar();

  connect(view_, &ViewWindow::captionChanged, this, &MainWindow::setCaption);
  setCaption(qs(shell.frmVertView.caption()));
  // Each signal has a fixed slot in conns_ that must match the disconnects in the destructor; the
  // room type connection uses slot 3 although it is made last.
  conns_[0] = shell.frmMain.messageChanged.connect([this](const std::string& t) { txtMsg_->setText(qs(t)); });
  conns_[1] = shell.frmMain.menusChanged.connect([this] { syncMenus(); });
  conns_[2] = shell.frmMain.statusChanged.connect([this](int n, const std::string& t) {
    // panels_ is indexed from 1 to kStatusPanels with slot 0 left empty, so a number outside that
    // range is dropped rather than indexing past the array.
    if (n >= 1 && n <= cmd::kStatusPanels) {
      panels_[n]->setText(qs(t));
      sizePanel(n);
    }
  });
  conns_[4] = shell.frmMain.panelResized.connect([this](int n) {
    if (n >= 1 && n <= cmd::kStatusPanels) sizePanel(n);
  });
  conns_[3] = shell.frmMain.roomTypeChanged.connect([this] { syncRoomType(); });
  // close() runs closeEvent, so an exit asked for by a command still goes through queryUnload
  // first.
  shell.exitRequested = [this] { close(); };
  syncMenus();
  syncRoomType();
  resize(1280, 800);
}

MainWindow::~MainWindow() {
  shell_.frmMain.messageChanged.disconnect(conns_[0]);
  shell_.frmMain.menusChanged.disconnect(conns_[1]);
  shell_.frmMain.statusChanged.disconnect(conns_[2]);
  shell_.frmMain.roomTypeChanged.disconnect(conns_[3]);
  shell_.frmMain.panelResized.disconnect(conns_[4]);
  // Cleared so the shell keeps no callback into this window once it is gone.
  shell_.exitRequested = nullptr;
}

void MainWindow::setCaption(const QString& viewCaption) {
  setWindowTitle(QString::fromUtf8(cmd::kMainCaption) + " - [" + viewCaption + "]");
}

void MainWindow::buildToolbar() {
  toolbar_ = new QWidget;
  toolbar_->setObjectName("picToolBar");
  toolbar_->setAutoFillBackground(true);
  QPalette pal = toolbar_->palette();
  pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  toolbar_->setPalette(pal);
  auto* outer = new QVBoxLayout(toolbar_);
  outer->setContentsMargins(4, 3, 4, 3);
  outer->setSpacing(3);
  auto* row = new QHBoxLayout;
  auto* buttons = new QWidget;
  // The buttons sit in a FlowLayout inside their own widget, which takes all the spare width of
  // the row with stretch 1. They wrap onto more rows on a narrow window while the room type frame
  // keeps its place at the right.
  auto* flow = new FlowLayout(buttons, 2);
  flow->setContentsMargins(0, 0, 0, 0);
  row->addWidget(buttons, 1);

  // A thin rule after the last button of each group.
  static const std::set<std::string> groupEnds = {"cmdButton(18)", "cmdButton(12)", "cmdButton(24)", "cmdButton(23)",
                                                  "cmdButton(7)",  "cmdPt(2)",      "cmdSpot(1)"};
  QFont small = font();
  small.setPointSizeF(8.5);
  // One ToolButton per model entry, in the model's order; its key is both the object name and the
  // key in tools_, which is how syncMenus and toolButton() find it again.
  for (const cmd::ToolButton& b : shell_.frmMain.toolButtons()) {
    auto* t = new ToolButton(shell_, buttons);
    t->setObjectName(qs(b.key));
    t->setText(qs(b.caption));
    t->setToolTip(qs(b.tooltip));
    t->setIcon(toolIcon(qs(b.icon)));
    t->setIconSize(QSize(24, 24));
    t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    t->setAutoRaise(false);
    t->setFont(small);
    t->setMinimumWidth(44);
    t->setFocusPolicy(Qt::NoFocus);  // keys stay with the plan view
    // Copied by value because b is a loop reference, while the lambda runs on each later click.
    const std::string key = b.key;
    connect(t, &QToolButton::clicked, this, [this, key] {
      shell_.clickToolButton(key);
      afterToolClick();
    });
    flow->addWidget(t);
    tools_[b.key] = t;
    // A rule follows each button whose key is in groupEnds; a key the model does not list simply
    // gets no rule.
    if (groupEnds.count(b.key)) {
      auto* rule = new QFrame(buttons);
      rule->setFrameShape(QFrame::VLine);
      rule->setFrameShadow(QFrame::Sunken);
      rule->setFixedSize(6, 44);
      flow->addWidget(rule);
    }
  }

  // "入力の方法": kept in the strip but hidden, as the model says.
  frmRoomType_ = new QGroupBox(QStringLiteral("入力の方法"));
  frmRoomType_->setObjectName("frmRoomType");
  auto* fl = new QHBoxLayout(frmRoomType_);
  // Through the frame's layout both radio buttons become children of frmRoomType_, so Qt's
  // auto-exclusive behaviour among siblings lets only one be checked.
  optRect_[0] = new QRadioButton(QStringLiteral("矩形"));
  optRect_[0]->setObjectName("optRect(0)");
  optRect_[1] = new QRadioButton(QStringLiteral("点列"));
  optRect_[1]->setObjectName("optRect(1)");
  chkArc_ = new QCheckBox(QStringLiteral("円弧"));
  chkArc_->setObjectName("chkArc");
  chkAutoColor_ = new QCheckBox(QStringLiteral("色自動"));
  chkAutoColor_->setObjectName("chkAutoColor");
  for (QWidget* w : {static_cast<QWidget*>(optRect_[0]), static_cast<QWidget*>(optRect_[1]),
                     static_cast<QWidget*>(chkArc_), static_cast<QWidget*>(chkAutoColor_)}) {
    w->setFocusPolicy(Qt::NoFocus);
    fl->addWidget(w);
  }
  // i is captured by value, so each option reports its own index, 0 or 1, to the shell.
  for (int i = 0; i < 2; ++i)
    connect(optRect_[i], &QRadioButton::clicked, this, [this, i] {
      shell_.clickRoomTypeOption(i);
      afterToolClick();
    });
  connect(chkArc_, &QCheckBox::clicked, this, [this] {
    shell_.clickRoomTypeArc();
    afterToolClick();
  });
  // The auto colour box writes straight to the model and, unlike the other controls, leaves the
  // focus where it is.
  connect(chkAutoColor_, &QCheckBox::clicked, this, [this](bool on) { shell_.frmMain.setRoomTypeAutoColor(on); });
  // Hidden, the frame keeps its place, so the buttons do not move under the pointer when an area
  // trace shows it.
  QSizePolicy keep = frmRoomType_->sizePolicy();
  // Without this the hidden frame would give its width to the buttons, and they would reflow each
  // time the model shows or hides it.
  keep.setRetainSizeWhenHidden(true);
  frmRoomType_->setSizePolicy(keep);
  row->addWidget(frmRoomType_);
  outer->addLayout(row);

  // Starts with the model's current message; later text arrives through the messageChanged
  // connection.
  txtMsg_ = new QLineEdit(qs(shell_.frmMain.message()));
  txtMsg_->setObjectName("txtMsg");
  txtMsg_->setReadOnly(true);
  txtMsg_->setFocusPolicy(Qt::NoFocus);  // the focus goes on to the plan view
  QFont f = txtMsg_->font();
  f.setPointSizeF(14.25);
  f.setBold(true);
  txtMsg_->setFont(f);
  QPalette mp = txtMsg_->palette();
  mp.setColor(QPalette::Text, QColor(0, 0, 0x80));
  txtMsg_->setPalette(mp);
  outer->addWidget(txtMsg_);
}

void MainWindow::afterToolClick() {
  // Returns the keyboard focus to the plan view so its key handling carries on after a click;
  // nothing happens when there is no view or no plan view.
  if (view_ && view_->planView()) view_->planView()->setFocus();
}

void MainWindow::buildMenus() {
  std::map<std::string, QMenu*> menus;
  for (const cmd::MenuItem& m : shell_.frmMain.menuItems()) {
    // Parents must come before their children in menuItems. A parent key not seen yet maps to
    // null, so the item is treated as top level: a submenu goes on the menu bar, and a separator
    // or plain action is dropped.
    QMenu* parent = m.parent.empty() ? nullptr : menus[m.parent];
    QAction* a = nullptr;
    if (m.separator) {
      a = parent ? parent->addSeparator() : nullptr;
    } else if (m.action.kind == cmd::UiAction::Submenu) {
      QMenu* sub = parent ? parent->addMenu(qs(m.caption)) : menuBar()->addMenu(qs(m.caption));
      sub->setObjectName(qs(m.key));
      menus[m.key] = sub;
      a = sub->menuAction();
    } else if (parent) {
      a = parent->addAction(qs(m.caption));
      a->setCheckable(m.checkable);
      if (!m.shortcut.empty()) a->setShortcut(QKeySequence(qs(m.shortcut)));
      const std::string key = m.key;
      connect(a, &QAction::triggered, this, [this, key] { shell_.clickMenu(key); });
    }
    // Separators and submenu entries are registered too, so syncMenus can show, hide or enable
    // them by key.
    if (a) {
      a->setObjectName(qs(m.key));
      actions_[m.key] = a;
    }
  }
}

void MainWindow::syncMenus() {
  for (const cmd::MenuItem& m : shell_.frmMain.menuItems()) {
    auto it = actions_.find(m.key);
    // Items that got no action, such as top-level separators or plain commands without a parent,
    // are skipped.
    if (it == actions_.end()) continue;
    it->second->setVisible(m.visible);
    it->second->setEnabled(m.enabled);
    if (m.checkable) it->second->setChecked(m.checked);
    if (!m.separator && !m.caption.empty()) it->second->setText(qs(m.caption));  // the mode switch renames itself
  }
  for (const cmd::ToolButton& b : shell_.frmMain.toolButtons()) {
    auto it = tools_.find(b.key);
    if (it == tools_.end()) continue;
    it->second->setVisible(b.visible);
    it->second->setEnabled(b.enabled);
  }
}

void MainWindow::syncRoomType() {
  const auto& r = shell_.frmMain.roomType();
  frmRoomType_->setVisible(r.visible);
  // Any optRect value other than 1 selects option 0, and exclusivity unchecks the other button.
  optRect_[r.optRect == 1 ? 1 : 0]->setChecked(true);
  for (auto* o : optRect_) o->setEnabled(r.optEnabled);
  // Runs after the loop on purpose: both options first follow optEnabled, then option 0 is also
  // disabled when rectEnabled is false. With optEnabled true and rectEnabled false, only option 1
  // stays usable.
  optRect_[0]->setEnabled(r.optEnabled && r.rectEnabled);
  chkArc_->setChecked(r.chkArc);
  chkArc_->setEnabled(r.chkArcEnabled);
  chkAutoColor_->setChecked(r.chkAutoColor);
}

void MainWindow::buildStatusBar() {
  auto* sb = new QStatusBar;
  sb->setObjectName("sbStatusBar");
  // Panel 1 is an ordinary widget with stretch 1 that fills the left side; the rest are permanent
  // widgets packed at the right in number order.
  for (int n = 1; n <= cmd::kStatusPanels; ++n) {
    panels_[n] = new QLabel;
    panels_[n]->setObjectName(QString("panel%1").arg(n));
    panels_[n]->setFrameShape(QFrame::StyledPanel);
    panels_[n]->setFrameShadow(QFrame::Sunken);
    panels_[n]->setText(qs(shell_.frmMain.panel(n).text));
    sizePanel(n);
    if (n == 1) sb->addWidget(panels_[n], 1);
    else sb->addPermanentWidget(panels_[n]);
  }
  setStatusBar(sb);
}

// Panel 2 has exactly the model's width (narrow again once its read-out is off); the others grow
// with a longer text.
void MainWindow::sizePanel(int n) {
  // Twips become pixels by truncation: 1500 twips gives 100 px and 1000 twips gives 66 px.
  const int w = int(shell_.frmMain.panel(n).widthTwips / kTwipsPerPixel);
  if (n == 2) panels_[n]->setFixedWidth(w);
  else panels_[n]->setMinimumWidth(w);
}

// Null for a key that never got a button; menuAction below does the same for actions.
QToolButton* MainWindow::toolButton(const std::string& key) const {
  auto it = tools_.find(key);
  return it == tools_.end() ? nullptr : it->second;
}

QAction* MainWindow::menuAction(const std::string& key) const {
  auto it = actions_.find(key);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::closeEvent(QCloseEvent* e) {
  // The window state is saved only when queryUnload agrees to close; otherwise the event is
  // ignored and the window stays open.
  if (queryUnload(shell_)) {
    saveMainWindow(*this);
    e->accept();
  } else {
    e->ignore();
  }
}

void MainWindow::changeEvent(QEvent* e) {
  // The base handler runs first. The redraw happens only when the window gains activation, not
  // when it loses it, and only when the user area value read from CBView's document is non-zero.
  QMainWindow::changeEvent(e);
  // An elevation drawing's view is repainted when the window becomes active again.
  if (e->type() == QEvent::ActivationChange && isActiveWindow() &&
      shell_.frmVertView.CBView.doc().GetUserAreaInt(1704) != 0)
    shell_.frmVertView.CB.ReDraw();
}

}  // namespace app
