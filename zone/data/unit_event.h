#pragma once

// UnitEvent: one event script of a unit event template: a name, an active
// flag, an editor comment and folder, a delay, and four parts holding the
// event-trigger language's local variables, triggers, conditions and
// actions. A new script starts with one trigger (the bound unit takes
// damage), one condition (always true) and one action (add a buff).
//
// The binary form writes each part as an XML text block; the clone goes
// through the binary form, so a copy shares no part or entry with its
// source. Scripts of the catalogue's templates are read-only once loaded.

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

namespace CommonAI::Zone {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

// IEventDataNode over the fields below comes from EventDataNodeBase.
class UnitEvent : public CommonLang::Object,
                  public ZoneEditor::EventTrigger::EventDataNodeBase<UnitEvent>,
                  public CommonLang::ICloneable,
                  public CommonLang::IExternalizable {
  CL_REFLECT(UnitEvent)

  // Each part holds one list, Datas (a new part's list is empty).
  class UnitLocalVars : public CommonLang::Object {
    CL_REFLECT(UnitLocalVars)
    UnitLocalVars();
    Ref<List<Ref<ZoneEditor::EventTrigger::LocalVar>>> Datas;
    // Each variable's text followed by a line break.
    Str ToString() const override;
  };

  class UnitTriggers : public CommonLang::Object {
    CL_REFLECT(UnitTriggers)
    UnitTriggers();
    Ref<List<Ref<ZoneEditor::EventTrigger::AbstractTrigger>>> Datas;
    // "(无起因)" when empty; else the texts joined by " 或者 ".
    Str ToString() const override;
  };

  class UnitConditions : public CommonLang::Object {
    CL_REFLECT(UnitConditions)
    UnitConditions();
    Ref<List<Ref<ZoneEditor::EventTrigger::AbstractCondition>>> Datas;
    // "(无条件)" when empty; else the texts joined by " 并且 ".
    Str ToString() const override;
  };

  class UnitActions : public CommonLang::Object {
    CL_REFLECT(UnitActions)
    UnitActions();
    Ref<List<Ref<ZoneEditor::EventTrigger::AbstractAction>>> Datas;
    // "(无动作)" when empty; else the texts joined by " 并且 ".
    Str ToString() const override;
  };

  UnitEvent();

  Str Name = Str("Unnamed");
  bool Active = true;
  Str Comment = Str("");
  // The event's place in the editor's tree.
  Str SavePath;
  int32_t DelayTimeMS = 0;
  Ref<UnitLocalVars> LocalVars;
  Ref<UnitTriggers> Triggers;
  Ref<UnitConditions> Conditions;
  Ref<UnitActions> Actions;

  // Name, or the empty text when none.
  Str ToString() const override;

  // A new script read back from what this one writes, through the
  // catalogue's message registry.
  Ref<UnitEvent> CloneUnitEvent() const;
  Ref<CommonLang::Object> Clone() const override { return CloneUnitEvent(); }

  // Name, Active, Comment, SavePath, DelayTimeMS, then the four parts as
  // XML blocks (-1 for none). Reading gives none for a none or empty
  // block and throws InvalidCastException for a block of another class.
  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace CommonAI::Zone
