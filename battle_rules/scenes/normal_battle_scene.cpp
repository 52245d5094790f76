/*
 * Runs a formation battle as a state machine: StageUpdate looks at the current stage and calls the
 * ChangeTo method that leads to the next one. The scene script, reached through baseInfo, joins
 * units, adds relief formations and decides when the fight is finished. Bind attaches baseInfo and
 * the action handler; OnInitScene then sets up border and script, which the later steps rely on.
 * Disposing gives border and baseInfo back, so a pooled scene must pass through Set and
 * OnInitScene again.
 */
#include "battle_rules/scenes/normal_battle_scene.h"

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_battle_actions.h"
#include "battle_rules/scenes/halvo_scene_buff.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/normal_battle_scene_base_info.h"
#include "battle_rules/scenes/normal_battle_unit.h"
#include "battle_rules/scenes/normal_scene_data.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/type_case_cache.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
namespace Zone = CommonAI::Zone;

// The stage changes (ChangeToFormate, ChangeToGotoNext) stay with the
// scene's own flow, as the base's do.
CL_TYPE(NormalBattleScene, "HalvoCommon.NormalBattleScene", HalvoBaseScene) {
  using S = NormalBattleScene;
  t.Method("AppendHomeReliefFormation", &S::AppendHomeReliefFormation);
  t.Method("AppendVisitReliefFormation", &S::AppendVisitReliefFormation);
  t.Method("ToPosition", &S::ToPosition);
  t.Property("ScaleConfig", &S::ScaleConfig);
  t.Property("WaitTime", &S::WaitTime);
  t.Property("PassMS", &S::PassMS);
  t.Method("CheckSceneBounds", &S::CheckSceneBounds);
  t.MethodFn("KillAllSummonUnit", [](S& s) { s.KillAllSummonUnit(); });
  t.MethodFn("FreshFeatureOver", [](S& s) { s.FreshFeatureOver(); });
  // A null unit answers false instead of being dereferenced.
  t.MethodFn("IsIntoNext", [](S& s, Ref<HalvoUnit> unit) { return unit != nullptr && s.IsIntoNext(*unit); });
}

NormalBattleScene::NormalBattleScene(Zone::TemplateManager* templates,
                                     Zone::Instance::InstanceZoneListener* listener,
                                     const Ref<Zone::ZoneEditor::SceneData>& data, int32_t randomSeed)
    : HalvoBaseScene(templates, listener, data, 1, randomSeed) {
  Bind(*data);
}

// Disposing leaves baseInfo null, so a scene that was disposed first does not pool the same info
// twice.
NormalBattleScene::~NormalBattleScene() {
  if (baseInfo != nullptr) NormalBattleSceneBaseInfo::Put(baseInfo);
}

// Shared by the constructor and Set. The flag keeps a second Bind from adding another handler,
// which would handle each action twice.
void NormalBattleScene::Bind(const Zone::ZoneEditor::SceneData& data) {
  scaleConfig = data.LogicCoordinateDimensionSize;
  if (!actionsSubscribed) {
    OnHandleAction().Add([this](Zone::Instance::InstanceZone&, Zone::Action& act) {
      HalvoBattleActions::Handle(*this, act);
    });
    actionsSubscribed = true;
  }
  if (baseInfo != nullptr) NormalBattleSceneBaseInfo::Put(baseInfo);
  baseInfo = NormalBattleSceneBaseInfo::Get(this);
}

Ref<NormalBattleScene> NormalBattleScene::Get(Zone::TemplateManager* templates,
                                              Zone::Instance::InstanceZoneListener* listener,
                                              const Ref<Zone::ZoneEditor::SceneData>& data,
                                              int32_t randomSeed) {
  Ref<NormalBattleScene> scene = IdlePool<NormalBattleScene>().Take();
  if (scene == nullptr) return New<NormalBattleScene>(templates, listener, data, randomSeed);
  // Put disposed the pooled scene, so that mark is cleared before Set fills it again. Set also
  // puts both clocks back to 0, where a new scene starts.
  scene->ResetDesposed();
  scene->Set(templates, listener, data, 1, randomSeed);
  return scene;
}

void NormalBattleScene::Put(const Ref<NormalBattleScene>& scene) {
  if (scene == nullptr) return;
  scene->Dispose();
  IdlePool<NormalBattleScene>().Give(scene);
}

// The space division argument is ignored: the base is given 1, as in the constructor.
void NormalBattleScene::Set(Zone::TemplateManager* templates,
                            Zone::Instance::InstanceZoneListener* listener,
                            const Ref<Zone::ZoneEditor::SceneData>& data, int32_t,
                            int32_t randomSeed) {
  HalvoBaseScene::Set(templates, listener, data, 1, randomSeed);
  Bind(*data);
  waitTime = 0;
  passMS = 0;
}

// Both members are nulled once they are back in their pools, so neither the destructor nor the
// next Bind returns them again, and OnInitScene sees that it must take a new border.
void NormalBattleScene::Disposing() {
  SceneBorder::Put(sceneBorder);
  sceneBorder = nullptr;
  NormalBattleSceneBaseInfo::Put(baseInfo);
  baseInfo = nullptr;
  HalvoBaseScene::Disposing();
  // The disposal dropped the zone's handlers; Set subscribes again.
  actionsSubscribed = false;
}

float NormalBattleScene::ScaleOf(const Zone::Instance::InstanceZone& zone) {
  const auto* scene = Zone::Instance::CachedCast<const NormalBattleScene>(&zone);
  return scene != nullptr ? scene->scaleConfig : DefaultScaleConfig;
}

float NormalBattleScene::AspectRatio() const {
  return baseInfo != nullptr && baseInfo->SceneData() != nullptr ? baseInfo->SceneData()->aspectRatio
                                                                 : 0.0f;
}

// --- Initialisation ---

void NormalBattleScene::CheckFinishFunction() { RequireFinishFunction(*baseInfo); }

// The order matters: InitBaseInfo sets the border's centre and cell handlers only if a border
// exists, and the finish function can be looked for only once the script is loaded. A script
// without it fails here rather than at the first Guard step.
void NormalBattleScene::OnInitScene(std::shared_ptr<ILuaState> state) {
  HalvoBaseScene::OnInitScene(std::move(state));
  if (sceneBorder == nullptr) sceneBorder = SceneBorder::Get(this);
  baseInfo->InitBaseInfo();
  CheckFinishFunction();
  baseInfo->Lua_InitExpandInfo();
}

// Must keep the same order as OnInitScene, for the same reasons.
CommonLang::CoRoutine NormalBattleScene::OnInitSceneAsync(std::shared_ptr<ILuaState> state) {
  co_yield HalvoBaseScene::OnInitSceneAsync(std::move(state));
  if (sceneBorder == nullptr) sceneBorder = SceneBorder::Get(this);
  co_yield baseInfo->InitBaseInfoAsync();
  CheckFinishFunction();
  baseInfo->Lua_InitExpandInfo();
}

// --- Formations ---

void NormalBattleScene::InitFirstFormations(Ref<Formation> home, Ref<Formation> visit,
                                            bool isHomeAuto, bool canContinue) {
  HalvoBaseScene::InitFirstFormations(std::move(home), std::move(visit), isHomeAuto, canContinue);
  if (OnPassVisitArmyFormation) OnPassVisitArmyFormation(-1);
  if (OnPassHomeArmyFormation) OnPassHomeArmyFormation(-1);
}

// Reached from StartBattle and AddBattleFormateUnits after their base step. The script's start
// code runs before the stage changes, hence ahead of the Formate event.
void NormalBattleScene::AfterFormationsEntered() {
  baseInfo->Lua_SceneStart();
  ChangeToFormate();
}

void NormalBattleScene::StartBattle(bool first) {
  HalvoBaseScene::StartBattle(first);
  AfterFormationsEntered();
}

CommonLang::CoRoutine NormalBattleScene::AddBattleFormateUnits(bool first) {
  co_yield HalvoBaseScene::AddBattleFormateUnits(first);
  AfterFormationsEntered();
}

void NormalBattleScene::ChangeToFormate() {
  state = StageState::Formate;
  SendStageEvent();
}

// The script does the joining and answers whether it worked; a false answer goes to FailJoin, as
// for pets and triggers below.
void NormalBattleScene::AddFormateUnit(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->Lua_UnitJoin(JoinTemplate(*view), view, force)) FailJoin("UnitJoin");
}

void NormalBattleScene::AddFormatePet(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->Lua_PetJoin(JoinTemplate(*view), view, force)) FailJoin("PetJoin");
}

void NormalBattleScene::AddFormateTrigger(const Ref<HalvoUnitView>& view, uint8_t force) {
  if (!baseInfo->LuaTriggerJoin(JoinTemplate(*view), view, force)) FailJoin("TriggerJoin");
}

// The function name ends in the scene's template id, so id 12 calls AppendHomeRelief_12. A script
// without the function adds no relief for that side. The scene is passed along so that the script
// can call AppendHomeReliefFormation or AppendVisitReliefFormation on it.
void NormalBattleScene::AppendReliefFormations() {
  if (auto f = baseInfo->SceneFunction("AppendHomeRelief_")) f->Call({LuaObject(this)});
  if (auto f = baseInfo->SceneFunction("AppendVisitRelief_")) f->Call({LuaObject(this)});
}

void NormalBattleScene::AppendHomeReliefFormation(const Ref<Formation>& formation) {
  HomeArmy()->AppendReliefFormation(formation);
}

void NormalBattleScene::AppendVisitReliefFormation(const Ref<Formation>& formation) {
  VisitArmy()->AppendReliefFormation(formation);
}

// --- Frames and stages ---

void NormalBattleScene::StageUpdate(int32_t intervalMS) {
  switch (state) {
    case StageState::Formate: {
      bool ready = true;
      const auto units = GameUnits();
      for (const auto& u : units) ready = IsFormateReady(*u) && ready;  // every unit is asked
      if (!ready) return;
      isCheckBounds = true;
      const auto all = GetAllUnits();
      for (const auto& u : units) {
        // A missing hate system is made only for a NormalBattleUnit; another kind without one is
        // started with no candidates added. Candidates go in before the unit's BattleStart.
        if (u->HateSystem == nullptr)
          if (auto* n = dynamic_cast<NormalBattleUnit*>(u.get())) n->EnsureHateSystem();
        if (u->HateSystem != nullptr && all != nullptr) u->HateSystem->AddUnits(*all);
        u->BattleStart();
      }
      ChangeToWaitState();
      return;
    }
    // The comparison is strict: with UnitWaitToGuardMS 1000 and steps of 100, the tenth step
    // reaches 1000 and stays, the eleventh leaves. Without prop this stage does not move on by
    // itself.
    case StageState::Wait:
      waitTime += intervalMS;
      if (prop != nullptr && prop->UnitWaitToGuardMS < waitTime) ChangeToPlayIPEState();
      return;
    case StageState::PlayIPE: {
      bool done = true;
      for (const auto& u : GameUnits()) done = u->RefreshIPESkillAction() && done;
      if (done) ChangeToGuardState();
      return;
    }
    // passMS counts Guard time alone and is cleared by Set, not on entering Guard. Relief and the
    // script's time update come before the finish check, so the check sees the effects of this
    // step.
    case StageState::Guard:
      passMS += intervalMS;
      UpdateReliefUnitEnterScene(passMS);
      baseInfo->Lua_TimeUpdate(intervalMS, passMS);
      if (!baseInfo->Lua_CheckBattleFinish()) return;
      KillAllSummonUnit();
      if (CanGoOnToNext())
        ChangeToGotoNext();
      else
        ChangeToGameOver();
      return;
    // Only units of force 0 hold this stage back, and the call stands left of && so that each of
    // them is asked in every step. With none left, ready stays true and IntoNext follows at once.
    case StageState::GotoNext: {
      bool ready = true;
      for (const auto& u : GameUnits())
        if (u->Force() == 0) ready = u->DetectIntoNext() && ready;
      if (!ready) return;
      state = StageState::IntoNext;
      SendStageEvent();
      return;
    }
    case StageState::GameOver:
    case StageState::IntoNext:
      IsBattleOver = true;
      return;
    default:
      return;
  }
}

void NormalBattleScene::ChangeToWaitState() {
  state = StageState::Wait;
  waitTime = 0;
  for (const auto& u : GameUnits()) u->Wait();
}

void NormalBattleScene::ChangeToPlayIPEState() {
  state = StageState::PlayIPE;
  for (const auto& u : GameUnits()) u->ChangeToPlayIPESkill();
}

void NormalBattleScene::ChangeToGuardState() {
  isCheckBounds = true;
  state = StageState::Guard;
  // Runs over a copy, so an OnBegin that adds or removes scene buffs does not disturb the loop.
  // The order is last entry to first.
  const auto buffs = allSceneBuffs;
  for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) (*it)->OnBegin();
  const auto units = GameUnits();
  // Two passes, so all units have started the battle before the first one enters Guard.
  for (const auto& u : units) u->BattleStart();
  for (const auto& u : units) u->ChangeToStateGuard();
  startTime = PassTimeMS();
  SendStageEvent();
}

void NormalBattleScene::RemoveAllSpells() { ClearAllSpell(); }

void NormalBattleScene::ChangeToGotoNext() {
  isCheckBounds = false;
  for (const auto& u : GameUnits()) {
    u->ChangeToGameOver();
    u->IsIntoNext = false;
  }
  RemoveAllSpells();
  state = StageState::GotoNext;
  SendStageEvent();
}

// The event goes out while state still holds the previous stage, so code reacting to it must not
// expect GameOver there yet.
void NormalBattleScene::ChangeToGameOver() {
  isCheckBounds = false;
  for (const auto& u : GameUnits()) u->ChangeToGameOver();
  RemoveAllSpells();
  SendGameOverEvent();
  state = StageState::GameOver;
}

// The flag is set before the change, so a second call, even one made from within ChangeToGameOver,
// does nothing.
void NormalBattleScene::TimeOut() {
  if (isDealTimeout) return;
  isDealTimeout = true;
  ChangeToGameOver();
}

// A unit not yet at its station is sent walking and answers false. One that has arrived during
// Guard starts fighting at once; in any other stage it stands and waits for the rest.
bool NormalBattleScene::IsFormateReady(HalvoUnit& unit) {
  if (!HasReachedStation(unit)) {
    unit.ChangeToFormate();
    return false;
  }
  if (state == StageState::Guard) {
    unit.BattleStart();
    unit.ChangeToStateGuard();
    unit.InitPasSkill();
  } else {
    unit.Wait();
  }
  return true;
}

// --- Geometry ---

Ref<Vector2> NormalBattleScene::ToPosition(int32_t col, int32_t row) {
  return New<Vector2>(baseInfo->PosX(col), baseInfo->PosY(row));
}

// Moves pos in place; direction is in radians and range is a configured length. With range 100,
// scale 0.03 and direction 0, d is 3 and only x grows, by 3.
void NormalBattleScene::GetSpellLauncherDirectionPos(CommonLang::TVector2& pos, float direction,
                                                     float range) {
  const float d = range * scaleConfig;
  pos.x += static_cast<float>(std::cos(static_cast<double>(direction))) * d;
  pos.y += static_cast<float>(std::sin(static_cast<double>(direction))) * d;
}

// Without a border the direction comes back unchanged and dx and dy are not written, so callers
// must give them values beforehand.
float NormalBattleScene::CollidesSceneBorder(const CommonLang::TVector2& pos, float distance,
                                             float direction, float& dx, float& dy) {
  if (sceneBorder == nullptr) return direction;
  return sceneBorder->Collides(Vector2(pos.x, pos.y), distance, direction, dx, dy);
}

bool NormalBattleScene::IsInSceneBorder(const CommonLang::TVector2& pos) {
  if (sceneBorder == nullptr) return true;
  return !(sceneBorder->CheckLeft(pos.x) || sceneBorder->CheckRight(pos.x) ||
           sceneBorder->CheckTop(pos.y) || sceneBorder->CheckBottom(pos.y));
}

// Clamps a started unit to the border: with y_lt 5 and y_rb -5, a y of 7 becomes 5 and -8 becomes
// -5. A unit that has not started is left where it is.
void NormalBattleScene::CheckBorder(HalvoUnit& unit) {
  if (!unit.IsStart || sceneBorder == nullptr) return;
  float x = unit.X();
  float y = unit.Y();
  if (sceneBorder->CheckLeft(x))
    x = sceneBorder->x_lt;
  else if (sceneBorder->CheckRight(x))
    x = sceneBorder->x_rt;
  // Rows run toward smaller y here: y_lt is the upper limit.
  if (y > sceneBorder->y_lt)
    y = sceneBorder->y_lt;
  else if (y < sceneBorder->y_rb)
    y = sceneBorder->y_rb;
  unit.setPos(x, y);
}

// The end of Formate and the entry to Guard turn the flag on; ChangeToGotoNext and
// ChangeToGameOver turn it off, so units marching to the next wave are not held at the border.
void NormalBattleScene::CheckSceneBounds() {
  if (!isCheckBounds) return;
  for (const auto& u : GameUnits()) CheckBorder(*u);
}

// The visit station is force 1's own and force 0's enemy; each other combination gives the home
// station.
const BattleStation& NormalBattleScene::SideStation(uint8_t force, bool own) const {
  const bool visit = own ? force == 1 : force == 0;
  return visit ? *VisitStation() : *HomeStation();
}

// Radio is a configured length and so is scaled; 0 passes a radius of 0. The index kinds ignore
// Radio and follow the unit's force, while the centre kinds do not look at the force.
Ref<Vector2> NormalBattleScene::GetScenePosBySelectProp(Zone::Instance::InstanceUnit& unit,
                                                        const HalvoTargetSelectProp& selectProp) {
  if (!selectProp.IsTypeScenePos()) return nullptr;
  const float radius = selectProp.Radio * scaleConfig;
  const NormalSceneData& data = *baseInfo->SceneData();
  switch (selectProp.ScenePosType) {
    case ScenePosType::Center:
      return CopyOrAround(Vector2(data.centerX, data.centerY), selectProp.Radio != 0 ? radius : 0.0f);
    case ScenePosType::OurFormateCenter:
      // The home station for either side; kept for result parity.
      return CopyOrAround(*HomeStation()->formationCenter, selectProp.Radio != 0 ? radius : 0.0f);
    case ScenePosType::EnemyFormateCenter:
      return CopyOrAround(*VisitStation()->formationCenter, selectProp.Radio != 0 ? radius : 0.0f);
    case ScenePosType::OurFormateIndex:
      return SideStation(unit.Force(), true).GetStationPos(selectProp.ScenePosSelectFormateIndex);
    case ScenePosType::EnemyFormateIndex:
      return SideStation(unit.Force(), false).GetStationPos(selectProp.ScenePosSelectFormateIndex);
    default:
      return nullptr;
  }
}

// RandomScenePos asks the station for a new position per entry and accepts the index kinds only;
// ScenePos finds one position and repeats it, so count 3 gives the same one three times. A count
// of 0 or less gives null, not an empty list. Centre kinds follow the unit's force here, and Radio
// is not used.
Ref<HalvoBaseScene::PositionList> NormalBattleScene::GetMoreScenePos(
    Zone::Instance::InstanceUnit& unit, const HalvoTargetSelectProp& selectProp, int32_t count,
    Zone::ModeSelectTargetEnum) {
  if (!selectProp.IsTypeScenePos() || count <= 0) return nullptr;
  const ScenePosType type = selectProp.ScenePosType;
  const bool byIndex = type == ScenePosType::OurFormateIndex || type == ScenePosType::EnemyFormateIndex;
  const bool own = type == ScenePosType::OurFormateIndex || type == ScenePosType::OurFormateCenter;
  if (selectProp.TarType == TargetType::RandomScenePos) {
    if (!byIndex) return nullptr;
    auto list = New<PositionList>();
    const BattleStation& station = SideStation(unit.Force(), own);
    for (int32_t i = 0; i < count; ++i) list->Add(station.GetRandomStationPos(*this));
    return list;
  }
  if (selectProp.TarType != TargetType::ScenePos) return nullptr;
  Ref<Vector2> one;
  switch (type) {
    case ScenePosType::Center:
      one = baseInfo->SceneData()->CenterPos()->CloneVector2();
      break;
    case ScenePosType::OurFormateCenter:
    case ScenePosType::EnemyFormateCenter:
      one = SideStation(unit.Force(), own).formationCenter;
      break;
    case ScenePosType::OurFormateIndex:
    case ScenePosType::EnemyFormateIndex:
      one = SideStation(unit.Force(), own).GetStationPos(selectProp.ScenePosSelectFormateIndex);
      break;
    default:
      return nullptr;
  }
  auto list = New<PositionList>();
  for (int32_t i = 0; i < count; ++i) list->Add(one);
  return list;
}

Ref<Vector2> NormalBattleScene::GetRandomScenePosInBorder() { return RandomPosInBorderCells(); }

Ref<Vector2> NormalBattleScene::GetRandomScenePosInBorderSide() { return RandomBorderSidePoint(); }

}  // namespace HalvoCommon
