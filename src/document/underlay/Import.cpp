/*
 * Imports an underlay file onto the "Read" layer of the plan view. IO_ImportFile makes that layer
 * current, tells the kind from the file name and maps every source layer to it. DXF, JWW and SFC
 * drawings are then loaded through CadFiles. Raster and PDF files go through placeRaster or
 * placePdf instead: these open a PageSource, settle the page (given, only, or picked in the
 * thumbnail dialog), render it and add it as an image. A loaded drawing then gets its sheet and
 * scale from IO_ImportVectorScale. Drawing stays locked while loading and the layer flags are
 * reset on every exit after the layer is set.
 */
#include "document/underlay/Import.h"

#include "cad/CadControl.h"
#include "cad/FileExtension.h"
#include "cad/TextCodec.h"
#include "cad/formats/CadFiles.h"
#include "document/settings/Profile.h"
#include "document/settings/SystemIni.h"
#include "document/underlay/ImageSelect.h"
#include "document/underlay/PageSource.h"
#include "document/underlay/UnderlayPage.h"
#include "engine/cmd/ViewWindowModel.h"
#include "engine/diag/ErrorLog.h"
#include "engine/layers/LayerTable.h"
#include "engine/layers/UserAreaKeys.h"
#include "engine/ui/UiPort.h"

namespace document {

namespace {

constexpr const char* kAppTitle = "NORV デジタイジング入力システム";
constexpr const char* kUnreadable = "このファイルは読み込めません。";
constexpr const char* kNoFigures =
    "このファイルには縮尺の基準になる図形（線・円弧・ポリライン）がありません。下図として読み込めません。";

// Small pictures for the page panes, rendered one page at a time.
std::vector<QImage> thumbnails(PageSource& src) {
  std::vector<QImage> out;
  for (int i = 0; i < src.pageCount(); ++i) {
    out.push_back(src.thumbnail(i, 480));
    // Progress climbs toward 100 without reaching it: page 0 gives 100 - 80 = 20, page 1 gives 60,
    // page 2 gives 74 (80 / 3 is 26 in integers), page 3 gives 80.
    ui::port().progressUpdate(100 - 80 / (i + 1));
    ui::port().processEvents();
  }
  return out;
}

// Lets the user choose one of several pages; -1 when cancelled.
int choosePage(PageSource& src, const std::string& question) {
  // The question is shown as a plain message first; the selection dialog opens only after it is
  // dismissed.
  ui::MsgBox(question, ui::Buttons::Ok, kAppTitle);
  ImageSelectModel dlg;
  dlg.SetImagePages(thumbnails(src));
  ui::port().dialog(dlg);
  // Cancel, or OK with no pane clicked, both count as cancelled.
  if (!dlg.m_bOK || dlg.selected() < 0) return -1;
  return dlg.selected();
}

// Keeps a cancelled page choice apart from a failure; IO_ImportFile returns false for either, but
// only failures have shown an error.
enum class Placed { Yes, Cancelled, Failed };

// The page to place: the one given, the only one, or the one the user chooses (-1: cancelled,
// -2: the given page does not exist).
int pageToPlace(PageSource& src, int chosen, const std::string& question) {
  // A given page is never asked about: page 3 of a two-page file gives -2, so the caller fails
  // without opening the dialog.
  if (chosen >= 0) return chosen < src.pageCount() ? chosen : -2;
  // Callers have already refused zero pages, so this is the single-page case.
  if (src.pageCount() < 2) return 0;
  return choosePage(src, question);
}

// A raster file (BMP, TIFF, JPEG): one page fitted into the sheet.
Placed placeRaster(cad::Document& doc, const std::string& path, int chosen) {
  std::string err;
  // Raster sources take no PDF settings, so defaults are passed.
  auto src = openPageSource(path, {}, err);
  if (!src || src->pageCount() <= 0) {
    // The reason from openPageSource is preferred; an empty one (opened, but no pages) falls back
    // to the generic text.
    ui::MsgBox(err.empty() ? kUnreadable : err, ui::Buttons::Ok, "エラー");
    return Placed::Failed;
  }
  int page = pageToPlace(*src, chosen, "指定したファイルには複数のページで構成されています。\r使用するページを指定してください。");
  // Maps -1 from the dialog to Cancelled and -2 (page out of range) to Failed.
  if (page < 0) return page == -1 ? Placed::Cancelled : Placed::Failed;
  QImage img = src->render(page);
  // A page that cannot be read is a failure the user is told about, never a cancel.
  if (img.isNull()) {
    diag::Com_ErrorLog("IO_ImportFile render " + src->error());
    ui::MsgBox(kUnreadable, ui::Buttons::Ok, "エラー");
    return Placed::Failed;
  }
  // The picture is given the whole sheet rectangle from (0, 0); the result of recordUnderlayPage
  // decides success.
  return recordUnderlayPage(doc, doc.AddImage(0, 0, kSheetWidth, kSheetHeight, img), page, src->pageCount())
             ? Placed::Yes
             : Placed::Failed;
}

// Resolution and colour depth come from the system settings; bandRows keeps its default.
PdfSettings pdfSettings() {
  PdfSettings s;
  s.dpi1 = pdfDpi(1);
  s.dpi2 = pdfDpi(2);
  std::string bits = pdfBitColor();
  if (bits.empty()) {
    // A missing depth means 16 colours, and the setting is written so that it can be found.
    bits = "4";
    // A failed write is only logged; the depth 4 is still used for this import.
    if (!profileWrite(systemIniPath(), "PDF", "BITCOLOR", bits)) diag::Com_ErrorLog("IO_ImportPdf BITCOLOR WriteFail");
  }
  // Non-numeric text gives 0, which reduceColorDepth leaves at full colour.
  s.bitColor = std::atoi(bits.c_str());
  return s;
}

// A PDF: the chosen page rendered at the configured resolution and placed at its paper size.
Placed placePdf(cad::Document& doc, const std::string& path, int chosen) {
  std::string err;
  auto src = openPageSource(path, pdfSettings(), err);
  if (!src || src->pageCount() <= 0) {
    ui::MsgBox("このファイルは読み込めません。", ui::Buttons::Ok, "PDF読み込みエラー");
    return Placed::Failed;
  }
  int page = pageToPlace(*src, chosen, "指定したファイルは複数のページで構成されています。\r\n使用するページを指定してください。");
  if (page < 0) return page == -1 ? Placed::Cancelled : Placed::Failed;
  // Set before rendering, which can take long at high resolution.
  ui::port().progressUpdate(90);
  QImage img = src->render(page);
  if (img.isNull()) {
    ui::MsgBox(src->error().empty() ? "このファイルは読み込めません。" : src->error(), ui::Buttons::Ok, "PDF読み込みエラー");
    return Placed::Failed;
  }
  // Page size in millimetres from pixels and dpi: 2480 pixels at 300 dpi gives 2480 / 300 * 25.4 ≈
  // 210 mm.
  QSizeF mm = src->placedSize(img);
  return recordUnderlayPage(doc, doc.AddImage(0, 0, mm.width(), mm.height(), img), page, src->pageCount())
             ? Placed::Yes
             : Placed::Failed;
}

}  // namespace

// Elements whose area cannot be had are skipped; text and pictures never widen the box.
bool Com_GetElmArea(const cad::CadControl& view, cad::Box& box) {
  for (const auto& [no, e] : view.doc().elements()) {
    if (e.type != cad::ElmType::Line && e.type != cad::ElmType::Arc && e.type != cad::ElmType::Poly) continue;
    double x1, y1, x2, y2;
    if (view.doc().GetArea(no, x1, y1, x2, y2)) {
      box.add(x1, y1);
      box.add(x2, y2);
    }
  }
  return true;
}

// Scales by the larger of the extent-to-draw-area ratios: an extent of 1682 × 594 over a draw area
// of 841 × 594 gives r = max(2, 1) = 2, so the draw area becomes the extent at scale 0.5.
bool IO_ImportVectorScale(cad::CadControl& plan) {
  cad::Box b;
  Com_GetElmArea(plan, b);
  double x1, y1, x2, y2, scale;
  plan.doc().GetDrawArea(x1, y1, x2, y2, scale);
  double W = x2 - x1, H = y2 - y1;
  double w = b.width(), h = b.height();
  double r = std::max(W > 0 ? w / W : 0, H > 0 ? h / H : 0);
  // No figures leaves the box invalid; the negated test also refuses a NaN ratio.
  if (!b.valid() || !(r > 0)) {
    diag::Com_ErrorLog("IO_ImportVectorScale SetDrawArea MethodFail");
    return false;
  }
  if (!plan.doc().SetDrawArea(b.x1, b.y1, b.x2, b.y2, 1.0 / r)) {
    diag::Com_ErrorLog("IO_ImportVectorScale SetDrawArea MethodFail");
    return false;
  }
  // The same scale is kept in the document's user area alongside the draw area.
  plan.doc().SetUserAreaDouble(engine::ua::FDR_SYSTEM_SCALE, 1.0 / r);
  return true;
}

int underlayPageCount(const std::string& path) {
  UnderlayKind k = underlayKind(path);
  // XDW files are counted as unreadable here, although they have a kind of their own.
  if (k == UnderlayKind::Unknown || k == UnderlayKind::Xdw) return 0;
  if (isVectorKind(k)) return 1;
  std::string err;
  // Only raster and PDF reach this point; raster sources ignore the PDF settings.
  auto src = openPageSource(path, pdfSettings(), err);
  return src ? src->pageCount() : 0;
}

bool IO_ImportFile(cmd::ViewWindowModel& form, const std::string& path, int page) {
  cad::CadControl& plan = form.CBView;
  cad::Document& doc = plan.doc();
  engine::Com_ResetLayerFlags(plan);
  // The layer must be current before loading so that new elements land on it.
  if (!engine::Com_SetLayer(plan, engine::layer::Read)) {
    diag::Com_ErrorLog("IO_ImportFile Com_SetLayer FuncFail");
    return false;
  }
  ui::port().processEvents();
  UnderlayKind kind = underlayKind(path);
  if (kind == UnderlayKind::Unknown) {
    diag::Com_ErrorLog("IO_ImportFile cFile ArgFail");
    return false;
  }
  cad::formats::CadFiles cad(doc);
  if (kind == UnderlayKind::Dxf || kind == UnderlayKind::Sfc) {
    // "*" sends every DXF or SFC layer to the Read layer.
    if (!cad.SetDXFImportLayer({"*"}, {engine::layer::Read})) {
      diag::Com_ErrorLog("IO_ImportFile SetDXFImportLayer MethodFail");
      return false;
    }
  } else if (kind == UnderlayKind::Jww) {
    int read = doc.layerByName(engine::layer::Read);
    // All 256 JWW layer slots point at the Read layer's index.
    if (!cad.SetJwcImportLayer(255, std::vector<int>(256, read))) {
      diag::Com_ErrorLog("IO_ImportFile SetDXFImportLayer MethodFail");
      return false;
    }
  }

  // The previous lock is restored only on failure; success always unlocks.
  bool lock = plan.DrawLock();
  plan.SetDrawLock(true);
  ui::port().progressShow("データ取り込み中です。");
  // The loader's progress also pumps events so the window stays responsive.
  cad.setProgress([](int pct) {
    ui::port().progressUpdate(pct);
    ui::port().processEvents();
  });
  bool ok = true;
  Placed placed = Placed::Yes;
  switch (kind) {
    case UnderlayKind::Dxf:
      if (!(ok = cad.LoadDXFFile(path))) diag::Com_ErrorLog("IO_ImportFile LoadDXFFile MethodFail");
      break;
    case UnderlayKind::Jww:
      if (!(ok = cad.LoadJwcFile(path))) diag::Com_ErrorLog("IO_ImportFile LoadJwcFile MethodFail");
      break;
    case UnderlayKind::Sfc:
      if (!(ok = cad.LoadSXFFile(path))) diag::Com_ErrorLog("IO_ImportFile LoadSXFFile MethodFail");
      break;
    case UnderlayKind::Pdf:
      placed = placePdf(doc, path, page);
      break;
    default:
      placed = placeRaster(doc, path, page);
      break;
  }
  ui::port().progressHide();
  // A cancelled page choice turns the whole import into a failure.
  if (placed != Placed::Yes) ok = false;
  // A drawing file that cannot be read, or holds nothing to take the scale from, is told with the
  // reason; a new drawing must not stay empty without a word.
  if (!ok && isVectorKind(kind)) ui::MsgBox(kUnreadable + std::string("\r") + cad.lastError(), ui::Buttons::Ok, "エラー");
  // Scaling is only attempted on a drawing that loaded.
  if (ok && isVectorKind(kind) && !IO_ImportVectorScale(plan)) {
    diag::Com_ErrorLog("IO_ImportFile IO_ImportVectorScale FuncFail");
    ui::MsgBox(kNoFigures, ui::Buttons::Ok, "エラー");
    ok = false;
  }
  if (!ok) {
    plan.SetDrawLock(lock);
    engine::Com_ResetLayerFlags(plan);
    return false;
  }
  // Underlay pictures go behind everything.
  std::vector<int32_t> pictures;
  // Pictures are gathered first and reordered afterwards, outside the loop over elements().
  for (const auto& [no, e] : doc.elements())
    if (e.type == cad::ElmType::Bitmap) pictures.push_back(no);
  for (int32_t no : pictures) doc.ZOrder(no, 2);
  // Text after the last '/', or the whole path if none: "/a/b/plan.tiff" gives "plan.tiff".
  std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
  // Without the extension that chose the kind (".tiff" as well as ".tif").
  std::string stem = name.substr(0, name.size() - cad::fileExtension(name).size());
  // The stem is fitted to one byte less than kConstructionBytes in Shift JIS before being stored
  // as the construction name.
  doc.SetUserAreaStr(engine::ua::FDR_SYSTEM_CONSTRUCTION, cad::fitSjis(stem, engine::ua::kConstructionBytes - 1));
  // Zooming happens while still locked, so the single redraw shows the fitted view.
  plan.ZoomFit();
  plan.SetDrawLock(false);
  plan.ReDraw();
  engine::Com_ResetLayerFlags(plan);
  return true;
}

}  // namespace document
