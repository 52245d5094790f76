/*
 * Turns the static binding lists into names, yes-or-no answers and a coverage text. The black-list
 * test walks entries of plain strings, and the report walks the callable types, asking the
 * caller's predicate about each. Nothing here changes the lists, and the functions keep no state
 * between calls.
 */
#include "frame/lua_gen_config.h"

#include <algorithm>

std::string_view LuaTypeOriginName(LuaTypeOrigin origin) {
  switch (origin) {
    case LuaTypeOrigin::Own:
      return "own";
    case LuaTypeOrigin::Engine:
      return "engine";
    case LuaTypeOrigin::Package:
      return "package";
    case LuaTypeOrigin::Runtime:
      return "runtime";
  }
  return "unknown";
}

std::string LuaGenType::FullName() const {
  std::string name;
  // Namespace goes into the name only for own types; for the other origins the origin word takes
  // its place and Namespace is left out.
  if (Origin != LuaTypeOrigin::Own) {
    name = LuaTypeOriginName(Origin);
    name += ": ";
  } else if (!Namespace.empty()) {
    name = Namespace;
    name += '.';
  }
  name += Name;
  return name;
}

std::string LuaHookType::FullName() const {
  std::string name(Owner);
  name += "::";
  name += Name;
  return name;
}

std::string LuaCoverageReport::Text() const {
  std::string text;
  for (const LuaCoverageLine& line : Lines) {
    text += line.Bound ? "bound " : "pending ";
    text += line.TypeName;
    text += '\n';
  }
  text +=
      std::to_string(BoundCount) + " of " + std::to_string(BoundCount + PendingCount) + " bound\n";
  return text;
}

int32_t LuaGenConfig::BlackListCount() {
  int32_t count = 0;
  for (const LuaBlackListEntry& entry : BlackList()) count += entry.Count;
  return count;
}

bool LuaGenConfig::IsBlackListed(std::span<const LuaBlackListEntry> list,
                                 std::string_view typeFullName, std::string_view member,
                                 std::span<const std::string_view> parameterTypes) {
  for (const LuaBlackListEntry& entry : list) {
    const std::span<const std::string_view> s = entry.Strings;
    // Entries that carry no strings, such as those that only describe members by kind, are skipped
    // here and so never exclude anything, though BlackListCount still adds their Count.
    if (s.size() < 2 || s[0] != typeFullName || s[1] != member) continue;
    if (s.size() == 2) return true;  // every overload
    // A mismatch moves on to the next entry, since another overload may have its own. Strings
    // {"A.B", "Foo", "int"} exclude Foo(int), but neither Foo() nor Foo(int, int).
    if (std::ranges::equal(s.subspan(2), parameterTypes)) return true;
  }
  return false;
}

bool LuaGenConfig::IsBlackListed(std::string_view typeFullName, std::string_view member,
                                 std::span<const std::string_view> parameterTypes) {
  return IsBlackListed(BlackList(), typeFullName, member, parameterTypes);
}

LuaCoverageReport LuaGenConfig::CoverageReport(const IsTypeBound& isBound) {
  LuaCoverageReport report;
  for (const LuaGenType& type : LuaCallCorvel()) {
    // The test for an empty function comes first because calling an empty std::function throws;
    // without a predicate every type is pending.
    const bool bound = isBound && isBound(type);
    report.Lines.push_back({type.FullName(), type.Origin, bound});
    ++(bound ? report.BoundCount : report.PendingCount);
  }
  return report;
}
