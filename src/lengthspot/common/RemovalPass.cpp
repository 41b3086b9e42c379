/*
 * Runs the remove pass over a set of items. Each pick hides one item and records it in removed_,
 * BS shows the last one again, and Enter deletes every hidden item. Cancel shows all hidden items
 * again. kept() recomputes the visible items from `items` and removed_ on each call. For example,
 * with items {5,6,7} and 6 hidden, kept gives {5,7}; picking 7 hides it, and picking 5 then asks
 * the last question.
 */
#include "lengthspot/common/RemovalPass.h"

#include <algorithm>

#include "engine/cmd/Command.h"
#include "engine/layers/Beep.h"
#include "engine/ui/UiPort.h"

namespace lengthspot {

RemovalPass::RemovalPass(const char* layer, PickOptions options, const char* lastQuestion, bool foreignBeeps)
    : layer_(layer), options_(std::move(options)), question_(lastQuestion), foreignBeeps_(foreignBeeps) {
  // Forced on so that items already hidden in this pass cannot be hit again.
  options_.visibleOnly = true;
}

void RemovalPass::reset() {
  pick_ = PickState{};
  removed_.clear();
}

std::vector<int32_t> RemovalPass::kept(const std::vector<int32_t>& items) const {
  std::vector<int32_t> out;
  for (int32_t i : items)
    if (std::find(removed_.begin(), removed_.end(), i) == removed_.end()) out.push_back(i);
  return out;
}

RemovalPass::Outcome RemovalPass::event(cad::CadControl& view, int16_t evt, const std::string& value, int16_t button,
                                        double x, double y, std::vector<int32_t>& items) {
  cad::Document& doc = view.doc();
  if (isLeftClick(evt, button)) {
    if (pick_.pending) {
      pickNext(view, pick_);
      return Outcome::Waiting;
    }
    // Several candidates: the pass waits for further clicks or Enter.
    if (pickOnLayer(view, layer_, x, y, options_, pick_)) return Outcome::Waiting;
    view.ClearSelect();
    if (pick_.count == 0) {
      if (foreignBeeps_) engine::Com_Beep();
      return Outcome::Waiting;
    }
    return take(view, pick_.elm, items);
  }
  if (isEnterKey(evt, value)) {
    if (pick_.pending) {
      pickTake(view, pick_);
      return take(view, pick_.elm, items);
    }
    const std::vector<int32_t> left = kept(items);
    // Enter with nothing visible is ignored. take() asks about the last item before it would be
    // hidden, so this guards only items that were empty to begin with.
    if (left.empty()) return Outcome::Waiting;
    // Only now are the hidden items really deleted; until here they are just invisible.
    if (!removed_.empty()) doc.Delete(removed_);
    items = left;
    removed_.clear();
    return Outcome::Finished;
  }
  if (evt == cmd::kEvtStepBack) {
    if (removed_.empty()) {
      engine::Com_Beep();
      return Outcome::Waiting;
    }
    // BS undoes the most recent hide only, in last-in-first-out order.
    doc.setVisible(removed_.back(), true);
    removed_.pop_back();
    view.ReDraw();
    return Outcome::Waiting;
  }
  if (evt == cmd::kEvtCancel) {
    // A pending choice is closed before the hidden items are shown again.
    if (pick_.pending) pickTake(view, pick_);
    for (int32_t e : removed_) doc.setVisible(e, true);
    removed_.clear();
    view.ReDraw();
    return Outcome::Cancelled;
  }
  return Outcome::Waiting;
}

RemovalPass::Outcome RemovalPass::take(cad::CadControl& view, int32_t elm, std::vector<int32_t>& items) {
  const std::vector<int32_t> left = kept(items);
  // The pick is ignored, or beeps, when it is not one of the still-visible items.
  if (std::find(left.begin(), left.end(), elm) == left.end()) {
    if (foreignBeeps_) engine::Com_Beep();
    return Outcome::Waiting;
  }
  // The last visible item: agreeing deletes every item, the hidden ones included. Refusing leaves
  // the pass as it was.
  if (left.size() == 1) {
    if (ui::MsgBox(question_, ui::Buttons::OkCancel, {}, ui::Icon::Question) != ui::Answer::Ok) return Outcome::Waiting;
    if (!items.empty()) view.doc().Delete(items);
    items.clear();
    removed_.clear();
    view.ReDraw();
    return Outcome::DeletedAll;
  }
  view.doc().setVisible(elm, false);
  removed_.push_back(elm);
  view.ReDraw();
  return Outcome::Waiting;
}

}  // namespace lengthspot
