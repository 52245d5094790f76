/*
 * Gives engine units enough will to fight and builds scenes made of them. DuelScene::CreateUnit
 * makes a DuelUnit from each non-null info, and on each tick Think picks at most one action before
 * the engine's own update runs. mChase links the ticks by telling a move that Think started from
 * one begun elsewhere.
 */
#include "app/cli/zone_duel_units.h"

#include "app/cli/zone_run_units.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace tolvane {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::Instance::InstanceZone;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// A move goal this close to the foe (squared distance) is kept.
constexpr float kChaseSlack2 = 0.25f;

}  // namespace

DuelUnit::DuelUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                   uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level) {}

InstanceUnit* DuelUnit::Foe() const { return NearestLivingFoe(*this); }

void DuelUnit::onUpdate() {
  // Before the unit's own tick, so that a launch or a move it asks for
  // starts in this tick's state step.
  Think();
  InstanceUnit::onUpdate();
}

void DuelUnit::Think() {
  // A pending next_state means a change is already requested, so Think does not put another on top
  // of it.
  if (!IsActive() || !IsControllable() || next_state != nullptr) return;
  State* current = current_state.get();
  // The weak reference does not keep a finished move alive, and it counts as a chase just while it
  // is the current state. Any other state that is not idle is left to run.
  const Ref<State> chase = mChase.lock();
  const bool chasing = chase != nullptr && chase.get() == current;
  if (!chasing && dynamic_cast<StateIdle*>(current) == nullptr) return;
  InstanceUnit* foe = Foe();
  if (foe == nullptr) {
    if (chasing) startIdle();
    return;
  }
  const LaunchSkillParam param(foe->ID(), nullptr, false);
  // A launch is counted once launchSkill returns a state. True also ends Think, so at most one
  // skill starts per tick.
  const auto launch = [&](SkillState* ss) {
    if (ss == nullptr || !ss->TryLaunch() || !ss->checkTargetRange(foe)) return false;
    if (launchSkill(ss, param) == nullptr) return false;
    ++mLaunches;
    return true;
  };
  SkillState* const base = DefaultSkillState().get();
  for (const Ref<SkillState>& ss : SkillStatus())
    if (ss.get() != base && launch(ss.get())) return;
  if (launch(base)) return;

  // Nothing launched. If the default skill already reaches the foe, the unit waits where it is;
  // without a default skill there is no range to walk into.
  if (base == nullptr || base->checkTargetRange(foe)) {
    if (chasing) startIdle();
    return;
  }
  // The cast holds because mChase is assigned from a StateMove alone. A foe 0.4 from the goal
  // gives 0.16, below 0.25, and the move is kept; at 0.6 it gives 0.36 and a new move starts.
  if (chasing) {
    const auto& goal = static_cast<const StateMove&>(*chase).Target();
    const float dx = goal.x - foe->X();
    const float dy = goal.y - foe->Y();
    if (dx * dx + dy * dy < kChaseSlack2) return;
  }
  auto move = New<StateMove>(*this, foe->X(), foe->Y());
  if (changeState(move)) mChase = move;
}

DuelScene::DuelScene(TemplateManager* templates, Instance::InstanceZoneListener* listener,
                     const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed)
    : EditorScene(templates, listener, data, 9,
                  Instance::InstanceZoneFactory::EditorSceneSeed(randomSeed)) {}

Ref<InstanceUnit> DuelScene::CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                        int32_t level) {
  if (info == nullptr) return nullptr;
  return InstanceUnit::Create<DuelUnit>(*this, info, name, force, level);
}

Ref<DuelScene> MakeDuelScene(TemplateManager& templates, Instance::InstanceZoneListener* listener,
                             const Ref<ZoneEditor::SceneData>& data, int32_t randomSeed) {
  auto scene = New<DuelScene>(&templates, listener, data, randomSeed);
  // Done before the scene is handed out, so the terrain is there when callers place units.
  if (data->ZoneData() != nullptr) scene->SetupTerrain(*data);
  return scene;
}

int32_t SidesStanding(InstanceZone& zone, int32_t& side) {
  // Stops at the second side: the duel loop asks this every frame.
  int32_t first = -1;
  // With active units of sides 1, 1 and 2, side becomes 1 and the third unit returns 2.
  for (const Ref<InstanceUnit>& u : zone.AllUnits()) {
    if (!u->IsActive()) continue;
    if (first < 0) {
      first = u->Force();
      side = first;
    } else if (u->Force() != first) {
      return 2;
    }
  }
  return first < 0 ? 0 : 1;
}

}  // namespace tolvane
