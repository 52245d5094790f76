/*
 * Carries the parts of a battle scene that do not depend on the battle kind: pooled armies and
 * stations, frame order, script state, placing the first formations, random positions and
 * disposal. A battle starts by storing both formations in the armies and filling the switch; the
 * views are then walked, home side first, and handed to the derived scene's placing methods.
 * Placement reads the formations back from the armies, so they must be stored beforehand. The
 * random helpers draw from one source, so the number and order of draws affect later results.
 */
#include "battle_rules/scenes/halvo_base_scene.h"

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/scene_base_info.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/ten_thousandths.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/type_case_cache.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonLang::CoRoutine;
using CommonLang::New;
using CommonLang::Ref;

namespace {

// A snapshot of a view list (none for a missing list): placing a unit
// runs scripts, which must not disturb the walk.
std::vector<Ref<HalvoUnitView>> Views(const Ref<UnitViewList>& list) {
  // The copied references also keep each view alive until the walk ends, even if a script removes
  // it from the list.
  if (list == nullptr) return {};
  return {list->begin(), list->end()};
}

}  // namespace

// `data` is dereferenced for its properties and must not be null; `prop` may end up null, so code
// using it tests it first.
HalvoBaseScene::HalvoBaseScene(CommonAI::Zone::TemplateManager* templates,
                               CommonAI::Zone::Instance::InstanceZoneListener* listener,
                               const Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                               int32_t /*spaceDiv*/, int32_t randomSeed)
    : EditorScene(templates, listener, data, 1, randomSeed) {
  prop = std::dynamic_pointer_cast<HalvoSceneProp>(data->Properties);
  TakeArmiesAndStations();
}

HalvoBaseScene::~HalvoBaseScene() = default;

void HalvoBaseScene::Set(CommonAI::Zone::TemplateManager* templates,
                         CommonAI::Zone::Instance::InstanceZoneListener* listener,
                         const Ref<CommonAI::Zone::ZoneEditor::SceneData>& data,
                         int32_t /*spaceDiv*/, int32_t randomSeed) {
  EditorScene::Set(templates, listener, data, 1, randomSeed);
  prop = std::dynamic_pointer_cast<HalvoSceneProp>(data->Properties);
  // A scene set again without being disposed first gives its parts back.
  PutArmiesAndStations();
  // Must follow the put: taking first would overwrite the old parts, and the put would then hand
  // back the new ones.
  TakeArmiesAndStations();
}

// The stage machine runs last, so it judges the units as the engine's tick left them.
void HalvoBaseScene::Update(int32_t intervalMS) {
  AddFrame();
  EditorScene::Update(intervalMS);
  StageUpdate(intervalMS);
}

// Unlike Update, adds no frame itself.
void HalvoBaseScene::UpdateReport(int32_t intervalMS) {
  EditorScene::UpdateReport(intervalMS);
  StageUpdate(intervalMS);
}

void HalvoBaseScene::SendStageEvent() {
  // The event carries the state as it is now, so a stage change has to be stored before this call.
  if (!CloseQueueEvent()) queueEvent(CommonLang::New<HalvoStageEvent>(state));
}

// Each reference shares ownership with the zone's entry, so a unit in the snapshot outlives its
// removal from the zone during the caller's loop. Units of other types fail the cast and are left
// out.
std::vector<CommonLang::Ref<HalvoUnit>> HalvoBaseScene::GameUnits() {
  // Straight from the zone's list: a frame asks for them several times.
  const auto& all = AllUnits();
  std::vector<CommonLang::Ref<HalvoUnit>> units;
  units.reserve(static_cast<size_t>(all.Count()));
  for (int32_t i = 0; i < all.Count(); ++i)
    if (HalvoUnit* h = CommonAI::Zone::Instance::CachedCast<HalvoUnit>(all[i].get()))
      units.push_back(CommonLang::Ref<HalvoUnit>(all[i], h));
  return units;
}

// A missing template manager and an unknown id end in the same exception. The clone lets a caller
// change values without writing to the manager's own entry.
CommonLang::Ref<CommonAI::Zone::UnitInfo> HalvoBaseScene::JoinTemplate(const HalvoUnitView& view) const {
  CommonLang::Ref<CommonAI::Zone::UnitInfo> info =
      Templates() != nullptr ? Templates()->getUnit(view.TemplateID) : nullptr;
  if (info == nullptr)
    throw CommonLang::NotSupportedException("不存在武将单位ID=" + std::to_string(view.TemplateID));
  return info->CloneUnitInfo();
}

// The scene id is joined to the function name, so "Foo" in scene 12 is reported as Foo_12.
void HalvoBaseScene::FailJoin(const char* function) const {
  const std::string id = std::to_string(TemplateID());
  throw CommonLang::NotSupportedException("请检查Lua文件" + id + "是否存在或" + function + "_" + id +
                                          "接口是否已实现");
}

void HalvoBaseScene::RequireFinishFunction(const SceneBaseInfo& info) const {
  if (!info.HasLuaFuncCheckFinish())
    throw CommonLang::InvalidOperationException("Scene/" + info.LuaName() + ": CheckBattleFinish_" +
                                                std::to_string(TemplateID()) + " is not defined");
}

int32_t HalvoBaseScene::TemplateID() const {
  return Data() != nullptr ? Data()->ID : 0;
}

int32_t HalvoBaseScene::TotalTimeLimitSEC() const {
  return Data() != nullptr ? Data()->TotalTimeLimitSEC : 0;
}

// The factory's state is kept until OnInitScene replaces it or Disposing clears it. A null given
// to OnInitScene leads back to the factory on the next call.
const std::shared_ptr<ILuaState>& HalvoBaseScene::LuaState() {
  if (luaState == nullptr) luaState = HalvoLuaFactory::Get();
  return luaState;
}

void HalvoBaseScene::OnInitScene(std::shared_ptr<ILuaState> scriptState) {
  luaState = std::move(scriptState);
}

CoRoutine HalvoBaseScene::OnInitSceneAsync(std::shared_ptr<ILuaState> scriptState) {
  luaState = std::move(scriptState);
  // The state is stored before the yield, so it is in place once the first step has run.
  co_yield 0;
}

// --- Formations in ---

void HalvoBaseScene::InitFirstFormations(Ref<Formation> home, Ref<Formation> visit,
                                         bool isHomeAuto, bool canContinue) {
  ArmyOf(0).SetFirstFormation(home);
  ArmyOf(1).SetFirstFormation(visit);
  battleSwitch.IsOurAuto = isHomeAuto;
  battleSwitch.CanContinue = canContinue;
  // Comes after the first formations and the switch are stored, so an override can rely on both.
  AppendReliefFormations();
  SendFormation();
  // With `false`, the survivor test would look for home units that have not been placed yet and
  // leave them out.
  StartBattle(true);
}

// The formations are taken by value so that the coroutine's frame owns them between steps;
// references could dangle by then.
CoRoutine HalvoBaseScene::SetFirstFormations(Ref<Formation> home, Ref<Formation> visit,
                                             bool isHomeAuto, bool canContinue) {
  ArmyOf(0).SetFirstFormation(home);
  ArmyOf(1).SetFirstFormation(visit);
  battleSwitch.IsOurAuto = isHomeAuto;
  battleSwitch.CanContinue = canContinue;
  AppendReliefFormations();
  CallHandler(OnPassVisitArmyFormation, -1);
  CallHandler(OnPassHomeArmyFormation, -1);
  co_yield AddBattleFormateUnits(true);
  SendFormation();
}

// Only the visiting side is replaced; the home formation stays and is filtered by survivors. With
// home slots 1, 2 and 3 and the unit of slot 2 gone, views 1 and 3 are placed.
void HalvoBaseScene::SetNextBattleFormation(Ref<Formation> visit, bool isHomeAuto,
                                            bool canContinue) {
  // Cleared before the new stage so that polling does not take the previous end for this one.
  IsBattleOver = false;
  BattleArmy& army = ArmyOf(1);
  army.SetFirstFormation(visit);
  army.defeatedFormationIndex += 1;
  battleSwitch.IsOurAuto = isHomeAuto;
  battleSwitch.CanContinue = canContinue;
  SendFormation();
  StartBattle(false);
}

// A side without a formation is skipped whole, its enter handler included.
void HalvoBaseScene::StartBattle(bool first) {
  if (const Ref<Formation> home = ArmyOf(0).firstFormation; home != nullptr) {
    CallHandler(OnEnterHomeArmyFormation, home->Index);
    for (const auto& view : Views(home->UnitList))
      if (first || GetUnitByEnterIndex(0, view->Index) != nullptr) AddFormateUnit(view, 0);
    // Pets and triggers get no survivor test, so the home side's are handed over on every stage.
    for (const auto& view : Views(home->PetList)) AddFormatePet(view, 0);
    for (const auto& view : Views(home->TriggerList)) AddFormateTrigger(view, 0);
  }
  if (const Ref<Formation> visit = ArmyOf(1).firstFormation; visit != nullptr) {
    CallHandler(OnEnterVisitArmyFormation, visit->Index);
    for (const auto& view : Views(visit->UnitList)) AddFormateUnit(view, 1);
    for (const auto& view : Views(visit->PetList)) AddFormatePet(view, 1);
    for (const auto& view : Views(visit->TriggerList)) AddFormateTrigger(view, 1);
  }
}

// Walks in the same order as StartBattle, so a change to one usually belongs in the other. The
// snapshots live in the coroutine's frame, so list changes between steps do not disturb the walk.
CoRoutine HalvoBaseScene::AddBattleFormateUnits(bool first) {
  if (const Ref<Formation> home = ArmyOf(0).firstFormation; home != nullptr) {
    CallHandler(OnEnterHomeArmyFormation, home->Index);
    for (const auto& view : Views(home->UnitList)) {
      // Tested in this view's own step, so a home unit that leaves the zone while earlier views
      // are being placed is skipped too.
      if (first || GetUnitByEnterIndex(0, view->Index) != nullptr) AddFormateUnit(view, 0);
      co_yield 0;
    }
    for (const auto& view : Views(home->PetList)) {
      AddFormatePet(view, 0);
      co_yield 0;
    }
    for (const auto& view : Views(home->TriggerList)) {
      AddFormateTrigger(view, 0);
      co_yield 0;
    }
  }
  // Looked up only after the last home step, so a visiting formation replaced before then is the
  // one placed.
  if (const Ref<Formation> visit = ArmyOf(1).firstFormation; visit != nullptr) {
    CallHandler(OnEnterVisitArmyFormation, visit->Index);
    for (const auto& view : Views(visit->UnitList)) {
      AddFormateUnit(view, 1);
      co_yield 0;
    }
    for (const auto& view : Views(visit->PetList)) {
      AddFormatePet(view, 1);
      co_yield 0;
    }
    for (const auto& view : Views(visit->TriggerList)) {
      AddFormateTrigger(view, 1);
      co_yield 0;
    }
  }
}

void HalvoBaseScene::SendFormation() {
  if (CloseQueueEvent()) return;
  // Without scene properties the event still goes out, with an empty scene name.
  queueEvent(New<HalvoFormationEvent>(prop != nullptr ? prop->sceneName : CommonLang::Str(),
                                      ArmyOf(0).firstFormation, ArmyOf(1).firstFormation));
}

// --- Random helpers ---

bool HalvoBaseScene::RandomRange(int32_t percent) {
  // Equality counts: 5000 passes for draws from 0 through 5000.
  return percent >= RandomN()->Next(0, 10000);
}

int32_t HalvoBaseScene::RandomNextInt(int32_t min, int32_t max) {
  // The result is 0 even where 0 lies outside the bounds, as for (5, 3).
  if (max < min) return 0;
  return RandomN()->Next(min, max);
}

int32_t HalvoBaseScene::RandomNex(int32_t max) {
  if (max == 0) return 0;
  return max > 0 ? RandomN()->Next(0, max) : RandomN()->Next(max, 0);
}

// The reset must precede InitRandom, whose draws come from the new source. A seed of 0 or below
// leaves the current sequence running.
void HalvoBaseScene::SetRandom(int32_t seed) {
  if (seed <= 0) return;
  ResetRandom(seed);
  InitRandom();
}

// Although the values are only stored, the two draws advance the source; dropping or swapping them
// would change what a given seed produces.
void HalvoBaseScene::InitRandom() {
  rSeed = RandomN()->Next(600000000, 1800000000);
  rStep = RandomN()->Next(1001, 40000);
  setSeed = rSeed;
}

// Forces other than 1 are treated like the home side: for force 2, Enemy gives side 1 and the
// default gives side 0. EveryOne spends one extra draw on choosing the side.
Ref<HalvoBaseScene::Vector2> HalvoBaseScene::GetScenePosByRandom(
    const CommonAI::Zone::Instance::InstanceUnit& unit, CastTarget tarCamp) {
  uint8_t side = 0;
  switch (tarCamp) {
    case CastTarget::EveryOne:
      side = RandomRange(5000) ? 1 : 0;
      break;
    case CastTarget::Enemy:
      side = unit.Force() == 1 ? 0 : 1;
      break;
    default:
      side = unit.Force() == 1 ? 1 : 0;
      break;
  }
  return StationOf(side).GetRandomStationPos(*this);
}

// --- Shared by the grid scenes ---

Ref<HalvoBaseScene::Vector2> HalvoBaseScene::CopyOrAround(const Vector2& centre, float radius) {
  // Takes no draw, so a zero radius leaves the random sequence where it was.
  if (radius == 0.0f) return centre.CloneVector2();
  float x = 0;
  float y = 0;
  CommonLang::CMath::RandomPosInRound(*RandomN(), centre.x, centre.y, radius, x, y);
  return New<Vector2>(x, y);
}

Ref<HalvoBaseScene::Vector2> HalvoBaseScene::RandomPosInBorderCells() {
  const SceneBorder& b = *sceneBorder;
  if (prop != nullptr && prop->ShowBorderSideEffect) {
    // Drawing integers and dividing afterwards gives steps of 0.0001: a draw of 23456 becomes
    // 2.3456. x is drawn before y, and swapping them would change the point for a given seed.
    const int32_t x = RandomNextInt(ToTenThousandths(b.x_lt), ToTenThousandths(b.x_rt));
    const int32_t y = RandomNextInt(ToTenThousandths(b.y_lt), ToTenThousandths(b.y_rb));
    return New<Vector2>(static_cast<float>(x) / 10000.0f, static_cast<float>(y) / 10000.0f);
  }
  // The lower bound is moved one cell inwards and the upper one is exclusive: edges at columns 2
  // and 6 give 3, 4 or 5.
  const int32_t col = RandomNextInt(b.colLT + 1, b.colRT);
  const int32_t row = RandomNextInt(b.rowRT + 1, b.rowRB);
  return ToPosition(col, row);
}

// Needs the border to be set. The caller gets a copy, so moving it leaves the border's own point
// in place.
Ref<HalvoBaseScene::Vector2> HalvoBaseScene::RandomBorderSidePoint() {
  const auto& points = sceneBorder->sidePoints;
  if (points == nullptr || points->Count() == 0) return nullptr;
  const int32_t index = RandomNextInt(0, points->Count());
  return (*points)[index]->CloneVector2();
}

// --- Disposal ---

void HalvoBaseScene::Disposing() {
  EditorScene::Disposing();
  state = StageState::None;
  isDealTimeout = false;
  battleSwitch.Reset();
  // Has to happen here, while the members still hold the parts; a later Set takes new ones.
  PutArmiesAndStations();
  PutSceneBuffs();
  ClearHandlers();
  // Makes the next LuaState call ask the factory again instead of reusing this battle's state.
  luaState = nullptr;
  prop = nullptr;
  // The zone has let its units go; a pooled scene must not keep them.
  allNeutralityUnits = nullptr;
}

// An emptied handler is skipped by CallHandler. A handler added to the class needs its line here,
// or a reused scene would call into the previous battle.
void HalvoBaseScene::ClearHandlers() {
  OnHomeArmyKillUnit = nullptr;
  OnVisitArmyKillUnit = nullptr;
  OnHomeArmyDeadUnit = nullptr;
  OnVisitArmyDeadUnit = nullptr;
  OnPassHomeArmyFormation = nullptr;
  OnPassVisitArmyFormation = nullptr;
  OnHomeArmyAliveCountChange = nullptr;
  OnVisitArmyAliveCountChange = nullptr;
  OnEnterHomeArmyFormation = nullptr;
  OnEnterVisitArmyFormation = nullptr;
}

}  // namespace HalvoCommon
