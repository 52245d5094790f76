#pragma once

// What the battle screens read of the display wrappers, which live with
// the battle views (above this module): a unit's id, side, name, bars and
// whether its zone unit holds a skill; a spell's template, owner, zone
// object id and template record. The views install the hooks at start-up;
// until then a unit reads as id 0 of side 0 without skills and a spell as
// template 0, so the lamp never lights and the unit item shows nothing.
//
// Header only, so that the installer needs no link to the battle flow.
// Threading: main thread only; set once before any battle shows.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/lang/object.h"
#include "base/lang/str.h"

class SpellDE;
class UnitDE;

namespace CommonAI::Zone {
class SpellTemplate;
}

struct BattleScreenWrapperPort {
  struct UnitFacts {
    uint32_t id = 0;
    int32_t force = 0;
    CommonLang::Str name;
  };
  struct SpellFacts {
    int32_t templateId = 0;
    uint32_t ownerUnitId = 0;
    uint32_t objectId = 0;  // the zone spell's object id
    CommonLang::Ref<CommonAI::Zone::SpellTemplate> info;
  };

  using UnitFactsHandler = std::function<UnitFacts(UnitDE& unit)>;
  using UnitHasSkillHandler = std::function<bool(UnitDE& unit, int32_t skillTemplateId)>;
  using UnitBarHandler = std::function<float(UnitDE& unit)>;
  using SpellFactsHandler = std::function<SpellFacts(SpellDE& spell)>;

  static UnitFacts Unit(UnitDE& unit) { return unitFacts ? unitFacts(unit) : UnitFacts{}; }
  static bool HasSkill(UnitDE& unit, int32_t skillTemplateId) {
    return unitHasSkill ? unitHasSkill(unit, skillTemplateId) : false;
  }
  static float HPPercent(UnitDE& unit) { return unitHPPercent ? unitHPPercent(unit) : 0.0f; }
  static float MPPercent(UnitDE& unit) { return unitMPPercent ? unitMPPercent(unit) : 0.0f; }
  static SpellFacts Spell(SpellDE& spell) { return spellFacts ? spellFacts(spell) : SpellFacts{}; }

  static void ResetForTests() {
    unitFacts = nullptr;
    unitHasSkill = nullptr;
    unitHPPercent = nullptr;
    unitMPPercent = nullptr;
    spellFacts = nullptr;
  }

  static inline UnitFactsHandler unitFacts;
  static inline UnitHasSkillHandler unitHasSkill;
  static inline UnitBarHandler unitHPPercent;
  static inline UnitBarHandler unitMPPercent;
  static inline SpellFactsHandler spellFacts;
};
