/*
 * Keeps the current battle port in one slot guarded by a mutex. Get hands out a shared copy, so a
 * port in use outlives its replacement.
 */
#include "frame/ports/battle_port.h"

#include <mutex>
#include <utility>

namespace {

struct BattlePortSlot {
  std::mutex lock;
  std::shared_ptr<IBattlePort> port = std::make_shared<KeptBattleFlag>();
};

BattlePortSlot& TheBattlePortSlot() {
  static BattlePortSlot slot;
  return slot;
}

}  // namespace

std::shared_ptr<IBattlePort> BattlePort::Get() {
  BattlePortSlot& slot = TheBattlePortSlot();
  const std::lock_guard<std::mutex> guard(slot.lock);
  return slot.port;
}

void BattlePort::Install(std::shared_ptr<IBattlePort> port) {
  if (port == nullptr) port = std::make_shared<KeptBattleFlag>();
  BattlePortSlot& slot = TheBattlePortSlot();
  // Declared before the guard, so it is destroyed after the unlock; a port's destructor may then
  // call BattlePort without deadlocking.
  std::shared_ptr<IBattlePort> old;  // let go of outside the lock
  const std::lock_guard<std::mutex> guard(slot.lock);
  old = std::exchange(slot.port, std::move(port));
}
