/*
 * Resizes labels on the takeoff layers as one batch. clsCmdStringChg gathers texts by single picks
 * or by a two-click window, highlighting each text once. Enter opens StringSizeDialog prefilled
 * with the first text's height. OK gives every gathered text that height and width, and
 * rescaledPlace moves edge labels so their offset from the edge scales too; dismissing the dialog
 * cancels the command. mode_ and x0_, y0_ carry the window's first corner between events, and
 * texts_ holds the gathered texts until the dialog closes.
 */
#include "annotation/comments/StringSize.h"

#include <algorithm>
#include <cstdlib>

#include "annotation/comments/TextPick.h"
#include "cad/Geometry.h"
#include "engine/cmd/Shell.h"
#include "engine/layers/Beep.h"
#include "engine/ui/UiPort.h"

namespace annotation {

const std::vector<std::string>& textSizeLayers() {
  static const std::vector<std::string> layers = {"RoomLineNumber", "RoomName", "RoomDim", "PartitionDim",
                                                  "PartitionNumber"};
  return layers;
}

StringSizeDialog::StringSizeDialog() : ui::DialogModel("frmCmdStringChg", "文字サイズ変更") {
  addField({"txtSize(0)", "文字サイズ：", ui::FieldKind::Number});
  addButton({"cmdOK", "OK", 1, true});
  addButton({"cmdCancel", "ｷｬﾝｾﾙ", 0, false, true});
}

bool StringSizeDialog::onButton(const ui::DialogButton& b, ui::UiPort& ui) {
  if (b.code != 1) return true;
  const std::string v = value("txtSize(0)");
  char* end = nullptr;
  // Examples: "2.5" is accepted, "2,5" is refused as not numeric, and "0.05" is refused by the 0.1
  // minimum below.
  const double d = v.empty() ? 0 : std::strtod(v.c_str(), &end);
  if (v.empty() || !end || *end != '\0' || !std::isfinite(d)) {
    ui.message({"数値を入力して下さい", "", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  if (d < 0.1) {
    ui.message({"0.1以上を入力して下さい", "", ui::Buttons::Ok, ui::Icon::Exclamation});
    return false;
  }
  return true;
}

namespace {

// Where a label goes at its new size: a label of an outline edge (its edge number at user-data
// offset 0, like the edge itself in the same group) keeps its side of the edge, and its distance
// from the edge grows and shrinks with its size; any other text keeps its point.
cad::Point2 rescaledPlace(const cad::Document& doc, int32_t text, double size) {
  const cad::Element* t = doc.DrawElement(text);
  const cad::Point2 p = t->pts.empty() ? cad::Point2{} : t->pts[0];
  const int edge = doc.GetUserAreaInt(text, 0);
  const std::string group = doc.GetGroup(text);
  // A label with other than one point, no edge number, no group or no positive height keeps its
  // point, which also rules out dividing by a zero height.
  if (t->pts.size() != 1 || edge <= 0 || group.empty() || t->ts.height <= 0) return p;
  for (int32_t m : doc.GroupElements(group).value_or(std::vector<int32_t>{})) {
    const cad::Element* e = doc.DrawElement(m);
    // The first Line or Arc of the group with the same edge number is taken as the edge; if no
    // foot point is found on it, the label keeps its point.
    if (!e || (e->type != cad::ElmType::Line && e->type != cad::ElmType::Arc) || doc.GetUserAreaInt(m, 0) != edge)
      continue;
    const auto foot = cad::nearestOnElement(*e, p.x, p.y);
    if (!foot) break;
    // Example: a height of 100 resized to 200 gives k = 2, so a label 30 units from its foot point
    // ends 60 units away on the same side.
    const double k = size / t->ts.height;
    return {foot->foot.x + (p.x - foot->foot.x) * k, foot->foot.y + (p.y - foot->foot.y) * k};
  }
  return p;
}

}  // namespace

clsCmdStringChg::clsCmdStringChg() {
  bInterrupt = false;
  bContinue = true;
}

bool clsCmdStringChg::Execute(cmd::ViewWindowModel&) {
  cmd::CmdSetMessage(kPromptSizePick);
  cmd::CmdSetPointerInput(1);
  return false;
}

void clsCmdStringChg::collect(cmd::ViewWindowModel& form, const std::vector<int32_t>& texts) {
  for (int32_t t : texts) {
    // Duplicates are skipped, so a text caught by both a pick and a window is highlighted and
    // resized once.
    if (std::find(texts_.begin(), texts_.end(), t) != texts_.end()) continue;
    texts_.push_back(t);
    form.CBView.HighlightElements(0, 1, t);
  }
}

bool clsCmdStringChg::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double&,
                                  int32_t&, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& view = form.CBView;
  cad::Document& doc = view.doc();
  const bool left = nEvtID == cmd::kEvtButtonDown && nButton == 1;
  if (left && mode_ == 0) {
    // A click on a text adds it; a click on empty space instead starts a window at that point.
    if (const int32_t t = pickText(view, dX, dY, textSizeLayers())) {
      collect(form, {t});
      return false;
    }
    mode_ = 1;
    x0_ = dX, y0_ = dY;
    view.SetFixedPoint(1, dX, dY);
    view.SetRubber(7);
    cmd::CmdSetMessage(kPromptSizeWindow);
    return false;
  }
  if (left && mode_ == 1) {
    view.ResetRubber();
    collect(form, textsInWindow(view, x0_, y0_, dX, dY, textSizeLayers()));
    mode_ = 0;
    cmd::CmdSetMessage(kPromptSizePick);
    return false;
  }
  // Step back drops only the pending window and keeps the texts already gathered.
  if (nEvtID == cmd::kEvtStepBack && mode_ == 1) {
    view.ResetRubber();
    mode_ = 0;
    cmd::CmdSetMessage(kPromptSizePick);
    return false;
  }
  if (nEvtID == cmd::kEvtText && cValue == "\r" && mode_ == 0) {
    // Enter with nothing gathered only beeps and keeps waiting.
    if (texts_.empty()) {
      engine::Com_Beep();
      return false;
    }
    StringSizeDialog dlg;
    if (const cad::Element* first = doc.DrawElement(texts_.front())) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%g", first->ts.height);
      dlg.setValue("txtSize(0)", buf);
    }
    ui::port().dialog(dlg);
    if (dlg.gnRet() == 1) {
      const double size = dlg.size();
      const bool locked = view.DrawLock();
      view.SetDrawLock(true);
      // Each text keeps its angle, group and data; edge labels keep their distance from the edge
      // in proportion to their size.
      for (int32_t t : texts_) {
        // Texts deleted since they were gathered are skipped.
        if (!doc.DrawElement(t)) continue;
        const cad::Point2 at = rescaledPlace(doc, t, size);
        doc.edit(t, [size, at](cad::Element& e) {
          e.ts.height = e.ts.width = size;
          if (!e.pts.empty()) e.pts[0] = at;
        });
      }
      doc.BeginCmd();
      view.SetDrawLock(locked);
    }
    view.ClearHighlight(0);
    view.ReDraw();
    texts_.clear();
    // The list is cleared either way; a dismissed dialog turns the event into a cancel for the
    // caller.
    if (dlg.gnRet() != 1) nEvtID = cmd::kEvtCancel;
    return true;
  }
  if (nEvtID == cmd::kEvtCancel) {
    view.ResetRubber();
    view.ClearHighlight(0);
    cmd::CmdSetPointerInput(0);
    return true;
  }
  return false;
}

void registerStringSizeCommand(cmd::CommandTable& table) { table.add<clsCmdStringChg>(kCmdStringChg); }

}  // namespace annotation
