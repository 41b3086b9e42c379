/*
 * Reads and writes the header fields kept in a document's user area, copies per-element user data
 * between documents, checks whether a number entered in a data dialog is already used by another
 * group, and classifies group names by their last suffix. Text fields are fixed-width Shift_JIS
 * bytes, converted to and from UTF-8 where they are read or checked.
 */
#include "document/records/DocumentRecords.h"

#include <algorithm>
#include <cmath>

#include "cad/TextCodec.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/layers/ViewOps.h"

namespace document {

namespace ua = engine::ua;

DrawingHeader readHeader(const cad::Document& doc) {
  auto text = [&](int off, int width) {
    const auto& b = doc.userArea();
    std::string s;
    // Stops at the field width, the buffer end or the first zero byte, whichever comes first. A
    // field filled to its width without a terminator is therefore still cut at the width.
    for (size_t p = size_t(off); p < b.size() && p < size_t(off + width) && b[p]; ++p) s.push_back(char(b[p]));
    return cad::sjisToUtf8(s);
  };
  DrawingHeader h;
  h.scale = doc.GetUserAreaDouble(ua::FDR_SYSTEM_SCALE);
  h.roomHeight = doc.GetUserAreaDouble(ua::FDR_SYSTEM_ROOMHEIGHT);
  h.construction = text(ua::FDR_SYSTEM_CONSTRUCTION, ua::kConstructionBytes);
  h.fileName = text(ua::FDR_SYSTEM_FILENAME, ua::kFileNameBytes);
  h.mode = doc.GetUserAreaInt(ua::FDR_SYSTEM_MODE);
  h.memo = text(ua::FDR_SYSTEM_MEMO, ua::kMemoBytes);
  return h;
}

bool setHeaderText(cad::Document& doc, int key, const std::string& text) {
  // Only the three text keys have widths. Any other key gives false without writing.
  int width = key == ua::FDR_SYSTEM_CONSTRUCTION ? ua::kConstructionBytes
              : key == ua::FDR_SYSTEM_FILENAME   ? ua::kFileNameBytes
              : key == ua::FDR_SYSTEM_MEMO       ? ua::kMemoBytes
                                                 : 0;
  if (!width) return false;
  auto sj = cad::utf8ToSjis(text);
  // The terminator must stay inside the field so that the next key is never touched.
  if (!sj || int(sj->size()) + 1 > width) return false;
  return doc.SetUserAreaStr(key, text);
}

bool Com_CopyUserData(const cad::Document& src, cad::Document& dst, int32_t nElmOrg, int32_t nElmCopy) {
  // Both element numbers must be positive and exist in their documents. Each failure logs its own
  // message and nothing is copied.
  if (nElmOrg <= 0) {
    diag::Com_ErrorLog("Com_CopyUserData nElmOrg ArgFail");
    return false;
  }
  if (nElmCopy <= 0) {
    diag::Com_ErrorLog("Com_CopyUserData nElmCopy ArgFail");
    return false;
  }
  if (!src.DrawElement(nElmOrg)) {
    diag::Com_ErrorLog("Com_CopyUserData elmOrg Is Nothing");
    return false;
  }
  if (!dst.DrawElement(nElmCopy)) {
    diag::Com_ErrorLog("Com_CopyUserData elmCopy Is Nothing");
    return false;
  }
  return engine::copyUserDataWords(src, nElmOrg, dst, nElmCopy);
}

namespace {
// A number as the data dialogs accept it: optional blanks and sign, digits, optional fraction.
bool parseNumber(const std::string& s, double& v) {
  // The trimmed text must be consumed whole by strtod. The letter check also refuses hexadecimal,
  // infinity and NaN forms that strtod would accept. For example, " 12.5 " gives 12.5, while "12a"
  // and "0x1A" fail.
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  std::string t = s.substr(a, b - a + 1);
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end && *end == 0 && std::isfinite(v) && t.find_first_of("xXpPnNiI") == std::string::npos;
}

// Changes ASCII letters only, so group names compare case-insensitively just for Latin letters.
std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}
}  // namespace

bool IO_IsNumberInUse(const cad::Document& plan, int kind, const std::string& cNew, int32_t nOld,
                      const std::string& cGroup) {
  double v;
  // Unreadable text, or the group's own old number, is never reported as in use.
  if (!parseNumber(cNew, v) || v == nOld) return false;
  const char* layerName = kind == kNumberArea     ? engine::layer::Room
                          : kind == kNumberLength ? engine::layer::Partition
                          : kind == kNumberSpot   ? engine::layer::Spot
                                                  : nullptr;
  // An unknown kind or a missing layer gives false.
  if (!layerName) return false;
  int layer = plan.layerByName(layerName);
  if (layer < 0) return false;
  int offset = kind == kNumberArea ? 20 : 0;  // nRoomNo of the room record, the number of the others
  std::string own = lower(cGroup);
  for (const auto& [no, e] : plan.elements()) {
    // Only group elements on that layer are checked, and the group being edited is skipped by a
    // case-insensitive name match. The stored number is compared with v as given, so a fractional
    // entry such as 3.5 matches no stored number.
    if (e.type != cad::ElmType::Group || e.attr.layer != layer || lower(e.name) == own) continue;
    if (plan.GetUserAreaLong(no, offset) == v) return true;
  }
  return false;
}

RecordKind recordKindOfGroup(const std::string& name) {
  // The kind is chosen by the prefix of the text from the last '_'. A room needs exactly one
  // underscore: "A_R1" is Room, "A_B_R1" is None, "X_SP3" is Spot, and a name without '_' is None.
  size_t us = name.rfind('_');
  if (us == std::string::npos) return RecordKind::None;
  std::string last = name.substr(us);
  auto starts = [&](const char* p) { return last.rfind(p, 0) == 0; };
  if (starts("_SP")) return RecordKind::Spot;
  if (starts("_R")) return std::count(name.begin(), name.end(), '_') == 1 ? RecordKind::Room : RecordKind::None;
  if (starts("_A") || starts("_L") || starts("_P")) return RecordKind::Takeoff;
  if (starts("_F")) return RecordKind::Fitting;
  if (starts("_D")) return RecordKind::Depth;
  if (starts("_M")) return RecordKind::Length;
  return RecordKind::None;
}

}  // namespace document
