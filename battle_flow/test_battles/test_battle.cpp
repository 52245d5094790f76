/*
 * Turns small parameter records into the formations and stage scenes of a local battle and hands
 * them to the battle module. A UnitViewParam is filled by chained calls and then converted to a
 * hero, pet or trigger view, with properties set first, skills next and, except for pets, the
 * unit's own initial values last. The formation builders collect these views and then apply the
 * formation-wide values, which therefore come on top of the per-unit ones. The builders keep no
 * state between calls, and Start needs an existing GameModuleBattle instance.
 */
#include "battle_flow/test_battles/test_battle.h"

#include <string>

#include "base/lang/numeric.h"
#include "battle_flow/data/config_helper.h"
#include "battle_flow/game_module_battle.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "game_utils/fun.h"

using CommonLang::New;
using CommonLang::Ref;
using HalvoCommon::Formation;
using HalvoCommon::HalvoActorProp;
using HalvoCommon::HalvoUnitView;

namespace {

// Taking the Ref by reference lets the first value create the caller's map. Repeated attributes
// share one entry: 1000 and then 500 for the same attribute leave 1500. This relies on Get giving
// zero for an attribute not stored yet.
void AddAttrValue(Ref<HeroAttrValueMap>& map, HeroAttrEnum attr, int32_t value) {
  if (map == nullptr) map = New<HeroAttrValueMap>();
  map->Put(attr, CommonLang::WrapAdd(map->Get(attr), value));
}

// Home and visiting teams share role ID 10000, so the name is what tells them apart.
Ref<HalvoCommon::HalvoRoleView> TestRole(std::string name) {
  auto role = New<HalvoCommon::HalvoRoleView>();
  role->ID = 10000;
  role->Name = CommonLang::Str(std::move(name));
  return role;
}

}  // namespace

// ---- ActorPropInitValue ----

void ActorPropInitValue::AddPropValue(HeroAttrEnum attr, int32_t value) {
  // Starting HP travels in initHpValue, outside the map, so an InitHp entry is dropped.
  if (attr == HeroAttrEnum::InitHp) return;
  AddAttrValue(allInitPropValue, attr, value);
}

void ActorPropInitValue::ClearAllPropValue() {
  // This clears the map alone; a positive initHpValue stays and is still added by the next
  // AddValue.
  if (allInitPropValue != nullptr) allInitPropValue->Clear();
}

void ActorPropInitValue::AddValue(const Ref<HalvoActorProp>& actorProp) const {
  Apply(actorProp, 1);
}

void ActorPropInitValue::RemoveValue(const Ref<HalvoActorProp>& actorProp) const {
  // Nothing records what was added, so this undoes an earlier AddValue only while the map and
  // initHpValue have not changed in between.
  Apply(actorProp, -1);
}

void ActorPropInitValue::Apply(const Ref<HalvoActorProp>& actorProp, int32_t sign) const {
  // A null target is a no-op, for adding and removing alike.
  if (actorProp == nullptr) return;
  auto& prop = *actorProp;
  if (allInitPropValue != nullptr) {
    for (const auto& e : *allInitPropValue) {
      // An entry of 420 becomes 420 or -420 here. Negation wraps, so the lowest int32_t value
      // stays itself, and adding it a second time still restores the field modulo 2^32.
      const int32_t v = sign > 0 ? e.Value : CommonLang::WrapSub(0, e.Value);
      switch (e.Key) {
        case HeroAttrEnum::Atk:
          prop.Atk = CommonLang::WrapAdd(prop.Atk, v);
          break;
        case HeroAttrEnum::Def:
          prop.Def = CommonLang::WrapAdd(prop.Def, v);
          break;
        case HeroAttrEnum::HitRate:
          prop.HitRate = CommonLang::WrapAdd(prop.HitRate, v);
          break;
        case HeroAttrEnum::DodgeRate:
          prop.DodgeRate = CommonLang::WrapAdd(prop.DodgeRate, v);
          break;
        case HeroAttrEnum::InitSp:
          prop.InitSP = CommonLang::WrapAdd(prop.InitSP, v);
          break;
        default:
          break;  // no other attribute is an initial value
      }
    }
  }
  // Zero or negative HP is skipped for both signs, which keeps adding and removing symmetrical.
  if (initHpValue > 0)
    prop.InitHP = sign > 0 ? CommonLang::WrapAdd(prop.InitHP, initHpValue)
                           : CommonLang::WrapSub(prop.InitHP, initHpValue);
}

// ---- FormationUnitPropAddValue ----

void FormationUnitPropAddValue::AppendPropAddValue(HeroAttrEnum attr, int32_t value) {
  AddAttrValue(allAddPropValue, attr, value);
}

void FormationUnitPropAddValue::SetValue(const Ref<Formation>& formation) const {
  // Without a formation, a unit list or any appended value there is nothing to do, so a fresh
  // object may be passed.
  if (formation == nullptr || formation->UnitList == nullptr || allAddPropValue == nullptr) return;
  for (const auto& view : *formation->UnitList) {
    if (view == nullptr) continue;
    // Sums were made while appending, so a unit gets one AddProp call per attribute. Nothing marks
    // a unit as done: a second SetValue hands over the same values again.
    for (const auto& e : *allAddPropValue)
      ConfigHelper::AddProp(view->Prop, static_cast<int32_t>(e.Key), e.Value);
  }
}

// ---- UnitViewParam ----

UnitViewParam::UnitViewParam(int32_t templateId, int32_t index, int32_t lv, int32_t quality,
                             int32_t starLv, int32_t strong)
    : index(index),
      templateId(templateId),
      lv(lv),
      quality(quality),
      starLv(starLv),
      strong(strong) {}

// Returns the object itself for chaining. When called on a temporary, as in the battles' unit
// lists, the result must be copied within the same full expression; the list elements do that.
UnitViewParam& UnitViewParam::AddSkill(int32_t skillId, int32_t skillLv) {
  skills.push_back(New<HalvoCommon::SkillLevel>(skillId, skillLv));
  return *this;
}

UnitViewParam& UnitViewParam::AddSkills(std::initializer_list<int32_t> skillIds) {
  for (int32_t id : skillIds) AddSkill(id);
  return *this;
}

UnitViewParam& UnitViewParam::SetInitPropValue(HeroAttrEnum attr, int32_t value) {
  // Units without initial values keep a null initActorProp, which the converters test before using
  // it.
  if (initActorProp == nullptr) initActorProp = New<ActorPropInitValue>();
  initActorProp->AddPropValue(attr, value);
  return *this;
}

UnitViewParam& UnitViewParam::SetInitHpValue(HeroAttrEnum, int64_t) {
  return *this;
}

// Index and quality are parameters because pets and triggers replace the record's own values. Prop
// is left for the caller to set.
Ref<HalvoUnitView> UnitViewParam::BaseView(int32_t viewIndex, int32_t viewQuality) const {
  auto view = New<HalvoUnitView>();
  view->Index = viewIndex;
  view->TemplateID = templateId;
  view->Name = CommonLang::Str(std::to_string(templateId));
  view->Level = lv;
  view->Quality = viewQuality;
  view->StarLevel = starLv;
  return view;
}

void UnitViewParam::AddSkillsTo(HalvoActorProp& prop) const {
  for (const auto& skill : skills) prop.AddSkill(skill->skillID, skill->skillLv);
}

Ref<HalvoUnitView> UnitViewParam::ToHalvoUnitView() const {
  auto view = BaseView(index, quality);
  // HeroProp must return an object, as it is dereferenced at once. It is then changed in place, so
  // skills and initial values land on top of the configured properties.
  view->Prop = ConfigHelper::HeroProp(templateId, quality, lv, starLv, strong);
  AddSkillsTo(*view->Prop);
  if (initActorProp != nullptr) initActorProp->AddValue(view->Prop);
  return view;
}

// The record's index, quality and initial values are not read here: a pet described with index 99
// and quality 7 still gets 0 for both.
Ref<HalvoUnitView> UnitViewParam::ToPetUnitView() const {
  auto view = BaseView(0, 0);
  view->Prop = ConfigHelper::PetProp(templateId, 0, lv, starLv, strong);
  AddSkillsTo(*view->Prop);
  return view;
}

Ref<HalvoUnitView> UnitViewParam::ToTriggerUnitView() const {
  auto view = BaseView(100, quality);
  // No configuration is looked up for a trigger, so lv and starLv reach just the view's own
  // fields, and its properties come from skills and initial values.
  view->Prop = New<HalvoActorProp>();
  AddSkillsTo(*view->Prop);
  if (initActorProp != nullptr) initActorProp->AddValue(view->Prop);
  return view;
}

// ---- TestBattle ----

Ref<Formation> TestBattle::CreateHomeForamtion(const std::vector<UnitViewParam>& units,
                                               const std::vector<UnitViewParam>& pets,
                                               const FormationUnitPropAddValue* addValue,
                                               const std::vector<UnitViewParam>& triggers) {
  auto formation = New<Formation>();
  formation->RoleView = TestRole("HomeTeam");
  for (const auto& unit : units) {
    auto view = unit.ToHalvoUnitView();
    // A home unit enters at its positive index; CreateVisitFormation negates it, so index 3 gives
    // 3 here and -3 there, while index 0 gives 0 on both sides.
    view->EnterFormateIndex = view->Index;
    formation->addUnit(view);
  }
  for (const auto& pet : pets) {
    auto view = pet.ToPetUnitView();
    view->EnterFormateIndex = 0;
    formation->addPet(view);
  }
  for (const auto& trigger : triggers) {
    auto view = trigger.ToTriggerUnitView();
    view->EnterFormateIndex = 0;
    formation->addTrigger(view);
  }
  // This has to follow the addUnit calls, because SetValue walks the unit list as it is at that
  // moment.
  if (addValue != nullptr) addValue->SetValue(formation);
  return formation;
}

Ref<Formation> TestBattle::CreateVisitFormation(int32_t index,
                                                const std::vector<UnitViewParam>& units,
                                                const FormationUnitPropAddValue* addValue) {
  auto formation = New<Formation>();
  formation->Index = index;
  formation->RoleView = TestRole("VisitTeam_" + std::to_string(index));
  for (const auto& unit : units) {
    auto view = unit.ToHalvoUnitView();
    view->EnterFormateIndex = -view->Index;
    formation->addUnit(view);
  }
  if (addValue != nullptr) addValue->SetValue(formation);
  return formation;
}

Ref<TestBattle::FormationList> TestBattle::CreateVisitFormations(int32_t count) {
  return GameModuleBattle::CreateFormationArray(count);
}

Ref<TestBattle::StageSceneList> TestBattle::CreateStageScene(int32_t length) {
  return GameModuleBattle::CreateStageSceneArray(length);
}

// Some callers pass the c_str() of a temporary string that dies when the call's full expression
// ends, so the scene must hold its own text by then. A null backFileName leaves that field as
// constructed; stageName has no such check.
Ref<HalvoCommon::StageScene> TestBattle::MakeStageScene(const char* stageName, int32_t templateID,
                                                        const char* backFileName) {
  auto scene = New<HalvoCommon::StageScene>();
  scene->stageName = CommonLang::Str(stageName);
  scene->templateID = templateID;
  scene->isBossStage = false;
  if (backFileName != nullptr) scene->backFileName = CommonLang::Str(backFileName);
  return scene;
}

Ref<TestBattle::FormationList> TestBattle::CreateMoreVisitFormations(
    int32_t count, const std::vector<FormationUnitsParam>& units) {
  auto list = CreateVisitFormations(count);
  // The shorter of count and units decides: count 3 with two lists fills slots 0 and 1 with
  // formations 1 and 2 and leaves slot 2 empty.
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < units.size(); ++i)
    (*list)[i] = CreateVisitFormation(i + 1, units[static_cast<size_t>(i)].unitParams, nullptr);
  return list;
}

Ref<TestBattle::FormationList> TestBattle::One(const Ref<Formation>& formation) {
  auto list = CreateVisitFormations(1);
  (*list)[0] = formation;
  return list;
}

Ref<TestBattle::StageSceneList> TestBattle::One(const Ref<HalvoCommon::StageScene>& scene) {
  auto list = CreateStageScene(1);
  (*list)[0] = scene;
  return list;
}

void TestBattle::Start(int32_t battleId, int64_t seed, const Ref<Formation>& home,
                       const Ref<FormationList>& visit, const Ref<StageSceneList>& scenes) {
  auto* module = GameModuleBattle::Instance();
  // Without a module the start is logged and dropped; the caller gets no result to test.
  if (module == nullptr) {
    Fun::OutputLog(2, "TestBattle: no battle module to start battle " + std::to_string(battleId));
    return;
  }
  module->StartTestLocalBattle(battleId, seed, home, visit, scenes);
}
