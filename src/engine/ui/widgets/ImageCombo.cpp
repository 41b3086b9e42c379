/*
 * Fills a combo box with picture-only entries and sizes its icons to fit the pictures.
 */
#include "engine/ui/widgets/ImageCombo.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

namespace ui {

bool Com_SetImage(QComboBox* combo, const std::vector<QImage>& images) {
  if (!combo) return false;
  combo->clear();
  QSize size = combo->iconSize();
  for (const QImage& img : images) {
    combo->addItem(QIcon(QPixmap::fromImage(img)), QString());
    // Never shrinks below the current icon size, and null images are skipped.
    if (!img.isNull()) size = size.expandedTo(img.size());
  }
  combo->setIconSize(size);
  return true;
}

}  // namespace ui
