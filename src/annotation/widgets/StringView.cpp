/*
 * Builds the comment text window over a StringDialog. Every control except the text box is bound
 * to a model field by name. The combo boxes, check boxes and radio buttons take their items and
 * captions from those fields. The text box pushes each change into "txtStr" and is rewritten from
 * the model when the model keeps a different text. showModel copies the text and shows the placing
 * frame or the editing frame, depending on which fields the model marks visible.
 */
#include "annotation/widgets/StringView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace annotation {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
// For example, indexed("optPos", 7) gives "optPos(7)", the name of one element of a control array.
std::string indexed(const char* name, int i) { return std::string(name) + "(" + std::to_string(i) + ")"; }
}  // namespace

StringView::StringView(StringDialog& model, ui::UiPort& port, QWidget* parent)
    : ui::DialogView(model, port, parent), m_(model) {
  auto* outer = new QVBoxLayout(this);
  text_ = new QPlainTextEdit;
  text_->setObjectName("txtStr");
  text_->setMinimumSize(320, 90);
  outer->addWidget(text_);
  connect(text_, &QPlainTextEdit::textChanged, this,
          [this, &port] {
            const std::string typed = text_->toPlainText().toStdString();
            m_.edit("txtStr", typed, port);
            if (m_.value("txtStr") != typed) showModel();  // refused: the box shows the model's text again
          });

  put_ = new QGroupBox("設定");
  auto* form = new QFormLayout;
  auto* font = new QComboBox;
  font->setEditable(false);
  for (const std::string& f : m_.field("cmbFont")->items) font->addItem(qs(f));
  bindCombo(font, "cmbFont");
  form->addRow("フォント", font);
  auto* sizes = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* e = new QLineEdit;
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(80);
    bindText(e, indexed("txtSize", i));
    // Index 0 is the text height field and index 1 the width field.
    sizes->addWidget(new QLabel(i == 0 ? "文字高さ" : "文字巾"));
    sizes->addWidget(e);
  }
  form->addRow(sizes);
  auto* color = new QComboBox;
  const auto& items = m_.field("imcColor")->items;
  for (size_t i = 0; i < items.size(); ++i) {
    QPixmap swatch(24, 12);
    // An item with no matching swatch gets a transparent one, which keeps every icon the same
    // size.
    swatch.fill(i < m_.swatches().size() ? QColor::fromRgb(QRgb(m_.swatches()[i])) : QColor(Qt::transparent));
    color->addItem(QIcon(swatch), qs(items[i]));
  }
  bindCombo(color, "imcColor");
  form->addRow("文字色", color);
  auto* checks = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* c = new QCheckBox(qs(m_.field(indexed("chkSet", i))->caption));
    bindCheck(c, indexed("chkSet", i));
    checks->addWidget(c);
  }
  form->addRow(checks);
  auto* pos = new QGroupBox("配置基準");
  auto* grid = new QGridLayout(pos);
  // Top row first on screen: 6 7 8 / 3 4 5 / 0 1 2.
  for (int i = 0; i < 9; ++i) {
    auto* r = new QRadioButton(qs(m_.field(indexed("optPos", i))->caption));
    bindOption(r, indexed("optPos", i));
    // Row 2 - i / 3 puts index 0 at the bottom left and index 7 in the middle of the top row.
    grid->addWidget(r, 2 - i / 3, i % 3);
  }
  auto* putLayout = new QVBoxLayout(put_);
  putLayout->addLayout(form);
  putLayout->addWidget(pos);
  outer->addWidget(put_);

  edit_ = new QGroupBox("編集");
  auto* editForm = new QFormLayout(edit_);
  auto* scale = new QLineEdit;
  scale->setAlignment(Qt::AlignRight);
  scale->setMaximumWidth(80);
  bindText(scale, "txtScale");
  editForm->addRow("変更後の倍率", scale);
  auto* move = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(qs(m_.field(indexed("optMove", i))->caption));
    bindOption(r, indexed("optMove", i));
    move->addWidget(r);
  }
  editForm->addRow("変更後に場所移動を", move);
  outer->addWidget(edit_);

  auto* row = new QHBoxLayout;
  row->addStretch();
  for (const char* name : {"cmdRet(0)", "cmdRet(1)"}) addButton(row, name);
  outer->addLayout(row);
  refresh();
  adjustSize();
}

void StringView::showModel() {
  const QString t = qs(m_.value("txtStr"));
  if (text_->toPlainText() != t) {
    // The text is replaced only when it differs, so accepted typing keeps the cursor where it is.
    // Replaced text is selected in full.
    QSignalBlocker b(text_);
    text_->setPlainText(t);
    text_->selectAll();
  }
  // The model decides which frame shows: the visibility of "cmbFont" drives the placing frame and
  // that of "txtScale" the editing frame.
  put_->setVisible(m_.field("cmbFont")->visible);
  edit_->setVisible(m_.field("txtScale")->visible);
}

}  // namespace annotation
