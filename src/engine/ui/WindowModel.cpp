/*
 * Base table actions of a window model. Each one returns false without touching the model or the
 * port, and a window that has tables overrides the actions it supports.
 */
#include "engine/ui/WindowModel.h"

namespace ui {

// A window without tables refuses every table action.
bool WindowModel::selectRow(const std::string&, int, UiPort&) { return false; }
bool WindowModel::clickCell(const std::string&, int, int, UiPort&) { return false; }
bool WindowModel::doubleClickCell(const std::string&, int, int, UiPort&) { return false; }
bool WindowModel::editCell(const std::string&, int, int, const std::string&, UiPort&) { return false; }
bool WindowModel::typeCell(const std::string&, int, int, const std::string&, UiPort&) { return false; }

}  // namespace ui
