#include "platform/lua/lua_marshal.h"

#include <cmath>
#include <new>

namespace Platform::Lua {

namespace {

// Registry keys (by address).
const char kMarshalCoreKey = 0;
// Metatable fields (by address) marking a box of ours and leading to the
// upcasts of its type.
const char kObjectBoxMark = 0;
const char kContainerBoxMark = 0;
const char kUpcastsField = 0;
// Set in the metatables class binders make, not in bare ones.
const char kBoundField = 0;

struct MarshalCoreBox {
  std::weak_ptr<LuaCore> core;
};

int CollectMarshalCore(lua_State* L) {
  static_cast<MarshalCoreBox*>(lua_touserdata(L, 1))->~MarshalCoreBox();
  return 0;
}

detail::ObjectBox* ObjectSelf(lua_State* L, int idx) {
  return static_cast<detail::ObjectBox*>(lua_touserdata(L, idx));
}

int CollectObject(lua_State* L) {
  ObjectSelf(L, 1)->~ObjectBox();
  return 0;
}

int CollectContainer(lua_State* L) {
  static_cast<detail::ContainerBox*>(lua_touserdata(L, 1))->~ContainerBox();
  return 0;
}

// Two values name one object iff they are boxes of the same engine object
// or of the same owned one.
int ObjectsEqual(lua_State* L) {
  const detail::ObjectBox* a = detail::ToObjectBox(L, 1);
  const detail::ObjectBox* b = detail::ToObjectBox(L, 2);
  bool same = false;
  if (a != nullptr && b != nullptr) {
    if (a->handle.InstanceId() != 0 || b->handle.InstanceId() != 0) {
      same = a->handle == b->handle;
    } else {
      same = !a->strong.owner_before(b->strong) && !b->strong.owner_before(a->strong);
    }
  }
  lua_pushboolean(L, same ? 1 : 0);
  return 1;
}

int ObjectToString(lua_State* L) {
  const detail::ObjectBox* box = ObjectSelf(L, 1);
  luaL_getmetafield(L, 1, "__name");
  const char* name = lua_tostring(L, -1);
  if (box->handle.InstanceId() != 0) {
    if (box->handle.Get() == nullptr) {
      lua_pushfstring(L, "%s (destroyed)", name);
    } else {
      lua_pushfstring(L, "%s: %s", name, box->handle.Get()->GetName().c_str());
    }
  } else {
    lua_pushfstring(L, "%s: %p", name, box->raw);
  }
  return 1;
}

int BareIndex(lua_State* L) {
  luaL_getmetafield(L, 1, "__name");
  return luaL_error(L, "'%s' has no member '%s'", lua_tostring(L, -1), luaL_tolstring(L, 2, nullptr));
}

// Fills the metatable on top with what every object of a type has.
void FillObjectMeta(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_setfield(L, -2, "__name");
  lua_pushliteral(L, "native object");
  lua_setfield(L, -2, "__metatable");
  const luaL_Reg functions[] = {{"__gc", CollectObject},
                                {"__eq", ObjectsEqual},
                                {"__tostring", ObjectToString},
                                {"__index", BareIndex},
                                {"__newindex", BareIndex},
                                {nullptr, nullptr}};
  luaL_setfuncs(L, functions, 0);
  lua_pushboolean(L, 1);
  lua_rawsetp(L, -2, &kObjectBoxMark);
}

bool HasMark(lua_State* L, int idx, const void* mark) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_getmetatable(L, idx) == 0) return false;
  const bool marked = lua_rawgetp(L, -1, mark) == LUA_TBOOLEAN;
  lua_pop(L, 2);
  return marked;
}

}  // namespace

lua_State* MainThreadOf(lua_State* L) {
  if (lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD) != LUA_TTHREAD) {
    lua_pop(L, 1);
    return L;
  }
  lua_State* main = lua_tothread(L, -1);
  lua_pop(L, 1);
  return main;
}

bool MoveOnto(lua_State* own, lua_State* L) {
  if (own == L) return true;
  if (own == MainThreadOf(L) && lua_checkstack(L, 1)) {  // L is a coroutine of that state
    lua_xmove(own, L, 1);
    return true;
  }
  lua_pop(own, 1);
  return false;
}

void ThrowBadValue(const ArgContext& ctx, const std::string& why) {
  std::string text;
  const std::string function(ctx.function);
  switch (ctx.position) {
    case ArgContext::kSelf:
      text = "bad self for '" + function + "'";
      break;
    case ArgContext::kResult:
      text = "bad result of " + function;
      break;
    case ArgContext::kValue:
      text = "bad value for " + function;
      break;
    default:
      text = "bad argument #" + std::to_string(ctx.position);
      if (!ctx.name.empty()) text += " '" + std::string(ctx.name) + "'";
      text += " to '" + function + "'";
      break;
  }
  throw LuaError(text + " (" + why + ")");
}

std::string ExpectedText(lua_State* L, int idx, std::string_view what) {
  std::string got = luaL_typename(L, idx);
  if (luaL_getmetafield(L, idx, "__name") != LUA_TNIL) {
    if (lua_type(L, -1) == LUA_TSTRING) got = lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  return std::string(what) + " expected, got " + got;
}

void InstallMarshal(LuaState& state) {
  lua_State* L = state.Raw();
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kMarshalCoreKey) != LUA_TNIL) {
    lua_pop(L, 1);
    return;
  }
  lua_pop(L, 1);
  void* memory = lua_newuserdatauv(L, sizeof(MarshalCoreBox), 0);
  new (memory) MarshalCoreBox{state.Core()};
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CollectMarshalCore);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kMarshalCoreKey);
}

std::shared_ptr<LuaCore> CoreFor(lua_State* L) {
  std::shared_ptr<LuaCore> core;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kMarshalCoreKey) == LUA_TUSERDATA)  // the registry all threads share
    core = static_cast<MarshalCoreBox*>(lua_touserdata(L, -1))->core.lock();
  lua_pop(L, 1);
  if (core == nullptr || (core->L != L && core->L != MainThreadOf(L)))
    throw LuaError("the script state has no native binding installed");
  return core;
}

LuaRef KeepValue(lua_State* L, int idx) {
  std::shared_ptr<LuaCore> core = CoreFor(L);
  if (!lua_checkstack(L, 1)) throw LuaError("script stack overflow");
  lua_pushvalue(L, idx);
  return LuaRef::Pop(core, L);
}

namespace detail {

namespace {
const char kEngineTypesKey = 0;  // registry: type_info address -> bound tag
}  // namespace

void NoteEngineType(lua_State* L, const std::type_info& type, const void* tag) {
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kEngineTypesKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 32);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kEngineTypesKey);
  }
  lua_pushlightuserdata(L, const_cast<void*>(tag));
  lua_rawsetp(L, -2, &type);
  lua_pop(L, 1);
}

const void* DynamicEngineTag(lua_State* L, const std::type_info& type, const void* fallback) {
  if (!lua_checkstack(L, 2)) throw LuaError("script stack overflow");
  const void* tag = fallback;
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kEngineTypesKey) == LUA_TTABLE) {
    if (lua_rawgetp(L, -1, &type) == LUA_TLIGHTUSERDATA) tag = lua_touserdata(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return tag;
}

void PushObjectMeta(lua_State* L, const void* tag) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, tag) == LUA_TTABLE) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  FillObjectMeta(L, "native object");
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, tag);
}

void PushObjectBox(lua_State* L, ObjectBox box) {
  if (!lua_checkstack(L, 3)) throw LuaError("script stack overflow");
  PushObjectMeta(L, box.tag);  // first: nothing to undo if it fails
  void* memory = lua_newuserdatauv(L, sizeof(ObjectBox), 0);
  new (memory) ObjectBox(std::move(box));
  lua_rotate(L, -2, 1);
  lua_setmetatable(L, -2);
}

ObjectBox* ToObjectBox(lua_State* L, int idx) {
  return HasMark(L, idx, &kObjectBoxMark) ? static_cast<ObjectBox*>(lua_touserdata(L, idx)) : nullptr;
}

void* UpcastBox(lua_State* L, int idx, const ObjectBox& box, const void* tag) {
  if (box.raw == nullptr || lua_getmetatable(L, idx) == 0) return nullptr;
  const auto* upcasts = lua_rawgetp(L, -1, &kUpcastsField) == LUA_TLIGHTUSERDATA
                            ? static_cast<const std::vector<Upcast>*>(lua_touserdata(L, -1))
                            : nullptr;
  lua_pop(L, 2);
  if (upcasts == nullptr) return nullptr;
  for (const Upcast& u : *upcasts)
    if (u.baseTag == tag) return u.cast(box.raw);
  return nullptr;
}

std::string TypeName(lua_State* L, const void* tag) {
  std::string name = "native object";
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, tag) == LUA_TTABLE) {
    if (lua_getfield(L, -1, "__name") == LUA_TSTRING) name = lua_tostring(L, -1);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return name;
}

// Makes the metatable of a bound type afresh (lua_class_binder.cpp).
void NewObjectMeta(lua_State* L, const void* tag, const std::string& name, const std::vector<Upcast>* upcasts) {
  lua_createtable(L, 0, 10);
  FillObjectMeta(L, name.c_str());
  if (upcasts != nullptr && !upcasts->empty()) {
    lua_pushlightuserdata(L, const_cast<std::vector<Upcast>*>(upcasts));
    lua_rawsetp(L, -2, &kUpcastsField);
  }
  lua_pushboolean(L, 1);
  lua_rawsetp(L, -2, &kBoundField);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, tag);
}

bool IsBoundTag(lua_State* L, const void* tag) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, tag) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  const bool bound = lua_rawgetp(L, -1, &kBoundField) == LUA_TBOOLEAN;
  lua_pop(L, 2);
  return bound;
}

void PushContainerBox(lua_State* L, const void* tag, ContainerBox box, void (*build)(lua_State*)) {
  if (!lua_checkstack(L, 4)) throw LuaError("script stack overflow");
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, tag) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_createtable(L, 0, 8);
    build(L);
    lua_pushcfunction(L, CollectContainer);
    lua_setfield(L, -2, "__gc");
    lua_pushliteral(L, "native container");
    lua_setfield(L, -2, "__metatable");
    lua_pushboolean(L, 1);
    lua_rawsetp(L, -2, &kContainerBoxMark);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, tag);
  }
  void* memory = lua_newuserdatauv(L, sizeof(ContainerBox), 0);
  new (memory) ContainerBox(std::move(box));
  lua_rotate(L, -2, 1);
  lua_setmetatable(L, -2);
}

ContainerBox* ToContainerBox(lua_State* L, int idx, const void* tag) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_getmetatable(L, idx) == 0) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, tag);
  const bool ours = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return ours ? static_cast<ContainerBox*>(lua_touserdata(L, idx)) : nullptr;
}

lua_Integer ReadInteger(lua_State* L, int idx, const ArgContext& ctx) {
  if (lua_type(L, idx) != LUA_TNUMBER) ThrowBadValue(ctx, ExpectedText(L, idx, "integer"));
  int isInteger = 0;
  const lua_Integer v = lua_tointegerx(L, idx, &isInteger);
  if (isInteger != 0) return v;
  const lua_Number d = lua_tonumber(L, idx);
  if (std::isfinite(d) && std::floor(d) == d) ThrowBadValue(ctx, "integer out of range");
  ThrowBadValue(ctx, "number has no integer representation");
}

int MatchInteger(lua_State* L, int idx, lua_Integer& value) {
  if (lua_type(L, idx) != LUA_TNUMBER) return 0;
  int isInteger = 0;
  value = lua_tointegerx(L, idx, &isInteger);
  if (isInteger == 0) return 0;
  return lua_isinteger(L, idx) ? 2 : 1;
}

int64_t ProxySlot(lua_State* L, int idx, size_t size, bool append) {
  int isInteger = 0;
  const lua_Integer i = lua_tointegerx(L, idx, &isInteger);
  if (isInteger == 0 || i < 1) return -1;
  const auto slot = static_cast<uint64_t>(i - 1);
  return slot < size || (append && slot == size) ? static_cast<int64_t>(slot) : -1;
}

void ThrowNoMember(lua_State* L, std::string_view what, int idx) {
  const char* key = luaL_tolstring(L, idx, nullptr);
  std::string text = "'" + std::string(what) + "' has no member '" + key + "'";
  lua_pop(L, 1);
  throw LuaError(std::move(text));
}

}  // namespace detail

std::string Marshal<std::string>::Read(lua_State* L, int idx, const ArgContext& ctx) {
  if (lua_type(L, idx) != LUA_TSTRING) ThrowBadValue(ctx, ExpectedText(L, idx, "string"));
  size_t size = 0;
  const char* text = lua_tolstring(L, idx, &size);
  return std::string(text, size);
}

void Marshal<CommonLang::Str>::Push(lua_State* L, const CommonLang::Str& value) {
  if (value.IsNull()) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, value.c_str(), value.size());
  }
}

CommonLang::Str Marshal<CommonLang::Str>::Read(lua_State* L, int idx, const ArgContext& ctx) {
  if (lua_isnoneornil(L, idx)) return CommonLang::Str();
  if (lua_type(L, idx) != LUA_TSTRING) ThrowBadValue(ctx, ExpectedText(L, idx, "string"));
  size_t size = 0;
  const char* text = lua_tolstring(L, idx, &size);
  return CommonLang::Str(std::string_view(text, size));
}

int Marshal<CommonLang::Str>::Match(lua_State* L, int idx) {
  if (lua_isnoneornil(L, idx)) return 1;
  return lua_type(L, idx) == LUA_TSTRING ? 2 : 0;
}

void Marshal<LuaRef>::Push(lua_State* L, const LuaRef& value) {
  if (value.IsEmpty()) {
    lua_pushnil(L);
    return;
  }
  if (!MoveOnto(value.Push(), L)) throw LuaError("a script reference of another state");
}

LuaRef Marshal<LuaRef>::Read(lua_State* L, int idx, const ArgContext&) {
  if (lua_isnoneornil(L, idx)) return LuaRef();
  return KeepValue(L, idx);
}

}  // namespace Platform::Lua
