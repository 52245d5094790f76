/*
 * Fits the battle picture to the screen, keeps its background renderer and supplies the
 * formation's own parts to the routines of BaseBattleObject. OnAwake has to find the Scene node
 * before Load runs OnInitParam, which scales that node and writes the static ScaleObject.
 * NormalRenderUnit and NormalRenderSpell read that static when they are turned to a side, so a
 * figure faced before the fit keeps the older scale until it is faced again. Spells enter by a
 * direct call to the pool but leave through a signal.
 */
#include "battle_view/normal_battle_object.h"

#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/signal_slot.h"
#include "battle_view/unit_de.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/screen.h"
#include "ui/manager/ui_manager.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void NormalBattleObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<NormalBattleObject, BaseBattleObject>("NormalBattleObject", "Game.Battle.NormalBattleObject");
}

// The scales are process-wide and OnInitParam overwrites ScaleObject, so one test's screen size
// would otherwise carry into the next.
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
    // A size with a zero or negative side is passed over, since OnInitParam divides by both width
    // and height.
    if (size.x > 0 && size.y > 0) return {size.x, size.y};
  }
  return {static_cast<float>(Platform::Engine::Screen::Width()),
          static_cast<float>(Platform::Engine::Screen::Height())};
}

}  // namespace

// Without a Scene child sceneRender stays empty, and SetBackGround and QuitMap then do nothing. A
// renderer already on the node is kept.
void NormalBattleObject::OnAwake() {
  sceneTrans = GetTransform().Find("Scene");
  if (Transform* scene = sceneTrans.Get()) {
    sceneRender = scene->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
    if (!sceneRender) sceneRender = AddSceneRender(*scene);
  }
  FindViewNodes();
}

// Without a battle camera it returns before writing anything, so ScaleObject keeps its earlier
// value.
void NormalBattleObject::OnInitParam() {
  Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get();
  if (camera == nullptr) return;
  const Platform::Engine::Vector2 size = ScreenSize();
  const float w = size.x;
  const float h = size.y;
  // Grows with height over width: 1080 x 1920 gives 1.7777778 * 0.05 / 1.7777778 = 0.05, and 1080
  // x 2160 gives 2 * 0.05 / 1.7777778 = 0.05625.
  ScaleObject = h / w * 0.05f / 1.7777778f;
  // 1080 x 1920 gives (1 - 0.5625) * 2.2857144 = 1, and 1080 x 2160 gives 0.5 * 2.2857144 =
  // 1.1428572.
  camera->SetOrthographicSize((1 - w / h) * 2.2857144f);
  camera->GetTransform().SetLocalPosition({0, -10, 0});
  if (Transform* scene = sceneTrans.Get()) {
    // Uses the same ratio as ScaleObject, so the picture stays 0.105 / 0.05 = 2.1 times the object
    // scale on any screen shape.
    const float s = h / w * 0.105f / 1.7777778f;
    scene->SetLocalScale({s, s, s});
    scene->SetLocalPosition({0, -10, 0});
  }
}

// The action is taken by value, so the coroutine frame owns it across the waits. It runs last, a
// frame after the fly words are done, and may be empty.
Platform::Engine::Routine NormalBattleObject::Load(std::function<void()> loadReadyAction) {
  OnInitParam();
  co_await LoadFlyWords();
  co_await Platform::Engine::NextFrame{};
  if (loadReadyAction) loadReadyAction();
}

// A null sprite sets an empty name but still enables the renderer, which an earlier QuitMap may
// have disabled.
void NormalBattleObject::SetBackGround(const std::shared_ptr<Platform::Assets::Sprite>& sprite) {
  if (!sceneRender) return;
  sceneRender->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  sceneRender->SetEnabled(true);
}

void NormalBattleObject::QuitMap() {
  if (sceneRender) sceneRender->SetEnabled(false);
}

void NormalBattleObject::SetVisible(bool visible) { SetVisibleUnderMapRoot(visible); }

void NormalBattleObject::Show() { ShowOnMapRoot(); }

BaseRenderUnit* NormalBattleObject::CreateRenderUnit(Platform::Engine::Transform* parent) {
  Handle<SceneObject> object = LoadRenderUnitObject(parent, RenderUnitPath);
  if (!object) return nullptr;
  Handle<NormalRenderUnit> unit = object->GetComponent<NormalRenderUnit>();
  // The component is added when the prefab does not carry it, so a loaded object yields a
  // NormalRenderUnit either way.
  if (!unit) unit = object->AddComponent<NormalRenderUnit>();
  return unit.Get();
}

void NormalBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  // This view also hands the new unit the time scale.
  if (BaseRenderUnit* unit = AddRenderUnit(unitDE)) unit->SetTimeScale(timeScale);
}

// Null when the view has no unit node, because the pool's Show refuses an empty root.
std::shared_ptr<SpellDE> NormalBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  return NormalRenderSpell::Show(zoneSpell, TransUnits, this);
}

// The spell is not looked up here: NormalRenderSpell::OnRemove compares object ids and returns the
// matching one to its pool.
void NormalBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  SignalSlot::ExcSpellRemove(zoneSpell);
}

void NormalBattleObject::UpdateByCoroutine(int32_t intervalMS, int32_t /*delayMS*/) {
  if (IsDestroy) return;
  StepUnitsAndFinish(intervalMS, needUpdateUnits, false);
}

void NormalBattleObject::StartShake(int32_t time, float power) { ShakeNodes(time, power); }

void NormalBattleObject::StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) {
  RunFeatureShow(unit, darkTime, featureSkillID);
}

void NormalBattleObject::StartUnitFeature(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId) {
  StartUnitFeatureWith(unit, timeMS, featureSkillId, true);
}

void NormalBattleObject::FinishUnitFeature() {
  ResumeAfterFeature();
  BaseBattleObject::FinishUnitFeature();
}

// ---- placement ----

BaseBattleObject::PlacementRules NormalBattleObject::Placement() const {
  PlacementRules rules;
  rules.offsetXY = ScaleOffsetXY;
  rules.offsetZ = ScaleOffsetZ;
  // Copied at the call, so rules taken before OnInitParam carry the earlier ScaleObject.
  rules.objectScale = ScaleObject;
  // Lower rows draw nearer.
  rules.bodyDepthDivisor = 100000;
  rules.linkLiftByRealyOffsetZ = false;
  rules.boneLeftUnlessRight = true;
  return rules;
}

BaseRenderSpell* NormalBattleObject::AsOwnRenderSpell(RenderBase* renderBase) const {
  return dynamic_cast<NormalRenderSpell*>(renderBase);
}

// The outputs are written only when the whole chain exists. The cast gives null both for a missing
// scene and for one of another kind, so both end in false with x and y untouched.
bool NormalBattleObject::SceneCentre(float& x, float& y) const {
  if (battlePlay == nullptr || battlePlay->HalvoBattlePlay() == nullptr) return false;
  auto* scene = dynamic_cast<HalvoCommon::NormalBattleScene*>(battlePlay->HalvoBattlePlay()->Scene());
  if (scene == nullptr || scene->BaseInfo() == nullptr || scene->BaseInfo()->SceneData() == nullptr) return false;
  x = scene->BaseInfo()->SceneData()->centerX;
  y = scene->BaseInfo()->SceneData()->centerY;
  return true;
}

Platform::Engine::Handle<Platform::Engine::SpriteRenderer> NormalBattleObject::AddSceneRender(
    Platform::Engine::Transform& node) {
  return node.GetSceneObject().AddComponent<Platform::Engine::SpriteRenderer>();
}
