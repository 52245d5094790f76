/*
 * Keeps the one registered map factory in an atomic pointer.
 */
#include "battle_rules/scenes/halvo_map_factory.h"

#include <atomic>

namespace HalvoCommon {
namespace {
std::atomic<HalvoMapFactory*> gInstance{nullptr};
}  // namespace

HalvoMapFactory::HalvoMapFactory() {
  gInstance.store(this);
}

HalvoMapFactory::~HalvoMapFactory() {
  // A local copy is needed because a failed exchange overwrites it with the pointer it found.
  HalvoMapFactory* self = this;
  gInstance.compare_exchange_strong(self, nullptr);
}

HalvoMapFactory* HalvoMapFactory::Instance() noexcept {
  return gInstance.load();
}

}  // namespace HalvoCommon
