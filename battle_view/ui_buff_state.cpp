#include "battle_view/ui_buff_state.h"

#include <memory>

#include "platform/engine/component_registry.h"
#include "resources/asset_loader.h"

namespace {
std::unique_ptr<AssetLoader>& SharedLoader() {
  static std::unique_ptr<AssetLoader> loader;
  return loader;
}
}  // namespace

void UI_BuffState::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_BuffState, Platform::Engine::Behaviour>("UI_BuffState", "Game.Battle.UI_BuffState");
}
AssetLoader& UI_BuffState::assetLoader() {
  auto& loader = SharedLoader();
  if (loader == nullptr) loader = std::make_unique<AssetLoader>();
  return *loader;
}
void UI_BuffState::ResetForTests() { SharedLoader().reset(); }
std::string UI_BuffState::IconPathOf(int32_t) { return {}; }
void UI_BuffState::Set(int32_t, int32_t, int32_t) {}
void UI_BuffState::SetOverlayLevel(int32_t) {}
void UI_BuffState::SetLifeTime(int32_t) {}
void UI_BuffState::UpdateMS(float) {}
void UI_BuffState::Clear() {}
void UI_BuffState::Awake() {}
void UI_BuffState::OnDestroy() { IsDestroy = true; }
void UI_BuffState::SetSprite() {}
void UI_BuffState::ShowFill() {}
