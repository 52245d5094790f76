/*
 * Builds, copies, describes and streams a passive trigger: its list of events and up to four
 * deeds, namely a skill, a buff, a spell and an effect. The constructor supplies an empty event
 * list and a factory-made Properties block. Copying relies on those defaults for whatever it does
 * not assign, so changing a default also changes what units run. The binary pair and the
 * descriptive text go through the deeds in the same order.
 */
#include "zone/data/unit_trigger_template.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_TYPE(UnitTriggerTemplate, "CommonAI.Zone.UnitTriggerTemplate", ITemplateData,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4010);
  CL_FIELDS(t, ID, Name, CoolDownTimeMS, CanLanuchCount, TriggerCondition, Triggers, DoSkill,
            DoBuff, DoSpell, DoEffect, Properties);
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  t.Property(
       "EditorPath",
       static_cast<Str (UnitTriggerTemplate::*)() const>(&UnitTriggerTemplate::EditorPath),
       static_cast<void (UnitTriggerTemplate::*)(const Str&)>(&UnitTriggerTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// The factory is called for every instance, including the one CloneUnitTriggerTemplate makes, so
// it must be installed before templates are built or copied.
UnitTriggerTemplate::UnitTriggerTemplate()
    : Triggers(New<List<Ref<BaseTriggerEvent>>>()),
      Properties(TemplateManager::Factory().CreateTriggerProperties()) {}

Ref<UnitTriggerTemplate> UnitTriggerTemplate::CloneUnitTriggerTemplate() const {
  auto ret = New<UnitTriggerTemplate>();
  ret->mEditorPath = mEditorPath;
  ret->ID = ID;
  ret->Name = Name;
  ret->CoolDownTimeMS = CoolDownTimeMS;
  // Kept for result parity: the copy keeps the constructor's AND, its
  // unlimited launch count and its fresh Properties block, whatever this
  // template holds; units have always run their triggers that way.
  ret->Triggers = CUtils::CloneList(Triggers);
  // Each deed is optional. The tests keep an absent one null in the copy and avoid calling a clone
  // method through a null reference.
  ret->DoSkill = DoSkill != nullptr ? DoSkill->CloneLaunchSkill() : nullptr;
  ret->DoBuff = DoBuff != nullptr ? DoBuff->CloneLaunchBuff() : nullptr;
  ret->DoEffect = DoEffect != nullptr ? DoEffect->CloneLaunchEffect() : nullptr;
  ret->DoSpell = DoSpell != nullptr ? DoSpell->CloneLaunchSpell() : nullptr;
  return ret;
}

Str UnitTriggerTemplate::FunctionText() const {
  // Without events the text is empty even when deeds are set, so the deeds are never listed alone.
  if (Triggers == nullptr || Triggers->Count() == 0) return Str("");
  std::string text;
  const int32_t count = Triggers->Count();
  for (int32_t i = 0; i < count; ++i) {
    const Ref<BaseTriggerEvent>& e = (*Triggers)[i];
    if (e != nullptr) text += e->ToString().str();
    // The joiner follows every entry but the last: three events get it after indexes 0 and 1.
    // Events A and B with a buff whose text is C give "A 并且 B，C".
    if (i < count - 1) text += " 并且 ";
  }
  // Taking the common Object base lets one lambda serve four unrelated record types; an absent
  // deed adds neither comma nor text.
  auto deed = [&text](const CommonLang::Object* record) {
    if (record != nullptr) text += "，" + record->ToString().str();
  };
  deed(DoSkill.get());
  deed(DoBuff.get());
  deed(DoSpell.get());
  deed(DoEffect.get());
  return Str(text);
}

Str UnitTriggerTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

void UnitTriggerTemplate::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutUTF(mEditorPath);
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutS32(CoolDownTimeMS);
  detail::PutRecordList(output, Triggers);
  output.PutExt(DoSkill);
  output.PutExt(DoBuff);
  output.PutExt(DoSpell);
  output.PutExt(DoEffect);
}

// The deeds are read as skill, buff, spell, effect, which is the order written, not the order in
// which the clone assigns them.
void UnitTriggerTemplate::ReadExternal(CommonLang::IInputStream& input) {
  mEditorPath = input.GetUTF();
  ID = input.GetS32();
  Name = input.GetUTF();
  CoolDownTimeMS = input.GetS32();
  Triggers = input.GetListAny<BaseTriggerEvent>();
  DoSkill = input.GetExt<LaunchSkill>();
  DoBuff = input.GetExt<LaunchBuff>();
  DoSpell = input.GetExt<LaunchSpell>();
  DoEffect = input.GetExt<LaunchEffect>();
}

}  // namespace CommonAI::Zone
