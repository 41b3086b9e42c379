#pragma once
// Commands 61 and 62: the information of an existing length or spot set. A pick on its layer (or
// its group name sent by the measurement list) opens its dialog; from there the user changes the
// record and the look of the group, or adds and removes segments or marks, after which the dialog
// comes back with the record brought up to date.
#include <cstdint>
#include <string>
#include <vector>

#include "document/records/PackedRecords.h"
#include "engine/cmd/Command.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/ui/UiPort.h"
#include "lengthspot/common/MeasureGroup.h"
#include "lengthspot/common/RemovalPass.h"
#include "lengthspot/length/Lengths.h"

namespace lengthspot {

inline constexpr int16_t kCmdPartitionEdit = 61;
inline constexpr int16_t kCmdSpotEdit = 62;
inline constexpr const char* kPromptEditDialog = "情報を再定義してください。";

// Choosing the group (phase 0) and ending the command; the dialog and the add and remove passes
// belong to the kind.
class MeasureEditCommand : public cmd::Command {
 public:
  // `removal` picks the segments or marks of the group in a remove pass.
  MeasureEditCommand(const char* layer, const char* pickPrompt, RemovalPass removal);
  bool Execute(cmd::ViewWindowModel& form) override;
  bool EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) override;
  const std::string& group() const { return group_; }

 protected:
  // Opens the dialog on `group`; true when the command has finished.
  virtual bool openDialog(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& group) = 0;
  // An event of an add or remove pass (phase > 0).
  virtual bool passEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue,
                         int16_t nButton, double dX, double dY) = 0;
  // Brings the record up to date after an add or remove pass and reopens the dialog.
  virtual bool rewrite(cmd::ViewWindowModel& form, int16_t& nEvtID) = 0;
  // Starts a remove pass over the items of the group.
  void beginRemoval(std::vector<int32_t> items, const char* prompt);
  // An event of the remove pass.
  bool removalEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& cValue, int16_t nButton,
                    double dX, double dY);
  // Runs the dialog on `shown` (the record of group element g as the dialog shows it) and writes
  // the values read back when they differ from `stored`. 1: done, `out` holds the values; 0: the
  // dialog was cancelled; -1: the record could not be written (the user has been told).
  template <class Dialog, class Record>
  int runRecordDialog(cad::Document& doc, int32_t g, Dialog& dlg, const Record& shown, const Record& stored,
                      Record& out, const MeasureGroupKind& kind,
                      bool (*write)(cad::Document&, int32_t, const Record&),
                      void (*unchanged)(const Record& shown, const Record& stored, Record& out) = nullptr) {
    cmd::CmdSetMessage(kPromptEditDialog);
    if (fromList_) dlg.hideAddRemove();
    const char* layer = kind.layer;
    dlg.SetData(shown, [&doc, g, layer](int32_t n) { return measureNumberInUse(doc, layer, n, g); });
    ui::port().dialog(dlg);
    out = shown;
    if (!dlg.GetData(out)) return 0;
    // What the dialog showed other than stored, and the user left, stays as stored.
    if (unchanged) unchanged(shown, stored, out);
    if (out == stored || write(doc, g, out)) return 1;
    ui::MsgBox(kind.failMessage, ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    diag::Com_ErrorLog(std::string("MeasureEditCommand ") + kind.proc + " FuncFail");
    return -1;
  }
  // Ends the command for good (pointer input off, selection cleared, not restarted).
  bool end(cmd::ViewWindowModel& form);
  // After cancel of the dialog: waits for another pick, or ends when the group was set.
  bool dialogCancelled(cmd::ViewWindowModel& form);
  // Reads the group element and selects the group; 0 when the group has none.
  int32_t groupElement(cmd::ViewWindowModel& form, const std::string& group);
  // The group has gone (its last segment or mark was removed): another can be picked.
  void groupDeleted(cmd::ViewWindowModel& form);

  const char* layer_;
  const char* pickPrompt_;
  int16_t phase_ = 0;
  std::string group_;
  bool fromList_ = false;
  PickState pick_;
  RemovalPass removal_;
  std::vector<int32_t> items_;  // segments or marks of the remove pass, hidden ones included
};

class clsCmdPartitionEdit : public MeasureEditCommand {
 public:
  clsCmdPartitionEdit();

 protected:
  bool openDialog(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& group) override;
  bool passEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue, int16_t nButton,
                 double dX, double dY) override;

 private:
  // Adds the traced run (or rectangle) into the group with the look of its first segment.
  void addToGroup(cmd::ViewWindowModel& form, bool rect);
  // Recomputes total and formula from the segments and redraws their labels.
  bool rewrite(cmd::ViewWindowModel& form, int16_t& nEvtID) override;

  document::LengthRecord rec_;
  int16_t rectState_ = 0;
  std::vector<double> x_, y_;
  std::vector<int16_t> flags_;
};

class clsCmdSpotEdit : public MeasureEditCommand {
 public:
  clsCmdSpotEdit();

 protected:
  bool openDialog(cmd::ViewWindowModel& form, int16_t& nEvtID, const std::string& group) override;
  bool passEvent(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double dValue, int16_t nButton,
                 double dX, double dY) override;

 private:
  // The count becomes the number of marks.
  bool rewrite(cmd::ViewWindowModel& form, int16_t& nEvtID) override;

  document::SpotRecord rec_;
  std::vector<int32_t> added_;
};

// Marks of a spot set (its part members), in group order.
std::vector<int32_t> spotMarks(const cad::Document& plan, const std::string& group);

}  // namespace lengthspot
