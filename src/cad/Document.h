#pragma once
// The drawing document of the engine: 256 layers, numbered elements with attributes and user
// data, named groups, the user area, the draw area, the palette, part definitions, embedded
// raster images, the current drawing attributes and the undo history.
//
// Operation names follow the drawing-control vocabulary the rest of the system speaks
// (AddLine, GetUserAreaInt, SetLayerNameInfo, ...). Every change goes through this class so that
// undo and the spatial index stay exact.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QImage>

#include "cad/RasterImage.h"

#include "cad/ByteBlock.h"
#include "cad/Element.h"
#include "cad/ElementStore.h"
#include "cad/Geometry.h"
#include "cad/HatchTable.h"
#include "cad/SpatialIndex.h"

namespace cad {

struct Layer {
  std::string name;
  bool current = false;
  bool visible = true;
  bool selectable = true;
  friend bool operator==(const Layer&, const Layer&) = default;
};

struct DrawArea {
  double x1 = 0, y1 = 0, x2 = 841, y2 = 594;  // sheet in mm (A1)
  double scale = 1.0;                          // paper mm per drawing unit
  friend bool operator==(const DrawArea&, const DrawArea&) = default;
};

struct PartDef {
  std::string name;
  std::vector<Element> elements;  // in the part's own coordinates, insertion point at (0, 0)
  Box box;
};

// The current attributes that creation operations apply.
struct CurrentAttr {
  // Colour, line type, line width (the layer comes from the layer table). Colour 0 is the
  // background's; new elements start in the first user colour.
  Attr attr{16, 0, 0, 0};
  TextStyle ts;
  std::string hatchName = "横線";
  double hatchAngle = 0;
  double hatchScale = 1;
  int16_t dimTextColor = 0, dimSlineColor = 0, dimArrowColor = 0;
  double dimTextHeight = 100;
};

// Everything a drawing file holds; the file reader fills one and hands it over whole.
struct DocContents {
  int32_t dataVersion = 0;
  std::array<Layer, kLayerCount> layers{};
  ElementStore elements;
  std::vector<uint8_t> userArea;
  DrawArea drawArea;
  std::array<Rgb, kPaletteSize> palette{};
  std::map<int32_t, std::shared_ptr<const RasterImage>> images;
  std::map<std::string, PartDef> parts;  // by name as loaded
  int32_t nextNo = 1;
};

using ProgressFn = std::function<void(int percent)>;

class Document {
 public:
  static constexpr int32_t kDataVersion = 3000;  // what this engine writes; > 2500 = current layout

  Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // ---- document -----------------------------------------------------------------------------
  void NewDrawing();
  bool LoadFile(const std::string& path, ProgressFn progress = {});
  bool SaveFile(const std::string& path, ProgressFn progress = {});
  const std::string& lastError() const { return lastError_; }
  void setLastError(std::string e) { lastError_ = std::move(e); }
  int32_t DataVersion() const { return c_.dataVersion; }
  bool GetDrawArea(double& x1, double& y1, double& x2, double& y2, double& scale) const;
  bool SetDrawArea(double x1, double y1, double x2, double y2, double scale);
  const DrawArea& drawArea() const { return c_.drawArea; }
  const DocContents& contents() const { return c_; }
  // Replaces the whole document (file load); clears undo, selection-independent state.
  void replaceContents(DocContents&& c);
  // Change counter: increases with every change, undo and redo (for "changed?" tests).
  uint64_t changeCount() const { return changes_; }

  // ---- change journal -------------------------------------------------------------------------
  // The numbers of the elements that were added, altered or removed, in the order it happened, so
  // that what is kept beside the document (the drawing order) can follow it without walking every
  // element. Positions count every entry ever written; only the last kJournalSize are kept. A
  // reader further behind than that, or behind a change of the whole document (new drawing, file
  // load), starts over.
  static constexpr size_t kJournalSize = 4096;
  uint64_t journalEnd() const { return journalEnd_; }
  // Appends the numbers written at positions [from, journalEnd()) to `out` (an element may be
  // there more than once); false when they are no longer known.
  bool journalSince(uint64_t from, std::vector<int32_t>& out) const;
  // Distinct for every document the process creates.
  uint64_t serial() const { return serial_; }

  // ---- undo ---------------------------------------------------------------------------------
  void BeginCmd();
  // Closes the open step as BeginCmd does; the steps made from now on carry `mark`. One edit that
  // changes several documents gives each the same mark, so that undo can take it back from all.
  void BeginCmd(uint64_t mark);
  // The mark of the step that Undo (Redo) would take back; 0 when there is none or it has none.
  uint64_t undoMark() const;
  uint64_t redoMark() const { return redo_.empty() ? 0 : redo_.back().mark; }
  bool Undo();
  bool Redo();
  bool canUndo() const;
  bool canRedo() const { return !redo_.empty(); }
  // Forgets the open step when everything it touched is as it was before (elements drawn and
  // deleted again by a cancelled command): such a step would take nothing back and push a real
  // one out of a short history. True when the step was dropped.
  bool DropUnchangedStep();
  int UndoCount() const { return undoLimit_; }
  void SetUndoCount(int n);  // 0 = keep no levels (clears the history), -1 = unlimited
  void Compress();           // drops the history and images no element uses

  // ---- palette ------------------------------------------------------------------------------
  Rgb ColorPallet(int i) const;
  void SetColorPallet(int i, Rgb c);
  const std::array<Rgb, kPaletteSize>& palette() const { return c_.palette; }
  static std::array<Rgb, kPaletteSize> defaultPalette();

  // ---- user area (document) ------------------------------------------------------------------
  int16_t GetUserAreaInt(int off) const { return ByteBlock::getInt(c_.userArea, off); }
  int32_t GetUserAreaLong(int off) const { return ByteBlock::getLong(c_.userArea, off); }
  double GetUserAreaDouble(int off) const { return ByteBlock::getDouble(c_.userArea, off); }
  std::string GetUserAreaStr(int off) const { return ByteBlock::getStr(c_.userArea, off); }
  bool SetUserAreaInt(int off, int16_t v);
  bool SetUserAreaLong(int off, int32_t v);
  bool SetUserAreaDouble(int off, double v);
  bool SetUserAreaStr(int off, const std::string& utf8);  // false: not code page 932, or bad offset
  const std::vector<uint8_t>& userArea() const { return c_.userArea; }
  bool setUserAreaBytes(std::vector<uint8_t> bytes);

  // ---- user data (element) -------------------------------------------------------------------
  int16_t GetUserAreaInt(int32_t elm, int off) const;
  int32_t GetUserAreaLong(int32_t elm, int off) const;
  double GetUserAreaDouble(int32_t elm, int off) const;
  std::string GetUserAreaStr(int32_t elm, int off) const;
  std::string GetUserAreaRawStr(int32_t elm, int off) const;
  bool SetUserAreaInt(int32_t elm, int off, int16_t v);
  bool SetUserAreaLong(int32_t elm, int off, int32_t v);
  bool SetUserAreaDouble(int32_t elm, int off, double v);
  bool SetUserAreaStr(int32_t elm, int off, const std::string& utf8);
  bool SetUserAreaRawStr(int32_t elm, int off, const std::string& bytes);
  int userDataSize(int32_t elm) const;
  // The element's user data (nullptr: no such element), to be read before the next change.
  const std::vector<uint8_t>* userData(int32_t elm) const;
  bool setUserData(int32_t elm, std::vector<uint8_t> bytes);

  // ---- layers ---------------------------------------------------------------------------------
  int GetLayerCount() const { return kLayerCount; }
  bool GetLayerNoInfo(int n, std::string& name, bool& current, bool& visible, bool& selectable) const;
  bool SetLayerNoInfo(int n, const std::string& name, bool current, bool visible, bool selectable);
  // Returns the layer number (or -1) and its flags; names compare without regard to case.
  int GetLayerNameInfo(const std::string& name, bool& current, bool& visible, bool& selectable) const;
  int layerByName(const std::string& name) const;
  bool SetLayerNameInfo(const std::string& name, bool current, bool visible, bool selectable);
  const Layer& layer(int n) const { return c_.layers[size_t(n)]; }
  int currentLayer() const { return currentLayer_; }
  std::vector<int32_t> LayerElements(int n) const;

  // ---- current attributes -------------------------------------------------------------------------
  CurrentAttr& cur() { return cur_; }
  const CurrentAttr& cur() const { return cur_; }
  int16_t LineColor() const { return cur_.attr.color; }
  void SetLineColor(int16_t c) { cur_.attr.color = c; }
  void SetLineType(int16_t t) { cur_.attr.lineType = t; }
  void SetLineWidth(int16_t w) { cur_.attr.lineWidth = w; }
  void PushAttr();
  bool PopAttr();
  // The element's attributes (layer, colour, type, width, text settings) become the current ones.
  bool SetElmAttr(int32_t elm);
  double LineWidthSize(int i) const;
  void SetLineWidthSize(int i, double mm);

  // ---- hatch ----------------------------------------------------------------------------------------
  // Loads the pattern table from `iniPath` (when it differs from the loaded one) and makes
  // (name, angle, scale) the current hatch.
  bool SetHatchInfo(const std::string& iniPath, const std::string& name, double angle, double scale);
  std::string GetHatchInfo(const std::string& iniPath, double* angle = nullptr, double* scale = nullptr) const;
  const HatchTable& hatchTable() const { return hatch_; }
  HatchTable& hatchTable() { return hatch_; }

  // ---- groups -----------------------------------------------------------------------------------------
  void SetCurrentGroup(const std::string& name);
  const std::string& currentGroup() const { return currentGroup_; }
  bool SetGroup(const std::vector<int32_t>& elms, const std::string& name);
  int32_t GroupElement(const std::string& name) const;  // 0 = none
  std::optional<std::vector<int32_t>> GroupElements(const std::string& name) const;
  std::string GetGroup(int32_t elm) const;      // name of the element's group, "" = none
  std::string GetGroupData(int32_t groupElm) const;
  bool setGroupMembers(int32_t groupElm, const std::vector<int32_t>& members);
  bool removeFromGroup(int32_t elm);

  // ---- elements -------------------------------------------------------------------------------------
  // The element (nullptr: none). The pointer stays valid until the element is removed; an element
  // read this way is kept whole from then on (iterate elements() to read many).
  const Element* DrawElement(int32_t no) const;
  std::vector<int32_t> DrawElements() const;  // every element, in number order
  size_t elementCount() const { return c_.elements.size(); }
  int32_t lastElmNo() const { return c_.nextNo - 1; }
  const ElementStore& elements() const { return c_.elements; }
  bool Delete(const std::vector<int32_t>& elms);
  bool GetAttr(int32_t elm, Attr& a) const;
  bool SetAttr(int32_t elm, const Attr& a);
  bool AttrDirectChange(int32_t elm, int16_t color, int16_t layer);
  bool setVisible(int32_t elm, bool visible);
  bool ZOrder(int32_t elm, int where);  // 1 to front, 2 to back
  // Applies f to a copy of the element and stores it (undo-recorded, re-indexed). The number and
  // type-independent bookkeeping (group, number) are kept whatever f does to them.
  bool edit(int32_t elm, const std::function<void(Element&)>& f);

  // Element data readers.
  bool GetLineData(int32_t elm, double& x1, double& y1, double& x2, double& y2) const;
  bool GetArcData(int32_t elm, double& cx, double& cy, double& r, double& sa, double& ea) const;
  bool GetPolyData(int32_t elm, std::vector<Point2>& pts) const;
  bool GetTextStringData(int32_t elm, std::string& text, std::vector<Point2>& pts, int& posCode) const;
  bool GetArea(int32_t elm, double& x1, double& y1, double& x2, double& y2) const;
  Box boxOf(const Element& e) const;

  // ---- creation (current layer, attributes and group apply; 0 = failure) -----------------------------
  int32_t AddPoint(double x, double y);
  int32_t AddLine(double x1, double y1, double x2, double y2);
  int32_t AddCircle(double cx, double cy, double r);
  int32_t AddArc2(double cx, double cy, double r, double startDeg, double endDeg);
  int32_t AddArc3Point(double x1, double y1, double x2, double y2, double x3, double y3);
  int32_t AddArc(double x1, double y1, double x2, double y2, double x3, double y3) {
    return AddArc3Point(x1, y1, x2, y2, x3, y3);
  }
  int32_t AddPoly(const std::vector<Point2>& pts);
  int32_t AddPoly(int n, const double* xs, const double* ys);
  int32_t AddString(const std::vector<Point2>& pts, const std::string& text);
  int32_t AddString(double x, double y, const std::string& text) { return AddString({{x, y}}, text); }
  int32_t AddPaintPoly(const std::vector<Point2>& pts, const std::vector<double>& bulges = {});
  int32_t AddPaintPolyRgb(const std::vector<Point2>& pts, Rgb fill);
  // Hatch over the closed outline formed by the lines and arcs (in edge order).
  int32_t AddHatchElm(double baseX, double baseY, const std::vector<int32_t>& elms);
  int32_t AddHatchPoly(const std::vector<Point2>& pts, double baseX, double baseY);
  int32_t AddHatchPath(const Path& path, double baseX, double baseY);
  // Raster placed on the rectangle (stretched). The file is read now and embedded.
  int32_t AddImage(double x1, double y1, double x2, double y2, const std::string& file);
  int32_t AddImage(double x1, double y1, double x2, double y2, const QImage& image);
  int32_t AddImage(double x1, double y1, double x2, double y2, std::shared_ptr<const RasterImage> image);
  int32_t AddPart(const std::string& partName, double x, double y, double angle, double scale, bool flag);
  int32_t AddLenDim(int kind, Point2 p1, Point2 p2, Point2 textPos, const std::string& text);
  // Loaders: the element as given (attributes, visibility), numbered and put in front. Refused (0,
  // with lastError()) when its geometry is beyond the bounds of Limits.h or no number is left.
  int32_t addRaw(Element e);
  // Why additions fail once every element number has been given out.
  static constexpr const char* kNumbersUsedUp = "図面の図形番号をすべて使い切りました。";
  // How many additions were refused for want of a number (the window says so when it grows).
  uint64_t numbersRefused() const { return numbersRefused_; }

  // ---- move and copy ------------------------------------------------------------------------------------
  bool EditMove(const std::vector<int32_t>& elms, double bx, double by, double angle, double scale, bool copy,
                double tx, double ty);
  bool EditMoveEx(const std::vector<int32_t>& elms, double bx, double by, double angle, double sx, double sy,
                  bool copy, double tx, double ty);
  // Copies the elements moved by (dx, dy); groups among them are copied with their members under
  // `newGroupName` (when given). The numbers of the new elements are in GetUpdatedElmNo().
  bool EditCopy(const std::vector<int32_t>& elms, double dx, double dy);
  const std::vector<int32_t>& GetUpdatedElmNo() const { return updated_; }

  // ---- parts -------------------------------------------------------------------------------------------------
  bool LoadPartFile(const std::string& path);
  bool addPartDef(PartDef def);
  const PartDef* partDef(const std::string& name) const;

  // ---- images ------------------------------------------------------------------------------------------------
  std::shared_ptr<const RasterImage> image(int32_t id) const;

  // ---- spatial queries ---------------------------------------------------------------------------------------
  // Elements whose extent meets the box (every layer, hidden ones too), unordered.
  void queryBox(const Box& b, std::vector<int32_t>& out) const;
  Box extents(bool visibleOnly = true) const;

  // Change notification (the view repaints on it).
  std::function<void()> onChanged;

 private:
  struct MetaState {
    std::array<Layer, kLayerCount> layers;
    std::vector<uint8_t> userArea;
    DrawArea drawArea;
  };
  struct UndoStep {
    std::map<int32_t, std::optional<Element>> elms;
    std::optional<MetaState> meta;
    uint64_t mark = 0;
    bool empty() const { return elms.empty() && !meta; }
  };

  Element* mut(int32_t no);  // touch + journal + unindex; call reindex(no) after
  // The element for reading inside one call: kept whole, or built into a scratch element that the
  // next call overwrites.
  const Element* look(int32_t no) const;
  void touch(int32_t no);
  void touchMeta();
  void reindex(int32_t no);  // indexes the element as it is now (after unindex)
  void unindex(int32_t no);  // takes the element out of the index as it is now
  void put(Element e);        // store (undo-recorded by caller) and index
  void erase(int32_t no);
  void applyState(int32_t no, std::optional<Element>& state);  // swap with the stored state
  void swapStep(UndoStep& s);
  void changed();
  int32_t addNew(Element e);
  void rebuildIndexes();
  void closeStep(bool trim = true);
  void registerGroupName(const Element& e);
  void unregisterGroupName(const Element& e);
  static std::string foldCase(const std::string& s);
  void journal(int32_t no);  // the element was added, altered or removed
  void journalAll();         // any element may have changed

  DocContents c_;
  CurrentAttr cur_;
  int currentLayer_ = 0;
  std::string currentGroup_;
  std::vector<std::pair<CurrentAttr, std::array<Layer, kLayerCount>>> attrStack_;
  std::array<double, 256> lineWidthSize_{};
  HatchTable hatch_;
  std::string hatchPath_;

  SpatialIndex index_;
  mutable Element scratch_;
  std::unordered_map<std::string, int32_t> groupByName_;
  double zFront_ = 0, zBack_ = 0;

  UndoStep open_;
  std::vector<UndoStep> undo_, redo_;
  int undoLimit_ = -1;
  uint64_t mark_ = 0;  // carried by the steps made now
  bool inUndo_ = false;
  uint64_t changes_ = 0;
  uint64_t numbersRefused_ = 0;
  std::vector<int32_t> journal_;  // ring of kJournalSize numbers, by position
  uint64_t journalEnd_ = 0;
  uint64_t journalFloor_ = 0;     // positions before it are unknown
  uint64_t serial_ = 0;
  std::vector<int32_t> updated_;
  std::string lastError_;
};

}  // namespace cad
