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
#include "zone/triggers/i_event_data_node.h"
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

class ZoneEvent : public CommonLang::Object,
                  public CommonLang::IExternalizable,
                  public CommonLang::ICloneable,
                  public EventTrigger::IEventDataNode {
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

  // ---- IEventDataNode ----
  Str EventName() const override { return Name; }
  void EventName(const Str& value) override { Name = value; }
  bool EventIsActive() const override { return Active; }
  void EventIsActive(bool value) override { Active = value; }
  Str EventComment() const override { return Comment; }
  void EventComment(const Str& value) override { Comment = value; }
  Str EventTreePath() const override { return SavePath; }
  void EventTreePath(const Str& value) override { SavePath = value; }
  int32_t EventDelayTimeMS() const override { return DelayTimeMS; }
  void EventDelayTimeMS(int32_t value) override { DelayTimeMS = value; }
  // The containers' lists; null when the container is none.
  Ref<List<Ref<LocalVar>>> EventLocalVars() const override;
  Ref<List<Ref<AbstractTrigger>>> EventTriggers() const override;
  Ref<List<Ref<AbstractCondition>>> EventConditions() const override;
  Ref<List<Ref<AbstractAction>>> EventActions() const override;
  // The triggers' text + "，\n满足条件：" + the conditions' text +
  // "，\n执行动作：" + the actions' text + "。" (a none container reads as
  // an empty one).
  Str FunctionText() const override;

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
