#pragma once

// FormationCreateHelper: builds the battle formation of one side from the
// server's battle data (arena and other server-described opponents), and
// single unit and pet views with their property sets; reads a formation
// back from the base64 text a saved battle record keeps.
//
// Slot convention: pets take index 99, trigger units index 100; addUnit,
// addPet and addTrigger keep each list in slot order. Property sets come
// from BattlePropPort (account/ports/battle_prop_port.h); while none is
// installed a view has no property set and its skills have nowhere to go.
//
// Threading: main thread only; nothing here keeps state.

#include <cstdint>
#include <string_view>

#include <google/protobuf/repeated_ptr_field.h>

#include "account/ports/battle_prop_port.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_unit_view.h"

namespace gamepb {
class ArenaBattlePlayerData;
class BuffEffect;
class EquipEffect;
class SkillInfo;
}  // namespace gamepb

class FormationCreateHelper {
 public:
  using FormationRef = CommonLang::Ref<HalvoCommon::Formation>;
  using ViewRef = CommonLang::Ref<HalvoCommon::HalvoUnitView>;
  using Skills = google::protobuf::RepeatedPtrField<gamepb::SkillInfo>;
  using Equips = google::protobuf::RepeatedPtrField<gamepb::EquipEffect>;
  using Buffs = google::protobuf::RepeatedPtrField<gamepb::BuffEffect>;

  static constexpr int32_t kPetIndex = 99;
  static constexpr int32_t kTriggerIndex = 100;
  // The strength ratio that stands for "as configured".
  static constexpr int32_t kFullStrong = 10000;

  FormationCreateHelper() = delete;

  // The side's formation: the role view from the sketch's id and the given
  // texts; units (index 100 as triggers) with the side's buffs and the
  // formation's strength ratio; the pet, whose message index becomes 99;
  // then the formation buffs on the fighting units only. Writes a check
  // line per unit at level 1.
  static FormationRef CreateFormationToBattle(gamepb::ArenaBattlePlayerData& teamInfo, const CommonLang::Str& name,
                                              const CommonLang::Str& icon, const CommonLang::Str& iconFrame,
                                              int32_t power);
  // A view with the pet hook's property set at index 99, the hero hook's
  // otherwise; index 100 also sets Prof = level. `equips` and `buffs` may
  // be null.
  static ViewRef CreateUnitViewToBattle(int32_t cfgID, int32_t level, int32_t starLevel, int32_t quality,
                                        int32_t index, const Skills& skills, const Equips* equips,
                                        const Buffs* buffs, int32_t strong);
  // Adds the battle data's pet (strength 10000) to `teamFormation`;
  // nothing without a pet.
  static void CreatePetToFormation(const gamepb::ArenaBattlePlayerData& teamInfo,
                                   const FormationRef& teamFormation);
  // A pet view (quality 0 for the hook) with its skills.
  static ViewRef CreatePetUnitViewToBattle(int32_t petCid, int32_t level, int32_t star, const Skills& skills,
                                           int32_t strong);
  // The formation whose record (type id, then fields, as a battle record
  // stores it) `content` holds in base64. Null, with an error line, when
  // the text is not base64 or the bytes are not one formation record.
  static FormationRef CreateFormationByString(std::string_view content);

  // A view of one server unit record (any message with heroCfgID, level,
  // starLv, quality, index and skills): those fields, the hero (or pet)
  // hook's property set at `strong`, the skills.
  template <class TUnit>
  static ViewRef UnitViewFromInfo(const TUnit& unit, int32_t strong, bool pet) {
    auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
    view->Index = unit.index();
    view->TemplateID = unit.herocfgid();
    view->Level = unit.level();
    view->StarLevel = unit.starlv();
    view->Quality = unit.quality();
    const auto port = BattlePropPort::Get();
    view->Prop = pet ? port->GetPetProp(view->TemplateID, view->Quality, view->Level, view->StarLevel, strong)
                     : port->GetHeroProp(view->TemplateID, view->Quality, view->Level, view->StarLevel, strong);
    AddSkills(view->Prop, unit.skills());
    return view;
  }
  // AddSkill per entry; nothing on a null set.
  template <class TSkills>
  static void AddSkills(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& prop, const TSkills& skills) {
    if (prop == nullptr) return;
    for (const auto& skill : skills) prop->AddSkill(skill.id(), skill.lv());
  }
  // AddUnitViewProp per entry (equipment or buff: passiveAttr and value).
  template <class TEffects>
  static void AddEffects(const CommonLang::Ref<HalvoCommon::HalvoActorProp>& prop, const TEffects& effects) {
    const auto port = BattlePropPort::Get();
    for (const auto& effect : effects) port->AddUnitViewProp(prop, effect.passiveattr(), effect.value());
  }
};
