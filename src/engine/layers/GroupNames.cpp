/*
 * Builds group names from a kind suffix and one shared counter per kind. After a load, it raises
 * those counters to the numbers already used in the document's group names, so new names continue
 * past them. Din_GetNewGroupName reads the counter, increments it and stores it back.
 * Din_GetGroupMaxValue feeds the digits after the last underscore through leadingNumber into
 * raise.
 */
#include "engine/layers/GroupNames.h"

#include <cctype>
#include <limits>

namespace engine {

namespace {
// Indexed by kind number; slot 0 is never read, because validKind rejects 0.
constexpr const char* kSuffix[11] = {"", "_R", "_O", "_C", "_A", "_L", "_P", "_F", "_D", "_M", "_SP"};
bool validKind(int k) { return k >= 1 && k <= 10; }
}  // namespace

const char* groupSuffix(int nKind) { return validKind(nKind) ? kSuffix[nKind] : ""; }

int32_t GroupCounters::get(int k) const { return validKind(k) ? c_[size_t(k)] : 0; }
void GroupCounters::set(int k, int32_t v) {
  if (validKind(k)) c_[size_t(k)] = v < 0 ? 0 : v;
}
void GroupCounters::raise(int k, int32_t v) {
  if (validKind(k) && v > c_[size_t(k)]) c_[size_t(k)] = v;
}

GroupCounters& groupCounters() {
  static GroupCounters c;
  return c;
}

bool Din_GetNewGroupName(int nKind, const std::string& cPrefix, int16_t, std::string& cName) {
  if (!validKind(nKind)) return true;
  GroupCounters& gc = groupCounters();
  int32_t n = gc.get(nKind);
  // At the int32 maximum the increment would overflow, so no name is made and the counter is left
  // as it is.
  if (n == std::numeric_limits<int32_t>::max()) return false;
  ++n;
  // Kinds 1..3 ignore cPrefix: kind 1 with counter 2 gives "_R3", while kind 4 with prefix "_R3"
  // and counter 0 gives "_R3_A1".
  std::string prefix = nKind >= kGroupArea ? cPrefix : std::string();
  cName = prefix + kSuffix[nKind] + std::to_string(n);
  gc.set(nKind, n);
  return true;
}

int64_t leadingNumber(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  int64_t v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
    v = v * 10 + (s[i] - '0');
    // Clamped at the int32 maximum, so the int32 cast in Din_GetGroupMaxValue cannot wrap.
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return v;
}

bool Din_GetGroupMaxValue(const cad::Document& plan) {
  // The depth kind is not restored: depth groups after a load are numbered from the counter.
  static const std::pair<const char*, int> kTests[] = {
      {"_R", kGroupRoom},   {"_O", kGroupO},      {"_C", kGroupC},         {"_A", kGroupArea},
      {"_L", kGroupLength}, {"_P", kGroupPoint},  {"_F", kGroupFitting},   {"_M", kGroupPartition},
      {"_SP", kGroupSpot}};
  GroupCounters& gc = groupCounters();
  for (const auto& [no, e] : plan.elements()) {
    if (e.type != cad::ElmType::Group) continue;
    size_t us = e.name.rfind('_');
    if (us == std::string::npos) continue;
    std::string last = e.name.substr(us);
    for (const auto& [suffix, kind] : kTests) {
      std::string sfx = suffix;
      if (last.compare(0, sfx.size(), sfx) != 0) continue;
      // Only the last underscore part is tested, by prefix: "_R3_A12" gives "_A12", so kind 4 and
      // number 12. raise only ever increases a counter, and a suffix without digits gives 0, which
      // changes nothing.
      gc.raise(kind, int32_t(leadingNumber(last.substr(sfx.size()))));
      break;
    }
  }
  return true;
}

}  // namespace engine
