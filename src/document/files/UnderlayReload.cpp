/*
 * Replaces the underlay on the layer "Read" with a newly imported file, then lets the user
 * calibrate it and move it into place. Execute snapshots the drawing's scale in kept_ and sorts
 * the old element ids so that the import's new elements can be found by binary search. It deletes
 * the old ones only after an import succeeds. kept_ is restored after the import and again when
 * calibration ends. EventAction then moves state_ from 1 through 2 to 3, and a step back goes one
 * state back.
 */
#include "document/files/UnderlayReload.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "cad/CadControl.h"
#include "document/scale/Scale.h"
#include "document/underlay/Import.h"
#include "document/underlay/UnderlayPage.h"
#include "engine/cmd/CommandManager.h"
#include "engine/cmd/Shell.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {

std::vector<int32_t> underlayElements(const cad::Document& doc) {
  const int n = doc.layerByName(engine::layer::Read);
  return n < 0 ? std::vector<int32_t>{} : doc.LayerElements(n);
}

// The single picture among the elements (0 when there is none or more than one element).
int32_t onlyPicture(const cad::Document& doc, const std::vector<int32_t>& elms) {
  if (elms.size() != 1) return 0;
  const cad::Element* e = doc.DrawElement(elms[0]);
  // Either picture must have at least three points before its point list is copied as a frame.
  return e && e->type == cad::ElmType::Bitmap && e->pts.size() >= 3 ? elms[0] : 0;
}

double aspect(const cad::Document& doc, int32_t pic) {
  auto img = doc.image(doc.DrawElement(pic)->kind);
  // Width over height: a 2000×1000 image gives 2.0; 0 when the image is missing or has no height.
  return img && img->size().height() > 0 ? double(img->size().width()) / img->size().height() : 0;
}

// The page record of the old underlay when it is one picture.
std::optional<UnderlayPage> oldPage(const cad::Document& doc, const std::vector<int32_t>& old) {
  const int32_t pic = onlyPicture(doc, old);
  return pic ? underlayPage(doc, pic) : std::nullopt;
}

bool isFile(const std::string& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

DrawingScale DrawingScale::of(const cad::Document& doc) {
  DrawingScale s;
  s.area = doc.drawArea();
  s.scale = doc.GetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE);
  s.factorX = doc.GetUserAreaDouble(FDR_SYSTEM_SCALE_X);
  s.factorY = doc.GetUserAreaDouble(FDR_SYSTEM_SCALE_Y);
  s.modeX = doc.GetUserAreaInt(FDR_SYSTEM_SCALE_XMODE);
  s.modeY = doc.GetUserAreaInt(FDR_SYSTEM_SCALE_YMODE);
  s.construction = doc.GetUserAreaStr(engine::ua::FDR_SYSTEM_CONSTRUCTION);
  return s;
}

void DrawingScale::restore(cad::Document& doc) const {
  doc.SetDrawArea(area.x1, area.y1, area.x2, area.y2, area.scale);
  doc.SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, scale);
  doc.SetUserAreaDouble(FDR_SYSTEM_SCALE_X, factorX);
  doc.SetUserAreaDouble(FDR_SYSTEM_SCALE_Y, factorY);
  doc.SetUserAreaInt(FDR_SYSTEM_SCALE_XMODE, modeX);
  doc.SetUserAreaInt(FDR_SYSTEM_SCALE_YMODE, modeY);
  doc.SetUserAreaStr(engine::ua::FDR_SYSTEM_CONSTRUCTION, construction);
}

bool fitIntoOldFrame(cad::Document& doc, const std::vector<int32_t>& oldElms, const std::vector<int32_t>& newElms) {
  const int32_t oldPic = onlyPicture(doc, oldElms), newPic = onlyPicture(doc, newElms);
  if (!oldPic || !newPic) return false;
  const double a = aspect(doc, oldPic), b = aspect(doc, newPic);
  // Proportions must agree within 1%: 2.0 against 1.99 gives about 0.005 and fits, while against
  // 1.9 it gives about 0.053 and does not. The negated tests also reject NaN.
  if (!(a > 0) || !(b > 0) || std::abs(a / b - 1) > 0.01) return false;
  const std::vector<cad::Point2> frame = doc.DrawElement(oldPic)->pts;
  return doc.edit(newPic, [&](cad::Element& e) { e.pts = frame; });
}

clsCmdFileReload::~clsCmdFileReload() {
  // Pointer input is reset on the way out only when a shell exists to take it.
  if (cmd::hasShell()) cmd::CmdSetPointerInput(0);
}

bool clsCmdFileReload::startCalibration() {
  setFirstCalibration();
  return Com_InitScale();
}

bool clsCmdFileReload::Execute(cmd::ViewWindowModel& form) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  // Taken before the import, which may change the draw area and the scale values.
  kept_ = DrawingScale::of(doc);
  std::vector<int32_t> old = underlayElements(doc);
  // Sorted so that binary_search can tell the import's new elements from the old ones.
  std::sort(old.begin(), old.end());

  ui::FileRequest req;
  req.title = "開く";
  req.filter = "元図ファイル(BMP・DXF・JWC・JWW・SXF・PDF・TIF・JPG) (*.BMP *.bmp *.DXF *.dxf *.JWC *.jwc *.JWW *.jww "
               "*.SFC *.sfc *.PDF *.pdf *.TIF *.tif *.TIFF *.tiff *.JPG *.jpg *.JPEG *.jpeg)";
  for (;;) {
    auto path = ui::port().file(req);
    // Nothing chosen: the old underlay stays.
    if (!path) return true;
    if (!isFile(*path)) {
      ui::MsgBox(*path + " 指定したファイルは存在しません");
      continue;
    }
    // A revised file of as many pages gives the same page again; a changed page count is told,
    // and the page is chosen anew only when the user wants.
    int page = -1;
    // Example: the old picture was page 3 of 5. A file of 5 pages imports page 3 again; a file of
    // 6 asks, and OK imports with page -1 while Cancel reopens the dialog. A page count of 0 or
    // less asks nothing.
    if (const auto was = oldPage(doc, old)) {
      const int count = underlayPageCount(*path);
      if (count > 0 && count != was->count) {
        const std::string q = *path + "\n元図のページ数が変わっています（" + std::to_string(was->count) + " → " +
                              std::to_string(count) + "）。\nページを選び直しますか?";
        if (ui::MsgBox(q, ui::Buttons::OkCancel, {}, ui::Icon::Question) != ui::Answer::Ok) continue;
      } else if (count == was->count) {
        page = was->page;
      }
    }
    // Only a successful import leaves the loop; every failure returns to the dialog.
    if (IO_ImportFile(form, *path, page)) break;
    // Whatever the failed import placed goes; the old underlay and the scale stay.
    std::vector<int32_t> added;
    for (int32_t e : underlayElements(doc))
      if (!std::binary_search(old.begin(), old.end(), e)) added.push_back(e);
    if (!added.empty()) doc.Delete(added);
    kept_.restore(doc);
    plan.ReDraw();
    ui::MsgBox(*path + " ファイルの読み込みに失敗しました");
    diag::Com_ErrorLog("clsCmdNew Execute IO_ImportFile FuncFail");
  }

  std::vector<int32_t> fresh;
  for (int32_t e : underlayElements(doc))
    if (!std::binary_search(old.begin(), old.end(), e)) fresh.push_back(e);
  // When the pictures do not match, the new underlay stays where the import put it.
  fitIntoOldFrame(doc, old, fresh);
  if (!old.empty()) doc.Delete(old);
  // New elements get the z-order 2, which the destination step sets again after the move.
  for (int32_t e : fresh) doc.ZOrder(e, 2);
  kept_.restore(doc);
  doc.BeginCmd();
  plan.ReDraw();

  // A failed calibration start ends the command and keeps the new underlay.
  if (!startCalibration()) {
    diag::Com_ErrorLog("clsCmdNew Execute IO_ImportFile FuncFail");
    return true;
  }
  state_ = 1;
  return false;
}

void clsCmdFileReload::toBasePoint(cmd::ViewWindowModel& form) {
  cad::Document& doc = form.CBView.doc();
  // Calibration changed the scale values; they are put back before the base point is asked.
  kept_.restore(doc);
  doc.BeginCmd();
  Com_DispScale(form, 0, 0, 0, 0, 0, 0);
  form.CBView.ZoomFit();
  form.CBView.ReDraw();
  cmd::CmdSetPointerInput(1);
  cmd::CmdSetMessage(kPromptReloadBase);
  state_ = 2;
}

bool clsCmdFileReload::EventAction(cmd::ViewWindowModel& form, int16_t& nEvtID, std::string& cValue, double& dValue,
                                   int32_t& nValue, int16_t& nButton, double& dX, double& dY) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  const bool left = nEvtID == cmd::kEvtButtonDown && nButton == 1;
  switch (state_) {
    case 1: {
      if (nEvtID == cmd::kEvtButtonUp) return false;
      const bool cancel = nEvtID == cmd::kEvtCancel;
      // Both a finished calibration and a cancel lead to the base point; cancel does not end the
      // command here.
      if (Com_ScaleEventAction(form, nEvtID, cValue, dValue, nValue, nButton, dX, dY) || cancel) toBasePoint(form);
      return false;
    }
    case 2:
      if (left) {
        baseX_ = dX;
        baseY_ = dY;
        list_ = underlayElements(doc);
        plan.SetDrag(list_, baseX_, baseY_, 0, 1.0, false);
        cmd::CmdSetMessage(kPromptReloadTarget);
        state_ = 3;
        return false;
      }
      // Enter ends the command with the underlay unmoved.
      if (nEvtID == cmd::kEvtText && cValue == "\r") return true;
      if (nEvtID == cmd::kEvtStepBack) {
        if (!startCalibration()) {
          diag::Com_ErrorLog("");
          return true;
        }
        state_ = 1;
        return false;
      }
      // Cancel ends the command; any other event keeps it waiting.
      return nEvtID == cmd::kEvtCancel;
    case 3:
      if (left) {
        ui::BusyCursor busy;
        plan.ResetDrag();
        // The list moves by the offset from the base point to this click.
        doc.EditMove(list_, baseX_, baseY_, 0, 1.0, false, dX, dY);
        for (int32_t e : underlayElements(doc)) doc.ZOrder(e, 2);
        doc.BeginCmd();
        plan.ReDraw();
        return true;
      }
      if (nEvtID == cmd::kEvtStepBack) {
        plan.ResetDrag();
        cmd::CmdSetMessage(kPromptReloadBase);
        state_ = 2;
        return false;
      }
      if (nEvtID == cmd::kEvtCancel) {
        plan.ResetDrag();
        return true;
      }
      return false;
    default:
      // A state of 0, or any unknown one, ends the command.
      return true;
  }
}

}  // namespace document
