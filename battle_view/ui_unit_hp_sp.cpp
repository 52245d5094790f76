#include "battle_view/ui_unit_hp_sp.h"

#include "platform/engine/component_registry.h"

void UI_UnitHP_SP::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<UI_UnitHP_SP, Platform::Engine::Behaviour>("UI_UnitHP_SP", "Game.Battle.UI_UnitHP_SP");
}
void UI_UnitHP_SP::SetSingleProgressStyle() {}
void UI_UnitHP_SP::SetBossProgressStyle() {}
void UI_UnitHP_SP::SetNotShowStyle() {}
void UI_UnitHP_SP::SetNotShowMPStyle() {}
void UI_UnitHP_SP::SetPosition(BaseRenderUnit*) {}
void UI_UnitHP_SP::SetOrder(int32_t) {}
void UI_UnitHP_SP::OnUnitDead() {}
void UI_UnitHP_SP::PlaySpFullEffect() {}
void UI_UnitHP_SP::StopSpFullEffect() {}
void UI_UnitHP_SP::PlayFeatureEffect() {}
void UI_UnitHP_SP::AppendBuff(const CommonLang::Ref<BuffDE>&) {}
void UI_UnitHP_SP::RemoveBuff(int32_t) {}
Platform::Engine::Handle<UI_BuffState> UI_UnitHP_SP::GetBuffState(int32_t) const { return {}; }
void UI_UnitHP_SP::AppendBuffState(const Platform::Engine::Handle<UI_BuffState>&, int32_t) {}
void UI_UnitHP_SP::UpdateAllBuffStates(float) {}
void UI_UnitHP_SP::Awake() {}
void UI_UnitHP_SP::Update() {}
void UI_UnitHP_SP::OnDestroy() { IsDestroy = true; }
void UI_UnitHP_SP::SetFrontWidth(float) {}
void UI_UnitHP_SP::StartAnimation() {}
void UI_UnitHP_SP::StopAnimation() {}
void UI_UnitHP_SP::UpdateAnimation(float) {}
void UI_UnitHP_SP::CheckFeatureAnimator() {}
void UI_UnitHP_SP::ApplyBuffChanges() {}
void UI_UnitHP_SP::LayoutBuffStates() {}
