// libFuzzer entry point for the drawing-file reader: any bytes must give a clean refusal or a
// document, never a crash, a hang or an allocation beyond what the input can justify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/Document.h"
#include "cad/BinaryIO.h"
#include "cad/FdrFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  cad::DocContents c;
  std::string err;
  if (cad::readFdrBytes(bytes, c, err)) {
    cad::Document d;
    d.replaceContents(std::move(c));
    (void)cad::writeFdrBytes(d.contents());
  }
  // The checksum stops most mutations early; check the body parser with a fixed-up checksum too.
  if (size >= 28 && std::string(bytes, 0, 8) == std::string("NORVFDR\x1a", 8)) {
    // (header: magic 8, format 4, data version 4, body size 8, crc 4)
    std::string body = bytes.substr(28);
    uint64_t n = body.size();
    uint32_t crc = cad::crc32(body.data(), body.size());
    std::string fixed = bytes.substr(0, 16);
    fixed.append(reinterpret_cast<const char*>(&n), 8);
    fixed.append(reinterpret_cast<const char*>(&crc), 4);
    fixed += body;
    cad::DocContents c2;
    (void)cad::readFdrBytes(fixed, c2, err);
  }
  return 0;
}
