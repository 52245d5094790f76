#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/scenes/statistics.h"
#include "battle_rules/scenes/word_reports.h"

namespace HalvoCommon {

// The in-memory-only messages are listed too: the codec's scan skips them
// (no id, or no constructor without arguments), as it would any such type.
void RegisterBattleRecordTypes(CommonLang::TypeRegistry& registry) {
  registry.AddModule("HalvoCommon")
      .Add<MPRecoverType, StatisticUnit, StatisticUnitDamage, StatisticCure, StatisticDamage,
           StatisticMPRecover, HalvoUnitReport>()
      .Add<WordReport, LaunchSkillWR, BlockedSkillWR, AddBuffWR, KillWR, KilledWR>()
      .Add<StageState, HalvoStageEvent, HalvoBattleOverEvent, HalvoAddMpAction,
           HalvoLaunchConSkillAction, HalvoAutoAction>()
      .Add<HalvoModifyHPEvent, HalvoModifyMPEvent, HalvoFlyWordEvent, HalvoConSkillEvent,
           HalvoFeatureEvent, HalvoWordReportEvent, HalvoDisplayerFeatureEvent, HalvoShieldEvent,
           HalvoSkillEvent, HalvoAttackSpeedChangeEvent, HalvoPlayActEvent>();
}

}  // namespace HalvoCommon
