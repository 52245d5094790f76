#include "battle_view/map_battle_object.h"

#include <string>
#include <utility>

#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_view/base_render_unit.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/battle_effect_res.h"
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/bone_effect_object.h"
#include "battle_view/feature_animation.h"
#include "battle_view/fly_words.h"
#include "battle_view/map_render_spell.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/render_spell_effect.h"
#include "battle_view/signal_slot.h"
#include "battle_view/spell_de.h"
#include "battle_view/spell_effect_animation.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_marshal.h"
#include "zone/data/launch_effect.h"

void MapBattleObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapBattleObject, BaseBattleObject>("MapBattleObject", "Game.Battle.MapBattleObject");
}

void MapBattleObject::ResetForTests() {
  ScaleOffsetZ = 0.1f;
  ScaleOffsetXY = 0.05f;
  ScaleObject = 0.08f;
  FilePath = "GameMap/{0}";
}

namespace {

using CommonAI::Zone::LaunchEffect;
using CommonAI::Zone::LaunchEffectLayer;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

constexpr float kMapRadToDeg = 57.29578f;
constexpr double kMapRewardBaseScale = 0.03;

void MapMirrorIf(Transform& node, bool when) {
  if (!when) return;
  Vector3 scale = node.GetLocalScale();
  scale.x = -scale.x;
  node.SetLocalScale(scale);
}

// Moves x by the horizontal offset for the facing; left turns the angle
// by 180 towards zero. `object` is mirrored to the facing when given.
void MapApplyFace(FaceToEnum face, float offsetX, float& x, float& angle, Transform* object) {
  if (face == FaceToEnum::Left) {
    angle = angle >= 0 ? angle - 180 : angle + 180;
    x -= offsetX;
    if (object != nullptr) MapMirrorIf(*object, object->GetLocalScale().x > 0);
  } else {
    x += offsetX;
    if (object != nullptr) MapMirrorIf(*object, object->GetLocalScale().x < 0);
  }
}

// Layers drawn at the record's own depth.
bool MapOwnDepthLayer(LaunchEffectLayer layer) {
  return layer == LaunchEffectLayer::Layer_Ground || layer == LaunchEffectLayer::Layer_Upper ||
         layer == LaunchEffectLayer::Layer_Top;
}

Transform* MapNodeOf(RenderSpellEffect* spellEffect) {
  return spellEffect != nullptr ? &spellEffect->GetTransform() : nullptr;
}

}  // namespace

MapBattleObject::MapBattleObject() = default;
MapBattleObject::~MapBattleObject() = default;

HalvoCommon::HalvoSceneProp* MapBattleObject::SceneProp() const {
  return mapBattleScene != nullptr ? mapBattleScene->SceneProp().get() : nullptr;
}

MapBasicData* MapBattleObject::BasicData() const {
  return valueRes != nullptr ? valueRes->basicData.get() : nullptr;
}

// ---------------------------------------------------------------- life

void MapBattleObject::OnAwake() {
  valueRes = std::make_shared<MapValueRes>();
  Transform& trans = GetTransform();
  sceneTrans = trans.Find("Scene");
  if (Transform* scene = sceneTrans.Get()) sceneObject = scene->GetSceneObject().AddComponent<BattleMapSceneObject>();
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

void MapBattleObject::OnInitParam() {
  Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get();
  if (camera == nullptr) return;
  camera->SetOrthographicSize(1.6f);
  if (BattleMapSceneObject* scene = sceneObject.Get())
    camera->GetTransform().SetLocalPosition({scene->CenterX, scene->CenterY, 0});
}

Platform::Engine::Routine MapBattleObject::Load(std::function<void()> loadReadyAction) {
  flyWords = GetSceneObject().AddComponent<FlyWords>();
  if (Handle<Transform> layer = GetTransform().Find("FlyTextLayer")) {
    if (auto canvas = layer->GetSceneObject().GetComponent<Platform::Engine::Canvas>())
      canvas->SetWorldCamera(BattleMain::BattleCameraComp);
  }
  if (flyWords) {
    flyWords->SetBattleObject(this);
    co_await flyWords->Load();
  }
  co_await LoadMapData();
  BattleMapSceneObject* scene = sceneObject.Get();
  if (valueRes == nullptr || valueRes->basicData == nullptr || valueRes->viewData == nullptr) {
    // The battle still runs and ends, drawn without tiles, rather than
    // waiting forever for a view that cannot get ready.
    Fun::LogErr("MapBattleObject no battle map: " + mMapFileName);
    if (valueRes == nullptr) valueRes = std::make_shared<MapValueRes>();
  } else if (scene != nullptr) {
    scene->SetMapData(this, valueRes->basicData, valueRes->viewData);
    OnInitParam();
    co_await scene->ShowMap();
  } else {
    OnInitParam();
  }
  if (loadReadyAction) loadReadyAction();
}

bool MapBattleObject::TakeZoneScene() {
  if (battlePlay == nullptr || battlePlay->HalvoBattlePlay() == nullptr) return false;
  mapBattleScene = dynamic_cast<HalvoCommon::MapBattleScene*>(battlePlay->HalvoBattlePlay()->Scene());
  if (HalvoCommon::HalvoSceneProp* prop = SceneProp()) {
    mMapFileName = std::string(prop->MapFileName.view());
  } else {
    // The play is pooled under the same name the scene's properties give.
    mMapFileName = std::string(battlePlay->MapFileName().view());
  }
  return true;
}

Platform::Engine::Routine MapBattleObject::LoadMapData() {
  bool loaded = false;
  while (!TakeZoneScene()) co_await Platform::Engine::NextFrame{};
  co_await LoadMapFile::LoadNormalMapByCoroutine(
      mMapFileName, [this, &loaded](const std::string& /*key*/, std::shared_ptr<MapValueRes> result) {
        loaded = true;
        valueRes = std::move(result);
      });
  while (!loaded) co_await Platform::Engine::NextFrame{};
}

void MapBattleObject::EnterMap() {
  BaseBattleObject::EnterMap();
  if (BattleMapSceneObject* scene = sceneObject.Get()) scene->EnterMap();
}

void MapBattleObject::OuterMap() {
  BaseBattleObject::OuterMap();
  if (BattleMapSceneObject* scene = sceneObject.Get()) scene->OuterMap();
}

void MapBattleObject::SetVisible(bool visible) {
  if (visible) {
    if (SceneObject* mapRoot = BattleMain::MapRoot.Get()) GetTransform().SetParent(&mapRoot->GetTransform());
    GetTransform().SetLocalScale({1, 1, 1});
    Show();
  } else {
    Hide();
  }
}

void MapBattleObject::Show() {
  SceneObject* mapRoot = BattleMain::MapRoot.Get();
  currentLayer = mapRoot != nullptr ? mapRoot->GetLayer() : 0;
}

// ---------------------------------------------------------------- registry

BaseRenderUnit* MapBattleObject::CreateRenderUnit(Platform::Engine::Transform* parent) {
  AssetLoader::Parent under;
  if (parent != nullptr) under = Platform::Engine::HandleOf(parent);
  Handle<SceneObject> object = assetLoader.LoadGameObjectSync(RenderUnitPath, under);
  if (!object) return nullptr;
  Handle<MapRenderUnit> unit = object->GetComponent<MapRenderUnit>();
  if (!unit) unit = object->AddComponent<MapRenderUnit>();
  return unit.Get();
}

void MapBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) {
  BaseRenderUnit* unit = CreateRenderUnit(TransUnits.Get());
  if (unit == nullptr) return;
  unit->SetBattleObject(this);
  unit->SetUnitDE(unitDE, timeScale, this);
  listUnit.push_back(Platform::Engine::HandleOf(unit));
}

std::shared_ptr<SpellDE> MapBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  return MapRenderSpell::Show(zoneSpell, TransUnits, this);
}

void MapBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  SignalSlot::ExcSpellRemove(zoneSpell);
}

float MapBattleObject::GetZ(float posX, float posY) const {
  const MapBasicData* basic = BasicData();
  if (basic == nullptr) return 0;
  const int32_t i = basic->PosToGridIndex(posX, posY);
  return static_cast<float>(basic->Z(i, i));
}

// ---------------------------------------------------------------- step, shake, feature

void MapBattleObject::UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) {
  UpdateByCoroutineOnMap(intervalMS, delayMS);
}

void MapBattleObject::StartShake(int32_t time, float power) {
  if (IsHide()) return;
  Vector3 saved[4];
  ShakeNodes(time, power, saved);
  transSceneScale = saved[0];
  transUnitsScale = saved[1];
  transEffectScale = saved[2];
  transMarkScale = saved[3];
}

void MapBattleObject::StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) {
  if (battlePlay != nullptr) battlePlay->OnStartUnitFeature();
  const int32_t timeMS = featureAnimation != nullptr ? featureAnimation->StartFeature(darkTime) : darkTime;
  StartUnitFeature(unit, timeMS, featureSkillID);
}

void MapBattleObject::StartUnitFeature(BaseRenderUnit* unit, int32_t timeMS, int32_t featureSkillId) {
  StartUnitFeatureWith(unit, timeMS, featureSkillId, false);
}

void MapBattleObject::FinishUnitFeature() {
  ResumeAfterFeature();
  BaseBattleObject::FinishUnitFeature();
}

// ---------------------------------------------------------------- drop rewards

void MapBattleObject::ShowDropReward(int32_t rIndex, int32_t itemCid, int32_t quality, int32_t radius, float dis) {
  for (const Handle<BaseRenderUnit>& handle : listUnit) {
    BaseRenderUnit* unit = handle.Get();
    if (unit == nullptr || unit->UnitDE() == nullptr) continue;
    const auto sync = unit->UnitDE()->SyncInfo();
    if (sync == nullptr || sync->index != rIndex) continue;
    OnDropReward(unit, itemCid, quality, radius, dis);
    return;
  }
}

void MapBattleObject::ShowDropRewardByUnit(BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius,
                                           float dis) {
  OnDropReward(unit, itemCid, quality, radius, dis);
}

void MapBattleObject::OnDropReward(BaseRenderUnit* unit, int32_t itemCid, int32_t quality, int32_t radius,
                                   float dis) {
  if (unit == nullptr) return;
  const float offsetX = static_cast<float>(Fun::RandomRange(-radius, radius)) * dis;
  const float offsetY = static_cast<float>(Fun::RandomRange(-radius, radius)) * dis;
  const Vector3 pos = unit->GetTransform().GetPosition();
  std::shared_ptr<MapBasicData> basic = valueRes != nullptr ? valueRes->basicData : nullptr;
  GetRewardObj([this, basic, pos, offsetX, offsetY, itemCid, quality](Handle<SceneObject> obj) {
    if (!obj) return;
    showRewards.push_back(obj);
    LuaScript* script = obj->GetComponent<LuaScript>().Get();
    if (script == nullptr) return;
    const LuaScript::LuaRef& table = script->Table();
    if (table.IsValid()) {
      lua_State* L = table.Push();
      lua_pop(L, 1);
      Platform::Lua::Push(L, basic);
      LuaScript::LuaRef value = Platform::Lua::KeepValue(L, -1);
      lua_pop(L, 1);
      script->setParam("BasicData", value);
    } else {
      script->setParam("BasicData", LuaScript::LuaRef{});
    }
    script->setParam("Quality", CommonLang::Dyn(quality));
    script->setParam("ItemCid", CommonLang::Dyn(itemCid));
    script->setParam("PosX", CommonLang::Dyn(pos.x));
    script->setParam("PosY", CommonLang::Dyn(pos.y));
    script->setParam("TargetPosX", CommonLang::Dyn(pos.x + offsetX));
    script->setParam("TargetPosY", CommonLang::Dyn(pos.y + offsetY));
    script->setParam("BaseScale", CommonLang::Dyn(kMapRewardBaseScale));
    script->setParam("TargetTransKey", LuaScript::LuaRef{});
    script->setParam("DropCount", CommonLang::Dyn(static_cast<int32_t>(showRewards.size())));
    try {
      script->DoLuaEvent(LuaEventEnum::Refresh);
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("MapBattleObject drop reward Refresh failed: ") + e.what());
    }
  });
}

// ---------------------------------------------------------------- placement

float MapBattleObject::Depth(const LaunchEffect& launchEffect, float z) {
  return launchEffect.RealyOffsetZ * ScaleOffsetZ + z / 1000 * 1000 / -100000;
}

bool MapBattleObject::IsParticleEffect(RenderSpellEffect* spellEffect) const {
  if (BattleMain* host = BattleMain::Instance(); host != nullptr && host->UseParticelsMirror) return false;
  return spellEffect != nullptr && spellEffect->EffectAnimation != nullptr &&
         spellEffect->EffectAnimation->Type() == EffectAnimationTypeEnum::Particels;
}

float MapBattleObject::BodyDepth(const LaunchEffect& launchEffect, RenderBase* renderBase,
                                 RenderSpellEffect* spellEffect) const {
  if (!launchEffect.isSameUnitTargetZ) return Depth(launchEffect, GetZ(renderBase->X(), renderBase->Y()));
  auto* spell = dynamic_cast<MapRenderSpell*>(renderBase);
  if (spell == nullptr) return 0;
  // The spell's target unit gives the depth; a target without a render
  // unit leaves the cell under the spell.
  const uint32_t targetId = spell->SpellDE() != nullptr ? spell->SpellDE()->TargetUnitID : 0;
  if (BaseRenderUnit* target = targetId != 0 ? GetRenderUnit(targetId) : nullptr) {
    if (spellEffect != nullptr) spellEffect->targetId = targetId;
    return Depth(launchEffect, target->Z());
  }
  return Depth(launchEffect, GetZ(renderBase->X(), renderBase->Y()));
}

void MapBattleObject::SetEffectPosByRenderBase(SceneObject& object, RenderBase* renderBase,
                                               const LaunchEffect& launchEffect, RenderSpellEffect* spellEffect) {
  Transform& node = object.GetTransform();
  const FaceToEnum face = renderBase != nullptr ? renderBase->Face() : FaceToEnum::Right;
  const float offsetX = launchEffect.OffsetX * ScaleOffsetXY;
  if (launchEffect.IsSceneTarget() && launchEffect.IsSceneCenter) {
    float x = 0;
    float y = 0;
    if (mapBattleScene != nullptr && mapBattleScene->MapData() != nullptr) {
      x = mapBattleScene->MapData()->CenterPos()->x;
      y = mapBattleScene->MapData()->CenterPos()->y;
    }
    float unusedAngle = 0;
    MapApplyFace(face, offsetX, x, unusedAngle, &node);
    const float z = launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body ? 0.0f : launchEffect.RealyOffsetZ;
    node.SetPosition({x, y, z});
    return;
  }
  if (renderBase == nullptr) return;
  float x = renderBase->X();
  float angle = renderBase->Direction() * kMapRadToDeg;
  // Particle effects stay unmirrored while the host keeps them so.
  MapApplyFace(face, offsetX, x, angle, IsParticleEffect(spellEffect) ? nullptr : &node);
  float z = 0;
  if (MapOwnDepthLayer(launchEffect.LaunchEffectLayer)) {
    z = launchEffect.RealyOffsetZ;
  } else if (launchEffect.LaunchEffectLayer == LaunchEffectLayer::Layer_Body) {
    z = BodyDepth(launchEffect, renderBase, spellEffect);
  }
  node.SetPosition({x, renderBase->Y() + launchEffect.OffsetY * ScaleOffsetXY, z});
  if (launchEffect.isSameUnitDirection) {
    if (Transform* own = MapNodeOf(spellEffect)) own->SetLocalEulerAngles({0, 0, angle});
  }
}

void MapBattleObject::SyncPosRenderSpellEffect(RenderSpellEffect* spellEffect) {
  if (spellEffect == nullptr || spellEffect->launchEffect == nullptr) return;
  RenderBase* bound = spellEffect->bindRender.Get();
  if (bound == nullptr || !bound->IsValid()) return;
  Transform* node = MapNodeOf(spellEffect);
  if (node == nullptr) return;
  const LaunchEffect& effect = *spellEffect->launchEffect;
  float x = bound->X();
  float angle = bound->Direction() * kMapRadToDeg;
  MapApplyFace(bound->Face(), effect.OffsetX * ScaleOffsetXY, x, angle, nullptr);
  node->SetPosition({x, bound->Y() + effect.OffsetY * ScaleOffsetXY, Depth(effect, bound->Z())});
  if (effect.isSameUnitDirection) node->SetLocalEulerAngles({0, 0, angle});
}

void MapBattleObject::SyncPosBoneObject(BoneEffectObject* boneObject) {
  if (boneObject == nullptr || boneObject->launchEffect == nullptr) return;
  const LaunchEffect& effect = *boneObject->launchEffect;
  Transform& node = boneObject->GetTransform();
  Vector3 pos = node.GetPosition();
  RenderBase* bound = boneObject->bindRender.Get();
  const FaceToEnum face = bound != nullptr ? bound->Face() : FaceToEnum::Right;
  float unusedAngle = 0;
  MapApplyFace(face, effect.OffsetX * ScaleOffsetXY, pos.x, unusedAngle, &node);
  node.SetPosition({pos.x, pos.y + effect.OffsetY * ScaleOffsetXY, Depth(effect, bound != nullptr ? bound->Z() : 0)});
}

void MapBattleObject::SetEffectPosByPos(SceneObject& object, const LaunchEffect& launchEffect,
                                        RenderSpellEffect* /*spellEffect*/, float x, float y) {
  if (!launchEffect.IsSceneTarget()) return;
  const float z = MapOwnDepthLayer(launchEffect.LaunchEffectLayer) ? launchEffect.RealyOffsetZ : 0.0f;
  object.GetTransform().SetPosition({x, y + launchEffect.OffsetY * ScaleOffsetXY, z});
}

void MapBattleObject::SetEffectScale(RenderSpellEffect* spellEffect, const LaunchEffect& launchEffect) {
  Transform* node = MapNodeOf(spellEffect);
  if (node == nullptr) return;
  const Vector3 s = node->GetLocalScale();
  const float f = spellEffect->face;
  const float k = launchEffect.ScaleToBodySize > 0 ? launchEffect.ScaleToBodySize * ScaleObject * 4 * 0.5f
                                                   : ScaleObject * 4;
  node->SetLocalScale({s.x * f * k, s.y * k, s.z * k});
}

void MapBattleObject::SetLinkEffectPos(const LaunchEffect& launchEffect, BaseRenderUnit* targetUnit,
                                       RenderSpellEffect* spellEffect) {
  Transform* node = MapNodeOf(spellEffect);
  if (node == nullptr || targetUnit == nullptr) return;
  const Vector3 at = targetUnit->GetTransform().GetPosition();
  // This view lifts the link by RealyOffsetZ, not by OffsetY.
  node->SetPosition(
      {at.x + launchEffect.OffsetX * ScaleOffsetXY, at.y + launchEffect.RealyOffsetZ * ScaleOffsetXY, at.z});
  const float s = ScaleObject * launchEffect.ScaleToBodySize;
  node->SetLocalScale({s, s, s});
}

Vector3 MapBattleObject::GetLinkTargetUnitPos(BaseRenderUnit* targetUnit, const LaunchEffect& launchEffect) {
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

void MapBattleObject::SetLinkLineWidth(Platform::Engine::LineRenderer* lineRenderer, const LaunchEffect& launchEffect) {
  if (lineRenderer == nullptr) return;
  lineRenderer->SetStartWidth(launchEffect.LineWidth * ScaleOffsetXY);
  lineRenderer->SetEndWidth(launchEffect.LineWidth * ScaleOffsetXY);
}

void MapBattleObject::SyncUnitFlyWordPos(BaseRenderUnit* unit, Platform::Engine::Transform* transFlyWord,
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
