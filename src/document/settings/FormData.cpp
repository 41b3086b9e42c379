/*
 * Saves and restores a dialog's position, size and option values in an INI profile, one section
 * per window caption, name and last command. Saving always writes FormdataTmp.ini; restoring reads
 * that file when it holds the section's FormPosition, otherwise Formdata.ini. Coordinates are kept
 * in twips, 15 per pixel, and option values as a comma list escaped so that commas inside values
 * survive.
 */
#include "document/settings/FormData.h"

#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"

namespace document {

namespace {
constexpr int kTwipsPerPixel = 15;

std::vector<std::string> split(const std::string& s) {
  // Always yields at least one field: "" gives {""} and "a," gives {"a", ""}.
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t c = s.find(',', start);
    out.push_back(s.substr(start, c == std::string::npos ? std::string::npos : c - start));
    if (c == std::string::npos) break;
    start = c + 1;
  }
  return out;
}

// A comma or percent sign inside a field is written as %2C / %25, so texts cannot shift the
// fields after them.
std::string escape(const std::string& s) {
  std::string o;
  for (char c : s) {
    // Example: "a,b%" becomes "a%2Cb%25".
    if (c == ',') o += "%2C";
    else if (c == '%') o += "%25";
    else o.push_back(c);
  }
  return o;
}
std::string unescape(const std::string& s) {
  std::string o;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only the two escapes are decoded; any other "%" is kept as it is.
    if (s[i] == '%' && i + 2 < s.size() + 0 && (s.compare(i, 3, "%2C") == 0 || s.compare(i, 3, "%25") == 0)) {
      o.push_back(s[i + 2] == 'C' ? ',' : '%');
      i += 2;
    } else {
      o.push_back(s[i]);
    }
  }
  return o;
}

// Two numbers "a,b" in twips -> pixels.
bool pair(const std::string& v, int& a, int& b) {
  auto parts = split(v);
  if (parts.size() != 2) return false;
  // Each number goes through iniNumber with bounds of ±100000000, and if either fails the pair is
  // ignored. The division truncates: 1510 twips give 100 pixels.
  auto x = iniNumber(parts[0], -100000000, 100000000), y = iniNumber(parts[1], -100000000, 100000000);
  if (!x || !y) return false;
  a = int(*x / kTwipsPerPixel);
  b = int(*y / kTwipsPerPixel);
  return true;
}
}  // namespace

std::string formSection(const FormState& w, int lastCommand) {
  // Example: caption "Rooms", name "frmRoomType" and command 5 give "Rooms(frmRoomType)-ID:5".
  return w.caption + "(" + w.name + ")-ID:" + std::to_string(lastCommand);
}

std::vector<std::string> formDataLayout(const std::string& n) {
  // Names are matched as substrings and the first match wins; only forms with a list here save or
  // restore FormData.
  if (n.find("frmRoomType") != std::string::npos) return {"optRoomType", "chkArc", "chkAutoColor"};
  if (n.find("frmCmdExport") != std::string::npos) return {"optDXF"};
  if (n.find("frmCmdPrintOut") != std::string::npos) return {"optArea", "cmbScale", "optMode", "chkDrawVis"};
  if (n.find("frmString") != std::string::npos)
    return {"txtStr", "txtScale", "optMove", "optPos", "cmbFont", "txtSize(0)", "txtSize(1)", "imcColor", "chkSet(0)"};
  if (n.find("frmRoomList") != std::string::npos) return {"optSel"};
  return {};
}

void IO_FormData(bool bRestore, FormState& w, int lastCommand, const ScreenInfo& screen, const std::string& folderIn) {
  std::string folder = folderIn.empty() ? programFolder() : folderIn;
  std::string section = formSection(w, lastCommand);
  std::string tmp = *findFile(folder, kFormDataTmp);
  if (!bRestore) {
    profileWrite(tmp, section, "FormPosition",
                 std::to_string(w.top * kTwipsPerPixel) + "," + std::to_string(w.left * kTwipsPerPixel));
    profileWrite(tmp, section, "FormSize",
                 std::to_string(w.height * kTwipsPerPixel) + "," + std::to_string(w.width * kTwipsPerPixel));
    if (!formDataLayout(w.name).empty()) {
      std::string data;
      for (size_t i = 0; i < w.options.size(); ++i) data += (i ? "," : "") + escape(w.options[i]);
      profileWrite(tmp, section, "FormData", data);
    }
    return;
  }
  std::string source = profileRead(tmp, section, "FormPosition").empty() ? *findFile(folder, kFormData) : tmp;
  ProfileFile p;
  if (!p.load(source)) return;
  int a = 0, b = 0;
  // Size is read first so that the centring below uses the restored height and width; a
  // non-positive size is ignored.
  if (pair(p.read(section, "FormSize"), a, b)) {
    if (a > 0) w.height = a;
    if (b > 0) w.width = b;
  }
  if (pair(p.read(section, "FormPosition"), a, b)) {
    w.top = a;
    w.left = b;
    // A position off the screen recentres the form on the main window; for example, main height
    // 800 and form height 200 give top 300.
    if (w.top < 0 || w.top > screen.screenHeight) w.top = screen.mainHeight / 2 - w.height / 2;
    if (w.left < 0 || w.left > screen.screenWidth) w.left = screen.mainWidth / 2 - w.width / 2;
  }
  std::string data = p.read(section, "FormData");
  if (!data.empty() && !formDataLayout(w.name).empty()) {
    // Options are replaced only when stored data exists, so a missing entry keeps the caller's
    // values.
    w.options.clear();
    for (const auto& f : split(data)) w.options.push_back(unescape(f));
  }
}

}  // namespace document
