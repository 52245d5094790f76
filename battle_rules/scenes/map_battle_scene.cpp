/*
 * Runs a battle on a tiled map from set-up to game over. Bind attaches the scale, action handler,
 * map factory and base info. The init step then installs the border, loads script and map through
 * baseInfo, and lets AfterBaseInfo join border and map, in that order. From there StageUpdate
 * drives the state from Formate through Wait, PlayIPE and Guard to GameOver. Geometry and target
 * questions are answered from the loaded map, the border and the two stations. Scenes are reused
 * through Get and Put, so what Disposing releases must be set again by Set.
 */
#include "battle_rules/scenes/map_battle_scene.h"

#include <algorithm>
#include <cstdlib>

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/maps/battle_map_data.h"
#include "battle_rules/maps/battle_map_route.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_sync_unit_info.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/halvo_battle_actions.h"
#include "battle_rules/scenes/halvo_map_factory.h"
#include "battle_rules/scenes/halvo_scene_buff.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/i_map_factory.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/map_battle_scene_base_info.h"
#include "battle_rules/scenes/map_battle_unit.h"
#include "battle_rules/scenes/map_scene_bord.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/type_case_cache.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using HalvoMapBattle::BattleMapData;
namespace Zone = CommonAI::Zone;
using CastTarget = Zone::SkillTemplate::CastTarget;

CL_TYPE(MapBattleScene, "HalvoCommon.MapBattleScene", HalvoBaseScene) {
  using S = MapBattleScene;
  t.PropertyFn<float>(
      "ScaleConfig", [](const S& s) { return s.ScaleConfig(); }, [](S& s, float v) { s.ScaleConfig(v); });
  t.PropertyFn<int32_t>(
      "passMS", [](const S& s) { return s.PassMS(); }, [](S& s, int32_t v) { s.PassMS(v); });
  t.Property("BattleMS", &S::BattleMS);
  t.Method("ToPosition", &S::ToPosition);
  t.Method("PosX", &S::PosX);
  t.Method("PosY", &S::PosY);
  // The lambda's own reference keeps the unit alive during the search, because FindRouteSync takes
  // only a raw pointer.
  t.MethodFn("FindRouteSync", [](S& s, Ref<HalvoUnit> unit, Ref<Vector2> start, Ref<Vector2> final) {
    return s.FindRouteSync(unit.get(), std::move(start), std::move(final));
  });
}

namespace {

// MapData returns a reference, so its null answer must be an object that outlives the call; the
// function-local static provides it.
const Ref<BattleMapData>& NoMap() {
  static const Ref<BattleMapData> none;
  return none;
}

}  // namespace

MapBattleScene::MapBattleScene(Zone::TemplateManager* templates, Zone::Instance::InstanceZoneListener* listener,
                               const Ref<Zone::ZoneEditor::SceneData>& data, int32_t randomSeed)
    : HalvoBaseScene(templates, listener, data, 1, randomSeed) {
  // Binding reads the scene data at once, so data must not be null here or in Set.
  Bind(*data);
}

MapBattleScene::~MapBattleScene() {
  // Disposing clears both members, so these two lines act only on a scene that still holds them
  // when it is destroyed.
  if (baseInfo != nullptr) MapBattleSceneBaseInfo::Put(baseInfo);
  if (mapFactory != nullptr) mapFactory->Destroy();
}

// Shared by the constructor and by Set, so it must cope with a scene that already holds a factory
// or base info from an earlier use.
void MapBattleScene::Bind(const Zone::ZoneEditor::SceneData& data) {
  scaleConfig = data.LogicCoordinateDimensionSize;
  // A second subscription would handle every action twice. The flag is cleared only in Disposing,
  // where the handlers are dropped too.
  if (!actionsSubscribed) {
    OnHandleAction().Add([this](Zone::Instance::InstanceZone&, Zone::Action& act) {
      HalvoBattleActions::Handle(*this, act);
    });
    actionsSubscribed = true;
  }
  if (mapFactory != nullptr) mapFactory->Destroy();
  HalvoMapFactory* factory = HalvoMapFactory::Instance();
  // With no factory instance the scene is still built, but the map load during set-up then throws.
  mapFactory = factory != nullptr ? factory->CreateMapFactory() : nullptr;
  // The old base info goes back to the pool before another is taken, so its script and map state
  // is reset and not carried into the next battle.
  if (baseInfo != nullptr) MapBattleSceneBaseInfo::Put(baseInfo);
  baseInfo = MapBattleSceneBaseInfo::Get(this);
}

// Hands out a pooled scene if there is one. Both paths end up bound to the given data with a space
// division of 1.
Ref<MapBattleScene> MapBattleScene::Get(Zone::TemplateManager* templates,
                                        Zone::Instance::InstanceZoneListener* listener,
                                        const Ref<Zone::ZoneEditor::SceneData>& data, int32_t randomSeed) {
  Ref<MapBattleScene> scene = IdlePool<MapBattleScene>().Take();
  if (scene == nullptr) return New<MapBattleScene>(templates, listener, data, randomSeed);
  scene->ResetDesposed();
  scene->Set(templates, listener, data, 1, randomSeed);
  return scene;
}

void MapBattleScene::Put(const Ref<MapBattleScene>& scene) {
  if (scene == nullptr) return;
  // Disposal comes before the pool gets the scene: once it is in there, another thread may take
  // it.
  scene->Dispose();
  IdlePool<MapBattleScene>().Give(scene);
}

// The space division argument is ignored and 1 is passed on, as in the constructor. Stage fields
// of this class are reset here because a pooled scene keeps the values of its last battle.
void MapBattleScene::Set(Zone::TemplateManager* templates, Zone::Instance::InstanceZoneListener* listener,
                         const Ref<Zone::ZoneEditor::SceneData>& data, int32_t, int32_t randomSeed) {
  Bind(*data);
  HalvoBaseScene::Set(templates, listener, data, 1, randomSeed);
  isAllFormateReady = false;
  waitTimeMS = 0;
  passMS = 0;
}

// Gives the border and base info back to their pools and destroys the factory. The members are
// nulled afterwards so that neither the destructor nor a later Bind releases them again.
void MapBattleScene::Disposing() {
  MapSceneBord::PutMapSceneBord(mapSceneBord);
  if (mapFactory != nullptr) mapFactory->Destroy();
  MapBattleSceneBaseInfo::Put(baseInfo);
  mapSceneBord = nullptr;
  // This points to the same border as mapSceneBord, so it has to go as well or it would refer to a
  // pooled object.
  sceneBorder = nullptr;
  mapFactory = nullptr;
  baseInfo = nullptr;
  HalvoBaseScene::Disposing();
  // The disposal dropped the zone's handlers; Set subscribes again.
  actionsSubscribed = false;
}

// Lets code that only knows the zone convert configured lengths. With the default of 0.03 a
// configured length of 100 becomes 3 map units; a zone of another kind gets that default.
float MapBattleScene::ScaleOf(const Zone::Instance::InstanceZone& zone) {
  const auto* scene = Zone::Instance::CachedCast<const MapBattleScene>(&zone);
  return scene != nullptr ? scene->scaleConfig : DefaultScaleConfig;
}

const Ref<BattleMapData>& MapBattleScene::MapData() const {
  return baseInfo != nullptr ? baseInfo->MapData() : NoMap();
}

// --- Set-up ---

void MapBattleScene::InstallBorder() {
  // An installed border is kept, so repeating the set-up does not take a second one from the pool.
  if (mapSceneBord == nullptr) mapSceneBord = MapSceneBord::GetMapSceneBord(this);
  sceneBorder = mapSceneBord;
}

// Guard asks the script for the battle's end on every tick, so a script without that function has
// to fail during set-up and not in the middle of a battle.
void MapBattleScene::CheckFinishFunction() { RequireFinishFunction(*baseInfo); }

// Common end of both set-up paths. It needs the script loaded and the border installed; the
// script's expand step comes last so that it finds both ready.
void MapBattleScene::AfterBaseInfo() {
  CheckFinishFunction();
  // The handlers read the map when they are called, not now, and they capture this scene, so they
  // are valid only while it lives.
  sceneBorder->RegistHandler([this](int32_t col, int32_t row) { return PosX(col, row); },
                             [this](int32_t col, int32_t row) { return PosY(col, row); });
  baseInfo->Lua_InitExpandInfo();
}

void MapBattleScene::OnInitScene(std::shared_ptr<ILuaState> state) {
  HalvoBaseScene::OnInitScene(std::move(state));
  InstallBorder();
  baseInfo->InitBaseInfo();
  AfterBaseInfo();
}

// Same steps as OnInitScene. Each yielded routine must finish before the next step, since the
// border and the finish check build on the one before; keep both versions in line.
CommonLang::CoRoutine MapBattleScene::OnInitSceneAsync(std::shared_ptr<ILuaState> state) {
  co_yield HalvoBaseScene::OnInitSceneAsync(std::move(state));
  InstallBorder();
  co_yield baseInfo->InitBaseInfoAsync();
  AfterBaseInfo();
}

void MapBattleScene::StartBattle(bool first) {
  HalvoBaseScene::StartBattle(first);
  // The script's start function runs before the stage becomes Formate, so units it places are
  // there when the first Formate tick looks for them.
  baseInfo->Lua_SceneStart();
  ChangeToFormateState();
}

CommonLang::CoRoutine MapBattleScene::AddBattleFormateUnits(bool first) {
  co_yield HalvoBaseScene::AddBattleFormateUnits(first);
  baseInfo->Lua_SceneStart();
  ChangeToFormateState();
}

// The script decides where the unit stands; a false answer means it could not be placed and is
// reported through FailJoin.
void MapBattleScene::AddFormateUnit(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->Lua_UnitJoin(JoinTemplate(*view), view, force)) FailJoin("UnitJoin");
}

void MapBattleScene::AddFormatePet(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->Lua_PetJoin(JoinTemplate(*view), view, force)) FailJoin("UnitJoin");
}

void MapBattleScene::AddFormateTrigger(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->LuaTriggerJoin(JoinTemplate(*view), view, force)) FailJoin("TriggerJoin");
}

// --- Geometry ---

Ref<Vector2> MapBattleScene::ToPosition(int32_t col, int32_t row) {
  return baseInfo != nullptr ? baseInfo->ToPosition(col, row) : nullptr;
}

// Columns run right and down, rows left and down, as on a diamond grid. With viewTiledHW 32,
// column 5 and row 2 give 160 - 64 = 96. The cell is not checked against the map's size, and
// without a map the answer is 0.
float MapBattleScene::PosX(int32_t col, int32_t row) const {
  const BattleMapData* map = MapData().get();
  return map != nullptr ? map->viewTiledHW * static_cast<float>(col) - map->viewTiledHW * static_cast<float>(row)
                        : 0.0f;
}

// Y falls as either index grows: with viewTiledHH 16, column 5 and row 2 give -(80 + 32) = -112.
float MapBattleScene::PosY(int32_t col, int32_t row) const {
  const BattleMapData* map = MapData().get();
  return map != nullptr
             ? -(map->viewTiledHH * static_cast<float>(col) + map->viewTiledHH * static_cast<float>(row))
             : 0.0f;
}

// Moves pos in place. The range is a configured length, so it is scaled first: range 100 at scale
// 0.03 and direction 0 adds 3 to x and nothing to y.
void MapBattleScene::GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction, float range) {
  const float d = range * scaleConfig;
  pos.x += static_cast<float>(CommonLang::MathCos(direction)) * d;
  pos.y += static_cast<float>(CommonLang::MathSin(direction)) * d;
}

float MapBattleScene::CollidesSceneBorder(const CommonLang::TVector2& pos, float distance, float direction,
                                          float& dx, float& dy) {
  // With no border the flight keeps its direction, and dx and dy stay as the caller set them.
  if (mapSceneBord == nullptr) return direction;
  return mapSceneBord->Collides(Vector2(pos.x, pos.y), distance, direction, dx, dy);
}

bool MapBattleScene::IsInSceneBorder(const CommonLang::TVector2& pos) {
  // The border's "beyond a side" answer is passed on as it is; kept for
  // result parity.
  return mapSceneBord != nullptr && mapSceneBord->IsInSceneBorder(Vector2(pos.x, pos.y));
}

// Puts a started unit back at the point its border check returned. The checks stop at the first
// side that reports a hit, so one call corrects against one side only, in the order top, bottom,
// left, right.
void MapBattleScene::CheckBorder(HalvoUnit& unit) {
  if (!unit.IsStart || mapSceneBord == nullptr) return;
  const MapSceneBord& b = *mapSceneBord;
  float x = 0;
  float y = 0;
  const float ux = unit.X();
  const float uy = unit.Y();
  if (b.CheckTopLine(ux, uy, x, y) || b.CheckBottomLine(ux, uy, x, y) || b.CheckLeftLine(ux, uy, x, y) ||
      b.CheckRightLine(ux, uy, x, y))
    unit.setPos(x, y, false);
}

Ref<Vector2> MapBattleScene::GetRandomScenePosInBorder() {
  return mapSceneBord != nullptr ? mapSceneBord->GetRandomScenePosInBorder() : nullptr;
}

Ref<Vector2> MapBattleScene::GetRandomScenePosInBorderSide() {
  return mapSceneBord != nullptr ? mapSceneBord->GetRandomScenePosInBorderSide() : nullptr;
}

// Nothing blocks on a battle map, so the whole step is taken and always counts as arrived.
Zone::Helper::AstarManhattan::TryMoveToMapBorderResult MapBattleScene::TryMoveToMapBorder(
    const Zone::Instance::InstanceZoneObject&, float& x, float& y, float dx, float dy) {
  x += dx;
  y += dy;
  return Zone::Helper::AstarManhattan::TryMoveToMapBorderResult::ARRIVE;
}

bool MapBattleScene::MoveToBlockMap(float, float, float, float, float& ox, float& oy) {
  ox = 0;
  oy = 0;
  return false;
}

// Searches on the calling thread and returns when done. A missing map, start or end gives null;
// mapUnit is handed to the task unchecked.
Ref<HalvoMapBattle::FindRouteResult> MapBattleScene::FindRouteSync(HalvoUnit* mapUnit, Ref<Vector2> startPoint,
                                                                   Ref<Vector2> finalPoint) {
  if (MapData() == nullptr || startPoint == nullptr || finalPoint == nullptr) return nullptr;
  auto task = New<HalvoMapBattle::FindRouteTask>(MapData(), mapUnit, std::move(startPoint), std::move(finalPoint));
  return task->Run();
}

// Walks from cell to cell with Bresenham's integer line method, both ends included, and adds to
// the list without clearing it. From cell (0,0) to (2,1) on a map 10 columns wide it adds 0, 1 and
// 12. Cells outside the map are not filtered out.
void MapBattleScene::GetCellsOnLine(float sx, float sy, float ex, float ey, CommonLang::List<int32_t>& cells) const {
  const BattleMapData* map = MapData().get();
  if (map == nullptr) return;
  int32_t col = map->PosToMapCol(sx, sy);
  int32_t row = map->PosToMapRow(sx, sy);
  const int32_t endCol = map->PosToMapCol(ex, ey);
  const int32_t endRow = map->PosToMapRow(ex, ey);
  // The differences are taken in 64 bits because two far-off cells can be further apart than an
  // int32_t holds.
  const int64_t dx = std::llabs(static_cast<int64_t>(endCol) - col);
  const int64_t dy = std::llabs(static_cast<int64_t>(endRow) - row);
  const int32_t stepCol = col < endCol ? 1 : -1;
  const int32_t stepRow = row < endRow ? 1 : -1;
  // A line from a far-off point would list billions of cells that are no
  // part of the map.
  if (std::max(dx, dy) > static_cast<int64_t>(map->MaxCols()) + map->MaxRows())
    throw CommonLang::ArgumentOutOfRangeException("ex", "GetCellsOnLine: the line reaches far beyond the map");
  // The error term tells which axis lags behind. In the example above it starts at 2 - 1 = 1; the
  // second step moves both column and row, which makes the diagonal move.
  int64_t err = dx - dy;
  const int32_t width = map->MaxCols();
  for (;;) {
    // A cell's index is its column plus its row times the map's width; the wrapping operations
    // keep an overflow defined.
    cells.Add(CommonLang::WrapAdd(col, CommonLang::WrapMul(row, width)));
    if (col == endCol && row == endRow) break;
    const int64_t e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      col += stepCol;
    }
    if (e2 < dx) {
      err += dx;
      row += stepRow;
    }
  }
}

// --- Target positions ---

Ref<Vector2> MapBattleScene::GetScenePosBySelectProp(Zone::Instance::InstanceUnit& unit,
                                                     const HalvoTargetSelectProp& selectProp) {
  if (!selectProp.IsTypeScenePos()) return nullptr;
  switch (selectProp.ScenePosType) {
    case ScenePosType::Center: {
      const BattleMapData* map = MapData().get();
      if (map == nullptr) return nullptr;
      // A copy is returned so that a caller changing its position does not shift the map's own
      // centre.
      if (selectProp.Radio == 0) return map->centerPos->CloneVector2();
      float x = 0;
      float y = 0;
      // The radius is a configured length and is scaled to map units before the draw.
      CommonLang::CMath::RandomPosInRound(*RandomN(), map->centerPos->x, map->centerPos->y,
                                          selectProp.Radio * scaleConfig, x, y);
      return New<Vector2>(x, y);
    }
    case ScenePosType::OurFormateIndex: {
      // Force 0 plays from the home station and force 1 from the visiting one, so the enemy case
      // below picks the opposite station.
      BattleStation* station = unit.Force() == 1 ? VisitStation() : HomeStation();
      return station != nullptr ? station->GetStationPos(selectProp.ScenePosSelectFormateIndex) : nullptr;
    }
    case ScenePosType::EnemyFormateIndex: {
      BattleStation* station = unit.Force() == 0 ? VisitStation() : HomeStation();
      return station != nullptr ? station->GetStationPos(selectProp.ScenePosSelectFormateIndex) : nullptr;
    }
    default:
      return nullptr;
  }
}

// Builds a list of count positions. Random positions are drawn anew for each entry, while a fixed
// position is looked up once and repeated. An unfit type, a count of zero or less, or a missing
// station gives null.
Ref<HalvoBaseScene::PositionList> MapBattleScene::GetMoreScenePos(Zone::Instance::InstanceUnit& unit,
                                                                  const HalvoTargetSelectProp& selectProp,
                                                                  int32_t count, Zone::ModeSelectTargetEnum) {
  if (!selectProp.IsTypeScenePos() || count <= 0) return nullptr;
  const ScenePosType type = selectProp.ScenePosType;
  BattleStation* side = nullptr;
  if (type == ScenePosType::OurFormateIndex) side = unit.Force() == 0 ? HomeStation() : VisitStation();
  if (type == ScenePosType::EnemyFormateIndex) side = unit.Force() == 0 ? VisitStation() : HomeStation();
  const bool byIndex = type == ScenePosType::OurFormateIndex || type == ScenePosType::EnemyFormateIndex;
  Ref<Vector2> one;
  if (selectProp.TarType == TargetType::RandomScenePos) {
    if (!byIndex || side == nullptr) return nullptr;
    auto list = New<PositionList>();
    for (int32_t i = 0; i < count; ++i) list->Add(side->GetRandomStationPos(*this));
    return list;
  }
  if (selectProp.TarType != TargetType::ScenePos) return nullptr;
  switch (type) {
    case ScenePosType::OurFormateCenter:
      // The home station whatever the unit's side; kept for result parity.
      if (HomeStation() == nullptr) return nullptr;
      one = HomeStation()->formationCenter;
      break;
    case ScenePosType::EnemyFormateCenter:
      if (VisitStation() == nullptr) return nullptr;
      one = VisitStation()->formationCenter;
      break;
    case ScenePosType::OurFormateIndex:
    case ScenePosType::EnemyFormateIndex:
      if (side == nullptr) return nullptr;
      one = side->GetStationPos(selectProp.ScenePosSelectFormateIndex);
      break;
    default:
      return nullptr;
  }
  auto list = New<PositionList>();
  // All entries refer to the same vector, so a change made through one shows in all of them.
  for (int32_t i = 0; i < count; ++i) list->Add(one);
  return list;
}

// --- Attack rule ---

bool MapBattleScene::IsAttackable(Zone::Instance::InstanceUnit& src, Zone::Instance::InstanceUnit* target,
                                  CastTarget expectTarget, Zone::Helper::AttackReason,
                                  Zone::ITemplateData*) {
  // A null target also fails its cast and so ends as not attackable.
  auto* from = dynamic_cast<MapBattleUnit*>(&src);
  auto* to = dynamic_cast<MapBattleUnit*>(target);
  if (from == nullptr || to == nullptr) return false;
  if (!to->IsActive() || !to->IsVisible()) return false;
  // Aiming at oneself is settled before the hate system is asked; all other targets need its
  // consent, even for EveryOne.
  if (expectTarget == CastTarget::Self && from == to) return true;
  if (from->HateSystem == nullptr || !from->HateSystem->CanAttackable(*to, expectTarget)) return false;
  if (expectTarget == CastTarget::EveryOne) return true;
  return IsCastTargetOf(*from, *to, expectTarget);
}

// --- Frames and stages ---

void MapBattleScene::StageUpdate(int32_t intervalMS) {
  // At most one stage change happens per tick, and the new stage does its first work on the next
  // one.
  switch (state) {
    case StageState::Formate: {
      isAllFormateReady = true;
      const auto units = GameUnits();
      for (const auto& u : units)
        if (dynamic_cast<MapBattleUnit*>(u.get()) != nullptr) isAllFormateReady = IsFormateReady(*u) && isAllFormateReady;
      if (!isAllFormateReady) return;
      // From here all units are ready. Each unit gets its hate system first, then the list of
      // units to fill it, and only then starts.
      isCheckBounds = true;
      const auto all = GetAllUnits();
      for (const auto& u : units) {
        if (auto* m = dynamic_cast<MapBattleUnit*>(u.get())) m->EnsureHateSystem();
        if (u->HateSystem != nullptr && all != nullptr) u->HateSystem->AddUnits(*all);
        u->BattleStart();
      }
      ChangeToWaitState();
      return;
    }
    case StageState::Wait:
      // Counts whole ticks: with UnitWaitToGuardMS at 1000 and ticks of 300, the stage changes on
      // the fourth tick, at 1200.
      waitTimeMS += intervalMS;
      if (prop != nullptr && waitTimeMS >= prop->UnitWaitToGuardMS) ChangeToPlayIPEState();
      return;
    case StageState::PlayIPE: {
      bool done = true;
      // The call stands left of the && so that each unit is refreshed even when an earlier one is
      // not done.
      for (const auto& u : GameUnits()) done = u->RefreshIPESkillAction() && done;
      if (done) ChangeToGuardState();
      return;
    }
    case StageState::Guard:
      // passMS grows only in Guard, so relief units are timed by fighting time and not by the
      // stages before it.
      passMS += intervalMS;
      UpdateReliefUnitEnterScene(passMS);
      if (baseInfo->HasLuaFuncTimeUpdate()) baseInfo->Lua_TimeUpdate(intervalMS, PassTimeMS() - startTime);
      // The finish check comes last, so it sees the relief units and script changes of this same
      // tick.
      if (baseInfo->Lua_CheckBattleFinish()) ChangeToGameOver();
      return;
    case StageState::GameOver:
      IsBattleOver = true;
      return;
    default:
      return;
  }
}

void MapBattleScene::ChangeToFormateState() {
  state = StageState::Formate;
  SendStageEvent();
}

void MapBattleScene::ChangeToWaitState() {
  state = StageState::Wait;
  // The member is shared by all waits of this scene, so it must start from zero here.
  waitTimeMS = 0;
  for (const auto& u : GameUnits())
    if (dynamic_cast<MapBattleUnit*>(u.get()) != nullptr) u->Wait();
}

void MapBattleScene::ChangeToPlayIPEState() {
  state = StageState::PlayIPE;
  for (const auto& u : GameUnits()) u->ChangeToPlayIPESkill();
}

void MapBattleScene::ChangeToGuardState() {
  state = StageState::Guard;
  // Works on a copy, from last to first, so a buff that changes the scene's list in OnBegin does
  // not disturb the loop.
  const auto buffs = allSceneBuffs;
  for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnBegin();
  const auto units = GameUnits();
  // Every unit is started before the first one goes on guard, so none acts against a unit that has
  // not started.
  for (const auto& u : units) u->BattleStart();
  for (const auto& u : units) u->ChangeToStateGuard();
  // BattleMS and the script's time count from here; it is set before the event so that a listener
  // already reads the new start.
  startTime = PassTimeMS();
  SendStageEvent();
}

// Sets the stage first, then stops the units and clears the spells before telling listeners.
// IsBattleOver turns true only on the next StageUpdate.
void MapBattleScene::ChangeToGameOver() {
  state = StageState::GameOver;
  for (const auto& u : GameUnits()) u->ChangeToGameOver();
  ClearAllSpell();
  SendGameOverEvent();
}

// The flag makes repeated calls harmless. Summoned units are killed before the game-over step
// unless SummonIsValidUnit lets them count.
void MapBattleScene::TimeOut() {
  if (isDealTimeout) return;
  isDealTimeout = true;
  if (prop == nullptr || !prop->SummonIsValidUnit) {
    for (const auto& u : GameUnits())
      if (dynamic_cast<MapBattleUnit*>(u.get()) != nullptr && u->SyncProp != nullptr && u->SyncProp->IsSummon)
        u->kill(nullptr, true, nullptr);
  }
  ChangeToGameOver();
}

// Answers true at once but also puts the unit into waiting, so calling it is not a mere query.
bool MapBattleScene::IsFormateReady(HalvoUnit& unit) {
  unit.Wait();
  return true;
}

}  // namespace HalvoCommon
