/*
 * Shows the CAD and structural import dialogs on screen. RegionPreview maps between drawing and
 * widget through a PreviewFrame, rebuilt from extent() and the widget size on each call. It paints
 * from the ImportCadDialog model and passes clicks, keys and the wheel back to the model, or to
 * its own optional window view_. ImportCadView builds the widgets once and binds each to a model
 * field; in showModel it copies the model's entries back, with syncing_ keeping those copies from
 * returning to the model as edits. FloorPreview and ImportRcView do the same, more simply, for the
 * structural dialog.
 */
#include "import/widgets/ImportCadView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/UiPort.h"
#include "import/widgets/PreviewFrame.h"

namespace import {

namespace {

// Reads "x1,y1,x2,y2" into r: exactly four comma-separated parts, each a number after trimming,
// else false with r partly written. For example " 0, 0 ,5000,3000" gives 0, 0, 5000, 3000, while
// "0,0,5000" fails.
bool parseRange(const std::string& text, double r[4]) {
  QStringList parts = QString::fromStdString(text).split(',');
  if (parts.size() != 4) return false;
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    r[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok) return false;
  }
  return true;
}

// Fills the background white through the palette; without autoFill the Window colour would not be
// painted.
void paintWhite(QWidget* w) {
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, Qt::white);
  w->setPalette(p);
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// A 14-pixel square of the palette colour with a one-pixel black border (drawRect from 0 to 13
// reaches the last pixel row), used as an entry icon.
QIcon swatch(const cad::Document& doc, int color) {
  QPixmap pm(14, 14);
  const cad::Rgb c = doc.ColorPallet(color);
  pm.fill(QColor(cad::rgbRed(c), cad::rgbGreen(c), cad::rgbBlue(c)));
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 13, 13);
  return QIcon(pm);
}

}  // namespace

// Mouse tracking makes mouseMoveEvent run with no button held, which the coordinate label and the
// rubber band need; strong focus lets the arrow keys reach keyPressEvent.
RegionPreview::RegionPreview(ImportCadDialog& model, ui::UiPort& port, QLabel* coord, QWidget* parent)
    : QWidget(parent), model_(model), port_(port), coord_(coord) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setObjectName("CBTmp");
  setMinimumSize(480, 360);
  paintWhite(this);
  setCursor(Qt::PointingHandCursor);
}

cad::Box RegionPreview::viewBox() const { return extent(); }

// The window moved or zoomed to, when there is one; otherwise the drawing's extents grown to take
// in every found region, so an outline reaching past the lines still shows.
cad::Box RegionPreview::extent() const {
  if (view_) return *view_;
  cad::Box b = model_.drawing().extents();
  for (const auto& o : model_.foundRegions())
    for (const cad::Point2& p : o) b.add(p);
  // An empty drawing with no regions gives an invalid box; the 0..1000 square keeps the frame's
  // scale finite.
  if (!b.valid()) b.add(0, 0), b.add(1000, 1000);
  return b;
}

// Both mappings rebuild the frame from the current extent and size, so they stay right after a
// resize or a navigation.
QPointF RegionPreview::toWidget(cad::Point2 p) const { return PreviewFrame(extent(), size()).toWidget(p); }

cad::Point2 RegionPreview::toDrawing(QPointF q) const { return PreviewFrame(extent(), size()).toDrawing(q); }

// Painted back to front: all lines dimmed with a cosmetic pen, the lines the filters pass, the
// region outlines, their numbers, the selected outline, then the range, so each later layer stays
// visible over the earlier ones.
void RegionPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const PreviewFrame frame(extent(), size());
  // The drawing dimmed, the lines the filters let through over it.
  p.setPen(QPen(QColor(200, 200, 200), 0));
  paintLines(p, model_.drawing(), frame, [](const cad::Element&) { return true; });
  p.setPen(QPen(QColor(0, 90, 220), 1.6));
  for (const auto& [a, b] : model_.passingLines()) p.drawLine(frame.toWidget(a), frame.toWidget(b));

  const auto& regions = model_.foundRegions();
  const int selected = model_.selectedRegion();
  // closeSubpath joins the last corner back to the first, so the outline's last edge is drawn.
  auto path = [&](const std::vector<cad::Point2>& outline) {
    QPainterPath path;
    for (size_t k = 0; k < outline.size(); ++k)
      k == 0 ? path.moveTo(frame.toWidget(outline[k])) : path.lineTo(frame.toWidget(outline[k]));
    path.closeSubpath();
    return path;
  };
  // Dropped regions are dashed grey and unfilled; kept ones are red with a fill of alpha 50, so
  // the lines beneath still show.
  for (size_t i = 0; i < regions.size(); ++i) {
    if (model_.isDropped(i)) {
      p.setPen(QPen(QColor(110, 110, 110), 1.2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
    } else {
      p.setPen(QPen(QColor(220, 0, 0), 1.5));
      p.setBrush(QColor(255, 0, 0, 50));
    }
    p.drawPath(path(regions[i]));
  }
  // The entry numbers of the list on the regions kept, so that an entry is found on the drawing.
  QFont numbers = font();
  numbers.setBold(true);
  // entry counts only the kept regions: with region 0 kept, 1 dropped and 2 kept, the labels are 1
  // and 2.
  for (size_t i = 0, entry = 0; i < regions.size(); ++i) {
    if (model_.isDropped(i)) continue;
    QPainterPath text;
    text.addText(0, 0, numbers, QString::number(++entry));
    // The text path is moved so that its centre lands on the label point; the white stroke of
    // width 3 under the fill keeps the numbers readable over red lines and fills.
    text.translate(frame.toWidget(model_.regionLabelPoint(i)) - text.boundingRect().center());
    p.strokePath(text, QPen(Qt::white, 3));
    p.fillPath(text, QColor(160, 0, 0));
  }
  // Drawn last so the orange outline sits over every region; it stays dashed when the selected
  // region is a dropped one.
  if (selected >= 0) {
    p.setPen(QPen(QColor(255, 140, 0), 3, model_.isDropped(size_t(selected)) ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path(regions[size_t(selected)]));
  }
  // The window of the conversion, and the rubber band while its second corner is awaited.
  std::optional<std::array<double, 4>> range;
  // A valid txtRange gives the range; while the second corner is awaited and the pointer has been
  // seen, the first corner and the pointer replace it. normalized() lets the corners come in any
  // order.
  double r[4];
  if (parseRange(model_.value("txtRange"), r)) range = std::array<double, 4>{r[0], r[1], r[2], r[3]};
  if (model_.pick() == ImportCadDialog::Pick::RangeSecond && pointer_)
    range = std::array<double, 4>{model_.rangeCorner().x, model_.rangeCorner().y, pointer_->x, pointer_->y};
  if (range) {
    p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(frame.toWidget({(*range)[0], (*range)[1]}), frame.toWidget({(*range)[2], (*range)[3]})).normalized());
  }
}

void RegionPreview::mousePressEvent(QMouseEvent* e) {
  // Focus is taken first so that keys go to the preview after a click.
  setFocus();
  const cad::Point2 at = toDrawing(e->position());
  // A line is hit within a few pixels of the pointer.
  const double tol = std::abs(toDrawing({0, 0}).x - toDrawing({5, 0}).x);
  // A click the model refuses beeps; the repaint follows either way.
  if (!model_.click(at.x, at.y, tol)) port_.beep();
  update();
}

void RegionPreview::mouseMoveEvent(QMouseEvent* e) {
  // pointer_ is kept in drawing units for the rubber band; only while the second corner is awaited
  // does the picture depend on it, so only then is it repainted.
  pointer_ = toDrawing(e->position());
  if (coord_) coord_->setText(QString::asprintf("X=%.1f Y=%.1f", pointer_->x, pointer_->y));
  if (model_.pick() == ImportCadDialog::Pick::RangeSecond) update();
}

void RegionPreview::navigate(int key) {
  // The new window is derived from what is shown now, so moves and zooms build on each other until
  // fitAll clears view_.
  view_ = previewNavigate(extent(), key);
  update();
}

void RegionPreview::keyPressEvent(QKeyEvent* e) {
  // Handled keys are accepted so they stop here; any other key goes to QWidget's handler and
  // returns before the accept.
  switch (e->key()) {
    case Qt::Key_Left: navigate(int(PreviewKey::Left)); break;
    case Qt::Key_Right: navigate(int(PreviewKey::Right)); break;
    case Qt::Key_Up: navigate(int(PreviewKey::Up)); break;
    case Qt::Key_Down: navigate(int(PreviewKey::Down)); break;
    case Qt::Key_Plus: navigate(int(PreviewKey::ZoomIn)); break;
    case Qt::Key_Minus: navigate(int(PreviewKey::ZoomOut)); break;
    case Qt::Key_Escape:
      // Esc drops the pending pick, and the repaint removes its rubber band.
      model_.cancelPick();
      update();
      break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

void RegionPreview::wheelEvent(QWheelEvent* e) {
  // A positive vertical delta zooms in; zero or negative zooms out.
  navigate(int(e->angleDelta().y() < 1 ? PreviewKey::ZoomOut : PreviewKey::ZoomIn));
  e->accept();
}

ImportCadView::ImportCadView(ImportCadDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), cad_(model), port_(port) {
  // Preview and coordinate label on the left with stretch 1, so the preview takes the spare width;
  // the field column on the right.
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* coord = new QLabel(this);
  coord->setObjectName("lblCoord");
  preview_ = new RegionPreview(model, port, coord, this);
  left->addWidget(preview_, 1);
  left->addWidget(coord);
  outer->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  outer->addLayout(right);
  // An edit named after its field and bound to it; number fields are right-aligned and at most 80
  // pixels wide.
  auto line = [&](const std::string& field) {
    auto* e = new QLineEdit;
    e->setObjectName(qs(field));
    if (const ui::DialogField* f = model.field(field); f && f->kind == ui::FieldKind::Number) {
      e->setAlignment(Qt::AlignRight);
      e->setMaximumWidth(80);
    }
    bindText(e, field);
    return e;
  };
  // Widgets left to right with a stretch after them, so they keep their size at the left.
  auto row = [&](std::initializer_list<QWidget*> widgets) {
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets) r->addWidget(w);
    r->addStretch();
    return r;
  };

  auto* fileRow = new QHBoxLayout;
  file_ = new QLabel;
  file_->setObjectName("txtFile");
  file_->setMinimumWidth(260);
  fileRow->addWidget(file_, 1);
  addButton(fileRow, "cmdFile");
  right->addLayout(fileRow);

  // "選択条件": for each list its check box, the picker of what the drawing uses with 追加 and
  // 削除, and the list.
  auto* filters = new QGroupBox("選択条件");
  auto* grid = new QGridLayout(filters);
  // The four filter boxes go two by two: k / 2 is the row and k % 2 the column, so k = 3 lands in
  // row 1, column 1.
  for (int k = 0; k < 4; ++k) {
    auto* box = new QVBoxLayout;
    auto* check = new QCheckBox(qs(model.field("chkUse(" + std::to_string(k) + ")")->caption));
    bindCheck(check, "chkUse(" + std::to_string(k) + ")");
    box->addWidget(check);
    auto* picker = new QComboBox;
    picker->setObjectName(ImportCadDialog::pickerName(k));
    picker->setMinimumContentsLength(8);
    bindEntries(picker, ImportCadDialog::pickerName(k));
    box->addWidget(picker);
    auto* buttons = new QHBoxLayout;
    addButton(buttons, "cmdAdd(" + std::to_string(k) + ")");
    addButton(buttons, "cmdDel(" + std::to_string(k) + ")");
    box->addLayout(buttons);
    auto* list = new QListWidget;
    list->setObjectName(ImportCadDialog::listName(k));
    list->setMinimumHeight(70);
    list->setMaximumHeight(90);
    bindEntries(list, ImportCadDialog::listName(k));
    box->addWidget(list);
    grid->addLayout(box, k / 2, k % 2);
  }
  right->addWidget(filters);

  // Lengths are in drawing units, millimetres.
  auto mm = [] { return new QLabel("mm"); };
  auto* form = new QFormLayout;
  form->addRow("最小長さ", row({line("imMinLength"), mm()}));
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(line("txtRange"), 1);
  form->addRow("範囲", rangeRow);
  auto* pickRow = new QHBoxLayout;
  for (const char* b : {"cmdRef", "cmdRange", "cmdRedraw"}) addButton(pickRow, b);
  form->addRow("", pickRow);
  // The limits of a room's box across and up the drawing (not a ceiling height).
  form->addRow("部屋の幅（横）", row({line("imnWidthMinAreaSize"), new QLabel("～"), line("imnWidthMaxAreaSize"), mm()}));
  form->addRow("部屋の奥行（縦）", row({line("imnHeightMinAreaSize"), new QLabel("～"), line("imnHeightMaxAreaSize"), mm()}));
  form->addRow("最小幅", row({line("imnMinWidth"), mm()}));
  form->addRow("開口を閉じる幅", row({line("imnMaxGap"), mm()}));
  right->addLayout(form);
  auto* convertRow = new QHBoxLayout;
  addButton(convertRow, "cmdConvert");
  convertRow->addStretch();
  right->addLayout(convertRow);

  right->addWidget(new QLabel("領域（クリックで除外／戻す）"));
  auto* regions = new QListWidget;
  regions->setObjectName("lstRegions");
  bindEntries(regions, "lstRegions");
  right->addWidget(regions, 1);
  auto* regionRow = new QHBoxLayout;
  addButton(regionRow, "cmdDrop");
  addButton(regionRow, "cmdRestore");
  regionRow->addStretch();
  right->addLayout(regionRow);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  addButton(closeRow, "cmdOK");
  addButton(closeRow, "cmdCancel");
  right->addLayout(closeRow);
  // Called once every widget is made and bound, so the first showing covers all of them.
  refresh();
}

void ImportCadView::bindEntries(QWidget* w, const std::string& field) {
  // The widget is remembered for showModel; a combo box or list also sends each change of its
  // current text to chosen.
  entryWidgets_[field] = w;
  if (auto* c = qobject_cast<QComboBox*>(w))
    connect(c, &QComboBox::currentTextChanged, this, [this, field](const QString& t) { chosen(field, t); });
  else if (auto* l = qobject_cast<QListWidget*>(w))
    connect(l, &QListWidget::currentTextChanged, this, [this, field](const QString& t) { chosen(field, t); });
}

void ImportCadView::chosen(const std::string& field, const QString& text) {
  // Changes made by showEntries while syncing_ is set, and the empty text that a clear or
  // deselection gives, are not edits.
  if (syncing_ || text.isEmpty()) return;
  cad_.edit(field, text.toStdString(), port_);
  // Refreshing after the edit shows whatever the edit changed in other fields.
  refresh();
}

void ImportCadView::showEntries(QWidget* w, const std::string& field) {
  const ui::DialogField* f = cad_.field(field);
  if (!f) return;
  w->setEnabled(f->enabled);
  // Only the first list and its picker hold colours with swatches; an entryColor below 0 gives no
  // icon.
  const bool colors = field == ImportCadDialog::listName(0) || field == ImportCadDialog::pickerName(0);
  auto icon = [&](const std::string& entry) {
    const int c = colors ? ImportCadDialog::entryColor(entry) : -1;
    return c >= 0 ? swatch(cad_.drawing(), c) : QIcon();
  };
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Entries are rebuilt only when the count or a text differs, or when another drawing was shown
    // since, whose palette can give the same entries other swatches.
    bool same = c->count() == int(f->items.size()) && shownDrawing_ == cad_.drawingsShown();
    for (int i = 0; same && i < c->count(); ++i) same = c->itemText(i) == qs(f->items[size_t(i)]);
    if (!same) {
      c->clear();
      for (const std::string& e : f->items) c->addItem(icon(e), qs(e));
    }
    // The current entry is set on every showing, rebuilt or not.
    c->setCurrentText(qs(f->value));
  } else if (auto* l = qobject_cast<QListWidget*>(w)) {
    bool same = l->count() == int(f->items.size()) && shownDrawing_ == cad_.drawingsShown();
    for (int i = 0; same && i < l->count(); ++i) same = l->item(i)->text() == qs(f->items[size_t(i)]);
    if (!same) {
      l->clear();
      for (const std::string& e : f->items) l->addItem(new QListWidgetItem(icon(e), qs(e)));
    }
    // A value not among the items gives row -1, so no row is current.
    const auto it = std::find(f->items.begin(), f->items.end(), f->value);
    l->setCurrentRow(it == f->items.end() ? -1 : int(it - f->items.begin()));
  }
}

void ImportCadView::showModel() {
  // Nothing happens until the constructor has made the preview.
  if (!preview_) return;
  syncing_ = true;
  // syncing_ is held over all entry updates so that their signals are ignored by chosen.
  for (auto& [field, w] : entryWidgets_) showEntries(w, field);
  syncing_ = false;
  // shownDrawing_ is updated only after the entries and the fit, so both see that the drawing
  // changed.
  if (shownDrawing_ != cad_.drawingsShown()) preview_->fitAll();
  shownDrawing_ = cad_.drawingsShown();
  const QString path = qs(cad_.path());
  // The label shows the part after the last '/', the tooltip the whole path; an empty path shows
  // the no-drawing text.
  file_->setText(path.isEmpty() ? QString("（図面なし）") : path.section('/', -1));
  file_->setToolTip(path);
  // The pointer shows when the preview waits for a pick.
  preview_->setCursor(preview_->waitingForPick() ? Qt::CrossCursor : Qt::PointingHandCursor);
  preview_->update();
}

FloorPreview::FloorPreview(const ImportRcDialog& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("CBTmp");
  setMinimumSize(420, 300);
  paintWhite(this);
}

cad::Box FloorPreview::viewBox() const {
  // Extents of every point of the visible elements on shown layers, of any element type;
  // recomputed on each paint, so a change of floor refits.
  cad::Box b;
  for (const auto& [no, e] : model_.drawing().elements())
    if (e.visible && model_.layerShown(e.attr.layer))
      for (const cad::Point2& pt : e.pts) b.add(pt);
  // Nothing shown gives the 0..1000 square, as in RegionPreview.
  if (!b.valid()) b.add(0, 0), b.add(1000, 1000);
  return b;
}

void FloorPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 40, 40), 0));
  // The same layer filter as viewBox, so the window fits what is painted.
  paintLines(p, model_.drawing(), PreviewFrame(viewBox(), size()),
             [&](const cad::Element& e) { return model_.layerShown(e.attr.layer); });
}

ImportRcView::ImportRcView(ImportRcDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), rc_(model) {
  auto* outer = new QVBoxLayout(this);
  preview_ = new FloorPreview(model, this);
  outer->addWidget(preview_, 1);
  auto* fileRow = new QHBoxLayout;
  file_ = new QLabel;
  file_->setObjectName("txtFile");
  fileRow->addWidget(file_, 1);
  addButton(fileRow, "cmdFile");
  outer->addLayout(fileRow);

  auto* form = new QFormLayout;
  auto* floors = new QComboBox;
  floors->setObjectName("cmbFloorList");
  floors->setMinimumContentsLength(16);
  bindCombo(floors, "cmbFloorList");
  form->addRow(qs(model.field("cmbFloorList")->caption), floors);
  auto* sizeRow = new QHBoxLayout;
  // The "～" goes in only before the second edit, because the row is still empty for the first.
  for (const char* name : {"imMinAreaSize", "imMaxAreaSize"}) {
    if (sizeRow->count()) sizeRow->addWidget(new QLabel("～"));
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(100);
    bindText(e, name);
    sizeRow->addWidget(e);
  }
  sizeRow->addWidget(new QLabel("mm"));
  sizeRow->addStretch();
  form->addRow(qs(model.field("imMinAreaSize")->caption), sizeRow);
  outer->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  addButton(buttons, "cmdImport");
  addButton(buttons, "cmdCancel");
  outer->addLayout(buttons);
  refresh();
}

void ImportRcView::showModel() {
  if (!preview_) return;
  // Only the file label and the preview follow the model; the bound fields are left to the base
  // view.
  const QString path = qs(rc_.path());
  file_->setText(path.isEmpty() ? QString("（図面なし）") : path.section('/', -1));
  file_->setToolTip(path);
  preview_->update();
}

// Each factory casts the model to the dialog type expected under its name, so the name must be
// registered for a model of that type.
void RegisterDialogViews() {
  ui::registerDialogView("frmCmdImportCADFile", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ImportCadView(static_cast<ImportCadDialog&>(m), port, parent);
  });
  ui::registerDialogView("frmCmdImportRCFile", [](ui::DialogModel& m, ui::UiPort& port, QWidget* parent) {
    return new ImportRcView(static_cast<ImportRcDialog&>(m), port, parent);
  });
}

}  // namespace import
