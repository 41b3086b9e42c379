/*
 * Drives a thumbnail picker that shows pages four at a time in four CAD panes. SetImagePages
 * stores the thumbnails and shows the first group, and the page buttons move between groups
 * through showGroup. A click, real or scripted through the PicImage field, selects page group × 4
 * + pane. OK closes only with a page selected and sets m_bOK; any other closing button clears it.
 */
#include "document/underlay/ImageSelect.h"

#include "engine/ui/UiPort.h"

namespace document {

ImageSelectModel::ImageSelectModel() : ui::DialogModel("frmImageSelectCB", "イメージ選択") {
  addButton({"CmdForePage", "<<", 0, false, false, false, true});
  addButton({"CmdNextPage", ">>", 0, false, false, false, true});
  addButton({"cmdOK", "OK", 1, true, false, true, true});
  addButton({"cmdCancel", "Cancel", 0, false, true, true, true});
  // A click in a pane, as the scripted UI makes it: the pane's index 0..3.
  addField({"PicImage", "ページ", ui::FieldKind::Number, "", {}, "", true, true, 0});
}

void ImageSelectModel::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name != "PicImage") return;
  bool ok = false;
  int k = QString::fromStdString(f.value).toInt(&ok);
  // Non-numeric text and indices outside 0..3 are ignored.
  if (ok && k >= 0 && k < 4) clickPane(k);
}

void ImageSelectModel::SetImagePages(std::vector<QImage> thumbnails) {
  pages_ = std::move(thumbnails);
  selected_ = -1;
  m_bOK = false;
  showGroup(0);
}

void ImageSelectModel::showGroup(int g) {
  // clamp keeps the requested group within 0 .. groupCount() - 1.
  group_ = std::clamp(g, 0, groupCount() - 1);
  for (int k = 0; k < 4; ++k) {
    cad::CadControl& c = panes_[size_t(k)];
    // Every pane is cleared first, so panes past the last page stay empty.
    c.doc().NewDrawing();
    int p = panePage(k);
    // A null thumbnail leaves its pane blank.
    if (p >= 0 && !pages_[size_t(p)].isNull()) {
      c.doc().AddImage(0, 0, 1000, 1000, pages_[size_t(p)]);
      c.ZoomFit();
    }
  }
  setEnabled("CmdForePage", canPageBack());
  setEnabled("CmdNextPage", canPageForward());
  if (auto* b = button("CmdForePage")) b->enabled = canPageBack();
  if (auto* b = button("CmdNextPage")) b->enabled = canPageForward();
  notifyChanged();
}

void ImageSelectModel::pageBack() {
  if (canPageBack()) showGroup(group_ - 1);
}

void ImageSelectModel::pageForward() {
  if (canPageForward()) showGroup(group_ + 1);
}

void ImageSelectModel::clickPane(int k) {
  if (!paneVisible(k)) return;
  // Index among all pages: group 2, pane 1 gives page 9.
  selected_ = group_ * 4 + k;
  notifyChanged();
}

QRgb ImageSelectModel::backdrop(int k) const {
  // The selected page's pane is drawn on red and all others on white; a selection in another group
  // marks no pane here.
  return selected_ >= 0 && selected_ == group_ * 4 + k ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
}

void ImageSelectModel::onLoad(ui::UiPort&) {
  m_bOK = false;
  selected_ = -1;
}

bool ImageSelectModel::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "CmdForePage") {
    pageBack();
    return false;
  }
  if (b.name == "CmdNextPage") {
    pageForward();
    return false;
  }
  if (b.name == "cmdOK") {
    // Also rejects a selection beyond the current page count.
    if (selected_ < 0 || selected_ >= pageCount()) {
      ui.message({"イメージを選択してください。", "", ui::Buttons::Ok, ui::Icon::None, 0});
      return false;
    }
    m_bOK = true;
    return true;
  }
  // Cancel and any other button close the dialog with m_bOK false.
  m_bOK = false;
  return true;
}

}  // namespace document
