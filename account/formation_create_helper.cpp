/*
 * Turns protobuf battle data into a formation by building a unit view per message entry, asking
 * BattlePropPort for its property set and then layering skills, equipment and side buffs onto that
 * set. Formation-wide buffs come last, because they are applied to views already in the unit list.
 * A separate, lighter path adds just a pet, and another decodes a stored record without using the
 * port.
 */
#include "account/formation_create_helper.h"

#include <exception>
#include <string>
#include <vector>

#include "base/ext/base64.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "game_utils/fun.h"
#include "protocol/gamepb/arena_artifact.pb.h"
#include "zone/data/template_manager.h"

namespace {

using CommonLang::New;
using HalvoCommon::Formation;
using HalvoCommon::HalvoRoleView;

// Lists the values as the message carries them, not the resulting properties. Skill 12 at level 3,
// for example, gives "SkillID : 12 >>>Lv: 3".
std::string FchCheckText(const gamepb::ArenaBattleUnitInfo& unit, const FormationCreateHelper::Buffs& buffs) {
  std::string text = "Check Battle Data Hero TempID: " + std::to_string(unit.herocfgid()) + "  \n";
  for (const auto& skill : unit.skills())
    text += "SkillID : " + std::to_string(skill.id()) + " >>>Lv: " + std::to_string(skill.lv()) + "  \n";
  for (const auto& buff : buffs)
    text += "Buff Type: " + std::to_string(buff.passiveattr()) + " >>>Value: " + std::to_string(buff.value()) +
            "  \n";
  for (const auto& equip : unit.equips())
    text += "Equip Type: " + std::to_string(equip.passiveattr()) + " >>>Value: " + std::to_string(equip.value()) +
            "  \n";
  return text;
}

}  // namespace

FormationCreateHelper::FormationRef FormationCreateHelper::CreateFormationToBattle(
    gamepb::ArenaBattlePlayerData& teamInfo, const CommonLang::Str& name, const CommonLang::Str& icon,
    const CommonLang::Str& iconFrame, int32_t power) {
  auto formation = New<Formation>();
  auto role = New<HalvoRoleView>();
  role->ID = teamInfo.sketch().id();
  role->Name = name;
  role->IconName = icon;
  role->IconNameFrame = iconFrame;
  role->CombatPower = power;
  formation->RoleView = role;

  gamepb::ArmyFormation& army = *teamInfo.mutable_formations();
  // One ratio for the whole side: the units and the pet below are both built with it.
  const int32_t strong = army.strongratio();
  for (const gamepb::ArenaBattleUnitInfo& unit : army.units()) {
    ViewRef view = CreateUnitViewToBattle(unit.herocfgid(), unit.level(), unit.starlv(), unit.quality(),
                                          unit.index(), unit.skills(), &unit.equips(), &teamInfo.buffs(), strong);
    if (unit.index() == kTriggerIndex) {
      formation->addTrigger(view);
    } else {
      formation->addUnit(view);
    }
    // The text is built before OutputLog is called, whatever the log level. Formation buffs and
    // the pet do not appear in it.
    Fun::OutputLog(1, FchCheckText(unit, teamInfo.buffs()));
  }
  // The test must come before mutable_pet(), which would otherwise create an empty pet in the
  // caller's message.
  if (army.has_pet()) {
    gamepb::ArenaBattleUnitInfo& pet = *army.mutable_pet();
    pet.set_index(kPetIndex);
    formation->addPet(CreateUnitViewToBattle(pet.herocfgid(), pet.level(), pet.starlv(), pet.quality(),
                                             kPetIndex, pet.skills(), &pet.equips(), &teamInfo.buffs(), strong));
  }
  // Runs after the unit loop so that UnitList is filled. Two buffs and five units make ten
  // AddUnitViewProp calls; triggers and the pet get none.
  for (const gamepb::BuffEffect& buff : army.formationbuffs()) {
    for (const ViewRef& view : *formation->UnitList)
      BattlePropPort::Get()->AddUnitViewProp(view->Prop, buff.passiveattr(), buff.value());
  }
  return formation;
}

FormationCreateHelper::ViewRef FormationCreateHelper::CreateUnitViewToBattle(int32_t cfgID, int32_t level,
                                                                             int32_t starLevel, int32_t quality,
                                                                             int32_t index, const Skills& skills,
                                                                             const Equips* equips,
                                                                             const Buffs* buffs, int32_t strong) {
  auto view = New<HalvoCommon::HalvoUnitView>();
  view->TemplateID = cfgID;
  view->Index = index;
  view->StarLevel = starLevel;
  view->Quality = quality;
  view->Level = level;
  const auto port = BattlePropPort::Get();
  // The index alone picks the hook, so a trigger at 100 takes the hero set like an ordinary unit.
  view->Prop = index == kPetIndex ? port->GetPetProp(cfgID, quality, level, starLevel, strong)
                                  : port->GetHeroProp(cfgID, quality, level, starLevel, strong);
  // A trigger of level 7 therefore has both Level 7 and Prof 7.
  if (index == kTriggerIndex) view->Prof = level;
  AddSkills(view->Prop, skills);
  // Equipment and buffs go into the same set one entry at a time, so a type present in both
  // reaches the port twice.
  if (equips != nullptr) AddEffects(view->Prop, *equips);
  if (buffs != nullptr) AddEffects(view->Prop, *buffs);
  return view;
}

void FormationCreateHelper::CreatePetToFormation(const gamepb::ArenaBattlePlayerData& teamInfo,
                                                 const FormationRef& teamFormation) {
  // Without has_pet(), pet() would return protobuf's default message and a pet with template id 0
  // would be added.
  if (teamFormation == nullptr || !teamInfo.formations().has_pet()) return;
  const gamepb::ArenaBattleUnitInfo& pet = teamInfo.formations().pet();
  // Uses the full ratio and ignores the message's strongratio; equipment and side buffs are not
  // applied on this path either.
  teamFormation->addPet(CreatePetUnitViewToBattle(pet.herocfgid(), pet.level(), pet.starlv(), pet.skills(),
                                                  kFullStrong));
}

FormationCreateHelper::ViewRef FormationCreateHelper::CreatePetUnitViewToBattle(int32_t petCid, int32_t level,
                                                                                int32_t star, const Skills& skills,
                                                                                int32_t strong) {
  auto view = New<HalvoCommon::HalvoUnitView>();
  view->TemplateID = petCid;
  view->Level = level;
  view->StarLevel = star;
  view->Prop = BattlePropPort::Get()->GetPetProp(petCid, 0, level, star, strong);
  AddSkills(view->Prop, skills);
  return view;
}

FormationCreateHelper::FormationRef FormationCreateHelper::CreateFormationByString(std::string_view content) {
  // Decoding and reading both report bad input by throwing, so one handler turns either failure
  // into a logged null.
  try {
    // Saved records carry the bytes in base64: raw record bytes do not
    // survive a text store.
    const std::vector<uint8_t> bytes = CommonLang::DecodeBase64(content, CommonLang::Base64Form::Canonical);
    CommonLang::MemoryStream buffer{std::span<const uint8_t>(bytes)};
    // The template manager's codec lets the stream read the message types nested in the record.
    CommonLang::InputStream input(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
    return input.GetExt<Formation>();
  } catch (const std::exception& e) {
    Fun::LogErr("CreateFormationByString: not a formation record: " + CommonLang::ErrorTextWithCauses(e));
    return nullptr;
  }
}
