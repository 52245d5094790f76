#pragma once

// The messages between a player's client and the battle server: entering
// and leaving the room, and the server's kick notice. Requests and
// responses write their MessageID first; the leave request and the kick
// notice do not write it.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/net_message.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/server/zone_server_records.h"
#include "zone_client/room/bs_client_messages.h"

namespace RoomService::Net::BsServer {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::NetMessage;
using CommonLang::Ref;
using CommonLang::Str;

class EnterRoomRequestC2B : public NetMessage {
  CL_REFLECT(EnterRoomRequestC2B)
  Str PlayerUUID;
  Str Token;
  Str RoomID;
  // The room server's announcement of this player, handed back unchanged.
  Ref<BsClient::PlayerWillConnectRequestR2B> TestToken;

  void WriteExternal(IOutputStream& output) override;
  // A TestToken record of another class is an invalid cast.
  void ReadExternal(IInputStream& input) override;
};

class EnterRoomResponseB2C : public NetMessage {
  CL_REFLECT(EnterRoomResponseB2C)
  static constexpr uint8_t RESULT_OK = 1;
  static constexpr uint8_t RESULT_FAILE = 2;

  uint8_t Result = 0;
  // Both travel only when Result is RESULT_OK.
  Ref<CommonAI::ZoneServer::CreateRoomInfoR2B> RoomData;
  Ref<CommonAI::ZoneServer::CreateUnitInfoR2B> PlayerData;

  void WriteExternal(IOutputStream& output) override;
  // A RoomData or PlayerData record of another class reads as none.
  void ReadExternal(IInputStream& input) override;
};

class LeaveRoomRequestC2B : public NetMessage {
  CL_REFLECT(LeaveRoomRequestC2B)
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class KickedByServerNotifyB2C : public NetMessage {
  CL_REFLECT(KickedByServerNotifyB2C)
  Str message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace RoomService::Net::BsServer
