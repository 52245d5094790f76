#include "game_utils/ports/config_tools.h"

#include <memory>
#include <mutex>
#include <utility>

namespace {

struct LanguageHookSlot {
  std::mutex lock;
  std::shared_ptr<const ConfigTools::DelegateGetLanguageValue> hook;
};

LanguageHookSlot& TheLanguageHook() {
  static LanguageHookSlot slot;
  return slot;
}

}  // namespace

std::string ConfigTools::GetLanguageValue(int32_t id) {
  std::shared_ptr<const DelegateGetLanguageValue> hook;
  {
    LanguageHookSlot& slot = TheLanguageHook();
    std::lock_guard<std::mutex> guard(slot.lock);
    hook = slot.hook;
  }
  // Called outside the lock: the hook may install another.
  return hook != nullptr ? (*hook)(id) : std::string();
}

void ConfigTools::SetGetLanguageValue(DelegateGetLanguageValue hook) {
  auto installed =
      hook ? std::make_shared<const DelegateGetLanguageValue>(std::move(hook)) : nullptr;
  LanguageHookSlot& slot = TheLanguageHook();
  std::lock_guard<std::mutex> guard(slot.lock);
  slot.hook = std::move(installed);
}
