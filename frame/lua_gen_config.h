#pragma once

// LuaGenConfig: the three lists that drive the script bindings, as static
// data, and a report of how far the binder covers the first.
// - LuaCallCorvel: the types whose members scripts may call. The program's
//   own types are named (namespace and type, nested types with "::"); the
//   host engine's, the packages' and the standard library's are named by
//   what they are, for the binder to map onto what it offers.
// - CorvelCallLua: the callback, interface and list types that a script
//   function or table may stand in for: the program's own callback types
//   by owner class (those of the list and those marked on their own
//   declaration), the own types that are no callback types, the generic
//   types by signature, and the engine's and packages' callbacks by kind.
// - BlackList: members never exposed. An entry of two strings (type full
//   name, member) excludes the member with every overload; a longer one
//   lists one overload's parameter types and excludes only that overload.
//   The engine's and standard library's members are kept by owner and
//   kind with their counts.
//
// Nothing reads the lists while the game runs. Threading: the data is
// immutable; any thread.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class LuaTypeOrigin : int32_t { Own, Engine, Package, Runtime };

// Returns "own", "engine", "package" or "runtime".
std::string_view LuaTypeOriginName(LuaTypeOrigin origin);

// One type of a list. For the program's own types `Namespace` is the dotted
// namespace (empty for none) and `Name` the type; for the others
// `Namespace` is the kind they are grouped under and `Name` what they are.
struct LuaGenType {
  LuaTypeOrigin Origin;
  std::string_view Namespace;
  std::string_view Name;
  bool StandsTwice;  // stands twice in the list; wrapped once

  // "Namespace.Name" ("Name" without a namespace); for a type not of the
  // program, "<origin>: <name>".
  std::string FullName() const;
};

// A callback type nested in its owner class (full dotted name).
struct LuaHookType {
  std::string_view Owner;
  std::string_view Name;

  // "Owner::Name".
  std::string FullName() const;
};

// An own type of the callback list, or marked, that is no callback type.
struct LuaOtherHookType {
  std::string_view FullName;
  bool InList;  // false: marked on its declaration only
};

enum class LuaGenericKind : int32_t { Callback, Function, Interface, List };

struct LuaGenericHookType {
  LuaGenericKind Kind;
  std::string_view Signature;
};

// A black-list entry. Exact entries carry their strings (Count 1); the
// others name the owner and the members by kind, Count members in all.
struct LuaBlackListEntry {
  LuaTypeOrigin Origin;
  std::string_view Owner;
  std::string_view Members;
  int32_t Count;
  std::span<const std::string_view> Strings;
};

struct LuaCoverageLine {
  std::string TypeName;  // LuaGenType::FullName
  LuaTypeOrigin Origin;
  bool Bound;
};

struct LuaCoverageReport {
  std::vector<LuaCoverageLine> Lines;  // list order
  int32_t BoundCount = 0;
  int32_t PendingCount = 0;

  // One line per type, "bound <name>" or "pending <name>", then
  // "<bound> of <total> bound".
  std::string Text() const;
};

class LuaGenConfig {
 public:
  struct CorvelCallLuaLists {
    std::span<const LuaHookType> OwnCallbacks;
    std::span<const LuaOtherHookType> OwnOthers;
    std::span<const LuaGenericHookType> Generic;
    std::span<const LuaGenType> Foreign;
  };

  // The distinct types, each once.
  static std::span<const LuaGenType> LuaCallCorvel();
  static CorvelCallLuaLists CorvelCallLua();
  static std::span<const LuaBlackListEntry> BlackList();
  // The number of black-listed members (the counts summed).
  static int32_t BlackListCount();

  // Returns true iff an exact entry of `list` excludes the member: one of
  // two strings naming `typeFullName` and `member`, or one that also names
  // exactly `parameterTypes` in order.
  static bool IsBlackListed(std::span<const LuaBlackListEntry> list, std::string_view typeFullName,
                            std::string_view member,
                            std::span<const std::string_view> parameterTypes = {});
  static bool IsBlackListed(std::string_view typeFullName, std::string_view member,
                            std::span<const std::string_view> parameterTypes = {});

  // Whether the binder binds a type; an empty one binds nothing.
  using IsTypeBound = std::function<bool(const LuaGenType& type)>;
  // Reports each type of LuaCallCorvel as bound or pending, in list order.
  static LuaCoverageReport CoverageReport(const IsTypeBound& isBound);
};
