#pragma once

// The developer test battles' building blocks: the parameter records of
// one unit (UnitViewParam), of the initial values added to one unit
// (ActorPropInitValue) and of the values added to every unit of a
// formation (FormationUnitPropAddValue), and TestBattle's formation and
// stage scene builders. Unit properties come from ConfigHelper's hooks.
//
// Threading: main thread only.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "game_utils/fun_enums.h"

namespace HalvoCommon {
class Formation;
class HalvoUnitView;
class StageScene;
}  // namespace HalvoCommon

using HeroAttrValueMap = CommonLang::HashMap<HeroAttrEnum, int32_t>;

// Initial values added to one unit's properties.
class ActorPropInitValue {
 public:
  // Sums repeated attributes; InitHp is ignored.
  void AddPropValue(HeroAttrEnum attr, int32_t value);
  void SetHpPropValue(int64_t hp) noexcept { initHpValue = hp; }
  void ClearAllPropValue();
  // Adds Atk, Def, HitRate, DodgeRate and InitSp to the fields of those
  // names (other attributes have no effect), then initHpValue to InitHP
  // when it is positive. SetValue is the same.
  void AddValue(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp) const;
  void SetValue(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp) const {
    AddValue(actorProp);
  }
  // Subtracts what AddValue adds.
  void RemoveValue(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp) const;

  CommonLang::Ref<HeroAttrValueMap> allInitPropValue;  // made on first use
  int64_t initHpValue = 0;

 private:
  void Apply(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& actorProp, int32_t sign) const;
};

// Values added to every fighting unit of a formation.
class FormationUnitPropAddValue {
 public:
  // Sums repeated attributes.
  void AppendPropAddValue(HeroAttrEnum attr, int32_t value);
  // Every (attribute, value) to ConfigHelper's unit-view hook, for every
  // unit of the formation's unit list (not pets or triggers).
  void SetValue(const CommonLang::Ref<HalvoCommon::Formation>& formation) const;

  CommonLang::Ref<HeroAttrValueMap> allAddPropValue;  // made on first use
};

// One unit to build.
class UnitViewParam {
 public:
  UnitViewParam() = default;
  UnitViewParam(int32_t templateId, int32_t index, int32_t lv, int32_t quality, int32_t starLv = 0,
                int32_t strong = 10000);

  // Appends a skill (level 1 unless given).
  UnitViewParam& AddSkill(int32_t skillId, int32_t skillLv = 1);
  // Appends skills at level 1.
  UnitViewParam& AddSkills(std::initializer_list<int32_t> skillIds);
  UnitViewParam& SetInitPropValue(HeroAttrEnum attr, int32_t value);
  // Does nothing: a unit's initial HP is not set this way.
  UnitViewParam& SetInitHpValue(HeroAttrEnum attr, int64_t value);

  // A fighting unit: the hero properties, its skills, its initial values.
  CommonLang::Ref<HalvoCommon::HalvoUnitView> ToHalvoUnitView() const;
  // A pet: Index 0, no quality; the pet properties (quality 0) and skills.
  CommonLang::Ref<HalvoCommon::HalvoUnitView> ToPetUnitView() const;
  // A trigger unit: Index 100; empty properties, skills, initial values.
  CommonLang::Ref<HalvoCommon::HalvoUnitView> ToTriggerUnitView() const;

  int32_t index = 0;
  int32_t templateId = 0;
  int32_t lv = 0;
  int32_t quality = 0;
  int32_t starLv = 0;
  int32_t strong = 10000;
  std::vector<CommonLang::Ref<HalvoCommon::SkillLevel>> skills;
  CommonLang::Ref<ActorPropInitValue> initActorProp;  // made on first use

 private:
  CommonLang::Ref<HalvoCommon::HalvoUnitView> BaseView(int32_t viewIndex,
                                                       int32_t viewQuality) const;
  void AddSkillsTo(HalvoCommon::HalvoActorProp& prop) const;
};

struct FormationUnitsParam {
  std::vector<UnitViewParam> unitParams;
};

class TestBattle {
 public:
  using FormationList = CommonLang::List<CommonLang::Ref<HalvoCommon::Formation>>;
  using StageSceneList = CommonLang::List<CommonLang::Ref<HalvoCommon::StageScene>>;

  // Role 10000 "HomeTeam": units at their own index, pets and triggers
  // entering at 0, then the formation values (when given).
  static CommonLang::Ref<HalvoCommon::Formation> CreateHomeForamtion(
      const std::vector<UnitViewParam>& units, const std::vector<UnitViewParam>& pets,
      const FormationUnitPropAddValue* addValue, const std::vector<UnitViewParam>& triggers);
  // Formation `index`, role 10000 "VisitTeam_<index>": units entering at
  // minus their index, then the formation values (when given).
  static CommonLang::Ref<HalvoCommon::Formation> CreateVisitFormation(
      int32_t index, const std::vector<UnitViewParam>& units,
      const FormationUnitPropAddValue* addValue);
  // Lists of empty slots.
  static CommonLang::Ref<FormationList> CreateVisitFormations(int32_t count);
  static CommonLang::Ref<StageSceneList> CreateStageScene(int32_t length);

  // A stage scene that is no boss stage.
  static CommonLang::Ref<HalvoCommon::StageScene> MakeStageScene(const char* stageName,
                                                                 int32_t templateID,
                                                                 const char* backFileName);
  // Formation i + 1 from the i-th unit list, for the first `count` lists,
  // without formation values.
  static CommonLang::Ref<FormationList> CreateMoreVisitFormations(
      int32_t count, const std::vector<FormationUnitsParam>& units);
  // Lists of one.
  static CommonLang::Ref<FormationList> One(
      const CommonLang::Ref<HalvoCommon::Formation>& formation);
  static CommonLang::Ref<StageSceneList> One(const CommonLang::Ref<HalvoCommon::StageScene>& scene);
  // Starts the battle on the battle module (nothing without one).
  static void Start(int32_t battleId, int64_t seed,
                    const CommonLang::Ref<HalvoCommon::Formation>& home,
                    const CommonLang::Ref<FormationList>& visit,
                    const CommonLang::Ref<StageSceneList>& scenes);
};

// What the single-scene test battles offer alike: more visiting formations
// from unit lists, as TestBattle makes them.
struct TestBattleMoreVisits {
  static CommonLang::Ref<TestBattle::FormationList> CreateMoreVisitFormations(
      int32_t count, const std::vector<FormationUnitsParam>& units) {
    return TestBattle::CreateMoreVisitFormations(count, units);
  }
};
