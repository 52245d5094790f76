#include "battle_view/panel_feature_unit.h"

#include "platform/engine/component_registry.h"

void PanelFeatureUnit::ResetForTests() { instance = nullptr; }

void PanelFeatureUnit::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<PanelFeatureUnit, Platform::Engine::Behaviour>("PanelFeatureUnit",
                                                                   "Game.Battle.PanelFeatureUnit");
}

PanelFeatureUnit* PanelFeatureUnit::Show(BaseBattleObject*, Platform::Engine::Transform*, BaseRenderUnit*, int32_t) {
  return nullptr;
}
PanelFeatureUnit* PanelFeatureUnit::Show(BaseBattleObject*, Platform::Engine::Transform*, float, int32_t, int32_t) {
  return nullptr;
}
void PanelFeatureUnit::Recover() {}
void PanelFeatureUnit::Destroy(AssetLoader&) {}
void PanelFeatureUnit::ChangeSpeed(float) {}
void PanelFeatureUnit::Set(BaseBattleObject*, int32_t) {}
bool PanelFeatureUnit::SetUnitSprite(BaseBattleObject*, int32_t) { return false; }
void PanelFeatureUnit::Dispose() {}
void PanelFeatureUnit::Awake() {}
void PanelFeatureUnit::Update() {}
void PanelFeatureUnit::OnDestroy() {}
