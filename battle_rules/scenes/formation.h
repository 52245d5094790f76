#pragma once

// Formation: one side's line-up for one wave of a battle: the owning
// player and three lists of slots (fighting units, pets, trigger units),
// each kept in ascending slot order. The battle flow builds formations
// from server records, texts and test data and hands them to a scene,
// whose script links each slot to the battle unit it creates. A record of
// the message codec and cloneable; a clone shares no list, view or
// attribute set with the original.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace HalvoCommon {

class HalvoRoleView;
class HalvoUnitReport;

class Formation : public CommonLang::Object,
                  public CommonLang::IExternalizable,
                  public CommonLang::ICloneable {
  CL_REFLECT(Formation)
  Formation();

  int32_t Index = 0;  // within its army, also the wave number
  CommonLang::Ref<HalvoRoleView> RoleView;
  CommonLang::Ref<UnitViewList> UnitList;
  CommonLang::Ref<UnitViewList> PetList;
  CommonLang::Ref<UnitViewList> TriggerList;

  // Insert before the first entry of a larger Index, else append, so equal
  // indices keep the order they were added in. A missing list is made.
  void addUnit(const CommonLang::Ref<HalvoUnitView>& view);
  void addPet(const CommonLang::Ref<HalvoUnitView>& view);
  void addTrigger(const CommonLang::Ref<HalvoUnitView>& view);
  // The first fighting unit's view with that Index (pets and triggers are
  // not searched); null when none.
  CommonLang::Ref<HalvoUnitView> GetUnit(int32_t index) const;

  // Deep copies; the copies' views have no unit links; a missing role view
  // or list stays missing.
  CommonLang::Ref<CommonLang::Object> Clone() const override;
  CommonLang::Ref<Formation> CloneFormation() const;

  // Over the battle units linked to the views of a placed formation; a
  // view whose unit is gone (or was never linked) counts for nothing.
  // The fighting units that are not dead.
  int32_t GetRemainCount() const;
  // Some fighting unit has HP above 0.
  bool CanContinue() const;
  // Damage dealt and kills, summed over units, pets and triggers.
  int64_t GetAttackDamage() const;
  int32_t GetAllUnitKillTargetCount() const;
  // The units' own reports (not copies), remaining HP refreshed: units
  // with their view's Index, then pets as 99, then triggers as 100.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<HalvoUnitReport>>> GetUnitStatistic() const;

  // Totals over the attributes of the fighting units (pets and triggers
  // are not counted; a view without attributes adds nothing); they wrap.
  int64_t TotalUnitMaxHp() const;
  int64_t TotalUnitCurrentHp() const;  // the sum of InitHP
  int32_t TotalUnitHpRate() const;
  int32_t TotalUnitAtk() const;
  int32_t TotalUnitAtkRate() const;
  int32_t TotalUnitDef() const;
  int32_t TotalUnitDefRate() const;
  int32_t TotalUnitCriRate() const;
  int32_t TotalUnitResCriRate() const;
  int32_t TotalUnitHitRate() const;
  int32_t TotalUnitDodgeRate() const;
  int32_t TotalUnitAPDamRedRate() const;
  int32_t TotalUnitAPDamUpRate() const;
  int32_t TotalUnitADDamRedRate() const;
  int32_t TotalUnitADDamUpRate() const;
  int32_t TotalUnitSuckBloodRate() const;
  int32_t TotalUnitCriMultRate() const;
  int32_t TotalUnitCriMultRedRate() const;
  int32_t TotalUnitCureUpRate() const;
  int32_t TotalUnitBeCureUpRate() const;
  int32_t TotalUnitBackDamRate() const;
  int32_t TotalUnitRedDamRate() const;

  // "Formation_<Index>\n", every unit's line, then "Pet:\n" and the pets'
  // lines and "Trigger:\n" and the triggers' lines when there are any.
  CommonLang::Str ToFormationString() const;
  // Index, the role view, then every unit's, pet's and trigger's identity.
  CommonLang::Str ToString() const override;
  // The same without Index and the role view.
  CommonLang::Str FormationStr() const;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  // Replaces the lists with those read (a missing list stays missing); all
  // or nothing: a failed read leaves the formation as it was.
  void ReadExternal(CommonLang::IInputStream& input) override;

 private:
  template <class Field>
  int32_t SumS32(Field field) const;
  template <class Field>
  int64_t SumS64(Field field) const;
};

}  // namespace HalvoCommon
