/*
 * Builds, searches, copies and streams the template that describes one kind of unit. Three lists
 * of fields work side by side: the reflected one, the hand-written copy, and the shorter binary
 * pair, whose write and read halves must agree in order. The constructor asks the installed
 * factory for the Properties block, and this happens for copies too, before the copy's own block
 * replaces it.
 */
#include "zone/data/unit_info.h"

#include <bit>
#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/binding/xml_serializable_attribute.h"
#include "base/ext/c_utils.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_event_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/instance/instance_zone_factory.h"

namespace CommonAI::Zone {

using CommonLang::CUtils;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(UnitInfo::UnitType, "CommonAI.Zone.UnitInfo+UnitType", TYPE_PLAYER, TYPE_NPC, TYPE_MONSTER,
        TYPE_PET, TYPE_SUMMON, TYPE_BUILDING, TYPE_MANUAL, TYPE_TRIGGER, TYPE_NEUTRALITY) {}

CL_TYPE(UnitInfo, "CommonAI.Zone.UnitInfo", ITemplateData, CommonLang::ICloneable,
        CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4002);
  CL_FIELDS(t, UType, IsKillByLauncherDead, ID, Name, IsElite, SummonIsRealyUnit, FileName,
            BigSkillBg, SpawnEffect, DeadEffect, RemovedEffect, CrushEffect, DamageEffect,
            BodyScale, BodyHeight, BodySize, BodyHitSize, GuardRange, GuardRangeLimit,
            GuardRangeGroup, RecoveryIntervalMS, HealthRecoveryPoint, ManaRecoveryPoint, Weight,
            IsMoveable, IsTurnable, IsCanBeTarget, MoveSpeedSEC, TurnSpeedSEC, DamageTimeMS,
            BaseSkillID, Skills, Triggers, LaunchSpellHeight, LaunchSpellRadius, DeadLaunchSpell,
            HealthPoint, ManaPoint, StaminaPoint, GenExp, DropItemsSet, DropMoney, InventorySize,
            InventoryList, LifeTimeMS, SpawnTimeMS, DeadTimeMS, RebirthTimeMS, UserTag, IsDynamic,
            Events, Properties, Attributes);
  t.Member("Name").Attr<ZoneEditor::LocalizationTextAttribute>();
  t.Member("FileName").Attr<ZoneEditor::ResourceIDAttribute>();
  t.Member("Events").Attr<ZoneEditor::TemplatesIDAttribute>(&UnitEventTemplate::StaticType());
  // The path is private, so it is exposed as a property. Getter and setter share one name, and the
  // casts pick the overload that each argument needs.
  t.Property("EditorPath", static_cast<Str (UnitInfo::*)() const>(&UnitInfo::EditorPath),
             static_cast<void (UnitInfo::*)(const Str&)>(&UnitInfo::EditorPath))
      .Attr<CommonLang::XmlSerializableAttribute>(CommonLang::XmlSerializableProperty::Mark);
}

// Lists start empty rather than null, while the effects, DeadLaunchSpell and Attributes start
// null. NaN compares unequal to everything, itself included, so an unset TurnSpeedSEC has to be
// detected with a NaN test, not with ==.
UnitInfo::UnitInfo()
    : TurnSpeedSEC(std::bit_cast<float>(0x7FC00000u)),
      BaseSkillID(New<LaunchSkill>()),
      Skills(New<List<Ref<LaunchSkill>>>()),
      Triggers(New<List<Ref<LaunchTrigger>>>()),
      DropItemsSet(New<List<Ref<DropItemList>>>()),
      InventoryList(New<List<Ref<InventoryItem>>>()),
      Events(New<List<int32_t>>()),
      Properties(TemplateManager::Factory().CreateUnitProperties()) {}

// The base skill is tried first, so it wins when Skills grants the same id. With a base of 5 and
// Skills of 7 and 5, asking for 5 returns the base record and asking for 7 returns the list's. The
// record is the stored one, so changing it changes this template.
Ref<LaunchSkill> UnitInfo::GetSkillByID(int32_t skillID) const {
  if (BaseSkillID != nullptr && BaseSkillID->SkillID == skillID) return BaseSkillID;
  if (Skills == nullptr) return nullptr;
  for (const auto& s : *Skills)
    if (s != nullptr && s->SkillID == skillID) return s;
  return nullptr;
}

namespace {

Ref<LaunchEffect> CloneEffect(const Ref<LaunchEffect>& e) {
  return e != nullptr ? e->CloneLaunchEffect() : nullptr;
}

}  // namespace

// New runs the constructor, so the copy begins with empty lists and a factory-made Properties
// block, which the assignments below replace. A field left out here would silently keep its
// default: a template with HealthPoint 500 would give copies with 100.
Ref<UnitInfo> UnitInfo::CloneUnitInfo() const {
  auto ret = New<UnitInfo>();
  ret->mEditorPath = mEditorPath;
  ret->UType = UType;
  ret->IsKillByLauncherDead = IsKillByLauncherDead;
  ret->ID = ID;
  ret->Name = Name;
  ret->IsElite = IsElite;
  ret->SummonIsRealyUnit = SummonIsRealyUnit;
  ret->FileName = FileName;
  ret->BigSkillBg = BigSkillBg;
  ret->SpawnEffect = CloneEffect(SpawnEffect);
  ret->DeadEffect = CloneEffect(DeadEffect);
  ret->RemovedEffect = CloneEffect(RemovedEffect);
  ret->CrushEffect = CloneEffect(CrushEffect);
  ret->DamageEffect = CloneEffect(DamageEffect);
  ret->BodyScale = BodyScale;
  ret->BodyHeight = BodyHeight;
  ret->BodySize = BodySize;
  ret->BodyHitSize = BodyHitSize;
  ret->GuardRange = GuardRange;
  ret->GuardRangeLimit = GuardRangeLimit;
  ret->GuardRangeGroup = GuardRangeGroup;
  ret->RecoveryIntervalMS = RecoveryIntervalMS;
  ret->HealthRecoveryPoint = HealthRecoveryPoint;
  ret->ManaRecoveryPoint = ManaRecoveryPoint;
  ret->Weight = Weight;
  ret->IsMoveable = IsMoveable;
  ret->IsTurnable = IsTurnable;
  ret->IsCanBeTarget = IsCanBeTarget;
  ret->MoveSpeedSEC = MoveSpeedSEC;
  ret->TurnSpeedSEC = TurnSpeedSEC;
  ret->DamageTimeMS = DamageTimeMS;
  ret->BaseSkillID = BaseSkillID != nullptr ? BaseSkillID->CloneLaunchSkill() : nullptr;
  ret->Skills = LaunchSkill::CloneList(Skills);
  ret->Triggers = LaunchTrigger::CloneList(Triggers);
  ret->LaunchSpellHeight = LaunchSpellHeight;
  ret->LaunchSpellRadius = LaunchSpellRadius;
  // Shared with the catalogue's template; read-only during play.
  ret->DeadLaunchSpell = DeadLaunchSpell;
  ret->HealthPoint = HealthPoint;
  ret->ManaPoint = ManaPoint;
  ret->StaminaPoint = StaminaPoint;
  ret->GenExp = GenExp;
  ret->DropItemsSet = DropItemList::CloneList(DropItemsSet);
  ret->DropMoney = DropMoney;
  ret->InventorySize = InventorySize;
  ret->InventoryList = InventoryItem::CloneList(InventoryList);
  ret->LifeTimeMS = LifeTimeMS;
  ret->SpawnTimeMS = SpawnTimeMS;
  ret->DeadTimeMS = DeadTimeMS;
  ret->RebirthTimeMS = RebirthTimeMS;
  ret->UserTag = UserTag;
  ret->IsDynamic = IsDynamic;
  // Copying the list object, not just the reference, lets a unit change its ids without touching
  // the source. A null list replaces the constructor's empty one, so null and empty stay distinct
  // in the copy.
  ret->Events = Events != nullptr ? New<List<int32_t>>(*Events) : nullptr;
  ret->Properties = CUtils::TryClone<IUnitProperties>(Properties);
  ret->Attributes = Attributes != nullptr ? New<Array<Str>>(*Attributes) : nullptr;
  return ret;
}

Str UnitInfo::ToString() const {
  return Str(Name.str() + "(" + std::to_string(ID) + ")");
}

// EditorPath is not streamed here, unlike in the event and trigger templates, and neither are
// HealthPoint, Triggers or Events. A round trip through this form therefore cannot stand in for
// CloneUnitInfo: read into a new template, a HealthPoint of 500 would come back as 100.
void UnitInfo::WriteExternal(CommonLang::IOutputStream& output) {
  detail::PutByteEnum(output, UType);
  output.PutBool(IsKillByLauncherDead);
  output.PutS32(ID);
  output.PutUTF(Name);
  output.PutBool(IsElite);
  output.PutBool(SummonIsRealyUnit);
  output.PutUTF(FileName);
  output.PutUTF(BigSkillBg);
  output.PutExt(SpawnEffect);
  output.PutExt(DeadEffect);
  output.PutExt(DamageEffect);
  output.PutF32(BodyScale);
  output.PutF32(BodyHeight);
  output.PutF32(BodySize);
  output.PutF32(BodyHitSize);
  output.PutF32(GuardRange);
  output.PutF32(MoveSpeedSEC);
  output.PutBool(IsMoveable);
  output.PutBool(IsCanBeTarget);
  output.PutExt(BaseSkillID);
  detail::PutRecordList(output, Skills);
  output.PutF32(LaunchSpellHeight);
  output.PutF32(LaunchSpellRadius);
  output.PutExt(DeadLaunchSpell);
  output.PutS32(LifeTimeMS);
  output.PutExt(Properties);
}

// Each read has to match the write at the same position, in type as well as order, because a
// skipped or swapped call shifts everything after it.
void UnitInfo::ReadExternal(CommonLang::IInputStream& input) {
  UType = detail::GetByteEnum<UnitType>(input);
  IsKillByLauncherDead = input.GetBool();
  ID = input.GetS32();
  Name = input.GetUTF();
  IsElite = input.GetBool();
  SummonIsRealyUnit = input.GetBool();
  FileName = input.GetUTF();
  BigSkillBg = input.GetUTF();
  SpawnEffect = input.GetExt<LaunchEffect>();
  DeadEffect = input.GetExt<LaunchEffect>();
  DamageEffect = input.GetExt<LaunchEffect>();
  BodyScale = input.GetF32();
  BodyHeight = input.GetF32();
  BodySize = input.GetF32();
  BodyHitSize = input.GetF32();
  GuardRange = input.GetF32();
  MoveSpeedSEC = input.GetF32();
  IsMoveable = input.GetBool();
  IsCanBeTarget = input.GetBool();
  BaseSkillID = input.GetExt<LaunchSkill>();
  Skills = detail::GetRecordList<LaunchSkill>(input);
  LaunchSpellHeight = input.GetF32();
  LaunchSpellRadius = input.GetF32();
  DeadLaunchSpell = input.GetExt<LaunchSpell>();
  LifeTimeMS = input.GetS32();
  // The current block is handed over as the target, so the factory-made object is filled in place;
  // the effect, skill and spell reads above hand over none.
  Properties = input.GetExt<IUnitProperties>(Properties);
}

}  // namespace CommonAI::Zone
