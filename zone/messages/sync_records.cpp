/*
 * Writes and reads the snapshots and value records as bare runs of fields, with no field names
 * between them, so a reader must take the fields in the writer's order and with the matching
 * stream calls. A snapshot's writer sets the optional-field bits, puts the mask byte, lets
 * SyncObjectInfo write the common part, then adds its own fields; the reader follows the same
 * path. SyncObjectInfo holds no mask itself and asks the derived class for its bits through
 * virtual calls. The type descriptions list fields and flags, but the stream order is set by
 * WriteExternal alone.
 */
#include "zone/messages/sync_records.h"

#include "base/binding/message_type_attribute.h"
#include "zone/messages/sync_message_internal.h"
#include "zone/space/move_helper.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using detail::FlagProperty;
using Helper::MoveHelper;

// ---- ClientStruct ----

CL_STRUCT_TYPE(ClientStruct::UnitBuffStatus, "CommonAI.Zone.ClientStruct+UnitBuffStatus") {
  CL_FIELDS(t, BuffTemplateID, SenderID, IsEquip, TotalTime, PassTime, OverlayLevel);
}

// Nothing marks where one field ends, so a change here needs the same change in ReadExternal.
// Reading TotalTime with GetS32, for example, would shift everything after it, including the next
// elements of the array.
void ClientStruct::UnitBuffStatus::WriteExternal(IOutputStream& output) const {
  output.PutS32(BuffTemplateID);
  output.PutVU32(SenderID);
  output.PutBool(IsEquip);
  output.PutVS32(TotalTime);
  output.PutVS32(PassTime);
  output.PutU8(OverlayLevel);
}

void ClientStruct::UnitBuffStatus::ReadExternal(IInputStream& input) {
  BuffTemplateID = input.GetS32();
  SenderID = input.GetVU32();
  IsEquip = input.GetBool();
  TotalTime = input.GetVS32();
  PassTime = input.GetVS32();
  OverlayLevel = input.GetU8();
}

CL_STRUCT_TYPE(ClientStruct::UnitSkillStatus, "CommonAI.Zone.ClientStruct+UnitSkillStatus") {
  CL_FIELDS(t, SkillTemplateID, PassTime);
}

void ClientStruct::UnitSkillStatus::WriteExternal(IOutputStream& output) const {
  output.PutS32(SkillTemplateID);
  output.PutVS32(PassTime);
}

void ClientStruct::UnitSkillStatus::ReadExternal(IInputStream& input) {
  SkillTemplateID = input.GetS32();
  PassTime = input.GetVS32();
}

CL_STRUCT_TYPE(ClientStruct::UnitItemStatus, "CommonAI.Zone.ClientStruct+UnitItemStatus") {
  CL_FIELDS(t, ItemTemplateID, Count);
}

void ClientStruct::UnitItemStatus::WriteExternal(IOutputStream& output) const {
  output.PutS32(ItemTemplateID);
  output.PutVS32(Count);
}

void ClientStruct::UnitItemStatus::ReadExternal(IInputStream& input) {
  ItemTemplateID = input.GetS32();
  Count = input.GetVS32();
}

CL_TYPE(ClientStruct::ZoneEnvironmentVar, "CommonAI.Zone.ClientStruct+ZoneEnvironmentVar",
        IExternalizable) {
  CL_FIELDS(t, Key, SyncToClient, Value);
}

void ClientStruct::ZoneEnvironmentVar::WriteExternal(IOutputStream& output) {
  output.PutUTF(Key);
  output.PutBool(SyncToClient);
  // PutData stores the type along with the value, which lets ReadExternal call GetData without
  // knowing what Value holds.
  output.PutData(Value);
}

void ClientStruct::ZoneEnvironmentVar::ReadExternal(IInputStream& input) {
  Key = input.GetUTF();
  SyncToClient = input.GetBool();
  Value = input.GetData();
}

CL_INTERFACE_TYPE(IUnitVisibleData, "CommonAI.Zone.IUnitVisibleData", IExternalizable) {}

// ---- Snapshots ----

CL_ABSTRACT_TYPE(SyncObjectInfo, "CommonAI.Zone.SyncObjectInfo", IExternalizable) {
  CL_FIELDS(t, ObjectID, TemplateID, x, y, direction, ExtData);
}

// Relies on the derived WriteExternal having set its bits and written its mask already: IsHalf and
// HasExtData both answer from that mask.
void SyncObjectInfo::WriteExternal(IOutputStream& output) {
  output.PutVU32(ObjectID);
  output.PutS32(TemplateID);
  MoveHelper::WritePosAndDirection(IsHalf(), x, y, direction, output);
  if (HasExtData()) output.PutExt(ExtData);
}

void SyncObjectInfo::ReadExternal(IInputStream& input) {
  ObjectID = input.GetVU32();
  TemplateID = input.GetS32();
  MoveHelper::ReadPosAndDirection(IsHalf(), x, y, direction, input);
  // With the bit clear, ExtData keeps the value it had, which matters when an existing snapshot is
  // read into again.
  if (HasExtData()) ExtData = input.GetExt<IExternalizable>();
}

CL_TYPE(SyncUnitInfo, "CommonAI.Zone.SyncUnitInfo", SyncObjectInfo) {
  t.Attr<MessageTypeAttribute>(0x9010);
  CL_FIELDS(t, Force, Level, Name, Alias, PlayerUUID, status, sub_status, fields, CurrentBuffStatus,
            VisibleInfo, allSkills);
  // The same overloaded name is passed twice; the parameter types of FlagProperty pick the const
  // getter for the first and the setter for the second.
  FlagProperty<SyncUnitInfo>(t, "IsHalf", &SyncUnitInfo::IsHalf, &SyncUnitInfo::IsHalf);
  FlagProperty<SyncUnitInfo>(t, "HasExtData", &SyncUnitInfo::HasExtData, &SyncUnitInfo::HasExtData);
  FlagProperty<SyncUnitInfo>(t, "HasName", &SyncUnitInfo::HasName, &SyncUnitInfo::HasName);
  FlagProperty<SyncUnitInfo>(t, "HasPlayerUUID", &SyncUnitInfo::HasPlayerUUID,
                             &SyncUnitInfo::HasPlayerUUID);
  FlagProperty<SyncUnitInfo>(t, "HasAlias", &SyncUnitInfo::HasAlias, &SyncUnitInfo::HasAlias);
  FlagProperty<SyncUnitInfo>(t, "IsTouchObj", &SyncUnitInfo::IsTouchObj, &SyncUnitInfo::IsTouchObj);
  FlagProperty<SyncUnitInfo>(t, "IsTouchMap", &SyncUnitInfo::IsTouchMap, &SyncUnitInfo::IsTouchMap);
  FlagProperty<SyncUnitInfo>(t, "IsStaticBlockable", &SyncUnitInfo::IsStaticBlockable,
                             &SyncUnitInfo::IsStaticBlockable);
}

SyncUnitInfo::SyncUnitInfo()
    : fields(CommonLang::New<UnitFieldChangedEvent>()),
      allSkills(CommonLang::New<CommonLang::HashMap<int32_t, int32_t>>()) {}

// Delegates first, so the field record and the skill map exist before the bit is set.
SyncUnitInfo::SyncUnitInfo(bool is_half) : SyncUnitInfo() {
  mask.Set(kHalf, is_half);
}

void SyncUnitInfo::AddSkill(int32_t skillId, int32_t skillLv) {
  // allSkills is a public reference and can have been set to null since construction. TryAdd keeps
  // the first level: adding skill 7 at level 1 and then at level 3 leaves level 1.
  if (allSkills == nullptr) allSkills = CommonLang::New<CommonLang::HashMap<int32_t, int32_t>>();
  allSkills->TryAdd(skillId, skillLv);
}

void SyncUnitInfo::WriteExternal(IOutputStream& output) {
  // These four bits are worked out afresh on every write, so a value set by hand is overwritten. A
  // unit with only a Name gets bit 2, making the byte 0x04, or 0x05 in the half form. The half,
  // touch and block bits are left as the owner set them.
  HasName(!Name.IsNullOrEmpty());
  HasPlayerUUID(!PlayerUUID.IsNullOrEmpty());
  HasAlias(!Alias.IsNullOrEmpty());
  HasExtData(ExtData != nullptr);
  mask.WriteExternal(output);
  SyncObjectInfo::WriteExternal(output);
  output.PutU8(Force);
  output.PutVS32(Level);
  if (HasName()) output.PutUTF(Name);
  if (HasPlayerUUID()) output.PutUTF(PlayerUUID);
  if (HasAlias()) output.PutUTF(Alias);
  // VisibleInfo and CurrentBuffStatus have no bit in the mask, so both are written on every call
  // and the reader expects both.
  output.PutExt(VisibleInfo);
  output.PutStructArray(CurrentBuffStatus);
  output.PutU8(status);
  output.PutU8(sub_status);
  // The record's body has no bit either and must be present, so a null is replaced, which changes
  // the snapshot itself. Calling WriteExternal directly puts the body without a type id, and
  // ReadExternal reads it the same way.
  if (fields == nullptr) fields = CommonLang::New<UnitFieldChangedEvent>();  // as made
  fields->WriteExternal(output);
}

void SyncUnitInfo::ReadExternal(IInputStream& input) {
  // The mask must be filled before the common part is read, because SyncObjectInfo::ReadExternal
  // chooses the position form and the extension record by it.
  mask.ReadExternal(input);
  SyncObjectInfo::ReadExternal(input);
  Force = input.GetU8();
  Level = input.GetVS32();
  if (HasName()) Name = input.GetUTF();
  if (HasPlayerUUID()) PlayerUUID = input.GetUTF();
  if (HasAlias()) Alias = input.GetUTF();
  // The record is taken from the stream whatever its kind, so the fields after it stay aligned;
  // one of another kind leaves VisibleInfo null.
  VisibleInfo = std::dynamic_pointer_cast<IUnitVisibleData>(input.GetExtAny());
  CurrentBuffStatus = input.GetStructArray<ClientStruct::UnitBuffStatus>();
  status = input.GetU8();
  sub_status = input.GetU8();
  // An existing record is read into rather than replaced, so fields whose bits are clear in the
  // incoming mask keep their earlier values.
  if (fields == nullptr) fields = CommonLang::New<UnitFieldChangedEvent>();
  fields->ReadExternal(input);
}

CL_TYPE(SyncItemInfo, "CommonAI.Zone.SyncItemInfo", SyncObjectInfo) {
  t.Attr<MessageTypeAttribute>(0x9011);
  CL_FIELDS(t, Force, ItemTotalTimeMS, ItemExpireTimeMS, Name, Alias);
  FlagProperty<SyncItemInfo>(t, "IsHalf", &SyncItemInfo::IsHalf, &SyncItemInfo::IsHalf);
  FlagProperty<SyncItemInfo>(t, "HasName", &SyncItemInfo::HasName, &SyncItemInfo::HasName);
  FlagProperty<SyncItemInfo>(t, "HasAlias", &SyncItemInfo::HasAlias, &SyncItemInfo::HasAlias);
  FlagProperty<SyncItemInfo>(t, "HasExtData", &SyncItemInfo::HasExtData, &SyncItemInfo::HasExtData);
}

void SyncItemInfo::WriteExternal(IOutputStream& output) {
  // The bit positions differ from those of SyncUnitInfo, so the bytes are not interchangeable: an
  // item with Name and Alias gives bits 1 and 3, 0x0A.
  HasName(!Name.IsNullOrEmpty());
  HasAlias(!Alias.IsNullOrEmpty());
  HasExtData(ExtData != nullptr);
  mask.WriteExternal(output);
  SyncObjectInfo::WriteExternal(output);
  output.PutU8(Force);
  // Both times are VS32, so swapping them on one side would raise no error and only exchange their
  // values.
  output.PutVS32(ItemExpireTimeMS);
  output.PutVS32(ItemTotalTimeMS);
  if (HasName()) output.PutUTF(Name);
  if (HasAlias()) output.PutUTF(Alias);
}

void SyncItemInfo::ReadExternal(IInputStream& input) {
  mask.ReadExternal(input);
  SyncObjectInfo::ReadExternal(input);
  Force = input.GetU8();
  ItemExpireTimeMS = input.GetVS32();
  ItemTotalTimeMS = input.GetVS32();
  if (HasName()) Name = input.GetUTF();
  if (HasAlias()) Alias = input.GetUTF();
}

CL_TYPE(SyncSpellInfo, "CommonAI.Zone.SyncSpellInfo", SyncObjectInfo) {
  t.Attr<MessageTypeAttribute>(0x9012);
  CL_FIELDS(t, Force, CurSpeed);
  FlagProperty<SyncSpellInfo>(t, "IsHalf", &SyncSpellInfo::IsHalf, &SyncSpellInfo::IsHalf);
  FlagProperty<SyncSpellInfo>(t, "HasExtData", &SyncSpellInfo::HasExtData,
                              &SyncSpellInfo::HasExtData);
  FlagProperty<SyncSpellInfo>(t, "HasSpeed", &SyncSpellInfo::HasSpeed, &SyncSpellInfo::HasSpeed);
}

void SyncSpellInfo::WriteExternal(IOutputStream& output) {
  // Only the extension bit is derived here. HasSpeed belongs to the caller: a CurSpeed of 3 with
  // the bit clear is not written, and the reader keeps the CurSpeed it had.
  HasExtData(ExtData != nullptr);
  mask.WriteExternal(output);
  SyncObjectInfo::WriteExternal(output);
  output.PutU8(Force);
  if (HasSpeed()) output.PutF32(CurSpeed);
}

void SyncSpellInfo::ReadExternal(IInputStream& input) {
  mask.ReadExternal(input);
  SyncObjectInfo::ReadExternal(input);
  Force = input.GetU8();
  if (HasSpeed()) CurSpeed = input.GetF32();
}

}  // namespace CommonAI::Zone
