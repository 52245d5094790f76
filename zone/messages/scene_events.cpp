/*
 * Registers the scene set-up events under type ids 0x9001 to 0x9007 and writes and reads their
 * bodies. The ZoneEvent types here put no object id in front, so a body starts directly with the
 * event's own data; PlayerLeaveScene derives from PlayerEvent instead. Fields carry no names on
 * the wire, so each reader must repeat its writer's order.
 */
#include "zone/messages/scene_events.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/stream_collection_internal.h"
#include "zone/messages/sync_message_internal.h"

namespace CommonAI::Zone {

using CommonLang::HashMap;
using CommonLang::List;
using CommonLang::MessageTypeAttribute;
using CommonLang::New;

// ---- SyncObjectsEvent ----

CL_TYPE(SyncObjectsEvent, "CommonAI.Zone.SyncObjectsEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9001);
  CL_FIELDS(t, Objects);
}

SyncObjectsEvent::SyncObjectsEvent(int32_t count)
    : Objects(New<List<Ref<SyncObjectInfo>>>(CommonLang::detail::ReserveFor(count))) {}

void SyncObjectsEvent::WriteExternal(IOutputStream& output) {
  // The count is written even without a list, so the reader can rely on finding one. Null and
  // empty both become 0 and read back as an empty list.
  output.PutVS32(Objects != nullptr ? Objects->Count() : 0);
  if (Objects == nullptr) return;
  // Null entries are included in the count, so they need their PutExt call too; skipping one would
  // leave the reader expecting another record.
  for (const Ref<SyncObjectInfo>& o : *Objects) output.PutExt(o);
}

void SyncObjectsEvent::ReadExternal(IInputStream& input) {
  const int32_t n = detail::GetVarCount(input);
  Objects = New<List<Ref<SyncObjectInfo>>>(input.ReserveFor(n));
  // A failed cast gives null, which is added all the same, so positions match the sender's list:
  // three records with a foreign one in the middle give snapshot, null, snapshot.
  for (int32_t i = 0; i < n; ++i)
    Objects->Add(std::dynamic_pointer_cast<SyncObjectInfo>(input.GetExtAny()));
}

// ---- LockActorEvent ----

CL_TYPE(LockActorEvent, "CommonAI.Zone.LockActorEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9002);
  CL_FIELDS(t, UnitData, GameServerProp, ServerUpdateInterval, ClientSyncObjectRange,
            ClientSyncObjectOutRange, Skills, CurrentSkillStatus, CurrentItemStatus,
            CurrentZoneVars, CurrentPlayerVars);
}

void LockActorEvent::WriteExternal(IOutputStream& output) {
  output.PutExt(UnitData);
  output.PutExt(GameServerProp);
  output.PutVS32(ServerUpdateInterval);
  output.PutF32(ClientSyncObjectRange);
  output.PutF32(ClientSyncObjectOutRange);
  // This nests a whole PlayerSkillChangedEvent, whose own body leaves out the skill levels, so
  // they do not reach the client this way either.
  output.PutExt(Skills);
  output.PutStructArray(CurrentSkillStatus);
  output.PutStructArray(CurrentItemStatus);
  output.PutExtArray(CurrentZoneVars);
  output.PutExtArray(CurrentPlayerVars);
}

void LockActorEvent::ReadExternal(IInputStream& input) {
  UnitData = input.GetExt<SyncUnitInfo>();
  // The record is read as whatever type it has and then cast, so a mismatch gives null here, while
  // GetExt throws for UnitData and Skills.
  GameServerProp = std::dynamic_pointer_cast<IUnitProperties>(input.GetExtAny());
  ServerUpdateInterval = input.GetVS32();
  ClientSyncObjectRange = input.GetF32();
  ClientSyncObjectOutRange = input.GetF32();
  Skills = input.GetExt<PlayerSkillChangedEvent>();
  CurrentSkillStatus = input.GetStructArray<ClientStruct::UnitSkillStatus>();
  CurrentItemStatus = input.GetStructArray<ClientStruct::UnitItemStatus>();
  // Both variable arrays have the same element type, so exchanging these two reads would compile
  // and decode but swap zone and player variables.
  CurrentZoneVars = input.GetExtArray<ClientStruct::ZoneEnvironmentVar>();
  CurrentPlayerVars = input.GetExtArray<ClientStruct::ZoneEnvironmentVar>();
}

// ---- Proxy ----

CL_TYPE(ConnectToProxy, "CommonAI.Zone.ConnectToProxy", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9003);
  CL_FIELDS(t, ConnectString);
}

void ConnectToProxy::WriteExternal(IOutputStream& output) {
  output.PutUTF(ConnectString);
}

void ConnectToProxy::ReadExternal(IInputStream& input) {
  ConnectString = input.GetUTF();
}

CL_TYPE(DisconnectFromProxy, "CommonAI.Zone.DisconnectFromProxy", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9004);
}

// ---- SyncFlagsEvent ----

CL_TYPE(SyncFlagsEvent, "CommonAI.Zone.SyncFlagsEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9005);
  CL_FIELDS(t, ClosedDecorations, ChangedTags);
}

SyncFlagsEvent::SyncFlagsEvent()
    : ClosedDecorations(New<List<Str>>()), ChangedTags(New<HashMap<Str, Str>>()) {}

// Unlike the list in SyncObjectsEvent, a null collection is marked by its count of -1 and stays
// distinct from an empty one.
void SyncFlagsEvent::WriteExternal(IOutputStream& output) {
  output.PutUTFList(ClosedDecorations);
  const auto utf = [&output](const Str& s) { output.PutUTF(s); };
  output.PutMap(ChangedTags, utf, utf);
}

void SyncFlagsEvent::ReadExternal(IInputStream& input) {
  ClosedDecorations = input.GetUTFList();
  const auto utf = [&input] { return input.GetUTF(); };
  ChangedTags = input.GetMap<Str, Str>(utf, utf);
}

// ---- ClientEnterScene, PlayerLeaveScene ----

CL_TYPE(ClientEnterScene, "CommonAI.Zone.ClientEnterScene", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x9006);
  CL_FIELDS(t, sceneID, spaceDiv, resVersion, backRes, bgmRes);
}

void ClientEnterScene::WriteExternal(IOutputStream& output) {
  output.PutS32(sceneID);
  output.PutVS32(spaceDiv);
  output.PutUTF(resVersion);
  output.PutUTF(backRes);
  output.PutUTF(bgmRes);
}

void ClientEnterScene::ReadExternal(IInputStream& input) {
  sceneID = input.GetS32();
  spaceDiv = input.GetVS32();
  resVersion = input.GetUTF();
  backRes = input.GetUTF();
  bgmRes = input.GetUTF();
}

// It adds no fields or body methods; the inherited ones handle the object id.
CL_TYPE(PlayerLeaveScene, "CommonAI.Zone.PlayerLeaveScene", PlayerEvent) {
  t.Attr<MessageTypeAttribute>(0x9007);
}

}  // namespace CommonAI::Zone
