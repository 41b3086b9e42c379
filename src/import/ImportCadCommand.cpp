/*
 * Drives the dialog and the command that build a new plan from a CAD drawing. ImportCadDialog
 * holds a drawing, owned or borrowed, and offers its attributes in four pickers. It keeps the
 * user's wanted entries per list across drawings, and recomputes the passing wall lines for the
 * preview whenever the filter changes. On convert it runs findRegions and lists the kept and the
 * dropped regions, which clicks and buttons then drop and restore. Settings go to a profile
 * section under the keys 0 to 16. clsCmdImportCADFile::Execute chains folder and file choice, this
 * dialog and the floor choice, then buildPlan under a progress window and finishImport.
 */
#include "import/ImportCadCommand.h"
#include "import/ImportRcCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "document/lifecycle/FileDataDialog.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/LifecycleCommands.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/settings/Folders.h"
#include "document/settings/MasterFile.h"
#include "document/settings/Profile.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"
#include "import/FilterLists.h"

namespace import {

namespace {

// Splits at commas and trims spaces at both ends; items of spaces only are dropped, so "1, ,2"
// gives {"1", "2"} and an empty string gives nothing.
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::string item;
  std::istringstream is(s);
  while (std::getline(is, item, ',')) {
    const size_t a = item.find_first_not_of(' '), b = item.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(item.substr(a, b - a + 1));
  }
  return out;
}

// An empty field or range part reads as 0 and is accepted; anything else must parse in full.
bool toDouble(const std::string& s, double& v) {
  if (s.empty()) {
    v = 0;
    return true;
  }
  return importNumber(s, v);
}

constexpr const char* kCadSection = "frmCmdImportCADFile";
constexpr const char* kLists[] = {"lstCol", "lstTyp", "lstThk", "lstLay"};
constexpr const char* kPickers[] = {"cmbSelColor", "cmbSelTyp", "cmbSelThk", "cmbSelLay"};
constexpr const char* kChecks[] = {"　線色", "　線種", "　線太", "　画層"};
// The number fields of keys "8" … "16" ("9" and "10" have no field here and are kept as read).
constexpr const char* kCadNumbers[] = {"imMinLength",          "",
                                       "",                     "imnHeightMinAreaSize",
                                       "imnHeightMaxAreaSize", "imnWidthMinAreaSize",
                                       "imnWidthMaxAreaSize",  "imnMinWidth",
                                       "imnMaxGap"};
// Nine fields, read and written under the keys 8 to 16.
constexpr int kCadNumberCount = int(std::size(kCadNumbers));

// e.g. list 2 gives "chkUse(2)"; indexed("cmdAdd", 0) gives "cmdAdd(0)".
std::string checkName(int k) { return "chkUse(" + std::to_string(k) + ")"; }
std::string indexed(const char* name, int k) { return std::string(name) + "(" + std::to_string(k) + ")"; }
// The list k of a button "cmdAdd(k)" or "cmdDel(k)"; -1 for any other button.
int listOfButton(const std::string& button, const char* name) {
  for (int k = 0; k < kFilterLists; ++k)
    if (button == indexed(name, k)) return k;
  return -1;
}

// %.15g keeps up to 15 significant digits without trailing zeros, so 400 prints "400" and 1000000
// prints "1000000".
std::string numberText(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The area is divided by 1e6 before printing: an outline of 3000 by 4000 units, area 1.2e7, shows
// as "12.00㎡".
std::string squareMetres(double units2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f㎡", units2 / 1e6);
  return buf;
}

std::string coordinate(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// entries() returns this by reference for a list index out of range, so it needs static storage.
const std::vector<std::string> kNoEntries;

}  // namespace

std::string importSettingsFile() { return document::programFolder() + document::kFormData; }

// The file chooser opens in the folder of the current file; with no current file the directory is
// left empty.
std::optional<std::string> askAnotherFile(ui::UiPort& ui, const std::string& current, const std::string& filter) {
  ui::FileRequest req;
  req.title = "開く";
  req.directory = current.empty() ? std::string() : std::filesystem::path(current).parent_path().string();
  req.filter = filter;
  return ui.file(req);
}

// Besides the full-string parse, isfinite rejects "inf" and "nan", which from_chars accepts.
bool importNumber(const std::string& s, double& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return !s.empty() && ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

void ImportCadDialog::restoreSettings() {
  const std::string file = importSettingsFile();
  auto key = [&](int k) { return document::profileRead(file, kCadSection, std::to_string(k)); };
  for (int k = 0; k < kFilterLists; ++k) setValue(checkName(k), key(k) == "1" ? "1" : "0");
  for (int k = 0; k < kFilterLists; ++k) {
    wanted_[size_t(k)].clear();
    for (const std::string& saved : splitList(key(4 + k))) wanted_[size_t(k)].push_back(entryFromSaved(k, saved));
  }
  for (int k = 0; k < kCadNumberCount; ++k) {
    double v = 0;
    // Keys whose field name is empty (9 and 10) are skipped. A saved value that is not a finite
    // non-negative number, such as "-5", sets the field to "0".
    const std::string saved = key(8 + k);
    // A field never saved keeps its default.
    if (*kCadNumbers[k] && !(saved.empty() && !value(kCadNumbers[k]).empty()))
      setValue(kCadNumbers[k], importNumber(saved, v) && v >= 0 ? saved : "0");
  }
  // Runs after the check boxes are set, so pickers, lists and their buttons follow them.
  enableLists();
}

// Each wanted entry is shown in the spelling the picker offers, and at most once; wanted entries
// the drawing does not offer stay in wanted_ and come back with a drawing that has them. The
// pickers must already be filled.
void ImportCadDialog::showWantedEntries() {
  // The wanted entries the drawing offers, in their order.
  for (int k = 0; k < kFilterLists; ++k) {
    ui::DialogField* list = field(kLists[k]);
    list->items.clear();
    for (const std::string& entry : wanted_[size_t(k)]) {
      for (const std::string& offered : field(kPickers[k])->items)
        if (sameEntry(offered, entry) &&
            std::none_of(list->items.begin(), list->items.end(), [&](const std::string& e) { return sameEntry(e, entry); }))
          list->items.push_back(offered);
    }
    list->value = list->items.empty() ? "" : list->items.front();
  }
}

// Writes what the lists show, not wanted_, under the same keys restoreSettings reads.
void ImportCadDialog::saveSettings() const {
  const std::string file = importSettingsFile();
  bool ok = true;
  // The write is evaluated before "&& ok", so one failed write does not skip the later ones; a
  // single log line follows at the end.
  auto put = [&](int k, const std::string& v) { ok = document::profileWriteRaw(file, kCadSection, std::to_string(k), v) && ok; };
  for (int k = 0; k < kFilterLists; ++k) put(k, checked(checkName(k)) ? "1" : "0");
  for (int k = 0; k < kFilterLists; ++k) {
    std::string joined;
    for (const std::string& e : entries(k)) joined += (joined.empty() ? "" : ",") + savedEntry(k, e);
    put(4 + k, joined);
  }
  for (int k = 0; k < kCadNumberCount; ++k)
    if (*kCadNumbers[k]) put(8 + k, value(kCadNumbers[k]));
  if (!ok) diag::Com_ErrorLog("frmCmdImportCADFile Formdata WriteFail");
}

ImportCadDialog::ImportCadDialog() : ImportCadDialog(std::make_unique<cad::Document>()) {}

// The delegated constructor keeps a reference to *drawing; moving the unique_ptr into owned_
// afterwards does not move the drawing, so drawing_ stays valid.
ImportCadDialog::ImportCadDialog(std::unique_ptr<cad::Document> drawing) : ImportCadDialog(*drawing) {
  owned_ = std::move(drawing);
}

// restoreSettings must run before setDrawing: showWantedEntries, called by setDrawing, matches the
// restored wanted_ against the pickers.
ImportCadDialog::ImportCadDialog(const cad::Document& drawing)
    : ui::DialogModel("frmCmdImportCADFile", "CAD図面取込") {
  using ui::FieldKind;
  addField({"txtFile", "ファイル", FieldKind::Label, "", {}, "", true, true, 0});
  for (int k = 0; k < kFilterLists; ++k) {
    addField({checkName(k), kChecks[k], FieldKind::Check, "0", {}, "", true, true, 0});
    addField({kPickers[k], kChecks[k], FieldKind::Combo, "", {}, "", true, true, 0});
    addField({kLists[k], kChecks[k], FieldKind::List, "", {}, "", true, true, 0});
  }
  addField({"imMinLength", "最小長さ", FieldKind::Number, "0", {}, "", true, true, 0});
  addField({"txtRange", "範囲設定", FieldKind::Text, "", {}, "", true, true, 0});
  // Until settings are saved the size limits take every room.
  const std::string sizeMin = numberText(kDefaultSizeMin), sizeMax = numberText(kDefaultSizeMax);
  addField({"imnWidthMinAreaSize", "幅", FieldKind::Number, sizeMin, {}, "", true, true, 0});
  addField({"imnWidthMaxAreaSize", "幅～", FieldKind::Number, sizeMax, {}, "", true, true, 0});
  addField({"imnHeightMinAreaSize", "高さ", FieldKind::Number, sizeMin, {}, "", true, true, 0});
  addField({"imnHeightMaxAreaSize", "高さ～", FieldKind::Number, sizeMax, {}, "", true, true, 0});
  addField({"imnMinWidth", "最小幅", FieldKind::Number, numberText(kDefaultMinWidth), {}, "", true, true, 0});
  addField({"imnMaxGap", "開口を閉じる幅", FieldKind::Number, numberText(kDefaultMaxGap), {}, "", true, true, 0});
  addField({"lstRegions", "領域", FieldKind::List, "", {}, "", true, true, 0});
  addField({"txtPick", "点", FieldKind::Text, "", {}, "", true, true, 0});
  addButton({"cmdFile", "ファイル...", 6, false, false, true, true});
  for (int k = 0; k < kFilterLists; ++k) {
    addButton({indexed("cmdAdd", k), "追加", 10 + k, false, false, true, true});
    addButton({indexed("cmdDel", k), "削除", 20 + k, false, false, true, true});
  }
  addButton({"cmdRedraw", "再表示", 7, false, false, true, true});
  addButton({"cmdRef", "参照", 4, false, false, true, true});
  addButton({"cmdRange", "範囲設定", 5, false, false, true, true});
  addButton({"cmdConvert", "変換", 2, false, false, true, true});
  addButton({"cmdDrop", "除外", 3, false, false, false, true});
  addButton({"cmdRestore", "戻す", 8, false, false, false, true});
  addButton({"cmdOK", "確定", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
  restoreSettings();
  setDrawing(&drawing);
}

// Pickers are filled from the offer before showWantedEntries matches against them; the preview
// lines are then recomputed for the new drawing.
void ImportCadDialog::setDrawing(const cad::Document* d) {
  drawing_ = d;
  ++drawingsShown_;
  const auto offer = filterOffer(*d);
  for (int k = 0; k < kFilterLists; ++k) {
    ui::DialogField* picker = field(kPickers[k]);
    picker->items = offer[size_t(k)];
    picker->value = picker->items.empty() ? "" : picker->items.front();
  }
  showWantedEntries();
  // The regions of another drawing are gone with it.
  found_.clear(), labels_.clear(), dropped_.clear(), why_.clear(), last_ = Regions{};
  pick_ = Pick::None;
  // Converting is possible only when the drawing has elements.
  setEnabled("cmdConvert", d->elementCount() > 0);
  findPassing(nullptr);
  listRegions();
}

// The reader runs under a busy cursor, and an exception it throws becomes the error text. On
// failure the error is logged with logTag and shown, and null is returned, so the caller keeps the
// drawing it has.
std::unique_ptr<cad::Document> readForDialog(const std::string& path, DrawingReader read, const std::string& logTag,
                                             ui::UiPort& ui) {
  auto doc = std::make_unique<cad::Document>();
  std::string error;
  bool loaded = false;
  {
    ui::BusyCursor busy;
    try {
      loaded = read(path, *doc, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (loaded) return doc;
  diag::Com_ErrorLog(logTag + " " + error);
  std::string told = "ファイルの読み込みに失敗しました。";
  if (error.rfind(told, 0) == 0) told = error;  // the reason follows these words already
  else if (!error.empty()) told += "\n" + error;
  ui.message({told, "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
  return nullptr;
}

bool ImportCadDialog::loadFile(const std::string& path, ui::UiPort& ui) {
  // Read beside the drawing shown, which stays when the file cannot be read.
  std::unique_ptr<cad::Document> doc = readForDialog(path, loadCadDrawing, "frmCmdImportCADFile SetFileName", ui);
  if (!doc) return false;
  // setDrawing must follow at once: drawing_ still points at the released drawing until it runs.
  owned_ = std::move(doc);
  path_ = path;
  setValue("txtFile", path);
  setDrawing(owned_.get());
  return true;
}

const char* ImportCadDialog::listName(int k) { return kLists[k]; }
const char* ImportCadDialog::pickerName(int k) { return kPickers[k]; }

// A list index out of range gives the empty list instead of a field lookup.
const std::vector<std::string>& ImportCadDialog::entries(int k) const {
  const ui::DialogField* f = k >= 0 && k < kFilterLists ? field(kLists[k]) : nullptr;
  return f ? f->items : kNoEntries;
}

// The colour index of a colour entry, or -1 when it does not read as one: "color:4" gives 3.
int ImportCadDialog::entryColor(const std::string& entry) {
  WallFilter f;
  return applyEntries(0, {entry}, f) ? f.colors.front() : -1;
}

// Only an entry the picker offers can be added, matched without regard to case, and it is stored
// in the picker's spelling; an entry already listed is refused. It also joins wanted_, so it
// survives a change of drawing.
bool ImportCadDialog::addEntry(int k, const std::string& entry) {
  if (k < 0 || k >= kFilterLists) return false;
  ui::DialogField* list = field(kLists[k]);
  const auto& offered = field(kPickers[k])->items;
  auto it = std::find_if(offered.begin(), offered.end(), [&](const std::string& o) { return sameEntry(o, entry); });
  if (it == offered.end() ||
      std::any_of(list->items.begin(), list->items.end(), [&](const std::string& e) { return sameEntry(e, entry); }))
    return false;
  list->items.push_back(*it);
  list->value = *it;
  auto& wanted = wanted_[size_t(k)];
  if (std::none_of(wanted.begin(), wanted.end(), [&](const std::string& e) { return sameEntry(e, entry); }))
    wanted.push_back(*it);
  findPassing(nullptr);
  notifyChanged();
  return true;
}

// Every case-insensitive match leaves wanted_, so the entry does not come back with another
// drawing.
bool ImportCadDialog::removeEntry(int k, const std::string& entry) {
  if (k < 0 || k >= kFilterLists) return false;
  ui::DialogField* list = field(kLists[k]);
  auto it = std::find_if(list->items.begin(), list->items.end(), [&](const std::string& e) { return sameEntry(e, entry); });
  if (it == list->items.end()) return false;
  auto& wanted = wanted_[size_t(k)];
  std::erase_if(wanted, [&](const std::string& e) { return sameEntry(e, entry); });
  // The entry after it is selected next, so that pressing "削除" again goes on down the list.
  it = list->items.erase(it);
  // Removing the last entry selects the new last one; an emptied list selects nothing.
  list->value = it != list->items.end() ? *it : list->items.empty() ? "" : list->items.back();
  findPassing(nullptr);
  notifyChanged();
  return true;
}

void ImportCadDialog::enableLists() {
  for (int k = 0; k < kFilterLists; ++k) {
    const bool on = checked(checkName(k));
    for (const std::string& n : {std::string(kPickers[k]), std::string(kLists[k]), indexed("cmdAdd", k), indexed("cmdDel", k)})
      setEnabled(n, on);
  }
}

// When the filter does not read, passing_ keeps its previous lines, and the reason is handed back
// only when `why` is given.
bool ImportCadDialog::findPassing(std::string* why) {
  WallFilter f;
  std::string reason;
  if (!readFilter(f, reason)) {
    if (why) *why = reason;
    return false;
  }
  passing_ = wallLines(*drawing_, f);
  return true;
}

// Cancels any pick in progress and tells the user why the filter does not read.
bool ImportCadDialog::redraw(ui::UiPort& ui) {
  pick_ = Pick::None;
  std::string why;
  const bool ok = findPassing(&why);
  if (!ok) ui.message({why, "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
  notifyChanged();
  return ok;
}

void ImportCadDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  // A list switched on or off changes the lines that pass.
  if (f.name.rfind("chkUse(", 0) == 0) {
    enableLists();
    findPassing(nullptr);
    notifyChanged();
  }
  // Choosing a region in the list only needs the preview redrawn.
  if (f.name == "lstRegions") notifyChanged();
}

// Starts from a default WallFilter, so an unchecked list stays empty and does not filter. Blank
// number fields read as 0, and negative ones are refused.
bool ImportCadDialog::readFilter(WallFilter& f, std::string& why) const {
  f = WallFilter{};
  for (int k = 0; k < kFilterLists; ++k)
    if (checked(checkName(k)) && !applyEntries(k, entries(k), f)) {
      why = "選択条件に使えない項目があります。";
      return false;
    }
  struct Num {
    const char* name;
    double* v;
  };
  for (Num n : {Num{"imMinLength", &f.minLength}, Num{"imnMinWidth", &f.minWidth}, Num{"imnMaxGap", &f.maxGap}, Num{"imnWidthMinAreaSize", &f.widthMin},
                Num{"imnWidthMaxAreaSize", &f.widthMax}, Num{"imnHeightMinAreaSize", &f.heightMin},
                Num{"imnHeightMaxAreaSize", &f.heightMax}})
    if (!toDouble(value(n.name), *n.v) || *n.v < 0) {
      why = "数値を入力してください。";
      return false;
    }
  const std::vector<std::string> range = splitList(value("txtRange"));
  // A range needs exactly four numbers; "0,0,5,100" reads, but spans only 5 in x and so sets no
  // window.
  if (!range.empty()) {
    double r[4];
    if (range.size() != 4 || !toDouble(range[0], r[0]) || !toDouble(range[1], r[1]) || !toDouble(range[2], r[2]) ||
        !toDouble(range[3], r[3])) {
      why = "範囲は X1,Y1,X2,Y2 で指定してください。";
      return false;
    }
    // A range counts as set when it is wider than 10.
    if (std::abs(r[0] - r[2]) > 10) {
      f.useWindow = true;
      f.wx1 = r[0], f.wy1 = r[1], f.wx2 = r[2], f.wy2 = r[3];
    }
  }
  return true;
}

// entryRegion_ maps each list entry to a found_ index: kept regions first in found order, then
// dropped ones. With found_ 0..3 and 1 dropped, the entries map to 0, 2, 3, then 1. regions_ holds
// the kept outlines in that same order for GetAreaData and dropRegion. A `select` that no entry
// maps to selects the first entry.
void ImportCadDialog::listRegions(int select) {
  regions_.clear();
  entryRegion_.clear();
  for (size_t i = 0; i < found_.size(); ++i)
    if (!dropped_[i]) regions_.push_back(found_[i]), entryRegion_.push_back(int(i));
  for (size_t i = 0; i < found_.size(); ++i)
    if (dropped_[i]) entryRegion_.push_back(int(i));
  setEnabled("cmdOK", !regions_.empty());
  ui::DialogField* l = field("lstRegions");
  l->items.clear();
  for (size_t i = 0; i < regions_.size(); ++i)
    l->items.push_back(std::to_string(i + 1) + ": " + squareMetres(outlineArea(regions_[i])));
  for (size_t i = 0; i < found_.size(); ++i)
    if (dropped_[i])
      l->items.push_back("除外: " + squareMetres(outlineArea(found_[i])) + " " + (why_[i].empty() ? "指定" : why_[i]));
  auto at = std::find(entryRegion_.begin(), entryRegion_.end(), select);
  l->value = l->items.empty() ? "" : l->items[at == entryRegion_.end() ? 0 : size_t(at - entryRegion_.begin())];
  setEnabled("cmdDrop", !regions_.empty());
  setEnabled("cmdRestore", regions_.size() < found_.size());
  notifyChanged();
}

// Maps the selected entry's text back to its found_ index through entryRegion_; -1 when no entry
// matches.
int ImportCadDialog::selectedRegion() const {
  const auto& items = field("lstRegions")->items;
  auto it = std::find(items.begin(), items.end(), value("lstRegions"));
  return it == items.end() ? -1 : entryRegion_[size_t(it - items.begin())];
}

// Runs findRegions under a cancellable progress window; the callback returns false, and so
// cancels, once the user presses cancel.
bool ImportCadDialog::convert(ui::UiPort& ui) {
  WallFilter f;
  std::string why;
  if (!readFilter(f, why)) {
    ui.message({why, "エラー", ui::Buttons::Ok, ui::Icon::Exclamation, 0});
    return false;
  }
  ui::BusyCursor busy;
  ui.progressShowCancellable("領域を抽出しています。");
  Regions found = findRegions(*drawing_, f, [&](int pct) {
    ui.progressUpdate(pct);
    ui.processEvents();
    return !ui.progressCancelled();
  });
  ui.progressHide();
  // A cancelled conversion leaves the regions of the last one.
  if (found.cancelled) return false;
  last_ = std::move(found);
  // The preview shows the lines this conversion took.
  passing_ = wallLines(*drawing_, f);
  // The regions left out are listed and shown too; a click brings one back.
  found_ = last_.outlines;
  // The conversion's rooms come first in found_ and start kept; the regions it left out are
  // appended as dropped, with their reasons as text.
  dropped_.assign(found_.size(), false);
  why_.assign(found_.size(), "");
  for (const DroppedRegion& d : last_.dropped) {
    found_.push_back(d.outline);
    dropped_.push_back(true);
    why_.push_back(dropReasonText(d.reason));
  }
  labels_.clear();
  // labels_ runs parallel to found_, one label point per region.
  for (const auto& outline : found_) labels_.push_back(outlineLabelPoint(outline));
  listRegions();
  // A filter layer the drawing lacks is reported before the empty-result message, and only the
  // first such layer is named.
  if (!last_.unknownLayers.empty()) {
    ui.message({"図面にない画層が指定されています: " + last_.unknownLayers.front(), "エラー", ui::Buttons::Ok,
                ui::Icon::Exclamation, 0});
  } else if (regions_.empty()) {
    ui.message({"条件に合う閉じた領域がありません。", "", ui::Buttons::Ok, ui::Icon::Information, 0});
  }
  return true;
}

// `index` counts kept regions only, in list order.
bool ImportCadDialog::GetAreaData(int index, std::vector<cad::Point2>& pts) const {
  if (index < 0 || index >= int(regions_.size())) return false;
  pts = regions_[size_t(index)];
  return true;
}

// `region` is a found_ index; -1 from regionAt returns false, so button handlers beep. The changed
// region is selected afterwards.
bool ImportCadDialog::setDropped(int region, bool dropped) {
  if (region < 0 || size_t(region) >= found_.size()) return false;
  dropped_[size_t(region)] = dropped;
  listRegions(region);
  return true;
}

bool ImportCadDialog::dropRegion(int index) {
  // The entry `index` of the list: the index-th region not dropped.
  return index >= 0 && index < int(regions_.size()) && setDropped(entryRegion_[size_t(index)], true);
}

// Among equal areas the strict "<" keeps the lower index.
int ImportCadDialog::regionAt(double x, double y, RegionState state) const {
  // The smallest region of that state round the point: the one the user sees under the pointer.
  auto fits = [&](size_t i) {
    switch (state) {
      case RegionState::Kept: return !dropped_[i];
      case RegionState::Dropped: return bool(dropped_[i]);
      case RegionState::DroppedByUser: return dropped_[i] && why_[i].empty();
    }
    return false;
  };
  int best = -1;
  for (size_t i = 0; i < found_.size(); ++i)
    if (fits(i) && cad::PointInPoly(x, y, found_[i]) &&
        (best < 0 || outlineArea(found_[i]) < outlineArea(found_[size_t(best)])))
      best = int(i);
  return best;
}

// Drops the smallest kept region round the point.
bool ImportCadDialog::dropRegionAt(double x, double y) { return setDropped(regionAt(x, y, RegionState::Kept), true); }

bool ImportCadDialog::restoreRegionAt(double x, double y) {
  // Past any kept region inside it.
  return setDropped(regionAt(x, y, RegionState::Dropped), false);
}

bool ImportCadDialog::toggleRegionAt(double x, double y) {
  // A kept region under the pointer goes first, however small a dropped one inside it is: a
  // click in a room drops the room, not a sliver the conversion left out within it.
  if (const int kept = regionAt(x, y, RegionState::Kept); kept >= 0) return setDropped(kept, true);
  // Of the dropped ones, one the user dropped before those the conversion left out, so that a
  // second click brings back the room the first one dropped.
  int back = regionAt(x, y, RegionState::DroppedByUser);
  if (back < 0) back = regionAt(x, y, RegionState::Dropped);
  return setDropped(back, false);
}

// Arrow keys pan by a tenth of the view; zoom sets the half-size to f times the full size. For x
// from 0 to 100, ZoomIn (0.4) gives 10..90 and ZoomOut (0.6) gives -10..110. Up adds to y; any
// other key leaves the box unchanged.
cad::Box previewNavigate(const cad::Box& v, int key) {
  const double w = v.x2 - v.x1, h = v.y2 - v.y1;
  cad::Box out = v;
  auto shift = [&](double dx, double dy) { out.x1 += dx, out.x2 += dx, out.y1 += dy, out.y2 += dy; };
  auto zoom = [&](double f) {
    const double cx = (v.x1 + v.x2) / 2, cy = (v.y1 + v.y2) / 2;
    out.x1 = cx - f * w, out.x2 = cx + f * w, out.y1 = cy - f * h, out.y2 = cy + f * h;
  };
  switch (PreviewKey(key)) {
    case PreviewKey::Left: shift(-w / 10, 0); break;
    case PreviewKey::Right: shift(w / 10, 0); break;
    case PreviewKey::Up: shift(0, h / 10); break;
    case PreviewKey::Down: shift(0, -h / 10); break;
    case PreviewKey::ZoomIn: zoom(0.4); break;
    case PreviewKey::ZoomOut: zoom(0.6); break;
  }
  return out;
}

// The next preview click picks a line whose attributes join the lists.
void ImportCadDialog::startReference() {
  pick_ = Pick::Reference;
  notifyChanged();
}

// Clears the range at once; pressing again while a range is being picked cancels the pick.
void ImportCadDialog::toggleRange() {
  setValue("txtRange", "");
  pick_ = pick_ == Pick::RangeFirst || pick_ == Pick::RangeSecond ? Pick::None : Pick::RangeFirst;
  notifyChanged();
}

// The nearest visible line or polyline segment within `tol`, measured to the foot GetOnPoint
// gives; 0 when none is that close. The first hit may lie exactly at tol, later ones must be
// strictly closer, so ties keep the earlier element.
int32_t ImportCadDialog::lineAt(double x, double y, double tol) const {
  int32_t best = 0;
  double bestDist = tol;
  for (const auto& [no, e] : drawing_->elements()) {
    if ((e.type != cad::ElmType::Line && e.type != cad::ElmType::Poly) || e.pts.size() < 2 || !e.visible) continue;
    for (size_t i = 0; i + 1 < e.pts.size(); ++i) {
      const cad::FootResult f = cad::GetOnPoint(e.pts[i].x, e.pts[i].y, e.pts[i + 1].x, e.pts[i + 1].y, x, y);
      const double d = std::hypot(f.foot.x - x, f.foot.y - y);
      if (d <= bestDist && (best == 0 || d < bestDist)) best = no, bestDist = d;
    }
  }
  return best;
}

bool ImportCadDialog::addAttributesOf(int32_t elementNo) {
  const cad::Element* e = drawing_->DrawElement(elementNo);
  if (!e) return false;
  const cad::Attr& a = e->attr;
  // Each joins its list as "追加" adds it (the pickers offer every attribute of the drawing's lines).
  addEntry(0, "color:" + std::to_string(a.color + 1));
  addEntry(1, lineTypeEntry(a.lineType));
  addEntry(2, std::to_string(a.lineWidth));
  // A layer index outside the layer table adds no layer entry.
  if (a.layer >= 0 && a.layer < cad::kLayerCount) addEntry(3, importLayerName(*drawing_, a.layer));
  // True whenever the element exists, even if addEntry refused every attribute as listed already.
  return true;
}

// A hundredth of the larger side of the extents, at least 0.01: extents of 20000 by 15000 give
// 200. Without valid extents it is 1.
double ImportCadDialog::defaultPickTolerance() const {
  const cad::Box b = drawing_->extents();
  return b.valid() ? std::max({b.x2 - b.x1, b.y2 - b.y1, 1.0}) / 100 : 1.0;
}

// Reference picks a line and stays in that mode when none is hit; RangeFirst keeps the corner;
// RangeSecond writes the range and recomputes the passing lines. With no pick under way the click
// toggles a region.
bool ImportCadDialog::click(double x, double y, double tol) {
  switch (pick_) {
    case Pick::Reference: {
      const int32_t no = lineAt(x, y, tol);
      if (no == 0 || !addAttributesOf(no)) return false;
      pick_ = Pick::None;
      notifyChanged();
      return true;
    }
    case Pick::RangeFirst:
      corner_ = {x, y};
      pick_ = Pick::RangeSecond;
      notifyChanged();
      return true;
    case Pick::RangeSecond:
      setValue("txtRange", coordinate(corner_.x) + "," + coordinate(corner_.y) + "," + coordinate(x) + "," +
                               coordinate(y));
      pick_ = Pick::None;
      findPassing(nullptr);
      notifyChanged();
      return true;
    case Pick::None:
      break;
  }
  return toggleRegionAt(x, y);
}

// Returning true closes the dialog and false keeps it open; any button not handled here, such as
// cancel, closes with ok_ false. takePoint clears txtPick each time, so a point is never used
// twice.
bool ImportCadDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  // The point "txtPick", when given, is the click in the preview the button stands for.
  auto takePoint = [&](double& x, double& y) {
    const std::vector<std::string> pick = splitList(value("txtPick"));
    setValue("txtPick", "");
    return pick.size() == 2 && toDouble(pick[0], x) && toDouble(pick[1], y);
  };
  if (b.name == "cmdConvert") {
    convert(ui);
    return false;
  }
  if (const int k = listOfButton(b.name, "cmdAdd"); k >= 0) {
    if (!addEntry(k, value(kPickers[k]))) ui.beep();
    return false;
  }
  if (const int k = listOfButton(b.name, "cmdDel"); k >= 0) {
    if (!removeEntry(k, value(kLists[k]))) ui.beep();
    return false;
  }
  if (b.name == "cmdRedraw") {
    redraw(ui);
    return false;
  }
  if (b.name == "cmdFile") {
    if (auto chosen = askAnotherFile(ui, path_, kCadFileFilter)) loadFile(*chosen, ui);
    return false;
  }
  if (b.name == "cmdDrop" || b.name == "cmdRestore") {
    const bool drop = b.name == "cmdDrop";
    double x = 0, y = 0;
    bool done = false;
    if (takePoint(x, y)) done = drop ? dropRegionAt(x, y) : restoreRegionAt(x, y);
    else if (const int i = selectedRegion(); i >= 0 && isDropped(size_t(i)) != drop) done = setDropped(i, drop);
    if (!done) ui.beep();
    return false;
  }
  if (b.name == "cmdRef" || b.name == "cmdRange") {
    double x = 0, y = 0;
    const bool at = takePoint(x, y);
    // With a point, cmdRef picks at once. cmdRange with a point while a range is being picked
    // feeds the click without toggling: one press starts the range and takes the first corner, a
    // second press takes the other corner.
    if (b.name == "cmdRef") startReference();
    else if (!at || pick_ == Pick::None) toggleRange();
    if (at && !click(x, y, defaultPickTolerance())) ui.beep();
    return false;
  }
  if (b.name == "cmdOK") {
    // OK needs a kept region; settings are saved only then.
    ok_ = !regions_.empty();
    if (ok_) saveSettings();
    return ok_;
  }
  ok_ = false;
  return true;
}

// Master lines starting with 'C' give the floor names, the text between the first and second tab
// or up to the end: "C\t1F\tx" gives "1F". Lines without a tab are skipped.
ImportCadFloorDialog::ImportCadFloorDialog(const std::vector<std::string>& masterLines)
    : ui::DialogModel("frmCmdImportCADFile2", "階選択") {
  std::vector<std::string> floors;
  for (const std::string& line : masterLines) {
    if (line.empty() || line[0] != 'C') continue;
    const size_t t1 = line.find('\t');
    if (t1 == std::string::npos) continue;
    const size_t t2 = line.find('\t', t1 + 1);
    floors.push_back(line.substr(t1 + 1, t2 == std::string::npos ? std::string::npos : t2 - t1 - 1));
  }
  addField({"cmbStair", "階", ui::FieldKind::Combo, "", floors, "", true, true, 0});
  addButton({"cmdOK", "OK", 1, true, false, false, true});
  addButton({"cmdCancel", "キャンセル", 0, false, true, true, true});
}

void ImportCadFloorDialog::onFieldChanged(ui::DialogField& f, ui::UiPort&) {
  if (f.name == "cmbStair") setEnabled("cmdOK", !f.value.empty());
}

bool ImportCadFloorDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.name == "cmdOK") {
    const std::string v = value("cmbStair");
    // The floor name must be non-empty and at most 17 by sjisLength; a negative length is refused
    // too.
    if (v.empty() || cad::sjisLength(v) < 0 || cad::sjisLength(v) > 17) {
      ui.beep();
      return false;
    }
    ok_ = true;
    return true;
  }
  ok_ = false;
  return true;
}

bool ImportCadFloorDialog::GetStair(std::string& cStair) const {
  if (!ok_) return false;
  cStair = value("cmbStair");
  return true;
}

// Asks to save only when the plan holds more than one element, and stops on cancel. The folder
// must exist; the file request repeats until an existing file is chosen or it is cancelled.
bool beginImport(cmd::ViewWindowModel& form, const std::string& filter, std::string& folder, std::string& path) {
  using document::openDrawing;
  cad::Document& plan = form.CBView.doc();
  if (plan.elementCount() > 1 && document::askToSave(form, true) == document::SaveAnswer::Cancelled) return false;

  // The project folder of the new drawing.
  auto chosenFolder = ui::port().folder("ﾌｫﾙﾀﾞを選択してください。", openDrawing().folder);
  if (!chosenFolder) return false;
  std::error_code ec;
  if (chosenFolder->empty() || !std::filesystem::is_directory(*chosenFolder, ec)) {
    ui::MsgBox("指定フォルダがありません");
    return false;
  }
  folder = *chosenFolder;

  ui::FileRequest req;
  req.title = "開く";
  req.directory = folder;
  req.filter = filter;
  for (;;) {
    auto chosen = ui::port().file(req);
    if (!chosen) return false;
    if (std::filesystem::is_regular_file(*chosen, ec)) {
      path = *chosen;
      return true;
    }
    ui::MsgBox(*chosen + " 指定したファイルは存在しません", ui::Buttons::Ok, "エラー");
  }
}

PlanResult buildWithProgress(const std::function<PlanResult(const Progress&)>& build) {
  ui::BusyCursor busy;
  // The window with its cancel button comes up with the first report, after the underlay is
  // placed (which shows its own window).
  bool shown = false;
  PlanResult res = build([&](int pct) {
    if (!shown) ui::port().progressShowCancellable("部屋を作成しています。");
    shown = true;
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
    return !ui::port().progressCancelled();
  });
  ui::port().progressHide();
  return res;
}

// On success the undo history is cleared and the file-data dialog shown; declining it loads a new
// empty drawing. Otherwise element info is updated and the drawing saved, and the takeoff file is
// written only after a successful save.
void finishImport(cmd::ViewWindowModel& form, const PlanResult& res) {
  if (!res.ok) {
    // Cancelled or failed: the plan is an empty new drawing, nothing is saved.
    if (res.cancelled) ui::MsgBox(res.error, ui::Buttons::Ok, "", ui::Icon::Information);
    else ui::MsgBox(res.error, ui::Buttons::Ok, "エラー");
    return;
  }
  document::clearUndoHistory(form);
  document::FileDataDialog info(form);
  ui::port().dialog(info);
  if (!info.GetDlgRet()) {
    document::IO_InitFileLoad(form);
    return;
  }
  form.UpdateElmInfo();
  if (!document::saveDrawingFile(form, document::openDrawing().path())) return;
  document::writeTakeoffFile(form);
}

// The folder gets a trailing slash, and its last component becomes the construction name; the file
// name is cleared.
void setProjectFolder(const std::string& folder) {
  document::OpenDrawing& od = document::openDrawing();
  od.folder = document::withSlash(folder);
  od.construction = document::lastComponent(od.folder);
  od.fileName.clear();
}

// Returns true even when the user cancels a step. The master file is read from the chosen folder
// before the floor dialog, as the floors come from its lines; the project folder is set only after
// every choice, so cancelling leaves the open drawing's folder as it was.
bool clsCmdImportCADFile::Execute(cmd::ViewWindowModel& form) {
  std::string folder, path;
  if (!beginImport(form, kCadFileFilter, folder, path)) return true;

  // A file that cannot be read is told, and the dialog opens empty to choose another.
  ImportCadDialog dlg;
  dlg.loadFile(path, ui::port());
  ui::port().dialog(dlg);
  if (!dlg.IsOK()) return true;

  document::IO_ReadMasterFile(document::withSlash(folder));
  ImportCadFloorDialog floor(document::masterLines());
  ui::port().dialog(floor);
  std::string stair;
  if (!floor.GetStair(stair)) return true;

  setProjectFolder(folder);
  finishImport(form, buildWithProgress([&](const Progress& p) { return buildPlan(form, dlg.path(), dlg.regions(), stair, p); }));
  return true;
}

// Both the CAD and the structural drawing import commands are added to the table here.
void registerImportCommands(cmd::CommandTable& table) {
  table.add<clsCmdImportCADFile>(kCmdImportCADFile);
  table.add<clsCmdImportRCFile>(kCmdImportRCFile);
}

}  // namespace import
