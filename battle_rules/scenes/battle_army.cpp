/*
 * Keeps one side's formations, timed units and dead ids for a battle scene, and recycles the army
 * objects through a pool. Relief formations wait in a queue and enter one by one as
 * GetReliefFormation is called, while relief units wait in groups keyed by time until
 * UpdateReliefUnitEnterScene finds them due. Get and Put frame an army's use, and the caller must
 * drop its reference after Put.
 */
#include "battle_rules/scenes/battle_army.h"

#include "base/pools/list_object_pool.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/idle_queue.h"

namespace HalvoCommon {

using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(BattleArmy, "HalvoCommon.BattleArmy") {
  // The waiting reliefFormations and reliefUnits are not listed, so reflection does not show them.
  CL_FIELDS(t, force, firstFormation, enterFormations, currentFormation, defeatedFormationIndex,
            allDeadUnits, unitAliveCount, unitDeadCount, totalKillCount);
}

BattleArmy::BattleArmy()
    : enterFormations(New<FormationList>()),
      reliefUnits(New<ReliefUnitMap>()),
      allDeadUnits(New<CommonLang::List<uint32_t>>()) {}

Ref<BattleArmy> BattleArmy::Get(uint8_t force) {
  Ref<BattleArmy> army = IdlePool<BattleArmy>().Take();
  if (army == nullptr) army = New<BattleArmy>();
  // Set writes only the force; a reused army has its other fields clean because Put reset it.
  army->Set(force);
  return army;
}

void BattleArmy::Put(const Ref<BattleArmy>& army) {
  if (army == nullptr) return;
  // Reset comes before Give, since another thread may take the army once it is in the pool.
  army->Reset();
  IdlePool<BattleArmy>().Give(army);
}

void BattleArmy::Reset() {
  firstFormation = nullptr;
  currentFormation = nullptr;
  force = 0;
  defeatedFormationIndex = -1;
  // The containers are emptied, not replaced, because the constructor is the only place that
  // creates them.
  enterFormations->Clear();
  reliefFormations.clear();
  reliefUnits->Clear();
  allDeadUnits->Clear();
  unitAliveCount = 0;
  unitDeadCount = 0;
  totalKillCount = 0;
}

void BattleArmy::Set(uint8_t f) {
  force = f;
}

void BattleArmy::SetFirstFormation(const Ref<Formation>& formation) {
  firstFormation = formation;
  enterFormations->Add(formation);
  currentFormation = firstFormation;
}

Ref<Formation> BattleArmy::GetLastEnterFormation() const {
  return enterFormations->Count() > 0 ? (*enterFormations)[enterFormations->Count() - 1] : nullptr;
}

Ref<Formation> BattleArmy::GetReliefFormation() {
  if (reliefFormations.empty()) return nullptr;
  Ref<Formation> next = std::move(reliefFormations.front());
  reliefFormations.pop_front();
  // Read before currentFormation is overwritten: with index 0 current and index 1 entering, 0 is
  // recorded.
  if (currentFormation != nullptr) defeatedFormationIndex = currentFormation->Index;
  enterFormations->Add(next);
  currentFormation = next;
  return next;
}

void BattleArmy::AppendReliefFormation(const Ref<Formation>& formation) {
  if (formation == nullptr) return;  // nothing could enter in its place
  reliefFormations.push_back(formation);
}

void BattleArmy::AppendReliefUnit(const Ref<HalvoUnitView>& unitView, int32_t timeMS) {
  Ref<UnitViewList> list = reliefUnits->Get(timeMS);
  if (list == nullptr) {
    list = New<UnitViewList>();
    reliefUnits->Put(timeMS, list);
  }
  list->Add(unitView);
}

bool BattleArmy::AppendDeadUnit(uint32_t unitId) {
  if (allDeadUnits->Contains(unitId)) return false;
  allDeadUnits->Add(unitId);
  return true;
}

void BattleArmy::UpdateReliefUnitEnterScene(HalvoBaseScene& scene, int32_t passMS) {
  if (reliefUnits->Count() == 0) return;
  // Due keys are gathered first because removing entries while iterating the map would upset the
  // loop. With groups at 1000, 3000 and 5000 and passMS 3000, the first two are due.
  auto due = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (const auto& e : *reliefUnits)
    if (e.Key <= passMS) due->Add(e.Key);
  for (const int32_t key : *due) {
    // The group leaves the map before its views enter, so it cannot enter twice; the local
    // reference keeps the list alive.
    const Ref<UnitViewList> views = reliefUnits->RemoveByKey(key);
    if (views == nullptr) continue;
    for (const auto& view : *views) scene.AddFormateUnit(view, force);
  }
}

}  // namespace HalvoCommon
