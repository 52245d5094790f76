#pragma once

// GameDataMgr: the engine component through which native code reads the
// script layer's data centre. When it starts it binds the script module
// "Data/DataCenter" to its own object (LuaScript::BindingLua) and keeps the
// module's function "TryGetValue"; TryGetValue then asks that function for
// a field by data tag and field name.
//
// Before the start, or when the module has no "TryGetValue", a read gives
// the type's default. An error of the script, or a result that does not
// convert to the requested type, reaches the caller as
// Platform::Lua::LuaError.
//
// Threading: main thread only.

#include <string>

#include "platform/engine/component.h"
#include "platform/lua/lua_state.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class GameDataMgr : public Platform::Engine::Behaviour {
 public:
  static inline GameDataMgr* instance = nullptr;

  GameDataMgr() = default;
  ~GameDataMgr() override;
  GameDataMgr(const GameDataMgr&) = delete;
  GameDataMgr& operator=(const GameDataMgr&) = delete;
  // Registers the component as "GameDataMgr" / "Game.DataCenter.GameDataMgr".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static GameDataMgr* Instance() noexcept { return instance; }

  // value = the data centre's TryGetValue(dataTag, fieldName), its first
  // result as a T. Offered for std::string, CommonLang::Str, bool,
  // int32_t, int64_t, float, double and Platform::Lua::LuaRef.
  template <class T>
  void TryGetValue(const std::string& dataTag, const std::string& fieldName, T& value);

  // Reads ("PlayerData", "FAccountID") as text and logs it at level 1.
  void Test();

  // The data centre's environment table; empty before the start.
  const Platform::Lua::LuaRef& luaTable() const noexcept { return mLuaTable; }
  // Whether the data centre offers "TryGetValue".
  bool HasGetFunc() const noexcept { return mGetFunc.IsValid(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Platform::Lua::LuaRef mLuaTable;
  Platform::Lua::LuaRef mGetFunc;
};
