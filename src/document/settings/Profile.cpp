/*
 * Holds a profile file as a list of lines, each keeping its raw bytes beside the parsed section or
 * key name, so an edit rewrites only the touched line and toBytes reproduces every other line
 * unchanged. fromBytes and load parse the file. get and read look keys up through case-folded
 * names. set encodes the new line in the file's own encoding and replaces or inserts it. The free
 * functions wrap a load, one read or set, and an atomic rewrite of the file.
 */
#include "document/settings/Profile.h"

#include <filesystem>

#include "cad/BinaryIO.h"
#include "cad/TextCodec.h"

namespace document {

namespace {
// Size limit handed to readWholeFile: 16 << 20 bytes, that is 16 MiB.
constexpr size_t kMaxProfileBytes = 16u << 20;
constexpr size_t kReadBuffer = 256;  // bytes, terminator included

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Lower-cases A–Z only; bytes of Japanese text pass through unchanged, so case-insensitive
// matching folds ASCII letters alone.
std::string fold(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

bool hasBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Cuts code page 932 bytes to at most `max` bytes without splitting a double-byte character.
std::string cutSjis(const std::string& s, size_t max) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // Bytes 0x81–0x9F and 0xE0–0xFC lead a two-byte character. For example, with max 3 and two
    // double-byte characters, i stops at 2 because 2 + 2 > 3.
    size_t len = ((c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc)) ? 2 : 1;
    if (i + len > max) break;
    i += len;
  }
  return s.substr(0, std::min(i, s.size()));
}
}  // namespace

ProfileFile::Line ProfileFile::parseLine(std::string raw, bool utf8) {
  Line l;
  // Names are parsed from the UTF-8 form, while raw keeps the file's own bytes for writing back
  // unchanged.
  std::string text = trim(utf8 ? raw : cad::sjisToUtf8(raw));
  l.raw = std::move(raw);
  if (!text.empty() && text[0] == '[') {
    size_t e = text.find(']');
    l.isSection = true;
    // A header without ']' takes the rest of the line as its name.
    l.section = trim(text.substr(1, e == std::string::npos ? std::string::npos : e - 1));
    return l;
  }
  size_t eq = text.find('=');
  // Lines starting with ';' and lines without '=' get no key, so neither ever matches a lookup.
  if (eq != std::string::npos && text[0] != ';') l.key = trim(text.substr(0, eq));
  return l;
}

ProfileFile ProfileFile::fromBytes(const std::string& bytesIn) {
  ProfileFile p;
  std::string_view bytes = bytesIn;
  // The byte-order mark marks the profile as UTF-8 and is kept out of the lines; toBytes writes it
  // back.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    p.utf8_ = true;
    bytes.remove_prefix(3);
  }
  size_t start = 0;
  while (start < bytes.size()) {
    size_t e = bytes.find_first_of("\r\n", start);
    std::string raw(bytes.substr(start, e == std::string::npos ? std::string::npos : e - start));
    p.lines_.push_back(parseLine(std::move(raw), p.utf8_));
    if (e == std::string::npos) break;
    start = e + 1;
    // CR LF counts as one break, so "a\r\nb" gives two lines and "a\r\rb" gives three, with an
    // empty one between; a trailing break adds no empty line.
    if (bytes[e] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return p;
}

bool ProfileFile::load(const std::string& path) {
  std::string bytes, err;
  if (!cad::readWholeFile(path, bytes, err, kMaxProfileBytes)) {
    *this = ProfileFile();
    return false;
  }
  *this = fromBytes(bytes);
  return true;
}

bool ProfileFile::findSection(const std::string& section, size_t& begin, size_t& end) const {
  std::string s = fold(trim(section));
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].isSection || fold(lines_[i].section) != s) continue;
    begin = i;
    end = i + 1;
    while (end < lines_.size() && !lines_[end].isSection) ++end;
    return true;
  }
  return false;
}

bool ProfileFile::hasSection(const std::string& section) const {
  size_t b, e;
  return findSection(section, b, e);
}

std::optional<std::string> ProfileFile::get(const std::string& section, const std::string& key) const {
  std::string s = fold(trim(section)), k = fold(trim(key));
  bool in = false;
  // Sections of one name written more than once (by hand, or "[System]" and "[system]") are read
  // as one: the first key of the name wins.
  for (const Line& l : lines_) {
    if (l.isSection) {
      in = fold(l.section) == s;
      continue;
    }
    if (!in || l.key.empty() || fold(l.key) != k) continue;
    std::string text = utf8_ ? l.raw : cad::sjisToUtf8(l.raw);
    // The value is everything after the first '='. For example, the line Key = "a b" gives a b
    // after trimming and unquoting.
    std::string v = trim(text.substr(text.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::encode(const std::string& utf8) const {
  // A UTF-8 file accepts only valid UTF-8; otherwise the text must convert to code page 932, and
  // nullopt means it cannot be stored.
  if (utf8_) return cad::isValidUtf8(utf8) ? std::optional<std::string>(utf8) : std::nullopt;
  return cad::utf8ToSjis(utf8);
}

bool ProfileFile::set(const std::string& sectionIn, const std::string& keyIn, const std::string& value) {
  const std::string section = trim(sectionIn), key = trim(keyIn);
  // Each of these cases would change how the line parses back: a break splits it, '=' moves the
  // key end, and ']' ends the header early.
  if (hasBreak(section) || hasBreak(key) || hasBreak(value) || key.find('=') != std::string::npos ||
      section.find(']') != std::string::npos || trim(key).empty() || trim(section).empty())
    return false;
  auto line = encode(key + "=" + value);
  if (!line) return false;
  size_t b, e;
  // An absent section is appended at the end of the file together with its key.
  if (!findSection(section, b, e)) {
    auto header = encode("[" + section + "]");
    if (!header) return false;
    lines_.push_back(parseLine(*header, utf8_));
    lines_.push_back(parseLine(*line, utf8_));
    return true;
  }
  std::string k = fold(key), sf = fold(section);
  bool in = false;
  // Walks every section of that name, as get does, so the key replaced is the same one a later
  // read returns.
  for (Line& l : lines_) {
    if (l.isSection) {
      in = fold(l.section) == sf;
    } else if (in && !l.key.empty() && fold(l.key) == k) {
      l = parseLine(*line, utf8_);
      return true;
    }
  }
  // A new key goes after the last non-blank line of the first matching section, ahead of the blank
  // lines before the next header. For example, header at 4, a key at 5 and a blank at 6 give an
  // insert at 6.
  size_t last = b;  // the first section's last non-blank line
  for (size_t i = b + 1; i < e; ++i)
    if (!trim(lines_[i].raw).empty()) last = i;
  lines_.insert(lines_.begin() + long(last + 1), parseLine(*line, utf8_));
  return true;
}

std::string ProfileFile::toBytes() const {
  std::string out = utf8_ ? "\xEF\xBB\xBF" : "";
  // Every line, the last one included, ends in CR LF.
  for (const Line& l : lines_) out += l.raw + "\r\n";
  return out;
}

namespace {
std::string finishRead(const std::optional<std::string>& v, bool utf8) {
  if (!v || v->empty()) return {};
  // The read buffer holds 255 bytes of the file's code page and a terminator.
  std::string s = *v;
  if (!utf8) {
    auto sj = cad::utf8ToSjis(s);
    // The limit counts code page 932 bytes: a value of 256 bytes or more there is cut to at most
    // 255 at a character boundary and then converted back.
    if (sj && sj->size() >= kReadBuffer) s = cad::sjisToUtf8(cutSjis(*sj, kReadBuffer - 1));
  } else if (s.size() >= kReadBuffer) {
    size_t n = kReadBuffer - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
  }
  // Text after an embedded NUL is dropped, then trailing spaces, but not tabs.
  size_t nul = s.find('\0');
  if (nul != std::string::npos) s.resize(nul);
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}
}  // namespace

std::string ProfileFile::read(const std::string& section, const std::string& key) const {
  if (section.empty() || key.empty()) return {};
  return finishRead(get(section, key), utf8_);
}

std::string profileReadBytes(const std::string& bytes, const std::string& section, const std::string& key) {
  if (section.empty() || key.empty()) return {};
  return ProfileFile::fromBytes(bytes).read(section, key);
}

std::string profileRead(const std::string& file, const std::string& section, const std::string& key) {
  if (file.empty() || section.empty() || key.empty()) return {};
  ProfileFile p;
  if (!p.load(file)) return {};
  return p.read(section, key);
}

bool profileWriteRaw(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) {
  if (file.empty() || section.empty() || key.empty()) return false;
  ProfileFile p;
  std::error_code ec;
  // A missing file is created; one that exists but cannot be read is left alone.
  if (!p.load(file) && std::filesystem::exists(file, ec)) return false;
  if (!p.set(section, key, value)) return false;
  std::string err;
  // The whole file is rewritten in one atomic write, with every untouched line as it was read.
  return cad::atomicWriteFile(file, p.toBytes(), err);
}

bool profileWrite(const std::string& file, const std::string& section, const std::string& key,
                  const std::string& value) {
  // An empty value returns false before the file is even opened.
  if (value.empty()) return false;
  return profileWriteRaw(file, section, key, value);
}

}  // namespace document
