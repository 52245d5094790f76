#include "zone/data/unit_event.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "zone/data/template_manager.h"
#include "zone/triggers/condition_kinds.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;
namespace ET = ZoneEditor::EventTrigger;

namespace {

// The entries' texts joined by `separator`, or `empty` for no entries.
template <class T>
Str JoinTexts(const Ref<List<Ref<T>>>& list, const char* separator, const char* empty) {
  if (list == nullptr || list->Count() == 0) return Str(empty);
  std::string text;
  for (int32_t i = 0; i < list->Count(); ++i) {
    if (i > 0) text += separator;
    const Ref<T>& e = (*list)[i];
    if (e != nullptr) text += e->ToString().str();
  }
  return Str(text);
}

template <class Part>
Str TextOf(const Ref<Part>& part) {
  return part != nullptr ? part->ToString() : New<Part>()->ToString();
}

template <class Part>
auto DatasOf(const Ref<Part>& part) -> decltype(part->Datas) {
  return part != nullptr ? part->Datas : nullptr;
}

template <class Part>
Ref<Part> GetPart(CommonLang::IInputStream& input) {
  // Binding problems inside a block leave that element null; the block's
  // own class is checked by GetXml2Obj.
  return input.GetXml2Obj<Ref<Part>>(nullptr);
}

}  // namespace

CL_TYPE(UnitEvent::UnitLocalVars, "CommonAI.Zone.UnitEvent+UnitLocalVars") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitTriggers, "CommonAI.Zone.UnitEvent+UnitTriggers") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitConditions, "CommonAI.Zone.UnitEvent+UnitConditions") {
  CL_FIELDS(t, Datas);
}
CL_TYPE(UnitEvent::UnitActions, "CommonAI.Zone.UnitEvent+UnitActions") {
  CL_FIELDS(t, Datas);
}

UnitEvent::UnitLocalVars::UnitLocalVars() : Datas(New<List<Ref<ET::LocalVar>>>()) {}
UnitEvent::UnitTriggers::UnitTriggers() : Datas(New<List<Ref<ET::AbstractTrigger>>>()) {}
UnitEvent::UnitConditions::UnitConditions() : Datas(New<List<Ref<ET::AbstractCondition>>>()) {}
UnitEvent::UnitActions::UnitActions() : Datas(New<List<Ref<ET::AbstractAction>>>()) {}

Str UnitEvent::UnitLocalVars::ToString() const {
  std::string text;
  if (Datas != nullptr) {
    for (const auto& v : *Datas)
      text += (v != nullptr ? v->ToString().str() : std::string()) + "\n";
  }
  return Str(text);
}

Str UnitEvent::UnitTriggers::ToString() const {
  return JoinTexts(Datas, " 或者 ", "(无起因)");
}
Str UnitEvent::UnitConditions::ToString() const {
  return JoinTexts(Datas, " 并且 ", "(无条件)");
}
Str UnitEvent::UnitActions::ToString() const {
  return JoinTexts(Datas, " 并且 ", "(无动作)");
}

CL_TYPE(UnitEvent, "CommonAI.Zone.UnitEvent", ET::IEventDataNode, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4502);
  CL_FIELDS(t, Name, Active, Comment, SavePath, DelayTimeMS, LocalVars, Triggers, Conditions,
            Actions);
}

UnitEvent::UnitEvent()
    : LocalVars(New<UnitLocalVars>()),
      Triggers(New<UnitTriggers>()),
      Conditions(New<UnitConditions>()),
      Actions(New<UnitActions>()) {
  Triggers->Datas->Add(New<ET::BindingUnitDamaged>());
  Conditions->Datas->Add(New<ET::AlwaysTrue>());
  Actions->Datas->Add(New<ET::UnitAddBuffAction>());
}

Ref<List<Ref<ET::LocalVar>>> UnitEvent::EventLocalVars() const {
  return DatasOf(LocalVars);
}
Ref<List<Ref<ET::AbstractTrigger>>> UnitEvent::EventTriggers() const {
  return DatasOf(Triggers);
}
Ref<List<Ref<ET::AbstractCondition>>> UnitEvent::EventConditions() const {
  return DatasOf(Conditions);
}
Ref<List<Ref<ET::AbstractAction>>> UnitEvent::EventActions() const {
  return DatasOf(Actions);
}

Str UnitEvent::FunctionText() const {
  return TextOf(Triggers) + "，\n" + "满足条件：" + TextOf(Conditions) + "，\n" + "执行动作：" +
         TextOf(Actions) + "。";
}

Str UnitEvent::ToString() const {
  return Name.IsNull() ? Str("") : Name;
}

Ref<UnitEvent> UnitEvent::CloneUnitEvent() const {
  CommonLang::MessageFactoryGenerator& codec = TemplateManager::MessageCodec();
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream output(&buffer, &codec);
  // Writing only reads the script.
  const_cast<UnitEvent*>(this)->WriteExternal(output);
  buffer.SetPosition(0);
  CommonLang::InputStream input(&buffer, &codec);
  auto ret = New<UnitEvent>();
  ret->ReadExternal(input);
  return ret;
}

void UnitEvent::WriteExternal(CommonLang::IOutputStream& output) {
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

void UnitEvent::ReadExternal(CommonLang::IInputStream& input) {
  Name = input.GetUTF();
  Active = input.GetBool();
  Comment = input.GetUTF();
  SavePath = input.GetUTF();
  DelayTimeMS = input.GetS32();
  LocalVars = GetPart<UnitLocalVars>(input);
  Triggers = GetPart<UnitTriggers>(input);
  Conditions = GetPart<UnitConditions>(input);
  Actions = GetPart<UnitActions>(input);
}

}  // namespace CommonAI::Zone
