/*
 * Registers the spell launch record and its two nested enums, and builds, copies, writes and reads
 * such records. The constructor takes TargetProperties from the installed factory, and the binary
 * form depends on that object being there, since it is written and read in place. The serial
 * number from the ISNData base leads the stream and survives cloning. Creating the spell itself is
 * left to code that reads this record.
 */
#include "zone/data/launch_spell.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/ext/c_utils.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(LaunchSpell::PosType, "CommonAI.Zone.LaunchSpell+PosType", POS_TYPE_DEFAULT_SINGLE,
        POS_TYPE_RANDOM_FOR_SPELL, POS_TYPE_CYCLE, POS_TYPE_FAN, POS_TYPE_RANDOM_DIRECTION,
        POS_TYPE_RANDOM_UNIT, POS_TYPE_TARGET_SELECT, POS_TYPE_IMMOVABILITY,
        POS_TYPE_LAUNCHER_DIRECTION, POS_TYPE_SCENE_POS) {}

CL_ENUM(LaunchSpell::LaunchSpllSenderUnit, "CommonAI.Zone.LaunchSpell+LaunchSpllSenderUnit", Sender,
        Launcher, DamagedUnit) {}

CL_TYPE(LaunchSpell, "CommonAI.Zone.LaunchSpell", ISNData, CommonLang::ICloneable) {
  t.Attr<MessageTypeAttribute>(0x400b);
  CL_FIELDS(t, SpellID, FromSkillID, LaunchPercent, LaunchBySkillLv, SpellLifeTimeMS, MaxAffectUnit,
            PType, Count, Angle, StartAngle, LauncherDirectionRangeMin, LauncherDirectionRangeMax,
            LauncherDirectionAngle, SenderUnit, FromUnitBody, LaunchSpellHeight, LaunchSpellRadius,
            ChainLevel, IsAutoSeekingTarget, SeekingTargetRange, SeekingTargetExpect,
            TargetProperties, LifeBySender);
  // Both ids are plain integers, so the attributes tell the editor which kind of template each one
  // refers to: a spell template here, a skill template below.
  t.Member("SpellID").Attr<ZoneEditor::TemplateIDAttribute>(&SpellTemplate::StaticType());
  t.Member("FromSkillID").Attr<ZoneEditor::TemplateIDAttribute>(&SkillTemplate::StaticType());
}

// Runs for clones and for records about to be read as well, so the factory must be installed
// before any of them is made.
LaunchSpell::LaunchSpell()
    : TargetProperties(TemplateManager::Factory().CreateTargetProterties()) {}

// One of three settings is enough. A fan launch (POS_TYPE_FAN) counts if SeekingTargetExpect is
// CustomTargetSelect, but not with the default Random; POS_TYPE_SCENE_POS counts whatever the
// seeking setting is. IsAutoSeekingTarget plays no part.
bool LaunchSpell::IsCustomTargetSelect() const {
  return PType == PosType::POS_TYPE_TARGET_SELECT || PType == PosType::POS_TYPE_SCENE_POS ||
         SeekingTargetExpect == SpellTemplate::SeekingExpect::CustomTargetSelect;
}

// A field left out here would silently fall back to its default in the copy: Count, for instance,
// would return to 1 and LaunchPercent to 100.
Ref<LaunchSpell> LaunchSpell::CloneLaunchSpell() const {
  auto ret = New<LaunchSpell>();
  // Keeps the source's serial number in place of the one New drew, so the copy can still be
  // referred to by the same number.
  ret->SerialNumber(SerialNumber());
  ret->SpellID = SpellID;
  ret->FromSkillID = FromSkillID;
  ret->LaunchPercent = LaunchPercent;
  ret->LaunchBySkillLv = LaunchBySkillLv;
  ret->SpellLifeTimeMS = SpellLifeTimeMS;
  ret->MaxAffectUnit = MaxAffectUnit;
  ret->PType = PType;
  ret->Count = Count;
  ret->Angle = Angle;
  ret->StartAngle = StartAngle;
  ret->LauncherDirectionRangeMin = LauncherDirectionRangeMin;
  ret->LauncherDirectionRangeMax = LauncherDirectionRangeMax;
  ret->LauncherDirectionAngle = LauncherDirectionAngle;
  ret->SenderUnit = SenderUnit;
  ret->FromUnitBody = FromUnitBody;
  ret->LaunchSpellHeight = LaunchSpellHeight;
  ret->LaunchSpellRadius = LaunchSpellRadius;
  ret->ChainLevel = ChainLevel;
  ret->IsAutoSeekingTarget = IsAutoSeekingTarget;
  ret->SeekingTargetRange = SeekingTargetRange;
  ret->SeekingTargetExpect = SeekingTargetExpect;
  // Takes the place of the object the constructor got from the factory, so the two records do not
  // share one set of target properties.
  ret->TargetProperties = CUtils::TryClone(TargetProperties);
  ret->LifeBySender = LifeBySender;
  return ret;
}

// SpellID 12 with Count 3 gives "触发法术:12 数量:3". The text shows the template id, not the serial
// number.
Str LaunchSpell::ToString() const {
  return Str("触发法术:" + std::to_string(SpellID) + " 数量:" + std::to_string(Count));
}

// The order is the format and is not that of the declarations: SenderUnit and the three launcher
// direction fields come after ChainLevel. ReadExternal has to follow each change made here.
void LaunchSpell::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(SpellID);
  output.PutS32(FromSkillID);
  output.PutF32(LaunchPercent);
  output.PutBool(LaunchBySkillLv);
  output.PutS32(SpellLifeTimeMS);
  output.PutS32(MaxAffectUnit);
  detail::PutByteEnum(output, PType);
  output.PutS32(Count);
  output.PutF32(Angle);
  output.PutF32(StartAngle);
  output.PutBool(FromUnitBody);
  output.PutF32(LaunchSpellHeight);
  output.PutF32(LaunchSpellRadius);
  output.PutS32(ChainLevel);
  detail::PutByteEnum(output, SenderUnit);
  output.PutF32(LauncherDirectionRangeMin);
  output.PutF32(LauncherDirectionRangeMax);
  output.PutF32(LauncherDirectionAngle);
  output.PutBool(IsAutoSeekingTarget);
  output.PutF32(SeekingTargetRange);
  detail::PutByteEnum(output, SeekingTargetExpect);
  // Unlike an optional record, this one may not be none. The string passed along is the field's
  // name, the same in the writer and the reader.
  detail::PutInPlace(output, TargetProperties, "TargetProperties");
  output.PutBool(LifeBySender);
}

// Reading the base first also raises the serial generator to the number read, so records made
// later do not repeat it.
void LaunchSpell::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  SpellID = input.GetS32();
  FromSkillID = input.GetS32();
  LaunchPercent = input.GetF32();
  LaunchBySkillLv = input.GetBool();
  SpellLifeTimeMS = input.GetS32();
  MaxAffectUnit = input.GetS32();
  PType = detail::GetByteEnum<PosType>(input);
  Count = input.GetS32();
  Angle = input.GetF32();
  StartAngle = input.GetF32();
  FromUnitBody = input.GetBool();
  LaunchSpellHeight = input.GetF32();
  LaunchSpellRadius = input.GetF32();
  ChainLevel = input.GetS32();
  // Read here, after ChainLevel, to match the writer; the float that follows is
  // LauncherDirectionRangeMin.
  SenderUnit = detail::GetByteEnum<LaunchSpllSenderUnit>(input);
  LauncherDirectionRangeMin = input.GetF32();
  LauncherDirectionRangeMax = input.GetF32();
  LauncherDirectionAngle = input.GetF32();
  IsAutoSeekingTarget = input.GetBool();
  SeekingTargetRange = input.GetF32();
  SeekingTargetExpect = detail::GetByteEnum<SpellTemplate::SeekingExpect>(input);
  // Fills the object the record already holds and does not choose a type from the data, so the
  // reader's factory has to make the kind of properties that was written.
  detail::GetInPlace(input, TargetProperties, "TargetProperties");
  LifeBySender = input.GetBool();
}

}  // namespace CommonAI::Zone
