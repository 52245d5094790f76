/*
 * Shows queued rewards as lines on one panel, at most one line per interval. Show only filters and
 * queues; Update takes rewards from the front, first building lines up to cacheNum and then
 * reusing them in turn. Instance creates the panel on demand and ties its visibility to the
 * current map through a game event, which OnDestroy takes back.
 */
#include "ui/panels/float_reward_text.h"

#include <utility>

#include "config/config_tools.h"
#include "frame/ports/map_port.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_reward_text_item.h"

namespace {

// Event and tag together identify the registration, so registering and unregistering must use the
// same pair.
constexpr const char* kFloatRewardMapEvent = "MapCurrentChanged";
constexpr const char* kFloatRewardMapTag = "MapPanel";

}  // namespace

void FloatRewardText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FloatRewardText, UIBase>("FloatRewardText", "FloatRewardText");
}

void FloatRewardText::TEST_Reset() {
  instance = nullptr;
  showRewards.clear();
}

// Returns null when the manager supplies no panel, and the next call tries again.
FloatRewardText* FloatRewardText::Instance() {
  if (FloatRewardText* live = instance.Get()) return live;
  FloatRewardText* panel = UIManager::ShowFloatRewardText("FloatRewardText");
  if (panel == nullptr) return nullptr;
  instance = Platform::Engine::HandleOf(panel);
  panel->waitTime = kWaitTime;
  panel->GetTransform().SetLocalPosition({0, 480, 0});
  // The event callback captures a handle, not the pointer, so an event arriving after the panel's
  // destruction does nothing.
  const Platform::Engine::Handle<FloatRewardText> self = instance;
  GameEventManager::RegistEvent(kFloatRewardMapEvent, kFloatRewardMapTag,
                                [self](const std::string& key, const GameEventManager::EventArgs& args) {
                                  if (FloatRewardText* live = self.Get()) live->OnMapSelectChange(key, args);
                                });
  panel->canvasGroup = panel->GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  // Sets the alpha for the current map at once; the event only reports later changes.
  panel->ApplyMapAlpha();
  return panel;
}

void FloatRewardText::Show(const CommonLang::Ref<RewardData>& reward, const std::string& type,
                           int32_t titleLanguageID) {
  // Shielded items are dropped before queueing. A null reward skips this test and is queued.
  if (reward != nullptr && ConfigTools::CheckShieldItem(reward->ID)) return;
  auto data = std::make_shared<FloatRewardData>();
  data->reward = reward;
  data->rewardType = type;
  data->titleLanguageID = titleLanguageID;
  showRewards.push_back(std::move(data));
}

void FloatRewardText::OnMapSelectChange(const std::string&, const GameEventManager::EventArgs&) {
  // Looks the group up again in case it was missing when the panel was set up.
  if (!canvasGroup) canvasGroup = GetSceneObject().GetComponent<Platform::Engine::CanvasGroup>();
  ApplyMapAlpha();
}

void FloatRewardText::ApplyMapAlpha() {
  // Only the alpha changes, so Update goes on consuming the queue while the panel is invisible on
  // other maps.
  if (Platform::Engine::CanvasGroup* group = canvasGroup.Get())
    group->SetAlpha(MapPort::Get()->CurrentShowMap() == MapTypeEnum::PlayerStage ? 1.0f : 0.0f);
}

void FloatRewardText::Update() {
  curTime += GetSceneObject().GetRuntime().DeltaTime();
  if (curTime < waitTime) return;
  // The overshoot is discarded rather than carried over: with a waitTime of 0.5 and frames of 0.3
  // s, turns fall at 0.6 and 1.2 s. An empty queue also restarts the interval.
  curTime = 0;
  if (showRewards.empty()) return;
  if (static_cast<int32_t>(items.size()) < cacheNum) {
    const GameObject line = LoadGameObject(kLinePath, Platform::Engine::HandleOf(&GetTransform()));
    const Platform::Engine::Handle<Item_FloatRewardText> item =
        line ? line->GetComponent<Item_FloatRewardText>() : Platform::Engine::Handle<Item_FloatRewardText>();
    // Leaves before the pop, so a line that fails to load costs no reward; the next interval
    // retries.
    if (!item) return;
    const std::shared_ptr<FloatRewardData> data = showRewards.front();
    showRewards.pop_front();
    item->Reset(data->reward, data->rewardType, data->titleLanguageID);
    items.push_back(item);
    return;
  }
  const std::shared_ptr<FloatRewardData> data = showRewards.front();
  showRewards.pop_front();
  if (Item_FloatRewardText* item = items[static_cast<size_t>(showNum)].Get())
    item->Reset(data->reward, data->rewardType, data->titleLanguageID);
  // Steps through the lines in the order they were built: with cacheNum 3, the indexes go 0, 1, 2,
  // 0.
  if (++showNum >= cacheNum) showNum = 0;
}

void FloatRewardText::OnDestroy() {
  UIBase::OnDestroy();
  // The id comparison still recognises this panel if the handle no longer resolves during
  // destruction. A panel that is not the current instance leaves the registration alone.
  if (instance.Get() == this || instance.InstanceId() == GetInstanceID()) {
    GameEventManager::UnRegistEvent(kFloatRewardMapEvent, kFloatRewardMapTag);
    instance = nullptr;
  }
}
