#include "platform/lua/lua_class_binder.h"

#include <new>

namespace Platform::Lua::detail {

namespace {

// Registry key (by address) of the declarations registered in a state:
// the functions of a class point into them.
const char kClassDefsKey = 0;

struct ClassDefAnchor {
  std::shared_ptr<const ClassDef> def;
};

int CollectClassDefAnchor(lua_State* L) {
  static_cast<ClassDefAnchor*>(lua_touserdata(L, 1))->~ClassDefAnchor();
  return 0;
}

void AnchorClassDef(lua_State* L, std::shared_ptr<const ClassDef> def) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassDefsKey) != LUA_TTABLE) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassDefsKey);
  }
  void* memory = lua_newuserdatauv(L, sizeof(ClassDefAnchor), 0);
  new (memory) ClassDefAnchor{std::move(def)};
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CollectClassDefAnchor);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
  lua_pop(L, 1);
}

const ClassDef& DefOf(lua_State* L, int upvalue) {
  return *static_cast<const ClassDef*>(lua_touserdata(L, lua_upvalueindex(upvalue)));
}

[[noreturn]] void ThrowMissing(lua_State* L, const ClassDef& def, const char* kind, int keyIdx) {
  const char* key = luaL_tolstring(L, keyIdx, nullptr);
  std::string text = "'" + def.name + "' has no " + kind + " '" + key + "'";
  lua_pop(L, 1);
  throw LuaError(std::move(text));
}

// The property named by the key at `keyIdx` in the table at upvalue
// `upvalue`, or null.
const PropertyDef* FindProperty(lua_State* L, int upvalue, int keyIdx) {
  lua_pushvalue(L, keyIdx);
  const PropertyDef* p = lua_rawget(L, lua_upvalueindex(upvalue)) == LUA_TLIGHTUSERDATA
                             ? static_cast<const PropertyDef*>(lua_touserdata(L, -1))
                             : nullptr;
  lua_pop(L, 1);
  return p;
}

// __index of instances and of class tables. Upvalues: the def, the
// functions, the properties. A property's getter gets the first `keep`
// values (the object, or nothing).
int IndexMember(lua_State* L, int keep, const char* kind) {
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(2)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  const PropertyDef* p = FindProperty(L, 3, 2);
  if (p == nullptr) ThrowMissing(L, DefOf(L, 1), kind, 2);
  lua_settop(L, keep);
  return p->get->call(L, *p->get);
}

// (obj, key)
int InstanceIndex(lua_State* L) {
  return NativeGuard(L, [L]() -> int { return IndexMember(L, 1, "member"); });
}

// (obj, key, value)
int InstanceNewIndex(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    const PropertyDef* p = FindProperty(L, 3, 2);
    if (p == nullptr) ThrowMissing(L, DefOf(L, 1), "property", 2);
    if (!p->set) ThrowMissing(L, DefOf(L, 1), "settable property", 2);
    lua_remove(L, 2);
    lua_settop(L, 2);
    return p->set->call(L, *p->set);
  });
}

// A miss in a methods table used as __index. Upvalue: the def. (table, key)
int MissingMember(lua_State* L) {
  return NativeGuard(L, [L]() -> int { ThrowMissing(L, DefOf(L, 1), "member", 2); });
}

// The class table. Upvalues: the def, the statics, the static fields.
// (class, key)
int StaticIndex(lua_State* L) {
  return NativeGuard(L, [L]() -> int { return IndexMember(L, 0, "static member"); });
}

int StaticNewIndex(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    const PropertyDef* p = FindProperty(L, 3, 2);
    if (p == nullptr || !p->set) ThrowMissing(L, DefOf(L, 1), "settable static field", 2);
    lua_replace(L, 1);
    lua_settop(L, 1);
    return p->set->call(L, *p->set);
  });
}

void PushProperties(lua_State* L, const std::map<std::string, PropertyDef>& properties) {
  lua_createtable(L, 0, static_cast<int>(properties.size()));
  for (const auto& [name, p] : properties) {
    lua_pushlightuserdata(L, const_cast<PropertyDef*>(&p));
    lua_setfield(L, -2, name.c_str());
  }
}

void PushFunctions(lua_State* L, const std::map<std::string, OverloadSet>& functions) {
  lua_createtable(L, 0, static_cast<int>(functions.size()));
  for (const auto& [name, set] : functions) {
    PushOverloads(L, &set);
    lua_setfield(L, -2, name.c_str());
  }
}

void PushDef(lua_State* L, const ClassDef& def) {
  lua_pushlightuserdata(L, const_cast<ClassDef*>(&def));
}

int BuildClass(lua_State* L) {
  // 1: the target table; 2: the def (light).
  const ClassDef& def = *static_cast<const ClassDef*>(lua_touserdata(L, 2));
  NewObjectMeta(L, def.tag, def.name, &def.upcasts);  // 3
  PushFunctions(L, def.methods);                      // 4
  if (def.properties.empty()) {
    // Methods only: the VM finds them without calling back.
    lua_createtable(L, 0, 1);
    PushDef(L, def);
    lua_pushcclosure(L, MissingMember, 1);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, 4);
    lua_pushvalue(L, 4);
    lua_setfield(L, 3, "__index");
  } else {
    PushDef(L, def);
    lua_pushvalue(L, 4);
    PushProperties(L, def.properties);
    lua_pushcclosure(L, InstanceIndex, 3);
    lua_setfield(L, 3, "__index");
  }
  PushDef(L, def);
  lua_pushvalue(L, 4);
  PushProperties(L, def.properties);
  lua_pushcclosure(L, InstanceNewIndex, 3);
  lua_setfield(L, 3, "__newindex");
  lua_settop(L, 2);

  lua_newtable(L);  // 3: the class table, empty: every read goes through StaticIndex
  lua_createtable(L, 0, 4);  // 4: its metatable
  PushDef(L, def);
  PushFunctions(L, def.statics);  // 6
  for (const auto& [name, push] : def.constants) {
    push(L);
    lua_setfield(L, 6, name.c_str());
  }
  PushProperties(L, def.staticFields);
  lua_pushcclosure(L, StaticIndex, 3);
  lua_setfield(L, 4, "__index");
  PushDef(L, def);
  lua_pushnil(L);
  PushProperties(L, def.staticFields);
  lua_pushcclosure(L, StaticNewIndex, 3);
  lua_setfield(L, 4, "__newindex");
  lua_pushliteral(L, "native class");
  lua_setfield(L, 4, "__metatable");
  lua_setmetatable(L, 3);
  // Raw: the target may itself be a class table (a nested type's owner).
  lua_pushstring(L, def.name.c_str());
  lua_insert(L, -2);
  lua_rawset(L, 1);
  return 0;
}

}  // namespace

namespace {

void BinderFilterOverloads(std::map<std::string, OverloadSet>& functions, const char* prefix,
                     std::map<std::string, std::vector<std::vector<std::string>>>& signatures,
                     const MemberFilter& excluded) {
  for (auto it = functions.begin(); it != functions.end();) {
    const std::string key = prefix + it->first;
    std::vector<std::vector<std::string>>* declared = nullptr;
    if (auto s = signatures.find(key); s != signatures.end()) declared = &s->second;
    OverloadSet kept;
    std::vector<std::vector<std::string>> keptSignatures;
    for (size_t i = 0; i < it->second.size(); ++i) {
      std::vector<std::string> signature;
      if (declared != nullptr && i < declared->size()) signature = (*declared)[i];
      const std::vector<std::string_view> types(signature.begin(), signature.end());
      if (excluded(it->first, types)) continue;
      kept.push_back(std::move(it->second[i]));
      keptSignatures.push_back(std::move(signature));
    }
    if (declared != nullptr) *declared = std::move(keptSignatures);
    if (kept.empty()) {
      signatures.erase(key);
      it = functions.erase(it);
    } else {
      it->second = std::move(kept);
      ++it;
    }
  }
}

template <class Map>
void BinderFilterNamed(Map& members, const MemberFilter& excluded) {
  std::erase_if(members, [&](const auto& member) { return excluded(member.first, {}); });
}

}  // namespace

void FilterClass(ClassDef& def, const MemberFilter& excluded) {
  BinderFilterOverloads(def.methods, "m:", def.signatures, excluded);
  BinderFilterOverloads(def.statics, "s:", def.signatures, excluded);
  BinderFilterNamed(def.properties, excluded);
  BinderFilterNamed(def.staticFields, excluded);
  BinderFilterNamed(def.constants, excluded);
}

void RegisterClass(lua_State* L, std::shared_ptr<const ClassDef> def, int tableIdx) {
  tableIdx = lua_absindex(L, tableIdx);
  if (!lua_checkstack(L, 4)) throw LuaError("script stack overflow");
  const ClassDef* raw = def.get();
  AnchorClassDef(L, std::move(def));
  lua_pushcfunction(L, BuildClass);
  lua_pushvalue(L, tableIdx);
  lua_pushlightuserdata(L, const_cast<ClassDef*>(raw));
  ProtectedCall(L, 2, 0, "registering native class " + raw->name);
  if (raw->engineType != nullptr) NoteEngineType(L, *raw->engineType, raw->tag);
}

}  // namespace Platform::Lua::detail
