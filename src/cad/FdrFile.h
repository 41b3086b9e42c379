#pragma once
// The ".FDR" drawing file: our own binary format (docs/fdr-format.md).
#include <string>

#include "cad/Document.h"

namespace cad {

// Reads a whole file into `out`. Every count, offset and size is checked against the file; a
// broken or hostile file gives false and a message, never a crash or an unbounded allocation.
bool readFdr(const std::string& path, DocContents& out, std::string& error, const ProgressFn& progress = {});
bool readFdrBytes(const std::string& bytes, DocContents& out, std::string& error);
// Writes to a temporary file in the target folder, flushes it and renames it over the target.
// On failure the previous file is left as it was.
bool writeFdr(const std::string& path, const DocContents& c, std::string& error, const ProgressFn& progress = {});
std::string writeFdrBytes(const DocContents& c);

}  // namespace cad
