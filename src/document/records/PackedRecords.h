#pragma once
// The packed records of spot sets ("_SP" + number) and length definitions ("_M" + number): each
// text takes LenB(text) + 1 bytes and the next field follows it.
#include <cstdint>
#include <string>

#include "cad/Document.h"

namespace document {

struct SpotRecord {
  int32_t nNo = 0;
  std::string cFlr;
  std::string cName;
  int16_t nColor = 0;
  int16_t nTypeIndex = 0;  // mark shape
  int16_t nCount = 0;
  friend bool operator==(const SpotRecord&, const SpotRecord&) = default;
};

struct LengthRecord {
  int32_t nNo = 0;
  std::string cFlr;
  std::string cName;
  int16_t nColor = 0;
  double dTotal = 0;  // total length in metres
  std::string cFormula;
  int16_t nLineType = 0;
  int16_t nLineWidth = 0;
  friend bool operator==(const LengthRecord&, const LengthRecord&) = default;
};

bool IO_SetSpotData(cad::Document& doc, int32_t nElm, const SpotRecord& rec);
bool IO_GetSpotData(const cad::Document& doc, int32_t nElm, SpotRecord& rec);
bool IO_SetLengthData(cad::Document& doc, int32_t nElm, const LengthRecord& rec);
bool IO_GetLengthData(const cad::Document& doc, int32_t nElm, LengthRecord& rec);

// One entry point with a direction flag (non-zero read, 0 write), as the spot and length
// commands call it.
bool IO_SpotData(int nDirection, cad::Document& doc, int32_t nElm, SpotRecord& rec);
bool IO_LengthData(int nDirection, cad::Document& doc, int32_t nElm, LengthRecord& rec);

}  // namespace document
