#pragma once
// Text fields of a dialog that feed fixed-width Shift_JIS fields of a record or header: what the
// user typed is checked against the field's byte budget before anything is written, so a text
// that cannot be stored is refused while the dialog stays open with every other edit intact.
#include <string>
#include <vector>

#include "engine/ui/DialogModel.h"

namespace ui {

struct TextBudget {
  std::string field;  // control name
  int bytes = 0;      // Shift_JIS bytes the stored text may take
};

// The first character of `text` that has no Shift_JIS form (empty when there is none).
std::string firstNonSjisCharacter(const std::string& text);

// Sets each field's length limit (a character takes at least one byte, so typing stops in time for
// single-byte text) and returns false after one message naming the first field whose text is too
// long, holds a character without a Shift_JIS form or a control character.
bool checkTextBudgets(DialogModel& dialog, const std::vector<TextBudget>& budgets, UiPort& ui);
void limitTextFields(DialogModel& dialog, const std::vector<TextBudget>& budgets);

}  // namespace ui
