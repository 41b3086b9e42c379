/*
 * Builds the Qt form for the environment settings model as two columns of titled group boxes, with
 * the two cmdRet buttons in a row below. Each control is named after a model control and wired to
 * it through the DialogView bind helpers, so the model sees edits and presses by control name. The
 * constructor builds everything and refreshes once. showModel then paints the colour buttons,
 * syncs the density slider, shows or hides the auto-save row and repaints the hatch preview.
 * RegisterDialogViews makes this the view for "frmEnvironment".
 */
#include "settings/widgets/EnvironmentView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "area/edit/widgets/HatchPreview.h"
#include "settings/widgets/Views.h"

namespace settings {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so the Japanese captions from the model come
// through unchanged.
QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

EnvironmentView::EnvironmentView(EnvironmentDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model), ui_(port) {
  // The size is fixed by adjustSize at the end of the constructor, so the dialog gets a frame that
  // is not meant to be resized.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  // The model field is dereferenced without a check, so every control name passed to caption must
  // exist in the model.
  auto caption = [&](const std::string& control) { return qs(m_.field(control)->caption); };
  // The object name matches the model control, so findChild and tests can look up the widget by
  // that name.
  auto lineEdit = [&](const std::string& control, int width) {
    auto* e = new QLineEdit;
    e->setObjectName(qs(control));
    e->setFixedWidth(width);
    bindText(e, control);
    return e;
  };
  auto combo = [&](const std::string& control) {
    auto* c = new QComboBox;
    c->setObjectName(qs(control));
    bindCombo(c, control);
    return c;
  };
  // Registers the button in colorButtons_, which is how showModel finds every swatch to paint; a
  // name used twice would keep only the later button.
  auto colorButton = [&](const std::string& control) {
    auto* b = new QPushButton;
    b->setObjectName(qs(control));
    b->setFixedSize(48, 22);
    bindButton(b, control);
    colorButtons_[control] = b;
    return b;
  };
  // Makes a pair of radio buttons named group(0) and group(1), for example "optRMouse(0)" and
  // "optRMouse(1)", each captioned from the model and bound as an option.
  auto options = [&](const char* group, const char* title) {
    auto* box = new QGroupBox(title);
    auto* l = new QVBoxLayout(box);
    for (int i : {0, 1}) {
      const std::string name = std::string(group) + "(" + std::to_string(i) + ")";
      auto* r = new QRadioButton(caption(name));
      r->setObjectName(qs(name));
      bindOption(r, name);
      l->addWidget(r);
    }
    return box;
  };

  // The left column holds colours, area, hatch and decimals; the right holds fonts, measuring
  // colours, mouse options, the room check box and auto-save.
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  auto* colors = new QGroupBox("表示色");
  auto* colorForm = new QFormLayout(colors);
  for (const char* c : {"cmdColor(10)", "cmdColor(11)", "cmdColor(12)", "cmdColor(13)"})
    colorForm->addRow(caption(c), colorButton(c));
  left->addWidget(colors);

  auto* areaBox = new QGroupBox("面積");
  auto* areaGrid = new QGridLayout(areaBox);
  areaGrid->addWidget(new QLabel(caption("cmdColor(0)")), 0, 0);
  areaGrid->addWidget(colorButton("cmdColor(0)"), 0, 1, Qt::AlignLeft);
  areaGrid->addWidget(new QLabel(caption("imcLineType(0)")), 1, 0);
  areaGrid->addWidget(combo("imcLineType(0)"), 1, 1);
  areaGrid->addWidget(new QLabel(caption("imnLineWidth(0)")), 2, 0);
  areaGrid->addWidget(lineEdit("imnLineWidth(0)", 60), 2, 1, Qt::AlignLeft);
  auto* hatch = new QGroupBox("ハッチング");
  auto* hatchLayout = new QGridLayout(hatch);
  // The preview draws the model's preview object, so showModel only needs to call update() after
  // the model changes.
  preview_ = new area::HatchPreview(m_.preview());
  preview_->setObjectName("picHatch");
  preview_->setFixedSize(220, 74);
  preview_->setToolTip("クリックでパターンを選択");
  hatchLayout->addWidget(preview_, 0, 0, 1, 3);
  auto* pick = new QPushButton(this);  // the preview's click goes through the model as this button
  pick->hide();
  // Binding the hidden button to "picHatchSelect" lets the model handle a click on the preview as
  // an ordinary button press.
  bindButton(pick, "picHatchSelect");
  connect(preview_, &area::HatchPreview::clicked, pick, &QPushButton::click);
  density_ = new QSlider(Qt::Horizontal);
  density_->setObjectName("sldHatch");
  // Three positions, 0 to 2, run from the coarse label on the left to the fine label on the right;
  // a page step of 1 moves one position at a time.
  density_->setRange(0, 2);
  density_->setPageStep(1);
  density_->setTickPosition(QSlider::TicksBelow);
  // The slider is not bound through a helper; each change goes to the model as a decimal string,
  // so moving to 2 edits "sldHatch" to "2".
  connect(density_, &QSlider::valueChanged, this, [this](int v) { m_.edit("sldHatch", std::to_string(v), ui_); });
  hatchLayout->addWidget(new QLabel("粗い"), 1, 0);
  hatchLayout->addWidget(density_, 1, 1);
  hatchLayout->addWidget(new QLabel("細かい"), 1, 2);
  hatchLayout->addWidget(new QLabel("角度"), 2, 0);
  hatchLayout->addWidget(lineEdit("imnAng", 60), 2, 1, Qt::AlignLeft);
  areaGrid->addWidget(hatch, 3, 0, 1, 2);
  left->addWidget(areaBox);

  auto* decimals = new QGroupBox("小数桁数");
  auto* decForm = new QFormLayout(decimals);
  // Four rows, cmbDec(0) to cmbDec(3), each a combo followed by a digit-count label inside a
  // nested row layout.
  for (int i = 0; i < 4; ++i) {
    const std::string c = "cmbDec(" + std::to_string(i) + ")";
    auto* row = new QHBoxLayout;
    row->addWidget(combo(c));
    row->addWidget(new QLabel("桁"));
    decForm->addRow(caption(c), row);
  }
  left->addWidget(decimals);
  left->addStretch();

  auto* fonts = new QGroupBox("フォント");
  auto* fontForm = new QFormLayout(fonts);
  fontForm->addRow(caption("cmbSysFont"), combo("cmbSysFont"));
  // Five size boxes, txtFSize(0) to txtFSize(4), each 70 pixels wide.
  for (int i = 0; i < 5; ++i) {
    const std::string c = "txtFSize(" + std::to_string(i) + ")";
    fontForm->addRow(caption(c), lineEdit(c, 70));
  }
  right->addWidget(fonts);

  auto* measure = new QGroupBox("長さ・箇所拾い");
  auto* measureForm = new QFormLayout(measure);
  for (const char* c : {"cmdColor(22)", "cmdColor(21)"}) measureForm->addRow(caption(c), colorButton(c));
  right->addWidget(measure);

  right->addWidget(options("optRMouse", "マウス:右ボタン"));
  auto* scroll = options("optScrMouse", "マウススクロール動作");
  auto* notes = new QLabel("[+ Shift ： 左右移動]\n[+ Ctrl  ： 拡大縮小]");
  // options() gives the box a QVBoxLayout, so the key hints go below the two scroll radio buttons.
  scroll->layout()->addWidget(notes);
  right->addWidget(scroll);

  auto* back = new QCheckBox(caption("chkRoomBack"));
  back->setObjectName("chkRoomBack");
  bindCheck(back, "chkRoomBack");
  right->addWidget(back);
  // The label and edit share a named container so showModel can hide or show the whole auto-save
  // row with one call.
  auto* autoSave = new QWidget;
  autoSave->setObjectName("fraAutoSave");
  auto* autoRow = new QHBoxLayout(autoSave);
  autoRow->setContentsMargins(0, 0, 0, 0);
  autoRow->addWidget(new QLabel(caption("txtAutoSave")));
  autoRow->addWidget(lineEdit("txtAutoSave", 60));
  autoRow->addStretch();
  right->addWidget(autoSave);
  right->addStretch();

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(columns);
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const char* name : {"cmdRet(0)", "cmdRet(1)"}) addButton(row, name);
  outer->addLayout(row);
  // Fills the widgets from the model before adjustSize computes the final dialog size.
  refresh();
  adjustSize();
}

// Formats each button face as six zero-padded hex digits, for example 0xFF becomes "#0000ff".
void EnvironmentView::showModel() {
  for (auto& [control, button] : colorButtons_) {
    const uint32_t rgb = m_.buttonFace(control);
    button->setStyleSheet(QString("background-color: #%1; border: 1px solid #808080;")
                              .arg(rgb, 6, 16, QLatin1Char('0')));
  }
  // The blocker lasts to the end of the method, so setValue does not emit valueChanged and send
  // the same value back to the model through edit.
  QSignalBlocker b(density_);
  density_->setValue(m_.intValue("sldHatch"));
  density_->setEnabled(m_.field("sldHatch")->enabled);
  // Whether the txtAutoSave field is visible decides whether the whole row is shown, label
  // included.
  if (QWidget* w = findChild<QWidget*>("fraAutoSave")) w->setVisible(m_.field("txtAutoSave")->visible);
  preview_->update();
}

// The factory casts the model down without a check, so only an EnvironmentDialog may be shown
// under "frmEnvironment".
void RegisterDialogViews() {
  ui::registerDialogView("frmEnvironment", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new EnvironmentView(static_cast<EnvironmentDialog&>(m), port, parent);
  });
}

}  // namespace settings
