#include "battle_rules/scenes/halvo_lua_factory.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "base/lang/exceptions.h"

namespace HalvoCommon {
namespace {

std::atomic<HalvoLuaFactory*> gInstance{nullptr};

struct StatePool {
  std::mutex lock;
  std::deque<std::shared_ptr<ILuaState>> idle;
};

StatePool& Pool() {
  static StatePool pool;
  return pool;
}

}  // namespace

HalvoLuaFactory::HalvoLuaFactory() {
  gInstance.store(this);
}

HalvoLuaFactory::~HalvoLuaFactory() {
  HalvoLuaFactory* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
}

HalvoLuaFactory* HalvoLuaFactory::Instance() noexcept {
  return gInstance.load();
}

std::shared_ptr<ILuaState> HalvoLuaFactory::Get() {
  {
    StatePool& pool = Pool();
    std::lock_guard guard(pool.lock);
    if (!pool.idle.empty()) {
      auto state = std::move(pool.idle.front());
      pool.idle.pop_front();
      return state;
    }
  }
  HalvoLuaFactory* factory = Instance();
  if (factory == nullptr)
    throw CommonLang::InvalidOperationException("no script state factory is registered");
  return factory->CreateLuaState();
}

void HalvoLuaFactory::Put(std::shared_ptr<ILuaState> luaState) {
  if (luaState == nullptr) return;
  StatePool& pool = Pool();
  std::lock_guard guard(pool.lock);
  pool.idle.push_back(std::move(luaState));
}

}  // namespace HalvoCommon
