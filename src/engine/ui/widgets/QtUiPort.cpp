/*
 * Implements the UI port on Qt widgets. Message boxes map the port's button sets and icons to
 * standard buttons. File and folder dialogs start in a remembered folder and store the chosen one.
 * Model dialogs run through a view from makeDialogView. The busy cursor is counted, and one
 * progress window is made on first use and then reused.
 */
#include "engine/ui/widgets/QtUiPort.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <memory>

#include "engine/ui/DialogModel.h"
#include "engine/ui/widgets/DialogView.h"
#include "engine/ui/widgets/ProgressWindow.h"

namespace ui {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

struct ButtonMap {
  QMessageBox::StandardButton qt;
  Answer answer;
};

// Each list's order is the index space of the request's defaultButton; a value outside the enum
// falls back to a single Ok.
std::vector<ButtonMap> buttonsOf(Buttons b) {
  using SB = QMessageBox::StandardButton;
  switch (b) {
    case Buttons::Ok: return {{SB::Ok, Answer::Ok}};
    case Buttons::OkCancel: return {{SB::Ok, Answer::Ok}, {SB::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore: return {{SB::Abort, Answer::Abort}, {SB::Retry, Answer::Retry}, {SB::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel: return {{SB::Yes, Answer::Yes}, {SB::No, Answer::No}, {SB::Cancel, Answer::Cancel}};
    case Buttons::YesNo: return {{SB::Yes, Answer::Yes}, {SB::No, Answer::No}};
    case Buttons::RetryCancel: return {{SB::Retry, Answer::Retry}, {SB::Cancel, Answer::Cancel}};
  }
  return {{SB::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(Icon i) {
  switch (i) {
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
}  // namespace

QtUiPort::QtUiPort(QWidget* owner) : owner_(owner) {}
QtUiPort::~QtUiPort() { delete progress_; }

Answer QtUiPort::message(const MessageRequest& r) {
  QMessageBox box(owner_);
  box.setWindowTitle(qs(r.title.empty() ? defaultTitle_ : r.title));
  box.setText(qs(r.text));
  box.setIcon(iconOf(r.icon));
  const auto map = buttonsOf(r.buttons);
  QMessageBox::StandardButtons set;
  for (const auto& m : map) set |= m.qt;
  box.setStandardButtons(set);
  // A negative or out-of-range index leaves Qt's own default; for OkCancel, 1 makes Cancel the
  // default.
  if (r.defaultButton >= 0 && size_t(r.defaultButton) < map.size()) box.setDefaultButton(map[size_t(r.defaultButton)].qt);
  const int res = box.exec();
  for (const auto& m : map)
    if (res == m.qt) return m.answer;
  // Closed with Esc or the close box: Cancel where there is one, else the last button.
  for (const auto& m : map)
    if (m.answer == Answer::Cancel) return Answer::Cancel;
  // For example, YesNo closed without a choice answers No.
  return map.back().answer;
}

QString QtUiPort::startFolder(const std::string& wanted) const {
  // The root (what a command falls back on when it knows no folder) counts as none.
  const QString w = qs(wanted);
  if (!w.isEmpty() && w != "/" && QFileInfo(w).isDir()) return w;
  const QString last = loadFolder_ ? qs(loadFolder_()) : QString();
  // Next comes the remembered folder if it still exists, then the home folder.
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::homePath();
}

std::optional<std::string> QtUiPort::file(const FileRequest& r) {
  QString dir = startFolder(r.directory);
  // Joining the suggested name to the folder opens the dialog there with the name filled in.
  if (!r.fileName.empty()) dir = QDir(dir).filePath(qs(r.fileName));
  // A save dialog answers the name as typed: the command makes it final (its extension) and only
  // then asks about replacing a file, so the dialog's own question would ask about another name.
  QString path = r.save ? QFileDialog::getSaveFileName(owner_, qs(r.title), dir, qs(r.filter), nullptr,
                                                       QFileDialog::DontConfirmOverwrite)
                        : QFileDialog::getOpenFileName(owner_, qs(r.title), dir, qs(r.filter));
  if (path.isEmpty()) return std::nullopt;
  // Later dialogs start in the chosen file's folder, not at the file itself.
  if (storeFolder_) storeFolder_(QFileInfo(path).absolutePath().toStdString());
  return path.toStdString();
}

std::optional<std::string> QtUiPort::folder(const std::string& title, const std::string& start) {
  QString d = QFileDialog::getExistingDirectory(owner_, qs(title), startFolder(start));
  if (d.isEmpty()) return std::nullopt;
  if (storeFolder_) storeFolder_(d.toStdString());
  return d.toStdString();
}

std::optional<uint32_t> QtUiPort::color(uint32_t initial) {
  // Only the low 24 bits are used both ways: the top byte of `initial` is ignored and the answer
  // has none.
  QColor c = QColorDialog::getColor(QColor::fromRgb(QRgb(initial & 0xFFFFFF)), owner_);
  if (!c.isValid()) return std::nullopt;
  return uint32_t(c.rgb() & 0xFFFFFF);
}

int QtUiPort::dialog(DialogModel& model) {
  // The model is started and loaded before its view is made, so the first refresh shows the loaded
  // values; placement sees the view before it shows and again after exec returns.
  model.begin();
  model.onLoad(*this);
  std::unique_ptr<DialogView> v(makeDialogView(model, *this, owner_));
  v->refresh();
  if (placement_) placement_(v.get(), model, true);
  v->exec();
  if (placement_) placement_(v.get(), model, false);
  // Clears the model's changed callback before the view is deleted on return.
  model.changed = nullptr;
  // A dialog the model does not report as closed answers 0.
  return model.closed() ? model.result() : 0;
}

void QtUiPort::beep() { QApplication::beep(); }

void QtUiPort::setBusy(bool busy) {
  if (busy) {
    // Calls nest: only the first true sets the wait cursor and only the matching last false
    // restores it, so true, true, false keeps it, and a false at zero is ignored.
    if (busy_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_ > 0 && --busy_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

void QtUiPort::progressShow(const std::string& label) {
  // Made on first use and reused; if the owner deleted it, the QPointer reads null and a new one
  // is made.
  if (!progress_) progress_ = new ProgressWindow(owner_);
  progress_->start(qs(label));
}

void QtUiPort::progressShowCancellable(const std::string& label) {
  if (!progress_) progress_ = new ProgressWindow(owner_);
  progress_->start(qs(label), true);
}

bool QtUiPort::progressCancelled() { return progress_ && progress_->cancelled(); }

void QtUiPort::progressUpdate(int percent) {
  if (!progress_) return;
  int cancel = 0;
  // The cancel flag written here is dropped; callers ask progressCancelled instead.
  progress_->UpDateStatus(percent, cancel);
}

void QtUiPort::progressHide() {
  if (progress_) progress_->hide();
}

void QtUiPort::processEvents() { QApplication::processEvents(); }

}  // namespace ui
