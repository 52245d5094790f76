/*
 * Sets up a scripted scene event with its four containers and passes the real work on to shared
 * EventTrigger helpers. These produce the display texts, the stream form and the copy, the last by
 * way of the stream form and the message codec.
 */
#include "zone/editor/zone_event.h"

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/template_manager.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/trigger_kinds.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::New;

CL_TYPE(EventLocalVars, "CommonAI.Zone.ZoneEditor.EventLocalVars") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(EventTriggers, "CommonAI.Zone.ZoneEditor.EventTriggers") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(EventConditions, "CommonAI.Zone.ZoneEditor.EventConditions") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(EventActions, "CommonAI.Zone.ZoneEditor.EventActions") {
  CL_FIELDS(t, Datas);
}

CL_TYPE(ZoneEvent, "CommonAI.Zone.ZoneEditor.ZoneEvent", CommonLang::IExternalizable,
        CommonLang::ICloneable, EventTrigger::IEventDataNode) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x4501);
  t.Attr<CommonLang::TableClassAttribute>("Name");
  CL_FIELDS(t, Name, Active, Comment, SavePath, DelayTimeMS, LocalVars, Triggers, Conditions,
            Actions);
}

// The container only hands its list to the helper, which also decides the text for an empty list;
// the other three containers work alike.
Str EventLocalVars::ToString() const {
  return EventTrigger::LocalVarsText(Datas);
}
Str EventTriggers::ToString() const {
  return EventTrigger::TriggersText(Datas);
}
Str EventConditions::ToString() const {
  return EventTrigger::ConditionsText(Datas);
}
Str EventActions::ToString() const {
  return EventTrigger::ActionsText(Datas);
}

// The containers must exist before the body runs, because it adds the default entries through
// them. LocalVars is the one list that starts empty.
ZoneEvent::ZoneEvent()
    : LocalVars(New<ZoneEditor::EventLocalVars>()),
      Triggers(New<ZoneEditor::EventTriggers>()),
      Conditions(New<ZoneEditor::EventConditions>()),
      Actions(New<ZoneEditor::EventActions>()) {
  Triggers->Datas->Add(New<EventTrigger::SceneInitialized>());
  Conditions->Datas->Add(New<EventTrigger::AlwaysTrue>());
  Actions->Datas->Add(New<EventTrigger::DoNoting>());
}

Str ZoneEvent::ToString() const {
  return Name.IsNull() ? Str("") : Name;
}

// Answers the general ICloneable call; code that knows the type can use CloneZoneEvent and needs
// no cast.
Ref<CommonLang::Object> ZoneEvent::Clone() const {
  return CloneZoneEvent();
}

Ref<ZoneEvent> ZoneEvent::CloneZoneEvent() const {
  // The copy passes through the written form, so a field that WriteExternal leaves out would not
  // reach it.
  return EventTrigger::CloneEventScript(*this, TemplateManager::MessageCodec());
}

void ZoneEvent::WriteExternal(IOutputStream& output) {
  EventTrigger::WriteEventScript(*this, output);
}

void ZoneEvent::ReadExternal(IInputStream& input) {
  // With Lenient a bad block costs only its container, which is then null. Code that uses an event
  // after reading must allow for that.
  EventTrigger::ReadEventScript(*this, input, EventTrigger::BlockReading::Lenient);
}

}  // namespace CommonAI::Zone::ZoneEditor
