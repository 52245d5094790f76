#pragma once

// ValueAdapter: the value context of script elements evaluated outside a
// running script: a zone (its templates come with it), an optional bound
// unit and collection, and an active flag the test sets.

#include <gtest/gtest.h>

#include <utility>

#include "base/binding/dyn.h"

#include "base/lang/str.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/abstract_value.h"
#include "zone/triggers/event_arguments.h"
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

// An expression of `Family` that yields the value it was given, shown as
// "given", and counts how often it is evaluated.
template <class Family>
class Given : public Family {
 public:
  using T = typename Family::ValueType;
  explicit Given(T v = T{}) : value(std::move(v)) {}
  T GetValue(ZoneEditor::EventTrigger::IEditorValueAdapter&,
             const ZoneEditor::EventTrigger::EventArguments&) override {
    ++evaluations;
    return value;
  }
  CommonLang::Str ToString() const override { return CommonLang::Str("given"); }

  T value;
  int evaluations = 0;
};

// The value of a text, integer, real or boolean kind as a general value;
// a test failure for a kind of another family.
inline CommonLang::Dyn EvaluateAny(CommonLang::Object& kind,
                                   ZoneEditor::EventTrigger::IEditorValueAdapter& api,
                                   const ZoneEditor::EventTrigger::EventArguments& args) {
  using ZoneEditor::EventTrigger::AbstractValue;
  if (auto* v = dynamic_cast<AbstractValue<int32_t>*>(&kind))
    return CommonLang::Dyn(v->GetValue(api, args));
  if (auto* v = dynamic_cast<AbstractValue<float>*>(&kind))
    return CommonLang::Dyn(v->GetValue(api, args));
  if (auto* v = dynamic_cast<AbstractValue<bool>*>(&kind))
    return CommonLang::Dyn(v->GetValue(api, args));
  if (auto* v = dynamic_cast<AbstractValue<CommonLang::Str>*>(&kind))
    return CommonLang::Dyn(v->GetValue(api, args));
  ADD_FAILURE() << "not a text, integer, real or boolean kind";
  return CommonLang::Dyn();
}

}  // namespace CommonAI::Zone::testing
