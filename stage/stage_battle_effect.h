#pragma once

// The effects a stage battle can carry, each with its uses left: battle
// buffs and assist (recovery) heroes. The script layer makes the records;
// their config-derived fields come through class hooks the script layer
// installs, so the config lookups stay with the scripts. Both hooks are
// required: a record made while its hook is unset is refused with a
// NullReferenceException.
//
// Threading: main thread.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/ports/hook_slot.h"

namespace HalvoCommon {
class HalvoUnitView;
}

class StageBattleEffect : public CommonLang::Object {
 public:
  // Takes one use; true once none is left (also when none was).
  bool AddUseTime();

  int64_t id = 0;
  int32_t remainTime = 0;
  int32_t limitTime = 0;
  int64_t bindTeamId = 0;
  int64_t startTime = 0;
  int64_t endTime = 0;
};

class BattleBuffEffect final : public StageBattleEffect {
 public:
  // Fills battleBuffCfgId, buffCfgIcon and buffCfgName of the record.
  using HandlerSetBattleBuffEffect =
      std::function<void(const CommonLang::Ref<BattleBuffEffect>& effect, int32_t battleBuffCfgId)>;
  static inline GameUtils::HookSlot<HandlerSetBattleBuffEffect> SetBattleBuffEffect;

  // id, then the hook with the record and the config id, then buffValue.
  static CommonLang::Ref<BattleBuffEffect> Create(int64_t id, int32_t battleBuffCfgId, int32_t buffValue);

  int32_t ConfigID() const noexcept { return battleBuffCfgId; }
  const CommonLang::Str& Icon() const noexcept { return buffCfgIcon; }
  int32_t LangName() const noexcept { return buffCfgName; }

  int32_t battleBuffCfgId = 0;
  CommonLang::Str buffCfgIcon;
  int32_t buffCfgName = 0;
  int32_t buffValue = 0;
};

class BattleRecoveryEffect final : public StageBattleEffect {
 public:
  // Fills assistCfgId, heroSkinCfgId, assistHeroId and LangHeroName.
  using HandlerSetBattleRecoveryEffect =
      std::function<void(const CommonLang::Ref<BattleRecoveryEffect>& effect, int32_t assistCfgId)>;
  static inline GameUtils::HookSlot<HandlerSetBattleRecoveryEffect> SetBattleRecoveryEffect;

  // id, then the hook with the record and the config id, then
  // formationIndex = index.
  static CommonLang::Ref<BattleRecoveryEffect> Create(int64_t id, int32_t assistCfgId, int32_t index);

  int32_t ConfigID() const noexcept { return assistCfgId; }
  int32_t LangName() const noexcept { return LangHeroName; }
  // "Image/HeroRelated/Hero_<hero>/Hero_Head_<hero>".
  CommonLang::Str Icon() const;
  // The assist's formation unit view, from the config tools' hook.
  CommonLang::Ref<HalvoCommon::HalvoUnitView> ToUnitView() const;

  int32_t assistCfgId = 0;
  int32_t heroSkinCfgId = 0;
  int32_t formationIndex = 0;
  int32_t assistHeroId = 0;
  int32_t LangHeroName = 0;
};
