/*
 * A hand-built view of the length-reference mode model: each option field becomes a radio button
 * in one frame per group, and each model button becomes a push button. Choosing a radio writes "1"
 * to its field through the model and refreshes. showModel copies the model's values back while the
 * toggle handler is muted. Presses and Esc close the dialog only when the model's press or cancel
 * agrees.
 */
#include "engine/widgets/select/LengthRefModeDialogView.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace engine {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

LengthRefModeDialogView::LengthRefModeDialogView(DlgLengthRefMode& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), model_(model), port_(port) {
  auto* layout = new QVBoxLayout(this);
  // One frame per option group, in the model's order.
  std::map<std::string, QVBoxLayout*> frames;
  for (const ui::DialogField& f : model.fields()) {
    if (f.kind != ui::FieldKind::Option) continue;
    if (!frames.count(f.group)) {
      auto* box = new QGroupBox(this);
      // The target group gets one title, and any other group gets the other.
      box->setTitle(f.group == "target" ? QStringLiteral("対象") : QStringLiteral("部屋"));
      frames[f.group] = new QVBoxLayout(box);
      // Owned by the frame and found again below to make the frame's radios exclusive.
      new QButtonGroup(box);  // exclusive within the frame
      layout->addWidget(box);
    }
    auto* radio = new QRadioButton(qs(f.caption));
    radio->setObjectName(qs(f.name));
    frames[f.group]->addWidget(radio);
    // Adding the radio to the frame's layout reparented it to the group box, so its parent finds
    // that frame's button group.
    radio->parentWidget()->findChild<QButtonGroup*>()->addButton(radio);
    options_[f.name] = radio;
    const std::string name = f.name;
    connect(radio, &QRadioButton::toggled, this, [this, name](bool on) {
      // Ignores unchecking, which the exclusive group sends for the previous radio, and changes
      // made while showModel runs.
      if (refreshing_ || !on) return;
      model_.edit(name, "1", port_);
      refresh();
    });
  }
  auto* box = new QDialogButtonBox(this);
  for (const ui::DialogButton& b : model.buttons()) {
    // The role places the button in the box; the click itself goes to pressed.
    auto* pb = box->addButton(qs(b.caption), b.isCancel ? QDialogButtonBox::RejectRole : QDialogButtonBox::AcceptRole);
    pb->setObjectName(qs(b.name));
    pb->setDefault(b.isDefault);
    pb->setAutoDefault(b.isDefault);
    buttons_[b.name] = pb;
    const std::string name = b.name;
    connect(pb, &QPushButton::clicked, this, [this, name] { pressed(name); });
  }
  layout->addWidget(box);
  model_.begin();
  model_.onLoad(port_);
  refresh();
}

QRadioButton* LengthRefModeDialogView::option(const std::string& controlName) const {
  auto it = options_.find(controlName);
  return it == options_.end() ? nullptr : it->second;
}

QAbstractButton* LengthRefModeDialogView::button(const std::string& controlName) const {
  auto it = buttons_.find(controlName);
  return it == buttons_.end() ? nullptr : it->second;
}

void LengthRefModeDialogView::showModel() {
  refreshing_ = true;
  for (const ui::DialogField& f : model_.fields()) {
    auto it = options_.find(f.name);
    if (it == options_.end()) continue;
    it->second->setChecked(f.value == "1");
    it->second->setEnabled(f.enabled);
    it->second->setVisible(f.visible);
  }
  refreshing_ = false;
}

void LengthRefModeDialogView::pressed(const std::string& name) {
  // The model's press decides; a false answer leaves the dialog open.
  if (model_.press(name, port_)) done(model_.result());
}

void LengthRefModeDialogView::reject() {
  if (model_.cancel(port_)) done(model_.result());
}

void registerLengthRefModeView() {
  ui::registerDialogView("dlgLengthRefMode", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    // The cast relies on every model registered under this name being a DlgLengthRefMode.
    return new LengthRefModeDialogView(static_cast<DlgLengthRefMode&>(m), port, parent);
  });
}

}  // namespace engine
