#pragma once

// The battle scripts' state over the Lua binding: one interpreter per
// battle run. Each file runs once, on its first load, in an environment
// of its own, so the globals of one file never reach another; later loads
// of the same path hand out the same file, or none again without asking
// the root when it had no such file. After Disposed every file and
// function of the state throws LuaError when used. The state's limits
// (lua_state.h) name the file and function in their errors.
//
// A function called again with the object it was called with last (a
// scene's finish check, every frame) may be answered from that call
// without running: where the function writes nothing but its own
// registers, that call ran no function but field reads and comparisons
// of native objects and allocated nothing, no script code has run in the
// state since, and each field it read gives its value again. Such a call
// would run the same instructions and give the same answer, unseen.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/i_lua_state.h"
#include "platform/lua/lua_state.h"
#include "platform/lua/script_root.h"

namespace Platform::Lua {

class BattleLuaFile;

// Made by make_shared: LoadAsync's routine holds the state weakly.
class BattleLuaState final : public HalvoCommon::ILuaState,
                             public std::enable_shared_from_this<BattleLuaState> {
 public:
  explicit BattleLuaState(std::shared_ptr<const ScriptRoot> root, const LuaLimits& limits = {});
  ~BattleLuaState() override;

  // Null when the root has no such file; throws ArgumentException for a
  // path outside the root and LuaError when the file fails to compile or
  // run.
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string& fileName) override;
  void Disposed() override;
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName,
                                                  LoadCallback callback) override;

  LuaState& State() noexcept { return mState; }

 private:
  std::shared_ptr<const ScriptRoot> mRoot;
  LuaState mState;
  std::map<std::string, std::shared_ptr<BattleLuaFile>> mFiles;
};

// Makes BattleLuaStates over one script root, each with the factory's
// limits; registered with the battle code while it lives. Set the limits
// before battles run: states read them as they are made, perhaps on
// other threads.
class BattleLuaFactory final : public HalvoCommon::HalvoLuaFactory {
 public:
  explicit BattleLuaFactory(std::shared_ptr<const ScriptRoot> root, const LuaLimits& limits = {})
      : mRoot(std::move(root)), mLimits(limits) {}
  std::shared_ptr<HalvoCommon::ILuaState> CreateLuaState() override;

  const LuaLimits& Limits() const noexcept { return mLimits; }
  void SetLimits(const LuaLimits& limits) noexcept { mLimits = limits; }

 private:
  std::shared_ptr<const ScriptRoot> mRoot;
  LuaLimits mLimits;
};

// Registers Lua script states over `root` for battles; they are used until
// the returned factory is destroyed or another one is installed.
std::unique_ptr<BattleLuaFactory> InstallBattleLua(std::shared_ptr<const ScriptRoot> root,
                                                   const LuaLimits& limits = {});

// The native form of a script value: integers as s64, other numbers as
// double, strings as text, live native objects by reference; nil for nil
// and destroyed objects. Tables, functions and other values with no
// native form become a HalvoCommon::LuaScriptValue naming their type, so
// a conversion can refuse them.
HalvoCommon::LuaValue ToLuaValue(lua_State* L, int idx);
void PushLuaValue(lua_State* L, const HalvoCommon::LuaValue& value);

// Calls the function `fn` refers to with `args` and returns every result,
// converted as ToLuaValue does. Throws LuaError as ProtectedCall does, and
// when `fn` is empty or its state closed.
HalvoCommon::LuaArgs CallLuaFunction(const LuaRef& fn, const HalvoCommon::LuaArgs& args,
                                     std::string_view callName);

// --- files sharing one table of globals ---
//
// A state may give its files one table of globals (an environment of
// NewEnvironment) in which shared modules live: each file then runs in a
// table of its own whose missing keys are read from the globals, so what
// a file defines stays its own while the modules stay in reach.

// Returns a new empty table whose missing keys are read from `globals`,
// in `core`'s state. Throws LuaError once the state is closed.
LuaRef NewFallbackEnvironment(const std::shared_ptr<LuaCore>& core, const LuaRef& globals);

// Answers a module name with its source text; none when there is no such
// module. May throw; the error then fails the `require` that asked.
using ModuleSource = std::function<std::optional<std::string>(const std::string& name)>;

// Gives `globals` a `require(name)` that runs each module once, as the
// chunk `name` in `globals`, with the text `source` answers (source text
// only), and hands every later `require` of it the module's value (true
// when the module returned nothing). A name `source` has no text for is
// an error ("module 'x' not found").
void InstallModuleLoader(const LuaRef& globals, ModuleSource source);

// Returns `table[key]` as a table read from a script does it (metamethods
// included), under a protected call. Throws LuaError.
LuaRef GetTableValue(const std::shared_ptr<LuaCore>& core, const LuaRef& table, std::string_view key);

}  // namespace Platform::Lua
