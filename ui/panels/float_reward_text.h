#pragma once

// FloatRewardText: the reward lines rising over the stage map. Rewards
// queue in the static `showRewards` (shielded items dropped); the panel
// takes one every `waitTime` seconds of frame time onto a ring of at most
// `cacheNum` line items (Item_FloatRewardText) loaded as needed. The panel
// shows (alpha 1) only while the stage map is on screen; the lines run
// their motion either way.
//
// FloatRewardData: one queued reward.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "account/reward_data.h"
#include "base/lang/object.h"
#include "frame/game_event_manager.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"

class Item_FloatRewardText;

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
}  // namespace Platform::Engine

class FloatRewardData {
 public:
  CommonLang::Ref<RewardData> reward;
  std::string rewardType;  // "Item", "Buff" or "Hero"
  int32_t titleLanguageID = 0;
};

class FloatRewardText : public UIBase {
 public:
  static constexpr const char* kLinePath = "Prefabs/UI/Floats/Item_FloatRewardText";
  static constexpr float kWaitTime = 0.3f;

  static inline Platform::Engine::Handle<FloatRewardText> instance;
  static inline std::deque<std::shared_ptr<FloatRewardData>> showRewards;

  int32_t cacheNum = 10;
  std::vector<Platform::Engine::Handle<Item_FloatRewardText>> items;
  int32_t showNum = 0;
  float waitTime = 0;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  float curTime = 0;

  // Registers "FloatRewardText" (UIBase first).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The panel, made from the float template "FloatRewardText" when there
  // is none; null when it cannot be made.
  static FloatRewardText* Instance();
  // Queues a reward unless the script layer shields its item.
  static void Show(const CommonLang::Ref<RewardData>& reward, const std::string& type, int32_t titleLanguageID);
  // The map on screen changed: visible iff it is the stage map.
  void OnMapSelectChange(const std::string& key, const GameEventManager::EventArgs& args);
  // The per-frame step (see the top comment).
  void Update() override;

  // Test only: forgets the instance and the queue.
  static void TEST_Reset();

 protected:
  void OnDestroy() override;

 private:
  void ApplyMapAlpha();
};
