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

void UIRedDotListenerComp::ForgetDotTypes() noexcept {
  mDotTypes.clear();
  mSmallDotTypes = 0;
  // A walk under way checks the types as it goes; a gone type takes no
  // new walk.
}

void UIRedDotListenerComp::RegistRedDot(int32_t dotType) {
  if (ShowsInPlace(dotType)) return;
  mDotTypes.push_back(dotType);
  if (dotType >= 0 && dotType < 64) mSmallDotTypes |= uint64_t{1} << dotType;
  if (const auto module = UIRedDotCurrentModule()) module->DotTypesChanged();
}

void UIRedDotListenerComp::RegistOnRedDotEnableHandler(
    GameRedDotModule::OnRedDotEnableHandler handler) {
  mOnAnswer.Set(std::move(handler));
}

void UIRedDotListenerComp::StartCheck() {
  const auto module = UIRedDotCurrentModule();
  if (module == nullptr) return;
  for (const int32_t dotType : mDotTypes) module->AddDotStartTask(dotType);
}

void UIRedDotListenerComp::OnTrigger(int32_t dotType, bool enabled) {
  if (ShowsInPlace(dotType)) mOnAnswer(dotType, enabled);
}

void UIRedDotListenerComp::Canceled() {
  isCanceled = true;
  ForgetDotTypes();
  if (const auto module = UIRedDotCurrentModule()) module->RemoveRedDotListener(key);
}

void UIRedDotListenerComp::OnDestroy() {
  mListenerDestroyed = true;
  ForgetDotTypes();
  if (isCanceled) return;
  if (const auto module = UIRedDotCurrentModule()) module->RemoveRedDotListener(key);
}
