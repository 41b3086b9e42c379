#pragma once
// Group naming: prefix + kind suffix + running number ("_R1", "_R3_A2", "_M4", "_SP1"), with one
// program-wide counter per kind.
#include <array>
#include <cstdint>
#include <string>

#include "cad/Document.h"

namespace engine {

enum GroupKind : int {
  kGroupRoom = 1,       // "_R"
  kGroupO = 2,          // "_O"
  kGroupC = 3,          // "_C"
  kGroupArea = 4,       // "_A" finish-takeoff areas, beams
  kGroupLength = 5,     // "_L" finish-takeoff lengths
  kGroupPoint = 6,      // "_P" finish-takeoff points
  kGroupFitting = 7,    // "_F"
  kGroupDepth = 8,      // "_D"
  kGroupPartition = 9,  // "_M" length definitions
  kGroupSpot = 10,      // "_SP" spot sets
};

// Fixed group names.
inline constexpr const char* kWallNumGroup = "&WALLNUM&";
inline constexpr const char* kOpenMarkGroup = "&OPENMARK&";

// Suffix of a kind ("_R" ... "_SP"), empty outside 1..10.
const char* groupSuffix(int nKind);

// The counters (0 when the program starts). Held as 32-bit numbers so that a drawing with more
// than 32767 groups of a kind keeps numbering instead of failing.
class GroupCounters {
 public:
  int32_t get(int nKind) const;
  void set(int nKind, int32_t v);
  void raise(int nKind, int32_t v);
  void reset() { c_.fill(0); }

 private:
  std::array<int32_t, 11> c_{};
};
GroupCounters& groupCounters();

// Next name of the kind: prefix (kinds 4..10 only) + suffix + (counter + 1); the counter is
// incremented. Kinds outside 1..10 return true and leave cName unchanged.
bool Din_GetNewGroupName(int nKind, const std::string& cPrefix, int16_t nReserved, std::string& cName);
// Raises the counters to the highest numbers among the document's group names (depth excepted).
bool Din_GetGroupMaxValue(const cad::Document& plan);

// The number made by the digits at the start of a text (spaces skipped, no sign): "12a" -> 12, "" -> 0.
int64_t leadingNumber(const std::string& s);

}  // namespace engine
