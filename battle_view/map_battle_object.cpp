/*
 * Shows a battle that takes place on a tile map. Load drives the start: it waits for the battle
 * play, takes the scene and map name from it, loads the map and has the scene component draw it
 * before reporting ready. The loaded data in valueRes then serves depth lookups and drop rewards.
 * Much of the rest passes the base view's calls on to shared helpers, or supplies the rules and
 * types in which this view differs.
 */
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
#include "battle_view/battle_map_scene_object.h"
#include "battle_view/map_render_spell.h"
#include "battle_view/map_render_unit.h"
#include "battle_view/signal_slot.h"
#include "battle_view/unit_de.h"
#include "frame/lua_script.h"
#include "game_utils/fun.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_marshal.h"

void MapBattleObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapBattleObject, BaseBattleObject>("MapBattleObject", "Game.Battle.MapBattleObject");
}

void MapBattleObject::ResetForTests() {
  // These settings are static, so a value changed by one test would otherwise carry over into the
  // next.
  ScaleOffsetZ = 0.1f;
  ScaleOffsetXY = 0.05f;
  ScaleObject = 0.08f;
  FilePath = "GameMap/{0}";
}

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

constexpr double kMapRewardBaseScale = 0.03;

}  // namespace

MapBattleObject::MapBattleObject() = default;
MapBattleObject::~MapBattleObject() = default;

HalvoCommon::HalvoSceneProp* MapBattleObject::SceneProp() const {
  // Null until TakeZoneScene has found a map scene, and also when the play runs another kind of
  // scene.
  return mapBattleScene != nullptr ? mapBattleScene->SceneProp().get() : nullptr;
}

MapBasicData* MapBattleObject::BasicData() const {
  return valueRes != nullptr ? valueRes->basicData.get() : nullptr;
}

// ---------------------------------------------------------------- life

void MapBattleObject::OnAwake() {
  // Gives the view a resource object from the start; LoadMapData later replaces it with the loaded
  // one.
  valueRes = std::make_shared<MapValueRes>();
  sceneTrans = GetTransform().Find("Scene");
  // Without a "Scene" child the handle stays empty, which is why the uses of sceneObject test it
  // first.
  if (Transform* scene = sceneTrans.Get()) sceneObject = scene->GetSceneObject().AddComponent<BattleMapSceneObject>();
  FindViewNodes();
}

void MapBattleObject::OnInitParam() {
  Platform::Engine::Camera* camera = BattleMain::BattleCameraComp.Get();
  if (camera == nullptr) return;
  // The size is set even when there is no scene component; the camera is moved just when there is
  // one to centre on.
  camera->SetOrthographicSize(1.6f);
  if (BattleMapSceneObject* scene = sceneObject.Get())
    camera->GetTransform().SetLocalPosition({scene->CenterX, scene->CenterY, 0});
}

Platform::Engine::Routine MapBattleObject::Load(std::function<void()> loadReadyAction) {
  // The steps run strictly in turn: the map data must be in before the scene can take it.
  co_await LoadFlyWords();
  co_await LoadMapData();
  BattleMapSceneObject* scene = sceneObject.Get();
  if (valueRes == nullptr || valueRes->basicData == nullptr || valueRes->viewData == nullptr) {
    // The battle still runs and ends, drawn without tiles, rather than
    // waiting forever for a view that cannot get ready.
    Fun::LogErr("MapBattleObject no battle map: " + mMapFileName);
    // The load callback stores whatever it was given, null included, so an empty resource object
    // takes its place.
    if (valueRes == nullptr) valueRes = std::make_shared<MapValueRes>();
  } else if (scene != nullptr) {
    // Comes before OnInitParam, which reads the scene's centre, so the camera is placed with the
    // map data already handed over.
    scene->SetMapData(this, valueRes->basicData, valueRes->viewData);
    OnInitParam();
    // Awaited, so that the ready action below does not run before ShowMap has finished.
    co_await scene->ShowMap();
  } else {
    OnInitParam();
  }
  // Reached from all three branches, so a failed map load still reports ready.
  if (loadReadyAction) loadReadyAction();
}

bool MapBattleObject::TakeZoneScene() {
  // False means "not yet": LoadMapData asks again on the next frame until the battle play exists.
  if (battlePlay == nullptr || battlePlay->HalvoBattlePlay() == nullptr) return false;
  // Gives null for a scene of another type, in which case the map name comes from the play.
  mapBattleScene = dynamic_cast<HalvoCommon::MapBattleScene*>(battlePlay->HalvoBattlePlay()->Scene());
  if (HalvoCommon::HalvoSceneProp* prop = SceneProp()) {
    mMapFileName = std::string(prop->MapFileName.view());
  } else {
    // The play is pooled under the same name the scene's properties give.
    mMapFileName = std::string(battlePlay->MapFileName().view());
  }
  // True even without a map scene, since the name is known by then and waiting longer would not
  // change the scene's type.
  return true;
}

Platform::Engine::Routine MapBattleObject::LoadMapData() {
  // Lives in this routine's frame and is written by the callback through a reference, so the
  // routine must not end before the callback has run. The closing wait loop sees to that, whether
  // the callback comes during the load or some frames later.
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

void MapBattleObject::SetVisible(bool visible) { SetVisibleUnderMapRoot(visible); }

void MapBattleObject::Show() { ShowOnMapRoot(); }

// ---------------------------------------------------------------- registry

BaseRenderUnit* MapBattleObject::CreateRenderUnit(Platform::Engine::Transform* parent) {
  Handle<SceneObject> object = LoadRenderUnitObject(parent, RenderUnitPath);
  if (!object) return nullptr;
  Handle<MapRenderUnit> unit = object->GetComponent<MapRenderUnit>();
  // An object that already carries the component keeps it; adding a second one would give the unit
  // two.
  if (!unit) unit = object->AddComponent<MapRenderUnit>();
  return unit.Get();
}

void MapBattleObject::AppendRenderUnit(const std::shared_ptr<UnitDE>& unitDE) { AddRenderUnit(unitDE); }

std::shared_ptr<SpellDE> MapBattleObject::AppendRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  return MapRenderSpell::Show(zoneSpell, TransUnits, this);
}

void MapBattleObject::RemoveRenderSpell(CommonAIClient::ZoneSpell& zoneSpell) {
  // The removal is raised as a signal for the spell, so this view does not look the render spell
  // up itself.
  SignalSlot::ExcSpellRemove(zoneSpell);
}

float MapBattleObject::GetZ(float posX, float posY) const {
  const MapBasicData* basic = BasicData();
  // Before a map is loaded, or after a failed load, the depth is 0.
  if (basic == nullptr) return 0;
  const int32_t i = basic->PosToGridIndex(posX, posY);
  return static_cast<float>(basic->Z(i, i));
}

// ---------------------------------------------------------------- step, shake, feature

void MapBattleObject::UpdateByCoroutine(int32_t intervalMS, int32_t delayMS) {
  UpdateByCoroutineOnMap(intervalMS, delayMS);
}

void MapBattleObject::StartShake(int32_t time, float power) { ShakeNodes(time, power); }

void MapBattleObject::StartFeature(BaseRenderUnit* unit, int32_t darkTime, int32_t featureSkillID) {
  RunFeatureShow(unit, darkTime, featureSkillID);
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
    // Entries whose object is gone or that have no unit data yet are passed over, not treated as
    // the end of the list.
    if (unit == nullptr || unit->UnitDE() == nullptr) continue;
    const auto sync = unit->UnitDE()->SyncInfo();
    // The first unit with this index gets the reward and ends the search; if none has it, nothing
    // is shown.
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
  // A random whole number of steps, each `dis` long. With radius 3 and dis 0.5 the target lies at
  // most 1.5 from the unit on this axis; the Y axis is drawn separately, so the targets fill a
  // square, not a circle.
  const float offsetX = static_cast<float>(Fun::RandomRange(-radius, radius)) * dis;
  const float offsetY = static_cast<float>(Fun::RandomRange(-radius, radius)) * dis;
  // Copied now, as are the offsets, so the callback does not need the unit, which may be gone when
  // the object arrives.
  const Vector3 pos = unit->GetTransform().GetPosition();
  // The shared pointer keeps this map's data alive for the callback even if valueRes is replaced
  // in the meantime.
  std::shared_ptr<MapBasicData> basic = valueRes != nullptr ? valueRes->basicData : nullptr;
  GetRewardObj([this, basic, pos, offsetX, offsetY, itemCid, quality](Handle<SceneObject> obj) {
    if (!obj) return;
    // Added before the script is looked for, so an object without a script is still tracked and
    // counted.
    showRewards.push_back(obj);
    LuaScript* script = obj->GetComponent<LuaScript>().Get();
    if (script == nullptr) return;
    const LuaScript::LuaRef& table = script->Table();
    if (table.IsValid()) {
      // The push is just a way to reach the lua_State. The map data is then pushed, kept as a
      // reference and popped, which leaves the stack as it was.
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
    // Counts this reward too, so the first one gets 1 and the third gets 3 as long as the list is
    // not emptied.
    script->setParam("DropCount", CommonLang::Dyn(static_cast<int32_t>(showRewards.size())));
    try {
      // Raised last, because the handler reads the parameters set above. If it throws, the object
      // stays in showRewards.
      script->DoLuaEvent(LuaEventEnum::Refresh);
    } catch (const std::exception& e) {
      Fun::LogErr(std::string("MapBattleObject drop reward Refresh failed: ") + e.what());
    }
  });
}

// ---------------------------------------------------------------- placement

BaseBattleObject::PlacementRules MapBattleObject::Placement() const {
  PlacementRules rules;
  // Read from the static settings on each call, so a changed value shows up the next time the
  // rules are asked for.
  rules.offsetXY = ScaleOffsetXY;
  rules.offsetZ = ScaleOffsetZ;
  rules.objectScale = ScaleObject;
  // Nearer cells draw nearer.
  rules.bodyDepthDivisor = -100000;
  // This view lifts a link by RealyOffsetZ, not by OffsetY.
  rules.linkLiftByRealyOffsetZ = true;
  rules.boneLeftUnlessRight = false;
  return rules;
}

bool MapBattleObject::SceneCentre(float& x, float& y) const {
  // On false x and y are left untouched, so the caller must test the result before using them.
  if (mapBattleScene == nullptr || mapBattleScene->MapData() == nullptr) return false;
  x = mapBattleScene->MapData()->CenterPos()->x;
  y = mapBattleScene->MapData()->CenterPos()->y;
  return true;
}

BaseRenderSpell* MapBattleObject::AsOwnRenderSpell(RenderBase* renderBase) const {
  // Null for a null argument or for a render object of another kind.
  return dynamic_cast<MapRenderSpell*>(renderBase);
}
