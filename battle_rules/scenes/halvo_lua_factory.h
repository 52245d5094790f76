#pragma once

// HalvoLuaFactory: where battle code gets script states. The battle flow
// derives one factory and constructs it once while it loads the battle
// data; constructing one registers it (the last one constructed wins), and
// destroying the registered one unregisters it.
//
// Threading: Instance is written while the battle data loads and only read
// afterwards; the pool of idle states is a thread-safe queue.

#include <memory>

#include "battle_rules/scenes/i_lua_state.h"

namespace HalvoCommon {

class HalvoLuaFactory {
 public:
  HalvoLuaFactory();
  virtual ~HalvoLuaFactory();
  HalvoLuaFactory(const HalvoLuaFactory&) = delete;
  HalvoLuaFactory& operator=(const HalvoLuaFactory&) = delete;

  // A script state of its own.
  virtual std::shared_ptr<ILuaState> CreateLuaState() = 0;

  // The registered factory, or null.
  static HalvoLuaFactory* Instance() noexcept;
  // An idle state from the pool, or a new one from the registered factory.
  // Throws InvalidOperationException when the pool is empty and no factory
  // is registered.
  static std::shared_ptr<ILuaState> Get();
  // Returns a state to the pool; null is ignored.
  static void Put(std::shared_ptr<ILuaState> luaState);
};

}  // namespace HalvoCommon
