#pragma once
// The instance store of an ISO 10303-21 exchange file: every "#n = ENTITY(...)" of the DATA
// sections, simple and complex, with their parameters in one flat array so that files of millions
// of instances stay compact. Strings are decoded to UTF-8 (\X2\, \X4\, \X\, \S\ and '' escapes;
// bytes of code page 932 written raw by some programs are taken as such).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cad::formats::step {

struct Node {
  enum Kind : uint8_t { Null, Derived, Number, String, Enum, Ref, List, Typed };
  Kind kind = Null;
  uint32_t count = 0;  // List, Typed: direct children
  uint32_t span = 1;   // nodes of this subtree, itself included
  union {
    double num = 0;  // Number
    uint64_t ref;    // Ref: instance number
    struct {
      uint32_t off, len;  // String, Enum, Typed: text in the pool (Typed: entity or type name)
    };
  };
};
static_assert(sizeof(Node) <= 24, "instance stores of big files hold tens of millions of nodes");

// A view on one List or Typed node's children.
class Args {
 public:
  Args() = default;
  Args(const Node* parent);
  size_t size() const { return items_.size(); }
  const Node* operator[](size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<const Node*> items_;
};

class File {
 public:
  // Parses the bytes; throws std::runtime_error when they are not an exchange file at all.
  // Instances that do not parse are skipped and counted in badInstances().
  explicit File(const std::string& bytes);

  size_t size() const { return insts_.size(); }
  size_t badInstances() const { return bad_; }
  bool truncated() const { return truncated_; }
  const std::vector<std::string>& headerStrings() const { return header_; }

  // The root of an instance: a Typed node for a simple instance, a List of Typed nodes for a
  // complex one. nullptr when the number is not defined.
  const Node* find(uint64_t id) const;
  uint64_t idAt(size_t i) const { return insts_[i].id; }
  const Node* rootAt(size_t i) const { return &nodes_[insts_[i].node]; }

  // The Typed node of this entity in an instance (the instance itself when simple), or nullptr.
  const Node* part(const Node* root, std::string_view entity) const;
  // The entity name of a simple instance, "" for a complex one.
  std::string_view type(const Node* root) const;
  std::string_view text(const Node* n) const;  // String, Enum, Typed name
  // Follows a Ref to its instance; other nodes come back as they are (nullptr stays nullptr).
  const Node* deref(const Node* n) const;

 private:
  struct Inst {
    uint64_t id;
    uint32_t node;
  };
  class Parser;
  std::vector<Node> nodes_;
  std::string pool_;
  std::vector<Inst> insts_;
  std::unordered_map<uint64_t, uint32_t> index_;
  std::vector<std::string> header_;
  size_t bad_ = 0;
  bool truncated_ = false;
};

}  // namespace cad::formats::step
