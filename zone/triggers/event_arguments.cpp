/*
 * Gives the triggering flag back under its concrete kinds and copies one firing's arguments into
 * another instance. Clone goes through Set, so the list of fields to copy is kept in one place.
 */
#include "zone/triggers/event_arguments.h"

#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_decoration.h"
#include "zone/instance/zone_region.h"
#include "zone/instance/zone_way_point.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::Ref;

Ref<Instance::ZoneRegion> EventArguments::TriggingRegion() const {
  // The cast yields null both for no flag and for a flag of another class, so the caller has a
  // single check to make.
  return std::dynamic_pointer_cast<Instance::ZoneRegion>(TriggingFlag);
}

Ref<Instance::ZoneWayPoint> EventArguments::TriggingPoint() const {
  return std::dynamic_pointer_cast<Instance::ZoneWayPoint>(TriggingFlag);
}

Ref<Instance::ZoneDecoration> EventArguments::TriggingDecoration() const {
  return std::dynamic_pointer_cast<Instance::ZoneDecoration>(TriggingFlag);
}

Ref<Instance::ZoneArea> EventArguments::TriggingArea() const {
  return std::dynamic_pointer_cast<Instance::ZoneArea>(TriggingFlag);
}

void EventArguments::Set(const EventArguments& other) {
  // The references are copied, not the objects behind them: both instances then point at the same
  // unit, item and templates, and a change made inside one of these shows through both. A field
  // added to the class needs a line here too, or a clone would hold its default value instead.
  TriggingUnit = other.TriggingUnit;
  TriggingFlag = other.TriggingFlag;
  TriggingItem = other.TriggingItem;
  TriggingSpell = other.TriggingSpell;
  TriggingItemTemplate = other.TriggingItemTemplate;
  TriggingBuffTemplate = other.TriggingBuffTemplate;
  TriggingSkillTemplate = other.TriggingSkillTemplate;
  TriggingSpellTemplate = other.TriggingSpellTemplate;
  TriggingQuestID = other.TriggingQuestID;
  TriggingQuestStatusValue = other.TriggingQuestStatusValue;
  TriggingQuestStatusKey = other.TriggingQuestStatusKey;
  IteratingUnit = other.IteratingUnit;
  IteratingItem = other.IteratingItem;
  IteratingInt32 = other.IteratingInt32;
}

Ref<EventArguments> EventArguments::Clone() const {
  auto copy = CommonLang::New<EventArguments>();
  copy->Set(*this);
  return copy;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
