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

class BattleLuaFunction final : public ILuaFunction {
 public:
  // `name`: what limit errors call it ("'F' of Scene/1.lua").
  BattleLuaFunction(LuaRef fn, std::string name) : mFn(std::move(fn)), mName(std::move(name)) {}

  LuaValue Call(const LuaArgs& args) override {
    lua_State* L = mFn.Push();
    if (!lua_checkstack(L, static_cast<int>(args.size()) + 1)) {
      lua_pop(L, 1);
      throw LuaError("too many arguments for a script call");
    }
    for (const LuaValue& arg : args) PushLuaValue(L, arg);
    ProtectedCall(L, static_cast<int>(args.size()), 1, mName);
    LuaValue result = ToLuaValue(L, -1);
    lua_pop(L, 1);
    return result;
  }

 private:
  LuaRef mFn;
  std::string mName;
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
    return std::make_shared<BattleLuaFunction>(std::move(fn), "'" + funcName + "' of " + mChunkName);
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
  mState.RunChunk(*text, chunkName, env);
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

}  // namespace Platform::Lua
