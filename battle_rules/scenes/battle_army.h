#pragma once

// BattleArmy: one side of a battle scene (force 0 home, 1 visiting): the
// formation that opened the stage, the formations that entered, those
// waiting to relieve the current one, the units that enter by time, the
// ids of its dead units and the counts the scene keeps. Armies are pooled
// process-wide.
//
// Threading: an army belongs to its scene's thread; the pool is locked.

#include <cstdint>
#include <deque>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace HalvoCommon {

class Formation;
class HalvoBaseScene;

class BattleArmy : public CommonLang::Object {
  CL_REFLECT(BattleArmy)
  using FormationList = CommonLang::List<CommonLang::Ref<Formation>>;
  // Fighting-phase ms to the views that enter then.
  using ReliefUnitMap = CommonLang::HashMap<int32_t, CommonLang::Ref<UnitViewList>>;

  BattleArmy();

  // An idle army with that force, or a new one. Put resets the army and
  // pools it; null is ignored.
  static CommonLang::Ref<BattleArmy> Get(uint8_t force);
  static void Put(const CommonLang::Ref<BattleArmy>& army);

  void Reset();
  void Set(uint8_t force);

  // First and current become `formation`, which is also entered.
  void SetFirstFormation(const CommonLang::Ref<Formation>& formation);
  // The last entered formation, or null.
  CommonLang::Ref<Formation> GetLastEnterFormation() const;
  bool HasReliefFormation() const noexcept { return !reliefFormations.empty(); }
  // Null when none waits. Otherwise the next relief formation enters and
  // becomes current, and the replaced one's index is recorded as defeated;
  // when the current one was already passed (null), the defeated index is
  // left as it is.
  CommonLang::Ref<Formation> GetReliefFormation();
  void AppendReliefFormation(const CommonLang::Ref<Formation>& formation);
  // Adds a view to those entering at `timeMS`.
  void AppendReliefUnit(const CommonLang::Ref<HalvoUnitView>& unitView, int32_t timeMS);
  // False when the id is recorded already; otherwise records it.
  bool AppendDeadUnit(uint32_t unitId);
  // Every group whose time is at most passMS enters through the scene's
  // AddFormateUnit, groups in the map's order, views in list order; the
  // groups are removed.
  void UpdateReliefUnitEnterScene(HalvoBaseScene& scene, int32_t passMS);

  uint8_t force = 0;
  CommonLang::Ref<Formation> firstFormation;
  CommonLang::Ref<FormationList> enterFormations;
  std::deque<CommonLang::Ref<Formation>> reliefFormations;
  CommonLang::Ref<Formation> currentFormation;  // null once passed without relief
  CommonLang::Ref<ReliefUnitMap> reliefUnits;
  int32_t defeatedFormationIndex = -1;
  CommonLang::Ref<CommonLang::List<uint32_t>> allDeadUnits;
  int32_t unitAliveCount = 0;
  int32_t unitDeadCount = 0;
  int32_t totalKillCount = 0;
};

}  // namespace HalvoCommon
