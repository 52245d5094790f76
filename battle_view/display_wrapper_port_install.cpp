/*
 * Fills the wrapper ports with functions that know the concrete unit and spell wrappers, so the
 * flow and its screens can make and query them through the ports alone. RegisterDisplayWrapperPort
 * assigns each hook by plain assignment, so a second call just sets the same functions again.
 */
#include "battle_view/display_wrapper_port_install.h"

#include "battle_flow/display_wrapper_port.h"
#include "battle_flow/screens/battle_screen_wrapper_port.h"
#include "battle_view/spell_de.h"
#include "battle_view/unit_de.h"
#include "zone/data/spell_template.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

void RegisterDisplayWrapperPort() {
  DisplayWrapperPort::makeUnitDE = [](const CommonLang::Ref<CommonAIClient::ZoneUnit>& unit,
                                      DisplayWrapperPort::WordReportHandler onWordReport) {
    // The report handler is in place before Init runs, so a word report raised during Init would
    // already find it.
    auto unitDE = CommonLang::New<UnitDE>();
    unitDE->OnWordReportEvent = std::move(onWordReport);
    unitDE->Init(unit);
    return unitDE;
  };
  DisplayWrapperPort::hpPercent = [](UnitDE& unitDE) { return unitDE.HPPercent(); };

  using Screen = BattleScreenWrapperPort;
  Screen::unitFacts = [](UnitDE& unit) { return Screen::UnitFacts{unit.ID(), unit.Force(), unit.Name()}; };
  Screen::unitHasSkill = [](UnitDE& unit, int32_t skillTemplateId) {
    // A wrapper without a zone unit counts as not having the skill.
    const auto& zoneUnit = unit.ZoneUnit();
    return zoneUnit != nullptr && zoneUnit->GetSkillState(skillTemplateId) != nullptr;
  };
  Screen::unitHPPercent = [](UnitDE& unit) { return unit.HPPercent(); };
  Screen::unitMPPercent = [](UnitDE& unit) { return unit.MPPercent(); };
  Screen::spellFacts = [](SpellDE& spell) {
    Screen::SpellFacts facts;
    facts.ownerUnitId = spell.OwnerUnitID;
    // Without a zone spell, or without its info, the remaining facts keep the defaults of
    // SpellFacts; the owner's id is filled in either way.
    if (const auto& zoneSpell = spell.zoneSpell(); zoneSpell != nullptr) {
      facts.objectId = zoneSpell->ObjectID();
      facts.info = zoneSpell->Info();
      if (facts.info != nullptr) facts.templateId = facts.info->ID;
    }
    return facts;
  };
}
