/*
 * Reads an ISO 10303-21 exchange file in one recursive-descent pass over the bytes. Each parameter
 * becomes a Node appended in preorder to nodes_, and text goes into pool_. A List or Typed node's
 * span lets readers hop over whole subtrees, as Args and part do. Header entities only yield their
 * strings. Each DATA instance is recorded in insts_ and index_ under its number. When an instance
 * fails to parse, nodes_ is cut back to the mark taken before it, its statement is skipped and it
 * is counted in bad_.
 */
#include "cad/formats/Step21.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "cad/TextCodec.h"
#include "cad/formats/TextDecode.h"

namespace cad::formats::step {

namespace {

// Bounds recursion through param; deeper nesting makes the instance fail and count as bad.
constexpr int kMaxDepth = 64;
// Checked after each stored instance, so parsing throws once the total passes the limit.
constexpr size_t kMaxNodes = 200'000'000;

// Checks the whole file once. The result decides whether non-ASCII bytes in strings are kept as
// they are or converted from code page 932. Only sequence lengths, continuation bytes and the
// C0/C1 lead bytes are checked.
bool validUtf8(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (!len || c == 0xC0 || c == 0xC1 || i + size_t(len) > n) return false;
    for (int k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) return false;
    i += size_t(len);
  }
  return true;
}

// A lead byte of a two-byte sequence in code page 932. string() takes the next byte along with it,
// so a trail byte equal to a backslash is never read as an escape.
bool isLead932(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Returns -1 for a non-hex character; every caller treats that as "not an escape".
int hexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Children follow their parent directly in preorder. Adding each child's span therefore lands on
// the next sibling. For example, a List of [Number, List[Ref]] has spans 4, 1, 2, 1, so its items
// sit at parent+1 and parent+2.
Args::Args(const Node* parent) {
  if (!parent || (parent->kind != Node::List && parent->kind != Node::Typed)) return;
  items_.reserve(parent->count);
  const Node* n = parent + 1;
  for (uint32_t i = 0; i < parent->count; ++i) {
    items_.push_back(n);
    n += n->span;
  }
}

class File::Parser {
 public:
  Parser(File& f, const std::string& s) : f_(f), s_(s), n_(s.size()) {}

  // The encoding choice is fixed before any string is decoded.
  void run() {
    bool utf8 = validUtf8(s_);
    rawUtf8_ = utf8;
    skipWs();
    if (s_.compare(i_, 13, "ISO-10303-21;") != 0) throw std::runtime_error("ISO 10303-21 形式の交換ファイルではありません。");
    i_ += 13;
    // Sections: HEADER, then one or more DATA sections, then END-ISO-10303-21.
    while (true) {
      skipWs();
      // Input that ends without END-ISO-10303-21 keeps what was read so far but sets the truncated
      // flag.
      if (i_ >= n_) {
        f_.truncated_ = true;
        return;
      }
      std::string kw = keyword();
      skipWs();
      if (kw == "END-ISO-10303-21") return;
      if (kw == "HEADER" || kw == "DATA") {
        // DATA may carry a name and schema list: DATA('name',(...));
        if (kw == "DATA" && i_ < n_ && s_[i_] == '(') {
          size_t mark = f_.nodes_.size();
          if (!param(0)) return fail();
          f_.nodes_.resize(mark);
          skipWs();
        }
        if (!expect(';')) return fail();
        if (kw == "HEADER") header();
        else data();
        continue;
      }
      if (kw.empty()) {
        // Something unreadable between sections.
        f_.truncated_ = true;
        return;
      }
      // Any other keyword statement is skipped whole.
      skipStatement();
    }
  }

 private:
  void fail() { f_.truncated_ = true; }

  void skipWs() {
    while (i_ < n_) {
      char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
        ++i_;
      } else if (c == '/' && i_ + 1 < n_ && s_[i_ + 1] == '*') {
        size_t e = s_.find("*/", i_ + 2);
        // An unterminated comment runs to the end of the input.
        i_ = e == std::string::npos ? n_ : e + 2;
      } else {
        break;
      }
    }
  }
  bool expect(char c) {
    skipWs();
    if (i_ < n_ && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  // Upper-cases as it reads, so section and entity names compare without regard to case. A leading
  // '!' marks a user-defined name. The result is empty when no name character follows, and callers
  // take that as "not a keyword".
  std::string keyword() {
    std::string k;
    if (i_ < n_ && s_[i_] == '!') k += s_[i_++];
    while (i_ < n_) {
      char c = s_[i_];
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') {
        k += char(std::toupper(static_cast<unsigned char>(c)));
        ++i_;
      } else {
        break;
      }
    }
    return k;
  }
  // Past the next ';' that is not inside a string.
  void skipStatement() {
    while (i_ < n_) {
      char c = s_[i_++];
      if (c == ';') return;
      if (c == '\'') {
        while (i_ < n_) {
          if (s_[i_] == '\'') {
            if (i_ + 1 < n_ && s_[i_ + 1] == '\'') { i_ += 2; continue; }
            ++i_;
            break;
          }
          ++i_;
        }
      } else if (c == '/' && i_ < n_ && s_[i_] == '*') {
        size_t e = s_.find("*/", i_ + 1);
        i_ = e == std::string::npos ? n_ : e + 2;
      }
    }
  }

  // Each header entity is parsed like a data instance. Its strings are copied into header_ in
  // order, then its nodes are dropped. A malformed entity is rolled back and skipped.
  void header() {
    while (true) {
      skipWs();
      if (i_ >= n_) return fail();
      size_t save = i_;
      std::string kw = keyword();
      if (kw == "ENDSEC") {
        if (!expect(';')) return fail();
        return;
      }
      if (kw.empty()) {
        i_ = save;
        skipStatement();
        continue;
      }
      size_t mark = f_.nodes_.size();
      skipWs();
      if (!typedRest(kw, 0) || !expect(';')) {
        f_.nodes_.resize(mark);
        skipStatement();
        continue;
      }
      for (size_t k = mark; k < f_.nodes_.size(); ++k)
        if (f_.nodes_[k].kind == Node::String)
          f_.header_.push_back(f_.pool_.substr(f_.nodes_[k].off, f_.nodes_[k].len));
      f_.nodes_.resize(mark);
    }
  }

  // Reads statements of the form "#id = body ;" until ENDSEC. Anything else counts as a bad
  // instance and is skipped up to its ';'.
  void data() {
    while (true) {
      skipWs();
      if (i_ >= n_) return fail();
      if (s_[i_] != '#') {
        size_t save = i_;
        std::string kw = keyword();
        if (kw == "ENDSEC") {
          if (!expect(';')) fail();
          return;
        }
        i_ = save;
        ++f_.bad_;
        skipStatement();
        continue;
      }
      ++i_;
      uint64_t id = 0;
      auto r = std::from_chars(s_.data() + i_, s_.data() + n_, id);
      size_t mark = f_.nodes_.size();
      // from_chars fails on overflow and on a missing number, so either case makes the instance
      // bad.
      bool ok = r.ec == std::errc() && r.ptr != s_.data() + i_;
      if (ok) {
        i_ = size_t(r.ptr - s_.data());
        ok = expect('=');
      }
      if (ok) {
        skipWs();
        ok = instanceBody() && expect(';');
      }
      if (!ok) {
        f_.nodes_.resize(mark);
        ++f_.bad_;
        skipStatement();
        continue;
      }
      // The duplicate statement has already been read up to its ';', so no skipping is needed
      // here.
      if (f_.index_.count(id)) {  // a number given twice: the first instance stands
        f_.nodes_.resize(mark);
        ++f_.bad_;
        continue;
      }
      f_.index_.emplace(id, uint32_t(f_.insts_.size()));
      f_.insts_.push_back({id, uint32_t(mark)});
      if (f_.nodes_.size() > kMaxNodes) throw std::runtime_error("ファイルのパラメーターが多すぎて読み込めません。");
    }
  }

  // A complex instance becomes a List of Typed nodes, each parsed at depth 1. An empty "()" fails
  // because count must be positive.
  bool instanceBody() {
    if (i_ < n_ && s_[i_] == '(') {
      // Complex instance: (A(...) B(...) ...)
      ++i_;
      size_t at = push(Node::List);
      uint32_t count = 0;
      while (true) {
        skipWs();
        if (i_ >= n_) return false;
        if (s_[i_] == ')') {
          ++i_;
          break;
        }
        std::string kw = keyword();
        if (kw.empty()) return false;
        skipWs();
        if (!typedRest(kw, 1)) return false;
        ++count;
      }
      close(at, count);
      return count > 0;
    }
    std::string kw = keyword();
    if (kw.empty()) return false;
    skipWs();
    return typedRest(kw, 0);
  }

  // Returns an index, not a pointer: later push_back calls may reallocate nodes_.
  size_t push(Node::Kind k) {
    Node n;
    n.kind = k;
    f_.nodes_.push_back(n);
    return f_.nodes_.size() - 1;
  }
  // Runs after all children are pushed. For example, a Typed node at 10 with children at 11 and 12
  // leaves size 13, so its span is 3.
  void close(size_t at, uint32_t count) {
    f_.nodes_[at].count = count;
    f_.nodes_[at].span = uint32_t(f_.nodes_.size() - at);
  }
  // Entity names and enumerations repeat endlessly: each is kept in the pool once.
  void setName(size_t at, const std::string& t) {
    auto it = names_.find(t);
    if (it == names_.end()) {
      setText(at, t);
      names_.emplace(t, std::make_pair(f_.nodes_[at].off, f_.nodes_[at].len));
      return;
    }
    f_.nodes_[at].off = it->second.first;
    f_.nodes_[at].len = it->second.second;
  }
  void setText(size_t at, const std::string& t) {
    f_.nodes_[at].off = uint32_t(f_.pool_.size());
    f_.nodes_[at].len = uint32_t(t.size());
    f_.pool_ += t;
    // Keeps the pool small enough that every offset fits the uint32_t off field.
    if (f_.pool_.size() > 0xF0000000u) throw std::runtime_error("ファイルの文字が多すぎて読み込めません。");
  }

  // NAME already read; "(params)" follows.
  bool typedRest(const std::string& name, int depth) {
    if (i_ >= n_ || s_[i_] != '(') return false;
    ++i_;
    size_t at = push(Node::Typed);
    setName(at, name);
    uint32_t count = 0;
    if (!paramList(depth, count)) return false;
    close(at, count);
    return true;
  }
  // After '(' up to and including ')'.
  bool paramList(int depth, uint32_t& count) {
    skipWs();
    if (i_ < n_ && s_[i_] == ')') {
      ++i_;
      return true;
    }
    while (true) {
      if (!param(depth + 1)) return false;
      ++count;
      skipWs();
      if (i_ >= n_) return false;
      if (s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (s_[i_] == ')') {
        ++i_;
        return true;
      }
      return false;
    }
  }

  // Each call pushes exactly one subtree root, and the span of an enclosing node covers it.
  bool param(int depth) {
    if (depth > kMaxDepth) return false;
    skipWs();
    if (i_ >= n_) return false;
    char c = s_[i_];
    if (c == '$') {
      ++i_;
      push(Node::Null);
      return true;
    }
    if (c == '*') {
      ++i_;
      push(Node::Derived);
      return true;
    }
    if (c == '#' || c == '@') {
      ++i_;
      uint64_t id = 0;
      auto r = std::from_chars(s_.data() + i_, s_.data() + n_, id);
      if (r.ec != std::errc() || r.ptr == s_.data() + i_) return false;
      i_ = size_t(r.ptr - s_.data());
      // '@' references are stored with instance number 0.
      f_.nodes_[push(Node::Ref)].ref = c == '#' ? id : 0;
      return true;
    }
    if (c == '\'') return string();
    if (c == '"') {  // binary: kept as its hex text
      size_t e = s_.find('"', i_ + 1);
      if (e == std::string::npos) return false;
      setText(push(Node::String), s_.substr(i_ + 1, e - i_ - 1));
      i_ = e + 1;
      return true;
    }
    // ".t." and ".T." both become the pooled name "T".
    if (c == '.') {
      size_t e = i_ + 1;
      while (e < n_ && (std::isalnum(static_cast<unsigned char>(s_[e])) || s_[e] == '_')) ++e;
      if (e >= n_ || s_[e] != '.') return false;
      std::string t = s_.substr(i_ + 1, e - i_ - 1);
      for (auto& ch : t) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      setName(push(Node::Enum), t);
      i_ = e + 1;
      return true;
    }
    if (c == '(') {
      ++i_;
      size_t at = push(Node::List);
      uint32_t count = 0;
      if (!paramList(depth, count)) return false;
      close(at, count);
      return true;
    }
    if (c == '+' || c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
      // The '+' is skipped by hand, since std::from_chars does not accept a leading plus sign.
      size_t b = i_ + (c == '+' ? 1 : 0);
      double v = 0;
      auto r = std::from_chars(s_.data() + b, s_.data() + n_, v);
      // The whole over-long literal is skipped so parsing continues after it.
      if (r.ec == std::errc::result_out_of_range) {
        // Absurd magnitudes read as zero; the consumer checks geometry.
        const char* p = s_.data() + b;
        while (p < s_.data() + n_ && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' || *p == '+' || *p == '-')) ++p;
        r.ptr = p;
        v = 0;
      } else if (r.ec != std::errc() || r.ptr == s_.data() + b) {
        return false;
      }
      i_ = size_t(r.ptr - s_.data());
      // A real may end in a bare '.' ("1.").
      if (i_ < n_ && s_[i_] == '.') ++i_;
      // Non-finite results such as a parsed "-inf" are stored as 0.
      f_.nodes_[push(Node::Number)].num = std::isfinite(v) ? v : 0;
      return true;
    }
    // A typed parameter such as NAME(...) reuses this depth; its own paramList adds one.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '!') {
      std::string kw = keyword();
      skipWs();
      return typedRest(kw, depth);
    }
    return false;
  }

  // Non-ASCII bytes gather in raw, and each run is converted as a whole when an ASCII character,
  // doubled quote or the closing quote ends it. The run is kept unchanged when the file is valid
  // UTF-8, and otherwise passed to sjisToUtf8.
  bool string() {
    ++i_;  // opening quote
    std::string out, raw;
    auto flushRaw = [&]() {
      if (raw.empty()) return;
      out += rawUtf8_ ? raw : sjisToUtf8(raw);
      raw.clear();
    };
    while (true) {
      if (i_ >= n_) return false;
      unsigned char c = static_cast<unsigned char>(s_[i_]);
      if (c == '\'') {
        if (i_ + 1 < n_ && s_[i_ + 1] == '\'') {
          flushRaw();
          out += '\'';
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      if (c >= 0x80) {
        raw += char(c);
        ++i_;
        if (!rawUtf8_ && isLead932(c) && i_ < n_) raw += s_[i_++];
        continue;
      }
      flushRaw();
      if (c == '\r' || c == '\n') {  // line breaks inside strings are not part of the text
        ++i_;
        continue;
      }
      if (c == '\\') {
        if (escape(out)) continue;
        // A backslash that starts no recognised escape is kept as a literal character.
        out += '\\';
        ++i_;
        continue;
      }
      out += char(c);
      ++i_;
    }
    flushRaw();
    setText(push(Node::String), out);
    return true;
  }

  // At a backslash: decodes one escape into out; false when it is not one (taken literally).
  bool escape(std::string& out) {
    auto at = [&](size_t k) { return i_ + k < n_ ? s_[i_ + k] : '\0'; };
    if (at(1) == '\\') {
      out += '\\';
      i_ += 2;
      return true;
    }
    if (at(1) == 'X' && at(2) == '\\') {  // \X\hh: one ISO 8859-1 character
      int h = hexVal(at(3)), l = hexVal(at(4));
      if (h < 0 || l < 0) return false;
      // \X\hh is taken as code point hh, which matches ISO 8859-1 for all 256 values.
      appendUtf8(out, char32_t(h * 16 + l));
      i_ += 5;
      return true;
    }
    if (at(1) == 'X' && (at(2) == '2' || at(2) == '4') && at(3) == '\\') {
      size_t digits = at(2) == '2' ? 4 : 8;
      size_t k = i_ + 4;
      std::u32string units;
      while (k + digits <= n_ && s_[k] != '\\') {
        uint32_t v = 0;
        for (size_t d = 0; d < digits; ++d) {
          int h = hexVal(s_[k + d]);
          if (h < 0) return false;
          v = v * 16 + uint32_t(h);
        }
        units.push_back(v);
        k += digits;
      }
      if (s_.compare(k, 4, "\\X0\\") != 0) return false;
      for (size_t u = 0; u < units.size(); ++u) {
        char32_t cp = units[u];
        if (digits == 4 && cp >= 0xD800 && cp <= 0xDBFF && u + 1 < units.size() && units[u + 1] >= 0xDC00 &&
            units[u + 1] <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (units[u + 1] - 0xDC00);
          ++u;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
          cp = 0xFFFD;
        }
        appendUtf8(out, cp);
      }
      i_ = k + 4;
      return true;
    }
    if (at(1) == 'S' && at(2) == '\\' && i_ + 3 < n_) {  // \S\c: c + 128 of the current 8859 page
      appendUtf8(out, char32_t((static_cast<unsigned char>(at(3)) + 128) & 0xFF));
      i_ += 4;
      return true;
    }
    if (at(1) == 'P' && at(3) == '\\' && std::isalpha(static_cast<unsigned char>(at(2)))) {  // page choice
      i_ += 4;
      return true;
    }
    if (at(1) == 'N' && at(2) == '\\') {
      i_ += 3;
      return true;
    }
    return false;
  }

  File& f_;
  // Refers to the constructor's argument, so the Parser must not outlive File's constructor.
  const std::string& s_;
  size_t n_;
  size_t i_ = 0;
  bool rawUtf8_ = true;
  std::unordered_map<std::string, std::pair<uint32_t, uint32_t>> names_;
};

// The parser lives only for this call; the file keeps no reference to the bytes.
File::File(const std::string& bytes) {
  Parser p(*this, bytes);
  p.run();
}

const Node* File::find(uint64_t id) const {
  auto it = index_.find(id);
  // index_ gives a position in insts_, whose entry points at the root node.
  return it == index_.end() ? nullptr : &nodes_[insts_[it->second].node];
}

std::string_view File::text(const Node* n) const {
  if (!n || (n->kind != Node::String && n->kind != Node::Enum && n->kind != Node::Typed)) return {};
  // The view points into pool_ and stays valid as long as the File does.
  return std::string_view(pool_).substr(n->off, n->len);
}

std::string_view File::type(const Node* root) const { return root && root->kind == Node::Typed ? text(root) : std::string_view(); }

// For a complex instance, walks its direct Typed children by span and returns the first whose name
// matches.
const Node* File::part(const Node* root, std::string_view entity) const {
  if (!root) return nullptr;
  if (root->kind == Node::Typed) return text(root) == entity ? root : nullptr;
  if (root->kind != Node::List) return nullptr;
  const Node* n = root + 1;
  for (uint32_t i = 0; i < root->count; ++i) {
    if (n->kind == Node::Typed && text(n) == entity) return n;
    n += n->span;
  }
  return nullptr;
}

// Follows one level only; an undefined number gives nullptr.
const Node* File::deref(const Node* n) const {
  if (n && n->kind == Node::Ref) return find(n->ref);
  return n;
}

}  // namespace cad::formats::step
