#pragma once
// A modeless window without widgets (the measurement list, the takeoff list, the finish schedule):
// the fields and buttons of a dialog, which act while the window stays open, and the tables it
// shows, whose rows are chosen and whose cells are edited. The window registers itself with the
// shell while it is open (Shell::openWindow); its Qt view forwards what the user does to the same
// calls a replay makes, so both run the window's reactions the same way.
#include <string>
#include <vector>

#include "engine/ui/DialogModel.h"

namespace ui {

class WindowModel : public DialogModel {
 public:
  using DialogModel::DialogModel;

  // The tables of the window by control name ("spList"); the first is the default one.
  virtual std::vector<std::string> tables() const { return {}; }
  // The user chooses a row (from 1) of a table, clicks a cell, or double-clicks it. False when the
  // table or the cell does not exist or cannot be chosen; the window tells the user why itself.
  virtual bool selectRow(const std::string& table, int row, UiPort& ui);
  virtual bool clickCell(const std::string& table, int col, int row, UiPort& ui);
  virtual bool doubleClickCell(const std::string& table, int col, int row, UiPort& ui);
  // The user types `text` into a cell (column and row from 1) and leaves it.
  virtual bool editCell(const std::string& table, int col, int row, const std::string& text, UiPort& ui);
  // The user clicks a cell and types `text` without leaving it yet; the window stores the edit when
  // the cell is left (another cell, a button).
  virtual bool typeCell(const std::string& table, int col, int row, const std::string& text, UiPort& ui);
  // The rows of a table as text lines (cells joined by "|"), for printing; empty when unknown.
  virtual std::vector<std::string> tableLines(const std::string& table) const { return {}; }
};

}  // namespace ui
