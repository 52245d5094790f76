/*
 * Registers a named set of unit event scripts for reflection, finds a script by name, and copies
 * or streams the whole set. Copying goes field by field and hands each script to its own
 * CloneUnitEvent, while streaming passes the list through the record helpers. Both carry the
 * private editor path, which reflection reaches through a property.
 */
#include "zone/data/unit_event_template.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_TYPE(UnitEventTemplate, "CommonAI.Zone.UnitEventTemplate", ITemplateData, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4015);
  CL_FIELDS(t, ID, Name, Events);
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  t.Property("EditorPath",
             static_cast<Str (UnitEventTemplate::*)() const>(&UnitEventTemplate::EditorPath),
             static_cast<void (UnitEventTemplate::*)(const Str&)>(&UnitEventTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

UnitEventTemplate::UnitEventTemplate() : Events(New<List<Ref<UnitEvent>>>()) {}

// Null entries are skipped. With scripts a, b, b, asking for b yields the second entry; the result
// is the stored script itself, not a copy, so a change made through it shows in this template.
Ref<UnitEvent> UnitEventTemplate::GetEvent(const Str& name) const {
  if (Events == nullptr) return nullptr;
  for (const auto& e : *Events)
    if (e != nullptr && e->Name == name) return e;
  return nullptr;
}

Ref<UnitEventTemplate> UnitEventTemplate::CloneUnitEventTemplate() const {
  auto ret = New<UnitEventTemplate>();
  ret->mEditorPath = mEditorPath;
  ret->ID = ID;
  ret->Name = Name;
  ret->Events = detail::CloneEach(Events, [](const UnitEvent& e) { return e.CloneUnitEvent(); });
  return ret;
}

Str UnitEventTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

void UnitEventTemplate::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutUTF(mEditorPath);
  output.PutS32(ID);
  output.PutUTF(Name);
  detail::PutRecordList(output, Events);
}

// The reads must mirror WriteExternal call for call, since nothing in these calls names a field.
void UnitEventTemplate::ReadExternal(CommonLang::IInputStream& input) {
  mEditorPath = input.GetUTF();
  ID = input.GetS32();
  Name = input.GetUTF();
  Events = detail::GetRecordList<UnitEvent>(input);
}

}  // namespace CommonAI::Zone
