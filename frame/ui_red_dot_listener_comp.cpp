#include "frame/ui_red_dot_listener_comp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/game_module_mgr.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace {

std::shared_ptr<GameRedDotModule> UIRedDotCurrentModule() {
  GameModuleMgr* mgr = GameModuleMgr::Instance();
  return mgr != nullptr ? mgr->GameRedDotModule() : nullptr;
}

}  // namespace

UIRedDotListenerComp::~UIRedDotListenerComp() {
  // The module holds listeners by address; none may outlive the object.
  if (const auto module = UIRedDotCurrentModule()) module->ForgetListener(this);
}

void UIRedDotListenerComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UIRedDotListenerComp, Platform::Engine::Behaviour>("UIRedDotListenerComp",
                                                                       "Game.UIRedDotListenerComp");
}

UIRedDotListenerComp* UIRedDotListenerComp::AddRedDotListenerComp(
    Platform::Engine::SceneObject* object, const std::string& key) {
  if (object == nullptr) throw CommonLang::ArgumentNullException("object");
  UIRedDotListenerComp* comp = object->GetComponent<UIRedDotListenerComp>().Get();
  if (comp == nullptr) comp = object->AddComponent<UIRedDotListenerComp>().Get();
  comp->key = key;
  // A listener registered again under its key is cancelled first, so it
  // starts with no dot types; the cancel does not outlast the new entry.
  if (const auto module = UIRedDotCurrentModule()) module->RegistRedDotListener(key, comp);
  comp->isCanceled = false;
  return comp;
}

void UIRedDotListenerComp::RegistRedDot(int32_t dotType) {
  if (std::find(allListenerDotType.begin(), allListenerDotType.end(), dotType) ==
      allListenerDotType.end())
    allListenerDotType.push_back(dotType);
}

void UIRedDotListenerComp::RegistOnRedDotEnableHandler(
    GameRedDotModule::OnRedDotEnableHandler handler) {
  onRedDotEnable = handler ? std::make_shared<const GameRedDotModule::OnRedDotEnableHandler>(std::move(handler))
                           : nullptr;
}

void UIRedDotListenerComp::StartCheck() {
  const auto module = UIRedDotCurrentModule();
  if (module == nullptr) return;
  for (const int32_t dotType : allListenerDotType) module->AddDotStartTask(dotType);
}

void UIRedDotListenerComp::OnTrigger(int32_t dotType, bool enabled) {
  if (!onRedDotEnable) return;
  if (std::find(allListenerDotType.begin(), allListenerDotType.end(), dotType) ==
      allListenerDotType.end())
    return;
  const auto callback = onRedDotEnable;  // the callback may replace itself
  (*callback)(dotType, enabled);
}

void UIRedDotListenerComp::Canceled() {
  isCanceled = true;
  allListenerDotType.clear();
  if (const auto module = UIRedDotCurrentModule()) module->RemoveRedDotListener(key);
}

void UIRedDotListenerComp::OnDestroy() {
  isDestroy = true;
  allListenerDotType.clear();
  if (isCanceled) return;
  if (const auto module = UIRedDotCurrentModule()) module->RemoveRedDotListener(key);
}
