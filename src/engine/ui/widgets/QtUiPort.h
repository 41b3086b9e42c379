#pragma once
// The UI port of the application: platform message boxes, file, folder and colour dialogs, the
// dialog views of the models, the busy pointer and the progress window.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "engine/ui/DialogModel.h"
#include "engine/ui/UiPort.h"

namespace ui {

class ProgressWindow;

class QtUiPort : public UiPort {
 public:
  // Dialogs are centred on `owner` (the main window) when it is set.
  explicit QtUiPort(QWidget* owner = nullptr);
  ~QtUiPort() override;
  void setOwner(QWidget* owner) { owner_ = owner; }
  // Title of message boxes that give none.
  void setDefaultTitle(const std::string& t) { defaultTitle_ = t; }
  // Where every dialog opens and what is kept of it: called with restore true before the dialog
  // shows (it may move the view) and false once it has closed.
  using Placement = std::function<void(QWidget* view, const DialogModel& model, bool restore)>;
  void setPlacement(Placement p) { placement_ = std::move(p); }
  // Where file and folder dialogs open when the command names no folder that exists: the folder
  // of the last file or folder chosen (kept by `store`, read back by `load`), or the home folder.
  void setFolderMemory(std::function<std::string()> load, std::function<void(const std::string&)> store) {
    loadFolder_ = std::move(load), storeFolder_ = std::move(store);
  }
  // The folder a dialog asked to open in `wanted` starts in.
  QString startFolder(const std::string& wanted) const;

  Answer message(const MessageRequest& r) override;
  std::optional<std::string> file(const FileRequest& r) override;
  std::optional<std::string> folder(const std::string& title, const std::string& start) override;
  std::optional<uint32_t> color(uint32_t initial) override;
  int dialog(DialogModel& model) override;
  void beep() override;
  void setBusy(bool busy) override;
  void progressShow(const std::string& label) override;
  void progressUpdate(int percent) override;
  void progressHide() override;
  void progressShowCancellable(const std::string& label) override;
  bool progressCancelled() override;
  void processEvents() override;

 private:
  QPointer<QWidget> owner_;
  std::string defaultTitle_;
  Placement placement_;
  std::function<std::string()> loadFolder_;
  std::function<void(const std::string&)> storeFolder_;
  int busy_ = 0;
  QPointer<ProgressWindow> progress_;  // a child of the owner: gone when the owner goes
};

}  // namespace ui
