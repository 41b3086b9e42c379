/*
 * Holds the main window's state without any widgets: a flat list of toolbar buttons, a flat menu
 * tree whose items point to their parent by key, the message line, the status panels and the
 * room-type options. The constructor fills the toolbar and menus once. Later calls change that
 * state and then fire the matching notification (messageChanged, menusChanged, statusChanged,
 * panelResized, roomTypeChanged), mostly only when a value really changes. SetMenuVisible and
 * Din_SetModeButtons apply fixed per-state tables. Status panel 2 shows either a distance or a
 * pair of offsets from a base point, set by SetDistCoord or SetRectCoord, which widen the panel,
 * and cleared by their Reset counterparts.
 */
#include "engine/cmd/MainWindowModel.h"

#include <cmath>
#include <cstdio>

#include "engine/ui/DialogModel.h"

namespace cmd {

namespace {

UiAction start(int16_t n) { return {UiAction::Start, n, 0, {}}; }
UiAction endAllStart(int16_t n) { return {UiAction::EndAllStart, n, 0, {}}; }
// Every area-mode button starts command 12 and differs only in the mode value m.
UiAction rmode(int16_t m) { return {UiAction::RModeStart, 12, m, {}}; }
UiAction layers(std::vector<std::string> l) { return {UiAction::ToggleLayers, 0, 0, std::move(l)}; }
UiAction none() { return {}; }
UiAction sub() { return {UiAction::Submenu, 0, 0, {}}; }

}  // namespace

// Panel 2 starts at the 700-twip narrow width that ResetDist and ResetRect return it to.
MainWindowModel::MainWindowModel() : message_(kIdleMessage) {
  buildToolbar();
  buildMenus();
  panels_[2].widthTwips = 700;
  panels_[3].widthTwips = 3000;
  panels_[kScalePanel].widthTwips = 3000;
}

void MainWindowModel::buildToolbar() {
  // In the order shown: files, set-up, view, step back and undo, areas, lengths, spots, others.
  auto add = [this](std::string key, std::string caption, std::string icon, UiAction a, bool visible = true,
                    bool enabled = true, std::string tooltip = {}) {
    ToolButton b;
    b.key = std::move(key);
    // Must run before the caption is moved on the next line: an empty tooltip copies the caption.
    b.tooltip = tooltip.empty() ? caption : std::move(tooltip);
    b.caption = std::move(caption);
    b.icon = std::move(icon);
    b.action = std::move(a);
    b.visible = visible;
    b.enabled = enabled;
    tools_.push_back(std::move(b));
  };
  // The keys are the control names; Din_SetModeButtons finds buttons through their "cmdButton(n)"
  // keys, so renaming one drops it from the mode tables.
  add("cmdButton(14)", "新規作成 - 画像ﾌｧｲﾙ", "new-image", start(1));
  add("cmdButton(11)", "開く", "open", start(2));
  add("cmdButton(18)", "図面保存", "save", start(3));
  add("cmdButton(0)", "基本情報", "file-data", start(11), false);
  add("cmdButton(1)", "縮尺補正", "scale", start(9));
  add("cmdButton(19)", "画像回転", "rotate", start(10));
  add("cmdButton(12)", "環境設定", "settings", start(44));
  add("cmdButton(15)", "全表示", "zoom-fit", start(50));
  add("cmdButton(16)", "拡大", "zoom-in", start(46));
  add("cmdButton(17)", "縮小", "zoom-out", start(51));
  add("cmdButton(24)", "等倍表示", "zoom-paper", start(69));
  // The only button whose tooltip differs from its caption.
  add("cmdButton(21)", "BS", "step-back", {UiAction::StepBack, 0, 0, {}}, true, true, "1点戻る");
  add("cmdButton(22)", "元に戻す", "undo", start(40));
  // Shown but disabled, and it has no action.
  add("cmdButton(23)", "やり直し", "redo", none(), true, false);
  add("cmdButton(2)", "面積－矩形", "area-rect", rmode(0));
  add("cmdButton(25)", "面積－点列", "area-points", rmode(1));
  add("cmdButton(26)", "面積－円弧", "area-arc", rmode(2));
  add("cmdAuto(0)", "面積－自動", "area-auto", start(80));  // one click per room on the underlay
  add("cmdButton(5)", "面積情報", "area-info", endAllStart(15));
  add("cmdButton(8)", "面積増減", "area-plusminus", start(16));
  add("cmdButton(20)", "面積削除", "area-delete", start(17));
  add("cmdButton(9)", "面積コピー", "area-copy", start(63));
  add("cmdVertex", "頂点編集", "vertex-edit", start(81));
  add("cmdButton(6)", "部屋増減", "area-plusminus", none(), false);
  add("cmdButton(7)", "部屋削除", "area-delete", start(17), false);
  add("cmdButton(3)", "長さ定義", "length", start(59));
  add("cmdPt(0)", "長さ情報", "length-info", endAllStart(61));
  add("cmdPt(1)", "長さ削除", "length-delete", start(66));
  add("cmdPt(2)", "長さｺﾋﾟｰ", "length-copy", start(68));
  add("cmdButton(4)", "箇所定義", "spot", start(60));
  add("cmdSpot(0)", "箇所情報", "spot-info", endAllStart(62));
  add("cmdSpot(1)", "箇所削除", "spot-delete", start(67));
  add("cmdButton(27)", "コメント配置", "comment", start(37));
  add("cmdButton(10)", "計測リスト", "list", start(18));
  // Hidden, and its action is the only one that is not a command start or a step back.
  add("cmdButton(13)", "異常文字削除", "text-clean", {UiAction::DeleteEmptyTexts, 0, 0, {}}, false);
}

void MainWindowModel::buildMenus() {
  // Captured by reference by both lambdas: each item takes the parent current at its creation, so
  // parent must be set before its children are added.
  std::string parent;
  auto item = [&](std::string caption, UiAction a, bool visible = true) -> MenuItem& {
    MenuItem m;
    // The caption doubles as the key, which is what SetMenuVisible's table and the key lookups
    // match.
    m.key = caption;
    m.caption = std::move(caption);
    m.parent = parent;
    m.action = std::move(a);
    m.visible = visible;
    menus_.push_back(std::move(m));
    // The reference points into menus_ and is only valid until the next push_back, so callers use
    // it at once, as in the shortcut and enabled assignments below.
    return menus_.back();
  };
  auto sep = [&](std::string key, bool visible = true) {
    MenuItem m;
    m.key = std::move(key);
    m.parent = parent;
    m.separator = true;
    m.visible = visible;
    menus_.push_back(std::move(m));
  };
  auto check = [&](std::string caption, std::vector<std::string> l) {
    MenuItem& m = item(std::move(caption), layers(std::move(l)));
    m.checkable = true;
    // Layer toggles start checked, matching layers that start shown.
    m.checked = true;
  };

  parent = "";
  item("ﾌｧｲﾙ(&F)", sub());
  parent = "ﾌｧｲﾙ(&F)";
  item("新規作成(&N)", sub());
  parent = "新規作成(&N)";
  item("画像ファイル(&P)...", start(1));
  item("CAD図面(&C)...", start(48));
  item("RC取り込み(&R)...", start(47), false);
  parent = "ﾌｧｲﾙ(&F)";
  item("開く(&O)...", start(2)).shortcut = "Ctrl+O";
  item("クリップボード読込(&C)", start(76), false);
  item("元図再読み込み(&R)...", start(54), false);
  item("図面コピー(&C)...", start(55));
  sep("sep:after-copy");
  item("図面保存(&S)...", start(3));
  item("外部出力(&E)...", start(5));
  item("PDF解像度設定(&D)...", start(65));
  sep("sep:after-pdf");
  item("環境設定(&I)", sub());
  parent = "環境設定(&I)";
  item("物件基準値(&F)...", start(44));
  item("マスター基準値(&M)...", start(45));
  parent = "ﾌｧｲﾙ(&F)";
  sep("sep:after-settings");
  item("印刷(&P)...", start(6));
  for (int i = 1; i <= 3; ++i) {
    // Recent-file slots get synthetic keys and an empty caption, so caption lookups and
    // listControls pass over them until filled.
    MenuItem& m = item("mnuFileMRU(" + std::to_string(i) + ")", none(), false);
    m.caption.clear();
  }
  item("ファイル削除(&D)...", start(8));
  item("終了(&X)", {UiAction::Exit, 0, 0, {}});

  parent = "";
  item("初期設定(&I)", sub());
  parent = "初期設定(&I)";
  item("基本情報(&F)...", start(11));
  item("縮尺補正(&S)", start(9));
  item("画像回転(&R)", start(10));
  item("右９０度回転(&M)", start(75));
  item("左９０度回転(&H)", start(74));

  parent = "";
  item("面積(&R)", sub());
  parent = "面積(&R)";
  item("計測リスト(&L)...", start(18));
  item("面積定義(&I)", start(12));
  item("面積－自動(&U)", start(80));  // one click per room on the underlay
  item("面積情報(&I)", endAllStart(15));
  item("面積増減(&P)", start(16));
  item("面積削除(&D)", start(17));
  item("面積コピー(&C)", start(63));
  item("面積線重複確認(&O)...", start(57), false);
  item("長さ定義(&P)", start(59));
  item("長さ情報(&I)", endAllStart(61));
  item("長さ定義削除(&D)", start(66));
  item("長さ定義コピー(&C)", start(68));
  item("箇所定義(&S)", start(60));
  item("箇所情報(&I)", endAllStart(62));
  item("箇所削除(&D)", start(67));

  buildFinishMenu();

  parent = "";
  item("編集(&E)", sub());
  parent = "編集(&E)";
  // Starts disabled; SetMenuVisible disables it again when a drawing state is entered.
  item("元に戻す(&U)", start(40)).enabled = false;
  item("やり直し(&R)", start(41), false);
  sep("sep:after-redo");
  item("コメント配置(&A)...", start(37));
  item("コメント変更移動(&E)", start(38));
  item("コメント削除(&D)", start(39));
  item("図形削除(&D)", start(53));
  item("文字サイズ変更(&C)", start(70));
  item("頂点編集(&V)", start(81));

  parent = "";
  item("表示(&V)", sub());
  parent = "表示(&V)";
  item("全表示(&A)", start(50));
  item("拡大(&I)", start(46));
  item("縮小(&O)", start(51));
  item("等倍表示(&T)", start(69));
  item("PDFピクセル等倍表示(&T)", start(71), false);
  // The plan/elevation switch (command 4); it reads "全体画面表示(&E)" while the development shows.
  item("展開画面表示(&E)", start(4));
  sep("sep:view-layers");
  check("下図表示(&D)", {"Read"});
  check("面積表示(&A)", {"Room", "RoomLineNumber", "RoomName", "RoomDim"});
  check("長さ表示(&L)", {"Partition", "PartitionDim", "PartitionNumber"});
  check("箇所表示(&S)", {"Spot"});
  check("辺番号表示(&L)", {"RoomLineNumber", "PartitionNumber"});
  check("辺長さ表示(&D)", {"RoomDim", "PartitionDim"});
  check("面積名表示(&R)", {"RoomName"});

  parent = "";
  item("ﾍﾙﾌﾟ(&H)", sub(), false);
  parent = "ﾍﾙﾌﾟ(&H)";
  item("ﾊﾞｰｼﾞｮﾝ情報(&A)", none());
}

// The finish takeoff, its list, the fittings, wall depths and floor openings. The items of a
// drawing state show in that state; the frequent ones have keys.
void MainWindowModel::buildFinishMenu() {
  // Each finish item starts a command, sits directly under kFinishMenu and stays visible and
  // enabled by default; visibility per state comes from SetMenuVisible.
  auto item = [this](std::string caption, int16_t command, std::string shortcut = {}) {
    MenuItem m;
    m.key = caption;
    m.caption = std::move(caption);
    m.parent = kFinishMenu;
    m.action = start(command);
    m.shortcut = std::move(shortcut);
    menus_.push_back(std::move(m));
  };
  auto sep = [this](std::string key) {
    MenuItem m;
    m.key = std::move(key);
    m.parent = kFinishMenu;
    m.separator = true;
    menus_.push_back(std::move(m));
  };
  // The finish menu header itself has an empty parent, so it is a top-level menu placed after
  // "面積(&R)".
  MenuItem top;
  top.key = top.caption = kFinishMenu;
  top.action = sub();
  menus_.push_back(std::move(top));
  item("仕上拾い(&G)", 21, "Ctrl+G");
  item("拾い一覧(&V)...", 22, "Ctrl+L");
  sep("sep:finish-fits");
  item("建具配置(&F)", 29, "Ctrl+F");
  item("建具立面配置(&E)", 30);
  item("立面図建具配置(&L)", 52);
  item("建具両面配置(&W)", 31);
  item("建具コピー(&C)", 32);
  item("建具移動(&M)", 33);
  item("建具変更(&H)", 34);
  item("建具削除(&D)", 35, "Ctrl+Shift+F");
  sep("sep:finish-depth");
  item("奥行追加(&P)", 19);
  item("奥行削除(&Q)", 20);
  item("床・天井開口(&O)", 58);
}

void MainWindowModel::setMessage(const std::string& text) {
  // Setting the same text again fires no notification.
  if (text == message_) return;
  message_ = text;
  messageChanged(message_);
}

ToolButton* MainWindowModel::toolButton(std::string_view key) {
  // Keys are searched first, so a key match wins over another button whose caption or tooltip
  // equals the same string.
  for (auto& b : tools_)
    if (b.key == key) return &b;
  for (auto& b : tools_)
    if (b.caption == key || b.tooltip == key) return &b;
  return nullptr;
}

MenuItem* MainWindowModel::menuItem(std::string_view key) {
  // Three passes of decreasing strictness: exact key, then the exact caption of a non-separator,
  // then captions compared after ui::plainCaption.
  for (auto& m : menus_)
    if (m.key == key) return &m;
  for (auto& m : menus_)
    if (!m.separator && m.caption == key) return &m;
  std::string want = ui::plainCaption(key);
  MenuItem* found = nullptr;
  int hits = 0;
  for (auto& m : menus_) {
    if (m.separator || m.caption.empty() || ui::plainCaption(m.caption) != want) continue;
    ++hits;
    // Keeps the first match but lets the first visible match replace a hidden one.
    if (!found || (m.visible && !found->visible)) found = &m;
  }
  // Several matches and none of them visible count as ambiguous and give nullptr; a single hidden
  // match is still returned.
  if (hits > 1 && !found->visible) return nullptr;
  return found;
}

const MenuItem* MainWindowModel::menuItem(std::string_view key) const {
  // The non-const lookup only reads, so the const overload reuses it.
  return const_cast<MainWindowModel*>(this)->menuItem(key);
}

void MainWindowModel::setMenuVisible(std::string_view key, bool on) {
  // Unknown keys are ignored, and an unchanged value fires no menusChanged.
  if (MenuItem* m = menuItem(key); m && m->visible != on) {
    m->visible = on;
    menusChanged();
  }
}

void MainWindowModel::setMenuEnabled(std::string_view key, bool on) {
  if (MenuItem* m = menuItem(key); m && m->enabled != on) {
    m->enabled = on;
    menusChanged();
  }
}

void MainWindowModel::setMenuChecked(std::string_view key, bool on) {
  if (MenuItem* m = menuItem(key); m && m->checked != on) {
    m->checked = on;
    menusChanged();
  }
}

void MainWindowModel::SetMenuVisible(int nFlg) {
  // nFlg is the window state 0 to 3; anything else changes nothing and fires no notification.
  if (nFlg < 0 || nFlg > 3) return;
  const int s = nFlg;
  // One row per group of items: the value of each state, 'T' visible, 'F' hidden, '-' unchanged.
  struct Row {
    std::vector<const char*> keys;
    const char* states;
  };
  // For example "ﾌｧｲﾙ(&F)" with "TTFT" is shown in states 0, 1 and 3 and hidden in the development
  // view; a row of '-' entries leaves those items as they were.
  static const std::vector<Row> rows = {
      {{"新規作成(&N)", "画像ファイル(&P)...", "開く(&O)...", "ファイル削除(&D)...", "終了(&X)"}, "TTTT"},
      {{"ﾌｧｲﾙ(&F)"}, "TTFT"},
      {{"元図再読み込み(&R)..."}, "FFFF"},
      {{"図面コピー(&C)...", "図面保存(&S)...", "外部出力(&E)...", "環境設定(&I)", "物件基準値(&F)...",
        "マスター基準値(&M)...", "印刷(&P)..."},
       "FTTT"},
      {{"sep:after-copy", "sep:after-pdf", "sep:after-settings"}, "F---"},
      {{"初期設定(&I)"}, "FTFT"},
      {{"基本情報(&F)...", "縮尺補正(&S)", "画像回転(&R)"}, "-TTT"},
      {{"面積(&R)"}, "FTFT"},
      {{"計測リスト(&L)...", "面積定義(&I)", "面積情報(&I)", "面積増減(&P)", "面積削除(&D)"}, "-TTT"},
      {{"編集(&E)"}, "FTTT"},
      {{"元に戻す(&U)"}, "-TFT"},
      {{"やり直し(&R)"}, "-FFF"},
      {{"図形削除(&D)"}, "-TFT"},
      {{"コメント配置(&A)...", "コメント変更移動(&E)", "コメント削除(&D)"}, "-TTT"},
      {{"sep:after-redo"}, "-TF-"},
      {{"表示(&V)", "全表示(&A)", "拡大(&I)", "縮小(&O)"}, "FTTT"},
      {{"ﾍﾙﾌﾟ(&H)"}, "FFFT"},
      {{kFinishMenu, "仕上拾い(&G)", "拾い一覧(&V)...", "建具コピー(&C)", "建具移動(&M)", "建具変更(&H)",
        "建具削除(&D)"},
       "FTTT"},
      {{"建具配置(&F)", "建具両面配置(&W)", "奥行追加(&P)", "奥行削除(&Q)", "床・天井開口(&O)", "sep:finish-depth"},
       "FTTF"},
      {{"建具立面配置(&E)"}, "FFTF"},
      {{"立面図建具配置(&L)"}, "FFFT"},
      {{"展開画面表示(&E)"}, "FTTF"},
      {{"ﾊﾞｰｼﾞｮﾝ情報(&A)"}, "-TTT"},
  };
  for (const Row& r : rows) {
    // Each states string has four characters, one per state, so s indexes it directly.
    char c = r.states[s];
    if (c == '-') continue;
    // Keys are compared exactly against every item instead of through menuItem, so all items that
    // share a key are set and no caption fallback applies.
    for (const char* k : r.keys)
      for (auto& m : menus_)
        if (m.key == k) m.visible = (c == 'T');
  }
  // "元に戻す(&U)" shows disabled in the drawing states until an edit enables it.
  if (s == 1 || s == 3)
    for (auto& m : menus_)
      if (m.key == kUndoMenu) m.enabled = false;
  // Recorded even though the table may leave some items unchanged for this state.
  menuState_ = s;
  menusChanged();
}

void MainWindowModel::Din_SetModeButtons(int nMode) {
  // Modes 0 to 2, as chosen by showWindowState; other values are ignored.
  if (nMode < 0 || nMode > 2) return;
  // Per mode: the cmdButton numbers shown, then those hidden; the others keep their state. Plan
  // mode also shows 8, 9 and 11 again, which the development view hides, so that leaving it does
  // not lose "面積増減", "面積コピー" and "開く".
  struct Mode {
    std::vector<int> shown, hidden;
  };
  // Modes 0 and 2 are identical: both show the full plan set and hide 0, 6 and 7.
  static const Mode modes[3] = {
      {{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19}, {0, 6, 7}},
      {{15, 16, 17}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 19}},
      {{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19}, {0, 6, 7}},
  };
  // Numbers with no matching button are skipped, since toolButton returns nullptr.
  auto set = [this](const std::vector<int>& numbers, bool visible) {
    for (int n : numbers)
      if (ToolButton* b = toolButton("cmdButton(" + std::to_string(n) + ")")) b->visible = visible;
  };
  set(modes[nMode].shown, true);
  set(modes[nMode].hidden, false);
  // Fires menusChanged even though only toolbar buttons changed, so listeners of that signal must
  // refresh the toolbar too.
  menusChanged();
}

// Only index 1 selects the rectangle option; 0, 2 or any other index clears it, and the arc
// checkbox is enabled exactly when the option is set.
void MainWindowModel::selectRoomTypeOption(int index) {
  roomType_.optRect = index == 1 ? 1 : 0;
  roomType_.chkArcEnabled = roomType_.optRect != 0;
  roomTypeChanged();
}

void MainWindowModel::setRoomTypeArc(bool on) {
  roomType_.chkArc = on;
  roomTypeChanged();
}

void MainWindowModel::setRoomTypeAutoColor(bool on) {
  roomType_.chkAutoColor = on;
  roomTypeChanged();
}

void MainWindowModel::setRoomTypeVisible(bool on) {
  roomType_.visible = on;
  // Hiding the options also re-enables the rectangle choice, so it is enabled the next time they
  // show.
  if (!on) roomType_.rectEnabled = true;
  roomTypeChanged();
}

void MainWindowModel::setRoomTypeRectEnabled(bool on) {
  roomType_.rectEnabled = on;
  roomTypeChanged();
}

void MainWindowModel::setRoomTypeArcEnabled(bool on) {
  roomType_.chkArcEnabled = on;
  roomTypeChanged();
}

void MainWindowModel::SetDisable() {
  roomType_.optEnabled = false;
  roomTypeChanged();
}

void MainWindowModel::SetEnable() {
  roomType_.optEnabled = true;
  roomTypeChanged();
}

void MainWindowModel::setPanelText(int n, const std::string& text) {
  // Panels are numbered 1 to kStatusPanels; an out-of-range number or an unchanged text does
  // nothing.
  if (n < 1 || n > kStatusPanels || panels_[n].text == text) return;
  panels_[n].text = text;
  statusChanged(n, text);
}

void MainWindowModel::setPanelWidth(int n, int twips) {
  if (panels_[n].widthTwips == twips) return;
  panels_[n].widthTwips = twips;
  panelResized(n);
}

void MainWindowModel::DispCoord(double dX, double dY) {
  // Panel 3 always shows the pointer position, unlike panel 2, which depends on a base point.
  setPanelText(3, "X= " + formatCoord(dX) + "  Y= " + formatCoord(dY));
}

void MainWindowModel::DispDist(double dX, double dY) {
  // Does nothing until SetDistCoord has given a base point. With base (0,0) and pointer
  // (3000,4000), hypot gives 5000 and the panel reads "Dist : 5,000.0".
  if (!distOn_) return;
  setPanelText(2, "Dist : " + formatCoord(std::hypot(dX - distX_, dY - distY_)));
}

void MainWindowModel::SetDistCoord(double dX, double dY) {
  distX_ = dX, distY_ = dY;
  // Panel 2 widens to 3000 twips to fit the text; ResetDist narrows it back and clears it.
  setPanelWidth(2, 3000);
  distOn_ = true;
}

void MainWindowModel::ResetDist() {
  distOn_ = false;
  setPanelWidth(2, 700);
  setPanelText(2, "");
}

void MainWindowModel::DispRect(double dX, double dY) {
  if (!rectOn_) return;
  // Offsets from the corner given to SetRectCoord, signed, so a point left of or below the corner
  // shows negative values.
  setPanelText(2, "X= " + formatCoord(dX - rectX_) + "  Y= " + formatCoord(dY - rectY_));
}

void MainWindowModel::SetRectCoord(double dX, double dY) {
  rectX_ = dX, rectY_ = dY;
  setPanelWidth(2, 3000);
  rectOn_ = true;
}

void MainWindowModel::ResetRect() {
  rectOn_ = false;
  setPanelWidth(2, 700);
  setPanelText(2, "");
}

std::string formatCoord(double v) {
  // NaN and infinities print as "0.0" instead of going through snprintf.
  if (!std::isfinite(v)) return "0.0";
  // Round half away from zero to one decimal, then group the integer digits by three.
  double r = std::round(std::fabs(v) * 10.0);
  // A value that rounds to zero loses its sign: -0.04 gives r = 0 and prints "0.0", not "-0.0".
  bool neg = v < 0 && r != 0;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", r);
  std::string d = digits;
  // Pads to at least two digits so there is always an integer part: r = 3 becomes "03", printed as
  // "0.3".
  if (d.size() < 2) d.insert(0, 2 - d.size(), '0');
  std::string ip = d.substr(0, d.size() - 1), fp = d.substr(d.size() - 1);
  std::string grouped;
  for (size_t i = 0; i < ip.size(); ++i) {
    // Puts a comma before each digit that has a multiple of three digits left. For v = -1234.56, r
    // = 12346, ip = "1234", fp = "6", and the result is "-1,234.6".
    if (i > 0 && (ip.size() - i) % 3 == 0) grouped += ',';
    grouped += ip[i];
  }
  return (neg ? "-" : "") + grouped + "." + fp;
}

}  // namespace cmd
