#pragma once
// Command 48 "CAD図面(&C)...": a new plan from a CAD drawing. The import dialog chooses the wall
// lines and converts them into regions ("変換"); the regions are listed for review and any of
// them can be dropped (by entry or by a point inside it) before "確定"; the floor dialog "階選択"
// chooses the floor; then the plan is built (grey underlay, rooms "Room_#", overlaps settled),
// named in the drawing-data dialog, and saved with its takeoff data file in the project folder.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/CommandTable.h"
#include "engine/ui/DialogModel.h"
#include "import/CadImport.h"
#include "import/FilterLists.h"

namespace import {

inline constexpr int kCmdImportCADFile = 48;
inline constexpr const char* kCadFileFilter =
    "図面ファイル(DXF,JWC,JWW,SFC,P21) (*.DXF *.dxf *.JWC *.jwc *.JWW *.jww *.SFC *.sfc *.P21 *.p21)";

// "Formdata.ini" of the program folder, where the import dialogs keep their settings.
std::string importSettingsFile();
// "ファイル..." of the import dialogs: another file of `filter`, asked in the folder of the file
// shown (`current`); nothing when the user gives up.
std::optional<std::string> askAnotherFile(ui::UiPort& ui, const std::string& current, const std::string& filter);
// A finite number written in full ("12.5"); false for anything else.
bool importNumber(const std::string& s, double& v);

// "CAD図面取込" (frmCmdImportCADFile). The four filter lists (switched on by "chkUse(0)" …
// "chkUse(3)") hold entries chosen from what the loaded drawing uses, offered by their pickers:
//   0 colours    "lstCol" / "cmbSelColor"  entries "color:n", n = colour number + 1
//   1 line types "lstTyp" / "cmbSelTyp"    line-type names
//   2 widths     "lstThk" / "cmbSelThk"    widths as text
//   3 layers     "lstLay" / "cmbSelLay"    layer names (an unnamed layer n is "LayerNo" + (n + 1))
// "cmdAdd(k)" "追加" adds the picker's entry, "cmdDel(k)" "削除" the list's selected one; the
// preview's highlighted lines (passingLines) follow every change, and "再表示" redraws them with
// the other fields as they stand.
// Its settings live in "Formdata.ini", section "frmCmdImportCADFile": keys "0" … "3" the check
// boxes, "4" … "7" the lists (colour numbers n, line-type names, widths, layer names, joined with
// ","), "8" the minimum length, "9" and "10" kept for the file, "11" … "14" the height and width
// limits, "15" and "16" the minimum width and the widest opening closed; restored when a drawing
// is loaded, written on "確定". Loading another drawing keeps the lists as the user left them
// (the entries the new drawing also uses). A saved entry the drawing does not use is left out (older files
// held line-type indices: they are read as the names of those line types); a number that does
// not read back is 0.
class ImportCadDialog : public ui::DialogModel {
 public:
  // Over a drawing the caller holds.
  explicit ImportCadDialog(const cad::Document& drawing);
  // Over the drawing of a file loaded with loadFile (empty until one loads).
  ImportCadDialog();

  // Loads a CAD file into the preview. A file that cannot be read is told ("ファイルの読み込みに
  // 失敗しました。") and the drawing shown before stays; "ファイル..." ("cmdFile") asks for another.
  bool loadFile(const std::string& path, ui::UiPort& ui);
  // The file of the drawing shown ("" for a drawing given by the caller or none loaded).
  const std::string& path() const { return path_; }
  // Counts the drawings shown, so that a view sees when another one replaced the last.
  int drawingsShown() const { return drawingsShown_; }

  bool IsOK() const { return ok_; }
  int GetAreaCount() const { return int(regions_.size()); }
  // Outline of region `index` (closed); false for an index out of range.
  bool GetAreaData(int index, std::vector<cad::Point2>& pts) const;
  const std::vector<std::vector<cad::Point2>>& regions() const { return regions_; }
  // The filter as the fields state it; false with a message when a field is not valid.
  bool readFilter(WallFilter& f, std::string& why) const;
  // Converts with the current fields (the "変換" button).
  bool convert(ui::UiPort& ui);
  // Drops the region that holds the point (a click in the preview); false when none does.
  bool dropRegionAt(double x, double y);
  // Takes back the dropped region that holds the point; false when none does.
  bool restoreRegionAt(double x, double y);
  // Drops the entry `index` of the list.
  bool dropRegion(int index);
  // A click in the preview: the smallest kept region round the point is dropped; where no kept
  // region holds the point, the smallest dropped one is taken back (one the user dropped before
  // one the conversion left out). It becomes the selected entry of "lstRegions"; false when no
  // region is there.
  bool toggleRegionAt(double x, double y);
  // The region of the selected entry of "lstRegions" (index into foundRegions), -1 when none.
  int selectedRegion() const;

  // The filter lists (k as above): the picker's entries, and the control names.
  static const char* listName(int k);
  static const char* pickerName(int k);
  const std::vector<std::string>& entries(int k) const;
  // "追加": the entry joins list k unless it is listed (names without regard to case); false when
  // it is not one the picker offers or is listed already.
  bool addEntry(int k, const std::string& entry);
  // "削除": the entry leaves list k; false when it is not listed.
  bool removeEntry(int k, const std::string& entry);
  // Colour number of a colour entry "color:n" (n - 1), -1 for any other text.
  static int entryColor(const std::string& entry);
  // "再表示": the pending pick is given up and the lines passing the filters are found again;
  // false with a message when a field is not valid (the highlight stays as it was).
  bool redraw(ui::UiPort& ui);
  // The lines the filters let through as the preview last drew them.
  const std::vector<std::pair<cad::Point2, cad::Point2>>& passingLines() const { return passing_; }

  // Picks in the preview. "参照" waits for a click on a line, whose colour, line type, width and
  // layer then join the lists (each only when not listed yet). "範囲設定" waits for two corners,
  // which become the window "txtRange"; pressing it again while waiting gives up, and either
  // press clears the window first. Without a pick pending a click drops or takes back a region.
  enum class Pick { None, Reference, RangeFirst, RangeSecond };
  Pick pick() const { return pick_; }
  void startReference();
  void toggleRange();
  // Esc: the pending pick is given up.
  void cancelPick() { pick_ = Pick::None; notifyChanged(); }
  // A click at (x, y); `tol` is how near a line must be to be hit. False when nothing was hit
  // (a missed reference pick keeps waiting).
  bool click(double x, double y, double tol);
  // First corner of the range while the second is awaited.
  cad::Point2 rangeCorner() const { return corner_; }
  // The line element nearest (x, y) within `tol` (polyline edges count); 0 when none.
  int32_t lineAt(double x, double y, double tol) const;
  // The element's colour, line type, width and layer join the lists; false when it has none.
  bool addAttributesOf(int32_t elementNo);
  // Tolerance of a pick without a screen: 1/100 of the drawing's larger side.
  double defaultPickTolerance() const;
  // Every region of the last conversion, and whether it is dropped (the preview shows both).
  const std::vector<std::vector<cad::Point2>>& foundRegions() const { return found_; }
  // Where the preview marks region i with its entry number (outlineLabelPoint, found once).
  cad::Point2 regionLabelPoint(size_t i) const { return i < labels_.size() ? labels_[i] : cad::Point2{}; }
  bool isDropped(size_t i) const { return i < dropped_.size() && dropped_[i]; }
  const cad::Document& drawing() const { return *drawing_; }
  const Regions& lastConversion() const { return last_; }

  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  explicit ImportCadDialog(std::unique_ptr<cad::Document> drawing);
  void setDrawing(const cad::Document* d);
  void listRegions(int select = -1);
  enum class RegionState { Kept, Dropped, DroppedByUser };
  int regionAt(double x, double y, RegionState state) const;
  bool setDropped(int region, bool dropped);
  void enableLists();
  bool findPassing(std::string* why);
  void restoreSettings();
  void showWantedEntries();
  void saveSettings() const;
  const cad::Document* drawing_ = nullptr;
  std::unique_ptr<cad::Document> owned_;           // the drawing of loadFile
  std::string path_;
  int drawingsShown_ = 0;
  std::vector<std::vector<cad::Point2>> found_;    // every region of the last conversion
  std::vector<cad::Point2> labels_;                // a point well inside each of them
  std::vector<bool> dropped_;
  std::vector<std::string> why_;                   // why the conversion left a region out ("" kept)
  std::vector<std::vector<cad::Point2>> regions_;  // those not dropped, in order
  std::vector<int> entryRegion_;                   // region of each entry of "lstRegions"
  std::vector<std::pair<cad::Point2, cad::Point2>> passing_;
  // The entries the user wants in each filter list: the saved ones, then as "追加" and "削除"
  // change them. A list shows those the drawing offers, so entries carry over to another drawing.
  std::array<std::vector<std::string>, kFilterLists> wanted_;
  Regions last_;
  bool ok_ = false;
  Pick pick_ = Pick::None;
  cad::Point2 corner_;
};

// The preview's window after a navigation key: Left, Right, Up, Down move it by a tenth of its
// size; 107 (numeric +) zooms in to 0.8 of its size, 109 (numeric -) out to 1.2, round its
// centre. Any other key leaves it.
enum class PreviewKey { Left = 37, Up = 38, Right = 39, Down = 40, ZoomIn = 107, ZoomOut = 109 };
cad::Box previewNavigate(const cad::Box& view, int key);

// "階選択" (frmCmdImportCADFile2): the floor of the new rooms, from the "C" rows of the master file.
class ImportCadFloorDialog : public ui::DialogModel {
 public:
  explicit ImportCadFloorDialog(const std::vector<std::string>& masterLines);
  bool GetStair(std::string& cStair) const;
  void onFieldChanged(ui::DialogField& f, ui::UiPort& ui) override;
  bool onButton(const ui::DialogButton& b, ui::UiPort& ui) override;

 private:
  bool ok_ = false;
};

class clsCmdImportCADFile : public cmd::Command {
 public:
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&,
                   double&) override {
    return true;
  }
};

// The steps both imports begin with: the save question, the project folder and the file (asked
// again while it does not exist). False when the user stopped.
bool beginImport(cmd::ViewWindowModel& form, const std::string& filter, std::string& folder, std::string& path);

// Reads a drawing for an import dialog with `read` (loadCadDrawing, loadStructDrawing) under the
// hourglass. A file that cannot be read is logged under `logTag` and told to the user with the
// reason ("ファイルの読み込みに失敗しました。" and why); nullptr then.
using DrawingReader = bool (*)(const std::string& path, cad::Document& doc, std::string& error);
std::unique_ptr<cad::Document> readForDialog(const std::string& path, DrawingReader read, const std::string& logTag,
                                             ui::UiPort& ui);
// The project folder becomes the open drawing's, with no file name yet.
void setProjectFolder(const std::string& folder);
// Runs `build` under the busy pointer with a progress window that can cancel it.
PlanResult buildWithProgress(const std::function<PlanResult(const Progress&)>& build);
// And end with: a message when the plan was not made, else the drawing-data dialog and the save of
// the drawing with its takeoff data file in the project folder.
void finishImport(cmd::ViewWindowModel& form, const PlanResult& res);

void registerImportCommands(cmd::CommandTable& table);

}  // namespace import
