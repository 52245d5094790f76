#pragma once

// ZoneEvent: one scripted scene event: its name, active flag, comment,
// editor folder and delay, and its four lists (local variables, triggers,
// conditions, actions) held in containers that travel as XML blocks.
// A new event starts with one trigger (SceneInitialized), one condition
// (AlwaysTrue) and one action (DoNoting). Shared scene data: read-only once
// loaded; Clone gives an independent copy.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/ext/cloneable.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/event_data_node_base.h"
#include "zone/triggers/local_var.h"

namespace CommonAI::Zone::ZoneEditor {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;
using EventTrigger::AbstractAction;
using EventTrigger::AbstractCondition;
using EventTrigger::AbstractTrigger;
using EventTrigger::LocalVar;

// The local variables, each variable's text on a line of its own.
class EventLocalVars : public CommonLang::Object {
  CL_REFLECT(EventLocalVars)
  Ref<List<Ref<LocalVar>>> Datas = CommonLang::New<List<Ref<LocalVar>>>();
  Str ToString() const override;
};

// The triggers, joined by " 或者 "; "(无起因)" when there is none.
class EventTriggers : public CommonLang::Object {
  CL_REFLECT(EventTriggers)
  Ref<List<Ref<AbstractTrigger>>> Datas = CommonLang::New<List<Ref<AbstractTrigger>>>();
  Str ToString() const override;
};

// The conditions, joined by " 并且 "; "(无条件)" when there is none.
class EventConditions : public CommonLang::Object {
  CL_REFLECT(EventConditions)
  Ref<List<Ref<AbstractCondition>>> Datas = CommonLang::New<List<Ref<AbstractCondition>>>();
  Str ToString() const override;
};

// The actions, joined by " 并且 "; "(无动作)" when there is none.
class EventActions : public CommonLang::Object {
  CL_REFLECT(EventActions)
  Ref<List<Ref<AbstractAction>>> Datas = CommonLang::New<List<Ref<AbstractAction>>>();
  Str ToString() const override;
};

// IEventDataNode over the fields below comes from EventDataNodeBase.
class ZoneEvent : public CommonLang::Object,
                  public CommonLang::IExternalizable,
                  public CommonLang::ICloneable,
                  public EventTrigger::EventDataNodeBase<ZoneEvent> {
  CL_REFLECT(ZoneEvent)
  ZoneEvent();

  Str Name = "Unnamed";
  bool Active = true;
  Str Comment = "";
  Str SavePath;
  int32_t DelayTimeMS = 0;
  // Qualified: the interface's list getters share the containers' names.
  Ref<ZoneEditor::EventLocalVars> LocalVars;
  Ref<ZoneEditor::EventTriggers> Triggers;
  Ref<ZoneEditor::EventConditions> Conditions;
  Ref<ZoneEditor::EventActions> Actions;

  // `Name`, or the empty text when none.
  Str ToString() const override;

  // A copy made by writing this event and reading it back through the
  // catalogue's message registry: it shares no container or element.
  Ref<CommonLang::Object> Clone() const override;
  Ref<ZoneEvent> CloneZoneEvent() const;

  // UTF Name, bool Active, UTF Comment, UTF SavePath, s32 DelayTimeMS, then
  // the four containers as XML blocks.
  void WriteExternal(IOutputStream& output) override;
  // A container whose block is absent or cannot be turned into its object
  // reads as none.
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone::ZoneEditor
