#include "zone/editor/zone_event.h"

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_util.h"
#include "base/ext/c_utils.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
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

namespace {

template <class T>
Str Join(const Ref<List<Ref<T>>>& list, const char* separator, const char* none) {
  if (list == nullptr || list->Count() == 0) return Str(none);
  std::string out;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (i > 0) out += separator;
    const Ref<T>& e = (*list)[i];
    if (e != nullptr) out += e->ToString().str();
  }
  return Str(std::move(out));
}

// The container of an XML block; none for an absent or empty block, and
// for text that is not a well-formed document of a T.
template <class T>
Ref<T> ReadContainer(IInputStream& input) {
  const Ref<CommonLang::ByteArray> bytes = input.GetBytes();
  if (bytes == nullptr || bytes->Length() == 0) return nullptr;
  try {
    const Str text = CommonLang::CUtils::UTF8.GetString(bytes->Span());
    const auto doc = CommonLang::XmlUtil::FromString(text.view());
    return std::dynamic_pointer_cast<T>(CommonLang::XmlUtil::XmlToObject(doc, nullptr).ObjectRef());
  } catch (const CommonLang::XmlException&) {
    return nullptr;
  }
}

}  // namespace

Str EventLocalVars::ToString() const {
  std::string out;
  if (Datas != nullptr)
    for (const auto& v : *Datas) out += (v != nullptr ? v->ToString().str() : std::string()) + "\n";
  return Str(std::move(out));
}

Str EventTriggers::ToString() const {
  return Join(Datas, " 或者 ", "(无起因)");
}
Str EventConditions::ToString() const {
  return Join(Datas, " 并且 ", "(无条件)");
}
Str EventActions::ToString() const {
  return Join(Datas, " 并且 ", "(无动作)");
}

ZoneEvent::ZoneEvent()
    : LocalVars(New<ZoneEditor::EventLocalVars>()),
      Triggers(New<ZoneEditor::EventTriggers>()),
      Conditions(New<ZoneEditor::EventConditions>()),
      Actions(New<ZoneEditor::EventActions>()) {
  Triggers->Datas->Add(New<EventTrigger::SceneInitialized>());
  Conditions->Datas->Add(New<EventTrigger::AlwaysTrue>());
  Actions->Datas->Add(New<EventTrigger::DoNoting>());
}

Ref<List<Ref<LocalVar>>> ZoneEvent::EventLocalVars() const {
  return LocalVars != nullptr ? LocalVars->Datas : nullptr;
}
Ref<List<Ref<AbstractTrigger>>> ZoneEvent::EventTriggers() const {
  return Triggers != nullptr ? Triggers->Datas : nullptr;
}
Ref<List<Ref<AbstractCondition>>> ZoneEvent::EventConditions() const {
  return Conditions != nullptr ? Conditions->Datas : nullptr;
}
Ref<List<Ref<AbstractAction>>> ZoneEvent::EventActions() const {
  return Actions != nullptr ? Actions->Datas : nullptr;
}

Str ZoneEvent::FunctionText() const {
  const Str triggers =
      Triggers != nullptr ? Triggers->ToString() : ZoneEditor::EventTriggers().ToString();
  const Str conditions =
      Conditions != nullptr ? Conditions->ToString() : ZoneEditor::EventConditions().ToString();
  const Str actions =
      Actions != nullptr ? Actions->ToString() : ZoneEditor::EventActions().ToString();
  return triggers + "，\n" + "满足条件：" + conditions + "，\n" + "执行动作：" + actions + "。";
}

Str ZoneEvent::ToString() const {
  return Name.IsNull() ? Str("") : Name;
}

Ref<CommonLang::Object> ZoneEvent::Clone() const {
  return CloneZoneEvent();
}

Ref<ZoneEvent> ZoneEvent::CloneZoneEvent() const {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  const_cast<ZoneEvent*>(this)->WriteExternal(out);  // writing changes nothing
  buffer.SetPosition(0);
  CommonLang::InputStream in(&buffer, &TemplateManager::MessageCodec());
  auto copy = New<ZoneEvent>();
  copy->ReadExternal(in);
  return copy;
}

void ZoneEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(Name);
  output.PutBool(Active);
  output.PutUTF(Comment);
  output.PutUTF(SavePath);
  output.PutS32(DelayTimeMS);
  output.PutObj2Xml(CommonLang::ToDyn(LocalVars));
  output.PutObj2Xml(CommonLang::ToDyn(Triggers));
  output.PutObj2Xml(CommonLang::ToDyn(Conditions));
  output.PutObj2Xml(CommonLang::ToDyn(Actions));
}

void ZoneEvent::ReadExternal(IInputStream& input) {
  Name = input.GetUTF();
  Active = input.GetBool();
  Comment = input.GetUTF();
  SavePath = input.GetUTF();
  DelayTimeMS = input.GetS32();
  LocalVars = ReadContainer<ZoneEditor::EventLocalVars>(input);
  Triggers = ReadContainer<ZoneEditor::EventTriggers>(input);
  Conditions = ReadContainer<ZoneEditor::EventConditions>(input);
  Actions = ReadContainer<ZoneEditor::EventActions>(input);
}

}  // namespace CommonAI::Zone::ZoneEditor
