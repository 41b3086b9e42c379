// libFuzzer entry point for the SXF reader of the STEP form (.p21): any bytes must give a drawing (possibly
// partial, with warnings) or a clean refusal, never a crash, a hang or an unjustified allocation.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/Document.h"
#include "cad/formats/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    (void)cad::formats::readP21(bytes, cad::Document::defaultPalette());
  } catch (const cad::formats::FormatError&) {
  }
  return 0;
}
