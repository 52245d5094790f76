#include "battle_view/normal_battle_object.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void NormalBattleObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<NormalBattleObject, BaseBattleObject>("NormalBattleObject", "Game.Battle.NormalBattleObject");
}

void NormalBattleObject::ResetForTests() {
  ScaleOffsetZ = 0.1f;
  ScaleOffsetXY = 0.04f;
  ScaleObject = 0.06f;
}

void NormalBattleObject::OnInitParam() {}
void NormalBattleObject::OnAwake() {}
Platform::Engine::Routine NormalBattleObject::Load(std::function<void()> loadReadyAction) {
  OnInitParam();
  co_await Platform::Engine::NextFrame{};
  if (loadReadyAction) loadReadyAction();
}
void NormalBattleObject::SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& /*sprite*/) {}
void NormalBattleObject::QuitMap() {}
void NormalBattleObject::SetVisible(bool visible) { BaseBattleObject::SetVisible(visible); }
void NormalBattleObject::Show() { BaseBattleObject::Show(); }
BaseRenderUnit* NormalBattleObject::CreateRenderUnit(Platform::Engine::Transform* /*parent*/) { return nullptr; }
void NormalBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& /*unitDE*/) {}
std::shared_ptr<SpellDE> NormalBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {
  return nullptr;
}
void NormalBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {}
void NormalBattleObject::UpdateByCoroutine(int32_t /*intervalMS*/, int32_t /*delayMS*/) {}
void NormalBattleObject::StartShake(int32_t /*time*/, float /*power*/) {}
void NormalBattleObject::StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) {
  BaseBattleObject::StartFeature(unit, darkTime, featureSkillID);
}
void NormalBattleObject::StartUnitFeature(BaseRenderUnit* /*unit*/, int32_t /*timeMS*/, int32_t /*featureSkillId*/) {}
void NormalBattleObject::FinishUnitFeature() { BaseBattleObject::FinishUnitFeature(); }
void NormalBattleObject::SyncPosBoneObject(BoneEffectObject* /*boneObject*/) {}
void NormalBattleObject::SyncUnitFlyWordPos(BaseRenderUnit* /*unit*/, Platform::Engine::Transform* /*transFlyWord*/,
                                            bool /*bindBody*/, float /*paramWidth*/, float /*paramHeight*/) {}
void NormalBattleObject::SetLinkEffectPos(const CommonAI::Zone::LaunchEffect& /*launchEffect*/,
                                          BaseRenderUnit* /*targetUnit*/, RenderSpellEffect* /*spellEffect*/) {}
Platform::Engine::Vector3 NormalBattleObject::GetLinkTargetUnitPos(BaseRenderUnit* /*targetUnit*/,
                                                                   const CommonAI::Zone::LaunchEffect& /*launchEffect*/) {
  return {};
}
void NormalBattleObject::SetLinkLineWidth(Platform::Engine::LineRenderer* /*lineRenderer*/,
                                          const CommonAI::Zone::LaunchEffect& /*launchEffect*/) {}
void NormalBattleObject::SetEffectScale(RenderSpellEffect* /*spellEffect*/,
                                        const CommonAI::Zone::LaunchEffect& /*launchEffect*/) {}
void NormalBattleObject::SetEffectPosByRenderBase(Platform::Engine::SceneObject& /*object*/,
                                                  RenderBase* /*renderBase*/,
                                                  const CommonAI::Zone::LaunchEffect& /*launchEffect*/,
                                                  RenderSpellEffect* /*spellEffect*/) {}
void NormalBattleObject::SyncPosRenderSpellEffect(RenderSpellEffect* /*spellEffect*/) {}
void NormalBattleObject::SetEffectPosByPos(Platform::Engine::SceneObject& /*object*/,
                                           const CommonAI::Zone::LaunchEffect& /*launchEffect*/,
                                           RenderSpellEffect* /*spellEffect*/, float /*x*/, float /*y*/) {}
Platform::Engine::Handle<Platform::Engine::SpriteRenderer> NormalBattleObject::AddSceneRender(
    Platform::Engine::Transform& node) {
  return node.GetSceneObject().AddComponent<Platform::Engine::SpriteRenderer>();
}
