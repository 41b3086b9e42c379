#pragma once
// The Qt side of a dialog model: a QDialog that shows the model's fields and buttons and hands the
// user's edits and presses back to it, so the model's checks decide whether it closes.
// A dialog with a view of its own registers it by the model's name; any other model is shown by
// a generic form of its fields.
#include <QDialog>
#include <functional>
#include <map>
#include <string>

#include "engine/ui/DialogModel.h"

class QAbstractButton;
class QBoxLayout;
class QPushButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ui {

class UiPort;

class DialogView : public QDialog {
  Q_OBJECT
 public:
  DialogView(DialogModel& model, UiPort& port, QWidget* parent = nullptr);
  ~DialogView() override;
  DialogModel& model() { return model_; }
  // Copies the model's values, enabled and visible states into the bound widgets, then lets the
  // view show the rest (showModel). Runs on every change of the model.
  void refresh();
  void reject() override;  // Esc and the close box go through the model

 protected:
  // What a view shows of the model beyond its bound widgets (pictures, previews, sliders).
  virtual void showModel() {}
  // Ties a widget to a field (by control name) or a button of the model.
  void bindText(QLineEdit* w, const std::string& field);
  void bindCheck(QCheckBox* w, const std::string& field);
  void bindOption(QRadioButton* w, const std::string& field);
  void bindCombo(QComboBox* w, const std::string& field);
  void bindButton(QAbstractButton* w, const std::string& button);
  // A push button for the model's button of that name (caption, default flag), bound to it and
  // added to `row`.
  QPushButton* addButton(QBoxLayout* row, const std::string& button);

 private:
  void press(const std::string& button);
  void edited(const std::string& field, const std::string& value);

  DialogModel& model_;
  UiPort& port_;
  bool refreshing_ = false;
  std::map<std::string, QWidget*> fieldWidgets_;
  std::map<std::string, QAbstractButton*> buttonWidgets_;
};

// A form of the model's visible fields (labels from their captions) with its buttons in a row.
class GenericDialogView : public DialogView {
  Q_OBJECT
 public:
  GenericDialogView(DialogModel& model, UiPort& port, QWidget* parent = nullptr);

 protected:
  // A hidden field takes its label with it.
  void showModel() override;

 private:
  std::map<std::string, QWidget*> labels_;
};

using DialogViewFactory = std::function<DialogView*(DialogModel& model, UiPort& port, QWidget* parent)>;
// Registers the view of the dialogs of one model name.
void registerDialogView(const std::string& modelName, DialogViewFactory f);
// The registered view, or a generic one.
DialogView* makeDialogView(DialogModel& model, UiPort& port, QWidget* parent);

}  // namespace ui
