/*
 * Registers the messages exchanged between a battle zone and its game server and defines their
 * wire bodies. The cost request, its response and the close notice start with the MessageID, which
 * the reader must restore before the other fields; the text and record messages carry only their
 * payload. Each reader mirrors its writer field by field.
 */
#include "zone/server/zone_server_messages.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace CommonAI::ZoneServer {

using CommonLang::MessageTypeAttribute;

CL_TYPE(ClientCostRequestB2R, "CommonAI.ZoneServer.ClientCostRequestB2R", NetMessage) {
  // The ids here share the 0x40000 range with the records in zone_server_records.cpp, which hold
  // 0x40000 to 0x40005 and 0x40008. Check both files before taking a new number.
  t.Attr<MessageTypeAttribute>(0x40006);
  CL_FIELDS(t, PlayerUUID, CostDiamond, CostGold, ItemTemplateID);
}
CL_TYPE(ClientCostResponseR2B, "CommonAI.ZoneServer.ClientCostResponseR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x40007);
  CL_FIELDS(t, Result, Reason);
}
CL_TYPE(CloseRoomNotifyR2B, "CommonAI.ZoneServer.CloseRoomNotifyR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x40009);
  CL_FIELDS(t, Result, Message, TimeDelayMS);
}
CL_TYPE(SendMessageR2B, "CommonAI.ZoneServer.SendMessageR2B", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x4000A);
  CL_FIELDS(t, Message);
}
CL_TYPE(SendMessageB2R, "CommonAI.ZoneServer.SendMessageB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x4000B);
  CL_FIELDS(t, Message);
}
CL_TYPE(SendEventB2R, "CommonAI.ZoneServer.SendEventB2R", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x4000C);
  CL_FIELDS(t, evt);
}

void ClientCostRequestB2R::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(PlayerUUID);
  // Three S32 values in a row: a changed order on one side would still decode, with the amounts
  // and the item id mixed up.
  output.PutS32(CostDiamond);
  output.PutS32(CostGold);
  output.PutS32(ItemTemplateID);
}

void ClientCostRequestB2R::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  PlayerUUID = input.GetUTF();
  CostDiamond = input.GetS32();
  CostGold = input.GetS32();
  ItemTemplateID = input.GetS32();
}

void ClientCostResponseR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  // One byte, enough for RESULT_OK (1) and RESULT_FAILED (2); the Result of CloseRoomNotifyR2B
  // takes a full S32.
  output.PutU8(Result);
  output.PutUTF(Reason);
}

void ClientCostResponseR2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Result = input.GetU8();
  Reason = input.GetUTF();
}

void CloseRoomNotifyR2B::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutS32(Result);
  output.PutUTF(Message);
  output.PutS32(TimeDelayMS);
}

void CloseRoomNotifyR2B::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Result = input.GetS32();
  Message = input.GetUTF();
  TimeDelayMS = input.GetS32();
}

// No MessageID is written, so reading leaves the receiver's MessageID as it was.
void SendMessageR2B::WriteExternal(IOutputStream& output) { output.PutUTF(Message); }
void SendMessageR2B::ReadExternal(IInputStream& input) { Message = input.GetUTF(); }

void SendMessageB2R::WriteExternal(IOutputStream& output) { output.PutUTF(Message); }
void SendMessageB2R::ReadExternal(IInputStream& input) { Message = input.GetUTF(); }

void SendEventB2R::WriteExternal(IOutputStream& output) { output.PutExt(evt); }
// Asking for IExternalizable accepts a record of any registered class; the receiver has to check
// the actual type itself.
void SendEventB2R::ReadExternal(IInputStream& input) { evt = input.GetExt<IExternalizable>(); }

}  // namespace CommonAI::ZoneServer
