#pragma once
// Control characters in texts that reach a record: a tab, CR or LF typed or pasted into a name, a
// floor or a note would split the lines of the tab-separated files written from the records, and
// the other C0 characters and DEL have no place in them either. Every text field refuses them.
#include <string>
#include <string_view>

namespace ui {

class UiPort;

// Whether `text` holds a C0 control character (U+0000 to U+001F) or DEL; with `lineBreaks` CR and
// LF are taken as text (a multi-line box: a comment, the drawing's memo).
bool hasControlCharacter(std::string_view text, bool lineBreaks = false);
// The message that refuses such a text, naming the field by its caption.
std::string controlCharacterMessage(std::string_view field, bool lineBreaks = false);
// True when `text` is free of control characters; otherwise one message naming the field, false.
bool acceptsPlainText(std::string_view field, std::string_view text, UiPort& ui, bool lineBreaks = false);

}  // namespace ui
