#pragma once
// The entries of the CAD import's four filter lists (0 colours, 1 line types, 2 widths, 3 layers):
// what a drawing offers, how an entry reads as a filter, and how it is kept in the settings.
#include <array>
#include <string>
#include <vector>

#include "cad/Document.h"
#include "import/CadImport.h"

namespace import {

inline constexpr int kFilterLists = 4;

// The entries the drawing's lines use (construction lines left out, as they are never walls),
// each once, in number order: colours "color:n" (n = colour number + 1), line-type names, widths,
// and the names of the layers that hold elements.
std::array<std::vector<std::string>, kFilterLists> filterOffer(const cad::Document& doc);

// The name by which the filter knows layer n: its own, or "LayerNo" + (n + 1) without one.
std::string importLayerName(const cad::Document& doc, int n);
// The list entry of a line type: its name, or its number where it has none.
std::string lineTypeEntry(int index);
// The entry of list k as the settings keep it (colour numbers n, the rest as shown), and back:
// a saved line type may be an index, as older settings held them.
std::string savedEntry(int k, const std::string& entry);
std::string entryFromSaved(int k, const std::string& saved);
// The same entry (layer and line-type names without regard to case).
bool sameEntry(const std::string& a, const std::string& b);

// Sets the part of the filter that list k states; false when an entry reads as none.
bool applyEntries(int k, const std::vector<std::string>& entries, WallFilter& f);

}  // namespace import
