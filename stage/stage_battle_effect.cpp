/*
 * Counts down an effect's uses and builds the two kinds of effect record through their class
 * hooks. Both makers set the id before the hook and their last argument after it, so a hook can
 * read the id, while anything it writes to that last field is overwritten.
 */
#include "stage/stage_battle_effect.h"

#include <string>

#include "base/lang/exceptions.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"

using CommonLang::New;
using CommonLang::Ref;

// With remainTime 2 the first call gives false and the second true; further calls go below zero
// and stay true.
bool StageBattleEffect::AddUseTime() {
  --remainTime;
  return remainTime < 1;
}

Ref<BattleBuffEffect> BattleBuffEffect::Create(int64_t id, int32_t battleBuffCfgId, int32_t buffValue) {
  if (!SetBattleBuffEffect) throw CommonLang::NullReferenceException("BattleBuffEffect.SetBattleBuffEffect is not set");
  auto effect = New<BattleBuffEffect>();
  effect->id = id;
  SetBattleBuffEffect(effect, battleBuffCfgId);
  effect->buffValue = buffValue;
  return effect;
}

Ref<BattleRecoveryEffect> BattleRecoveryEffect::Create(int64_t id, int32_t assistCfgId, int32_t index) {
  if (!SetBattleRecoveryEffect)
    throw CommonLang::NullReferenceException("BattleRecoveryEffect.SetBattleRecoveryEffect is not set");
  auto effect = New<BattleRecoveryEffect>();
  effect->id = id;
  SetBattleRecoveryEffect(effect, assistCfgId);
  effect->formationIndex = index;
  return effect;
}

// Built anew on each call from assistHeroId: hero 12 gives
// "Image/HeroRelated/Hero_12/Hero_Head_12".
CommonLang::Str BattleRecoveryEffect::Icon() const {
  const std::string hero = std::to_string(assistHeroId);
  return CommonLang::Str("Image/HeroRelated/Hero_" + hero + "/Hero_Head_" + hero);
}

Ref<HalvoCommon::HalvoUnitView> BattleRecoveryEffect::ToUnitView() const {
  return ConfigTools::NpcAssistToUnitView(assistCfgId, formationIndex);
}
