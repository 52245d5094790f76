#pragma once

// The statistics a unit report keeps: cure given, damage dealt or taken
// (with one entry per other unit, keyed by that unit's formation index) and
// MP gained by reason. The virtual unit feeds them as the battle runs; the
// records travel inside the battle-over event.
//
// Plain values, not synchronised: one battle thread at a time.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::Instance {
class InstanceUnit;
}
namespace CommonAI::Zone::Formula {
class AttackSource;
}

namespace HalvoCommon {

// Why a unit's MP (rage) changed.
enum class MPRecoverType : int32_t {
  LaunchSkill = 0,
  Hitted = 1,
  SkillEffect = 2,
  KillReward = 3,
  Stage = 4,
  BigSkill = 5,
  Buff = 6,
};
CL_ENUM_DECLARE(MPRecoverType);

// One other unit's share of a statistic.
class StatisticUnit : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(StatisticUnit)
  StatisticUnit() = default;

  int32_t index = 0;  // the other unit's formation index
  int64_t data = 0;
  int32_t templateID = 0;
  bool isEnemy = false;

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class StatisticUnitDamage : public StatisticUnit {
  CL_REFLECT(StatisticUnitDamage)
  StatisticUnitDamage() = default;

  int32_t critCount = 0;
  int64_t CritDamage = 0;
  int32_t blockCount = 0;

  // Only this record's own counters, not the shared fields.
  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class StatisticCure : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(StatisticCure)
  StatisticCure() = default;

  int64_t total = 0;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<StatisticUnit>>> unitList =
      CommonLang::New<CommonLang::List<CommonLang::Ref<StatisticUnit>>>();

  // Adds `hp` to the total and to the hitter's entry (the first with the
  // hitter's formation index, appended when there is none).
  void Statistic(CommonAI::Zone::Instance::InstanceUnit& hitter, int64_t hp, bool isEnemy);

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

class StatisticDamage : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(StatisticDamage)
  StatisticDamage() = default;

  int64_t total = 0;
  int32_t killCount = 0;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<StatisticUnitDamage>>> unitList =
      CommonLang::New<CommonLang::List<CommonLang::Ref<StatisticUnitDamage>>>();
  // Template ids of the units killed, in kill order; never on the wire.
  CommonLang::Ref<CommonLang::List<int32_t>> allkillUnitTemplateId =
      CommonLang::New<CommonLang::List<int32_t>>();

  // Adds `hp` to the total and to the target's entry; a critical source
  // also counts in the entry's critical figures.
  void Statistic(CommonAI::Zone::Instance::InstanceUnit& target,
                 const CommonAI::Zone::Formula::AttackSource& source, int64_t hp, bool isEnemy);
  // One more block in the target's entry; the total is unchanged.
  void StatisticBlock(CommonAI::Zone::Instance::InstanceUnit& target, bool isEnemy);
  void StatisticKill(CommonAI::Zone::Instance::InstanceUnit& target);
  // How many recorded kills have that template id.
  int32_t StatisticKillUnitCount(int32_t templateId) const;
  // How many recorded kills have a template id in the list; 0 for a
  // missing or empty list.
  int32_t StatisticKillMoreUnitCount(const CommonLang::List<int32_t>* templateIdList) const;

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;

 private:
  StatisticUnitDamage& EntryOf(CommonAI::Zone::Instance::InstanceUnit& target, bool isEnemy);
};

class StatisticMPRecover : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(StatisticMPRecover)
  StatisticMPRecover() = default;

  int32_t total = 0;
  int32_t launchSkill = 0;
  int32_t hitted = 0;
  int32_t skillEffect = 0;
  int32_t killReward = 0;
  int32_t stage = 0;

  // Every type counts in the total; BigSkill, Buff and unknown types only
  // there.
  void Statistic(int32_t mp, MPRecoverType mpType);

  CommonLang::Str ToString() const override;
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

// The formation index a statistic keys a unit by: the game unit's synced
// index, 0 for any other unit.
int32_t StatisticIndexOf(const CommonAI::Zone::Instance::InstanceUnit& unit);

}  // namespace HalvoCommon
