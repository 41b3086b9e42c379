/*
 * Checks texts for C0 control characters and DEL and refuses them with one message through the
 * UiPort. acceptsPlainText combines the check and the message, and lineBreaks lets CR and LF pass
 * for multi-line fields.
 */
#include "engine/ui/ControlChars.h"

#include "engine/ui/UiPort.h"

namespace ui {

bool hasControlCharacter(std::string_view text, bool lineBreaks) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 || b == 0x7f) && !(lineBreaks && (c == '\r' || c == '\n'))) return true;
  }
  return false;
}

std::string controlCharacterMessage(std::string_view field, bool lineBreaks) {
  // The lineBreaks wording leaves out line breaks, since that box accepts them.
  return "「" + std::string(field) + (lineBreaks ? "」にタブなどの制御文字は使用できません。"
                                                 : "」にタブや改行などの制御文字は使用できません。");
}

bool acceptsPlainText(std::string_view field, std::string_view text, UiPort& ui, bool lineBreaks) {
  if (!hasControlCharacter(text, lineBreaks)) return true;
  ui.message({controlCharacterMessage(field, lineBreaks), "check", Buttons::Ok, Icon::Exclamation, 0});
  return false;
}

}  // namespace ui
