#pragma once
// What a CAD file reader hands to the import step: elements in real-size millimetres whose
// attr.layer indexes `layers` (source layer names), colours already as palette numbers.
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/Element.h"

namespace cad::formats {

struct SourceLayer {
  std::string name;   // as in the file (UTF-8); readers name unnamed layers themselves
  int number = -1;    // layer number in the source (Jw_cad: group * 16 + layer), -1 = none
  bool visible = true;
};

// Ends the warning of a file damaged part-way.
inline constexpr const char* kReadUpToThere = "その手前までを読み込みました。";
// Nested placements of blocks (DXF, Jw_cad) beyond what a drawing may expand to.
inline constexpr const char* kInsertsTooDeep = "ブロックの挿入の入れ子が多すぎるため、展開を途中で打ち切りました。";
// The same for the figures of SXF.
inline constexpr const char* kPlacementsTooDeep = "複合図形の配置の入れ子が多すぎるため、展開を途中で打ち切りました。";

struct Imported {
  std::vector<SourceLayer> layers;
  std::vector<Element> elements;
  std::vector<std::string> warnings;
  // Returns the index of the layer with this name, adding it when new.
  int layerIndex(const std::string& name, int number = -1);
  // The warnings that every reader gives in the same words: `count` things of a kind (`what`)
  // skipped, and the drawing cut at `limit` elements.
  void warnSkipped(const std::string& what, size_t count);
  void warnCut(size_t limit);

 private:
  std::unordered_map<std::string, int> byName_;
};

// Elements of a document to write: visible elements of the layers chosen for export, with parts
// (symbol instances) expanded and groups dropped; attr.layer indexes `layers`.
struct Exported {
  std::vector<std::string> layers;
  std::vector<int> layerNumbers;  // document layer number of each entry of `layers`
  std::vector<bool> layerVisible;
  std::vector<Element> elements;
  double sheetW = 841, sheetH = 594;  // paper size of the draw area in mm
  double scale = 1;                   // paper mm per drawing unit
};

}  // namespace cad::formats
