#pragma once

// EventArguments: what one firing of an event script knows about its
// cause (the triggering unit, flag, item, templates, quest) and the
// current element of a loop. Subscriptions keep one instance each and
// refill it at every firing; a run that outlives its firing (a delay) or
// must not disturb it (a loop) works on a Clone.
//
// Threading: belongs to the thread that steps the zone.

#include <cstdint>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class ItemTemplate;
class BuffTemplate;
class SkillTemplate;
class SpellTemplate;
namespace Instance {
class InstanceFlag;
class ZoneRegion;
class ZoneWayPoint;
class ZoneDecoration;
class ZoneArea;
}  // namespace Instance
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventArguments : public CommonLang::Object {
 public:
  EventArguments() = default;

  CommonLang::Ref<Instance::InstanceUnit> TriggingUnit;
  CommonLang::Ref<Instance::InstanceFlag> TriggingFlag;
  CommonLang::Ref<Instance::InstanceItem> TriggingItem;
  CommonLang::Ref<Instance::InstanceSpell> TriggingSpell;
  CommonLang::Ref<ItemTemplate> TriggingItemTemplate;
  CommonLang::Ref<BuffTemplate> TriggingBuffTemplate;
  CommonLang::Ref<SkillTemplate> TriggingSkillTemplate;
  CommonLang::Ref<SpellTemplate> TriggingSpellTemplate;
  CommonLang::Str TriggingQuestID;
  CommonLang::Str TriggingQuestStatusValue;
  CommonLang::Str TriggingQuestStatusKey;
  CommonLang::Ref<Instance::InstanceUnit> IteratingUnit;
  CommonLang::Ref<Instance::InstanceItem> IteratingItem;
  int32_t IteratingInt32 = 0;

  // TriggingFlag when it is of that kind (or derived from it), else null.
  CommonLang::Ref<Instance::ZoneRegion> TriggingRegion() const;
  CommonLang::Ref<Instance::ZoneWayPoint> TriggingPoint() const;
  CommonLang::Ref<Instance::ZoneDecoration> TriggingDecoration() const;
  CommonLang::Ref<Instance::ZoneArea> TriggingArea() const;

  // Copies all fourteen fields from `other`.
  void Set(const EventArguments& other);
  // A new instance holding the same fields.
  CommonLang::Ref<EventArguments> Clone() const;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
