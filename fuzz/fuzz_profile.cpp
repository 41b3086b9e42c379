// Profile file reader and writer on arbitrary bytes: reads of a few sections and keys, a write
// and a read back of what was written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/settings/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const char* section : {"System", "system", "ＱＭ単独版", "a"})
    for (const char* key : {"0", "20", "hatch_name", "k", "前回物件フォルダ"})
      (void)document::profileReadBytes(bytes, section, key);
  document::ProfileFile p = document::ProfileFile::fromBytes(bytes);
  if (p.set("System", "k", "値1")) {
    document::ProfileFile again = document::ProfileFile::fromBytes(p.toBytes());
    if (again.read("system", "K") != "値1") std::abort();
  }
  return 0;
}
