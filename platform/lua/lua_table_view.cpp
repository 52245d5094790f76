/*
 * Turns one slot of a script table (a key, an element or the length) into a native value. The
 * constructor decides once whether there is a table at all, and Read returns an empty Value
 * without touching Lua when there is none. Otherwise Read locks the state, pushes the table, runs
 * Fetch in a protected call and converts the result by the requested Kind. The public getters only
 * build a Slot, pick a Kind and substitute the fallback when nothing was present.
 */
#include "platform/lua/lua_table_view.h"

#include <limits>
#include <string>
#include <utility>

#include <lua.hpp>

#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"

namespace Platform::Lua {

namespace {

// Pops what a read pushed, however it leaves.
class TvStackRestore {
 public:
  TvStackRestore(lua_State* L, int top) : mL(L), mTop(top) {}
  // Runs during exception unwinding too, so a throw from a conversion leaves no values behind.
  ~TvStackRestore() { lua_settop(mL, mTop); }
  TvStackRestore(const TvStackRestore&) = delete;
  TvStackRestore& operator=(const TvStackRestore&) = delete;

 private:
  lua_State* mL;
  int mTop;
};

// A script number as a float: values past its range become infinities.
float TvNarrow(double value) {
  // Casting a double beyond float's range is undefined, so 1e39 is caught here and becomes
  // infinity. NaN fails both comparisons and passes through the cast.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace

// Arguments: the table, the slot (light userdata, so nothing is allocated
// before the protected call). Result: the slot's value.
int LuaTableView::Fetch(lua_State* L) {
  // Taken before lua_settop drops the argument; the Slot itself lives in the caller of Read for
  // the whole call.
  const auto* slot = static_cast<const Slot*>(lua_touserdata(L, 2));
  lua_settop(L, 1);
  switch (slot->where) {
    case Slot::kKey:
      // Pushing the key may allocate and so raise a memory error, which is why it happens here and
      // not in Read.
      lua_pushlstring(L, slot->key.data(), slot->key.size());
      lua_gettable(L, 1);
      break;
    case Slot::kElement:
      lua_geti(L, 1, slot->n);
      break;
    case Slot::kLength:
      lua_len(L, 1);
      break;
  }
  return 1;
}

LuaTableView::LuaTableView(const LuaRef& table) : mTable(table) {
  if (table.IsEmpty()) return;
  const auto lock = table.Lock();
  lua_State* L = table.Push();
  // The minus one counts out the table just pushed, so it is popped as well. Declared after the
  // lock, this is destroyed first, while the lock is still held.
  const TvStackRestore restore(L, lua_gettop(L) - 1);
  const int type = lua_type(L, -1);
  if (type != LUA_TTABLE && type != LUA_TNIL)
    throw LuaError(std::string("a script table expected, got ") + lua_typename(L, type));
  mIsTable = type == LUA_TTABLE;
}

LuaTableView::Value LuaTableView::Read(const Slot& slot, Kind kind) const {
  Value out;
  if (!mIsTable) return out;
  const auto lock = mTable.Lock();
  lua_State* L = mTable.Push();
  const TvStackRestore restore(L, lua_gettop(L) - 1);
  // Room for the function and its two arguments, pushed below.
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  lua_pushcfunction(L, &LuaTableView::Fetch);
  // The function is now on top, so the table sits at -2.
  lua_pushvalue(L, -2);
  lua_pushlightuserdata(L, const_cast<Slot*>(&slot));
  ProtectedCall(L, 2, 1, "reading a script table");

  const int type = lua_type(L, -1);
  // Nil leaves before any kind check, so an absent slot is never a type error.
  if (type == LUA_TNIL) return out;
  out.present = true;
  const auto fail = [&](const std::string& why) {
    std::string name = slot.where == Slot::kKey       ? "field '" + std::string(slot.key) + "'"
                       : slot.where == Slot::kElement ? "element " + std::to_string(slot.n)
                                                      : std::string("the length");
    return LuaError(name + ": " + why);
  };
  const auto expected = [&](const char* what) {
    return fail(std::string(what) + " expected, got " + lua_typename(L, type));
  };
  switch (kind) {
    case Kind::Present:
      break;
    case Kind::Int:
    case Kind::Long: {
      // The type is tested first because lua_tointegerx would also accept a string such as "10".
      if (type != LUA_TNUMBER) throw expected("integer");
      int isInteger = 0;
      out.integer = lua_tointegerx(L, -1, &isInteger);
      if (isInteger == 0) throw fail("number has no integer representation");
      // 2147483648 passes as Long but fails here as Int.
      if (kind == Kind::Int && !std::in_range<int32_t>(out.integer))
        throw fail("integer out of range");
      break;
    }
    case Kind::Float:
      if (type != LUA_TNUMBER) throw expected("number");
      out.number = TvNarrow(lua_tonumber(L, -1));
      break;
    case Kind::Bool:
      if (type != LUA_TBOOLEAN) throw expected("boolean");
      out.flag = lua_toboolean(L, -1) != 0;
      break;
    case Kind::Str: {
      // lua_tolstring would convert a number in place, so only real strings get past this.
      if (type != LUA_TSTRING) throw expected("string");
      size_t size = 0;
      const char* text = lua_tolstring(L, -1, &size);
      // Copied by size, so embedded zeros survive, and before the stack is restored, after which
      // the Lua string may be collected.
      out.text = CommonLang::Str(std::string(text, size));
      break;
    }
    case Kind::Table:
      if (type != LUA_TTABLE) throw expected("table");
      out.table = KeepValue(L, -1);
      break;
  }
  return out;
}

bool LuaTableView::Has(std::string_view key) const {
  return Read(Slot{key}, Kind::Present).present;
}

int32_t LuaTableView::GetInt(std::string_view key, int32_t fallback) const {
  const Value v = Read(Slot{key}, Kind::Int);
  // The cast loses nothing, since Read has already checked the range for Kind::Int.
  return v.present ? static_cast<int32_t>(v.integer) : fallback;
}

int64_t LuaTableView::GetLong(std::string_view key, int64_t fallback) const {
  const Value v = Read(Slot{key}, Kind::Long);
  return v.present ? v.integer : fallback;
}

float LuaTableView::GetFloat(std::string_view key, float fallback) const {
  const Value v = Read(Slot{key}, Kind::Float);
  return v.present ? v.number : fallback;
}

bool LuaTableView::GetBool(std::string_view key, bool fallback) const {
  const Value v = Read(Slot{key}, Kind::Bool);
  return v.present ? v.flag : fallback;
}

CommonLang::Str LuaTableView::GetStr(std::string_view key) const {
  return std::move(Read(Slot{key}, Kind::Str).text);
}

LuaRef LuaTableView::GetTable(std::string_view key) const {
  return std::move(Read(Slot{key}, Kind::Table).table);
}

int32_t LuaTableView::Length() const {
  // Read as Int, so a __len result above 2147483647 throws; a nil result leaves integer at 0.
  const Value v = Read(Slot{{}, 0, Slot::kLength}, Kind::Int);
  if (v.present && v.integer < 0)
    throw LuaError("the length: a count expected, got " + std::to_string(v.integer));
  return static_cast<int32_t>(v.integer);
}

int32_t LuaTableView::IntAt(int32_t n, int32_t fallback) const {
  const Value v = Read(Slot{{}, n, Slot::kElement}, Kind::Int);
  return v.present ? static_cast<int32_t>(v.integer) : fallback;
}

int64_t LuaTableView::LongAt(int32_t n, int64_t fallback) const {
  const Value v = Read(Slot{{}, n, Slot::kElement}, Kind::Long);
  return v.present ? v.integer : fallback;
}

float LuaTableView::FloatAt(int32_t n, float fallback) const {
  const Value v = Read(Slot{{}, n, Slot::kElement}, Kind::Float);
  return v.present ? v.number : fallback;
}

bool LuaTableView::BoolAt(int32_t n, bool fallback) const {
  const Value v = Read(Slot{{}, n, Slot::kElement}, Kind::Bool);
  return v.present ? v.flag : fallback;
}

CommonLang::Str LuaTableView::StrAt(int32_t n) const {
  return std::move(Read(Slot{{}, n, Slot::kElement}, Kind::Str).text);
}

LuaRef LuaTableView::TableAt(int32_t n) const {
  return std::move(Read(Slot{{}, n, Slot::kElement}, Kind::Table).table);
}

}  // namespace Platform::Lua
