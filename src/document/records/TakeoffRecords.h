#pragma once
// Records of the finish takeoff: takeoff items ("_A", "_L", "_P"), fittings ("_F") and depth
// ("_D") groups.
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Document.h"

namespace document {

struct GatherRecord {
  int16_t nItemKey = 0;        // fittings copy it as their item key
  std::string cPotionCode;     // part code, 4 bytes
  std::string cFinishCode;     // finish code, 4 bytes
  int16_t nOutlineFlag = 0;    // 0 traced, 1 derived outline
  int16_t nCount = 0;
  double dArea = 0;
  double dLength = 0;
  std::string cFormulaArea;    // 1024 bytes
  std::string cFormulaLength;  // 1024 bytes
  int16_t nElmNum = 0;         // outline element count
  std::vector<cad::Point2> pts;
  std::string cNote;           // text of the schedule, to the end of the record
  friend bool operator==(const GatherRecord&, const GatherRecord&) = default;
};

namespace gather {
constexpr int kItemKey = 0, kPotionCode = 2, kFinishCode = 6, kOutlineFlag = 10, kReserved1 = 12, kCount = 62,
              kArea = 64, kLength = 72, kReserved2 = 80, kFormulaArea = 1104, kFormulaLength = 2128,
              kElmNum = 3152, kPointCount = 3154, kPoints = 3156;
constexpr int kCodeBytes = 4, kReserved1Bytes = 50, kReserved2Bytes = 1024, kFormulaBytes = 1024;
}  // namespace gather

struct FitsRecord {
  int16_t nFlag = 0;
  double dArea = 0;            // deduction area
  std::string cMark;           // 10 bytes
  int16_t nItemKey = 0;
  std::string cFormula;        // formula label, 1024 bytes
  // n points, or 2n (one outline per side) for a two-sided fitting, whose group name has more
  // than five "_"-separated parts.
  std::vector<cad::Point2> pts;
  friend bool operator==(const FitsRecord&, const FitsRecord&) = default;
};

namespace fits {
constexpr int kFlag = 0, kArea = 2, kMark = 10, kReserved = 20, kItemKey = 22, kFormula = 24, kPointCount = 1048,
              kPoints = 1050;
constexpr int kMarkBytes = 10, kFormulaBytes = 1024;
}  // namespace fits

struct DepthRecord {
  int16_t nFirst = 0;
  int16_t nSecond = 0;
  double dValue = 0;   // computed value (two decimals)
  double dSecond = 0;
  int16_t nFlag = 0;   // 1 or 0
  std::string cFormula;
  friend bool operator==(const DepthRecord&, const DepthRecord&) = default;
};

namespace depth {
constexpr int kFirst = 0, kSecond = 4, kValue = 6, kSecondValue = 14, kFlag = 22, kFormula = 24;
}

bool IO_SetGatherData(cad::Document& doc, int32_t nElm, const GatherRecord& rec);
bool IO_GetGatherData(const cad::Document& doc, int32_t nElm, GatherRecord& rec);
bool IO_SetFitsData(cad::Document& doc, int32_t nElm, const FitsRecord& rec);
bool IO_GetFitsData(const cad::Document& doc, int32_t nElm, FitsRecord& rec);
bool IO_SetDepthData(cad::Document& doc, int32_t nElm, const DepthRecord& rec);
bool IO_GetDepthData(const cad::Document& doc, int32_t nElm, DepthRecord& rec);

// Whether a fitting group name stands for a two-sided fitting (more than five "_" parts).
bool isTwoSidedFitting(const std::string& groupName);

}  // namespace document
