#pragma once

// The messages between the game's room server and a battle server: making
// and destroying rooms, announcing the players that will connect, the
// rooms' state, room events in both directions and kicks. Every message
// writes its MessageID first. Data the battle server hands on without
// reading it travels as a record inside a byte block; a block holding a
// record of another class than expected reads as none. A plain record
// field of another class is an invalid cast.

#include <cstdint>
#include <utility>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/io/net_message.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/server/zone_server_records.h"

namespace RoomService::Net::BsClient {

using CommonLang::IExternalizable;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::NetMessage;
using CommonLang::Ref;
using CommonLang::Str;

// One room of a battle server.
class RoomInfo : public CommonLang::Object, public IExternalizable {
  CL_REFLECT(RoomInfo)
  Str GameServerID;
  Str RoomID;
  // The name of the session type a client connects with.
  Str NetDriverString;
  // Where a client connects.
  Str ClientConnectString;
  int32_t Dummy = 0;
  int32_t Status = 0;
  int32_t PlayerCount = 0;
  int32_t PlayerMax = 0;
  int32_t TotalTimeSEC = 0;
  float Progress = 0.0f;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CreateRoomRequestR2B : public NetMessage {
  CL_REFLECT(CreateRoomRequestR2B)
  Str GameServerID;
  Str RoomID;
  // In a byte block.
  Ref<CommonAI::ZoneServer::CreateRoomInfoR2B> Data;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CreateRoomResponseB2R : public NetMessage {
  CL_REFLECT(CreateRoomResponseB2R)
  static constexpr uint8_t RESULT_OK = 1;
  static constexpr uint8_t RESULT_ROOM_NORMAL = 2;
  static constexpr uint8_t RESULT_ROOM_EXISTS = 3;
  static constexpr uint8_t RESULT_ERROR = 4;

  Str GameServerID;
  uint8_t Result = 0;
  // Travels only when Result is RESULT_OK.
  Ref<RoomInfo> Room;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A player the room server lets into a room, with the token to enter by.
class PlayerWillConnectRequestR2B : public NetMessage {
  CL_REFLECT(PlayerWillConnectRequestR2B)
  Str GameServerID;
  Str PlayerUUID;
  Str PlayerDisplayName;
  Str Token;
  int32_t TokenValidTimeSec = 0;
  Str RoomID;
  // In a byte block.
  Ref<CommonAI::ZoneServer::CreateUnitInfoR2B> Data;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerWillConnectResponseB2R : public NetMessage {
  CL_REFLECT(PlayerWillConnectResponseB2R)
  static constexpr int32_t RESULT_OK = 1;
  static constexpr int32_t RESULT_ROOM_NOT_EXIST = 2;
  static constexpr int32_t RESULT_ROOM_OVER_LOAD = 3;

  Str GameServerID;
  uint8_t Result = 0;
  Str PlayerUUID;
  Str Token;
  // Travels only when Result is RESULT_OK.
  Ref<RoomInfo> Room;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerEnterRoomNotifyB2R : public NetMessage {
  CL_REFLECT(PlayerEnterRoomNotifyB2R)
  PlayerEnterRoomNotifyB2R() = default;
  PlayerEnterRoomNotifyB2R(Str gameServerID, Str playerID, Str roomID)
      : GameServerID(std::move(gameServerID)), PlayerUUID(std::move(playerID)), RoomID(std::move(roomID)) {}

  Str GameServerID;
  Str PlayerUUID;
  Str RoomID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class PlayerLeaveBattleNotifyB2R : public NetMessage {
  CL_REFLECT(PlayerLeaveBattleNotifyB2R)
  Str GameServerID;
  Str PlayerUUID;
  Str RoomID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class ServerInfoNotifyB2R : public NetMessage {
  CL_REFLECT(ServerInfoNotifyB2R)
  Str ClientConnectString;
  int32_t Dummy = 0;
  int32_t CurRoomCount = 0;
  int32_t MaxRoomCount = 0;
  // Each with its type id; a none entry reads back as no entry.
  Ref<List<Ref<RoomInfo>>> AllRooms;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class RoomInfoNotifyB2R : public NetMessage {
  CL_REFLECT(RoomInfoNotifyB2R)
  Ref<RoomInfo> Room;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class DestroyRoomNotifyB2R : public NetMessage {
  CL_REFLECT(DestroyRoomNotifyB2R)
  Str GameServerID;
  Str RoomID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class RoomEventNotifyB2R : public NetMessage {
  CL_REFLECT(RoomEventNotifyB2R)
  Str GameServerID;
  Str RoomID;
  // Any record, in a byte block.
  Ref<IExternalizable> ExtData;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class RoomEventNotifyR2B : public NetMessage {
  CL_REFLECT(RoomEventNotifyR2B)
  Str GameServerID;
  Str RoomID;
  // Any record, in a byte block.
  Ref<IExternalizable> ExtData;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class KickPlayerR2B : public NetMessage {
  CL_REFLECT(KickPlayerR2B)
  Str GameServerID;
  Str PlayerUUID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace RoomService::Net::BsClient
