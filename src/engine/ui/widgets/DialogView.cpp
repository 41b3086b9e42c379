/*
 * Qt views over a DialogModel. Widgets are bound to field or button names; each user edit or click
 * goes to the model, and then every bound widget is redrawn from the model's state. A registry
 * maps model names to custom view factories, with GenericDialogView, built from the field list, as
 * the fallback. The view hooks the model's changed callback for its lifetime, so changes made from
 * code also refresh it.
 */
#include "engine/ui/widgets/DialogView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/ui/UiPort.h"

namespace ui {

namespace {
std::map<std::string, DialogViewFactory>& registry() {
  static std::map<std::string, DialogViewFactory> r;
  return r;
}
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// A later registration under the same name replaces the earlier one.
void registerDialogView(const std::string& modelName, DialogViewFactory f) { registry()[modelName] = std::move(f); }

DialogView* makeDialogView(DialogModel& model, UiPort& port, QWidget* parent) {
  auto it = registry().find(model.name());
  // An empty factory counts as no registration.
  if (it != registry().end() && it->second) return it->second(model, port, parent);
  return new GenericDialogView(model, port, parent);
}

DialogView::DialogView(DialogModel& model, UiPort& port, QWidget* parent)
    : QDialog(parent), model_(model), port_(port) {
  setWindowTitle(qs(model.caption()));
  setModal(true);
  // Captures this. The destructor clears the callback so the model never calls a destroyed view.
  model_.changed = [this] { refresh(); };
}

DialogView::~DialogView() { model_.changed = nullptr; }

void DialogView::bindText(QLineEdit* w, const std::string& field) {
  fieldWidgets_[field] = w;
  // textEdited fires only for user typing, not for setText, so refresh never feeds text back into
  // the model.
  connect(w, &QLineEdit::textEdited, this, [this, field](const QString& t) { edited(field, t.toStdString()); });
}

void DialogView::bindCheck(QCheckBox* w, const std::string& field) {
  fieldWidgets_[field] = w;
  // toggled also fires on setChecked during refresh; edited() ignores those calls through
  // refreshing_.
  connect(w, &QCheckBox::toggled, this, [this, field](bool on) { edited(field, on ? "1" : "0"); });
}

void DialogView::bindOption(QRadioButton* w, const std::string& field) {
  fieldWidgets_[field] = w;
  // Only a button turning on is forwarded. The model clears the rest of its group, and refresh
  // then unchecks their widgets.
  connect(w, &QRadioButton::toggled, this, [this, field](bool on) {
    if (on) edited(field, "1");
  });
}

void DialogView::bindCombo(QComboBox* w, const std::string& field) {
  fieldWidgets_[field] = w;
  connect(w, &QComboBox::currentTextChanged, this, [this, field](const QString& t) { edited(field, t.toStdString()); });
}

void DialogView::bindButton(QAbstractButton* w, const std::string& button) {
  buttonWidgets_[button] = w;
  connect(w, &QAbstractButton::clicked, this, [this, button] { press(button); });
}

// A refused edit leaves the field's old text in the model, and refresh writes it back into the
// widget.
void DialogView::edited(const std::string& field, const std::string& value) {
  if (refreshing_) return;
  model_.edit(field, value, port_);
  refresh();
}

void DialogView::press(const std::string& button) {
  DialogButton* b = model_.button(button);
  if (!b) return;
  // The QDialog closes with the model's result code only when the button's reaction accepts.
  // Otherwise the view redraws to show what the reaction changed.
  if (model_.pressButton(*b, port_)) done(model_.result());
  else refresh();
}

// Esc and the close box arrive here. If the model's cancel keeps the dialog open, it stays shown.
void DialogView::reject() {
  if (model_.cancel(port_)) done(model_.result());
}

void DialogView::refresh() {
  refreshing_ = true;
  for (auto& [name, w] : fieldWidgets_) {
    const DialogField* f = model_.field(name);
    if (!f) continue;
    w->setEnabled(f->enabled);
    w->setVisible(f->visible);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      // setText moves the cursor to the end, so text that has not changed is left alone.
      if (e->text() != qs(f->value)) e->setText(qs(f->value));
    } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
      c->setChecked(f->value == "1");
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
      r->setChecked(f->value == "1");
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
      // The entries may change under the same count (another file's floors).
      bool same = cb->count() == int(f->items.size());
      for (int i = 0; same && i < cb->count(); ++i) same = cb->itemText(i) == qs(f->items[size_t(i)]);
      if (!same) {
        cb->clear();
        for (const auto& i : f->items) cb->addItem(qs(i));
      }
      // A fixed list shows no entry while the value is none of them.
      if (cb->isEditable()) cb->setCurrentText(qs(f->value));
      else cb->setCurrentIndex(cb->findText(qs(f->value)));
    }
  }
  for (auto& [name, w] : buttonWidgets_) {
    if (const DialogButton* b = model_.button(name)) {
      w->setEnabled(b->enabled);
      w->setVisible(b->visible);
    }
  }
  refreshing_ = false;
  // Runs after refreshing_ is cleared, as the subclass hook for widgets not bound to a field.
  showModel();
}

QPushButton* DialogView::addButton(QBoxLayout* row, const std::string& button) {
  const DialogButton* b = model_.button(button);
  // A name the model does not know becomes the button's own text.
  auto* p = new QPushButton(b ? qs(b->caption) : qs(button));
  p->setObjectName(qs(button));
  // autoDefault is off, so only the model's default button answers Enter.
  p->setAutoDefault(false);
  p->setDefault(b && b->isDefault);
  bindButton(p, button);
  row->addWidget(p);
  return p;
}

// Builds one form row per field in model order, then one button row pushed right by the leading
// stretch. Widgets exist only for fields present at construction.
GenericDialogView::GenericDialogView(DialogModel& model, UiPort& port, QWidget* parent)
    : DialogView(model, port, parent) {
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  for (const DialogField& f : model.fields()) {
    // The label is the caption, or the name when there is no caption, without its access key and
    // trailing dots.
    const QString label = qs(plainCaption(f.caption.empty() ? f.name : f.caption));
    switch (f.kind) {
      case FieldKind::Label:
        // A label field shows its value, or its caption when the value is empty.
        form->addRow(new QLabel(qs(f.value.empty() ? f.caption : f.value)));
        break;
      case FieldKind::Check: {
        auto* c = new QCheckBox(qs(f.caption));
        form->addRow(c);
        bindCheck(c, f.name);
        break;
      }
      case FieldKind::Option: {
        auto* r = new QRadioButton(qs(f.caption));
        r->setAutoExclusive(false);  // the model keeps the group exclusive
        form->addRow(r);
        bindOption(r, f.name);
        break;
      }
      case FieldKind::List:
      case FieldKind::Combo: {
        auto* c = new QComboBox;
        // A List is a fixed combo box; a Combo can be typed into.
        c->setEditable(f.kind == FieldKind::Combo);
        labels_[f.name] = new QLabel(label);
        form->addRow(labels_[f.name], c);
        bindCombo(c, f.name);
        break;
      }
      default: {
        auto* e = new QLineEdit;
        // maxLength is read only here, so a limit must be set before the view is built.
        if (f.maxLength > 0) e->setMaxLength(f.maxLength);
        if (f.kind == FieldKind::Number) e->setAlignment(Qt::AlignRight);
        labels_[f.name] = new QLabel(label);
        form->addRow(labels_[f.name], e);
        bindText(e, f.name);
        break;
      }
    }
  }
  auto* row = new QHBoxLayout;
  row->addStretch();
  // A button with no control name is bound by its caption, which button() also matches.
  for (const DialogButton& b : model.buttons()) addButton(row, b.name.empty() ? b.caption : b.name);
  outer->addLayout(row);
  // The first refresh fills the widgets; signals raised during it are ignored.
  refresh();
}

// Row labels are not bound to fields, so refresh does not reach them; they follow their field's
// visibility here.
void GenericDialogView::showModel() {
  for (auto& [name, label] : labels_)
    if (const DialogField* f = model().field(name)) label->setVisible(f->visible);
}

}  // namespace ui
