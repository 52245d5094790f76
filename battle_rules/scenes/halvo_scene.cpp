/*
 * Runs a battle wave on a formation grid as a state machine. StageUpdate advances it each step:
 * units walk to their stations, wait, fight in the guard stage, and then either go on to the next
 * wave or end the game. The armies' living counts, kept by the base scene, decide when a fight is
 * over unless the script has its own check. InitHalvoScene has to run before the script hooks and
 * the grid positions can be used, since they hang on baseInfo; the border exists from construction
 * until Disposing.
 */
#include "battle_rules/scenes/halvo_scene.h"

#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_battle_actions.h"
#include "battle_rules/scenes/halvo_scene_base_info.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/data/unit_info.h"
#include "zone/editor/scene_data.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
namespace Zone = CommonAI::Zone;
using CastTarget = Zone::SkillTemplate::CastTarget;

// The stage changes stay with the scene's own flow, as the base's do.
CL_TYPE(HalvoScene, "HalvoCommon.HalvoScene", HalvoBaseScene) {
  using S = HalvoScene;
  t.Method("AppendHomeReliefFormation", &S::AppendHomeReliefFormation);
  t.Method("AppendVisitReliefFormation", &S::AppendVisitReliefFormation);
  t.Method("ToPosition", &S::ToPosition);
  t.Property("WaitTime", &S::WaitTime);
  t.Property("PassMS", &S::PassMS);
  t.MethodFn("KillAllSummonUnit", [](S& s) { s.KillAllSummonUnit(); });
  t.MethodFn("FreshFeatureOver", [](S& s) { s.FreshFeatureOver(); });
  // A script may pass null, which the method's reference parameter cannot take, so null is
  // answered with false here.
  t.MethodFn("IsIntoNext", [](S& s, Ref<HalvoUnit> unit) { return unit != nullptr && s.IsIntoNext(*unit); });
}

namespace {

// Where the border's centre lies in this scene's layout.
constexpr float kCenterX = 7.5f;
constexpr float kCenterY = 14.0f;
// A unit that walks in joins this far outside its station.
constexpr float kEnterDistance = 12.0f;
// The formation centre's offset from slot 7, toward the field's middle.
constexpr int32_t kCenterSlot = 7;
constexpr float kCenterShift = 2.1875f;

}  // namespace

HalvoScene::HalvoScene(CreateKey, Zone::TemplateManager* templates,
                       Zone::Instance::InstanceZoneListener* listener,
                       const Ref<Zone::ZoneEditor::SceneData>& data, int32_t /*spaceDiv*/,
                       int32_t randomSeed)
    : HalvoBaseScene(templates, listener, data, 1, randomSeed) {
  OnHandleAction().Add([this](Zone::Instance::InstanceZone&, Zone::Action& act) {
    HalvoBattleActions::Handle(*this, act);
  });
  // The border is the scene's own from the start; its centre is fixed here.
  sceneBorder = SceneBorder::Get(this);
  sceneBorder->sceneCenterPos->x = kCenterX;
  sceneBorder->sceneCenterPos->y = kCenterY;
}

HalvoScene::~HalvoScene() {
  // Disposing clears the pointer after giving the border back, so a disposed scene does not return
  // it a second time.
  if (sceneBorder != nullptr) SceneBorder::Put(sceneBorder);
}

// A null state keeps the one the scene already has. The border's handlers need the grid, so they
// are registered after InitBaseInfo, and the script's expand hook runs last, when the border can
// already answer.
void HalvoScene::InitHalvoScene(std::shared_ptr<ILuaState> state) {
  if (state != nullptr) luaState = std::move(state);
  baseInfo = std::make_unique<HalvoSceneBaseInfo>(this);
  baseInfo->InitBaseInfo();
  // The grid outlives the info in the border's handlers: a pooled grid is
  // never changed once made.
  Ref<NormalSceneData> grid = baseInfo->SceneData();
  sceneBorder->RegistHandler([grid](int32_t col, int32_t) { return grid->PosX(col); },
                             [grid](int32_t, int32_t row) { return grid->PosY(row); });
  baseInfo->Lua_SceneExpandInfo();
}

void HalvoScene::Disposing() {
  SceneBorder::Put(sceneBorder);
  sceneBorder = nullptr;
  baseInfo = nullptr;
  HalvoBaseScene::Disposing();
}

// --- Formations ---

void HalvoScene::InitFirstFormations(Ref<Formation> home, Ref<Formation> visit, bool isHomeAuto,
                                     bool canContinue) {
  HalvoBaseScene::InitFirstFormations(std::move(home), std::move(visit), isHomeAuto, canContinue);
  // Both handlers get -1 once the first formations are set, the visiting side first.
  if (OnPassVisitArmyFormation) OnPassVisitArmyFormation(-1);
  if (OnPassHomeArmyFormation) OnPassHomeArmyFormation(-1);
}

void HalvoScene::StartBattle(bool first) {
  HalvoBaseScene::StartBattle(first);
  ChangeToFormate();
}

void HalvoScene::ChangeToFormate() {
  state = StageState::Formate;
  SendStageEvent();
}

void HalvoScene::AppendReliefFormations() {
  if (baseInfo == nullptr) return;
  baseInfo->Lua_AppendHomeRelief();
  baseInfo->Lua_AppendVisitRelief();
}

void HalvoScene::AppendHomeReliefFormation(const Ref<Formation>& formation) {
  HomeArmy()->AppendReliefFormation(formation);
}

void HalvoScene::AppendVisitReliefFormation(const Ref<Formation>& formation) {
  VisitArmy()->AppendReliefFormation(formation);
}

// Puts one unit of a formation on the field and links it with its view. The script is asked first,
// and when it answers true it has taken over the join: no properties are applied, no unit is added
// and view->unit is not set here.
void HalvoScene::AddFormateUnit(const Ref<HalvoUnitView>& view, uint8_t force) {
  Ref<Zone::UnitInfo> info = JoinTemplate(*view);
  if (baseInfo != nullptr && baseInfo->Lua_UnitJoin(info, view, force)) return;
  if (view->Prop != nullptr) info->Properties = view->Prop;
  Vector2 pos;
  uint8_t stationForce = force;
  // Fills in pos and may change stationForce, which starts as the unit's own force.
  GetFormatePosition(info->UType, view->EnterFormateIndex, pos, force, stationForce);
  // A walker starts outside its station, on its station's side.
  if (info->IsMoveable) pos.x += stationForce == 1 ? kEnterDistance : -kEnterDistance;
  auto* unit = dynamic_cast<HalvoUnit*>(
      AddUnit(info, info->Name, force, view->Level, pos.x, pos.y, 0, nullptr, nullptr));
  if (unit == nullptr) return;
  unit->enterIndex = view->EnterFormateIndex;
  unit->FormationIndex(view->Index);
  view->unit = CommonLang::RefOf(unit);
}

// --- Geometry ---

Ref<Vector2> HalvoScene::ToPosition(int32_t col, int32_t row) {
  if (baseInfo == nullptr) return nullptr;
  return New<Vector2>(baseInfo->PosX(col), baseInfo->PosY(row));
}

// Without a border the direction comes back unchanged, and dx and dy are not written.
float HalvoScene::CollidesSceneBorder(const CommonLang::TVector2& pos, float distance,
                                      float direction, float& dx, float& dy) {
  if (sceneBorder == nullptr) return direction;
  return sceneBorder->Collides(Vector2(pos.x, pos.y), distance, direction, dx, dy);
}

// Puts a fighting unit that has left the field back on the limit it crossed. Units without IsStart
// are left alone, since walkers begin outside the field and would otherwise be pulled in at once.
void HalvoScene::CheckBorder(HalvoUnit& unit) {
  if (!unit.IsStart || sceneBorder == nullptr) return;
  const SceneBorder& b = *sceneBorder;
  float x = unit.X();
  float y = unit.Y();
  if (b.CheckLeft(x))
    x = b.x_lt;
  else if (b.CheckRight(x))
    x = b.x_rt;
  // The top row's y may be the smaller or, on the formation grid whose
  // rows run toward smaller y, the larger limit.
  const bool topIsLow = b.y_lt <= b.y_rb;
  if (topIsLow ? y < b.y_lt : y > b.y_lt)
    y = b.y_lt;
  else if (topIsLow ? y > b.y_rb : y < b.y_rb)
    y = b.y_rb;
  // Sets the position only if it was really corrected.
  if (x != unit.X() || y != unit.Y()) unit.setPos(x, y);
}

Ref<HalvoBaseScene::PositionList> HalvoScene::GetMoreScenePos(Zone::Instance::InstanceUnit&,
                                                              const HalvoTargetSelectProp&, int32_t,
                                                              Zone::ModeSelectTargetEnum) {
  throw CommonLang::NotImplementedException();
}

Ref<Vector2> HalvoScene::GetRandomScenePosInBorder() {
  return sceneBorder != nullptr ? RandomPosInBorderCells() : nullptr;
}

Ref<Vector2> HalvoScene::GetRandomScenePosInBorderSide() {
  return sceneBorder != nullptr ? RandomBorderSidePoint() : nullptr;
}

// Every force but 1 gets the home station, neutral units included.
BattleStation* HalvoScene::SideStation(uint8_t force) const {
  return force == 1 ? VisitStation() : HomeStation();
}

// Turns a selection into a point: the field's centre, a side's formation centre or one of its
// slots. Null means that the selection is no scene position, that the border or station is
// missing, or that the slot does not exist.
Ref<Vector2> HalvoScene::GetScenePosBySelectProp(Zone::Instance::InstanceUnit& unit,
                                                 const HalvoTargetSelectProp& selectProp) {
  if (!selectProp.IsTypeScenePos() || sceneBorder == nullptr) return nullptr;
  const ScenePosType type = selectProp.ScenePosType;
  if (type == ScenePosType::Center) return CopyOrAround(*sceneBorder->sceneCenterPos, selectProp.Radio);

  const bool own = type == ScenePosType::OurFormateCenter || type == ScenePosType::OurFormateIndex;
  uint8_t side = unit.Force();
  if (!own) {
    const auto* game = dynamic_cast<const HalvoUnit*>(&unit);
    // The hate system names the enemy side where the unit has one; otherwise it is worked out from
    // the force alone.
    side = game != nullptr && game->HateSystem != nullptr ? game->HateSystem->GetEnemyForce(*game)
                                                          : HalvoSceneBaseInfo::GetEnemyForce(side);
  }
  const BattleStation* station = SideStation(side);
  if (station == nullptr) return nullptr;
  const auto slotAt = [&](int32_t index) -> Ref<Vector2> {
    // The index can come straight from skill data, so it is checked before the station is asked.
    if (index < 0 || index >= station->SlotCount()) return nullptr;
    return station->GetStationPos(index);
  };
  switch (type) {
    case ScenePosType::OurFormateCenter:
    case ScenePosType::EnemyFormateCenter: {
      Ref<Vector2> centre = slotAt(kCenterSlot);
      if (centre == nullptr) return nullptr;
      // The shift points toward the other side: a home slot at x 4 gives 6.1875, a visiting slot
      // at x 11 gives 8.8125. A Radio of 0 then returns this very point.
      centre->x += station == VisitStation() ? -kCenterShift : kCenterShift;
      return selectProp.Radio != 0 ? CopyOrAround(*centre, selectProp.Radio) : centre;
    }
    case ScenePosType::OurFormateIndex:
    case ScenePosType::EnemyFormateIndex:
      return slotAt(selectProp.ScenePosSelectFormateIndex);
    default:
      return nullptr;
  }
}

// --- Targeting ---

bool HalvoScene::IsAttackable(Zone::Instance::InstanceUnit& src, Zone::Instance::InstanceUnit* target,
                              CastTarget expectTarget, Zone::Helper::AttackReason,
                              Zone::ITemplateData*) {
  if (target == nullptr || target->Info() == nullptr || !target->Info()->IsCanBeTarget) return false;
  auto* from = dynamic_cast<HalvoUnit*>(&src);
  auto* to = dynamic_cast<HalvoUnit*>(target);
  if (from == nullptr || to == nullptr || to->IsPet()) return false;
  // A target whose dead body may still be hit cannot be tested with IsActive. It has to be
  // attackable, visible and not invincible instead, and the hate system is not asked about it.
  if (to->CanWhiplashDeadBody()) {
    if (!to->IsAttackable() || !to->IsVisible() || to->IsInvincible()) return false;
  } else {
    if (!to->IsActive() || !to->IsVisible()) return false;
    if (from->IsActive() && from->ID() != to->ID() && from->HateSystem != nullptr &&
        !from->HateSystem->CanAttackable(*to, expectTarget))
      return false;
  }
  if (expectTarget == CastTarget::EveryOne) return true;
  return IsCastTargetOf(*from, *to, expectTarget);
}

// --- Stages ---

bool HalvoScene::IsFormateReady(HalvoUnit& unit) {
  if (!HasReachedStation(unit)) {
    unit.ChangeToFormate();
    return false;
  }
  unit.Wait();
  return true;
}

void HalvoScene::StageUpdate(int32_t intervalMS) {
  switch (state) {
    case StageState::Formate: {
      bool ready = true;
      for (const auto& u : GameUnits()) ready = IsFormateReady(*u) && ready;  // every unit is asked
      if (!ready) return;
      isCheckBounds = true;
      ChangeToWaitState();
      return;
    }
    case StageState::Wait:
      waitTime += intervalMS;
      // The limit must be exceeded, not just reached: with 500 ms and steps of 100 ms the fight
      // starts on the sixth step. Without scene properties the scene stays in this stage.
      if (prop != nullptr && waitTime > prop->UnitWaitToGuardMS) ChangeToGuardState();
      return;
    case StageState::Guard:
      GuardUpdate(intervalMS);
      return;
    case StageState::GotoNext: {
      bool ready = true;
      for (const auto& u : GameUnits())
        if (u->Force() == 0) ready = IsIntoNext(*u) && ready;
      if (!ready) return;
      state = StageState::IntoNext;
      SendStageEvent();
      return;
    }
    case StageState::GameOver:
      // Set one step after ChangeToGameOver, so the battle-over event is dealt with before the
      // flag goes up.
      IsBattleOver = true;
      return;
    default:
      return;
  }
}

// One step of the fight. Relief units are let in first, then the units act, and only then is the
// end tested, so relief that arrives in this step can still keep its side alive.
void HalvoScene::GuardUpdate(int32_t intervalMS) {
  passMS += intervalMS;
  UpdateReliefUnitEnterScene(passMS);
  for (const auto& u : GameUnits()) {
    if (u->IsPet() || u->IsSummonUnit()) continue;
    if (u->IsStart)
      u->MoveToTarget();
    else if (u->IsInStateFormate() && IsFormateReady(*u))
      StartFighting({u});
  }
  if (baseInfo != nullptr) baseInfo->Lua_TimeUpdate(intervalMS, passMS);
  if (IsGuardFinished()) {
    KillAllSummonUnit();
    if (CanGoOnToNext())
      ChangeToGotoNext();
    else
      ChangeToGameOver();
  }
  // Both ways out of the fight clear this flag, so in the last step units are no longer held
  // inside the border.
  if (!isCheckBounds) return;
  for (const auto& u : GameUnits()) CheckBorder(*u);
}

// A script check, where there is one, replaces the count below. Otherwise one side must have
// nobody alive for FinishFrames steps in a row; a relief unit that joins in between sets the count
// back to 0.
bool HalvoScene::IsGuardFinished() {
  if (baseInfo != nullptr && baseInfo->HasLuaFuncCheckFinish()) return baseInfo->Lua_CheckBattleFinish();
  forceAllUnitDead = HomeArmy()->unitAliveCount <= 0 || VisitArmy()->unitAliveCount <= 0;
  if (!forceAllUnitDead) {
    checkFinishCount = 0;
    return false;
  }
  ++checkFinishCount;
  return checkFinishCount >= FinishFrames;
}

// Two passes, so that no unit of the group goes on guard before all of them have had BattleStart.
void HalvoScene::StartFighting(const std::vector<Ref<HalvoUnit>>& units) {
  for (const auto& u : units) u->BattleStart();
  for (const auto& u : units) u->ChangeToStateGuard();
}

// Unlike the formation and guard changes, this one sends no stage event.
void HalvoScene::ChangeToWaitState() {
  state = StageState::Wait;
  waitTime = 0;
  for (const auto& u : GameUnits()) u->Wait();
}

void HalvoScene::ChangeToPlayIPEState() { throw CommonLang::NotImplementedException(); }

void HalvoScene::ChangeToGuardState() {
  isCheckBounds = true;
  state = StageState::Guard;
  checkFinishCount = 0;  // frames in a row count within one Guard phase
  StartFighting(GameUnits());
  startTime = PassTimeMS();
  SendStageEvent();
}

void HalvoScene::ChangeToGotoNext() {
  isCheckBounds = false;
  for (const auto& u : GameUnits()) {
    u->ChangeToGameOver();
    // Cleared for every unit, so a mark from an earlier wave cannot count for this one.
    u->IsIntoNext = false;
  }
  state = StageState::GotoNext;
  SendStageEvent();
}

// The result is taken and sent before the state changes; from the next step on StageUpdate reports
// the battle as over.
void HalvoScene::ChangeToGameOver() {
  isCheckBounds = false;
  for (const auto& u : GameUnits()) u->ChangeToGameOver();
  SendGameOverEvent();
  state = StageState::GameOver;
}

// Ends the battle whatever the stage and without asking for a next wave. Summons are killed first,
// as at the end of a normal fight, before the result is taken.
void HalvoScene::TimeOut() {
  HalvoBaseScene::TimeOut();
  KillAllSummonUnit();
  ChangeToGameOver();
}

}  // namespace HalvoCommon
