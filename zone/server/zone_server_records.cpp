/*
 * Registers the records that describe a room, its units and the outcome of a battle, and defines
 * how each is written and read. They derive from IExternalizable and not from NetMessage, so they
 * have no MessageID, and SendEventB2R can carry any of them as its payload. The finish record is
 * the largest: it nests a list of per-player results, each with its own body. Each reader must
 * follow its writer's order exactly, because the fields are not labelled in the stream.
 */
#include "zone/server/zone_server_records.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::ZoneServer {

using CommonLang::MessageTypeAttribute;

CL_TYPE(CreateRoomInfoR2B, "CommonAI.ZoneServer.CreateRoomInfoR2B", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40000);
  CL_FIELDS(t, SceneID, AverageLevel, EnvironmentVars);
}
CL_TYPE(CreateUnitInfoR2B, "CommonAI.ZoneServer.CreateUnitInfoR2B", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40001);
  CL_FIELDS(t, UnitTemplateID, Force, StartFlag, UnitPropData);
}
CL_TYPE(RoomFinishInfoB2R::PlayerResult, "CommonAI.ZoneServer.RoomFinishInfoB2R+PlayerResult", IExternalizable) {
  // Has no message type id, unlike the other records here. It is read as an element of
  // RoomFinishInfoB2R's list, where the reader names the class itself.
  CL_FIELDS(t, PlayerUUID, ZoneObjectID, IsWin, Force, TotalTakeMoney, DeadCount, SelfDamage, ItemTemplates,
            KillUnitCount, KillEnemyCount, KillNeutralityCount, KillBuildingCount, KillPlayerCount,
            KilledEllitMonsters, KillPlayers, MonsterDamage, PlayerDamage);
}
CL_TYPE(RoomFinishInfoB2R, "CommonAI.ZoneServer.RoomFinishInfoB2R", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40002);
  CL_FIELDS(t, SceneID, WinnerForce, Message, TotalTimeSEC, PlayerResults, BinLog);
}
CL_TYPE(UnitKillMonsterB2R, "CommonAI.ZoneServer.UnitKillMonsterB2R", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40003);
  CL_FIELDS(t, PlayerUUID, MonsterId);
}
CL_TYPE(UnitGotItemB2R, "CommonAI.ZoneServer.UnitGotItemB2R", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40004);
  CL_FIELDS(t, PlayerUUID, ItemTemplateID, Count);
}
CL_TYPE(UnitGotMoneyB2R, "CommonAI.ZoneServer.UnitGotMoneyB2R", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x40005);
  CL_FIELDS(t, PlayerUUID, Money);
}
CL_TYPE(UnitUseItemB2R, "CommonAI.ZoneServer.UnitUseItemB2R", IExternalizable) {
  // This id lies apart from the others because 0x40006 and 0x40007 belong to the cost messages in
  // zone_server_messages.cpp.
  t.Attr<MessageTypeAttribute>(0x40008);
  CL_FIELDS(t, PlayerUUID, ItemTemplateID);
}

void CreateRoomInfoR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(SceneID);
  output.PutS32(AverageLevel);
  // Goes out as one string; nothing here splits or checks its contents.
  output.PutUTF(EnvironmentVars);
}

void CreateRoomInfoR2B::ReadExternal(IInputStream& input) {
  SceneID = input.GetS32();
  AverageLevel = input.GetS32();
  EnvironmentVars = input.GetUTF();
}

void CreateUnitInfoR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(UnitTemplateID);
  output.PutU8(Force);
  output.PutUTF(StartFlag);
  output.PutExt(UnitPropData);
}

void CreateUnitInfoR2B::ReadExternal(IInputStream& input) {
  UnitTemplateID = input.GetS32();
  Force = input.GetU8();
  StartFlag = input.GetUTF();
  // The concrete class is chosen by the sender and is not checked here, so code using UnitPropData
  // must test its type before casting.
  UnitPropData = input.GetExt<IExternalizable>();
}

namespace {

// Used with ZoneServerGetS32s for both integer arrays of a player result, so the element encoding
// is set in one place on each side. PutArray handles the array itself, and the lambda writes a
// single element.
void ZoneServerPutS32s(IOutputStream& output, const Ref<Array<int32_t>>& values) {
  output.PutArray<int32_t>(values, [&output](const int32_t& v) { output.PutS32(v); });
}

Ref<Array<int32_t>> ZoneServerGetS32s(IInputStream& input) {
  return input.GetArray<int32_t>([&input] { return input.GetS32(); });
}

}  // namespace

void RoomFinishInfoB2R::PlayerResult::WriteExternal(IOutputStream& output) {
  output.PutUTF(PlayerUUID);
  // Written as U32, while the zone events write their object ids as VU32; the reader must use the
  // matching call.
  output.PutU32(ZoneObjectID);
  output.PutBool(IsWin);
  output.PutU8(Force);
  output.PutS32(TotalTakeMoney);
  output.PutS32(DeadCount);
  // The three damage totals are S64, unlike the S32 counters around them. Reading one as S32 would
  // leave the stream four bytes behind for everything after it.
  output.PutS64(SelfDamage);
  ZoneServerPutS32s(output, ItemTemplates);
  // Five S32 counters follow one another here, so an order mismatch with the reader would swap
  // them silently.
  output.PutS32(KillUnitCount);
  output.PutS32(KillEnemyCount);
  output.PutS32(KillNeutralityCount);
  output.PutS32(KillBuildingCount);
  output.PutS32(KillPlayerCount);
  ZoneServerPutS32s(output, KilledEllitMonsters);
  output.PutUTFArray(KillPlayers);
  output.PutS64(MonsterDamage);
  output.PutS64(PlayerDamage);
}

void RoomFinishInfoB2R::PlayerResult::ReadExternal(IInputStream& input) {
  PlayerUUID = input.GetUTF();
  ZoneObjectID = input.GetU32();
  IsWin = input.GetBool();
  Force = input.GetU8();
  TotalTakeMoney = input.GetS32();
  DeadCount = input.GetS32();
  SelfDamage = input.GetS64();
  // Arrays sit in the middle of the body, so the position of the later fields depends on their
  // length; a fixed offset cannot be used to reach KillUnitCount or anything after it.
  ItemTemplates = ZoneServerGetS32s(input);
  KillUnitCount = input.GetS32();
  KillEnemyCount = input.GetS32();
  KillNeutralityCount = input.GetS32();
  KillBuildingCount = input.GetS32();
  KillPlayerCount = input.GetS32();
  KilledEllitMonsters = ZoneServerGetS32s(input);
  KillPlayers = input.GetUTFArray();
  MonsterDamage = input.GetS64();
  PlayerDamage = input.GetS64();
}

// Starts with an empty list, so results can be added to a new record without a null check.
RoomFinishInfoB2R::RoomFinishInfoB2R() : PlayerResults(CommonLang::New<List<Ref<PlayerResult>>>()) {}

void RoomFinishInfoB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(SceneID);
  output.PutU8(WinnerForce);
  output.PutUTF(Message);
  output.PutS32(TotalTimeSEC);
  // Each element writes its own body through PlayerResult::WriteExternal, so a change there also
  // changes this record's format.
  output.PutExtList(PlayerResults);
  output.PutBytes(BinLog);
}

void RoomFinishInfoB2R::ReadExternal(IInputStream& input) {
  SceneID = input.GetS32();
  WinnerForce = input.GetU8();
  Message = input.GetUTF();
  TotalTimeSEC = input.GetS32();
  // Replaces the list made by the constructor; a reference to the old list taken before reading
  // will not see the results.
  PlayerResults = input.GetExtList<PlayerResult>();
  BinLog = input.GetBytes();
}

// The same layout, a string and one S32, is used by UnitGotMoneyB2R and UnitUseItemB2R. Only the
// type id separates a monster id from a sum of money or an item template.
void UnitKillMonsterB2R::WriteExternal(IOutputStream& output) {
  output.PutUTF(PlayerUUID);
  output.PutS32(MonsterId);
}

void UnitKillMonsterB2R::ReadExternal(IInputStream& input) {
  PlayerUUID = input.GetUTF();
  MonsterId = input.GetS32();
}

void UnitGotItemB2R::WriteExternal(IOutputStream& output) {
  output.PutUTF(PlayerUUID);
  output.PutS32(ItemTemplateID);
  // Count follows the item id as a second S32, which is what sets this body apart from that of
  // UnitUseItemB2R.
  output.PutS32(Count);
}

void UnitGotItemB2R::ReadExternal(IInputStream& input) {
  PlayerUUID = input.GetUTF();
  ItemTemplateID = input.GetS32();
  Count = input.GetS32();
}

void UnitGotMoneyB2R::WriteExternal(IOutputStream& output) {
  output.PutUTF(PlayerUUID);
  output.PutS32(Money);
}

void UnitGotMoneyB2R::ReadExternal(IInputStream& input) {
  PlayerUUID = input.GetUTF();
  Money = input.GetS32();
}

void UnitUseItemB2R::WriteExternal(IOutputStream& output) {
  output.PutUTF(PlayerUUID);
  output.PutS32(ItemTemplateID);
}

void UnitUseItemB2R::ReadExternal(IInputStream& input) {
  PlayerUUID = input.GetUTF();
  ItemTemplateID = input.GetS32();
}

}  // namespace CommonAI::ZoneServer
