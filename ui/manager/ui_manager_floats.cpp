// The float service: templates per kind under "Prefabs/UI/Floats/", one
// float of a kind at a time, pooled floats reused, and the reward-line and
// tip floats made at once.

#include <string>
#include <utility>

#include "game_utils/fun.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/float_base.h"
#include "ui/panels/float_reward_text.h"

namespace {

using Platform::Engine::Handle;

std::string UIFloatsPath(std::string_view name) {
  return std::string(UIManager::kFloatRoot) + std::string(name);
}

// Makes the float the last child of the top layer.
void UIFloatsPlaceOnTop(FloatBase& floatBase, Platform::Engine::Transform* top) {
  Platform::Engine::Transform& transform = floatBase.GetTransform();
  if (top != nullptr) transform.SetParent(top);
  transform.SetSiblingIndex(transform.GetParent() ? transform.GetParent()->ChildCount() - 1 : 0);
}

}  // namespace

void UIManager::EnsureFloatTemplateLoaded(const std::string& name, Action onLoaded) {
  if (floatTemplate.contains(name)) {
    if (onLoaded) onLoaded();
    return;
  }
  floatTemplate.emplace(name, GameObject());
  const Handle<UIManager> self = Platform::Engine::HandleOf(this);
  UIAssetLoaderAdapter::LoadGameObjectASyncAnswered(
      UIFloatsPath(name), TopLayer(), [self, name, onLoaded = std::move(onLoaded)](GameObject obj) {
        UIManager* manager = self.Get();
        if (manager == nullptr) return;
        if (!obj) {
          // Forgetting the mark lets a later float retry the load; the
          // routines waiting for this one end.
          manager->floatTemplate.erase(name);
          ++manager->floatLoadFailures[name];
          Fun::LogErr("Failed to load float template: " + name);
          return;
        }
        manager->floatTemplate[name] = std::move(obj);
        if (onLoaded) onLoaded();
      });
}

UIManager::GameObject UIManager::FloatTemplate(const std::string& name) const {
  const auto found = floatTemplate.find(name);
  return found != floatTemplate.end() ? found->second : GameObject();
}

Handle<FloatBase> UIManager::FloatCurrent(const std::string& name) const {
  const auto found = floatCurrent.find(name);
  return found != floatCurrent.end() ? found->second : Handle<FloatBase>();
}

const std::vector<Handle<FloatBase>>& UIManager::FloatPool(const std::string& name) {
  return floatPool[name];
}

// One float of kind `name`: waits for the template and for the last float
// of the kind to stop holding, takes a pooled float or makes one, runs
// `callback` and the float's Play, then pools it again.
Platform::Engine::Routine UIManagerFloatRoutine(Handle<UIManager> self, std::string name,
                                                UIManager::FloatCallback callback, int32_t failuresAtStart) {
  for (;;) {
    UIManager* manager = self.Get();
    if (manager == nullptr || manager->floatLoadFailures[name] != failuresAtStart) co_return;
    if (manager->FloatTemplate(name)) break;
    co_await Platform::Engine::NextFrame{};
  }
  for (;;) {
    UIManager* manager = self.Get();
    if (manager == nullptr) co_return;
    const FloatBase* last = manager->FloatCurrent(name).Get();
    if (last == nullptr || !last->hoding) break;
    co_await Platform::Engine::NextFrame{};
  }
  UIManager& manager = *self;
  Handle<FloatBase> floatBase;
  std::vector<Handle<FloatBase>>& pool = manager.floatPool[name];
  while (!floatBase && !pool.empty()) {
    floatBase = pool.front();
    pool.erase(pool.begin());
  }
  if (!floatBase) {
    const UIManager::GameObject model = manager.FloatTemplate(name);
    if (!model) co_return;
    Handle<Platform::Engine::SceneObject> made =
        manager.GetSceneObject().GetRuntime().Instantiate(*model, manager.TopLayer().Get());
    floatBase = made->GetComponent<FloatBase>();
    if (!floatBase) {
      Fun::LogErr("Float template without a FloatBase: " + name);
      co_return;
    }
  }
  manager.floatCurrent[name] = floatBase;
  UIFloatsPlaceOnTop(*floatBase, manager.TopLayer().Get());
  if (callback) callback(floatBase.Get());
  if (floatBase) co_await floatBase->Play();
  UIManager* owner = self.Get();
  if (owner != nullptr && floatBase) owner->floatPool[name].push_back(floatBase);
}

void UIManager::ShowFloat(const std::string& name, FloatCallback callback) {
  UIManager* manager = Instance();
  if (manager == nullptr) return;
  // Taken before the load starts: a failure may be answered at once.
  const int32_t failures = manager->floatLoadFailures[name];
  manager->EnsureFloatTemplateLoaded(name, {});
  manager->StartRoutine(
      UIManagerFloatRoutine(Platform::Engine::HandleOf(manager), name, std::move(callback), failures));
}

FloatRewardText* UIManager::ShowFloatRewardText(const std::string& name) {
  UIManager* manager = Instance();
  if (manager == nullptr || manager->assetLoader == nullptr) return nullptr;
  const GameObject obj = manager->assetLoader->LoadGameObjectSync(UIFloatsPath(name), manager->TopLayer());
  return obj ? obj->GetComponent<FloatRewardText>().Get() : nullptr;
}

void UIManager::LoadFloatText(const FloatCallback& callback) {
  if (assetLoader == nullptr) return;
  const GameObject obj = assetLoader->LoadGameObjectSync(UIFloatsPath("FloatText"), TopLayer());
  if (!obj) return;
  if (callback) callback(obj->GetComponent<FloatBase>().Get());
}
