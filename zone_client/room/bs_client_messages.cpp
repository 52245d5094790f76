/*
 * Registers the messages between room server and battle server under their type ids and defines
 * their wire form. Each WriteExternal and ReadExternal pair is a contract on order: values go out
 * without names, so a field added, removed or moved on one side must change on the other in the
 * same place. Messages start with the message id, while RoomInfo, a plain record nested inside
 * several of them, does not. Payloads such as Data and ExtData go through PutRecordInBytes and
 * GetRecordInBytes, and two template pairs serve the messages that share a layout.
 */
#include "zone_client/room/bs_client_messages.h"

#include "base/binding/desc_attributes.h"
#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "zone_client/room/record_in_bytes_internal.h"

namespace RoomService::Net::BsClient {

using CommonAI::ZoneServer::CreateRoomInfoR2B;
using CommonAI::ZoneServer::CreateUnitInfoR2B;
using CommonLang::MessageTypeAttribute;

// Registered on IExternalizable rather than NetMessage: a room has no message id and travels as a
// field or list entry of the messages below.
CL_TYPE(RoomInfo, "RoomService.Net.BsClient.RoomInfo", IExternalizable) {
  t.Attr<MessageTypeAttribute>(0x11000);
  CL_FIELDS(t, GameServerID, RoomID, NetDriverString, ClientConnectString, Dummy, Status, PlayerCount, PlayerMax,
            TotalTimeSEC, Progress);
}
// CL_FIELDS names the fields for reflection; the wire order is set separately in WriteExternal and
// ReadExternal, so a new field has to be added in all three places.
CL_TYPE(CreateRoomRequestR2B, "RoomService.Net.BsClient.CreateRoomRequestR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10000);
  t.Attr<CommonLang::DescAttribute>(Str("创建房间"));
  CL_FIELDS(t, GameServerID, RoomID, Data);
}
CL_TYPE(CreateRoomResponseB2R, "RoomService.Net.BsClient.CreateRoomResponseB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10001);
  CL_FIELDS(t, GameServerID, Result, Room);
}
CL_TYPE(PlayerWillConnectRequestR2B, "RoomService.Net.BsClient.PlayerWillConnectRequestR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10002);
  CL_FIELDS(t, GameServerID, PlayerUUID, PlayerDisplayName, Token, TokenValidTimeSec, RoomID, Data);
}
CL_TYPE(PlayerWillConnectResponseB2R, "RoomService.Net.BsClient.PlayerWillConnectResponseB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10003);
  CL_FIELDS(t, GameServerID, Result, PlayerUUID, Token, Room);
}
CL_TYPE(PlayerEnterRoomNotifyB2R, "RoomService.Net.BsClient.PlayerEnterRoomNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10004);
  CL_FIELDS(t, GameServerID, PlayerUUID, RoomID);
}
CL_TYPE(PlayerLeaveBattleNotifyB2R, "RoomService.Net.BsClient.PlayerLeaveBattleNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10005);
  CL_FIELDS(t, GameServerID, PlayerUUID, RoomID);
}
CL_TYPE(ServerInfoNotifyB2R, "RoomService.Net.BsClient.ServerInfoNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10007);
  CL_FIELDS(t, ClientConnectString, Dummy, CurRoomCount, MaxRoomCount, AllRooms);
}
CL_TYPE(RoomInfoNotifyB2R, "RoomService.Net.BsClient.RoomInfoNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x10009);
  CL_FIELDS(t, Room);
}
CL_TYPE(DestroyRoomNotifyB2R, "RoomService.Net.BsClient.DestroyRoomNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x1000B);
  CL_FIELDS(t, GameServerID, RoomID);
}
CL_TYPE(RoomEventNotifyB2R, "RoomService.Net.BsClient.RoomEventNotifyB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x1000D);
  CL_FIELDS(t, GameServerID, RoomID, ExtData);
}
CL_TYPE(RoomEventNotifyR2B, "RoomService.Net.BsClient.RoomEventNotifyR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x1000E);
  CL_FIELDS(t, GameServerID, RoomID, ExtData);
}
CL_TYPE(KickPlayerR2B, "RoomService.Net.BsClient.KickPlayerR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x1000F);
  CL_FIELDS(t, GameServerID, PlayerUUID);
}

// Nothing but position tells the values apart. Dummy, Status, PlayerCount, PlayerMax and
// TotalTimeSEC are five 32-bit integers in a row, so swapping two of them on one side would still
// read without an error and just give wrong values.
void RoomInfo::WriteExternal(IOutputStream& output) {
  output.PutUTF(GameServerID);
  output.PutUTF(RoomID);
  output.PutUTF(NetDriverString);
  output.PutUTF(ClientConnectString);
  output.PutS32(Dummy);
  output.PutS32(Status);
  output.PutS32(PlayerCount);
  output.PutS32(PlayerMax);
  output.PutS32(TotalTimeSEC);
  output.PutF32(Progress);
}

void RoomInfo::ReadExternal(IInputStream& input) {
  GameServerID = input.GetUTF();
  RoomID = input.GetUTF();
  NetDriverString = input.GetUTF();
  ClientConnectString = input.GetUTF();
  Dummy = input.GetS32();
  Status = input.GetS32();
  PlayerCount = input.GetS32();
  PlayerMax = input.GetS32();
  TotalTimeSEC = input.GetS32();
  Progress = input.GetF32();
}

void CreateRoomRequestR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  output.PutUTF(RoomID);
  // The request data goes out as a byte block, so its reader must use GetRecordInBytes and not
  // GetExt, which expects a plain record.
  PutRecordInBytes(output, Data);
}

void CreateRoomRequestR2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  RoomID = input.GetUTF();
  Data = GetRecordInBytes<CreateRoomInfoR2B>(input);
}

// Result has to precede Room because the reader decides from it whether a room follows. With
// RESULT_ROOM_EXISTS (3) the message ends after the result byte, even if Room is set.
void CreateRoomResponseB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  output.PutU8(Result);
  if (Result == RESULT_OK) output.PutExt(Room);
}

void CreateRoomResponseB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  Result = input.GetU8();
  // The condition must match the one in WriteExternal, or the reader would look for a record that
  // was never sent. On other results Room is set to null, which also clears a room left from an
  // earlier read into the same object.
  Room = Result == RESULT_OK ? input.GetExt<RoomInfo>() : nullptr;
}

// Five texts and one integer come before the unit data; TokenValidTimeSec sits between Token and
// RoomID and splits the run of texts, so the reader must keep it there.
void PlayerWillConnectRequestR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  output.PutUTF(PlayerUUID);
  output.PutUTF(PlayerDisplayName);
  output.PutUTF(Token);
  output.PutS32(TokenValidTimeSec);
  output.PutUTF(RoomID);
  PutRecordInBytes(output, Data);
}

void PlayerWillConnectRequestR2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  PlayerUUID = input.GetUTF();
  PlayerDisplayName = input.GetUTF();
  Token = input.GetUTF();
  TokenValidTimeSec = input.GetS32();
  RoomID = input.GetUTF();
  // A block holding some other class leaves Data null here without an exception, so a handler has
  // to check it before use.
  Data = GetRecordInBytes<CreateUnitInfoR2B>(input);
}

// The player and token are written for every result, and only the room depends on it. A refusal
// such as RESULT_ROOM_NOT_EXIST (2) therefore still tells which player and token it answers.
void PlayerWillConnectResponseB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  // The RESULT constants of this class are int32_t, but the result travels as one byte, so a new
  // code has to fit in 0 to 255.
  output.PutU8(Result);
  output.PutUTF(PlayerUUID);
  output.PutUTF(Token);
  if (Result == RESULT_OK) output.PutExt(Room);
}

void PlayerWillConnectResponseB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  Result = input.GetU8();
  PlayerUUID = input.GetUTF();
  Token = input.GetUTF();
  // Room is the last field, so leaving it out does not shift anything that follows within the
  // message.
  Room = Result == RESULT_OK ? input.GetExt<RoomInfo>() : nullptr;
}

namespace {

// The enter and leave notices share their fields.
template <class M>
void BsClientPutPlayerNotify(IOutputStream& output, const M& msg) {
  // Members are found by name at compile time, so M can be any message with a MessageID and these
  // three fields. A field needed by only one of the notices cannot be added here; that notice
  // would need its own pair.
  output.PutS32(msg.MessageID());
  output.PutUTF(msg.GameServerID);
  output.PutUTF(msg.PlayerUUID);
  output.PutUTF(msg.RoomID);
}

// Mirrors BsClientPutPlayerNotify: the player comes before the room. All three are texts, so a
// mixed-up order would not be noticed while reading.
template <class M>
void BsClientGetPlayerNotify(IInputStream& input, M& msg) {
  msg.SetMessageID(input.GetS32());
  msg.GameServerID = input.GetUTF();
  msg.PlayerUUID = input.GetUTF();
  msg.RoomID = input.GetUTF();
}

// So do the two directions of a room event.
template <class M>
void BsClientPutRoomEvent(IOutputStream& output, const M& msg) {
  output.PutS32(msg.MessageID());
  output.PutUTF(msg.GameServerID);
  output.PutUTF(msg.RoomID);
  // ExtData may be of any registered class, and the block keeps it apart from the fields around
  // it.
  PutRecordInBytes(output, msg.ExtData);
}

template <class M>
void BsClientGetRoomEvent(IInputStream& input, M& msg) {
  msg.SetMessageID(input.GetS32());
  msg.GameServerID = input.GetUTF();
  msg.RoomID = input.GetUTF();
  // Asking for the IExternalizable interface accepts whatever record the block holds. The handler
  // has to find out the concrete class itself.
  msg.ExtData = GetRecordInBytes<IExternalizable>(input);
}

}  // namespace

// Entering and leaving have the same body layout, so a reader must already know the type before
// calling ReadExternal; the type ids 0x10004 and 0x10005 distinguish them.
void PlayerEnterRoomNotifyB2R::WriteExternal(IOutputStream& output) { BsClientPutPlayerNotify(output, *this); }
void PlayerEnterRoomNotifyB2R::ReadExternal(IInputStream& input) { BsClientGetPlayerNotify(input, *this); }

void PlayerLeaveBattleNotifyB2R::WriteExternal(IOutputStream& output) { BsClientPutPlayerNotify(output, *this); }
void PlayerLeaveBattleNotifyB2R::ReadExternal(IInputStream& input) { BsClientGetPlayerNotify(input, *this); }

// CurRoomCount is sent as it was set and is not derived from AllRooms, so the sender has to keep
// the two in step.
void ServerInfoNotifyB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(ClientConnectString);
  output.PutS32(Dummy);
  output.PutS32(CurRoomCount);
  output.PutS32(MaxRoomCount);
  output.PutList(AllRooms, [&output](const Ref<RoomInfo>& room) { output.PutExt(room); });
}

void ServerInfoNotifyB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  ClientConnectString = input.GetUTF();
  Dummy = input.GetS32();
  CurRoomCount = input.GetS32();
  MaxRoomCount = input.GetS32();
  // The list read replaces the one held before; rooms from an earlier read are not merged in.
  AllRooms = input.GetListAny<RoomInfo>();
}

void RoomInfoNotifyB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  // Unlike the two responses above, this notice has no result code, so the room field is written
  // every time.
  output.PutExt(Room);
}

void RoomInfoNotifyB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Room = input.GetExt<RoomInfo>();
}

// Only the ids are sent, not a RoomInfo, so a receiver has to look the room up by them.
void DestroyRoomNotifyB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  output.PutUTF(RoomID);
}

void DestroyRoomNotifyB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  RoomID = input.GetUTF();
}

// Both directions of a room event share one layout, while their type ids, 0x1000D and 0x1000E,
// differ.
void RoomEventNotifyB2R::WriteExternal(IOutputStream& output) { BsClientPutRoomEvent(output, *this); }
void RoomEventNotifyB2R::ReadExternal(IInputStream& input) { BsClientGetRoomEvent(input, *this); }

void RoomEventNotifyR2B::WriteExternal(IOutputStream& output) { BsClientPutRoomEvent(output, *this); }
void RoomEventNotifyR2B::ReadExternal(IInputStream& input) { BsClientGetRoomEvent(input, *this); }

// No room id is sent: the player is named by server and UUID only, so the receiver must find the
// room from those.
void KickPlayerR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(GameServerID);
  output.PutUTF(PlayerUUID);
}

void KickPlayerR2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  GameServerID = input.GetUTF();
  PlayerUUID = input.GetUTF();
}

}  // namespace RoomService::Net::BsClient
