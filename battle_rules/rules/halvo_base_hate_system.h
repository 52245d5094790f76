#pragma once

// HalvoBaseHateSystem: the common base of the game units' targeting. The
// owner keeps the units of its own side and of the other sides; requests
// name a camp and a target type and get one unit, several, or none. The
// choice by formation slot belongs to the derived kinds.
//
// Every rule here calls the other virtual operations through their slots,
// so a derived kind that replaces one (a usability test, a chooser)
// changes every rule that uses it. Scratch lists come from the list pool
// and go back on every path.
//
// The side lists hold weak references: the zone owns the units, and two
// units listing each other must not keep each other alive. A unit that is
// gone counts as inactive.
//
// Threading: belongs to the thread that steps the owner's zone.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/math/vector2.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/target_camp.h"
#include "zone/data/skill_template.h"
#include "zone/formula/i_formula.h"
#include "zone/units/hate_system.h"

namespace HalvoCommon {

class HalvoTargetSelectProp;
class HalvoUnit;
class HalvoUnitVirtual;

class HalvoBaseHateSystem : public CommonAI::Zone::Instance::HateSystem {
 public:
  using InstanceUnit = CommonAI::Zone::Instance::InstanceUnit;
  using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
  using ModeSelectTargetEnum = CommonAI::Zone::ModeSelectTargetEnum;
  using ITargetProperties = CommonAI::Zone::ITargetProperties;
  using UnitList = CommonLang::List<CommonLang::Ref<HalvoUnit>>;
  using EngineUnitList = CommonLang::List<CommonLang::Ref<InstanceUnit>>;
  using VirtualList = CommonLang::List<CommonLang::Ref<HalvoUnitVirtual>>;

  explicit HalvoBaseHateSystem(InstanceUnit& owner);
  ~HalvoBaseHateSystem() override;

  // The owner when it is a game unit.
  HalvoUnit* Unit() const noexcept { return unit; }

  // ---- Engine entry points ----
  // A list of one gives that unit untested. Otherwise the index is drawn
  // over the count of targetable units but applied to the whole list.
  CommonLang::Ref<InstanceUnit> GetRandomTarget(const EngineUnitList& unitList) override;
  // GetSelectTarget; none for properties that are not a target selection.
  CommonLang::Ref<InstanceUnit> GetTarget(ITargetProperties* targetProp,
                                          ModeSelectTargetEnum mode) override;
  // None (not an empty list) for ScenePos, FormationIndexRandom and
  // properties that are not a target selection.
  CommonLang::Ref<EngineUnitList> GetMoreTargets(ITargetProperties* targetProp,
                                                 int32_t targetCount,
                                                 ModeSelectTargetEnum mode) override;
  // Only the derived kinds answer; throws NotSupportedException here.
  CommonLang::Ref<CommonLang::Vector::Vector2> GetScenePos(ITargetProperties* properties) override;
  bool CanAttackable(InstanceUnit& target, CastTarget expectTarget) override;

  // ---- Membership ----
  // A unit of force 2 is ignored; others join the list of their side once.
  // The owner is not refused.
  virtual void AddUnit(HalvoUnit& other);
  virtual void RemoveUnit(HalvoUnit& other);
  // AddUnit for every game unit of the list but the owner, in order.
  void AddUnits(const EngineUnitList& units);
  // Drops the inactive units of both lists, keeping the others' order.
  void FreshHateList();
  void SetScoffUnit(HalvoUnit* scoff);
  HalvoUnit* ScoffUnit() const { return scoffUnit.lock().get(); }
  // The stored side lists, in the order the units were added.
  CommonLang::Ref<UnitList> AllAlliances() const;
  CommonLang::Ref<UnitList> AllEnemys() const;

  // 1 for force 0, else 0.
  static uint8_t GetEnemyForce(uint8_t force) noexcept;
  // The unit's own force while the owner is charmed, else GetEnemyForce of it.
  uint8_t GetEnemyForce(const HalvoUnit& other) const;

  // ---- Candidate lists ----
  // The returning forms; the appending forms below fill the caller's list.
  virtual CommonLang::Ref<UnitList> GetAllEnemys();
  virtual CommonLang::Ref<UnitList> GetEveryOne();
  virtual CommonLang::Ref<UnitList> GetEveryOneExcludeSelf();
  virtual CommonLang::Ref<UnitList> GetAlliesIncludeSelf();
  virtual CommonLang::Ref<UnitList> GetAlliesExcludeSelf();
  // The enemies usable as enemies; a taunted owner sees only its taunter
  // while that one is active (else the taunt ends here).
  void GetAllEnemys(UnitList& list);
  void GetEveryOne(UnitList& list);
  void GetEveryOneExcludeSelf(UnitList& list);
  void GetAlliesIncludeSelf(UnitList& list);
  void GetAlliesExcludeSelf(UnitList& list);
  // The candidates every selection uses.
  void SetTargetsByCastTarget(CastTarget tarCamp, UnitList& targetUnits);
  // The scripts' form: Alias gives the allies, Self the owner always.
  void GetTargetsByCastTarget(CastTarget tarCamp, UnitList& list);

  // ---- Queries ----
  bool IsEnemy(const HalvoUnit& other) const;
  CommonLang::Ref<HalvoUnit> GetEnemyUnit(uint32_t unitId) const;
  int32_t AllEnemysCount();
  int32_t AlliesExcludeSelfCount();
  // Some unit of the friends list can be a friendly target.
  bool HasAliveAllianceUnit() const;
  // One draw over the candidates; none, without a draw, when there are none.
  CommonLang::Ref<HalvoUnit> GetRandomEnemyUnit();
  CommonLang::Ref<HalvoUnit> GetRandomAlliesUnitIncludeSelf();
  CommonLang::Ref<HalvoUnit> GetRandomAlliesUnitExcludeSelf();
  CommonLang::Ref<HalvoUnit> GetRandomEnemyUnitByProf(ProfEnum profEnum);
  CommonLang::Ref<HalvoUnit> GetRandomAlliesUnitIncludeSelfByProf(ProfEnum profEnum);
  CommonLang::Ref<HalvoUnit> GetRandomAlliesUnitExcludeSelfByProf(ProfEnum profEnum);
  CommonLang::Ref<HalvoUnit> GetRandomEveryOneUnitIncludeSelfByProf(ProfEnum profEnum);
  CommonLang::Ref<HalvoUnit> GetRandomEveryOneUnitExcludeSelfByProf(ProfEnum profEnum);

  // ---- Usability tests ----
  // As an enemy also not invincible and not hidden.
  virtual bool CheckUnitCanBeTarget(const HalvoUnit& other, bool isEnemy) const;
  virtual bool IsCanAttactable(CastTarget tarCamp, const HalvoUnit& target) const;
  // False for template id 0; else whether having the buff equals `hasBuff`.
  virtual bool CheckTargetBuffState(const HalvoUnit& target, bool hasBuff,
                                    int32_t buffTemplateId) const;
  virtual bool CanAttackableBySkillSelectProp(const HalvoTargetSelectProp& selectProp);

  // ---- Area queries ----
  // The virtual units of the camp's candidates inside the shape, in
  // candidate order.
  virtual CommonLang::Ref<VirtualList> GetInRoundTargets(CastTarget tarCamp, float dis);
  // Centred on (x, y); none when the camp has no candidates.
  virtual CommonLang::Ref<VirtualList> GetInRoundTargetsByPos(CastTarget tarCamp, float x, float y,
                                                              float range);
  // Around the owner's facing; none when the camp has no candidates.
  virtual CommonLang::Ref<VirtualList> GetInFanTargets(CastTarget tarCamp, float angle,
                                                       float range);

  // ---- Selection ----
  // Up to `targetCount` picks by the request's type into `list`.
  virtual void GetMoreSelectPropTargets(const HalvoTargetSelectProp& selectProp, UnitList& listUnit,
                                        EngineUnitList& list, int32_t targetCount);
  virtual CommonLang::Ref<HalvoUnit> GetSelectTarget(const HalvoTargetSelectProp& selectProp,
                                                     ModeSelectTargetEnum mode);

  // The choosers: one unit of the candidates or none. A single candidate
  // is the answer untested (ComBuff tests it); among equal keys the
  // earliest wins; without `canRepeated` the pick leaves the candidates.
  virtual CommonLang::Ref<HalvoUnit> ComRandom(UnitList& listUnit, bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComBuff(UnitList& listUnit,
                                             const HalvoTargetSelectProp& selectProp);
  virtual CommonLang::Ref<HalvoUnit> ComDis(UnitList& listUnit, TargetType tarType,
                                            bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComMP(UnitList& listUnit, TargetType tarType,
                                           bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComHP(UnitList& listUnit, TargetType tarType,
                                           bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComAtk(UnitList& listUnit, TargetType tarType,
                                            bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComDef(UnitList& listUnit, TargetType tarType,
                                            bool canRepeated);
  virtual CommonLang::Ref<HalvoUnit> ComFormation(UnitList& listUnit,
                                                  const HalvoTargetSelectProp& selectProp) = 0;

 protected:
  // The owner's virtual unit; null without a game owner.
  HalvoUnitVirtual* OwnerVirtual() const;
  bool OwnerCharmed() const;
  // allAlliances, or allEnemys while the owner is charmed; the enemy list
  // the other way round.
  const CommonLang::List<CommonLang::WeakRef<HalvoUnit>>& FriendList() const;
  const CommonLang::List<CommonLang::WeakRef<HalvoUnit>>& EnemyList() const;
  // A draw from the zone's seeded source, as the battle scene makes it.
  int32_t RandomNextInt(int32_t min, int32_t max);

  HalvoUnit* unit = nullptr;
  CommonLang::WeakRef<HalvoUnit> scoffUnit;
  CommonLang::List<CommonLang::WeakRef<HalvoUnit>> allAlliances;
  CommonLang::List<CommonLang::WeakRef<HalvoUnit>> allEnemys;

 protected:
  // The rank of a candidate's distance to the owner for Nearest and
  // Farest: ten-thousandths plus a half, rounded half to even.
  virtual int32_t DistanceKey(float distance) const;

 private:
  // A unit sent out of the battle: never a target, never on a list.
  static bool Exiled(const HalvoUnit& u);
  // The request's buff filter; the unit removed last when it empties the
  // candidates.
  static CommonLang::Ref<HalvoUnit> FilterByBuff(const HalvoTargetSelectProp& selectProp,
                                                 UnitList& candidates);
  // One pick of a ranking chooser by `key`; `larger` picks the largest.
  template <class Key, class KeyOf>
  CommonLang::Ref<HalvoUnit> PickBest(UnitList& listUnit, bool canRepeated, Key start, bool larger,
                                      KeyOf keyOf);
  // A Max/Min pair of types over an s32 key; any other type only takes a
  // lone candidate.
  template <class KeyOf>
  CommonLang::Ref<HalvoUnit> MaxOrMin(UnitList& listUnit, TargetType tarType, bool canRepeated,
                                      TargetType maxType, TargetType minType, KeyOf keyOf);
  CommonLang::Ref<HalvoUnit> PickRandom(UnitList& candidates);
  CommonLang::Ref<HalvoUnit> PickRandomByProf(UnitList& candidates, ProfEnum profEnum);
  CommonLang::Ref<VirtualList> InEllipse(CastTarget tarCamp, float x, float y, float radius,
                                         bool noneWhenEmpty);
};

}  // namespace HalvoCommon
