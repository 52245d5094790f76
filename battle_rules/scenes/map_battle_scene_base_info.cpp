/*
 * Loads the script and the battle map for a map battle scene and then answers cell positions from
 * that map. Set-up comes in a blocking and a coroutine form; both leave mapData filled or throw.
 * Objects are pooled: Get binds one to a scene, and Put clears it before it goes back. The ring of
 * points around a unit is worked out from the unit alone and needs no map.
 */
#include "battle_rules/scenes/map_battle_scene_base_info.h"

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/i_map_factory.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/ten_thousandths.h"

namespace HalvoCommon {

using CommonLang::Ref;
using CommonLang::Vector::Vector2;

namespace {

// A coordinate in ten-thousandths, held in a float.
float Fixed(float v) { return static_cast<float>(ToTenThousandths(v)); }

}  // namespace

MapBattleSceneBaseInfo::MapBattleSceneBaseInfo(HalvoBaseScene* scene) : SceneBaseInfo(scene) {
  // Null when the scene is of another kind; set-up then loads the script but no map.
  battleScene = dynamic_cast<MapBattleScene*>(scene);
}

std::shared_ptr<MapBattleSceneBaseInfo> MapBattleSceneBaseInfo::Get(HalvoBaseScene* scene) {
  std::shared_ptr<MapBattleSceneBaseInfo> info = IdlePool<MapBattleSceneBaseInfo>().Take();
  if (info == nullptr) return std::make_shared<MapBattleSceneBaseInfo>(scene);
  info->Set(scene);
  return info;
}

// The reset comes first, so that a pooled object holds on to neither its last scene nor its last
// map.
void MapBattleSceneBaseInfo::Put(const std::shared_ptr<MapBattleSceneBaseInfo>& info) {
  if (info == nullptr) return;
  info->Reset();
  IdlePool<MapBattleSceneBaseInfo>().Give(info);
}

void MapBattleSceneBaseInfo::Set(HalvoBaseScene* scene) {
  SceneBaseInfo::Set(scene);
  battleScene = dynamic_cast<MapBattleScene*>(scene);
}

void MapBattleSceneBaseInfo::Reset() {
  SceneBaseInfo::Reset();
  battleScene = nullptr;
  mapData = nullptr;
}

std::string MapBattleSceneBaseInfo::MapFileName() const {
  const auto& prop = baseScene != nullptr ? baseScene->Prop() : nullptr;
  return prop != nullptr ? prop->MapFileName.str() : std::string();
}

// Does not return. Callers rely on that and use the factory or map right after the call without
// another check.
void MapBattleSceneBaseInfo::FailMapLoad(const std::string& name) const {
  DebugLog::ErrorFormat("加载地图{0}出错!", name);
  // Nothing of a map battle works without its map: stop the set-up here.
  throw CommonLang::InvalidOperationException("加载地图" + name + "出错!");
}

// The script is loaded before the map, the same order as in the coroutine form.
void MapBattleSceneBaseInfo::InitBaseInfo() {
  LoadLua();
  if (battleScene != nullptr) LoadMap();
}

void MapBattleSceneBaseInfo::LoadMap() {
  const std::string name = MapFileName();
  IMapFactory* factory = battleScene != nullptr ? battleScene->MapFactory() : nullptr;
  // A missing factory and a failed load both end as a null map and so share one error path.
  mapData = factory != nullptr ? factory->LoadMapData(name) : nullptr;
  if (mapData == nullptr) FailMapLoad(name);
}

CommonLang::CoRoutine MapBattleSceneBaseInfo::InitBaseInfoAsync() {
  co_yield SceneBaseInfo::InitBaseInfoAsync();
  if (battleScene == nullptr) co_return;
  const std::string name = MapFileName();
  IMapFactory* factory = battleScene->MapFactory();
  if (factory == nullptr) FailMapLoad(name);
  bool loadError = false;
  Ref<HalvoMapBattle::BattleMapData> loaded;
  // The callback writes to locals of this coroutine, which stay valid while it is suspended. A
  // null map sets loadError, as otherwise the wait below could not tell a failed load from an
  // unfinished one.
  auto routine = factory->LoadMapDataAsync(name, [&](Ref<HalvoMapBattle::BattleMapData> map) {
    loaded = std::move(map);
    if (loaded == nullptr) loadError = true;
  });
  // The routine may be null or end before the callback has run, so the loop after it waits for the
  // callback's answer.
  if (routine != nullptr) co_yield routine;
  while (loaded == nullptr && !loadError) co_yield 0;
  if (loadError) FailMapLoad(name);
  mapData = std::move(loaded);
}

Ref<Vector2> MapBattleSceneBaseInfo::ToPosition(int32_t col, int32_t row) const {
  return mapData != nullptr ? mapData->ToLogicPosition(col, row) : nullptr;
}

float MapBattleSceneBaseInfo::PosX(int32_t col, int32_t row) const {
  return mapData != nullptr ? mapData->MapPosX(col, row) : 0.0f;
}

float MapBattleSceneBaseInfo::PosY(int32_t col, int32_t row) const {
  return mapData != nullptr ? mapData->MapPosY(col, row) : 0.0f;
}

// Fills two fans of ClipCount + 1 points each, left fan first. With ClipCount 8 the left fan takes
// indexes 0 to 8 and the right one 9 to 17.
void MapBattleSceneBaseInfo::GetTargetAroundPos(const HalvoUnit& unit, AroundPoints& around,
                                                float aroundDis) const {
  const auto at = [&](float angle) {
    const float x = unit.X() + static_cast<float>(CommonLang::MathCos(angle)) * aroundDis;
    const float y = unit.Y() + static_cast<float>(CommonLang::MathSin(angle)) * aroundDis;
    // Points are stored in ten-thousandths, so x = 1.5 becomes 15000; compare them only with
    // values converted the same way.
    return Vector2(Fixed(x), Fixed(y));
  };
  // The angles accumulate in single precision; kept for result parity.
  float angle = LeftStartAngle;
  for (int32_t i = 0; i <= ClipCount; ++i) {
    around[static_cast<size_t>(i)] = at(angle);
    angle += StepAngle;
  }
  // The right fan has its own start and turns the other way, so the angle left over from the first
  // loop must not be carried on.
  angle = RightStartAngle;
  for (int32_t j = 0; j <= ClipCount; ++j) {
    around[static_cast<size_t>(ClipCount + 1 + j)] = at(angle);
    angle -= StepAngle;
  }
}

}  // namespace HalvoCommon
