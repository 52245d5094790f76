#pragma once

// ValueAdapter: the value context of script elements evaluated outside a
// running script: a zone (its templates come with it), an optional bound
// unit and collection, and an active flag the test sets.

#include "zone/instance/instance_zone.h"
#include "zone/triggers/i_editor_value_adapter.h"

namespace CommonAI::Zone::testing {

class ValueAdapter : public ZoneEditor::EventTrigger::IEditorValueAdapter {
 public:
  explicit ValueAdapter(Instance::InstanceZone* zone = nullptr,
                        Instance::InstanceUnit* unit = nullptr)
      : zone(zone), unit(unit) {}

  TemplateManager* Templates() const override {
    return zone != nullptr ? zone->Templates() : nullptr;
  }
  Instance::InstanceZone* ZoneAPI() const override { return zone; }
  Instance::InstanceUnit* UnitAPI() const override { return unit; }
  ZoneEditor::EventTrigger::IEventTriggerCollection* Group() const override { return group; }
  bool IsActive() const override { return active; }
  void IsActive(bool value) override { active = value; }

  Instance::InstanceZone* zone;
  Instance::InstanceUnit* unit;
  ZoneEditor::EventTrigger::IEventTriggerCollection* group = nullptr;
  bool active = true;
};

}  // namespace CommonAI::Zone::testing
