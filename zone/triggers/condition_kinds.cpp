/*
 * Registers the two script conditions under their type names and implements their test and editor
 * text; the one with a value passes both jobs on to it and keeps no result between tests.
 */
#include "zone/triggers/condition_kinds.h"

#include "base/binding/desc_attributes.h"
#include "zone/triggers/event_trigger_adapter.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::Str;

CL_TYPE(AlwaysTrue, "CommonAI.Zone.ZoneEditor.EventTrigger.AlwaysTrue", AbstractCondition) {
  t.Attr<DescAttribute>("总是可以", "布尔");
}

Str AlwaysTrue::ToString() const {
  return Str("总是可以");
}

bool AlwaysTrue::Test(EventTriggerAdapter&, const EventArguments&) {
  return true;
}

CL_TYPE(BooleanCondition, "CommonAI.Zone.ZoneEditor.EventTrigger.BooleanCondition",
        AbstractCondition) {
  t.Attr<DescAttribute>("布尔条件", "布尔");
  t.Field("Value", &BooleanCondition::Value).Attr<DescAttribute>("布尔值");
}

// A new condition starts with a value object in place, so ToString and Test have something to work
// on before the editor or a loader sets another.
BooleanCondition::BooleanCondition() : Value(CommonLang::New<BooleanValue::BooleanComparison>()) {}

Str BooleanCondition::ToString() const {
  return Text(Value);
}

bool BooleanCondition::Test(EventTriggerAdapter& api, const EventArguments& args) {
  return Eval(Value, api, args, "Value");
}

void RegisterConditionKinds(CommonLang::CodeModule& module) {
  module.Add<AlwaysTrue, BooleanCondition>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
