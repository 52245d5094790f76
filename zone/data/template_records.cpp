/*
 * Gives the small template records their type registration, deep copies, one-line display texts
 * and binary form. Each CL_TYPE block attaches a message type number, lists the reflected fields
 * and marks ids that name another template. No field names are written to the stream, so a reader
 * must take the values in exactly the order and types its writer used. Records derived from
 * ISNData let the base write and read its part first, and their clones carry the serial over
 * explicitly. A new field therefore has to be added to the field list, the clone, the writer and
 * the reader alike.
 */
#include "zone/data/template_records.h"

#include "base/binding/message_type_attribute.h"
#include "base/lang/composite_format.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/record_io_internal.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_attributes.h"

namespace CommonAI::Zone {

using CommonLang::FloatToText;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;
using ZoneEditor::TemplateIDAttribute;
using ZoneEditor::TemplateLevelAttribute;

namespace {

// Effects are optional, so null has to pass through here before the member call. Cloning, instead
// of handing over the same Ref, keeps later changes to the copy's effect out of the source.
Ref<LaunchEffect> CloneEffect(const Ref<LaunchEffect>& e) {
  return e != nullptr ? e->CloneLaunchEffect() : nullptr;
}

}  // namespace

// ---- LaunchBuff ----

CL_TYPE(LaunchBuff, "CommonAI.Zone.LaunchBuff", ISNData) {
  t.Attr<MessageTypeAttribute>(0x400c);
  // The Member lookup below finds a field by the same spelling, so a renamed member has to be
  // changed in both places.
  CL_FIELDS(t, BuffID, LaunchPercent);
  // BuffID is a plain integer; the attribute records which template type it refers to. Nothing
  // here checks that such a template exists.
  t.Member("BuffID").Attr<TemplateIDAttribute>(&BuffTemplate::StaticType());
}

// Starts from a default-built record and copies field by field. A field forgotten here raises no
// error: the clone just keeps the default, such as 100 for LaunchPercent.
Ref<LaunchBuff> LaunchBuff::CloneLaunchBuff() const {
  auto ret = New<LaunchBuff>();
  // The serial belongs to the ISNData base, so copying the fields declared in this class would not
  // bring it along.
  ret->SerialNumber(SerialNumber());
  ret->BuffID = BuffID;
  ret->LaunchPercent = LaunchPercent;
  return ret;
}

// Shows the id but not the chance: id 12 gives "触发BUFF:12".
Str LaunchBuff::ToString() const {
  return Str("触发BUFF:" + std::to_string(BuffID));
}

void LaunchBuff::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(BuffID);
  output.PutF32(LaunchPercent);
}

// Overwrites both fields, so the constructor's defaults do not survive a read. The base must read
// first because its bytes stand first.
void LaunchBuff::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  BuffID = input.GetS32();
  LaunchPercent = input.GetF32();
}

// ---- SummonUnit ----

CL_TYPE(SummonUnit, "CommonAI.Zone.SummonUnit", ISNData) {
  t.Attr<MessageTypeAttribute>(0x400d);
  CL_FIELDS(t, UnitTemplateID, FromSkillID, UnitLevel, Count, Effect, IsAroundLauncher,
            IsAroundTarget, IsAroundSpellLauncher, AroundRadio, RandomAround, StartAngle, Angle,
            UseLauncherDirection, IsTargetSelectFromLauncher, BindBuffList);
  // The two ids refer to different template types, a unit and a skill, so the attributes must not
  // be swapped. UnitLevel is marked as a level rather than an id.
  t.Member("UnitTemplateID").Attr<TemplateIDAttribute>(&UnitInfo::StaticType());
  t.Member("FromSkillID").Attr<TemplateIDAttribute>(&SkillTemplate::StaticType());
  t.Member("UnitLevel").Attr<TemplateLevelAttribute>();
}

// CloneSummonUnit adds to the new record's list without a null check and so relies on this list
// being made here.
SummonUnit::SummonUnit() : BindBuffList(New<List<Ref<LaunchBuff>>>()) {}

// Delegates to the default constructor so that this path, too, starts with a list.
SummonUnit::SummonUnit(int32_t templateID) : SummonUnit() {
  UnitTemplateID = templateID;
}

// Does not look for an existing entry: two calls with id 7 leave two grants of buff 7. It changes
// this record in place, so on a record held by a shared template it belongs before sharing, or on
// a clone.
void SummonUnit::AddBindBuff(int32_t buffTemplateId) {
  // A list read as none (count -1) would otherwise refuse the grant.
  if (BindBuffList == nullptr) BindBuffList = New<List<Ref<LaunchBuff>>>();
  auto buff = New<LaunchBuff>(buffTemplateId);
  // Equals the member's default, but setting it here keeps the grant certain even if that default
  // changes.
  buff->LaunchPercent = 100;
  BindBuffList->Add(buff);
}

// Deep where it matters: the effect and the bound buffs become new objects, the rest are plain
// values. The clone can thus be altered without touching the source.
Ref<SummonUnit> SummonUnit::CloneSummonUnit() const {
  auto ret = New<SummonUnit>();
  ret->SerialNumber(SerialNumber());
  ret->UnitTemplateID = UnitTemplateID;
  ret->FromSkillID = FromSkillID;
  ret->UnitLevel = UnitLevel;
  ret->Count = Count;
  ret->Effect = CloneEffect(Effect);
  ret->IsAroundLauncher = IsAroundLauncher;
  ret->IsAroundTarget = IsAroundTarget;
  ret->IsAroundSpellLauncher = IsAroundSpellLauncher;
  ret->AroundRadio = AroundRadio;
  ret->RandomAround = RandomAround;
  ret->StartAngle = StartAngle;
  ret->Angle = Angle;
  ret->UseLauncherDirection = UseLauncherDirection;
  ret->IsTargetSelectFromLauncher = IsTargetSelectFromLauncher;
  // The clone already owns an empty list from its constructor. A null source list therefore turns
  // into an empty one, the one point where clone and source may differ.
  if (BindBuffList != nullptr) {
    // Null entries are copied as null, so the clone's list keeps the same length and positions.
    for (const auto& b : *BindBuffList)
      ret->BindBuffList->Add(b != nullptr ? b->CloneLaunchBuff() : nullptr);
  }
  return ret;
}

// Two units of template 3 read "召唤单位:3 数量:2".
Str SummonUnit::ToString() const {
  return Str("召唤单位:" + std::to_string(UnitTemplateID) + " 数量:" + std::to_string(Count));
}

// Flags and floats alternate in the order of the field list. Grouping them by type here alone
// would shift what the reader takes for each later field.
void SummonUnit::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(UnitTemplateID);
  output.PutS32(FromSkillID);
  output.PutS32(UnitLevel);
  output.PutS32(Count);
  output.PutExt(Effect);
  output.PutBool(IsAroundLauncher);
  output.PutBool(IsAroundTarget);
  output.PutBool(IsAroundSpellLauncher);
  output.PutF32(AroundRadio);
  output.PutBool(RandomAround);
  output.PutF32(StartAngle);
  output.PutF32(Angle);
  output.PutBool(UseLauncherDirection);
  output.PutBool(IsTargetSelectFromLauncher);
  detail::PutRecordList(output, BindBuffList);
}

void SummonUnit::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  UnitTemplateID = input.GetS32();
  FromSkillID = input.GetS32();
  UnitLevel = input.GetS32();
  Count = input.GetS32();
  // The expected type is named because the result goes into a typed Ref; the effect must be
  // consumed here, between Count and the flags.
  Effect = input.GetExt<LaunchEffect>();
  IsAroundLauncher = input.GetBool();
  IsAroundTarget = input.GetBool();
  IsAroundSpellLauncher = input.GetBool();
  AroundRadio = input.GetF32();
  RandomAround = input.GetBool();
  StartAngle = input.GetF32();
  Angle = input.GetF32();
  UseLauncherDirection = input.GetBool();
  IsTargetSelectFromLauncher = input.GetBool();
  // Replaces the constructor's list instead of filling it. The list can be null afterwards, so
  // code that walks it has to check, as CloneSummonUnit and AddBindBuff do.
  BindBuffList = detail::GetRecordList<LaunchBuff>(input);
}

// ---- BlinkMove ----

CL_ENUM(BlinkMove::BlinkMoveType, "CommonAI.Zone.BlinkMove+BlinkMoveType", MoveToForward,
        MoveToBackward, MoveToTargetPos, MoveToTargetUnitFace, MoveToTargetUnitBack,
        MoveToTargetUnitHorizon, MoveToUnitFace) {}

// Unlike most records here this one does not derive from ISNData. It has no serial, so its clone
// copies none and its reader and writer make no base call.
CL_TYPE(BlinkMove, "CommonAI.Zone.BlinkMove", CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4016);
  CL_FIELDS(t, Distance, DirectionOffset, MType, NoneTouchMap, NoneTouchObj, BeginEffect,
            TargetEffect);
}

// Both effects go through CloneEffect, so either may be null independently of the other.
Ref<BlinkMove> BlinkMove::CloneBlinkMove() const {
  auto ret = New<BlinkMove>();
  ret->Distance = Distance;
  ret->DirectionOffset = DirectionOffset;
  ret->MType = MType;
  ret->NoneTouchMap = NoneTouchMap;
  ret->NoneTouchObj = NoneTouchObj;
  ret->BeginEffect = CloneEffect(BeginEffect);
  ret->TargetEffect = CloneEffect(TargetEffect);
  return ret;
}

// A fixed text: two blinks with different distances or move types read the same.
Str BlinkMove::ToString() const {
  return Str("闪现移动");
}

void BlinkMove::WriteExternal(IOutputStream& output) {
  output.PutF32(Distance);
  output.PutF32(DirectionOffset);
  // The enum travels as its number, 0 to 6, and must be read with the matching byte helper.
  // Renumbering the enumerators would change the meaning of data already written.
  detail::PutByteEnum(output, MType);
  output.PutBool(NoneTouchMap);
  output.PutBool(NoneTouchObj);
  output.PutExt(BeginEffect);
  output.PutExt(TargetEffect);
}

void BlinkMove::ReadExternal(IInputStream& input) {
  Distance = input.GetF32();
  DirectionOffset = input.GetF32();
  MType = detail::GetByteEnum<BlinkMoveType>(input);
  NoneTouchMap = input.GetBool();
  NoneTouchObj = input.GetBool();
  BeginEffect = input.GetExt<LaunchEffect>();
  TargetEffect = input.GetExt<LaunchEffect>();
}

// ---- StartMove ----

CL_TYPE(StartMove, "CommonAI.Zone.StartMove", ISNData) {
  t.Attr<MessageTypeAttribute>(0x400e);
  CL_FIELDS(t, SpeedSEC, SpeedAdd, SpeedAcc, ZSpeedSEC, ZLimit, OverrideGravity, Direction,
            IsNoneTouch, RotateSpeedSEC, KeepTimeMS, ArgsFactor, MoveToTarget,
            LimitToTargetDistance);
}

// Holds nothing but plain values, so copying the fields already gives an independent record.
Ref<StartMove> StartMove::CloneStartMove() const {
  auto ret = New<StartMove>();
  ret->SerialNumber(SerialNumber());
  ret->SpeedSEC = SpeedSEC;
  ret->SpeedAdd = SpeedAdd;
  ret->SpeedAcc = SpeedAcc;
  ret->ZSpeedSEC = ZSpeedSEC;
  ret->ZLimit = ZLimit;
  ret->OverrideGravity = OverrideGravity;
  ret->Direction = Direction;
  ret->IsNoneTouch = IsNoneTouch;
  ret->RotateSpeedSEC = RotateSpeedSEC;
  ret->KeepTimeMS = KeepTimeMS;
  ret->ArgsFactor = ArgsFactor;
  ret->MoveToTarget = MoveToTarget;
  ret->LimitToTargetDistance = LimitToTargetDistance;
  return ret;
}

// FloatToText serves the speed because std::to_string would print a float with six decimals, 10 as
// 10.000000. The time is an integer and needs no such care.
Str StartMove::ToString() const {
  return Str("移动速度:" + FloatToText(SpeedSEC) + "(每秒) 持续:" + std::to_string(KeepTimeMS) +
             "(毫秒)");
}

// KeepTimeMS is the one integer among floats and flags. Swapping two neighbouring floats in the
// writer alone would still read without an error but leave the values in the wrong fields.
void StartMove::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutF32(SpeedSEC);
  output.PutF32(SpeedAdd);
  output.PutF32(SpeedAcc);
  output.PutF32(ZSpeedSEC);
  output.PutF32(ZLimit);
  output.PutF32(OverrideGravity);
  output.PutF32(Direction);
  output.PutBool(IsNoneTouch);
  output.PutF32(RotateSpeedSEC);
  output.PutS32(KeepTimeMS);
  output.PutF32(ArgsFactor);
  output.PutBool(MoveToTarget);
  output.PutF32(LimitToTargetDistance);
}

// Mirrors the writer line by line; the thirteen values follow the base's part.
void StartMove::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  SpeedSEC = input.GetF32();
  SpeedAdd = input.GetF32();
  SpeedAcc = input.GetF32();
  ZSpeedSEC = input.GetF32();
  ZLimit = input.GetF32();
  OverrideGravity = input.GetF32();
  Direction = input.GetF32();
  IsNoneTouch = input.GetBool();
  RotateSpeedSEC = input.GetF32();
  KeepTimeMS = input.GetS32();
  ArgsFactor = input.GetF32();
  MoveToTarget = input.GetBool();
  LimitToTargetDistance = input.GetF32();
}

// ---- DropItem ----

CL_TYPE(DropItem, "CommonAI.Zone.DropItem", ISNData) {
  t.Attr<MessageTypeAttribute>(0x400f);
  CL_FIELDS(t, ItemTemplateID, DropCount, DropPercent, DropPosRange);
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
}

// ItemTemplateID is copied as a number, so the clone refers to the same item template as the
// source.
Ref<DropItem> DropItem::CloneDropItem() const {
  auto ret = New<DropItem>();
  ret->SerialNumber(SerialNumber());
  ret->ItemTemplateID = ItemTemplateID;
  ret->DropCount = DropCount;
  ret->DropPercent = DropPercent;
  ret->DropPosRange = DropPosRange;
  return ret;
}

// DropPercent is already on a scale of 100, so the sign is appended without scaling: 25 means 25%,
// not 0.25.
Str DropItem::ToString() const {
  return Str("道具掉落:" + std::to_string(ItemTemplateID) + " 掉率:" + FloatToText(DropPercent) +
             "%");
}

void DropItem::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(ItemTemplateID);
  output.PutS32(DropCount);
  output.PutF32(DropPercent);
  output.PutF32(DropPosRange);
}

// DropPercent and DropPosRange are both floats side by side, so a swapped order would go unnoticed
// by the stream.
void DropItem::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  ItemTemplateID = input.GetS32();
  DropCount = input.GetS32();
  DropPercent = input.GetF32();
  DropPosRange = input.GetF32();
}

// ---- DropItemList ----

CL_TYPE(DropItemList, "CommonAI.Zone.DropItemList", ISNData) {
  t.Attr<MessageTypeAttribute>(0x4013);
  CL_FIELDS(t, DropItems);
}

// Gives a fresh record a list to add to at once; a read or a clone puts another in its place.
DropItemList::DropItemList() : DropItems(New<List<Ref<DropItem>>>()) {}

Ref<DropItemList> DropItemList::CloneDropItemList() const {
  auto ret = New<DropItemList>();
  ret->SerialNumber(SerialNumber());
  // The result replaces the constructor's list, which is how a null source list can stay null.
  // SummonUnit's clone differs here, since it adds to the list it already has.
  ret->DropItems =
      detail::CloneEach(DropItems, [](const DropItem& d) { return d.CloneDropItem(); });
  return ret;
}

// Copies two levels: a new outer list, and through CloneDropItemList new entries inside each
// element.
Ref<List<Ref<DropItemList>>> DropItemList::CloneList(const Ref<List<Ref<DropItemList>>>& list) {
  return detail::CloneEach(list, [](const DropItemList& d) { return d.CloneDropItemList(); });
}

Str DropItemList::ToString() const {
  // A null list counts as 0, so the text can be made for a record read without one. Three entries
  // give "道具掉落:3个物品中的一个".
  const int32_t count = DropItems != nullptr ? DropItems->Count() : 0;
  return Str("道具掉落:" + std::to_string(count) + "个物品中的一个");
}

void DropItemList::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  detail::PutRecordList(output, DropItems);
}

// Takes whatever list the helper returns, so DropItems is not sure to be the one made by the
// constructor.
void DropItemList::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  DropItems = detail::GetRecordList<DropItem>(input);
}

// ---- UseItem ----

CL_TYPE(UseItem, "CommonAI.Zone.UseItem", ISNData) {
  t.Attr<MessageTypeAttribute>(0x4012);
  CL_FIELDS(t, ItemTemplateID);
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
}

Ref<UseItem> UseItem::CloneUseItem() const {
  auto ret = New<UseItem>();
  ret->SerialNumber(SerialNumber());
  ret->ItemTemplateID = ItemTemplateID;
  return ret;
}

Str UseItem::ToString() const {
  return Str("使用道具:" + std::to_string(ItemTemplateID));
}

// The item id is all this class adds to the base's part.
void UseItem::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(ItemTemplateID);
}

void UseItem::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  ItemTemplateID = input.GetS32();
}

// ---- LaunchTrigger ----

CL_TYPE(LaunchTrigger, "CommonAI.Zone.LaunchTrigger", ISNData) {
  t.Attr<MessageTypeAttribute>(0x4011);
  CL_FIELDS(t, TriggerTemplateID, FromSkillID, FromBuffID, Active);
  // Three ids, three template types: the trigger itself, then the skill and the buff it may come
  // from.
  t.Member("TriggerTemplateID").Attr<TemplateIDAttribute>(&UnitTriggerTemplate::StaticType());
  t.Member("FromSkillID").Attr<TemplateIDAttribute>(&SkillTemplate::StaticType());
  t.Member("FromBuffID").Attr<TemplateIDAttribute>(&BuffTemplate::StaticType());
}

Ref<LaunchTrigger> LaunchTrigger::CloneLaunchTrigger() const {
  auto ret = New<LaunchTrigger>();
  ret->SerialNumber(SerialNumber());
  ret->TriggerTemplateID = TriggerTemplateID;
  ret->FromSkillID = FromSkillID;
  ret->FromBuffID = FromBuffID;
  ret->Active = Active;
  return ret;
}

// The lambda receives a reference, not a Ref, so it runs only for entries that exist.
Ref<List<Ref<LaunchTrigger>>> LaunchTrigger::CloneList(const Ref<List<Ref<LaunchTrigger>>>& list) {
  return detail::CloneEach(list, [](const LaunchTrigger& t) { return t.CloneLaunchTrigger(); });
}

Str LaunchTrigger::ToString() const {
  return Str("单位触发:" + std::to_string(TriggerTemplateID));
}

// The three ids are all s32 in a row; exchanging two of them in one method alone would read
// cleanly but mix up trigger, skill and buff.
void LaunchTrigger::WriteExternal(IOutputStream& output) {
  ISNData::WriteExternal(output);
  output.PutS32(TriggerTemplateID);
  output.PutS32(FromSkillID);
  output.PutS32(FromBuffID);
  output.PutBool(Active);
}

void LaunchTrigger::ReadExternal(IInputStream& input) {
  ISNData::ReadExternal(input);
  TriggerTemplateID = input.GetS32();
  FromSkillID = input.GetS32();
  FromBuffID = input.GetS32();
  Active = input.GetBool();
}

// ---- InventoryItem ----

CL_TYPE(InventoryItem, "CommonAI.Zone.InventoryItem", CommonLang::IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x4014);
  CL_FIELDS(t, ItemTemplateID, Count);
  t.Member("ItemTemplateID").Attr<TemplateIDAttribute>(&ItemTemplate::StaticType());
}

// Like BlinkMove, this record has no serial to copy, and its binary form begins directly with its
// own first field.
Ref<InventoryItem> InventoryItem::CloneInventoryItem() const {
  auto ret = New<InventoryItem>();
  ret->ItemTemplateID = ItemTemplateID;
  ret->Count = Count;
  return ret;
}

Ref<List<Ref<InventoryItem>>> InventoryItem::CloneList(const Ref<List<Ref<InventoryItem>>>& list) {
  return detail::CloneEach(list, [](const InventoryItem& i) { return i.CloneInventoryItem(); });
}

// Three of item 7 read "携带道具:7x3".
Str InventoryItem::ToString() const {
  return Str("携带道具:" + std::to_string(ItemTemplateID) + "x" + std::to_string(Count));
}

void InventoryItem::WriteExternal(IOutputStream& output) {
  output.PutS32(ItemTemplateID);
  output.PutS32(Count);
}

void InventoryItem::ReadExternal(IInputStream& input) {
  ItemTemplateID = input.GetS32();
  Count = input.GetS32();
}

}  // namespace CommonAI::Zone
