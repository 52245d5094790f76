#include "platform/lua/lua_object.h"

#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include <lua.hpp>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state_internal.h"

namespace Platform::Lua {

using CommonLang::Dyn;
using CommonLang::MemberMeta;
using CommonLang::Object;
using CommonLang::PrimitiveId;
using CommonLang::Ref;
using CommonLang::TypeMeta;

namespace {

constexpr const char* kHandleMeta = "Platform.Lua.Object";

// The registry slots (LuaCore) of the handle metatable, of the handles
// handed out lately (by object address) and of the member tables (by type).
void PushHandleMeta(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, CoreOf(L)->handleMetaSlot);
}
void PushHandles(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, CoreOf(L)->handlesSlot);
}
void PushMemberTables(lua_State* L) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, CoreOf(L)->membersSlot);
}

// The key of an object in the handle table: integer keys are found
// faster than address keys.
lua_Integer AddressKey(const void* p) {
  return static_cast<lua_Integer>(reinterpret_cast<uintptr_t>(p));
}

// What a member name of one type stands for, kept by the address of the
// name's string. Lua interns strings of up to 40 bytes, and the member
// table keeps every name it holds alive, so while the state lives an
// address names one string: a read that hits here needs no table lookup
// and no look at the name's text.
struct CachedMember {
  const char* name = nullptr;
  const MemberMeta* member = nullptr;  // a value member
  int kind = LUA_TNIL;                 // as MemberEntry gives it
  int method = LUA_NOREF;              // the registry slot of a method closure
};

// The member cache of a type in a state: a Lua userdata whose user value
// is the type's member table, so the member table and the closures it
// holds live as long as any handle of the type.
struct MemberCache {
  static constexpr size_t kSlots = 32;
  static constexpr size_t kMaxShortName = 40;

  static size_t SlotOf(const char* name) {
    const auto p = reinterpret_cast<uintptr_t>(name);
    return ((p >> 4) ^ (p >> 10)) & (kSlots - 1);
  }

  std::array<CachedMember, kSlots> slots{};
};
static_assert(std::is_trivially_destructible_v<MemberCache>);

struct Handle {
  CommonLang::WeakRef<Object> weak;
  Ref<Object> boxed;               // value records: the userdata's own copy
  const TypeMeta* type = nullptr;  // what the value is; set as it is pushed
  Ref<Object> owned;               // an object nobody but the script holds
  Object* raw = nullptr;           // what `weak` points at, while it lives
  MemberCache* members = nullptr;  // of `type`, held by the user value
};

Handle* ToHandle(lua_State* L, int idx) {
  void* memory = lua_touserdata(L, idx);
  if (memory == nullptr || lua_type(L, idx) != LUA_TUSERDATA || lua_getmetatable(L, idx) == 0)
    return nullptr;
  PushHandleMeta(L);
  const bool ours = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return ours ? static_cast<Handle*>(memory) : nullptr;
}

// The handle a metamethod runs for. Lua calls them only for values with
// the handle metatable, which scripts can neither read nor set.
Handle* Self(lua_State* L) {
  return static_cast<Handle*>(lua_touserdata(L, 1));
}

Ref<Object> Lock(const Handle& h) {
  if (h.boxed != nullptr) return h.boxed;
  if (h.owned != nullptr) return h.owned;
  return h.weak.lock();
}

// The object for a member read, without taking a reference: a getter
// cannot end its own object, and a state runs on one thread. Reads are
// the most frequent script step, and a reference taken and dropped for
// each costs as much as the read.
Object* Borrow(const Handle& h) {
  if (h.boxed != nullptr) return h.boxed.get();
  if (h.owned != nullptr) return h.owned.get();
  return h.weak.expired() ? nullptr : h.raw;
}

// Pushes the member cache of `type` (its user value the member table:
// member name -> what reading it gives, filled as scripts use the names,
// see MemberEntry) and returns it.
MemberCache* PushMemberCache(lua_State* L, const TypeMeta& type) {
  PushMemberTables(L);
  MemberCache* cache = nullptr;
  if (lua_rawgetp(L, -1, &type) == LUA_TUSERDATA) {
    cache = static_cast<MemberCache*>(lua_touserdata(L, -1));
  } else {
    lua_pop(L, 1);
    cache = new (lua_newuserdatauv(L, sizeof(MemberCache), 1)) MemberCache();
    lua_createtable(L, 0, 4);
    lua_setiuservalue(L, -2, 1);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, &type);
  }
  lua_remove(L, -2);
  return cache;
}

// Pushes the member table of the handle at 1.
void PushOwnMemberTable(lua_State* L) {
  lua_getiuservalue(L, 1, 1);
  lua_getiuservalue(L, -1, 1);
  lua_remove(L, -2);
}

// Pushes a new handle of `h.type` holding `h`.
void PushNewHandle(lua_State* L, Handle h) {
  if (!lua_checkstack(L, 4)) throw LuaError("script stack overflow");
  h.members = PushMemberCache(L, *h.type);  // first: the only step that may fail before the handle exists
  void* memory = lua_newuserdatauv(L, sizeof(Handle), 1);
  new (memory) Handle(std::move(h));
  PushHandleMeta(L);
  lua_setmetatable(L, -2);
  lua_rotate(L, -2, 1);
  lua_setiuservalue(L, -2, 1);
}

// Objects pushed again reuse their handle from a table of the ones handed
// out lately, which starts afresh after this many misses: a bound on what
// it keeps, reached at the same point on every run. Its weak handles keep
// the memory of objects gone meanwhile until then. (A table of weak values
// would keep nothing, but the collector falls behind on handles, whose
// __gc must run, once they are referenced from one.)
constexpr lua_Integer kHandleCacheMisses = 256;

void NewHandleCache(lua_State* L) {
  lua_createtable(L, 0, 32);
  lua_rawseti(L, LUA_REGISTRYINDEX, CoreOf(L)->handlesSlot);
}

const MemberMeta* FindValueMember(const TypeMeta& type, const char* name) {
  if (const MemberMeta* f = type.GetField(name)) return f;
  return type.GetProperty(name);
}

bool HasMethod(const TypeMeta& type, std::string_view name) {
  for (const MemberMeta* m : type.Methods())
    if (m->Name() == name) return true;
  return false;
}

[[noreturn]] void RaiseDestroyed(lua_State* L, const char* action, const char* name) {
  RaiseError(L, std::string("attempt to ") + action + " '" + name + "' of a destroyed object");
}

// The object behind `self` for member `name`; raises when it is gone.
Ref<Object> CheckAlive(lua_State* L, const Handle& h, const char* action, const char* name) {
  Ref<Object> obj = Lock(h);
  if (obj == nullptr) RaiseDestroyed(L, action, name);
  return obj;
}

// Upvalues: the method name, the type whose overloads follow, then those
// overloads of the name in the type's method order.
int CallMethod(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    Handle* h = ToHandle(L, 1);
    if (h == nullptr)
      RaiseError(L, std::string("method '") + name + "' needs its object: call it as obj:" + name +
                        "(...)");
    Ref<Object> obj = CheckAlive(L, *h, "call", name);
    const TypeMeta& type = *h->type;
    const int argc = lua_gettop(L) - 1;
    const MemberMeta* method = nullptr;
    if (lua_touserdata(L, lua_upvalueindex(2)) == &type) {
      for (int i = 3; method == nullptr; ++i) {
        const auto* m = static_cast<const MemberMeta*>(lua_touserdata(L, lua_upvalueindex(i)));
        if (m == nullptr) break;
        if (m->ParameterCount() == argc) method = m;
      }
    } else {
      // Called on an object of another type: p.Add(q, ...).
      for (const MemberMeta* m : type.Methods()) {
        if (m->Name() == name && m->ParameterCount() == argc) {
          method = m;
          break;
        }
      }
    }
    if (method == nullptr)
      RaiseError(L, "no method '" + std::string(name) + "' of '" + type.FullName() + "' takes " +
                        std::to_string(argc) + " argument(s)");
    const auto params = method->ParameterTypes();
    constexpr int kInline = 8;
    Dyn inlineArgs[kInline];
    std::vector<Dyn> moreArgs;
    Dyn* args = inlineArgs;
    if (argc > kInline) {
      moreArgs.resize(static_cast<size_t>(argc));
      args = moreArgs.data();
    }
    for (int i = 0; i < argc; ++i)
      args[i] = CheckValue(L, i + 2, *params[static_cast<size_t>(i)], name, i + 1);
    Dyn result = method->Invoke(obj.get(), std::span<const Dyn>(args, static_cast<size_t>(argc)));
    PushDyn(L, result);
    return 1;
  });
}

// Pushes the method closure of the name at `nameIdx` for `type`.
void PushMethod(lua_State* L, const TypeMeta& type, int nameIdx) {
  const std::string_view name = lua_tostring(L, nameIdx);
  int overloads = 0;
  for (const MemberMeta* m : type.Methods())
    if (m->Name() == name) ++overloads;
  lua_pushvalue(L, nameIdx);
  // Past Lua's upvalue limit the closure searches by name.
  if (overloads > 250 || !lua_checkstack(L, overloads + 1)) {
    lua_pushcclosure(L, CallMethod, 1);
    return;
  }
  lua_pushlightuserdata(L, const_cast<TypeMeta*>(&type));
  for (const MemberMeta* m : type.Methods())
    if (m->Name() == name) lua_pushlightuserdata(L, const_cast<MemberMeta*>(m));
  lua_pushcclosure(L, CallMethod, overloads + 2);
}

// Lists and one-dimensional arrays: their element count, element reads
// and writes, and element type; none for other types.
struct Sequence {
  const CommonLang::ListOps* list = nullptr;
  const CommonLang::ArrayOps* array = nullptr;
  const TypeMeta* element = nullptr;

  explicit operator bool() const { return list != nullptr || array != nullptr; }
  int32_t Count(const Object& o) const { return list != nullptr ? list->count(o) : array->count(o); }
  Dyn Get(const Object& o, int32_t i) const { return list != nullptr ? list->get(o, i) : array->get(o, i); }
  void Set(Object& o, int32_t i, const Dyn& v) const {
    if (list != nullptr) {
      list->set(o, i, v);
    } else {
      array->set(o, i, v);
    }
  }
};

Sequence SequenceOf(const TypeMeta& type) {
  Sequence seq;
  if (type.GetListOps() != nullptr && type.GenericArguments().size() == 1) {
    seq.list = type.GetListOps();
    seq.element = type.GenericArguments()[0];
  } else if (type.GetArrayOps() != nullptr && type.ArrayRank() == 1) {
    seq.array = type.GetArrayOps();
    seq.element = type.ElementType();
  }
  return seq;
}

// Pushes what member name `nameIdx` of a handle of `type` (its member
// table at `tableIdx`) stands for: a value member as a light userdata, a
// method as its closure, `true` for the element count of a sequence, nil
// for none. A name is resolved once per type; unknown names stay out, so
// the table holds at most one entry per member.
int MemberEntry(lua_State* L, const TypeMeta& type, int tableIdx, int nameIdx) {
  lua_pushvalue(L, nameIdx);
  const int kind = lua_rawget(L, tableIdx);
  if (kind != LUA_TNIL) return kind;
  lua_pop(L, 1);
  const char* name = lua_tostring(L, nameIdx);
  if (std::string_view(name) == "Count" && SequenceOf(type) &&
      FindValueMember(type, "Count") == nullptr) {
    lua_pushboolean(L, 1);
  } else if (const MemberMeta* m = FindValueMember(type, name)) {
    lua_pushlightuserdata(L, const_cast<MemberMeta*>(m));
  } else if (HasMethod(type, name)) {
    PushMethod(L, type, nameIdx);
  } else {
    lua_pushnil(L);
    return LUA_TNIL;
  }
  lua_pushvalue(L, nameIdx);
  lua_pushvalue(L, -2);
  lua_rawset(L, tableIdx);
  return lua_type(L, -1);
}

// Keeps the entry MemberEntry left on top (of `kind`, for the name at 2
// of the handle `h`) in the type's member cache, the name now being a key
// of the member table.
void CacheMember(lua_State* L, const Handle& h, int kind) {
  size_t size = 0;
  const char* name = lua_tolstring(L, 2, &size);
  if (h.members == nullptr || size > MemberCache::kMaxShortName) return;
  CachedMember& slot = h.members->slots[MemberCache::SlotOf(name)];
  if (slot.method != LUA_NOREF) return;  // the closure's slot stays with its name
  CachedMember entry;
  entry.name = name;
  entry.kind = kind;
  if (kind == LUA_TLIGHTUSERDATA) {
    entry.member = static_cast<const MemberMeta*>(lua_touserdata(L, -1));
  } else if (kind == LUA_TFUNCTION) {
    lua_pushvalue(L, -1);
    entry.method = luaL_ref(L, LUA_REGISTRYINDEX);
  } else if (kind != LUA_TBOOLEAN) {
    return;
  }
  slot = entry;
}

// The cached entry of the name at 2 for the handle `h`; null when the
// name is not in the cache (or no string).
const CachedMember* FindCached(lua_State* L, const Handle& h) {
  if (lua_type(L, 2) != LUA_TSTRING || h.members == nullptr) return nullptr;
  const char* name = lua_tostring(L, 2);
  const CachedMember& slot = h.members->slots[MemberCache::SlotOf(name)];
  return slot.name == name ? &slot : nullptr;
}

// The zero-based slot of Lua index `idx` (counted from 1, as tables are)
// in a sequence of `count`, or -1 when it addresses none.
int32_t SlotOfIndex(lua_State* L, int idx, int32_t count) {
  int isInteger = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &isInteger);
  if (isInteger == 0 || i < 1 || i > count) return -1;
  return static_cast<int32_t>(i - 1);
}

int SequenceLength(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    Handle* h = Self(L);
    Ref<Object> obj = CheckAlive(L, *h, "take the length", "#");
    const TypeMeta& type = *h->type;
    const Sequence seq = SequenceOf(type);
    if (!seq) RaiseError(L, "'" + type.FullName() + "' has no length");
    lua_pushinteger(L, seq.Count(*obj));
    return 1;
  });
}

[[noreturn]] void RaiseNoMember(lua_State* L, const TypeMeta& type, const char* name) {
  RaiseError(L, "'" + type.FullName() + "' has no member '" + name + "'");
}

// Element `key` of a sequence handle; false when the handle is no sequence
// or the key no number.
bool IndexSequence(lua_State* L, const Handle& h, bool write) {
  if (lua_type(L, 2) != LUA_TNUMBER) return false;
  Ref<Object> obj = CheckAlive(L, h, write ? "write" : "read", "[]");
  const TypeMeta& type = *h.type;
  const Sequence seq = SequenceOf(type);
  if (!seq) return false;
  const int32_t slot = SlotOfIndex(L, 2, seq.Count(*obj));
  if (!write) {
    if (slot < 0) {
      lua_pushnil(L);  // past the end, as for a table
    } else {
      PushDyn(L, seq.Get(*obj, slot));
    }
    return true;
  }
  if (slot < 0) RaiseError(L, "index out of range for '" + type.FullName() + "'");
  // Native code walks its lists without expecting holes.
  if (lua_isnil(L, 3) && !seq.element->IsString())
    RaiseError(L, "cannot set an element of '" + type.FullName() + "' to nil");
  seq.Set(*obj, slot, CheckValue(L, 3, *seq.element, "[]", 1));
  return true;
}

constexpr const char* kOnlyNamed =
    "native objects have only named members (lists and arrays also 1..#)";

// Pushes the value of member `m` of `obj`, a handle of `type`.
void PushMemberValue(lua_State* L, const MemberMeta& m, const TypeMeta& type, const Object* obj) {
  if (!m.HasGetter())
    RaiseError(L, "member '" + m.Name() + "' of '" + type.FullName() + "' cannot be read");
  PushDyn(L, m.GetValue(obj));
}

// Pushes what the entry of `kind` on top stands for as read from `obj`.
int PushRead(lua_State* L, const TypeMeta& type, const Object* obj, int kind, const MemberMeta* m) {
  switch (kind) {
    case LUA_TLIGHTUSERDATA:
      PushMemberValue(L, *m, type, obj);
      return 1;
    case LUA_TFUNCTION:
      return 1;
    case LUA_TBOOLEAN:
      lua_pushinteger(L, SequenceOf(type).Count(*obj));
      return 1;
    default:
      RaiseNoMember(L, type, lua_tostring(L, 2));
  }
}

// What a watched call reads again in WatchedRead: the object of a weak
// handle, or the copy or object a handle holds.
CommonLang::WeakRef<Object> OwnerOf(const Handle& h) {
  if (h.boxed != nullptr) return h.boxed;
  return h.weak;
}

// A cached read in a watched call: a field whose value is no object is
// kept with its value; any other read counts as a use the watch cannot
// check again.
int WatchedRead(lua_State* L, const Handle& h, const Object* obj, const CachedMember& hit, CallWatch& watch) {
  if (hit.kind != LUA_TLIGHTUSERDATA || !hit.member->IsField() || !hit.member->HasGetter()) {
    watch.other = true;
    if (hit.kind == LUA_TFUNCTION) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, hit.method);
      return 1;
    }
    return PushRead(L, *h.type, obj, hit.kind, hit.member);
  }
  Dyn value = hit.member->GetValue(obj);
  if (value.IsNull() || value.IsPrimitive() || value.IsEnum() || value.IsText()) {
    ++watch.sideFree;
    watch.reads.push_back({OwnerOf(h), obj, hit.member, value});
  } else {
    watch.other = true;
  }
  PushDyn(L, value);
  return 1;
}

int Index(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    Handle* h = Self(L);
    if (const CachedMember* hit = FindCached(L, *h)) {
      const Object* obj = Borrow(*h);
      if (obj == nullptr) RaiseDestroyed(L, "read", hit->name);
      if (CallWatch* watch = CoreOf(L)->watch; watch != nullptr) [[unlikely]]
        return WatchedRead(L, *h, obj, *hit, *watch);
      if (hit->kind == LUA_TFUNCTION) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, hit->method);
        return 1;
      }
      return PushRead(L, *h->type, obj, hit->kind, hit->member);
    }
    if (lua_type(L, 2) != LUA_TSTRING) {
      if (IndexSequence(L, *h, false)) return 1;
      RaiseError(L, kOnlyNamed);
    }
    Object* obj = Borrow(*h);
    if (obj == nullptr) RaiseDestroyed(L, "read", lua_tostring(L, 2));
    if (CallWatch* watch = CoreOf(L)->watch) watch->other = true;
    const TypeMeta& type = *h->type;
    PushOwnMemberTable(L);  // at 3: Lua passes a metamethod its two operands only
    const int kind = MemberEntry(L, type, 3, 2);
    CacheMember(L, *h, kind);
    const auto* m = kind == LUA_TLIGHTUSERDATA ? static_cast<const MemberMeta*>(lua_touserdata(L, -1)) : nullptr;
    return PushRead(L, type, obj, kind, m);
  });
}

int NewIndex(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    Handle* h = Self(L);
    if (lua_type(L, 2) != LUA_TSTRING) {
      if (IndexSequence(L, *h, true)) return 0;
      RaiseError(L, kOnlyNamed);
    }
    const char* name = lua_tostring(L, 2);
    Ref<Object> obj = Lock(*h);
    if (obj == nullptr) RaiseDestroyed(L, "write", name);
    const TypeMeta& type = *h->type;
    const MemberMeta* m = nullptr;
    if (const CachedMember* hit = FindCached(L, *h); hit != nullptr && hit->kind == LUA_TLIGHTUSERDATA) {
      m = hit->member;
    } else {
      PushOwnMemberTable(L);  // at 4, after the object, key and value
      const int kind = MemberEntry(L, type, 4, 2);
      if (kind != LUA_TLIGHTUSERDATA) RaiseNoMember(L, type, name);
      CacheMember(L, *h, kind);
      m = static_cast<const MemberMeta*>(lua_touserdata(L, -1));
    }
    if (!m->HasSetter() || m->IsLiteral() || m->IsInitOnly())
      RaiseError(L, "member '" + std::string(name) + "' of '" + type.FullName() + "' is read-only");
    m->SetValue(obj.get(), CheckValue(L, 3, m->ValueType(), name, 1));
    return 0;
  });
}

int Equal(lua_State* L) {
  // Two handles are equal or not for good.
  if (CallWatch* watch = CoreOf(L)->watch) ++watch->sideFree;
  Handle* a = ToHandle(L, 1);
  Handle* b = ToHandle(L, 2);
  bool same = false;
  if (a != nullptr && b != nullptr) {
    if (a->boxed != nullptr || b->boxed != nullptr) {
      same = a->boxed == b->boxed;
    } else {
      // Ownership order tells objects apart even after they are gone.
      same = !a->weak.owner_before(b->weak) && !b->weak.owner_before(a->weak);
    }
  }
  lua_pushboolean(L, same ? 1 : 0);
  return 1;
}

int ToString(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    Handle* h = Self(L);
    Ref<Object> obj = Lock(*h);
    if (obj == nullptr) {
      lua_pushliteral(L, "destroyed object");
    } else {
      const CommonLang::Str text = obj->ToString();
      lua_pushlstring(L, text.c_str(), text.size());
    }
    return 1;
  });
}

int Collect(lua_State* L) {
  Self(L)->~Handle();
  return 0;
}

PrimitiveId PrimitiveIdOf(const TypeMeta& type) {
  constexpr int kCount = static_cast<int>(PrimitiveId::Float64) + 1;
  static const std::array<const TypeMeta*, kCount> kTypes = [] {
    std::array<const TypeMeta*, kCount> types{};
    for (int i = 0; i < kCount; ++i)
      types[static_cast<size_t>(i)] = &CommonLang::PrimitiveType(static_cast<PrimitiveId>(i));
    return types;
  }();
  for (int i = 0; i < kCount; ++i)
    if (kTypes[static_cast<size_t>(i)] == &type) return static_cast<PrimitiveId>(i);
  throw CommonLang::NotSupportedException("unknown primitive type " + type.FullName());
}

[[noreturn]] void ArgError(lua_State* L, const char* funcName, int argNo, const std::string& why) {
  RaiseError(L, "bad argument #" + std::to_string(argNo) + " to '" + funcName + "' (" + why + ")");
}

std::string Expected(lua_State* L, int idx, const char* what) {
  return std::string(what) + " expected, got " + luaL_typename(L, idx);
}

// An integral value within [lo, hi], or a Lua error.
int64_t CheckInteger(lua_State* L, int idx, const char* funcName, int argNo, int64_t lo,
                     uint64_t hi, bool unsignedFull = false) {
  if (lua_type(L, idx) != LUA_TNUMBER) ArgError(L, funcName, argNo, Expected(L, idx, "integer"));
  int isInteger = 0;
  const lua_Integer v = lua_tointegerx(L, idx, &isInteger);
  if (isInteger == 0) ArgError(L, funcName, argNo, "number has no integer representation");
  const bool inRange =
      unsignedFull ? v >= 0 : (v >= lo && (v < 0 || static_cast<uint64_t>(v) <= hi));
  if (!inRange) ArgError(L, funcName, argNo, "integer out of range");
  return v;
}

bool SameValue(const Dyn& a, const Dyn& b) {
  if (a.Type() != b.Type()) return false;
  if (a.IsText()) return a.Text() == b.Text();
  return a.Unsigned() == b.Unsigned();  // floats bit for bit: -0.0 reads apart from 0.0
}

}  // namespace

bool CallWatch::ReadsHold() const {
  for (const FieldRead& read : reads) {
    if (read.owner.expired()) return false;
    if (!SameValue(read.field->GetValue(read.object), read.value)) return false;
  }
  return true;
}

void InstallObjectBinding(lua_State* L) {
  luaL_newmetatable(L, kHandleMeta);  // its __name names handles in Lua's errors
  const luaL_Reg methods[] = {{"__index", Index},       {"__newindex", NewIndex},
                              {"__eq", Equal},          {"__tostring", ToString},
                              {"__len", SequenceLength}, {"__gc", Collect},
                              {nullptr, nullptr}};
  luaL_setfuncs(L, methods, 0);
  lua_pushliteral(L, "native object");
  lua_setfield(L, -2, "__metatable");  // scripts cannot reach or change the metatable
  LuaCore& core = *CoreOf(L);
  core.handleMetaSlot = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  core.handlesSlot = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_newtable(L);
  core.membersSlot = luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushObject(lua_State* L, const Ref<Object>& obj) {
  if (obj == nullptr) {
    lua_pushnil(L);
    return;
  }
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  const TypeMeta& type = obj->GetTypeMeta();
  PushHandles(L);
  if (lua_rawgeti(L, -1, AddressKey(obj.get())) == LUA_TUSERDATA) {
    const auto* h = static_cast<const Handle*>(lua_touserdata(L, -1));
    // Not a handle of an earlier object at this address.
    if (h->type == &type && !h->weak.expired() && !h->weak.owner_before(obj) &&
        !obj.owner_before(h->weak)) {
      lua_remove(L, -2);
      return;
    }
  }
  lua_pop(L, 1);
  lua_rawgeti(L, -1, 0);
  const lua_Integer misses = lua_tointeger(L, -1) + 1;
  lua_pop(L, 1);
  if (misses > kHandleCacheMisses) {
    lua_pop(L, 1);
    NewHandleCache(L);
    PushHandles(L);
  } else {
    lua_pushinteger(L, misses);
    lua_rawseti(L, -2, 0);
  }
  PushNewHandle(L, Handle{obj, nullptr, &type, nullptr, obj.get()});
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, AddressKey(obj.get()));
  lua_remove(L, -2);
}

void PushSharedObject(lua_State* L, const Ref<Object>& obj, bool onlyHolder) {
  if (obj != nullptr && onlyHolder) {
    if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
    PushNewHandle(L, Handle{obj, nullptr, &obj->GetTypeMeta(), obj, obj.get()});
    return;
  }
  PushObject(L, obj);
}

void PushDyn(lua_State* L, const Dyn& value) {
  if (value.IsNull()) {
    lua_pushnil(L);
  } else if (value.IsPrimitive()) {
    switch (value.Primitive()) {
      case PrimitiveId::Bool:
        lua_pushboolean(L, value.Bool() ? 1 : 0);
        break;
      case PrimitiveId::Float32:
      case PrimitiveId::Float64:
        lua_pushnumber(L, value.Double());
        break;
      case PrimitiveId::UInt64:
        // Lua integers are 64-bit two's complement; large values wrap as
        // Lua's own unsigned arithmetic does.
        lua_pushinteger(L, static_cast<lua_Integer>(value.Unsigned()));
        break;
      default:
        lua_pushinteger(L, value.Signed());
        break;
    }
  } else if (value.IsText()) {
    lua_pushlstring(L, value.Text().c_str(), value.Text().size());
  } else if (value.IsEnum()) {
    lua_pushinteger(L, value.Signed());
  } else if (value.IsBoxed()) {
    PushNewHandle(L, Handle{{}, value.ObjectRef(), value.Type(), nullptr});
  } else if (value.ObjectRef().use_count() == 1) {
    // A new object (a position copy, a unit list) that only this value
    // holds: a weak handle would be dead at once, so the script owns it.
    PushNewHandle(L, Handle{value.ObjectRef(), nullptr, &value.ObjectRef()->GetTypeMeta(),
                            value.ObjectRef(), value.ObjectRef().get()});
  } else {
    PushObject(L, value.ObjectRef());
  }
}

bool IsNativeHandle(lua_State* L, int idx) {
  return ToHandle(L, idx) != nullptr;
}

Ref<Object> ToObject(lua_State* L, int idx) {
  Handle* h = ToHandle(L, idx);
  return h != nullptr ? Lock(*h) : nullptr;
}

Dyn CheckValue(lua_State* L, int idx, const TypeMeta& type, const char* funcName, int argNo) {
  const int kind = lua_type(L, idx);
  if (&type == &CommonLang::ObjectType()) {
    // Any value: its natural native form.
    switch (kind) {
      case LUA_TNONE:
      case LUA_TNIL:
        return Dyn();
      case LUA_TBOOLEAN:
        return Dyn(lua_toboolean(L, idx) != 0);
      case LUA_TNUMBER:
        if (lua_isinteger(L, idx)) return Dyn(static_cast<int64_t>(lua_tointeger(L, idx)));
        return Dyn(static_cast<double>(lua_tonumber(L, idx)));
      case LUA_TSTRING: {
        size_t size = 0;
        const char* text = lua_tolstring(L, idx, &size);
        return Dyn(CommonLang::Str(std::string_view(text, size)));
      }
      default:
        break;
    }
  } else if (type.IsPrimitive()) {
    const PrimitiveId id = PrimitiveIdOf(type);
    switch (id) {
      case PrimitiveId::Bool:
        if (kind != LUA_TBOOLEAN) ArgError(L, funcName, argNo, Expected(L, idx, "boolean"));
        return Dyn(lua_toboolean(L, idx) != 0);
      case PrimitiveId::Float32:
      case PrimitiveId::Float64:
        if (kind != LUA_TNUMBER) ArgError(L, funcName, argNo, Expected(L, idx, "number"));
        return Dyn::PrimitiveFloat(id, static_cast<double>(lua_tonumber(L, idx)));
      case PrimitiveId::Int8:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, INT8_MIN, INT8_MAX));
      case PrimitiveId::UInt8:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, 0, UINT8_MAX));
      case PrimitiveId::Int16:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, INT16_MIN, INT16_MAX));
      case PrimitiveId::UInt16:
      case PrimitiveId::Char16:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, 0, UINT16_MAX));
      case PrimitiveId::Int32:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, INT32_MIN, INT32_MAX));
      case PrimitiveId::UInt32:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, 0, UINT32_MAX));
      case PrimitiveId::Int64:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, INT64_MIN, INT64_MAX));
      case PrimitiveId::UInt64:
        return Dyn::Primitive(id, CheckInteger(L, idx, funcName, argNo, 0, 0, true));
    }
  } else if (type.IsString()) {
    if (kind == LUA_TNIL || kind == LUA_TNONE) return Dyn(CommonLang::Str());
    if (kind != LUA_TSTRING) ArgError(L, funcName, argNo, Expected(L, idx, "string"));
    size_t size = 0;
    const char* text = lua_tolstring(L, idx, &size);
    return Dyn(CommonLang::Str(std::string_view(text, size)));
  } else if (type.IsEnum()) {
    return type.EnumFromNumber(CheckInteger(L, idx, funcName, argNo, INT64_MIN, INT64_MAX));
  }
  // A reference or a value record.
  if (kind == LUA_TNIL || kind == LUA_TNONE) return Dyn();
  Handle* h = ToHandle(L, idx);
  if (h == nullptr) ArgError(L, funcName, argNo, Expected(L, idx, type.FullName().c_str()));
  Ref<Object> obj = Lock(*h);
  if (obj == nullptr) ArgError(L, funcName, argNo, "destroyed object");
  Dyn value = h->boxed != nullptr ? Dyn::Boxed(*h->type, obj) : Dyn(obj);
  if (&type != &CommonLang::ObjectType() && !type.IsInstance(value))
    ArgError(L, funcName, argNo, type.FullName() + " expected, got " + value.Type()->FullName());
  return value;
}

std::string DescribeNativeError(const std::exception& e) {
  if (const auto* invocation =
          dynamic_cast<const CommonLang::detail::TargetInvocationException*>(&e)) {
    if (invocation->InnerException() != nullptr) {
      try {
        std::rethrow_exception(invocation->InnerException());
      } catch (const std::exception& inner) {
        return DescribeNativeError(inner);
      } catch (...) {
      }
    }
  }
  if (dynamic_cast<const LuaError*>(&e) != nullptr) return e.what();
  if (const auto* own = dynamic_cast<const CommonLang::Exception*>(&e))
    return std::string(own->KindName()) + ": " + own->Message();
  return e.what();
}

void RaiseError(lua_State* L, const std::string& message) {
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
  std::terminate();  // lua_error does not return
}

}  // namespace Platform::Lua
