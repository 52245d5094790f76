/*
 * Hands out script states from a shared idle pool and falls back on the registered factory when
 * the pool is empty.
 */
#include "battle_rules/scenes/halvo_lua_factory.h"

#include <atomic>

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {
namespace {

std::atomic<HalvoLuaFactory*> gInstance{nullptr};

}  // namespace

HalvoLuaFactory::HalvoLuaFactory() {
  gInstance.store(this);
}

HalvoLuaFactory::~HalvoLuaFactory() {
  HalvoLuaFactory* self = this;
  // Clears the slot only while it still holds this factory. If a second one was built since,
  // destroying the first leaves the second registered.
  gInstance.compare_exchange_strong(self, nullptr);
}

HalvoLuaFactory* HalvoLuaFactory::Instance() noexcept {
  return gInstance.load();
}

std::shared_ptr<ILuaState> HalvoLuaFactory::Get() {
  // The pool comes first, so an idle state is handed out even with no factory registered.
  if (auto state = IdlePool<ILuaState>().Take()) return state;
  HalvoLuaFactory* factory = Instance();
  if (factory == nullptr)
    throw CommonLang::InvalidOperationException("no script state factory is registered");
  return factory->CreateLuaState();
}

void HalvoLuaFactory::Put(std::shared_ptr<ILuaState> luaState) {
  IdlePool<ILuaState>().Give(std::move(luaState));
}

}  // namespace HalvoCommon
