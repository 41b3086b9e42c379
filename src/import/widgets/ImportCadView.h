#pragma once
// The CAD import dialog on screen. On the left the preview "CBTmp" of the drawing: its lines dimmed
// grey, those the filters let through highlighted, and the regions of the last "変換" (kept ones
// filled, dropped ones dashed, the selected entry of the region list outlined). A click on a
// region drops it or takes it back, or, while "参照" or "範囲設定" waits, makes that pick (the
// range follows the pointer as a rubber band). The arrow keys move the preview, numeric + and -
// and the wheel zoom it, Esc gives up a pending pick; "lblCoord" shows the drawing coordinates
// under the pointer. On the right the file, the four filter lists ("選択条件": check box, picker,
// 追加 / 削除, the list; colours with their swatches), the other fields and the region list.
#include <QWidget>
#include <optional>

class QLabel;
class QComboBox;
class QListWidget;

#include "engine/ui/widgets/DialogView.h"
#include "import/ImportCadCommand.h"
#include "import/ImportRcCommand.h"

namespace import {

class RegionPreview : public QWidget {
  Q_OBJECT
 public:
  RegionPreview(ImportCadDialog& model, ui::UiPort& port, QLabel* coord, QWidget* parent = nullptr);
  // The window of the drawing shown; the whole drawing until moved or zoomed.
  cad::Box viewBox() const;
  bool waitingForPick() const { return model_.pick() != ImportCadDialog::Pick::None; }
  // Drawing coordinates of a point of the widget and back, for the current size.
  cad::Point2 toDrawing(QPointF p) const;
  QPointF toWidget(cad::Point2 p) const;
  // Back to the whole drawing (another drawing was loaded).
  void fitAll() { view_.reset(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  cad::Box extent() const;
  void navigate(int key);
  ImportCadDialog& model_;
  ui::UiPort& port_;
  QLabel* coord_;
  std::optional<cad::Box> view_;
  std::optional<cad::Point2> pointer_;
};

class ImportCadView : public ui::DialogView {
  Q_OBJECT
 public:
  ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent = nullptr);
  RegionPreview* preview() const { return preview_; }

 protected:
  void showModel() override;

 private:
  // A list or picker shows the model's entries (colour entries with their swatches); the user's
  // choice goes back to the model as an edit of the field.
  void bindEntries(QWidget* w, const std::string& field);
  void showEntries(QWidget* w, const std::string& field);
  void chosen(const std::string& field, const QString& text);

  ImportCadDialog& cad_;
  ui::UiPort& port_;
  RegionPreview* preview_ = nullptr;
  QLabel* file_ = nullptr;
  std::map<std::string, QWidget*> entryWidgets_;
  int shownDrawing_ = 0;  // the model's drawingsShown() when last shown
  bool syncing_ = false;
};

// The structural import dialog: a preview of the chosen floor (the layers common to every floor,
// and the chosen floor's two layers) above the file with "ファイル...", the floor and the size.
class FloorPreview : public QWidget {
  Q_OBJECT
 public:
  explicit FloorPreview(const ImportRcDialog& model, QWidget* parent = nullptr);
  // The window shown: the extents of what the chosen floor shows.
  cad::Box viewBox() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const ImportRcDialog& model_;
};

class ImportRcView : public ui::DialogView {
  Q_OBJECT
 public:
  ImportRcView(ImportRcDialog& model, ui::UiPort& port, QWidget* parent = nullptr);

 protected:
  void showModel() override;

 private:
  ImportRcDialog& rc_;
  FloorPreview* preview_ = nullptr;
  QLabel* file_ = nullptr;
};

void RegisterDialogViews();

}  // namespace import
