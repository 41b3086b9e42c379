/*
 * Checks dialog text fields that must fit fixed Shift_JIS byte budgets. limitTextFields caps
 * typing at the byte count, and checkTextBudgets stops at the first failing field after showing
 * one message.
 */
#include "engine/ui/TextBudget.h"

#include "cad/TextCodec.h"
#include "engine/ui/ControlChars.h"
#include "engine/ui/UiPort.h"

namespace ui {

std::string firstNonSjisCharacter(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The UTF-8 lead byte gives the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4.
    // A stray continuation byte counts as 1. For example, 0xE3 >> 4 == 14, so 3 bytes.
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    const std::string ch = text.substr(i, len);
    if (!cad::isSjisRepresentable(ch)) return ch;
    i += len;
  }
  return {};
}

void limitTextFields(DialogModel& dialog, const std::vector<TextBudget>& budgets) {
  for (const TextBudget& b : budgets)
    if (DialogField* f = dialog.field(b.field)) f->maxLength = b.bytes;
}

// Each field is checked in order for control characters, then characters with no Shift_JIS form,
// then byte length. A missing field is skipped. A budget of 20 is reported as 10 full-width
// characters.
bool checkTextBudgets(DialogModel& dialog, const std::vector<TextBudget>& budgets, UiPort& ui) {
  for (const TextBudget& b : budgets) {
    const DialogField* f = dialog.field(b.field);
    if (!f) continue;
    const std::string label = f->caption.empty() ? f->name : f->caption;
    if (!acceptsPlainText(label, f->value, ui, f->multiLine)) return false;
    const std::string bad = firstNonSjisCharacter(f->value);
    if (!bad.empty()) {
      ui.message({"「" + label + "」に使用できない文字「" + bad + "」が含まれています。", "check", Buttons::Ok,
                  Icon::Exclamation, 0});
      return false;
    }
    const int n = cad::sjisLength(f->value);
    if (n > b.bytes) {
      ui.message({"「" + label + "」は半角 " + std::to_string(b.bytes) + " 文字 (全角 " + std::to_string(b.bytes / 2) +
                      " 文字) までです。", "check", Buttons::Ok, Icon::Exclamation, 0});
      return false;
    }
  }
  return true;
}

}  // namespace ui
