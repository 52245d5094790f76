/*
 * Exposes a skill's game properties to reflection, makes independent copies of them and moves them
 * through a binary stream. The two nested objects, the expand list and the target selection, need
 * separate handling in copying, while the other fields are copied directly. The stream holds
 * untagged values, so the writer and the reader must be changed together.
 */
#include "battle_rules/rules/halvo_skill_prop.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/lang/exceptions.h"
#include "zone/data/skill_records.h"

namespace HalvoCommon {

using CommonAI::Zone::LaunchSkill;
using CommonLang::New;
using CommonLang::Ref;

CL_TYPE(HalvoSkillProp, "HalvoCommon.HalvoSkillProp", CommonAI::Zone::ISkillProperties,
        CommonLang::ICloneable, CommonLang::IExternalizable) {
  t.Attr<CommonLang::MessageTypeAttribute>(0xB0005);
  CL_FIELDS(t, LuaFileName, SkillType, ExpandSkillList, PreCD, FeatureTime,
            DisplayerFeatureStartTime, FeatureTimeScale, FeatureCardEffectFileName, IsCostMP,
            TargetProperties, LaunchPosType, LaunchRange, TarCDFresh, GainMP, IgnoralKillReward,
            BearSkill, ReplaceSkill, IsKillerCancel, IsAlwaysActive, IsRecordWR, DesNameWR,
            ExpandSkillSameLv);
}

// Both nested objects exist from the start, so a fresh block can be written at once; WriteExternal
// refuses one without TargetProperties.
HalvoSkillProp::HalvoSkillProp()
    : ExpandSkillList(New<LaunchSkillList>()),
      TargetProperties(HalvoTargetSelectProp::CreateNested()) {}

// Copies all fields but ExpandSkillList and TargetProperties, which stay null until
// CloneHalvoSkillProp fills them. The CloneKey parameter marks it as a step of cloning, not a full
// copy. A new field must be added to this list by hand, or clones silently get its default.
HalvoSkillProp::HalvoSkillProp(const HalvoSkillProp& source, CloneKey)
    : CommonLang::Object(source),
      CommonAI::Zone::ISkillProperties(source),
      LuaFileName(source.LuaFileName),
      SkillType(source.SkillType),
      PreCD(source.PreCD),
      FeatureTime(source.FeatureTime),
      DisplayerFeatureStartTime(source.DisplayerFeatureStartTime),
      FeatureTimeScale(source.FeatureTimeScale),
      FeatureCardEffectFileName(source.FeatureCardEffectFileName),
      IsCostMP(source.IsCostMP),
      LaunchPosType(source.LaunchPosType),
      LaunchRange(source.LaunchRange),
      TarCDFresh(source.TarCDFresh),
      GainMP(source.GainMP),
      IgnoralKillReward(source.IgnoralKillReward),
      BearSkill(source.BearSkill),
      ReplaceSkill(source.ReplaceSkill),
      IsKillerCancel(source.IsKillerCancel),
      IsAlwaysActive(source.IsAlwaysActive),
      IsRecordWR(source.IsRecordWR),
      DesNameWR(source.DesNameWR),
      ExpandSkillSameLv(source.ExpandSkillSameLv) {}

Ref<CommonLang::Object> HalvoSkillProp::Clone() const {
  return CloneHalvoSkillProp();
}

// A null nested object stays null in the copy and is not replaced by a default.
Ref<HalvoSkillProp> HalvoSkillProp::CloneHalvoSkillProp() const {
  auto copy = New<HalvoSkillProp>(*this, CloneKey());
  // The copy gets its own list, so adding or removing entries on one side does not touch the
  // other. The entries are not cloned one by one here.
  copy->ExpandSkillList = ExpandSkillList != nullptr ? New<LaunchSkillList>(*ExpandSkillList) : nullptr;
  copy->TargetProperties =
      TargetProperties != nullptr ? TargetProperties->CloneHalvoTargetSelectProp() : nullptr;
  return copy;
}

// A missing TargetProperties is noticed midway, after the fields before it have been written, so
// the output is incomplete when the exception leaves.
void HalvoSkillProp::WriteExternal(CommonLang::IOutputStream& output) {
  output.PutUTF(LuaFileName);
  output.PutU8(static_cast<uint8_t>(SkillType));
  output.PutList(ExpandSkillList, [&](const Ref<LaunchSkill>& e) { output.PutExt(e); });
  output.PutS32(PreCD);
  output.PutS32(FeatureTime);
  output.PutS32(DisplayerFeatureStartTime);
  output.PutS32(FeatureTimeScale);
  output.PutUTF(FeatureCardEffectFileName);
  output.PutBool(IsCostMP);
  // Inline, so its bytes cannot be left out.
  if (TargetProperties == nullptr)
    throw CommonLang::InvalidOperationException("HalvoSkillProp.TargetProperties is none");
  // Written in place with no presence mark in front, unlike a nullable object; the reader
  // therefore goes straight into its fields.
  TargetProperties->WriteExternal(output);
  // Kept to one byte on the wire although the value is 32 bits wide.
  output.PutU8(static_cast<uint8_t>(LaunchPosType));
  output.PutF32(LaunchRange);
  output.PutBool(TarCDFresh);
  output.PutS32(GainMP);
  output.PutBool(IgnoralKillReward);
  output.PutS32(BearSkill);
  output.PutS32(ReplaceSkill);
  output.PutBool(IsKillerCancel);
  output.PutBool(IsAlwaysActive);
  output.PutBool(IsRecordWR);
  output.PutUTF(DesNameWR);
  output.PutBool(ExpandSkillSameLv);
}

// Fields are assigned as they are read, so a read that throws midway leaves a mix of new and old
// values; discard the object then.
void HalvoSkillProp::ReadExternal(CommonLang::IInputStream& input) {
  LuaFileName = input.GetUTF();
  SkillType = static_cast<HalvoSkillType>(input.GetU8());
  ExpandSkillList = input.GetList<Ref<LaunchSkill>>([&] { return input.GetExt<LaunchSkill>(); });
  PreCD = input.GetS32();
  FeatureTime = input.GetS32();
  DisplayerFeatureStartTime = input.GetS32();
  FeatureTimeScale = input.GetS32();
  FeatureCardEffectFileName = input.GetUTF();
  IsCostMP = input.GetBool();
  // An existing target object is refilled, not replaced, so others that hold it see the new
  // values. One is created just when there is none, since its bytes are in the stream in either
  // case.
  if (TargetProperties == nullptr) TargetProperties = HalvoTargetSelectProp::CreateNested();
  TargetProperties->ReadExternal(input);
  // Values from 0 to 255 survive the single byte; 300, for example, would be written as 44 and
  // come back as 44. The cast does not check that the number is a known kind.
  LaunchPosType = static_cast<LaunchPosEnum>(input.GetU8());
  LaunchRange = input.GetF32();
  TarCDFresh = input.GetBool();
  GainMP = input.GetS32();
  IgnoralKillReward = input.GetBool();
  BearSkill = input.GetS32();
  ReplaceSkill = input.GetS32();
  IsKillerCancel = input.GetBool();
  IsAlwaysActive = input.GetBool();
  IsRecordWR = input.GetBool();
  DesNameWR = input.GetUTF();
  ExpandSkillSameLv = input.GetBool();
}

}  // namespace HalvoCommon
