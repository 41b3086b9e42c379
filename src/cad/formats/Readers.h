#pragma once
// The readers and writers of each format, over the neutral model of Imported.h. Readers take the
// file's bytes and the palette to map colours into; they throw FormatError on input they cannot
// read at all and add warnings for what they skip.
#include <array>
#include <stdexcept>
#include <string>

#include "cad/formats/Imported.h"

namespace cad::formats {

struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Palette = std::array<Rgb, kPaletteSize>;

Imported readDxf(const std::string& bytes, const Palette& palette);
Imported readJww(const std::string& bytes, const Palette& palette);
Imported readJwc(const std::string& bytes, const Palette& palette);
Imported readSfc(const std::string& bytes, const Palette& palette);
// SXF in the STEP form (.p21).
Imported readP21(const std::string& bytes, const Palette& palette);

// Writers return the file's bytes; texts that the format cannot hold are reported in warnings.
// The DXF writer writes the file at `path` itself (through the DXF library); false on a failed write.
bool writeDxf(const Exported& d, const Palette& palette, std::vector<std::string>& warnings,
              const std::string& path);
std::string writeJwc(const Exported& d, const Palette& palette, std::vector<std::string>& warnings);
std::string writeSfc(const Exported& d, const Palette& palette, std::vector<std::string>& warnings);

}  // namespace cad::formats
