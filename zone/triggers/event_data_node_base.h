#pragma once

// EventDataNodeBase<Node>: IEventDataNode over the public fields of an
// event script class `Node` (the scene's ZoneEvent, the unit template's
// UnitEvent): Name, Active, Comment, SavePath, DelayTimeMS, and the four
// containers LocalVars, Triggers, Conditions and Actions, each holding its
// elements in a list `Datas`. A container may be none. `Node` derives from
// it where it would derive from IEventDataNode and keeps its own fields,
// type name and type id.
//
// Beside it, what every script shares: the containers' editor texts, the
// binary form (the five fields, then each container as an XML block) and
// the copy made through that form. Not thread-safe; a script of a shared
// catalogue is only read.

#include <cstdint>
#include <memory>

#include "base/io/externalizable.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/i_event_data_node.h"
#include "zone/triggers/local_var.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// The containers' editor texts; a none list reads as an empty one.
// Each variable's text followed by a line break.
CommonLang::Str LocalVarsText(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<LocalVar>>>& list);
// "(无起因)" when empty; else the texts joined by " 或者 ".
CommonLang::Str TriggersText(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractTrigger>>>& list);
// "(无条件)" when empty; else the texts joined by " 并且 ".
CommonLang::Str ConditionsText(
    const CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractCondition>>>& list);
// "(无动作)" when empty; else the texts joined by " 并且 ".
CommonLang::Str ActionsText(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractAction>>>& list);

// How a script reads a container's XML block. Both read an absent or empty
// block as none. Strict: a block of another class throws
// InvalidCastException, and XML errors pass through. Lenient: a block of
// another class, or text that is not a well-formed document, reads as none.
enum class BlockReading { Strict, Lenient };

namespace detail {

// The object of an XML block; none for an absent or empty block, and for
// text that is not a well-formed document.
CommonLang::Ref<CommonLang::Object> GetXmlBlockOrNone(CommonLang::IInputStream& input);

template <class C>
CommonLang::Ref<C> GetContainer(CommonLang::IInputStream& input, BlockReading reading) {
  if (reading == BlockReading::Lenient) return std::dynamic_pointer_cast<C>(GetXmlBlockOrNone(input));
  // Binding problems inside a block leave that element null; the block's
  // own class is checked by GetXml2Obj.
  return input.GetXml2Obj<CommonLang::Ref<C>>(nullptr);
}

template <class C>
auto DatasOf(const CommonLang::Ref<C>& container) -> decltype(container->Datas) {
  return container != nullptr ? container->Datas : nullptr;
}

}  // namespace detail

template <class Node>
class EventDataNodeBase : public IEventDataNode {
 public:
  CommonLang::Str EventName() const override { return Self().Name; }
  void EventName(const CommonLang::Str& value) override { Self().Name = value; }
  bool EventIsActive() const override { return Self().Active; }
  void EventIsActive(bool value) override { Self().Active = value; }
  CommonLang::Str EventComment() const override { return Self().Comment; }
  void EventComment(const CommonLang::Str& value) override { Self().Comment = value; }
  CommonLang::Str EventTreePath() const override { return Self().SavePath; }
  void EventTreePath(const CommonLang::Str& value) override { Self().SavePath = value; }
  int32_t EventDelayTimeMS() const override { return Self().DelayTimeMS; }
  void EventDelayTimeMS(int32_t value) override { Self().DelayTimeMS = value; }

  // A container's list, or null when the container is none.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<LocalVar>>> EventLocalVars() const override {
    return detail::DatasOf(Self().LocalVars);
  }
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractTrigger>>> EventTriggers() const override {
    return detail::DatasOf(Self().Triggers);
  }
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractCondition>>> EventConditions() const override {
    return detail::DatasOf(Self().Conditions);
  }
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractAction>>> EventActions() const override {
    return detail::DatasOf(Self().Actions);
  }

  // Triggers + "，\n满足条件：" + conditions + "，\n执行动作：" + actions + "。";
  // a none container shows as an empty one.
  CommonLang::Str FunctionText() const override {
    return TriggersText(EventTriggers()) + "，\n" + "满足条件：" + ConditionsText(EventConditions()) +
           "，\n" + "执行动作：" + ActionsText(EventActions()) + "。";
  }

 private:
  const Node& Self() const { return static_cast<const Node&>(*this); }
  Node& Self() { return static_cast<Node&>(*this); }
};

// Writes UTF Name, bool Active, UTF Comment, UTF SavePath, s32 DelayTimeMS,
// then LocalVars, Triggers, Conditions and Actions as XML blocks (-1 for
// none).
template <class Node>
void WriteEventScript(const Node& node, CommonLang::IOutputStream& output) {
  output.PutUTF(node.Name);
  output.PutBool(node.Active);
  output.PutUTF(node.Comment);
  output.PutUTF(node.SavePath);
  output.PutS32(node.DelayTimeMS);
  output.PutObj2Xml(CommonLang::ToDyn(node.LocalVars));
  output.PutObj2Xml(CommonLang::ToDyn(node.Triggers));
  output.PutObj2Xml(CommonLang::ToDyn(node.Conditions));
  output.PutObj2Xml(CommonLang::ToDyn(node.Actions));
}

// Reads what WriteEventScript writes, each block as `reading` says.
template <class Node>
void ReadEventScript(Node& node, CommonLang::IInputStream& input, BlockReading reading) {
  node.Name = input.GetUTF();
  node.Active = input.GetBool();
  node.Comment = input.GetUTF();
  node.SavePath = input.GetUTF();
  node.DelayTimeMS = input.GetS32();
  node.LocalVars = detail::GetContainer<typename decltype(node.LocalVars)::element_type>(input, reading);
  node.Triggers = detail::GetContainer<typename decltype(node.Triggers)::element_type>(input, reading);
  node.Conditions = detail::GetContainer<typename decltype(node.Conditions)::element_type>(input, reading);
  node.Actions = detail::GetContainer<typename decltype(node.Actions)::element_type>(input, reading);
}

// A new script read back (by its own ReadExternal) from what `node` writes,
// with `codec` resolving the type ids: it shares no container or element
// with `node`.
template <class Node>
CommonLang::Ref<Node> CloneEventScript(const Node& node, CommonLang::IExternalizableFactory& codec) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream output(&buffer, &codec);
  WriteEventScript(node, output);
  buffer.SetPosition(0);
  CommonLang::InputStream input(&buffer, &codec);
  auto copy = CommonLang::New<Node>();
  copy->ReadExternal(input);
  return copy;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
