/*
 * Registers the room messages for reflection, each under its own type number, and turns their
 * fields into stream data and back. The calls put bare values with no field names, so a
 * WriteExternal and its ReadExternal have to change together: same fields, same order, same
 * widths.
 */
#include "zone_client/room/bs_server_messages.h"

#include <memory>

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace RoomService::Net::BsServer {

using CommonAI::ZoneServer::CreateRoomInfoR2B;
using CommonAI::ZoneServer::CreateUnitInfoR2B;
using CommonLang::MessageTypeAttribute;

CL_TYPE(EnterRoomRequestC2B, "RoomService.Net.BsServer.EnterRoomRequestC2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x20000);
  CL_FIELDS(t, PlayerUUID, Token, RoomID, TestToken);
}
CL_TYPE(EnterRoomResponseB2C, "RoomService.Net.BsServer.EnterRoomResponseB2C", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x20001);
  CL_FIELDS(t, Result, RoomData, PlayerData);
}
CL_TYPE(LeaveRoomRequestC2B, "RoomService.Net.BsServer.LeaveRoomRequestC2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x20002);
}
CL_TYPE(KickedByServerNotifyB2C, "RoomService.Net.BsServer.KickedByServerNotifyB2C", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x20003);
  CL_FIELDS(t, message);
}

void EnterRoomRequestC2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(PlayerUUID);
  output.PutUTF(Token);
  output.PutUTF(RoomID);
  output.PutExt(TestToken);
}

void EnterRoomRequestC2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  PlayerUUID = input.GetUTF();
  Token = input.GetUTF();
  RoomID = input.GetUTF();
  TestToken = input.GetExt<BsClient::PlayerWillConnectRequestR2B>();
}

void EnterRoomResponseB2C::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutU8(Result);
  // Any Result but RESULT_OK ends the message here, the default 0 included, so the reader must
  // stop at the same point.
  if (Result != RESULT_OK) return;
  output.PutExt(RoomData);
  output.PutExt(PlayerData);
}

void EnterRoomResponseB2C::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Result = input.GetU8();
  // Cleared before the early return, so that an object read a second time does not keep the
  // records of an earlier success beside a failed Result.
  RoomData = nullptr;
  PlayerData = nullptr;
  if (Result != RESULT_OK) return;
  RoomData = std::dynamic_pointer_cast<CreateRoomInfoR2B>(input.GetExtAny());
  PlayerData = std::dynamic_pointer_cast<CreateUnitInfoR2B>(input.GetExtAny());
}

// Neither direction touches the stream: the message type alone carries the meaning.
void LeaveRoomRequestC2B::WriteExternal(IOutputStream&) {}
void LeaveRoomRequestC2B::ReadExternal(IInputStream&) {}

void KickedByServerNotifyB2C::WriteExternal(IOutputStream& output) { output.PutUTF(message); }
// The text is the whole body, so reading leaves MessageID as it was.
void KickedByServerNotifyB2C::ReadExternal(IInputStream& input) { message = input.GetUTF(); }

}  // namespace RoomService::Net::BsServer
