// Document operations that read or write files.
#include "cad/Document.h"
#include "cad/FdrFile.h"
#include "cad/PartFile.h"

namespace cad {

bool Document::LoadFile(const std::string& path, ProgressFn progress) {
  // The file is read into a fresh DocContents, so a failed read leaves the document and its undo
  // history as they were; only a complete read replaces everything.
  DocContents c;
  std::string err;
  if (!readFdr(path, c, err, progress)) {
    lastError_ = err;
    return false;
  }
  replaceContents(std::move(c));
  return true;
}

bool Document::SaveFile(const std::string& path, ProgressFn progress) {
  std::string err;
  // The contents are written as they stand; no undo step, journal entry or change count is
  // touched.
  if (!writeFdr(path, c_, err, progress)) {
    lastError_ = err;
    return false;
  }
  return true;
}

bool Document::LoadPartFile(const std::string& path) {
  PartDef def;
  std::string err;
  if (!readPartFile(path, def, err)) {
    lastError_ = err;
    return false;
  }
  // After a good read, the result is whatever addPartDef makes of the definition.
  return addPartDef(std::move(def));
}

}  // namespace cad
