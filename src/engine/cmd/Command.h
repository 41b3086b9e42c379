#pragma once
// The command protocol. Every user action that works on the drawing is a command object created
// from its number: the manager pushes it, calls Execute once, then delivers view events through
// EventAction until one of them returns true (finished).
#include <cstdint>
#include <string>

namespace cmd {

class ViewWindowModel;

// Event numbers (nEvtID).
enum : int16_t {
  kEvtButtonDown = 1,  // nButton 1 left / 2 right, dX dY the click point
  kEvtButtonUp = 2,
  kEvtText = 3,        // cValue "\r" for Enter (and the right button when MOUSE_R is 0), "_arc_ck_", "d", "a", a group name
  kEvtStepBack = 6,    // Backspace, toolbar "BS"
  kEvtDeleteKey = 7,   // the Delete key, to a command that takes it (bDeleteKey)
  kEvtCancel = 999,    // Esc, CmdEndAll, start of a non-interrupting command
};

class Command {
 public:
  virtual ~Command() = default;
  // Called once right after the push. True: already finished; false: now waits for events.
  virtual bool Execute(ViewWindowModel& form) = 0;
  // One event; all arguments by reference (the manager reads dX, dY back after the call).
  // True when the command has finished. Unhandled event numbers are ignored (return false).
  virtual bool EventAction(ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                           int32_t& nValue, int16_t& nButton, double& dX, double& dY) = 0;

  // The pointer moved over the plan (world coordinates); a command that shows what lies under the
  // pointer follows it here.
  virtual void PointerMoved(ViewWindowModel& form, double dX, double dY) {}
  // True while the command holds no half-made input between its steps (an autosave may run).
  virtual bool AtRest() const { return false; }

  bool bInterrupt = false;  // may run on top of a running command
  bool bDeleteKey = false;  // the Delete key reaches the command as kEvtDeleteKey
  bool bContinue = false;   // started again after finishing on any event but 999
};

// A command whose work is all in Execute. An event that still reaches it ends it when
// `endOnEvent`, and is ignored otherwise.
class InstantCommand : public Command {
 public:
  explicit InstantCommand(bool endOnEvent) : endOnEvent_(endOnEvent) {}
  bool EventAction(ViewWindowModel&, int16_t&, std::string&, double&, int32_t&, int16_t&, double&, double&) override {
    return endOnEvent_;
  }

 private:
  bool endOnEvent_;
};

}  // namespace cmd
