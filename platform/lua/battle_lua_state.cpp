#include "platform/lua/battle_lua_state.h"

#include <cstring>
#include <optional>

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

// Reads an unsigned number of a binary chunk (seven bits a byte, the
// last byte marked); false past the end.
bool ReadChunkSize(std::string_view chunk, size_t& at, size_t& value) {
  value = 0;
  while (at < chunk.size()) {
    const auto byte = static_cast<unsigned char>(chunk[at++]);
    value = (value << 7) | (byte & 0x7fu);
    if ((byte & 0x80u) != 0) return true;
  }
  return false;
}

// True when the Lua function on top of L's stack writes nothing but its
// own registers: no upvalue, global, table field or list, whichever way
// it runs. Read off its instructions in the binary chunk Lua 5.4 dumps;
// false for a native function and for a chunk of another form.
bool WritesOnlyRegisters(lua_State* L) {
  if (lua_type(L, -1) != LUA_TFUNCTION || lua_iscfunction(L, -1)) return false;
  std::string chunk;
  const auto append = [](lua_State*, const void* p, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(p), size);
    return 0;
  };
  if (lua_dump(L, append, &chunk, 1) != 0) return false;
  // Signature, version 5.4, official format, the check bytes, then the
  // sizes of an instruction, an integer and a number.
  static constexpr char kHeader[] = "\x1bLua\x54\x00\x19\x93\r\n\x1a\n\x04\x08\x08";
  constexpr size_t kHeaderSize = sizeof(kHeader) - 1;
  if (chunk.size() < kHeaderSize + 17 || std::memcmp(chunk.data(), kHeader, kHeaderSize) != 0) return false;
  size_t at = kHeaderSize + 8 + 8 + 1;  // the check integer and number, the upvalue count
  size_t source = 0, lines = 0, codeSize = 0;
  if (!ReadChunkSize(chunk, at, source)) return false;
  at += source > 0 ? source - 1 : 0;
  if (!ReadChunkSize(chunk, at, lines) || !ReadChunkSize(chunk, at, lines)) return false;
  at += 3;  // parameters, varargs, frame size
  if (!ReadChunkSize(chunk, at, codeSize) || chunk.size() < at || (chunk.size() - at) / 4 < codeSize) return false;
  // Opcodes of 5.4: SETUPVAL, SETTABUP, SETTABLE, SETI, SETFIELD, SETLIST;
  // 83 opcodes in all.
  constexpr uint32_t kWrites[] = {10, 15, 16, 17, 18, 78};
  constexpr uint32_t kOpcodes = 83;
  for (size_t i = 0; i < codeSize; ++i) {
    uint32_t instruction = 0;
    std::memcpy(&instruction, chunk.data() + at + 4 * i, 4);
    const uint32_t op = instruction & 0x7fu;
    if (op >= kOpcodes) return false;
    for (const uint32_t write : kWrites)
      if (op == write) return false;
  }
  return true;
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
    if (obj != nullptr && obj == mArgObject && !mArgWeak.expired() && mArgHandle.IsLive()) {
      if (mAnswer && AnswerHolds()) return *mAnswer;
      return CallKept();
    }
    mAnswer.reset();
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

  // A call with the kept argument. A function that writes only its
  // registers is watched (CallWatch) where it is the outermost call: when
  // it made no call but field reads and comparisons and allocated nothing,
  // its answer is kept, and given again while it holds (AnswerHolds), as
  // the same call would give it, in the same state, with nothing seen.
  LuaValue CallKept() {
    LuaCore& core = *mCore;
    mAnswer.reset();
    if (!mRegistersOnly) {
      lua_State* L = mFn.Push();
      mRegistersOnly = WritesOnlyRegisters(L);
      lua_pop(L, 1);
    }
    lua_State* L = mFn.PushWith(mArgHandle);
    if (!*mRegistersOnly || core.depth != 0 || !core.budgeted || core.finalisersDue) return CallPushed(L, 1);
    mWatch.Clear();
    const uint64_t allocations = core.allocations;
    core.watch = &mWatch;
    LuaValue result;
    try {
      result = CallPushed(L, 1);
    } catch (...) {
      core.watch = nullptr;
      throw;
    }
    core.watch = nullptr;
    const bool plain = std::holds_alternative<std::monostate>(result) || std::holds_alternative<bool>(result) ||
                       std::holds_alternative<int64_t>(result) || std::holds_alternative<double>(result);
    if (plain && mWatch.OnlyReads() && core.allocations == allocations && !core.finalisersDue) {
      mAnswer = result;
      mAnswerCalls = core.callsBegun;
      mAnswerAllocations = core.allocations;
      mAnswerStepLimit = core.stepLimit;
    }
    return result;
  }

  // True when the kept answer is the call's: no script code has run in
  // the state since, nor has it allocated (so the collector has not run),
  // no finaliser waits, the limits are as they were and the state's time
  // is not spent (a call would fail), and every field the call read gives
  // its value again.
  bool AnswerHolds() const {
    const LuaCore& core = *mCore;
    return core.callsBegun == mAnswerCalls && core.allocations == mAnswerAllocations && core.depth == 0 &&
           !core.finalisersDue && core.stepLimit == mAnswerStepLimit && core.timeUsed <= core.timeLimit &&
           mWatch.ReadsHold();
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
  std::optional<bool> mRegistersOnly;  // WritesOnlyRegisters, asked at the first kept call
  const CommonLang::Object* mArgObject = nullptr;
  CommonLang::WeakRef<CommonLang::Object> mArgWeak;
  LuaRef mArgHandle;
  CallWatch mWatch;
  std::optional<LuaValue> mAnswer;
  uint64_t mAnswerCalls = 0;
  uint64_t mAnswerAllocations = 0;
  uint64_t mAnswerStepLimit = 0;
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
    const std::string* compiled = cached->Compiled(fileName);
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
