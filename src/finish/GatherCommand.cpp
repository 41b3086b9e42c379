/*
 * Runs the finish takeoff measuring command in the plan or in a room's development. Execute hides
 * the room backgrounds, reads the master table and, in the plan, waits in state_ 0 for a room to
 * be picked. askTakeoff then reads the room record, opens the takeoff dialog, writes the edited
 * room back and sets takeoffMode_; from then on EventAction hands each event to the tracing,
 * reference-line, reference-panel or counting handler. Every finished piece is drawn into its item
 * group, written as a GatherRecord and confirmed in the result dialog. Continue keeps item_ so
 * that later pieces join the same item, and pieceAdded_ with itemBefore_ let the last piece be
 * undone.
 */
#include "finish/GatherCommand.h"

#include <algorithm>

#include "area/commands/Capture.h"
#include "area/edit/RoomEditCommands.h"
#include "area/outline/NumberText.h"
#include "area/outline/PathOf.h"
#include "area/rooms/RoomTypeFrame.h"
#include "area/rooms/Rooms.h"
#include "cad/Geometry.h"
#include "cad/TextCodec.h"
#include "document/lifecycle/Lifecycle.h"
#include "document/lifecycle/OpenDrawing.h"
#include "document/records/RoomRecord.h"
#include "document/settings/MasterFile.h"
#include "engine/calc/Calc.h"
#include "engine/cmd/EventTests.h"
#include "engine/cmd/MainWindowModel.h"
#include "engine/cmd/Shell.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/Beep.h"
#include "engine/layers/Groups.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/select/LengthRefModeDialog.h"
#include "engine/select/Select.h"
#include "engine/ui/UiPort.h"
#include "finish/DevelopmentHooks.h"
#include "finish/GatherItem.h"
#include "finish/GatherMsrDialog.h"
#include "finish/GatherResultDialog.h"
#include "finish/GatherSchedule.h"
#include "finish/GatherTrace.h"
#include "finish/WallClip.h"

namespace finish {

namespace {
const char* const kPromptSetTakeoff = "拾いを設定してください。";
const char* const kPromptCommand = "コマンドを選択してください。";

const char* const kMsgNotStored = "拾いを記録できませんでした。";
const char* const kPromptMeasureElev = "拾いの計測を行います。     Enter:確定　F8:一つ前に戻る  ESC:キャンセル";
const char* const kPromptPickPanel = "計測する壁をクリックしてください。     F8:一つ前に戻る  ESC:キャンセル";
const char* const kMsgFormulaFull = "計算式が記録できる長さ（1024バイト）を超えるため、この計測は記録しません。";
const char* const kMsgOffWalls = "壁の範囲の外です。展開図の壁の上を計測してください。";
const char* const kMsgSplitOnWalls = "壁の範囲で領域が複数に分かれるため計測できません。領域を分けて計測してください。";

// Whether a formula fits the takeoff record's 1024-byte field.
bool fitsFormulaField(const std::string& formula) {
  // Measured in Shift JIS bytes after conversion; text that cannot be converted counts as not
  // fitting.
  const auto sj = cad::utf8ToSjis(formula);
  return sj && sj->size() <= size_t(area::kFormulaFieldBytes);
}

using cmd::isLeft;
using cmd::isEnter;

// Value of a formula rounded to `places`; 0 when it does not evaluate.
double formulaValue(const std::string& formula, int places) {
  double v = 0;
  // When the formula fails to evaluate, the function answers 0 instead of rounding a partial
  // value.
  if (!engine::Calc_GetCalcValue(formula, engine::CalcModeArea, v)) return 0;
  return area::roundedValue(v, places);
}

// Closed five-point outline of the rectangle with corners (x0, y0) and (x1, y1), as the record of
// an item measured in the development keeps it.
std::vector<cad::Point2> rectPoints(double x0, double y0, double x1, double y1) {
  // Corners given in any order come out the same. Corners (5,2) and (1,4) become x0=1, x1=5, y0=2,
  // y1=4, giving (1,4), (1,2), (5,2), (5,4), (1,4).
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  return {{x0, y1}, {x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
}  // namespace

clsCmdGatherMsr::clsCmdGatherMsr() {
  // bContinue stays true until endCommand clears it.
  bInterrupt = false;
  bContinue = true;
}

clsCmdGatherMsr::~clsCmdGatherMsr() {
  // Without a shell there is no window to restore, so the destructor does nothing.
  if (!cmd::hasShell()) return;
  // The panel and the background are touched only while the main window is still the one that
  // Execute captured.
  if (main_ && &cmd::frmMain() == main_) {
    area::hideRoomTypeFrame(*main_);
    restoreBackground();
  }
  cmd::CmdSetPointerInput(0);
  // The schedule lists the room just measured (in the development view, the room it develops).
  cmd::ViewWindowModel& form = cmd::frmVertView();
  // Skipped when no room was ever chosen.
  if (!roomGroup_.empty()) SetSpreadData(form, form.viewMode() == 1 ? form.GetRoomGroup() : roomGroup_);
}

void clsCmdGatherMsr::restoreBackground() {
  // The flag is cleared first, so the backgrounds are restored once per hiding.
  if (!backgroundHidden_ || !form_) return;
  backgroundHidden_ = false;
  document::applyRoomBackground(*form_);
  form_->CBView.ReDraw();
}

void clsCmdGatherMsr::startCapture() {
  // Clears only the capture of the current piece; item_ and its outline survive, so a continued
  // item is kept.
  capState_ = 0;
  x_.clear();
  y_.clear();
  flags_.clear();
  area::Area_InitPoint();
  area::pointCapture().stepBackPastStart = false;
  refs_.clear();
  refCount_ = 0;
  refWindow_ = false;
  refChoice_.clear();
}

void clsCmdGatherMsr::reset() {
  // state_ 0 sends the next events back to room picking.
  state_ = 0;
  takeoffMode_ = -1;
  choice_ = {};
  item_.clear();
  itemOutline_.clear();
  itemCounts_.clear();
  itemAreaFormula_.clear();
  itemLengthFormula_.clear();
  startCapture();
  // Also clears the item-level state, unlike startCapture, so the next measurement begins a new
  // item.
  if (main_) {
    area::hideRoomTypeFrame(*main_);
    main_->SetEnable();
  }
  cmd::CmdSetMessage(kPromptPickRoom);
}

void clsCmdGatherMsr::showTracePanel() {
  if (!main_) return;
  area::showRoomTypeFrame(*main_);
  main_->SetEnable();
  // Any panel setting other than 1 means a rectangle.
  rectMode_ = main_->roomType().optRect != 1;
  // Arcs are offered only for point lists, and then only when the panel's arc box is checked.
  area::pointCapture().arcMode = !rectMode_ && main_->roomType().chkArc ? 1 : 0;
  main_->setRoomTypeArcEnabled(!rectMode_);
}

void clsCmdGatherMsr::endCommand() {
  if (main_) area::hideRoomTypeFrame(*main_);
  restoreBackground();
  cmd::CmdSetMessage(kPromptCommand);
  // Clearing bContinue is what ends the command.
  bContinue = false;
}

bool clsCmdGatherMsr::Execute(cmd::ViewWindowModel& form) {
  // Both windows are captured anew on every run, so the destructor and restoreBackground act on
  // this run's windows.
  main_ = &cmd::frmMain();
  form_ = &form;
  // The rooms' background fills would hide what is measured: off while the command runs.
  if (form.CBView.doc().GetUserAreaInt(engine::ua::kRoomBackground) != 0) {
    document::showRoomBackground(form, false);
    backgroundHidden_ = true;
    form.CBView.ReDraw();
  }
  // The open drawing's table, read anew at every start (another drawing may have been opened since):
  // the drawing folder's, else the system folder's.
  document::loadMasterFile(document::openDrawing().folder);
  // Replaces the previous table, so a master file edited between runs takes effect; bad lines are
  // reported here.
  master_ = Gather_ReadMaster(document::masterLines());
  // Pointer input is switched on for the whole run; the destructor switches it off.
  cmd::CmdSetPointerInput(1);
  reset();
  // Started for the development (its view active, as its frame's button makes it), the room is the
  // developed one: the takeoff dialog opens at once. Otherwise a room is picked in the plan.
  elev_ = form.GetActiveCB() == 1 && !form.GetRoomGroup().empty();
  // In the plan the command waits for a room pick, so false keeps it running.
  if (!elev_) return false;
  roomGroup_ = form.GetRoomGroup();
  const bool done = askTakeoff(form);
  if (done) endCommand();
  return done;
}

bool clsCmdGatherMsr::askTakeoff(cmd::ViewWindowModel& form) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  // 0 means the room's group has no element in the plan.
  const int32_t roomElm = doc.GroupElement(roomGroup_);
  document::RoomRecord rec;
  if (!roomElm || !document::IO_GetRoomData(doc, roomElm, rec)) {
    diag::Com_ErrorLog("Gather_EventAction IO_GetRoomData FuncFail");
    ui::MsgBox("部屋情報を読み取れませんでした。", ui::Buttons::Ok, "仕上拾い", ui::Icon::Exclamation);
    // Answering true ends the command.
    return true;
  }
  cmd::CmdSetMessage(kPromptSetTakeoff);
  GatherMsrDialog dlg;
  // Any nonzero system mode is passed as 1.
  const int systemMode = doc.GetUserAreaInt(engine::ua::FDR_SYSTEM_MODE) != 0 ? 1 : 0;
  dlg.SetData(master_, {rec.cStair, int(rec.nRoomNo), rec.cRoomName, rec.nPartCount, rec.dCeilingHeight,
                        rec.dWoodsHeight},
              elev_ ? 1 : 0, elev_ ? 1 : 0, systemMode, rec.nRoomType);
  ui::port().dialog(dlg);
  // A cancelled takeoff dialog ends the command.
  if (!dlg.GetData(room_, choice_)) return true;
  // Compared before the record is overwritten, so only a real rename redraws the name.
  const bool renamed = rec.cRoomName != room_.name;
  rec.cStair = room_.stair;
  rec.cRoomName = room_.name;
  rec.dCeilingHeight = room_.ceiling;
  rec.dWoodsHeight = room_.wood;
  if (!document::IO_SetRoomData(doc, roomElm, rec)) {
    ui::MsgBox("部屋情報を書き込めませんでした。", ui::Buttons::Ok, {}, ui::Icon::Exclamation);
    return true;
  }
  if (renamed) {
    area::Din_ChgRoomName(view, roomGroup_, room_.name);
    view.ReDraw();
  }
  // The dialog's method and mode together pick one of the takeoff modes the handlers below switch
  // on.
  takeoffMode_ = Gather_GetGatherMode(choice_.method, choice_.mode);
  startCapture();
  if (elev_) {
    // The development's copy of the room record and the window's header follow the edit.
    cad::Document& ed = form.CB.doc();
    // The development's copy is updated only when its group exists there.
    if (const int32_t ge = ed.GroupElement(roomGroup_)) document::IO_SetRoomData(ed, ge, rec);
    cmd::RoomData shown = form.GetRoomData();
    shown.cStair = rec.cStair, shown.cRoomName = rec.cRoomName;
    shown.dCeilingHeight = rec.dCeilingHeight, shown.dWoodsHeight = rec.dWoodsHeight;
    form.SetRoomData(shown);
    // state_ 2 means measuring: EventAction no longer treats clicks as room picks.
    state_ = 2;
    rectMode_ = true;
    // Referencing a panel needs a click on a wall, so it waits for the first click.
    if (takeoffMode_ == takeoffmode::RefArea) {
      cmd::CmdSetMessage(kPromptPickPanel);
      return false;
    }
    if (takeoffMode_ == takeoffmode::TracedArea) {
      // Rectangle or point list, as chosen in the input-method panel.
      showTracePanel();
      cmd::CmdSetMessage(kPromptMeasureElev);
      return false;
    }
    if (takeoffMode_ == takeoffmode::TracedLines) {
      rectMode_ = false;  // a run of straight lines, ended by Enter
      area::pointCapture().arcMode = 0;
      cmd::CmdSetMessage(kPromptMeasure);
      return false;
    }
    if (takeoffMode_ == takeoffmode::RefLines) {
      // The dialog that sets how reference lines are chosen comes first, and then any old
      // selection is cleared.
      ui::port().dialog(engine::dlgLengthRefMode());
      form.CB.ClearSelect();
      cmd::CmdSetMessage(kPromptMeasure);
      return false;
    }
    // Any other mode, counting among them, ends the command in the development.
    return true;
  }
  switch (takeoffMode_) {
    case takeoffmode::RefArea: {  // measured at once
      document::GatherRecord g;
      g.cPotionCode = choice_.partCode;
      g.cFinishCode = choice_.finishCode;
      // Measures the whole room outline at once, with no clicks.
      const std::string group = Gather_RefAreaPlan(view, roomGroup_, master_.partClass(choice_.partCode), g);
      if (group.empty()) {
        ui::MsgBox("部屋の外形を読み取れないため、参照計測できません。範囲計測をお使いください。", ui::Buttons::Ok,
                   "仕上拾い", ui::Icon::Exclamation);
        // Opens the takeoff dialog again, so the user can choose another method for the same room.
        return askTakeoff(form);
      }
      view.ReDraw();
      // The room record's area formula is what the result dialog shows.
      return confirm(form, master_.valueKind(choice_.partCode, choice_.finishCode), rec.cFormulaArea, group, false);
    }
    case takeoffmode::Count:
      state_ = 2;
      cmd::CmdSetMessage(kPromptCount);
      return false;
    case takeoffmode::TracedArea:
    case takeoffmode::TracedLines:
      state_ = 2;
      showTracePanel();
      cmd::CmdSetMessage(kPromptMeasure);
      return false;
    case takeoffmode::RefLines:
      state_ = 2;
      ui::port().dialog(engine::dlgLengthRefMode());
      view.ClearSelect();
      cmd::CmdSetMessage(kPromptMeasure);
      return false;
    default:
      return true;
  }
}

bool clsCmdGatherMsr::confirm(cmd::ViewWindowModel& form, ValueKind kind, const std::string& formula,
                              const std::string& group, bool continuable) {
  // Pieces live in the view they were measured in, so cancel and store act there.
  cad::CadControl& view = measureView(form);
  cad::Document& doc = view.doc();
  GatherResultDialog dlg;
  dlg.SetData(choice_.partCode, choice_.finishCode, room_.stair, room_.roomNo, room_.name, kind, formula,
              area::decimalsOf(doc).areaCalc);
  const std::vector<FinishRow> rows = master_.finishRows(choice_.partCode, choice_.finishCode);
  if (!rows.empty()) dlg.showFinish(rows.front());
  dlg.showUnit(master_.unit(choice_.partCode, choice_.finishCode));
  dlg.allowContinue(continuable);
  ui::port().dialog(dlg);
  // A dialog closed without a result counts as Cancel.
  const int ret = dlg.closed() ? dlg.result() : gatherret::Cancel;
  if (ret == gatherret::Cancel) {
    // Three cases: a further piece of a continued item, a new item with its own group, and
    // counting, whose marks have no group yet.
    if (!item_.empty() && item_ == group) {
      dropPiece(doc);  // a further piece of a continued item: only the piece goes
    } else if (!group.empty()) {
      engine::Com_DeleteGroup(view, group);
    } else {
      counter_.dropAll(view);
    }
    view.ReDraw();
    reset();
    // After a cancel the takeoff dialog opens again for the same room.
    return askTakeoff(form);
  }
  const double v = dlg.outcome().value();
  const std::string f = dlg.outcome().formula();
  std::string stored = group;
  // Counted marks get a group only when confirmed, so cancelled counts leave nothing behind.
  if (group.empty()) {  // counting: the marks become the item now
    document::GatherRecord g;
    g.cPotionCode = choice_.partCode;
    g.cFinishCode = choice_.finishCode;
    // The confirmed value is the count the marks are stored with.
    stored = counter_.store(view, roomGroup_, g, int(v));
    if (stored.empty()) return abandon(view, {});
  }
  const int32_t ge = doc.GroupElement(stored);
  document::GatherRecord g;
  // A group whose record cannot be read is abandoned like a failed write.
  if (!ge || !document::IO_GetGatherData(doc, ge, g)) return abandon(view, stored);
  switch (kind) {
    case ValueKind::Area: g.dArea = v, g.cFormulaArea = f; break;
    case ValueKind::Length: g.dLength = v, g.cFormulaLength = f; break;
    // A count is stored as a 16-bit integer.
    case ValueKind::Count: g.nCount = int16_t(v); break;
  }
  if (!document::IO_SetGatherData(doc, ge, g)) {
    diag::Com_ErrorLog("Gather_EventAction IO_SetGatherData FuncFail");
    return abandon(view, stored);
  }
  // The plan record and projection of a development item follow every store.
  if (elev_ && !projectItem(form, stored)) {
    diag::Com_ErrorLog("Gather_AreaEventAction Din_AddGatherPrev FuncFail");
    return abandon(view, stored);
  }
  view.ReDraw();
  form.BeginCmd();
  // Continue keeps item_ and its formulas, so the next piece's formula is appended to them.
  if (ret == gatherret::Continue) {
    // The next piece joins this item.
    item_ = stored;
    itemAreaFormula_ = g.cFormulaArea;
    itemLengthFormula_ = g.cFormulaLength;
    startCapture();
    if (main_) main_->SetEnable();
    cmd::CmdSetMessage(kPromptNextPiece);
    return false;
  }
  reset();
  // End ends the command; any other result opens the takeoff dialog again for the next item of the
  // same room.
  if (ret == gatherret::End) return true;
  return askTakeoff(form);
}

bool clsCmdGatherMsr::pickRoomEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value,
                                    int16_t button, double x, double y) {
  cad::CadControl& view = form.CBView;
  bool take = false;
  // While candidates are being chosen, each left click rotates to the next overlapping room.
  if (isLeft(evt, button)) {
    if (choosing_) {
      engine::Sel_SelRotate(view, selElm_, selList_, selCount_);
      return false;
    }
    selElm_ = 0;
    // pickRoom answering true starts choosing among candidates, which later clicks rotate and
    // Enter settles.
    if (area::pickRoom(view, x, y, {}, selElm_, selList_, selCount_)) {
      choosing_ = true;
      return false;
    }
    // A click on no room only beeps.
    if (selCount_ == 0) {
      engine::Com_Beep();
      return false;
    }
    take = true;
  } else if (isEnter(evt, value) && choosing_) {
    engine::Sel_SelEnter(view, selElm_, selList_, selCount_);
    choosing_ = false;
    take = true;
  }
  if (!take) return false;
  view.ClearSelect();
  // With no element chosen, the command logs and ends.
  if (!selElm_) {
    diag::Com_ErrorLog("Gather_EventAction m_nSelElm ZeroRetrun");
    endCommand();
    return true;
  }
  const std::string group = view.doc().GetGroup(selElm_);
  // An element that belongs to no group cannot be a room, so the pick is refused.
  if (group.empty()) {
    engine::Com_Beep();
    return false;
  }
  roomGroup_ = group;
  const bool done = askTakeoff(form);
  if (done) endCommand();
  return done;
}

bool clsCmdGatherMsr::abandon(cad::CadControl& view, const std::string& group) {
  ui::MsgBox(kMsgNotStored, ui::Buttons::Ok, "仕上拾い", ui::Icon::Exclamation);
  // A continued item loses only its last piece; a new item loses its group in the measure view
  // and, in the development, any projection on the plan.
  if (!group.empty() && group == item_) {
    dropPiece(view.doc());
  } else if (!group.empty()) {
    if (view.doc().GroupElement(group)) engine::Com_DeleteGroup(view, group);
    // A new item of the development may already have a projection on the plan.
    if (elev_ && form_ && form_->CBView.doc().GroupElement(group)) engine::Com_DeleteGroup(form_->CBView, group);
  }
  view.ReDraw();
  // Always true, so a caller that returns it ends the command.
  return true;
}

cad::CadControl& clsCmdGatherMsr::measureView(cmd::ViewWindowModel& form) const {
  // The development is measured in CB and the plan in CBView.
  return elev_ ? form.CB : form.CBView;
}

bool clsCmdGatherMsr::projectItem(cmd::ViewWindowModel& form, const std::string& group) {
  cad::Document& pd = form.CBView.doc();
  // A continued item is projected anew with all its pieces.
  if (auto old = pd.GroupElements(group); old && !old->empty()) pd.Delete(*old);
  // roomGroup_ tells the projection which plan room's walls to use.
  const bool ok = Gather_ProjectToPlan(form, group, roomGroup_);
  form.CBView.ReDraw();
  return ok;
}

bool clsCmdGatherMsr::refPanelEvent(cmd::ViewWindowModel& form, int16_t evt, int16_t button, double x, double y) {
  // Step back returns to the takeoff dialog, because no piece was started.
  if (evt == cmd::kEvtStepBack) {
    reset();
    const bool done = askTakeoff(form);
    if (done) endCommand();
    return done;
  }
  if (!isLeft(evt, button)) return false;
  int32_t wall = 0;
  std::vector<double> ax, ay;
  // A click off a wall, or on a wall outline of fewer than three points, is refused.
  if (!form.GetWallArea(x, y, wall, ax, ay) || ax.size() < 3) {
    engine::Com_Beep();
    return false;
  }
  // The panel between the band's heights.
  const auto [y0, y1] = bandRange(form);
  // The first two x values of the wall outline give the rectangle's sides and the band gives its
  // top and bottom, so areaPiece sees a two-corner rectangle (rectMode_ is true in the
  // development).
  x_ = {ax[0], ax[1]};
  y_ = {y0, y1};
  return areaPiece(form, false);
}

void clsCmdGatherMsr::dropPiece(cad::Document& doc) {
  // Undoes the last piece: its elements go, the outline loses them, trailing counts covering them
  // are popped, and the record reverts to the copy taken before the piece.
  doc.Delete(pieceAdded_);
  std::vector<int32_t> kept;
  for (int32_t e : itemOutline_)
    if (std::find(pieceAdded_.begin(), pieceAdded_.end(), e) == pieceAdded_.end()) kept.push_back(e);
  // The piece's counts go with it.
  size_t dropped = itemOutline_.size() - kept.size();
  // With counts {4,4} and four of eight outline lines dropped, dropped becomes 4-4=0 after one
  // pop, leaving {4}; counts {1,1,1} with two lines dropped pop twice.
  while (dropped > 0 && !itemCounts_.empty()) {
    dropped -= std::min<size_t>(dropped, size_t(itemCounts_.back()));
    itemCounts_.pop_back();
  }
  itemOutline_.swap(kept);
  pieceAdded_.clear();
  // itemBefore_ was read in notePiece, so the item's values and formulas go back to those
  // confirmed before this piece.
  if (!document::IO_SetGatherData(doc, doc.GroupElement(item_), itemBefore_))
    diag::Com_ErrorLog("Gather_EventAction IO_SetGatherData FuncFail");
}

void clsCmdGatherMsr::notePiece(const cad::Document& doc, const std::vector<int32_t>& added) {
  pieceAdded_ = added;
  itemBefore_ = {};
  // A new item has no record yet, so its snapshot stays empty.
  if (!item_.empty()) document::IO_GetGatherData(doc, doc.GroupElement(item_), itemBefore_);
}

bool clsCmdGatherMsr::acceptPiece(cad::CadControl& view, bool drawn, const DrawnPiece& p) {
  if (!drawn) {
    engine::Com_Beep();
    startCapture();
    view.ReDraw();
    return false;
  }
  notePiece(view.doc(), p.added);
  // Counts record how many outline lines each numbered rectangle holds: a three-line run in the
  // development adds {1,1,1}, while a piece in the plan or an area adds {3}.
  itemOutline_.insert(itemOutline_.end(), p.outline.begin(), p.outline.end());
  // Lines measured in the development count one by one: each covers its own stretch of wall.
  if (elev_ && takeoffMode_ != takeoffmode::TracedArea && takeoffMode_ != takeoffmode::RefArea)
    itemCounts_.insert(itemCounts_.end(), p.outline.size(), 1);
  else
    itemCounts_.push_back(int(p.outline.size()));
  return true;
}

bool clsCmdGatherMsr::storePiece(cmd::ViewWindowModel& form, const std::string& group,
                                 const document::GatherRecord& g, bool continuable) {
  cad::CadControl& view = measureView(form);
  area::Area_CheckFormulaLength(g.cFormulaArea.empty() ? g.cFormulaLength : g.cFormulaArea);
  // Either formula over the field's size rejects the piece.
  const bool tooLong = !fitsFormulaField(g.cFormulaArea) || !fitsFormulaField(g.cFormulaLength);
  // A continued item keeps capturing, so false keeps the command running.
  if (tooLong && !item_.empty() && item_ == group) {
    // The continued item keeps what was confirmed; the piece that would overflow it goes.
    dropPiece(view.doc());
    view.ReDraw();
    ui::MsgBox(kMsgFormulaFull, ui::Buttons::Ok, "仕上拾い", ui::Icon::Exclamation);
    startCapture();
    cmd::CmdSetMessage(kPromptNextPiece);
    return false;
  }
  // A new item that overflows is discarded whole and ends the command.
  if (tooLong) {
    ui::MsgBox(kMsgFormulaFull, ui::Buttons::Ok, "仕上拾い", ui::Icon::Exclamation);
    engine::Com_DeleteGroup(view, group);
    view.ReDraw();
    endCommand();
    return true;
  }
  // In the development the outline lines are numbered by rectangle (100 per piece), which tells
  // the projection onto the plan the pieces apart.
  if (!Gather_WriteItem(view, group, itemOutline_, g) ||
      (elev_ && !document::IO_SetLineElmDataRectAry(view.doc(), itemOutline_, itemCounts_))) {
    // The command is ended first; abandon then deletes the group and answers true.
    endCommand();
    return abandon(view, group);
  }
  view.ReDraw();
  const ValueKind kind = master_.valueKind(choice_.partCode, choice_.finishCode);
  // Counting shows "1" for a single piece.
  std::string shown = kind == ValueKind::Area ? g.cFormulaArea : kind == ValueKind::Length ? g.cFormulaLength : "1";
  // An area finish with no area formula falls back to the length formula.
  if (shown.empty()) shown = g.cFormulaLength;
  const bool done = confirm(form, kind, shown, group, continuable);
  if (done) endCommand();
  return done;
}

bool clsCmdGatherMsr::areaPiece(cmd::ViewWindowModel& form, bool continuable) {
  cad::CadControl& view = measureView(form);
  cad::Document& doc = view.doc();
  // A continued item reuses item_, so the piece is drawn into the same group.
  const std::string group = itemGroup(form, ItemKind::Area);
  DrawnPiece p;
  const TracedFigure fig{rectMode_, x_, y_, flags_};
  if (!acceptPiece(view, Gather_DrawAreaPiece(view, group, master_.partClass(choice_.partCode), fig, p), p))
    return false;
  const area::Decimals dec = area::decimalsOf(doc);
  document::GatherRecord g;
  g.cPotionCode = choice_.partCode;
  g.cFinishCode = choice_.finishCode;
  // The piece's formulas are appended to the item's earlier ones, and the values are computed from
  // the joined text.
  g.cFormulaArea = joinPieces(itemAreaFormula_, p.areaFormula);
  g.cFormulaLength = joinPieces(itemLengthFormula_, p.lengthFormula);
  // Area and length are rounded to the drawing's own decimal places.
  g.dArea = formulaValue(g.cFormulaArea, dec.area);
  g.dLength = formulaValue(g.cFormulaLength, dec.leng);
  if (elev_) {
    // A point list keeps its outline (arcs as chords); a rectangle its five points.
    developmentPoints(doc, g,
                      {rectMode_ ? rectPoints(x_[0], y_[0], x_[1], y_[1])
                                 : cad::flattenPath(area::pathOfPoints(x_, y_, flags_, int(x_.size())))});
  }
  return storePiece(form, group, g, continuable);
}

std::string clsCmdGatherMsr::itemGroup(cmd::ViewWindowModel& form, ItemKind kind) const {
  if (!item_.empty()) return item_;
  // Names are unique in the plan, where every item's record lives, and in the development.
  std::string group;
  // The plan document proposes the name, and the loop asks again while the development already
  // holds a group of that name.
  do group = Gather_NewItemGroup(form.CBView.doc(), kind, roomGroup_);
  while (form.CB.doc().GroupElement(group));
  return group;
}

std::pair<double, double> clsCmdGatherMsr::bandRange(const cmd::ViewWindowModel& form) const {
  // With a band starting at 900 and 300 high, the range is 900 to 1200.
  if (choice_.bandHeight > 0) return {choice_.bandStart, choice_.bandStart + choice_.bandHeight};
  return {0, form.wallData().dWallHeight};  // no band: the whole wall height
}

void clsCmdGatherMsr::developmentPoints(const cad::Document& doc, document::GatherRecord& g,
                                        const std::vector<std::vector<cad::Point2>>& outlines) const {
  document::GatherRecord before;
  // Points already on a continued item are kept, and the new outlines are appended after them.
  if (!item_.empty()) document::IO_GetGatherData(doc, doc.GroupElement(item_), before);
  g.pts = before.pts;
  for (const auto& o : outlines) g.pts.insert(g.pts.end(), o.begin(), o.end());
  // Marks the record as carrying its own outline points.
  g.nOutlineFlag = 1;
}

bool clsCmdGatherMsr::linePiece(cmd::ViewWindowModel& form, bool traced) {
  cad::CadControl& view = measureView(form);
  cad::Document& doc = view.doc();
  const std::string group = itemGroup(form, ItemKind::Length);
  const int cls = master_.partClass(choice_.partCode);
  DrawnPiece p;
  const TracedFigure fig{rectMode_, x_, y_, flags_};
  // Traced lines pass the figure; reference lines pass none, and refs_ supplies the lines instead.
  const bool drawn = Gather_DrawLinePiece(view, group, cls, traced ? &fig : nullptr, refs_, p);
  view.ClearSelect();
  if (!acceptPiece(view, drawn, p)) return false;
  const std::vector<FinishRow> rows = master_.finishRows(choice_.partCode, choice_.finishCode);
  LineItemInput in;
  in.partClass = cls;
  // With no row for the finish, measure code 0 is passed.
  in.measureCode = rows.empty() ? 0 : rows.front().measureCode;
  in.lengthFormula = joinPieces(itemLengthFormula_, p.lengthFormula);
  // A skirting's height is the room's skirting width; other parts use the dialog's band height.
  in.bandHeight = cls == partclass::Skirting ? room_.wood : choice_.bandHeight;
  in.depth = choice_.depth;
  // Only system mode exactly 1 counts as an elevation drawing here.
  in.elevationDrawing = doc.GetUserAreaInt(engine::ua::FDR_SYSTEM_MODE) == 1;
  in.dec = area::decimalsOf(doc);
  const LineItemValues v = lineItemValues(in);
  // The group already drawn is abandoned after the command ends.
  if (!v.ok) {
    diag::Com_ErrorLog("Gather_RefLineEventAction Area_FormlaRefLine FuncFail");
    endCommand();
    return abandon(view, group);
  }
  document::GatherRecord g;
  g.cPotionCode = choice_.partCode;
  g.cFinishCode = choice_.finishCode;
  g.nOutlineFlag = int16_t(v.outlineFlag);
  g.cFormulaLength = in.lengthFormula;
  g.dLength = v.length;
  g.cFormulaArea = v.areaFormula;
  g.dArea = v.area;
  if (elev_) {
    // Each line becomes the rectangle of wall it runs along, between the band's heights.
    const auto [y0, y1] = bandRange(form);
    std::vector<std::vector<cad::Point2>> rects;
    for (int32_t e : p.outline) {
      const cad::Element* el = doc.DrawElement(e);
      if (!el) continue;
      const cad::Box b = doc.boxOf(*el);
      // A line less than one unit wide in x covers no stretch of wall: a line from (200,0) to
      // (200,900) has width 0 and is skipped.
      if (b.x2 - b.x1 >= 1) rects.push_back(rectPoints(b.x1, y0, b.x2, y1));
    }
    if (rects.empty()) {  // only upright lines: no stretch of wall, the piece goes
      engine::Com_Beep();
      if (!item_.empty()) {
        dropPiece(doc);
      } else {
        engine::Com_DeleteGroup(view, group);
        itemOutline_.clear();
        itemCounts_.clear();
      }
      startCapture();
      view.ReDraw();
      return false;
    }
    developmentPoints(doc, g, rects);
  }
  return storePiece(form, group, g);
}

bool clsCmdGatherMsr::traceEvent(cmd::ViewWindowModel& form, int16_t& evt, std::string& value, double dValue,
                                 int16_t button, double x, double y) {
  cad::CadControl& view = measureView(form);
  area::PointCapture& pc = area::pointCapture();
  // A button other than 1 picks a rectangle; in the development only traced areas offer the
  // switch.
  if (evt == cmd::kEvtText && value == "d" && (!elev_ || takeoffMode_ == takeoffmode::TracedArea)) {
    // The input-method panel: rectangle or point list (in the development, of areas only).
    const bool rect = button != 1;
    // Capture restarts only when the method changes or some input is already under way.
    if (rect != rectMode_ || capState_ != 0 || area::Area_PointCount() > 0) {
      rectMode_ = rect;
      view.ResetRubber();
      startCapture();
      area::Area_DrawTempOutline(view, true);
    }
    pc.arcMode = !rectMode_ && main_ && main_->roomType().chkArc ? 1 : 0;
    if (main_) main_->setRoomTypeArcEnabled(!rectMode_);
    return false;
  }
  // A rectangle is at its start before its first corner, a point list before its first point.
  const bool atStart = rectMode_ ? capState_ == 0 : area::Area_PointCount() == 0;
  // A continued item does not go back to the dialog, so its confirmed pieces are kept.
  if (evt == cmd::kEvtStepBack && atStart && item_.empty()) {
    // Back at the start of measuring: the takeoff dialog opens again.
    reset();
    const bool done = askTakeoff(form);
    if (done) endCommand();
    return done;
  }
  bool done = false;
  if (rectMode_) {
    done = area::Area_RectEventAction(view, evt, value, dValue, capState_, button, x, y, x_, y_);
  } else {
    int16_t n = 0;
    done = area::Area_PointEventAction(view, evt, value, dValue, n, button, x, y, x_, y_, flags_,
                                       takeoffMode_ == takeoffmode::TracedLines);
  }
  // The figure is still being entered.
  if (!done) return false;
  if (main_) main_->SetEnable();
  if (elev_) {
    // In the development a figure must lie on the walls as one piece.
    const WallClip fit = clipToWalls(form);
    if (fit != WallClip::Ok) {
      // Nothing of it lies on a wall, or it falls apart there: the figure is traced again.
      ui::MsgBox(fit == WallClip::Split ? kMsgSplitOnWalls : kMsgOffWalls, ui::Buttons::Ok, "仕上拾い",
                 ui::Icon::Exclamation);
      startCapture();
      view.ResetRubber();
      area::Area_DrawTempOutline(view, false);
      view.ReDraw();
      return false;
    }
  }
  // Traced lines go through linePiece as traced, so the figure itself becomes the outline.
  return takeoffMode_ == takeoffmode::TracedArea ? areaPiece(form) : linePiece(form, true);
}

WallClip clsCmdGatherMsr::clipToWalls(const cmd::ViewWindowModel& form) {
  const cmd::WallData& w = form.wallData();
  // With fewer than two wall positions there is no wall to lie on.
  if (w.dWall.size() < 2) return WallClip::Outside;
  // The first and last wall positions bound the walls horizontally, and the wall height bounds
  // them vertically.
  const WallBox walls{w.dWall.front(), w.dWall.back(), w.dWallHeight};
  if (takeoffMode_ == takeoffmode::TracedLines) return clipRunToWalls(walls, x_, y_, flags_);
  if (rectMode_) return clipRectToWalls(walls, x_, y_);
  return clipOutlineToWalls(walls, x_, y_, flags_);
}

void clsCmdGatherMsr::showRefs(cad::CadControl& view) {
  // refCount_ is kept equal to the number of chosen lines each time they are shown.
  refCount_ = int32_t(refs_.size());
  view.ClearSelect();
  for (int32_t r : refs_) view.SelectElement(r);
  // The current candidate is highlighted together with the lines already chosen.
  if (!refChoice_.empty()) view.SelectElement(refChoice_[refCurrent_]);
  view.ReDraw();
}

bool clsCmdGatherMsr::refLineEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value,
                                   int16_t button, double x, double y) {
  cad::CadControl& view = measureView(form);
  if (!refChoice_.empty()) {
    // Several lines under one click: clicks step through them, Enter takes the current one, BS
    // takes none.
    if (isLeft(evt, button)) {
      // Clicks cycle through the candidates: with three, the current one goes 0, 1, 2, 0.
      refCurrent_ = (refCurrent_ + 1) % refChoice_.size();
    } else if (isEnter(evt, value) || evt == cmd::kEvtStepBack) {
      // Enter takes the current candidate; step back leaves them all.
      if (isEnter(evt, value)) refs_.push_back(refChoice_[refCurrent_]);
      refChoice_.clear();
      cmd::CmdSetMessage(kPromptMeasure);
    } else {
      return false;
    }
    showRefs(view);
    return false;
  }
  if (isLeft(evt, button)) {
    if (refWindow_) {
      // The second click of a window selection closes the window.
      engine::Sel_SelRefLineWindow(view, roomGroup_, x, y, refs_, refCount_);
      refWindow_ = false;
    } else {
      const std::vector<int32_t> before = refs_;
      engine::Sel_SelRefLine(view, roomGroup_, x, y, refs_, refCount_, refWindow_);
      std::vector<int32_t> added;
      for (int32_t e : refs_)
        if (std::find(before.begin(), before.end(), e) == before.end()) added.push_back(e);
      // When one click adds several lines, they are held back as candidates and refs_ is restored
      // until one is chosen.
      if (added.size() > 1) {
        refs_ = before;
        refChoice_ = added;
        refCurrent_ = 0;
        cmd::CmdSetMessage(engine::kSelMultiPrompt);
        showRefs(view);
      }
    }
    view.ReDraw();
    return false;
  }
  // Step back cancels an open window first, then drops the last chosen line, and with none left
  // returns to the dialog.
  if (evt == cmd::kEvtStepBack) {
    if (refWindow_) {
      view.ResetRubber();
      refWindow_ = false;
      return false;
    }
    // A continued item does not go back to the dialog, so the step only beeps.
    if (refs_.empty()) {
      if (!item_.empty()) {
        engine::Com_Beep();
        return false;
      }
      reset();
      const bool done = askTakeoff(form);
      if (done) endCommand();
      return done;
    }
    refs_.pop_back();
    showRefs(view);
    return false;
  }
  if (isEnter(evt, value)) {
    if (refWindow_) {
      view.ResetRubber();
      refWindow_ = false;
    }
    // Enter with no line chosen only beeps.
    if (refs_.empty()) {
      engine::Com_Beep();
      return false;
    }
    // The chosen lines become one piece, measured through linePiece without a traced figure.
    return linePiece(form, false);
  }
  return false;
}

bool clsCmdGatherMsr::countEvent(cmd::ViewWindowModel& form, int16_t evt, const std::string& value, int16_t button,
                                 double x, double y) {
  // Counting always happens in the plan.
  cad::CadControl& view = form.CBView;
  if (isLeft(evt, button)) {
    counter_.place(view, x, y);
    view.ReDraw();
    return false;
  }
  if (evt == cmd::kEvtStepBack) {
    counter_.stepBack(view);
    view.ReDraw();
    return false;
  }
  // Enter with no marks placed is ignored.
  if (isEnter(evt, value) && counter_.count() > 0) {
    const bool done = confirm(form, ValueKind::Count, std::to_string(counter_.count()), {}, false);
    if (done) endCommand();
    return done;
  }
  return false;
}

bool clsCmdGatherMsr::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = measureView(form);
  // Cancel settles a pending room choice, passes the cancel to the active capture, drops the count
  // marks and ends the command.
  if (nEvtID == cmd::kEvtCancel) {
    if (choosing_) engine::Sel_SelEnter(view, selElm_, selList_, selCount_);
    choosing_ = false;
    if (state_ == 2 && rectMode_) area::Area_RectEventAction(view, nEvtID, cValue, dValue, capState_, 0, 0, 0, x_, y_);
    else if (state_ == 2) {
      int16_t n = 0;
      area::Area_PointEventAction(view, nEvtID, cValue, dValue, n, 0, 0, 0, x_, y_, flags_);
    }
    view.ResetRubber();
    counter_.dropAll(view);
    view.ClearSelect();
    view.ReDraw();
    endCommand();
    return true;
  }
  // Until a room is set, every event goes to room picking.
  if (state_ == 0) return pickRoomEvent(form, nEvtID, cValue, nButton, dX, dY);
  // A panel reference in the development takes clicks on walls rather than traced points.
  if (elev_ && takeoffMode_ == takeoffmode::RefArea) return refPanelEvent(form, nEvtID, nButton, dX, dY);
  switch (takeoffMode_) {
    case takeoffmode::TracedArea:
    case takeoffmode::TracedLines: return traceEvent(form, nEvtID, cValue, dValue, nButton, dX, dY);
    case takeoffmode::RefLines: return refLineEvent(form, nEvtID, cValue, nButton, dX, dY);
    case takeoffmode::Count: return countEvent(form, nEvtID, cValue, nButton, dX, dY);
    default: return false;
  }
}

}  // namespace finish
