/*
 * Builds the measurement workbook with libxlsxwriter. writeMeasureWorkbook opens the book on the
 * temporary file handed over by writeReplacing, and one SheetWriter adds the areas, lengths and
 * spots sheets in that order. SheetWriter shares its border, decimal and fill formats and its
 * loaded pictures across all three sheets. It keeps the first library error in status_, which is
 * reported after the book is closed. On each sheet it records the cells it writes, so that every
 * remaining cell up to the last column can get a bordered blank.
 */
#include "output/excel/Workbook.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <unistd.h>

#include "area/outline/NumberText.h"
#include "document/lifecycle/OpenDrawing.h"
#include "output/excel/WorkbookFile.h"
#include "output/list/MeasureList.h"

namespace output {

namespace {

// Pixel size of a column of `width` characters and of a row of the default height.
int columnPixels(double width) { return width < 1 ? int(width * 12 + 0.5) : int(width * 7 + 0.5) + 5; }
// Each picture is scaled to this row height and to the width of a 7-character column, which
// columnPixels(7) gives as 49 + 5 = 54 pixels.
constexpr int kRowPixels = 20;
constexpr double kInchPerCm = 1 / 2.54;

// A picture ready to insert: PNG bytes with its size in pixels at 96 dpi.
struct Picture {
  std::string png;
  double width = 0, height = 0;  // as the sheet measures them
};

class SheetWriter {
 public:
  SheetWriter(lxw_workbook* book, const area::Decimals& dec) : book_(book), dec_(dec) {
    border_ = workbook_add_format(book);
    format_set_border(border_, LXW_BORDER_THIN);
  }

  lxw_error status() const { return status_; }

  void sheet(const cad::CadControl& view, ListKind kind) {
    ws_ = workbook_add_worksheet(book_, kindCaption(kind));
    if (!ws_) return fail(LXW_ERROR_MEMORY_MALLOC_FAILED);
    const std::vector<ListEntry> entries = listEntries(view, kind);
    // Fixed columns, then one per edge or segment of the longest entry.
    const int firstEdge = kind == ListKind::Areas ? 8 : kind == ListKind::Lengths ? 7 : 0;
    size_t most = 0;
    for (const ListEntry& e : entries) most = std::max(most, e.edges.size());
    const int fixed = kind == ListKind::Areas ? 7 : 6;
    const int lastCol = firstEdge ? std::max(fixed, firstEdge - 1 + int(most)) : fixed;

    std::vector<std::string> heads = {"No", "階", kind == ListKind::Areas ? "面積名" : kind == ListKind::Lengths ? "長さ名" : "箇所名", "色"};
    switch (kind) {
      case ListKind::Areas: heads.insert(heads.end(), {"ﾊｯﾁﾝｸﾞ", "面積", "周長"}); break;
      case ListKind::Lengths: heads.insert(heads.end(), {"線種", "合計長さ"}); break;
      case ListKind::Spots: heads.insert(heads.end(), {"形状", "箇所数"}); break;
    }
    // c is 1-based here, so each header pushed lands in zero-based column c - 1, and edge
    // numbering starts at 1 in column firstEdge.
    for (int c = int(heads.size()) + 1; c <= lastCol; ++c) heads.push_back("辺" + std::to_string(c - firstEdge + 1));
    for (size_t c = 0; c < heads.size(); ++c) text(0, int(c), heads[c]);

    // The SUM range runs to the furthest edge column of this row or any earlier row, so a short
    // row after a long one sums over the wider range, where its blank cells add nothing.
    int reached = firstEdge;  // last segment column headed so far (lengths)
    for (size_t i = 0; i < entries.size(); ++i) {
      const ListEntry& e = entries[i];
      const int r = int(i) + 1;
      number(r, 0, e.no, nullptr);
      text(r, 1, e.floor);
      text(r, 2, e.name);
      // The swatch cell is marked so that the border pass below leaves its fill alone.
      mark(r, 3);
      check(worksheet_write_blank(ws_, lxw_row_t(r), 3, fill(view.doc().ColorPallet(e.color))));
      switch (kind) {
        case ListKind::Areas:
          picture(r, 4, hatchPicture(e.hatchName), "Pic" + std::to_string(e.elm));
          number(r, 5, area::roundedValue(e.value, dec_.area), decimals(dec_.area));
          number(r, 6, area::roundedValue(e.perimeter, dec_.leng), decimals(dec_.leng));
          break;
        case ListKind::Lengths: {
          picture(r, 4, lineTypePicture(e.lineType), "Pic" + std::to_string(e.elm));
          reached = std::max(reached, firstEdge + int(e.edges.size()) - 1);
          // Excel rows are 1-based and row 0 is the header, so entry row r is sheet row r + 1; a
          // first entry with three edges gives =SUM(G2:I2).
          const std::string row = std::to_string(r + 1);
          const std::string sum = "=SUM(" + columnLetters(firstEdge) + row + ":" + columnLetters(reached) + row + ")";
          // The cached result adds the edges rounded as their cells show them, so the value shown
          // before recalculation matches the formula.
          double total = 0;
          for (double v : e.edges) total += area::roundedValue(v, dec_.lengCalc);
          mark(r, 5);
          check(worksheet_write_formula_num(ws_, lxw_row_t(r), 5, sum.c_str(), decimals(dec_.leng), total));
          break;
        }
        case ListKind::Spots:
          text(r, 4, e.mark);
          number(r, 5, e.value, nullptr);
          break;
      }
      for (size_t k = 0; k < e.edges.size(); ++k)
        number(r, firstEdge - 1 + int(k), area::roundedValue(e.edges[k], dec_.lengCalc), decimals(dec_.lengCalc));
      // Every other cell of the row still gets its border.
      for (int c = 0; c <= lastCol - 1; ++c)
        if (!written(r, c)) check(worksheet_write_blank(ws_, lxw_row_t(r), lxw_col_t(c), border_));
    }
    widths(kind, lastCol);
    pageSetup();
    // Cell coordinates repeat on the next sheet, so the record of written cells starts over.
    done_.clear();
  }

  void selectFirst(lxw_worksheet* first) {
    worksheet_activate(first);
    worksheet_set_selection(first, 0, 0, 0, 0);
  }

 private:
  void fail(lxw_error e) {
    if (status_ == LXW_NO_ERROR) status_ = e;
  }
  void check(lxw_error e) {
    if (e != LXW_NO_ERROR) fail(e);
  }
  bool written(int r, int c) const { return done_.count({r, c}) > 0; }
  void mark(int r, int c) { done_.insert({r, c}); }

  // Texts are string cells, never formulas, whatever they begin with.
  void text(int r, int c, const std::string& s) {
    mark(r, c);
    check(s.empty() ? worksheet_write_blank(ws_, lxw_row_t(r), lxw_col_t(c), border_)
                    : worksheet_write_string(ws_, lxw_row_t(r), lxw_col_t(c), s.c_str(), border_));
  }
  void number(int r, int c, double v, lxw_format* f) {
    mark(r, c);
    check(worksheet_write_number(ws_, lxw_row_t(r), lxw_col_t(c), v, f ? f : border_));
  }

  // A bordered format showing exactly `places` decimals.
  lxw_format* decimals(int places) {
    // Creates one format per number of places on first use and reuses it afterwards: 2 gives
    // "0.00" and 0 gives "0".
    lxw_format*& f = decimalFormats_[places];
    if (!f) {
      f = workbook_add_format(book_);
      format_set_border(f, LXW_BORDER_THIN);
      std::string code = places > 0 ? "0." + std::string(size_t(places), '0') : "0";
      format_set_num_format(f, code.c_str());
    }
    return f;
  }
  lxw_format* fill(cad::Rgb rgb) {
    lxw_format*& f = fills_[rgb];
    if (!f) {
      f = workbook_add_format(book_);
      format_set_border(f, LXW_BORDER_THIN);
      format_set_pattern(f, LXW_PATTERN_SOLID);
      // 0 means "no colour" to the library: black has its own code.
      const lxw_color_t c = rgb & 0xFFFFFF;
      format_set_bg_color(f, c ? c : lxw_color_t(LXW_COLOR_BLACK));
    }
    return f;
  }

  // The picture stretched over the cell; a missing or unreadable file leaves the cell empty.
  void picture(int r, int c, const std::string& path, const std::string& name) {
    mark(r, c);
    check(worksheet_write_blank(ws_, lxw_row_t(r), lxw_col_t(c), border_));
    const Picture* p = load(path);
    if (!p) return;
    lxw_image_options o{};
    // Stretches the picture over one cell: a 108 by 40 pixel picture gets 54 / 108 = 0.5 across
    // and 20 / 40 = 0.5 down.
    o.x_scale = double(columnPixels(7)) / p->width;
    o.y_scale = double(kRowPixels) / p->height;
    o.object_position = LXW_OBJECT_MOVE_AND_SIZE;
    std::string description = name;
    // The options take a non-const pointer, so the name is copied into a local string that lives
    // until the insert.
    o.description = description.data();
    check(worksheet_insert_image_buffer_opt(ws_, lxw_row_t(r), lxw_col_t(c),
                                            reinterpret_cast<const unsigned char*>(p->png.data()), p->png.size(), &o));
  }
  const Picture* load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto it = pictures_.find(path);
    // A path that failed before has a cached entry of zero width, so it is not read again and
    // still yields no picture.
    if (it != pictures_.end()) return it->second.width > 0 ? &it->second : nullptr;
    Picture& p = pictures_[path];
    QImage img(QString::fromStdString(path));
    if (img.isNull() || img.width() <= 0 || img.height() <= 0) return nullptr;
    img.setDotsPerMeterX(3780);  // 96 dpi: one image pixel is one sheet pixel
    img.setDotsPerMeterY(3780);
    QByteArray bytes;
    QBuffer buf(&bytes);
    if (!buf.open(QIODevice::WriteOnly) || !img.save(&buf, "PNG")) return nullptr;
    p.png.assign(bytes.constData(), size_t(bytes.size()));
    // The sheet reads the resolution back from the PNG (3780 dots per metre is 96.012 dpi).
    const double scale = 96.0 / (3780 * 0.0254);
    p.width = img.width() * scale;
    p.height = img.height() * scale;
    return &p;
  }

  void widths(ListKind kind, int lastCol) {
    auto set = [&](int first, int last, double w) {
      // Widths are in characters; a range with no columns, such as the edge columns of a sheet
      // without edges, is skipped.
      if (last >= first) check(worksheet_set_column(ws_, lxw_col_t(first), lxw_col_t(last), w, nullptr));
    };
    set(0, 1, 3);
    set(2, 2, 18);
    set(3, 3, 2);
    switch (kind) {
      case ListKind::Areas: set(4, 6, 7), set(7, lastCol - 1, 5); break;
      case ListKind::Lengths: set(4, 5, 7), set(6, lastCol - 1, 5); break;
      case ListKind::Spots: set(4, 4, 5), set(5, 5, 6); break;
    }
  }

  void pageSetup() {
    worksheet_set_paper(ws_, 9);
    worksheet_set_landscape(ws_);
    // Margins are given in inches: 1 cm left and right, 2 cm top and bottom. The empty header and
    // footer are set only to carry their 1 cm margin.
    worksheet_set_margins(ws_, 1 * kInchPerCm, 1 * kInchPerCm, 2 * kInchPerCm, 2 * kInchPerCm);
    lxw_header_footer_options hf{};
    hf.margin = 1 * kInchPerCm;
    check(worksheet_set_header_opt(ws_, "", &hf));
    check(worksheet_set_footer_opt(ws_, "", &hf));
  }

  lxw_workbook* book_;
  area::Decimals dec_;
  lxw_worksheet* ws_ = nullptr;
  lxw_format* border_ = nullptr;
  std::map<int, lxw_format*> decimalFormats_;
  std::map<cad::Rgb, lxw_format*> fills_;
  std::map<std::string, Picture> pictures_;
  std::set<std::pair<int, int>> done_;
  lxw_error status_ = LXW_NO_ERROR;
};

}  // namespace

std::string columnLetters(int n) {
  // Index 0 is Z because a remainder of 0 stands for the 26th letter, and then one is borrowed
  // from the next place. For example, 52 gives m = 0 and "Z", then n = 2 - 1 = 1 gives "A", so the
  // result is "AZ"; 0 or less gives an empty string.
  static const char* kLetters = "ZABCDEFGHIJKLMNOPQRSTUVWXY";
  std::string out;
  while (n > 0) {
    const int m = n % 26;
    out.insert(out.begin(), kLetters[m]);
    n = n / 26 - (m == 0 ? 1 : 0);
  }
  return out;
}

bool writeMeasureWorkbook(const cad::CadControl& view, const std::string& path, std::string& error) {
  return writeReplacing(path, error, [&](const std::string& tmp, std::string& err) {
    lxw_workbook* book = workbook_new(tmp.c_str());
    if (!book) {
      err = "ブックを作成できません: " + std::string(std::strerror(errno));
      return false;
    }
    SheetWriter w(book, area::decimalsOf(view.doc()));
    for (ListKind k : {ListKind::Areas, ListKind::Lengths, ListKind::Spots}) w.sheet(view, k);
    w.selectFirst(workbook_get_worksheet_by_name(book, kindCaption(ListKind::Areas)));
    // An error met while writing cells is reported in preference to one from closing, because it
    // names the first cause.
    const lxw_error written = w.status();
    const lxw_error closed = workbook_close(book);  // frees the workbook in every case
    const lxw_error e = written != LXW_NO_ERROR ? written : closed;
    if (e != LXW_NO_ERROR) {
      err = std::string("ブックを書き込めません: ") + lxw_strerror(e);
      return false;
    }
    return true;
  });
}

}  // namespace output
