#pragma once
// What the length and spot information dialogs share: the number, floor and name boxes, the
// colour button with its palette number, and the four closing buttons (add, remove, OK, cancel).
// Every closing button but cancel refuses a number that is not a whole number from 1 to 99999
// and a floor or name that the record cannot store; OK also refuses a number another length or
// spot set uses.
#include <cstdint>
#include <functional>
#include <string>

#include "cad/Document.h"
#include "engine/ui/DialogModel.h"

namespace lengthspot {

// Result codes (gnRet).
enum : int { kRetCancel = 0, kRetOk = 1, kRetAdd = 2, kRetRemove = 3 };

struct MeasureDialogText {
  const char* name;           // "frmCmdPartitionEdit"
  const char* caption;        // "長さ情報編集"
  const char* numberCaption;  // "長さ番号"
  const char* nameCaption;    // "長さ名称"
  const char* addCaption;     // "辺追加"
  const char* removeCaption;  // "辺削除"
  const char* numberInUse;    // message when OK meets a number in use
};

class MeasureDialog : public ui::DialogModel {
 public:
  MeasureDialog(const MeasureDialogText& text, const cad::Document& palette);

  int16_t colorTag() const { return color_; }
  cad::Rgb colorRgb() const { return palette_.ColorPallet(color_); }
  int gnRet() const { return gnRet_; }
  // Hides "add" and "remove" (a group opened from the measurement list).
  void hideAddRemove();

  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 protected:
  // Fills number, floor, name and colour; numberInUse tells whether another group has a number.
  void setCommon(int32_t nNo, const std::string& cFlr, const std::string& cName, int16_t nColor,
                 std::function<bool(int32_t)> numberInUse);
  int32_t numberValue() const;
  // A number box as typed: integer text, or "" when not numeric.
  static bool parseNumber(const std::string& text, double& v);

 private:
  bool checkTexts(ui::UiPort& ui);
  // The number must be a whole number in range; with inUse also free (OK only).
  bool checkNumber(ui::UiPort& ui, bool inUse);

  const cad::Document& palette_;
  std::string inUseMessage_, numberCaption_;
  std::function<bool(int32_t)> numberInUse_;
  int32_t openedNo_ = 0;
  int16_t color_ = 0;
  int gnRet_ = kRetCancel;
};

}  // namespace lengthspot
