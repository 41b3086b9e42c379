#pragma once
// A drawing document together with its view state, without any widget: view window, selection
// and masks, pick aperture, fixed points and rubber bands, drag ghosts, the angle constraint,
// marks, highlights and display overrides, draw lock and input mode. Commands and tests drive it
// headlessly; CadWidget paints it and feeds it events.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace cad {

struct ViewArea {
  double x1 = 0, y1 = 0, x2 = 841, y2 = 594;
  friend bool operator==(const ViewArea&, const ViewArea&) = default;
};

struct Mark {
  bool arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line
  double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;  // arc
  int color = -1, lineType = 0, width = 1, extra = -1;
};

struct DisplayOverride { int color = -1, lineType = -1, width = -1; };

struct DragState {
  bool active = false;
  std::vector<int32_t> elms;
  double bx = 0, by = 0, angle = 0, scale = 1;
  bool area = false;           // SetAreaDrag: a w x h rectangle
  double w = 0, h = 0;
  std::string partName;        // part drag symbol
  std::vector<Point2> outline;  // SetOutlineDrag: a polyline, relative to the cursor
};

// Element mask kinds of SetElementMask.
enum MaskKind { MaskType = 1, MaskLayer = 2, MaskColor = 3, MaskLineType = 4, MaskWidth = 5 };

class CadControl {
 public:
  CadControl();
  Document& doc() { return doc_; }
  const Document& doc() const { return doc_; }

  // ---- view -------------------------------------------------------------------------------
  void GetViewArea(double& x1, double& y1, double& x2, double& y2) const;
  void SetViewArea(double x1, double y1, double x2, double y2);
  const ViewArea& viewArea() const { return view_; }
  void ZoomFit();
  void ReDraw();
  // Number of ReDraw calls: a view that keeps a picture of the drawing between paints repaints it
  // whole after each.
  uint64_t redrawCount() const { return redraws_; }
  // Size of the painted area in pixels (the widget sets it; headless default 1000 x 700).
  void setViewportSize(int w, int h);
  int viewportWidth() const { return vpW_; }
  int viewportHeight() const { return vpH_; }
  // World units per pixel of the current view (the larger of the two axes, aspect kept).
  double worldPerPixel() const;
  // The view window as painted: the requested window widened on one axis to the viewport's aspect.
  ViewArea paintedArea() const;
  bool DrawLock() const { return drawLock_; }
  void SetDrawLock(bool b);
  int InputMode() const { return inputMode_; }
  void SetInputMode(int m) { inputMode_ = m; }
  int CursorStyle() const { return cursorStyle_; }
  void SetCursorStyle(int s) { cursorStyle_ = s; }
  std::function<void()> onRedraw;  // called when the view should be repainted

  // ---- selection and masks ------------------------------------------------------------------
  int SelectMode() const { return selectMode_; }
  void SetSelectMode(int m) { selectMode_ = m; }
  int PickAperture() const { return aperture_; }
  void SetPickAperture(int px) { aperture_ = px < 1 ? 1 : px; }
  double pickSize() const { return aperture_ * worldPerPixel(); }
  // Point pick when both corners coincide, window otherwise. Returns the selection's size.
  int Select(bool add, double x1, double y1, double x2, double y2);
  int MaskedSelect(bool add, double x1, double y1, double x2, double y2);
  const std::vector<int32_t>& SelectElements() const { return selection_; }
  // While set, Select and MaskedSelect also hit hidden elements other than paint fills (the
  // pick of the selection helpers), without changing any element.
  void setPickHidden(bool on) { pickHidden_ = on; }
  bool pickHidden() const { return pickHidden_; }
  int SelectCrossElements(int32_t elm);
  void ClearSelect();
  void SelectElement(int32_t elm);  // adds without clearing
  void AddSelect(int32_t elm);      // toggles
  bool isSelected(int32_t elm) const { return selSet_.count(elm) > 0; }
  void SetElementMask(int kind, const std::vector<int>& values);
  void ClearElementMask();
  bool matchesMask(const Element& e) const;
  std::vector<int32_t> MaskedElements() const;
  int16_t SelectColor() const { return selectColor_; }
  void SetSelectColor(int16_t c) { selectColor_ = c; }

  // Hit test of one element at a point with a tolerance; distance (0 inside areas) or < 0.
  double hitDistance(const Element& e, double x, double y, double tol) const;
  bool touchesWindow(const Element& e, const Box& w) const;

  // ---- snapping and geometry on the document ---------------------------------------------------
  // Nearest characteristic point (end, centre, vertex, intersection) within the pick size.
  bool GetSnapPoint(bool flag, double& x, double& y) const;
  bool GetOnPointElm(int32_t elm, double x, double y, double& fx, double& fy, int* status = nullptr) const;
  int GetIntersectPoint(int32_t a, int32_t b, int maxCount, std::vector<Point2>& pts) const;
  bool PointInElm(double x, double y, const std::vector<int32_t>& elms) const;
  bool GetAreaSizeElm(const std::vector<int32_t>& elms, double& area, double& perimeter) const;
  static bool GetAreaSizePoly(const std::vector<Point2>& pts, double& area, double& perimeter);

  // ---- feedback -----------------------------------------------------------------------------------
  void SetFixedPoint(int i, double x, double y);
  const std::map<int, Point2>& fixedPoints() const { return fixed_; }
  void SetRubber(int kind);
  void ResetRubber();
  int rubber() const { return rubber_; }
  // The cursor (world) as last reported by the host; the rubber band ends here.
  void setCursor(double x, double y);
  Point2 cursor() const { return cursor_; }
  bool SetDrag(const std::vector<int32_t>& elms, double bx, double by, double angle, double scale, bool flag);
  void SetAreaDrag(double w, double h);
  void SetPartDrag(const std::string& part, double scale, double bx = 0, double by = 0);
  // A polyline (points relative to the cursor) that follows the cursor: the outline of something
  // about to be placed. Fewer than two points end the drag.
  void SetOutlineDrag(std::vector<Point2> outline);
  void ResetDrag();
  const DragState& drag() const { return drag_; }
  void SetAngleMode(bool on) { angleMode_ = on; }
  bool GetAngleMode() const { return angleMode_; }
  void SetAngleInfo(double bx, double by, double angle, double step);
  void GetAngleInfo(double& bx, double& by, double& angle, double& step) const;
  // The point constrained to the nearest ray of the angle constraint (unchanged when off).
  Point2 constrain(double x, double y) const;
  int AddMarkLine(double x1, double y1, double x2, double y2, int color, int lineType, int width, int extra);
  int AddMarkArc(double cx, double cy, double r, double a1, double a2, int color, int lineType, int width, int extra);
  bool MarkRemove(int id);
  void MarkClear();
  const std::map<int, Mark>& marks() const { return marks_; }
  void HighlightElements(int slot, int count, int32_t elm);
  void ClearHighlight(int slot);
  const std::set<int32_t>& highlighted() const { return highlight_; }
  // Display override that persists across redraws until reset with (-1, -1, -1).
  bool DispElement(int32_t elm, int color, int lineType, int width);
  const std::map<int32_t, DisplayOverride>& overrides() const { return overrides_; }

 private:
  int selectImpl(bool add, double x1, double y1, double x2, double y2, bool masked);
  void requestRedraw();

  Document doc_;
  ViewArea view_;
  int vpW_ = 1000, vpH_ = 700;
  bool drawLock_ = false;
  uint64_t redraws_ = 0;
  bool pendingRedraw_ = false;
  int inputMode_ = 1;
  int cursorStyle_ = 2;
  int selectMode_ = 0;
  int aperture_ = 25;
  bool pickHidden_ = false;
  int16_t selectColor_ = 3;
  std::vector<int32_t> selection_;
  std::set<int32_t> selSet_;
  std::map<int, std::set<int>> mask_;
  std::map<int, Point2> fixed_;
  int rubber_ = 0;
  Point2 cursor_;
  DragState drag_;
  bool angleMode_ = false;
  double angBx_ = 0, angBy_ = 0, angA_ = 0, angStep_ = 90;
  std::map<int, Mark> marks_;
  int nextMark_ = 1;
  std::set<int32_t> highlight_;
  std::map<int32_t, DisplayOverride> overrides_;
};

}  // namespace cad
