#pragma once

// IEventDataNode: the stored form of one event script (a scene event or a
// unit event script) as the script run time reads it: its name, active
// flag, editor comment and folder, the delay between a passed test and
// the actions, and its four lists in the order they are used: local
// variables, triggers, conditions, actions. A list may be null.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class LocalVar;
class AbstractTrigger;
class AbstractCondition;
class AbstractAction;

class IEventDataNode {
  CL_REFLECT_STATIC(IEventDataNode)
  virtual ~IEventDataNode() = default;

  // The script's name; its key in its collection.
  virtual CommonLang::Str EventName() const = 0;
  virtual void EventName(const CommonLang::Str& value) = 0;
  virtual bool EventIsActive() const = 0;
  virtual void EventIsActive(bool value) = 0;
  virtual CommonLang::Str EventComment() const = 0;
  virtual void EventComment(const CommonLang::Str& value) = 0;
  // The editor folder path.
  virtual CommonLang::Str EventTreePath() const = 0;
  virtual void EventTreePath(const CommonLang::Str& value) = 0;
  // 0 runs the actions at once.
  virtual int32_t EventDelayTimeMS() const = 0;
  virtual void EventDelayTimeMS(int32_t value) = 0;

  virtual CommonLang::Ref<CommonLang::List<CommonLang::Ref<LocalVar>>> EventLocalVars() const = 0;
  virtual CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractTrigger>>> EventTriggers()
      const = 0;
  virtual CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractCondition>>> EventConditions()
      const = 0;
  virtual CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractAction>>> EventActions()
      const = 0;

  // The editor's summary text of the whole script.
  virtual CommonLang::Str FunctionText() const = 0;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
