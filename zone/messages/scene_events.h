#pragma once

// Events that set a client's scene up: a list of object snapshots, the
// hand-over of the player's unit, the scene to enter, the player leaving, flag changes, and the
// switch to and from a proxy connection.
//
// Threading: plain values, one thread at a time.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/containers/hash_map.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/data/properties.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/player_events.h"
#include "zone/messages/sync_records.h"

namespace CommonAI::Zone {

// 0x9001: snapshots of several objects.
class SyncObjectsEvent : public ZoneEvent {
  CL_REFLECT(SyncObjectsEvent)
  SyncObjectsEvent() = default;
  // Makes Objects with room for `count` snapshots.
  explicit SyncObjectsEvent(int32_t count);

  // May be null; may hold null entries.
  Ref<CommonLang::List<Ref<SyncObjectInfo>>> Objects;

  // The number of snapshots as VS32 (0 without a list), then each as a
  // tagged record.
  void WriteExternal(IOutputStream& output) override;
  // Always makes the list; a record that is not a snapshot is kept as
  // null. Throws IOException for a count above the stream's collection
  // limit.
  void ReadExternal(IInputStream& input) override;
};

// 0x9002: hands a client its unit. The snapshot and the property block are
// copies of the unit's own, so the event shares nothing with the unit.
class LockActorEvent : public ZoneEvent {
  CL_REFLECT(LockActorEvent)
  LockActorEvent() = default;

  Ref<SyncUnitInfo> UnitData;
  // The unit template's extension properties.
  Ref<IUnitProperties> GameServerProp;
  int32_t ServerUpdateInterval = 0;
  float ClientSyncObjectRange = 0.0f;
  float ClientSyncObjectOutRange = 0.0f;
  Ref<PlayerSkillChangedEvent> Skills;
  Ref<CommonLang::Array<ClientStruct::UnitSkillStatus>> CurrentSkillStatus;
  Ref<CommonLang::Array<ClientStruct::UnitItemStatus>> CurrentItemStatus;
  Ref<CommonLang::Array<Ref<ClientStruct::ZoneEnvironmentVar>>> CurrentZoneVars;
  Ref<CommonLang::Array<Ref<ClientStruct::ZoneEnvironmentVar>>> CurrentPlayerVars;

  // UnitData, GameServerProp and Skills as tagged records; the interval
  // VS32, the two ranges F32; the four arrays counted (-1 for none), the
  // variables as bodies without type id.
  void WriteExternal(IOutputStream& output) override;
  // Throws InvalidCastException when UnitData is not a SyncUnitInfo or
  // Skills not a PlayerSkillChangedEvent; a property block of another kind
  // reads as none.
  void ReadExternal(IInputStream& input) override;
};

// 0x9003: the client is to connect through a proxy.
class ConnectToProxy : public ZoneEvent {
  CL_REFLECT(ConnectToProxy)
  ConnectToProxy() = default;
  explicit ConnectToProxy(Str connect_string) : ConnectString(std::move(connect_string)) {}

  Str ConnectString;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x9004: the client is to leave its proxy; no body.
class DisconnectFromProxy : public ZoneEvent {
  CL_REFLECT(DisconnectFromProxy)
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

// 0x9005: closed decorations and changed flag tags.
class SyncFlagsEvent : public ZoneEvent {
  CL_REFLECT(SyncFlagsEvent)
  // Both collections start empty.
  SyncFlagsEvent();

  Ref<CommonLang::List<Str>> ClosedDecorations;
  // Flag name to tag.
  Ref<CommonLang::HashMap<Str, Str>> ChangedTags;

  // Both as counted collections (S32 count, -1 for none): the names, then
  // each key and its value.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x9006: the scene a client is to enter.
class ClientEnterScene : public ZoneEvent {
  CL_REFLECT(ClientEnterScene)
  ClientEnterScene() = default;
  ClientEnterScene(int32_t sceneID, int32_t spaceDiv, Str resVer)
      : sceneID(sceneID), spaceDiv(spaceDiv), resVersion(std::move(resVer)) {}

  // The scene template.
  int32_t sceneID = 0;
  // The zone's space-division cell size.
  int32_t spaceDiv = 0;
  // The templates' resource version.
  Str resVersion;
  // The scene's background file and music.
  Str backRes = Str::Empty();
  Str bgmRes = Str::Empty();

  // sceneID S32, spaceDiv VS32, then the three texts.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// 0x9007: the player of that unit leaves; the body is the object id.
class PlayerLeaveScene : public PlayerEvent {
  CL_REFLECT(PlayerLeaveScene)
  PlayerLeaveScene() = default;
  explicit PlayerLeaveScene(uint32_t oid) : PlayerEvent(oid) {}
};

}  // namespace CommonAI::Zone
