#include "platform/lua/battle_lua_state.h"

#include <lua.hpp>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/lua_values.h"
#include "platform/lua/lua_object.h"

namespace Platform::Lua {

using HalvoCommon::ILuaFile;
using HalvoCommon::ILuaFunction;
using HalvoCommon::LuaArgs;
using HalvoCommon::LuaValue;

namespace {

// Pushes the function and its arguments; returns the state.
lua_State* PushCall(const LuaRef& fn, const LuaArgs& args) {
  lua_State* L = fn.Push();
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 1)) {
    lua_pop(L, 1);
    throw LuaError("too many arguments for a script call");
  }
  for (const LuaValue& arg : args) PushLuaValue(L, arg);
  return L;
}

class BattleLuaFunction final : public ILuaFunction {
 public:
  // `name`: what limit errors call it ("'F' of Scene/1.lua").
  BattleLuaFunction(LuaRef fn, std::shared_ptr<LuaCore> core, std::string name)
      : mFn(std::move(fn)), mCore(std::move(core)), mName(std::move(name)) {}

  LuaValue Call(const LuaArgs& args) override {
    lua_State* L = PushCall(mFn, args);
    return CallPushed(L, static_cast<int>(args.size()));
  }
  LuaValue CallWith(const CommonLang::Object* obj) override {
    if (obj != nullptr && obj == mArgObject && !mArgWeak.expired() && mArgHandle.IsLive())
      return CallPushed(mFn.PushWith(mArgHandle), 1);
    lua_State* L = mFn.Push();
    try {
      PushArgument(L, obj);
    } catch (...) {
      lua_pop(L, 1);
      throw;
    }
    return CallPushed(L, 1);
  }
  HalvoCommon::LuaCallResult CallList(const LuaArgs& args) override {
    return HalvoCommon::ToLuaCallResult(CallLuaFunction(mFn, args, mName));
  }

 private:
  LuaValue CallPushed(lua_State* L, int nargs) {
    ProtectedCall(L, nargs, 1, mName);
    LuaValue result = ToLuaValue(L, -1);
    lua_pop(L, 1);
    return result;
  }

  // Pushes `obj` as LuaObject and PushLuaValue would; the handle of the
  // object passed last is kept, so the same object (the scene, every
  // frame) comes back without taking a reference or looking it up.
  void PushArgument(lua_State* L, const CommonLang::Object* obj) {
    if (obj != nullptr && obj == mArgObject && !mArgWeak.expired() && mArgHandle.IsLive()) {
      mArgHandle.Push();
      return;
    }
    CommonLang::Ref<CommonLang::Object> ref =
        obj != nullptr ? std::const_pointer_cast<CommonLang::Object>(obj->weak_from_this().lock()) : nullptr;
    if (!lua_checkstack(L, 2)) throw LuaError("script stack overflow");
    PushObject(L, ref);
    if (ref == nullptr) return;
    lua_pushvalue(L, -1);
    mArgHandle = LuaRef::Pop(mCore, L);
    mArgObject = obj;
    mArgWeak = ref;
  }

  LuaRef mFn;
  std::shared_ptr<LuaCore> mCore;
  std::string mName;
  const CommonLang::Object* mArgObject = nullptr;
  CommonLang::WeakRef<CommonLang::Object> mArgWeak;
  LuaRef mArgHandle;
};

CommonLang::CoRoutine LoadSteps(std::weak_ptr<BattleLuaState> weakState, std::string fileName,
                                HalvoCommon::ILuaState::LoadCallback callback) {
  const std::shared_ptr<BattleLuaState> state = weakState.lock();
  if (state == nullptr) throw LuaError("the script state is gone");
  std::shared_ptr<ILuaFile> file = state->Load(fileName);
  if (callback) callback(std::move(file));
  co_return;
}

}  // namespace

class BattleLuaFile final : public ILuaFile {
 public:
  BattleLuaFile(LuaRef env, std::shared_ptr<LuaCore> core, std::string chunkName)
      : mEnv(std::move(env)), mCore(std::move(core)), mChunkName(std::move(chunkName)) {}

  std::shared_ptr<ILuaFunction> GetFunction(const std::string& funcName) override {
    lua_State* L = mEnv.Push();
    lua_pushlstring(L, funcName.data(), funcName.size());
    lua_rawget(L, -2);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
      lua_pop(L, 2);
      return nullptr;
    }
    LuaRef fn = LuaRef::Pop(mCore);
    lua_pop(L, 1);
    return std::make_shared<BattleLuaFunction>(std::move(fn), mCore, "'" + funcName + "' of " + mChunkName);
  }

 private:
  LuaRef mEnv;
  std::shared_ptr<LuaCore> mCore;
  std::string mChunkName;
};

BattleLuaState::BattleLuaState(std::shared_ptr<const ScriptRoot> root, const LuaLimits& limits)
    : mRoot(std::move(root)), mState(limits) {
  if (mRoot == nullptr) throw CommonLang::ArgumentNullException("root");
}

BattleLuaState::~BattleLuaState() = default;

std::shared_ptr<ILuaFile> BattleLuaState::Load(const std::string& fileName) {
  if (!mState.IsOpen()) throw LuaError("the script state is closed");
  if (const auto it = mFiles.find(fileName); it != mFiles.end()) return it->second;
  std::optional<std::string> text = mRoot->Read(fileName);
  if (!text) {
    // Asked at every spell launch: the root is not asked again.
    mFiles.emplace(fileName, nullptr);
    return nullptr;
  }
  LuaRef env = mState.NewEnvironment();
  const std::string chunkName = fileName + ".lua";
  if (const auto* cached = dynamic_cast<const CachedScriptRoot*>(mRoot.get())) {
    // Compiled once for every state over the same root.
    std::shared_ptr<const std::string> compiled = cached->Compiled(fileName);
    if (compiled == nullptr) compiled = cached->KeepCompiled(fileName, mState.CompileChunk(*text, chunkName));
    mState.RunCompiledChunk(*compiled, chunkName, env);
  } else {
    mState.RunChunk(*text, chunkName, env);
  }
  auto file = std::make_shared<BattleLuaFile>(std::move(env), mState.Core(), chunkName);
  mFiles.emplace(fileName, file);
  return file;
}

void BattleLuaState::Disposed() {
  mFiles.clear();
  mState.Close();
}

std::shared_ptr<CommonLang::IRoutine> BattleLuaState::LoadAsync(const std::string& fileName,
                                                                LoadCallback callback) {
  return std::make_shared<CommonLang::CoRoutine>(
      LoadSteps(weak_from_this(), fileName, std::move(callback)));
}

std::shared_ptr<HalvoCommon::ILuaState> BattleLuaFactory::CreateLuaState() {
  return std::make_shared<BattleLuaState>(mRoot, mLimits);
}

std::unique_ptr<BattleLuaFactory> InstallBattleLua(std::shared_ptr<const ScriptRoot> root,
                                                   const LuaLimits& limits) {
  if (root == nullptr) throw CommonLang::ArgumentNullException("root");
  return std::make_unique<BattleLuaFactory>(std::move(root), limits);
}

LuaValue ToLuaValue(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) != 0;
    case LUA_TNUMBER:
      if (lua_isinteger(L, idx)) return static_cast<int64_t>(lua_tointeger(L, idx));
      return static_cast<double>(lua_tonumber(L, idx));
    case LUA_TSTRING: {
      size_t size = 0;
      const char* text = lua_tolstring(L, idx, &size);
      return CommonLang::Str(std::string_view(text, size));
    }
    case LUA_TUSERDATA:
      if (IsNativeHandle(L, idx)) {
        if (auto obj = ToObject(L, idx)) return obj;
        return {};  // a destroyed object reads as absent
      }
      break;
    case LUA_TNIL:
    case LUA_TNONE:
      return {};
    default:
      break;
  }
  return CommonLang::Ref<CommonLang::Object>(
      CommonLang::New<HalvoCommon::LuaScriptValue>(luaL_typename(L, idx)));
}

void PushLuaValue(lua_State* L, const LuaValue& value) {
  std::visit(
      [L](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          lua_pushnil(L);
        } else if constexpr (std::is_same_v<V, bool>) {
          lua_pushboolean(L, v ? 1 : 0);
        } else if constexpr (std::is_same_v<V, double>) {
          lua_pushnumber(L, v);
        } else if constexpr (std::is_same_v<V, CommonLang::Str>) {
          if (v.IsNull()) {
            lua_pushnil(L);
          } else {
            lua_pushlstring(L, v.c_str(), v.size());
          }
        } else if constexpr (std::is_same_v<V, CommonLang::Ref<CommonLang::Object>>) {
          PushObject(L, v);
        } else {
          lua_pushinteger(L, static_cast<lua_Integer>(v));
        }
      },
      value);
}

LuaArgs CallLuaFunction(const LuaRef& fn, const LuaArgs& args, std::string_view callName) {
  lua_State* L = PushCall(fn, args);
  const int base = lua_gettop(L) - static_cast<int>(args.size()) - 1;
  ProtectedCall(L, static_cast<int>(args.size()), LUA_MULTRET, callName);
  const int top = lua_gettop(L);
  LuaArgs results;
  results.reserve(static_cast<size_t>(top - base));
  for (int i = base + 1; i <= top; ++i) results.push_back(ToLuaValue(L, i));
  lua_settop(L, base);
  return results;
}

namespace {

constexpr const char* kModuleSourceMeta = "Platform.Lua.ModuleSource";

int DropModuleSource(lua_State* L) {
  static_cast<ModuleSource*>(lua_touserdata(L, 1))->~ModuleSource();
  return 0;
}

// Upvalues: the module source, the globals, the table of loaded modules.
int RequireModule(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  lua_settop(L, 1);
  lua_pushvalue(L, 1);
  if (lua_rawget(L, lua_upvalueindex(3)) != LUA_TNIL) return 1;
  lua_pop(L, 1);
  std::optional<std::string> source;
  {
    // A native failure becomes the script's error, not an unwinding
    // through the interpreter.
    std::string failure;
    try {
      source = (*static_cast<ModuleSource*>(lua_touserdata(L, lua_upvalueindex(1))))(std::string(text, size));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    if (!failure.empty()) {
      lua_pushlstring(L, failure.data(), failure.size());
      return lua_error(L);
    }
  }
  if (!source) return luaL_error(L, "module '%s' not found", text);
  const std::string chunkName = "@" + std::string(text, size);
  if (luaL_loadbufferx(L, source->data(), source->size(), chunkName.c_str(), "t") != LUA_OK) return lua_error(L);
  source.reset();
  lua_pushvalue(L, lua_upvalueindex(2));
  if (lua_setupvalue(L, -2, 1) == nullptr) lua_pop(L, 1);
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    lua_pushboolean(L, 1);
  }
  lua_pushvalue(L, 1);
  lua_pushvalue(L, -2);
  lua_rawset(L, lua_upvalueindex(3));
  return 1;
}

// Arguments: globals, light userdata of the source to move in.
int InstallRequire(lua_State* L) {
  auto* given = static_cast<ModuleSource*>(lua_touserdata(L, 2));
  void* slot = lua_newuserdatauv(L, sizeof(ModuleSource), 0);
  new (slot) ModuleSource(std::move(*given));
  if (luaL_newmetatable(L, kModuleSourceMeta) != 0) {
    lua_pushcfunction(L, DropModuleSource);
    lua_setfield(L, -2, "__gc");
  }
  lua_setmetatable(L, -2);
  lua_pushvalue(L, 1);
  lua_newtable(L);
  lua_pushcclosure(L, RequireModule, 3);
  lua_setfield(L, 1, "require");
  return 0;
}

// Arguments: globals.
int MakeFallbackEnvironment(lua_State* L) {
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushvalue(L, 1);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  return 1;
}

// Arguments: table, key.
int ReadTableValue(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

}  // namespace

LuaRef NewFallbackEnvironment(const std::shared_ptr<LuaCore>& core, const LuaRef& globals) {
  lua_State* L = globals.Push();
  lua_pushcfunction(L, MakeFallbackEnvironment);
  lua_insert(L, -2);
  ProtectedCall(L, 1, 1, "making a script environment");
  return LuaRef::Pop(core);
}

void InstallModuleLoader(const LuaRef& globals, ModuleSource source) {
  if (!source) throw CommonLang::ArgumentNullException("source");
  lua_State* L = globals.Push();
  lua_pushcfunction(L, InstallRequire);
  lua_insert(L, -2);
  lua_pushlightuserdata(L, &source);
  ProtectedCall(L, 2, 0, "installing the module loader");
}

LuaRef GetTableValue(const std::shared_ptr<LuaCore>& core, const LuaRef& table, std::string_view key) {
  lua_State* L = table.Push();
  lua_pushcfunction(L, ReadTableValue);
  lua_insert(L, -2);
  lua_pushlstring(L, key.data(), key.size());
  ProtectedCall(L, 2, 1, "reading a script table");
  return LuaRef::Pop(core);
}

}  // namespace Platform::Lua
