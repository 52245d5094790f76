#include "battle_view/normal_battle_object.h"

#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_animation.h"
#include "battle_view/fly_words.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/screen.h"
#include "ui/manager/ui_manager.h"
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

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// The screen size the UI manager keeps, else the engine screen's.
Platform::Engine::Vector2 ScreenSize() {
  if (UIManager* manager = UIManager::Instance()) {
    const auto size = manager->ScreenSize();
    if (size.x > 0 && size.y > 0) return {size.x, size.y};
  }
  return {static_cast<float>(Platform::Engine::Screen::Width()),
          static_cast<float>(Platform::Engine::Screen::Height())};
}

}  // namespace

void NormalBattleObject::OnAwake() {
  Transform& trans = GetTransform();
  sceneTrans = trans.Find("Scene");
  if (Transform* scene = sceneTrans.Get()) {
    sceneRender = scene->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
    if (!sceneRender) sceneRender = AddSceneRender(*scene);
  }
  markTrans = trans.Find("Mark");
  Handle<Platform::Engine::SpriteRenderer> markRender;
  if (Transform* mark = markTrans.Get())
    markRender = mark->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  featureAnimation = std::make_shared<FeatureAnimation>(markRender);
  TransUnits = trans.Find("Units");
  TransEffect = trans.Find("Effects");
  UIRootTrans = trans.Find("uiRoot");
  if (Transform* uiRoot = UIRootTrans.Get())
    battleUICanvas = uiRoot->GetSceneObject().GetComponent<Platform::Engine::Canvas>();
  if (Transform* units = TransUnits.Get()) {
    effectObject = units->GetSceneObject().AddComponent<BattleEffectObject>();
    effectObject->SetBattleObject(this);
  }
}

void NormalBattleObject::OnInitParam() {
  Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get();
  if (camera == nullptr) return;
  const Platform::Engine::Vector2 size = ScreenSize();
  const float w = size.x;
  const float h = size.y;
  ScaleObject = h / w * 0.05f / 1.7777778f;
  camera->SetOrthographicSize((1 - w / h) * 2.2857144f);
  camera->GetTransform().SetLocalPosition({0, -10, 0});
  if (Transform* scene = sceneTrans.Get()) {
    const float s = h / w * 0.105f / 1.7777778f;
    scene->SetLocalScale({s, s, s});
    scene->SetLocalPosition({0, -10, 0});
  }
}

Platform::Engine::Routine NormalBattleObject::Load(std::function<void()> loadReadyAction) {
  OnInitParam();
  flyWords = GetSceneObject().AddComponent<FlyWords>();
  if (Handle<Transform> layer = GetTransform().Find("FlyTextLayer")) {
    if (auto canvas = layer->GetSceneObject().GetComponent<Platform::Engine::Canvas>())
      canvas->SetWorldCamera(BattleMain::BattleCameraComp);
  }
  if (flyWords) {
    flyWords->SetBattleObject(this);
    co_await flyWords->Load();
  }
  co_await Platform::Engine::NextFrame{};
  if (loadReadyAction) loadReadyAction();
}

void NormalBattleObject::SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& sprite) {
  if (!sceneRender) return;
  sceneRender->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  sceneRender->SetEnabled(true);
}

void NormalBattleObject::QuitMap() {
  if (sceneRender) sceneRender->SetEnabled(false);
}

void NormalBattleObject::SetVisible(bool visible) {
  if (visible) {
    if (SceneObject* mapRoot = BattleMain::MapRoot.Get()) GetTransform().SetParent(&mapRoot->GetTransform());
    GetTransform().SetLocalScale({1, 1, 1});
    Show();
  } else {
    Hide();
  }
}

void NormalBattleObject::Show() {
  SceneObject* mapRoot = BattleMain::MapRoot.Get();
  currentLayer = mapRoot != nullptr ? mapRoot->GetLayer() : 0;
}
BaseRenderUnit* NormalBattleObject::CreateRenderUnit(Platform::Engine::Transform* /*parent*/) { return nullptr; }
void NormalBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& /*unitDE*/) {}
std::shared_ptr<SpellDE> NormalBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {
  return nullptr;
}
void NormalBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& /*zoneSpell*/) {}
void NormalBattleObject::UpdateByCoroutine(int32_t /*intervalMS*/, int32_t /*delayMS*/) {}
void NormalBattleObject::StartShake(int32_t time, float power) {
  if (IsHide()) return;
  Vector3 saved[4];
  ShakeNodes(time, power, saved);
  transSceneScale = saved[0];
  transUnitsScale = saved[1];
  transEffectScale = saved[2];
  transMarkScale = saved[3];
}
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
