#pragma once
// Profile (".ini") files with the semantics of the Windows profile functions: sections and keys
// compared without regard to letter case, the first key of a name wins (sections written twice,
// such as "[System]" and "[system]", are read as one),
// values trimmed of blanks and of one pair of enclosing quotes, reads limited to a 256-byte buffer.
// Files are code page 932 with CR LF; a file beginning with a UTF-8 byte-order mark is read as
// UTF-8 and written back as UTF-8. A write rewrites the file atomically and keeps every other
// line byte for byte.
#include <optional>
#include <string>
#include <vector>

namespace document {

class ProfileFile {
 public:
  // Parses file bytes (any content: junk lines are kept but never match).
  static ProfileFile fromBytes(const std::string& bytes);
  // Reads a file; a missing or unreadable file gives an empty profile and false.
  bool load(const std::string& path);

  // The value as the profile functions return it (UTF-8), or nullopt when the key is missing.
  std::optional<std::string> get(const std::string& section, const std::string& key) const;
  // The value with the read rules of profileRead below (empty when missing).
  std::string read(const std::string& section, const std::string& key) const;
  bool hasSection(const std::string& section) const;
  // Sets a value (adds the key at the end of its section, or the section at the end of the
  // file). False when the text cannot be stored: a line break in any part, "=" in the key, "]" in
  // the section, or a character the file's encoding cannot represent.
  bool set(const std::string& section, const std::string& key, const std::string& value);
  std::string toBytes() const;
  bool utf8() const { return utf8_; }

 private:
  struct Line {
    std::string raw;      // bytes as in the file, without the line break
    std::string section;  // section header: its name (UTF-8), else empty
    std::string key;      // key line: its name (UTF-8), else empty
    bool isSection = false;
  };
  static Line parseLine(std::string raw, bool utf8);
  std::optional<std::string> encode(const std::string& utf8) const;
  // Index range [begin, end) of the first section of that name (begin = its header line).
  bool findSection(const std::string& section, size_t& begin, size_t& end) const;

  std::vector<Line> lines_;
  bool utf8_ = false;
};

// GetPrivateProfileString as the program uses it: empty when any argument is empty or the key is
// missing; at most 255 bytes (cut at a character boundary), cut at a NUL, trailing blanks removed.
std::string profileRead(const std::string& file, const std::string& section, const std::string& key);
// The program's profile write: false without writing when file, section, key or value is empty
// (an empty value never erases a setting); otherwise the result of the write.
bool profileWrite(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value);
// The profile function itself: writes empty values too.
bool profileWriteRaw(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value);

// The same read on file bytes (for tests and fuzzing).
std::string profileReadBytes(const std::string& bytes, const std::string& section, const std::string& key);

}  // namespace document
