#include "battle_view/panel_feature_skill.h"

#include "platform/engine/component_registry.h"

void PanelFeatureSkill::ResetForTests() {
  instance = nullptr;
  waitFrame.reset();
}

void PanelFeatureSkill::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<PanelFeatureSkill, UIBase>("PanelFeatureSkill", "Game.Battle.PanelFeatureSkill");
}

PanelFeatureSkill* PanelFeatureSkill::Show(AssetLoader&, Platform::Engine::Transform*, int32_t, FinishCallback) {
  return nullptr;
}
void PanelFeatureSkill::Recover() {}
void PanelFeatureSkill::Destroy() {}
void PanelFeatureSkill::ChangeSpeed(float) {}
void PanelFeatureSkill::Set(int32_t, FinishCallback) {}
void PanelFeatureSkill::BindLuaFunc(LuaScript*) {}
void PanelFeatureSkill::StartAnimation() {}
void PanelFeatureSkill::Dispose() {}
void PanelFeatureSkill::OnCreate() { UIBase::OnCreate(); }
void PanelFeatureSkill::ClearScriptHooks() {}
Platform::Engine::Routine PanelFeatureSkill::AnimationLoop() { co_return; }
bool PanelFeatureSkill::CallForTruth(const Platform::Lua::LuaRef&, std::string_view, int32_t,
                                     const FinishCallback*) {
  return false;
}
