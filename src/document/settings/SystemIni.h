#pragma once
// "System.Ini" of the program folder: the defaults that every new drawing copies into its user
// area, and the few values read straight from the file.
#include <optional>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace document {

class ProfileFile;

enum class IniType { Long, Int, Text };

// One numbered key of [System] and its place in the user area.
struct NumberedKey {
  int key;
  int offset;
  IniType type;
  const char* def;  // default, used for a missing, non-numeric, out-of-range or overlong value
  int bytes;        // text slots: the bytes available, terminator included
};
const std::vector<NumberedKey>& numberedKeys();

// One named key of [system] (read by its leading number, 0 when there is none).
struct NamedKey {
  const char* key;
  int offset;
  IniType type;
  int bytes;
};
const std::vector<NamedKey>& namedKeys();

// A strict numeric test followed by rounding (halves to even): the value when the text is a number
// within [lo, hi].
std::optional<long long> iniNumber(const std::string& text, long long lo, long long hi);
// The leading number of the text rounded (halves to even), 0 when there is none; nullopt
// when out of [lo, hi].
std::optional<long long> iniVal(const std::string& text, long long lo, long long hi);

// Copies "System.Ini" into the plan document's user area. A missing file: the message
// "図面情報を保存している[System.Ini]が見付かりません。図面情報の取得に失敗しました。", a
// diagnostic, false, and the user area unchanged.
bool IO_ReadIniFile(cad::Document& plan);
// The same from a given file (tests, import dialogs).
bool readIniFileInto(const std::string& path, cad::Document& plan);

// The defaults of every key, as a new drawing takes them when "System.Ini" holds none of them.
void readIniDefaultsInto(cad::Document& plan);
// The named keys of [system] whose slot begins at or after `fromOffset`, as a new drawing takes them.
void readNamedKeysInto(const ProfileFile& p, cad::Document& plan, int fromOffset);

// [Wheel] "UPDOWN" = "1": the wheel's zoom direction is reversed.
bool wheelReversed();
// [Wheel] "CENTER" = 1: the wheel and Page Up / Page Down zoom about the view's centre instead of
// the pointer.
bool zoomAboutCentre();
// [PDF] "dpi1" / "dpi2" (300 when 0 or missing) and "BITCOLOR".
int pdfDpi(int which);
std::string pdfBitColor();

// Path of "System.Ini" in the program folder (as found, or as spelled when missing).
std::string systemIniPath();

}  // namespace document
