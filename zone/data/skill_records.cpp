/*
 * Registers two small skill records and gives them their copying, text and binary form.
 * LaunchSkill streams its base part first and then its own fields, and its reader takes them back
 * in that same order. EnergyProp supplies only a clone here.
 */
#include "zone/data/skill_records.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/skill_template.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_TYPE(LaunchSkill, "CommonAI.Zone.LaunchSkill", ISNData) {
  t.Attr<MessageTypeAttribute>(0x400a);
  CL_FIELDS(t, SkillID, Priority, AutoLaunch);
  t.Member("SkillID").Attr<ZoneEditor::TemplateIDAttribute>(&SkillTemplate::StaticType());
}

// New gives the copy a serial of its own, which is then overwritten with this record's, so
// original and copy share one serial. CloneEnergyProp does the opposite.
Ref<LaunchSkill> LaunchSkill::CloneLaunchSkill() const {
  auto ret = New<LaunchSkill>();
  ret->SerialNumber(SerialNumber());
  ret->SkillID = SkillID;
  ret->Priority = Priority;
  ret->AutoLaunch = AutoLaunch;
  return ret;
}

// A null list gives null, and null entries keep their place, so positions match the source list.
Ref<List<Ref<LaunchSkill>>> LaunchSkill::CloneList(const Ref<List<Ref<LaunchSkill>>>& list) {
  return detail::CloneEach(list, [](const LaunchSkill& s) { return s.CloneLaunchSkill(); });
}

Str LaunchSkill::ToString() const {
  return Str("触发技能:" + std::to_string(SkillID));
}

void LaunchSkill::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(SkillID);
  output.PutS32(Priority);
  output.PutBool(AutoLaunch);
}

void LaunchSkill::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  SkillID = input.GetS32();
  Priority = input.GetS32();
  AutoLaunch = input.GetBool();
}

CL_TYPE(EnergyProp, "CommonAI.Zone.EnergyProp", ISNData) {
  t.Attr<MessageTypeAttribute>(0x4030);
  CL_FIELDS(t, EnergyValue, EnergyPercent);
}

Ref<EnergyProp> EnergyProp::CloneEnergyProp() const {
  auto ret = New<EnergyProp>();
  // The copy keeps its own new serial, kept for result parity.
  ret->EnergyValue = EnergyValue;
  ret->EnergyPercent = EnergyPercent;
  return ret;
}

}  // namespace CommonAI::Zone
