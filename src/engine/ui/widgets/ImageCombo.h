#pragma once
// Picture lists of the dialogs (line types, hatch patterns): a combo box whose entries show a
// picture each and no text.
#include <QImage>
#include <vector>

class QComboBox;

namespace ui {

// Replaces the entries of `combo` with one entry per image, in order, each with empty text and the
// image as its icon (shown at the image's size). True; false only without a combo box.
bool Com_SetImage(QComboBox* combo, const std::vector<QImage>& images);

}  // namespace ui
