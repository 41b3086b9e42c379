#include "output/list/ListReplay.h"

#include <cstdlib>

#include "output/list/RoomList.h"

namespace output {

namespace {

bool toInt(const std::string& w, int& n) {
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || !end || *end || v < -1000000 || v > 1000000) return false;
  n = int(v);
  return true;
}

void show(const RoomListModel& m, std::ostream& out) {
  const engine::GridModel& g = m.grid();
  std::string head;
  for (int c = 1; c <= g.maxCols(); ++c) head += (c > 1 ? "|" : "") + g.headerText(c).toStdString();
  out << "list: " << kindCaption(m.kind()) << " " << g.maxRows() << " rows, selected "
      << (m.selected() >= 0 ? std::to_string(m.selected() + 1) : std::string("none")) << "\n";
  out << "list: " << head << "\n";
  for (int r = 1; r <= g.maxRows(); ++r) {
    std::string line;
    for (int c = 1; c <= g.maxCols(); ++c) {
      const engine::GridCell* cell = g.cell(c, r);
      std::string t = g.text(c, r).toStdString();
      if (cell && cell->type == engine::CellType::Picture) t = cell->picture.isNull() ? "(no picture)" : "(picture)";
      line += (c > 1 ? "|" : "") + t;
    }
    out << "list: " << line << "\n";
  }
}

}  // namespace

bool replayList(const std::vector<std::string>& w, std::ostream& out, std::string& error) {
  RoomListModel* m = roomList();
  if (!m || !m->isOpen()) {
    error = "the measurement list is not open (start 18)";
    return false;
  }
  m->refreshIfChanged();
  const std::string verb = w.size() > 1 ? w[1] : "";
  auto need = [&](size_t n, const char* usage) {
    if (w.size() == n) return true;
    error = std::string("usage: list ") + usage;
    return false;
  };
  if (verb == "show") {
    if (!need(2, "show")) return false;
    show(*m, out);
  } else if (verb == "kind") {
    if (!need(3, "kind 面積|長さ|箇所")) return false;
    for (ListKind k : {ListKind::Areas, ListKind::Lengths, ListKind::Spots})
      if (w[2] == kindCaption(k)) {
        m->setKind(k);
        return true;
      }
    error = "a list kind is 面積, 長さ or 箇所, not " + w[2];
    return false;
  } else if (verb == "select") {
    int row = 0;
    if (!need(3, "select ROW")) return false;
    if (!toInt(w[2], row) || !m->selectRow(row)) {
      error = "no row " + w[2] + " in the list";
      return false;
    }
  } else if (verb == "edit") {
    int col = 0, row = 0;
    if (!need(5, "edit 階|名称 ROW TEXT")) return false;
    col = w[2] == "階" ? kColFloor : w[2] == "名称" ? kColName : 0;
    if (!col || !toInt(w[3], row) || row < 1 || row > m->grid().maxRows()) {
      error = "list edit takes 階 or 名称 and a row of the list";
      return false;
    }
    m->editCell(col, row, w[4]);
  } else if (verb == "press") {
    if (!need(3, "press CAPTION")) return false;
    const int b = listButtonFromWord(w[2]);
    if (b < 0) {
      error = "no visible list button " + w[2];
      return false;
    }
    m->press(b);
  } else if (verb == "copy") {
    int c[4];
    if (!need(6, "copy COL1 ROW1 COL2 ROW2")) return false;
    for (int i = 0; i < 4; ++i)
      if (!toInt(w[size_t(i) + 2], c[i])) {
        error = "bad cell range";
        return false;
      }
    std::string t = m->copyText(c[0], c[1], c[2], c[3]);
    for (size_t p = 0; (p = t.find("\r\n", p)) != std::string::npos;) t.replace(p, 2, "\\n");
    out << "clipboard: " << t << "\n";
  } else {
    error = "list takes show, kind, select, edit, press or copy";
    return false;
  }
  return true;
}

}  // namespace output
