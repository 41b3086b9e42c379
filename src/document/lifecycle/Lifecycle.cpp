/*
 * Opens, starts, converts and saves drawings in a view window's plan. Other subsystems install
 * function slots and named hooks, held in function-local statics: a takeoff writer, a scale
 * display, a room-background switch, and hooks run at start, before a save and after a save.
 * IO_InitFileLoad makes an empty drawing with its settings, and IO_LoadFile/loadIntoPlan read a
 * file into it. IO_ConvertOldLayout rebuilds an older header block in the current layout.
 * saveDrawingFile writes the plan, and chooseDrawingSavePath/drawingSavePath decide where. The
 * shared OpenDrawing record (folder, file, construction) ties these together, and
 * IO_WriteZumenFile records it after a load or an edit of the drawing information.
 */
#include "document/lifecycle/Lifecycle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "cad/BinaryIO.h"
#include "cad/CadControl.h"
#include "cad/TextCodec.h"
#include "document/files/DrawingFiles.h"
#include "document/files/FileChooser.h"
#include "document/lifecycle/DrawingFiles.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/DocumentRecords.h"
#include "document/settings/ControlSetup.h"
#include "document/settings/Folders.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/GroupNames.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace ua = engine::ua;

namespace {
// Function-local statics are built on first use, so a setter called from another file's static
// initialisation still finds them constructed.
TakeoffWriter& takeoffWriter() {
  static TakeoffWriter w;
  return w;
}
ScaleDisplay& scaleDisplay() {
  static ScaleDisplay f;
  return f;
}
RoomBackgroundSwitch& roomBackgroundSwitch() {
  static RoomBackgroundSwitch f;
  return f;
}
using Hooks = std::map<std::string, std::function<void()>>;
Hooks& initHooks() {
  static Hooks h;
  return h;
}
Hooks& savedHooks() {
  static Hooks h;
  return h;
}
std::map<std::string, std::function<void(cmd::ViewWindowModel&)>>& beforeSaveHooks() {
  static std::map<std::string, std::function<void(cmd::ViewWindowModel&)>> h;
  return h;
}
// An empty function is skipped, so setting a name to an empty function turns that hook off.
void runHooks(const Hooks& hooks) {
  for (const auto& [name, hook] : hooks)
    if (hook) hook();
}
}  // namespace

void setInitFileLoadHook(const std::string& name, std::function<void()> hook) { initHooks()[name] = std::move(hook); }
void setSavedHook(const std::string& name, std::function<void()> hook) { savedHooks()[name] = std::move(hook); }
void setBeforeSaveHook(const std::string& name, std::function<void(cmd::ViewWindowModel&)> hook) {
  beforeSaveHooks()[name] = std::move(hook);
}

void setTakeoffWriter(TakeoffWriter w) { takeoffWriter() = std::move(w); }
bool hasTakeoffWriter() { return bool(takeoffWriter()); }
// With no writer installed there is nothing to write, and that counts as success.
bool writeTakeoffFile(cmd::ViewWindowModel& form) { return takeoffWriter() ? takeoffWriter()(form) : true; }
void setScaleDisplay(ScaleDisplay f) { scaleDisplay() = std::move(f); }
void showScale(cmd::ViewWindowModel& form) {
  if (scaleDisplay()) scaleDisplay()(form);
}
void setRoomBackgroundSwitch(RoomBackgroundSwitch f) { roomBackgroundSwitch() = std::move(f); }
void applyRoomBackground(cmd::ViewWindowModel& form) {
  // Any nonzero value of the drawing's switch shows the fills. 0, as in a drawing that never set
  // it, hides them.
  showRoomBackground(form, form.CBView.doc().GetUserAreaInt(engine::ua::kRoomBackground) != 0);
}
void showRoomBackground(cmd::ViewWindowModel& form, bool show) {
  // The fills follow the drawing's switch: showing or hiding them is no edit.
  if (roomBackgroundSwitch()) form.notAnEdit([&] { roomBackgroundSwitch()(form, show); });
}

// The order matters. The drawing is emptied and selections cleared before parts and counters are
// set up. The hooks run before the settings are read, and UpdateElmInfo comes last so that
// everything before it counts as unchanged. Failures are only logged, and the result is always
// true.
bool IO_InitFileLoad(cmd::ViewWindowModel& form) {
  cad::CadControl& plan = form.CBView;
  plan.doc().NewDrawing();
  plan.ClearSelect();
  IO_LoadMarkParts(plan);
  // Only the length and spot counters start again; the others continue, so names given after
  // opening another drawing follow the higher numbers of both.
  engine::groupCounters().set(engine::kGroupPartition, 0);
  engine::groupCounters().set(engine::kGroupSpot, 0);
  runHooks(initHooks());
  // The control setup runs only when the settings were read. A failed read skips it.
  if (!IO_ReadIniFile(plan.doc())) {
    diag::Com_ErrorLog("IO_InitFileRead IO_ReadIniFile FuncFail");
  } else if (!Com_InitCB(plan)) {
    diag::Com_ErrorLog("IO_initFileLoad Com_InitCB FuncFail");
  }
  // The empty drawing with its settings is the unchanged state.
  form.UpdateElmInfo();
  return true;
}

bool loadIntoPlan(cmd::ViewWindowModel& form, const std::string& path, std::string* error) {
  cad::CadControl& plan = form.CBView;
  // The layer flags are reset and the Read layer made current before loading, and reset again
  // after, so the loaded drawing starts from the same layer state.
  engine::Com_ResetLayerFlags(plan);
  engine::Com_SetLayer(plan, engine::layer::Read);
  ui::port().processEvents();
  // The previous lock is kept for a failed load. A successful load always unlocks, even if the
  // plan was locked before.
  bool lock = plan.DrawLock();
  plan.SetDrawLock(true);
  ui::port().progressShow("データ取り込み中です。");
  // The callback updates the progress bar and pumps events so it repaints during a long read. It
  // takes percentages.
  bool ok = plan.doc().LoadFile(path, [](int pct) {
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
  });
  ui::port().progressHide();
  if (!ok) {
    // The reason comes from the document's lastError. The drawing's current content after a failed
    // load is whatever LoadFile left.
    if (error) *error = plan.doc().lastError();
    plan.SetDrawLock(lock);
    return false;
  }
  plan.SetDrawLock(false);
  engine::Com_ResetLayerFlags(plan);
  plan.ZoomFit();
  // Brings the group counters up to the names held by the loaded drawing (see the counter comment
  // in IO_InitFileLoad).
  engine::Din_GetGroupMaxValue(plan.doc());
  return true;
}

bool IO_LoadFile(cmd::ViewWindowModel& form, const std::string& path, std::string* error) {
  if (path.empty()) return false;
  OpenDrawing& od = openDrawing();
  od.folder = folderOf(path);
  od.fileName = fileNameOf(path);
  // The construction name is the last component of the drawing's folder.
  od.construction = lastComponent(od.folder);
  if (!loadIntoPlan(form, path, error)) return false;
  form.setCaption(path);
  // Its result is not checked here: IO_WriteZumenFile shows its own message when it cannot record
  // the drawing.
  IO_WriteZumenFile(form.CBView.doc());
  form.UpdateElmInfo();
  return true;
}

bool IO_WriteZumenFile(const cad::Document& plan) {
  const OpenDrawing& od = openDrawing();
  std::string name = od.drawingName(plan);
  // A drawing with no file yet is recorded under its name: "1F" gives "1F.FDR".
  std::string fileName = od.fileName.empty() ? name + ".FDR" : od.fileName;
  // Two CRLF-ended lines, construction then drawing name, for example "工事A\r\n1F\r\n", encoded to
  // Shift_JIS.
  std::string text = od.construction + "\r\n" + name + "\r\n";
  auto sj = cad::utf8ToSjis(text);
  // A name Shift_JIS cannot hold would leave the list naming the previous drawing: say so.
  if (!sj || !cad::isSjisRepresentable(od.folder) || !cad::isSjisRepresentable(fileName)) {
    diag::Com_ErrorLog("IO_WriteZumenFile " + std::string(kZumenFile) + " MethodFail");
    ui::MsgBox("図面名またはフォルダ名に Shift_JIS で表せない文字が含まれているため、" + std::string(kZumenFile) +
                   " と前回図面の記録を更新できませんでした。\n" + withSlash(od.folder) + fileName,
               ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return false;
  }
  std::string err;
  // Written whole or not at all. On failure the message shows the reason, and the last-folder and
  // last-file keys are still written below.
  bool ok = cad::atomicWriteFile(*findFile(programFolder(), kZumenFile), *sj, err);
  if (!ok) {
    diag::Com_ErrorLog("IO_WriteZumenFile " + std::string(kZumenFile) + " MethodFail");
    ui::MsgBox(std::string(kZumenFile) + " を書き込めませんでした。\n" + err, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
  }
  std::string sys = *findFile(systemFolder(), kSystemFolderIni);
  // The write is placed before "&& ok" so it runs even after an earlier failure. ok stays false if
  // any of the three writes failed.
  ok = profileWriteRaw(sys, kLastSection, kLastFolderKey, od.folder) && ok;
  ok = profileWriteRaw(sys, kLastSection, kLastFileKey, fileName) && ok;
  return ok;
}

// Prepares a new unnamed drawing in the remembered last folder. The header's construction must be
// empty or equal that folder, and its file name must be empty; otherwise the function logs and
// returns false.
bool IO_ReadCmdLine(cmd::ViewWindowModel& form) {
  std::string sys = *findFile(systemFolder(), kSystemFolderIni);
  std::string folder = profileRead(sys, kLastSection, kLastFolderKey);
  OpenDrawing& od = openDrawing();
  od.folder = folder;
  cad::Document& doc = form.CBView.doc();
  std::string cons = doc.GetUserAreaStr(ua::FDR_SYSTEM_CONSTRUCTION);
  if (!cons.empty() && cons != folder) {
    diag::Com_ErrorLog("IO_ReadCmdLine CommandLine FDR_SYSTEM_CONSTRUCTION NotEqual");
    return false;
  }
  // The header shows the folder only: a long one is cut at a character boundary to its field.
  if (cons.empty() && !setHeaderText(doc, ua::FDR_SYSTEM_CONSTRUCTION, cad::fitSjis(folder, ua::kConstructionBytes - 1))) {
    diag::Com_ErrorLog("IO_ReadCmdLine SetUserAreaStr(FDR_SYSTEM_CONSTRUCTION) MethodFail");
    return false;
  }
  // The drawing has no file yet, so IO_WriteZumenFile and drawingSavePath treat it as unnamed.
  od.fileName.clear();
  if (!doc.GetUserAreaStr(ua::FDR_SYSTEM_FILENAME).empty()) {
    diag::Com_ErrorLog("IO_ReadCmdLine CommandLine FDR_SYSTEM_FILENAME NotEqual");
    return false;
  }
  doc.SetUserAreaStr(ua::FDR_SYSTEM_FILENAME, "");
  od.construction = lastComponent(folder);
  if (!engine::Com_SetLayer(form.CBView, engine::layer::Read)) {
    diag::Com_ErrorLog("IO_ReadCmdLine Com_SetLayer FuncFail");
    return false;
  }
  return false;
}

// A DataVersion above 2500 counts as the current header layout; 2500 itself does not.
bool IO_IsCurrentLayout(const cad::Document& plan) { return plan.DataVersion() > 2500; }

// Takes the text between the last '/' and the last '.' after it. "/a/b/1F.FDR" gives "1F",
// "/a.b/c" gives "c" (that dot lies before the name), and "x" gives "x".
bool IO_SetFileNameKey(cad::Document& plan, const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = path.find_last_of('.');
  size_t end = dot == std::string::npos || dot < start ? path.size() : dot;
  // The key only names the drawing for display and as a fallback (the open drawing keeps its own
  // path): a name longer than its field is cut at a character boundary, never written past it.
  return setHeaderText(plan, ua::FDR_SYSTEM_FILENAME, cad::fitSjis(path.substr(start, end - start), ua::kFileNameBytes - 1));
}

namespace {

// Limits of values carried over from an older drawing.
constexpr double kMinScale = 1e-5, kMaxScale = 1e5;
constexpr double kMaxRoomHeight = 1e6;

// Colour index of the older layout -> Windows RGB value (red in the low byte).
int32_t oldColor(int16_t idx) {
  static const int32_t table[16] = {0,        192,      10485760, 12583104, 49152,    12632064, 49344,    13421772,
                                    12632256, 255,      16711680, 16711935, 3329330,  16776960, 65535,    16777215};
  return idx >= 1 && idx <= 15 ? table[idx] : 0;
}

}  // namespace

// Every old field is read first, from its old offset. The new block is built separately and
// replaces the user area only at the end, so a failure before that leaves the plan's header
// unchanged. A negative DataVersion is refused before anything is shown.
bool IO_ConvertOldLayout(cad::Document& plan) {
  if (plan.DataVersion() < 0) return false;
  ui::MsgBox("図面のデータを変更するため、元のアプリケーションで不都合が起きる場合があります。");
  // Old 16-bit fields lie two bytes apart, so col[k] is read at byte offset 2k.
  auto i16 = [&](int off) { return plan.GetUserAreaInt(off); };
  int16_t col[7];
  for (int k = 0; k < 7; ++k) col[k] = i16(2 * k);
  int16_t lt14 = i16(14), lt16 = i16(16), lw20 = i16(20), lw22 = i16(22);
  int16_t dec[4] = {i16(26), i16(28), i16(30), i16(32)};
  double scaleRecip = plan.GetUserAreaDouble(34);
  std::string construction = plan.GetUserAreaStr(50);
  std::string name = plan.GetUserAreaStr(90);
  double height = plan.GetUserAreaDouble(130);
  double hatchAngle = plan.GetUserAreaDouble(138);
  std::string hatchWord = plan.GetUserAreaStr(146);
  std::string hatchName = plan.GetUserAreaStr(154);
  std::string memo = plan.GetUserAreaStr(164);
  int16_t mode = i16(250);

  // Found without regard to letter case. Without the file the conversion stops and nothing has
  // been written.
  std::string ini = existingFile(programFolder(), "system.ini");
  if (ini.empty()) {
    ui::MsgBox("図面情報を保存している「system.ini」が見付かりません。図面情報の取得に失敗しました。");
    return false;
  }
  ProfileFile prof;
  prof.load(ini);
  auto key = [&](int k) { return prof.read("System", std::to_string(k)); };
  // A key that is missing or out of lo..hi gives def.
  auto number = [&](int k, long long def, long long lo, long long hi) {
    auto n = iniNumber(key(k), lo, hi);
    return n ? *n : def;
  };

  std::vector<uint8_t> ua;
  auto setI = [&](int off, int16_t v) { cad::ByteBlock::setInt(ua, off, v); };
  auto setL = [&](int off, int32_t v) { cad::ByteBlock::setLong(ua, off, v); };
  setL(0, oldColor(col[3]));
  setL(4, oldColor(col[4]));
  setL(8, oldColor(col[5]));
  setL(12, oldColor(col[6]));
  setL(16, int32_t(number(4, 16777215, INT32_MIN, INT32_MAX)));
  setL(20, oldColor(col[0]));
  // Each old value is copied to two places in the new layout.
  setI(24, lt14); setI(28, lt14);
  setI(26, lw20); setI(30, lw20);
  setL(32, oldColor(col[1]));
  setI(36, lt16); setI(40, lt16);
  setI(38, lw22); setI(42, lw22);
  setL(44, oldColor(col[2]));
  for (int off : {48, 50, 52, 54}) setI(off, 0);
  cad::ByteBlock::setStr(ua, 56, hatchName);
  // "粗い" gives 0 and "普通" gives 1. Any other word, the empty one included, gives 2.
  setI(88, hatchWord == "粗い" ? 0 : hatchWord == "普通" ? 1 : 2);
  double a = std::nearbyint(hatchAngle);  // halves to the even neighbour
  // 360 or more, or a value that is not finite, gives 0. Otherwise the rounded angle is clamped to
  // the int16 range: 45.5 gives 46, 44.5 gives 44, and −40000 gives −32768.
  setI(90, hatchAngle >= 360 || !std::isfinite(a) ? 0 : int16_t(std::clamp(a, -32768.0, 32767.0)));
  // Keys of "system.ini" with their places and defaults, as a new drawing takes them.
  for (const NumberedKey& k : numberedKeys()) {
    // Only keys 23 to 74 and 79 to 93 are taken. Keys 75 to 78 and all keys outside these ranges
    // keep what the block holds.
    bool wanted = (k.key >= 23 && k.key <= 74) || (k.key >= 79 && k.key <= 83) || (k.key >= 84 && k.key <= 93);
    if (!wanted) continue;
    // Keys 23 and 38 start from "0" in a converted drawing instead of their usual default.
    std::string def = (k.key == 23 || k.key == 38) ? "0" : k.def;
    std::string v = key(k.key);
    switch (k.type) {
      case IniType::Long: {
        auto n = iniNumber(v, INT32_MIN, INT32_MAX);
        setL(k.offset, int32_t(n ? *n : std::atoll(def.c_str())));
        break;
      }
      case IniType::Int: {
        auto n = iniNumber(v, INT16_MIN, INT16_MAX);
        setI(k.offset, int16_t(n ? *n : std::atoi(def.c_str())));
        break;
      }
      // Text is used only when it is non-empty, Shift_JIS can hold it and it fits its field with
      // the terminator. Otherwise the default is used.
      case IniType::Text: {
        int len = cad::sjisLength(v);
        cad::ByteBlock::setStr(ua, k.offset, !v.empty() && len >= 0 && len + 1 <= k.bytes ? v : def);
        break;
      }
    }
  }
  for (int k = 0; k < 4; ++k) setI(330 + 2 * k, dec[k]);
  // A stored reciprocal near zero (|x| < 0.0001) is replaced by the draw area's scale. A
  // reciprocal of 100 gives a scale of 0.01.
  double s = std::abs(scaleRecip) < 0.0001 ? plan.drawArea().scale : scaleRecip;
  double scale = s != 0 ? 1.0 / s : 1.0;
  // Values carried over from an old file are checked: a broken one takes the default.
  if (!std::isfinite(scale) || std::abs(scale) < kMinScale || std::abs(scale) > kMaxScale) {
    diag::Com_ErrorLog("IO_ConvertOldLayout FDR_SYSTEM_SCALE OutOfRange");
    scale = 1.0;
  }
  if (!std::isfinite(height) || height < 0 || height > kMaxRoomHeight) {
    diag::Com_ErrorLog("IO_ConvertOldLayout FDR_SYSTEM_ROOMHEIGHT OutOfRange");
    height = 0;
  }
  cad::ByteBlock::setDouble(ua, ua::FDR_SYSTEM_SCALE, scale);
  cad::ByteBlock::setDouble(ua, ua::FDR_SYSTEM_ROOMHEIGHT, height);
  // Bytes are dropped from the end until the text fits its field with the terminator. Text that is
  // not valid UTF-8 is stored empty.
  auto setText = [&](int off, const std::string& t, int bytes) {
    std::string v = t;
    while (cad::sjisLength(v) + 1 > bytes && !v.empty()) v.pop_back();  // never into the next field
    cad::ByteBlock::setStr(ua, off, cad::isValidUtf8(v) ? v : std::string());
  };
  setText(ua::FDR_SYSTEM_CONSTRUCTION, construction, ua::kConstructionBytes);
  setText(ua::FDR_SYSTEM_FILENAME, name, ua::kFileNameBytes);
  setI(ua::FDR_SYSTEM_MODE, mode);
  setText(ua::FDR_SYSTEM_MEMO, memo, ua::kMemoBytes);
  // Takes key 95 of "system.ini", or 0 when it is missing or not a number.
  setL(2798, int32_t(number(95, 0, INT32_MIN, INT32_MAX)));
  // The old layout ends before the named keys (2900 on): whatever the file holds there stays, and
  // what it does not reach is taken from "System.Ini" as a new drawing takes it.
  const std::vector<uint8_t>& old = plan.userArea();
  if (old.size() > size_t(ua::kDefaultHatchAngle)) {
    if (ua.size() < old.size()) ua.resize(old.size(), 0);
    std::copy(old.begin() + ua::kDefaultHatchAngle, old.end(), ua.begin() + ua::kDefaultHatchAngle);
  }
  // The old block's size is passed on, so readNamedKeysInto fills from "System.Ini" only what the
  // file did not reach.
  const int covered = int(old.size());
  if (!plan.setUserAreaBytes(std::move(ua))) return false;
  readNamedKeysInto(prof, plan, covered);
  return true;
}

// Builds the standard name of each layer number from the fixed layers and warns once if any
// differs. Every layer is then reset: fixed ones take their standard name, the others a blank one.
// The result is always true.
bool Din_RepairLayerNames(cad::CadControl& view) {
  cad::Document& doc = view.doc();
  int count = 0;
  const engine::FixedLayer* fixed = engine::fixedLayers(&count);
  std::vector<const char*> standard(cad::kLayerCount, nullptr);
  for (int i = 0; i < count; ++i) standard[size_t(fixed[i].no)] = fixed[i].name;
  bool differs = false;
  for (int n = 0; n < cad::kLayerCount; ++n)
    if (standard[size_t(n)] && doc.layer(n).name != standard[size_t(n)]) differs = true;
  if (differs) ui::MsgBox("図面の画層名を変更するため、元のアプリケーションで不都合が起きる場合があります。");
  for (int n = 0; n < cad::kLayerCount; ++n) {
    if (standard[size_t(n)]) doc.SetLayerNoInfo(n, standard[size_t(n)], false, true, false);
    else doc.SetLayerNoInfo(n, "", false, false, false);
  }
  return true;
}

// The before-save hooks run first, in name order, so whatever they put into the document is saved
// with it.
bool saveDrawingFile(cmd::ViewWindowModel& form, const std::string& path) {
  for (const auto& [name, hook] : beforeSaveHooks())
    if (hook) hook(form);
  removeSaveLeftovers(path);
  ui::port().progressShow("データ保存中です。");
  cad::Document& doc = form.CBView.doc();
  bool ok = doc.SaveFile(path, [](int pct) {
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
  });
  ui::port().progressHide();
  // A failed save shows the path and the document's reason and returns false. The drawing keeps
  // counting as changed.
  if (!ok) {
    ui::MsgBox(path + " の保存に失敗しました。\n" + doc.lastError(), ui::Buttons::Ok, {}, ui::Icon::Critical);
    return false;
  }
  // What was saved is the unchanged state: opening another drawing now asks nothing.
  form.UpdateElmInfo();
  // The saved hooks run only after a successful save, and after UpdateElmInfo, so they see the
  // saved state as the unchanged one.
  runHooks(savedHooks());
  return true;
}

std::optional<std::string> chooseDrawingSavePath(ui::FileRequest req) {
  SaveRequest r;
  r.file = std::move(req);
  r.extensions = {".fdr"};
  // A file name that Shift_JIS cannot hold is refused at choice time, because IO_WriteZumenFile
  // could not record it later.
  r.accept = [](const std::string& path) {
    if (cad::isSjisRepresentable(fileNameOf(path))) return true;
    ui::MsgBox("ファイル名に使用できない文字が含まれています。\n" + fileNameOf(path), ui::Buttons::Ok, {},
               ui::Icon::Exclamation);
    return false;
  };
  // The open drawing saved over its own file is no replacement of another file.
  r.replacesOwn = [](const std::string& path) {
    // A drawing without a file has nothing of its own to replace, so every existing file counts as
    // another file.
    const OpenDrawing& od = openDrawing();
    return !od.fileName.empty() && sameFile(path, od.path());
  };
  return chooseSavePath(std::move(r));
}

std::optional<std::string> drawingSavePath() {
  OpenDrawing& od = openDrawing();
  // A drawing that already has a folder and a file is saved there without asking. Otherwise the
  // dialog opens at the remembered folder and name.
  if (!od.folder.empty() && !od.fileName.empty()) return od.path();
  // Nothing is written into the working folder: without a remembered place the user chooses one.
  ui::FileRequest req;
  req.title = "保存先の指定";
  req.directory = od.folder;
  req.fileName = od.fileName;
  req.filter = "図面ファイル(*.fdr) (*.fdr *.FDR)";
  return chooseDrawingSavePath(req);
}

}  // namespace document
