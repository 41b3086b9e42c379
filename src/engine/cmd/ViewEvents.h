#pragma once
// The view window's event routing: what a button, key, wheel, move or focus event of the plan view
// (view 0, CBView) or the elevation view (view 1, CB) does. The Qt view window and norv-cli replay
// both deliver their events here, in world coordinates.
namespace cad {
class CadControl;
}

namespace cmd {

class Shell;

// Shift states as the views report them.
enum : int { kShiftNone = 0, kShiftShift = 1, kShiftCtrl = 2, kShiftBoth = 3 };

class ViewEvents {
 public:
  explicit ViewEvents(Shell& s) : s_(s) {}

  void buttonDown(int view, int button, double x, double y, int shift);
  void buttonUp(int view, int button, double x, double y, int shift);
  void keyPress(int view, int ascii);
  void keyDown(int view, int code, int shift);
  void mouseMove(int view, double x, double y);
  void wheel(int view, int delta, int shift);
  void gotFocus(int view);
  // The wheel step as a key code (33/34 zoom, 37..40 scroll) by the rules of the view.
  int wheelKey(int view, int delta, int shift) const;

  // A plan click with the development view shown and no command: frames the picked wall in the
  // elevation view.
  void MoveSelectPosition(double x, double y);

 private:
  Shell& s_;
};

}  // namespace cmd
