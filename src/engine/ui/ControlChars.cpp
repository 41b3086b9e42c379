#include "engine/ui/ControlChars.h"

#include "engine/ui/UiPort.h"

namespace ui {

bool hasControlCharacter(std::string_view text) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f) return true;
  }
  return false;
}

std::string controlCharacterMessage(std::string_view field) {
  return "「" + std::string(field) + "」にタブや改行などの制御文字は使用できません。";
}

bool acceptsPlainText(std::string_view field, std::string_view text, UiPort& ui) {
  if (!hasControlCharacter(text)) return true;
  ui.message({controlCharacterMessage(field), "check", Buttons::Ok, Icon::Exclamation, 0});
  return false;
}

}  // namespace ui
