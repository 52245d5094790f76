#include "battle_view/normal_battle_object.h"

#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/normal_render_spell.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/signal_slot.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/spell_de.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "platform/engine/render/line_renderer.h"
#include "zone/data/launch_effect.h"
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

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;

constexpr float kRadToDeg = 57.29578f;

// The depth of z the way the bound syncs compute it (also the map
// view's): a negative divisor.
float NearDepth(const LaunchEffect& effect, float z) {
  return effect.RealyOffsetZ * NormalBattleObject::ScaleOffsetZ + z / 1000 * 1000 / -100000;
}

// This view's Layer_Body depth: a positive divisor.
float BodyDepth(const LaunchEffect& effect, float z) {
  return effect.RealyOffsetZ * NormalBattleObject::ScaleOffsetZ + z / 1000 * 1000 / 100000;
}

// Mirrors `node` (negates its x scale) when `when` holds.
void MirrorIf(Transform& node, bool when) {
  if (!when) return;
  Vector3 scale = node.GetLocalScale();
  scale.x = -scale.x;
  node.SetLocalScale(scale);
}

// x moved by the effect's horizontal offset by facing, and the angle
// turned to face left; `object` is mirrored to the facing when given.
void ApplyFace(FaceToEnum face, const LaunchEffect& effect, float& x, float& angle, Transform* object,
               bool mayMirror) {
  const float offset = effect.OffsetX * NormalBattleObject::ScaleOffsetXY;
  if (face == FaceToEnum::Left) {
    angle = angle >= 0 ? angle - 180 : angle + 180;
    x -= offset;
    if (object != nullptr && mayMirror) MirrorIf(*object, object->GetLocalScale().x > 0);
  } else {
    x += offset;
    if (object != nullptr && mayMirror) MirrorIf(*object, object->GetLocalScale().x < 0);
  }
}

bool IsUpperLayer(LaunchEffectLayer layer) {
  return layer == LaunchEffectLayer::Layer_Ground || layer == LaunchEffectLayer::Layer_Upper ||
         layer == LaunchEffectLayer::Layer_Top;
}

Transform* NodeOf(RenderSpellEffect* spellEffect) {
  return spellEffect != nullptr ? &spellEffect->GetTransform() : nullptr;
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
BaseRenderUnit* NormalBattleObject::CreateRenderUnit(Platform::Engine::Transform* parent) {
  AssetLoader::Parent under;
  if (parent != nullptr) under = Platform::Engine::HandleOf(parent);
  Handle<SceneObject> object = assetLoader.LoadGameObjectSync(RenderUnitPath, under);
  if (!object) return nullptr;
  Handle<NormalRenderUnit> unit = object->GetComponent<NormalRenderUnit>();
  if (!unit) unit = object->AddComponent<NormalRenderUnit>();
  return unit.Get();
}

void NormalBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  BaseRenderUnit* unit = CreateRenderUnit(TransUnits.Get());
  if (unit == nullptr) return;
  unit->SetBattleObject(this);
  unit->SetUnitDE(unitDE, timeScale, this);
  listUnit.push_back(Platform::Engine::HandleOf(unit));
  unit->SetTimeScale(timeScale);
}

std::shared_ptr<SpellDE> NormalBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  return NormalRenderSpell::Show(zoneSpell, TransUnits, this);
}

void NormalBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  SignalSlot::ExcSpellRemove(zoneSpell);
}

void NormalBattleObject::UpdateByCoroutine(int32_t intervalMS, int32_t /*delayMS*/) {
  if (IsDestroy) return;
  StepUnitsAndFinish(intervalMS, needUpdateUnits, false);
}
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
  if (battlePlay != nullptr) battlePlay->OnStartUnitFeature();
  const int32_t timeMS = featureAnimation != nullptr ? featureAnimation->StartFeature(darkTime) : darkTime;
  StartUnitFeature(unit, timeMS, featureSkillID);
}

void NormalBattleObject::StartUnitFeature(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId) {
  StartUnitFeatureWith(unit, timeMS, featureSkillId, true);
}

void NormalBattleObject::FinishUnitFeature() {
  ResumeAfterFeature();
  BaseBattleObject::FinishUnitFeature();
}

// ---- placement ----

void NormalBattleObject::SyncPosBoneObject(BoneEffectObject* boneObject) {
  if (boneObject == nullptr || boneObject->launchEffect == nullptr) return;
  const LaunchEffect& effect = *boneObject->launchEffect;
  Transform& node = boneObject->GetTransform();
  Vector3 pos = node.GetPosition();
  RenderBase* bound = boneObject->bindRender.Get();
  const FaceToEnum face = bound != nullptr ? bound->Face() : FaceToEnum::Right;
  const float offset = effect.OffsetX * ScaleOffsetXY;
  if (face != FaceToEnum::Right) {
    pos.x -= offset;
    MirrorIf(node, node.GetLocalScale().x > 0);
  } else {
    pos.x += offset;
    MirrorIf(node, node.GetLocalScale().x < 0);
  }
  node.SetPosition({pos.x, pos.y + effect.OffsetY * ScaleOffsetXY, NearDepth(effect, bound != nullptr ? bound->Z() : 0)});
}

void NormalBattleObject::SyncUnitFlyWordPos(BaseRenderUnit* unit, Platform::Engine::Transform* transFlyWord,
                                            bool bindBody, float paramWidth, float paramHeight) {
  if (unit == nullptr || transFlyWord == nullptr) return;
  Vector3 base{};
  if (!(bindBody && unit->TryGetBodyPosition(base))) {
    UI_UnitHP_SP* bar = unit->UI_UnitHP_SP().Get();
    base = bar != nullptr ? bar->GetTransform().GetPosition() : unit->GetTransform().GetPosition();
  }
  transFlyWord->SetPosition({base.x + ScaleOffsetXY * paramWidth, base.y + ScaleOffsetXY * paramHeight, -100});
  transFlyWord->SetLocalScale({0.0015f, 0.0015f, 0.0015f});
}

void NormalBattleObject::SetLinkEffectPos(const LaunchEffect& launchEffect, BaseRenderUnit* targetUnit,
                                          RenderSpellEffect* spellEffect) {
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr || targetUnit == nullptr) return;
  const Vector3 at = targetUnit->GetTransform().GetPosition();
  node->SetPosition({at.x + launchEffect.OffsetX * ScaleOffsetXY, at.y + launchEffect.OffsetY * ScaleOffsetXY, at.z});
  const float s = ScaleObject * launchEffect.ScaleToBodySize;
  node->SetLocalScale({s, s, s});
}

Vector3 NormalBattleObject::GetLinkTargetUnitPos(BaseRenderUnit* targetUnit, const LaunchEffect& launchEffect) {
  if (targetUnit == nullptr) return {};
  Vector3 pos = launchEffect.BindPartName.IsNullOrEmpty() ? targetUnit->GetTransform().GetPosition()
                                                          : targetUnit->GetBonePosition(launchEffect.BindPartName.str());
  const float offset = launchEffect.OffsetX * ScaleOffsetXY;
  if (targetUnit->Face() == FaceToEnum::Right)
    pos.x += offset;
  else if (targetUnit->Face() == FaceToEnum::Left)
    pos.x -= offset;
  pos.y += launchEffect.OffsetY * ScaleOffsetXY;
  return pos;
}

void NormalBattleObject::SetLinkLineWidth(Platform::Engine::LineRenderer* lineRenderer,
                                          const LaunchEffect& launchEffect) {
  if (lineRenderer == nullptr) return;
  lineRenderer->SetStartWidth(launchEffect.LineWidth * ScaleOffsetXY);
  lineRenderer->SetEndWidth(launchEffect.LineWidth * ScaleOffsetXY);
}

void NormalBattleObject::SetEffectScale(RenderSpellEffect* spellEffect, const LaunchEffect& launchEffect) {
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr) return;
  const Vector3 s = node->GetLocalScale();
  const float f = spellEffect->face;
  const float k = launchEffect.ScaleToBodySize > 0 ? launchEffect.ScaleToBodySize * ScaleObject * 4 * 0.5f
                                                   : ScaleObject * 4;
  node->SetLocalScale({s.x * f * k, s.y * k, s.z * k});
}

void NormalBattleObject::SetEffectPosByRenderBase(SceneObject& object, RenderBase* renderBase,
                                                  const LaunchEffect& launchEffect, RenderSpellEffect* spellEffect) {
  Transform& node = object.GetTransform();
  const FaceToEnum face = renderBase != nullptr ? renderBase->Face() : FaceToEnum::Right;
  if (launchEffect.IsSceneTarget() && launchEffect.IsSceneCenter) {
    float x = 0;
    float y = 0;
    SceneCentre(x, y);
    float unusedAngle = 0;
    ApplyFace(face, launchEffect, x, unusedAngle, &node, true);
    const float z = launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body ? 0.0f : launchEffect.RealyOffsetZ;
    node.SetPosition({x, y, z});
    return;
  }
  if (renderBase == nullptr) return;
  float x = renderBase->X();
  float angle = renderBase->Direction() * kRadToDeg;
  // Particle effects stay unmirrored while the host keeps them so.
  ApplyFace(face, launchEffect, x, angle, &node, !IsParticleEffect(spellEffect));
  float z = 0;
  if (IsUpperLayer(launchEffect.LaunchEffectLayer)) {
    z = launchEffect.RealyOffsetZ;
  } else if (launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body) {
    auto* spell = dynamic_cast<NormalRenderSpell*>(renderBase);
    if (!launchEffect.isSameUnitTargetZ) {
      z = BodyDepth(launchEffect, GetZ(renderBase->X(), renderBase->Y()));
    } else if (spell != nullptr) {
      // The spell's target unit gives the depth and owns the effect; a
      // target without a render unit leaves the spell's own.
      const uint32_t targetId = spell->SpellDE() != nullptr ? spell->SpellDE()->TargetUnitID : 0;
      BaseRenderUnit* target = targetId != 0 ? GetRenderUnit(targetId) : nullptr;
      if (target != nullptr && spellEffect != nullptr) spellEffect->targetId = targetId;
      z = BodyDepth(launchEffect,
                    target != nullptr ? target->Z() : GetZ(renderBase->X(), renderBase->Y()));
    } else {
      z = 0;
    }
  }
  node.SetPosition({x, renderBase->Y() + launchEffect.OffsetY * ScaleOffsetXY, z});
  if (launchEffect.isSameUnitDirection) {
    if (Transform* own = NodeOf(spellEffect)) own->SetLocalEulerAngles({0, 0, angle});
  }
}

void NormalBattleObject::SyncPosRenderSpellEffect(RenderSpellEffect* spellEffect) {
  if (spellEffect == nullptr || spellEffect->launchEffect == nullptr) return;
  RenderBase* bound = spellEffect->bindRender.Get();
  if (bound == nullptr || !bound->IsValid()) return;
  Transform* node = NodeOf(spellEffect);
  if (node == nullptr) return;
  const LaunchEffect& effect = *spellEffect->launchEffect;
  float x = bound->X();
  float angle = bound->Direction() * kRadToDeg;
  ApplyFace(bound->Face(), effect, x, angle, nullptr, false);
  node->SetPosition({x, bound->Y() + effect.OffsetY * ScaleOffsetXY, NearDepth(effect, bound->Z())});
  if (effect.isSameUnitDirection) node->SetLocalEulerAngles({0, 0, angle});
}

void NormalBattleObject::SetEffectPosByPos(SceneObject& object, const LaunchEffect& launchEffect,
                                           RenderSpellEffect* /*spellEffect*/, float x, float y) {
  if (!launchEffect.IsSceneTarget()) return;
  const float z = IsUpperLayer(launchEffect.LaunchEffectLayer) ? launchEffect.RealyOffsetZ : 0.0f;
  object.GetTransform().SetPosition({x, y + launchEffect.OffsetY * ScaleOffsetXY, z});
}

bool NormalBattleObject::SceneCentre(float& x, float& y) const {
  if (battlePlay == nullptr || battlePlay->HalvoBattlePlay() == nullptr) return false;
  auto* scene = dynamic_cast<HalvoCommon::NormalBattleScene*>(battlePlay->HalvoBattlePlay()->Scene());
  if (scene == nullptr || scene->BaseInfo() == nullptr || scene->BaseInfo()->SceneData() == nullptr) return false;
  x = scene->BaseInfo()->SceneData()->centerX;
  y = scene->BaseInfo()->SceneData()->centerY;
  return true;
}

bool NormalBattleObject::IsParticleEffect(RenderSpellEffect* spellEffect) const {
  if (BattleMain* host = BattleMain::Instance(); host != nullptr && host->UseParticelsMirror) return false;
  return spellEffect != nullptr && spellEffect->EffectAnimation != nullptr &&
         spellEffect->EffectAnimation->Type() == EffectAnimationTypeEnum::Particels;
}
Platform::Engine::Handle<Platform::Engine::SpriteRenderer> NormalBattleObject::AddSceneRender(
    Platform::Engine::Transform& node) {
  return node.GetSceneObject().AddComponent<Platform::Engine::SpriteRenderer>();
}
