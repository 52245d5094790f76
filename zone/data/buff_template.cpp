/*
 * Registers buff templates and their key frames for reflection, copies them deeply and moves them
 * to and from the binary stream. A template handles its own values and passes nested records to
 * their own clone and stream methods, so a key frame's rules apply wherever a template holds one.
 * Copying and reading both start from a constructed object, whose lists are empty and whose
 * property block comes from the installed factory. Field list, copy, writer and reader are kept in
 * step by hand.
 */
#include "zone/data/buff_template.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

// ---- KeyFrame ----

CL_TYPE(BuffTemplate::KeyFrame, "CommonAI.Zone.BuffTemplate+KeyFrame", BaseKeyFrame) {
  t.Attr<MessageTypeAttribute>(0x4106);
  CL_FIELDS(t, Effects, Spell, Attack, Item, Energy);
}

// Only the effect list exists from the start; Spell, Attack, Item and Energy are null until set,
// which is why the copy tests those it clones.
BuffTemplate::KeyFrame::KeyFrame() : Effects(New<List<Ref<LaunchEffect>>>()) {}

Ref<BuffTemplate::KeyFrame> BuffTemplate::KeyFrame::CloneKeyFrame() const {
  auto ret = New<KeyFrame>();
  ret->FrameMS = FrameMS;
  ret->Spell = Spell != nullptr ? Spell->CloneLaunchSpell() : nullptr;
  ret->Effects = LaunchEffect::CloneList(Effects);
  ret->Attack = Attack != nullptr ? Attack->CloneAttackProp() : nullptr;
  ret->Item = Item != nullptr ? Item->CloneUseItem() : nullptr;
  // Energy is not copied, kept for result parity: every applied buff is a
  // copy, so no buff in play changes energy through a key frame.
  return ret;
}

// Goes through CloneKeyFrame for the elements, so a frame in KeyFrames loses its Energy in the
// copy just as HitKeyFrame and EndKeyFrame do.
Ref<List<Ref<BuffTemplate::KeyFrame>>> BuffTemplate::KeyFrame::CloneList(
    const Ref<List<Ref<KeyFrame>>>& list) {
  return detail::CloneEach(list, [](const KeyFrame& k) { return k.CloneKeyFrame(); });
}

// The time lives in the base class but is written here, as the first value, without a call to a
// base version. ReadExternal takes it back the same way.
void BuffTemplate::KeyFrame::WriteExternal(IOutputStream& output) {
  output.PutS32(FrameMS);
  output.PutExt(Spell);
  detail::PutRecordList(output, Effects);
  output.PutExt(Attack);
  output.PutExt(Item);
}

// Energy is not touched, so a frame that already had one before the read still has it afterwards.
void BuffTemplate::KeyFrame::ReadExternal(IInputStream& input) {
  FrameMS = input.GetS32();
  Spell = input.GetExt<LaunchSpell>();
  Effects = detail::GetRecordList<LaunchEffect>(input);
  Attack = input.GetExt<AttackProp>();
  Item = input.GetExt<UseItem>();
}

// ---- BuffTemplate ----

CL_TYPE(BuffTemplate, "CommonAI.Zone.BuffTemplate", ITemplateData, CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4006);
  // The private mEditorPath is not in this list; it is reached through the EditorPath property
  // registered below.
  CL_FIELDS(t, ID, Name, IconName, ClientVisible, LifeTimeMS, HitIntervalMS, FirstTimeEnable,
            HitKeyFrame, KeyFrames, EndKeyFrame, IsHarmful, IsCancelBySelf, IsDuplicating,
            IsRemoveOnSenderRemoved, LockStateAction, IsNoneBlock, IsInvisible, IsInvincible,
            IsSilent, MakeStun, IsLink, UnitTrigger, MakeAvatar, UnitFileName, UnitChangeSkills,
            UnitBaseSkillID, UnitSkills, UnitKeepSkillsID, IsOverlay, MaxOverlay, IsPassive,
            BindingEffectList, OverlayBindingEffect, ExclusiveCatgory, ExclusivePriority,
            Properties, Attributes);
  // Members are looked up by text here, so renaming a field means changing its string too; the
  // compiler does not compare them.
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  t.Member("UnitFileName").Attr<ZoneEditor::ResourceIDAttribute>();
  // The list holds plain numbers, so the attribute is given the template type that the ids refer
  // to.
  t.Member("UnitKeepSkillsID").Attr<ZoneEditor::TemplatesIDAttribute>(&SkillTemplate::StaticType());
  // EditorPath is both getter and setter, so its bare address is ambiguous; the casts pick one
  // overload for each role.
  t.Property("EditorPath", static_cast<Str (BuffTemplate::*)() const>(&BuffTemplate::EditorPath),
             static_cast<void (BuffTemplate::*)(const Str&)>(&BuffTemplate::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// HitKeyFrame, EndKeyFrame, UnitTrigger, UnitBaseSkillID and Attributes stay null, unlike the
// lists, so code that uses them must test first. The factory has to be installed before a template
// is created, and Clone creates one too.
BuffTemplate::BuffTemplate()
    : KeyFrames(New<List<Ref<KeyFrame>>>()),
      UnitSkills(New<List<Ref<LaunchSkill>>>()),
      UnitKeepSkillsID(New<List<int32_t>>()),
      BindingEffectList(New<List<Ref<LaunchEffect>>>()),
      OverlayBindingEffect(New<List<Ref<LaunchEffect>>>()),
      Properties(TemplateManager::Factory().CreateBuffProperties()) {}

// A field forgotten here raises no error: the copy just keeps the default. Without the MaxOverlay
// line, a template with 5 layers would give copies with 1.
Ref<BuffTemplate> BuffTemplate::Clone() const {
  auto ret = New<BuffTemplate>();
  ret->ID = ID;
  ret->Name = Name;
  ret->IconName = IconName;
  ret->ClientVisible = ClientVisible;
  ret->LifeTimeMS = LifeTimeMS;
  ret->HitIntervalMS = HitIntervalMS;
  ret->FirstTimeEnable = FirstTimeEnable;
  ret->HitKeyFrame = HitKeyFrame != nullptr ? HitKeyFrame->CloneKeyFrame() : nullptr;
  ret->KeyFrames = KeyFrame::CloneList(KeyFrames);
  ret->EndKeyFrame = EndKeyFrame != nullptr ? EndKeyFrame->CloneKeyFrame() : nullptr;
  ret->IsHarmful = IsHarmful;
  ret->IsCancelBySelf = IsCancelBySelf;
  ret->IsDuplicating = IsDuplicating;
  ret->IsRemoveOnSenderRemoved = IsRemoveOnSenderRemoved;
  ret->LockStateAction = LockStateAction;
  ret->IsNoneBlock = IsNoneBlock;
  ret->IsInvisible = IsInvisible;
  ret->IsInvincible = IsInvincible;
  ret->IsSilent = IsSilent;
  ret->MakeStun = MakeStun;
  ret->IsLink = IsLink;
  ret->UnitTrigger = UnitTrigger != nullptr ? UnitTrigger->CloneLaunchTrigger() : nullptr;
  ret->MakeAvatar = MakeAvatar;
  ret->UnitFileName = UnitFileName;
  ret->UnitChangeSkills = UnitChangeSkills;
  // Despite its name this is a whole skill record and not a number, so it is cloned; assigning the
  // reference would share it with the stored template.
  ret->UnitBaseSkillID = UnitBaseSkillID != nullptr ? UnitBaseSkillID->CloneLaunchSkill() : nullptr;
  ret->UnitSkills = LaunchSkill::CloneList(UnitSkills);
  // Copying the reference alone would leave both templates on one list, and an id added through
  // the copy would appear in the stored template. A null list stays null. Attributes below is
  // handled the same way.
  ret->UnitKeepSkillsID =
      UnitKeepSkillsID != nullptr ? New<List<int32_t>>(*UnitKeepSkillsID) : nullptr;
  ret->IsOverlay = IsOverlay;
  ret->MaxOverlay = MaxOverlay;
  ret->IsPassive = IsPassive;
  ret->BindingEffectList = LaunchEffect::CloneList(BindingEffectList);
  ret->OverlayBindingEffect = LaunchEffect::CloneList(OverlayBindingEffect);
  ret->ExclusiveCatgory = ExclusiveCatgory;
  ret->ExclusivePriority = ExclusivePriority;
  ret->Properties = CUtils::TryClone(Properties);
  ret->Attributes = Attributes != nullptr ? New<Array<Str>>(*Attributes) : nullptr;
  ret->mEditorPath = mEditorPath;
  return ret;
}

// A buff named Burn with ID 12 prints as "Burn(12)"; with an empty name only "(12)" is left.
Str BuffTemplate::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

// The order differs from the field list above: LifeTimeMS goes before ClientVisible, and
// IsRemoveOnSenderRemoved follows IsLink. Take the order for ReadExternal from here, not from the
// registration.
void BuffTemplate::WriteExternal(IOutputStream& output) {
  output.PutUTF(mEditorPath);
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutUTF(IconName);
  output.PutS32(LifeTimeMS);
  output.PutBool(ClientVisible);
  output.PutS32(HitIntervalMS);
  output.PutBool(FirstTimeEnable);
  output.PutExt(HitKeyFrame);
  detail::PutRecordList(output, KeyFrames);
  output.PutExt(EndKeyFrame);
  output.PutBool(IsHarmful);
  output.PutBool(IsCancelBySelf);
  output.PutBool(IsDuplicating);
  output.PutUTF(LockStateAction);
  output.PutBool(IsNoneBlock);
  output.PutBool(IsInvisible);
  output.PutBool(IsInvincible);
  output.PutBool(IsSilent);
  output.PutBool(MakeStun);
  output.PutBool(IsLink);
  output.PutBool(IsRemoveOnSenderRemoved);
  output.PutExt(UnitTrigger);
  output.PutBool(MakeAvatar);
  output.PutUTF(UnitFileName);
  output.PutBool(UnitChangeSkills);
  output.PutExt(UnitBaseSkillID);
  detail::PutRecordList(output, UnitSkills);
  // The ids are not records, so the list is given a function that writes one element; the reader
  // passes the matching GetS32.
  output.PutList(UnitKeepSkillsID, [&output](const int32_t& id) { output.PutS32(id); });
  output.PutBool(IsOverlay);
  // One byte, as wide as the field, so 255 is the highest value. If the field were widened without
  // changing this call and its GetU8, 300 would be cut to 44.
  output.PutU8(MaxOverlay);
  output.PutBool(IsPassive);
  detail::PutRecordList(output, BindingEffectList);
  detail::PutRecordList(output, OverlayBindingEffect);
  output.PutS32(ExclusiveCatgory);
  output.PutS32(ExclusivePriority);
  output.PutExt(Properties);
  output.PutUTFArray(Attributes);
}

// Lists and nested records are replaced by what the stream holds, not added to. Neighbouring flags
// such as IsLink and IsRemoveOnSenderRemoved are read alike, so swapping them on one side would
// exchange their values unnoticed.
void BuffTemplate::ReadExternal(IInputStream& input) {
  mEditorPath = input.GetUTF();
  ID = input.GetS32();
  Name = input.GetUTF();
  IconName = input.GetUTF();
  LifeTimeMS = input.GetS32();
  ClientVisible = input.GetBool();
  HitIntervalMS = input.GetS32();
  FirstTimeEnable = input.GetBool();
  HitKeyFrame = input.GetExt<KeyFrame>();
  KeyFrames = detail::GetRecordList<KeyFrame>(input);
  EndKeyFrame = input.GetExt<KeyFrame>();
  IsHarmful = input.GetBool();
  IsCancelBySelf = input.GetBool();
  IsDuplicating = input.GetBool();
  LockStateAction = input.GetUTF();
  IsNoneBlock = input.GetBool();
  IsInvisible = input.GetBool();
  IsInvincible = input.GetBool();
  IsSilent = input.GetBool();
  MakeStun = input.GetBool();
  IsLink = input.GetBool();
  IsRemoveOnSenderRemoved = input.GetBool();
  UnitTrigger = input.GetExt<LaunchTrigger>();
  MakeAvatar = input.GetBool();
  UnitFileName = input.GetUTF();
  UnitChangeSkills = input.GetBool();
  UnitBaseSkillID = input.GetExt<LaunchSkill>();
  UnitSkills = detail::GetRecordList<LaunchSkill>(input);
  UnitKeepSkillsID = input.GetList<int32_t>([&input] { return input.GetS32(); });
  IsOverlay = input.GetBool();
  MaxOverlay = input.GetU8();
  IsPassive = input.GetBool();
  BindingEffectList = detail::GetRecordList<LaunchEffect>(input);
  OverlayBindingEffect = detail::GetRecordList<LaunchEffect>(input);
  ExclusiveCatgory = input.GetS32();
  ExclusivePriority = input.GetS32();
  // The field has an interface type, so the read is handed the block that the constructor got from
  // the factory, and the result is assigned back.
  Properties = input.GetExt(Properties);
  Attributes = input.GetUTFArray();
}

}  // namespace CommonAI::Zone
