#pragma once
// The page-selection dialog "イメージ選択" (frmImageSelectCB) without widgets: the pages of a
// multi-page file in groups of four panes, paging with "<<" and ">>", the selected page and its
// colouring, OK and Cancel. The panes are drawing controls showing a small picture of each page.
#include <array>
#include <vector>

#include <QImage>

#include "cad/CadControl.h"
#include "engine/ui/DialogModel.h"

namespace document {

class ImageSelectModel : public ui::DialogModel {
 public:
  ImageSelectModel();

  // The pages to choose from (small pictures, in page order).
  void SetImagePages(std::vector<QImage> thumbnails);
  int pageCount() const { return int(pages_.size()); }
  int group() const { return group_; }
  int groupCount() const { return std::max(1, (pageCount() + 3) / 4); }
  // 2 panes for one or two pages, 4 for more.
  int paneCount() const { return pageCount() <= 2 ? 2 : 4; }
  bool paneVisible(int k) const { return k < paneCount() && group_ * 4 + k < pageCount(); }
  // Page shown in pane k, or -1.
  int panePage(int k) const { return paneVisible(k) ? group_ * 4 + k : -1; }
  cad::CadControl& pane(int k) { return panes_[size_t(k)]; }
  bool canPageBack() const { return group_ > 0; }
  bool canPageForward() const { return group_ < groupCount() - 1; }
  void pageBack();     // "<<"
  void pageForward();  // ">>"
  // Mouse down in pane k (any button): that page is selected.
  void clickPane(int k);
  int selected() const { return selected_; }
  // Backdrop colour of pane k: red when selected, white otherwise.
  QRgb backdrop(int k) const;
  bool m_bOK = false;

  void onLoad(ui::UiPort&) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;

 private:
  void showGroup(int g);
  std::vector<QImage> pages_;
  std::array<cad::CadControl, 4> panes_;
  int group_ = 0;
  int selected_ = -1;
};

}  // namespace document
