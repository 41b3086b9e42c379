#pragma once
// Text files shared with Windows-side programs: code page 932 with CR LF on disk; a file that
// begins with a UTF-8 byte-order mark is read as UTF-8.
#include <string>
#include <vector>

namespace document {

// The lines of a file's bytes in UTF-8 without their line breaks (CR LF, LF or CR).
std::vector<std::string> textLines(const std::string& bytes);
// The lines of a file as textLines gives them. False with a message when the file cannot be read.
bool readTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error = nullptr);
// Writes the lines as code page 932, each ended by CR LF, atomically. False (nothing written)
// when a line has no code page 932 form or the write fails.
bool writeTextLines(const std::string& path, const std::vector<std::string>& lines, std::string* error = nullptr);

}  // namespace document
