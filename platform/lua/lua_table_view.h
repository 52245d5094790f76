#pragma once

// LuaTableView: native reads of one script table, by string key or by
// element number, for code that turns script rows into native records.
//
// - A key whose value is nil is absent: the read gives the caller's
//   fallback (0, false, a null text, an empty reference). A view of nil or
//   of an empty reference is a view of no table: every key is absent and
//   its length is 0.
// - A value of the wrong kind is an error, never a silent default: the
//   read throws LuaError naming the key or element and both kinds
//   ("field 'Num': integer expected, got string"). Kinds are not coerced
//   (no number for a text); an integer read takes an integral number only
//   (3.0 fits, 3.5 does not) within the result's range.
// - Reads go through the table's metamethods (__index, __len) as the
//   script's own `t.key`, `t[n]` and `#t` do, inside a protected call, so
//   a failing metamethod comes back as LuaError too.
// - Every read holds the state's call lock and leaves the stack as it
//   found it, whether it returns or throws.
//
// REQUIRES: `table` outlives the view. Sub-table reads (GetTable,
// TableAt) keep a reference, which needs the native binding installed in
// the state (InstallMarshal, done by any type registration).

#include <cstdint>
#include <string_view>

#include "base/lang/str.h"
#include "platform/lua/lua_state.h"

namespace Platform::Lua {

class LuaTableView {
 public:
  // Throws LuaError when `table` holds a value that is neither a table nor
  // nil, or its state is closed.
  explicit LuaTableView(const LuaRef& table);

  // True when the view has a table (not nil, not an empty reference).
  bool IsTable() const noexcept { return mIsTable; }

  // True when t[key] is not nil.
  bool Has(std::string_view key) const;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  int64_t GetLong(std::string_view key, int64_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  // Null when absent.
  CommonLang::Str GetStr(std::string_view key) const;
  // An empty reference when absent.
  LuaRef GetTable(std::string_view key) const;

  // #t.
  int32_t Length() const;
  // Element `n` (1-based, as scripts count).
  int32_t IntAt(int32_t n, int32_t fallback = 0) const;
  int64_t LongAt(int32_t n, int64_t fallback = 0) const;
  float FloatAt(int32_t n, float fallback = 0) const;
  bool BoolAt(int32_t n, bool fallback = false) const;
  CommonLang::Str StrAt(int32_t n) const;
  LuaRef TableAt(int32_t n) const;

 private:
  // A key, an element number, or the length.
  struct Slot {
    enum Where { kKey, kElement, kLength };
    std::string_view key;
    int32_t n = 0;
    Where where = kKey;
  };
  // What a read makes of the value it fetched.
  enum class Kind { Present, Int, Long, Float, Bool, Str, Table };
  struct Value {
    int64_t integer = 0;
    float number = 0;
    bool flag = false;
    CommonLang::Str text;
    LuaRef table;
    bool present = false;
  };

  // Fetches the slot and converts it as `kind` says; `present` false for
  // nil and for any slot of a view of no table. Throws LuaError for a
  // value of another kind.
  Value Read(const Slot& slot, Kind kind) const;
  // The protected part of Read: t[key], t[n] or #t of its arguments.
  static int Fetch(lua_State* L);

  const LuaRef& mTable;
  bool mIsTable = false;
};

}  // namespace Platform::Lua
