/*
 * Queues tips and hands them, one per interval, to a small ring of reusable float objects. Both
 * add methods append to the queue and start the routine if it is not running; from then on the
 * routine alone drains the queue through ShowNext. The single manager sits in a function-local
 * shared pointer, and the routine refers to it weakly between turns.
 */
#include "ui/panels/float_manager.h"

#include <utility>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_text.h"

namespace {

std::shared_ptr<FloatManager>& FloatManagerSlot() {
  static std::shared_ptr<FloatManager> instance;
  return instance;
}

}  // namespace

FloatManager& FloatManager::Instance() {
  std::shared_ptr<FloatManager>& slot = FloatManagerSlot();
  if (slot == nullptr) slot = std::make_shared<FloatManager>();
  return *slot;
}

std::shared_ptr<FloatManager> FloatManager::SharedInstance() {
  Instance();
  return FloatManagerSlot();
}

void FloatManager::TEST_Reset() {
  FloatManagerSlot() = nullptr;
}

Platform::Engine::Routine FloatManagerShowRoutine(std::weak_ptr<FloatManager> self) {
  for (;;) {
    {
      // This strong reference lasts through the wait, so a manager dropped meanwhile survives
      // until the wait ends. The block then releases it, the lock below fails and the routine
      // finishes.
      const std::shared_ptr<FloatManager> manager = self.lock();
      if (manager == nullptr) co_return;
      const Platform::Engine::WaitSeconds pause(manager->waitTime);
      // The wait comes before the showing: at 0.5 s, three tips queued at the start appear after
      // about 0.5, 1.0 and 1.5 s.
      co_await pause;
    }
    if (const std::shared_ptr<FloatManager> manager = self.lock()) {
      manager->ShowNext();
    } else {
      co_return;
    }
  }
}

void FloatManager::AddFloatText(int32_t langID, float time) {
  auto data = std::make_shared<FloatTextData>();
  data->ID = langID;
  data->showTime = time;
  data->textType = "Warning";
  cacheFloatTexts.push_back(std::move(data));
  if (IsShowing()) return;
  // The config value is in milliseconds, so 800 gives 0.8 s. Without the config, waitTime keeps
  // its present value.
  if (ConfigMain::constant != nullptr)
    waitTime = static_cast<float>(ConfigMain::constant->MapRewardIntervalTime) / 1000;
  StartShow();
}

void FloatManager::AddFloatText_Content(const CommonLang::Str& content, float time, bool isWarning) {
  auto data = std::make_shared<FloatTextData>();
  data->contetn = content;
  data->showTime = time;
  data->textType = isWarning ? "Warning" : "Normal";
  cacheFloatTexts.push_back(std::move(data));
  if (!IsShowing()) StartShow();
}

void FloatManager::StartShow() {
  CoroutineMgr* host = CoroutineMgr::Instance();
  // Without a host the tip stays queued, and the next add tries to start the routine again.
  if (host == nullptr) return;
  std::shared_ptr<FloatManager> self = FloatManagerSlot();
  // The routine needs shared ownership of the manager, which only the instance in the slot has.
  if (self.get() != this) return;
  // kept: the routine runs for good, so the pace stays the one set now
  showCoroutine = host->StartRoutine(FloatManagerShowRoutine(self));
}

void FloatManager::ShowNext() {
  if (cacheFloatTexts.empty()) return;
  // Dropping dead handles first lets the ring refill and keeps the dereference below valid.
  std::erase_if(cacheFloats, [](const Platform::Engine::Handle<FloatTextComp>& tip) { return !tip; });
  if (static_cast<int32_t>(cacheFloats.size()) < cacheNum) {
    if (UIManager* ui = UIManager::Instance()) {
      ui->LoadFloatText([this](FloatBase* made) {
        if (auto* tip = dynamic_cast<FloatTextComp*>(made)) cacheFloats.push_back(Platform::Engine::HandleOf(tip));
      });
    }
  } else if (curShowNum >= static_cast<int32_t>(cacheFloats.size())) {
    // Wraps only when the ring is full: with ten floats, index 10 goes back to 0.
    curShowNum = 0;
  }
  // No float at this index yet: the tip stays at the front of the queue for a later turn.
  if (curShowNum < 0 || curShowNum >= static_cast<int32_t>(cacheFloats.size())) return;
  const std::shared_ptr<FloatTextData> data = cacheFloatTexts.front();
  cacheFloatTexts.erase(cacheFloatTexts.begin());
  cacheFloats[static_cast<size_t>(curShowNum)]->ShowContent(data->ID, data->contetn, data->showTime, data->textType);
  ++curShowNum;
}
