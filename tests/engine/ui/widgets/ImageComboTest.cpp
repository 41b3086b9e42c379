/*
 * Checks that ui::Com_SetImage replaces a combo box's entries with one empty-text item per image,
 * showing the image as the item's icon. It enlarges the icon size to fit, clears the box on an
 * empty list and returns false for a null combo.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QIcon>

#include "engine/ui/widgets/ImageCombo.h"

namespace {

TEST(ImageCombo, OneEntryWithoutTextPerPictureReplacingTheOldOnes) {
  QComboBox combo;
  combo.addItem("old");
  std::vector<QImage> images;
  for (QColor c : {QColor(Qt::red), QColor(Qt::blue)}) {
    QImage img(60, 12, QImage::Format_RGB32);
    img.fill(c);
    images.push_back(img);
  }
  ASSERT_TRUE(ui::Com_SetImage(&combo, images));
  ASSERT_EQ(combo.count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(combo.itemText(i).isEmpty());
    // Samples the centre pixel (30, 6) of each 60 x 12 picture to match the shown icon with its
    // source image.
    const QImage shown = combo.itemIcon(i).pixmap(60, 12).toImage();
    EXPECT_EQ(shown.pixelColor(30, 6), images[size_t(i)].pixelColor(30, 6)) << i;
  }
  EXPECT_GE(combo.iconSize().width(), 60);  // the pictures are not shrunk to the default icon size
  ASSERT_TRUE(ui::Com_SetImage(&combo, {}));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_FALSE(ui::Com_SetImage(nullptr, images));
}

}  // namespace
