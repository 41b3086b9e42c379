#pragma once
// Byte offsets ("keys") of the document user area: the drawing header and the environment block
// that every drawing carries (copied from "System.Ini" when the drawing is created).
namespace engine::ua {

// Drawing header.
constexpr int FDR_SYSTEM_SCALE = 1432;         // double: drawing scale (hatch scales use 1 / value)
constexpr int FDR_SYSTEM_ROOMHEIGHT = 1440;    // double: storey height
constexpr int FDR_SYSTEM_CONSTRUCTION = 1448;  // text, 128 bytes: construction (project) name
constexpr int FDR_SYSTEM_FILENAME = 1576;      // text, 128 bytes: drawing name without ".FDR"
constexpr int FDR_SYSTEM_MODE = 1704;          // int16: 0 plan drawing, otherwise elevation drawing
constexpr int FDR_SYSTEM_MEMO = 1708;          // text: memo (up to the environment block at 2732)

constexpr int kConstructionBytes = 128;
constexpr int kFileNameBytes = 128;
constexpr int kMemoBytes = 2732 - FDR_SYSTEM_MEMO;

// Decimal places of area value, area formula, length value and length formula.
constexpr int FDR_SYSTEM_DEC_AREA = 330;
constexpr int FDR_SYSTEM_DEC_AREA_FORMULA = 332;
constexpr int FDR_SYSTEM_DEC_LENGTH = 334;
constexpr int FDR_SYSTEM_DEC_LENGTH_FORMULA = 336;

// Environment block entries read by name elsewhere.
constexpr int kAreaLineColor = 20;      // int32: palette number of area outlines
constexpr int kAreaLineType = 24;       // int16
constexpr int kAreaLineWidth = 26;      // int16
constexpr int kAreaHatchName = 56;      // text
constexpr int kAreaHatchScale = 88;     // int16: density code 0..2
constexpr int kAreaHatchAngle = 90;     // int16
constexpr int kTakeoffColor = 318;      // int32: RGB of palette entry 6
constexpr int kTextSize = 340;          // int16
constexpr int kFrame = 342;             // int16
constexpr int kFormulaFont = 344;       // text
constexpr int kRoomFont = 408;          // text: font of room texts
constexpr int kAreaColorMode = 2744;    // int16
constexpr int kRoomBackground = 2802;   // int16: "面積背景色を表示"

// Byte budget of each text slot of the environment block (up to the next field).
constexpr int kHatchNameBytes = 32;
constexpr int kFontNameBytes = 64;

// Named [system] keys of "System.Ini".
constexpr int kDefaultHatchAngle = 2900;  // int16
constexpr int kDefaultHatchScale = 2902;  // int16
constexpr int kDefaultHatchName = 2904;   // text, up to 2950
constexpr int kDefaultHatchNameBytes = 2950 - 2904;
constexpr int kPartitionColor = 2950;     // int32
constexpr int kSpotColor = 2954;          // int32
constexpr int kRoomPaintColor = 2958;     // int32
constexpr int kMouseRight = 2962;         // int16: 0 confirm, 1 pan
constexpr int kMouseScroll = 2966;        // int16: 0 zoom, 1 scroll
constexpr int kRoomNumberTextSize = 2980; // int16: area side numbers
constexpr int kRoomNameTextSize = 2982;
constexpr int kRoomDimTextSize = 2984;
constexpr int kLengthNumberTextSize = 2986;
constexpr int kLengthDimTextSize = 2988;

}  // namespace engine::ua
