/*
 * Registers the four bot runner messages with the reflection system under the type ids 0x30000 to
 * 0x30003 and defines how each is written and read. Fields are recognised by position alone, so
 * each ReadExternal must take them in the order its WriteExternal puts them, starting with the
 * message id. RoomDesc nests two records from the BsClient messages, and AllRoomDesc nests a list
 * of RoomDesc.
 */
#include "zone_client/room/bot_runner_messages.h"

#include "base/binding/message_type_attribute.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"

namespace RoomData::Net::BotRunner {

using CommonLang::MessageTypeAttribute;
using RoomService::Net::BsClient::CreateRoomRequestR2B;
using RoomService::Net::BsClient::RoomInfo;

CL_TYPE(RoomDesc, "RoomData.Net.BotRunner.RoomDesc", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x30000);
  CL_FIELDS(t, Info, Data);
}
CL_TYPE(QueryAllRoomDesc, "RoomData.Net.BotRunner.QueryAllRoomDesc", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x30001);
}
CL_TYPE(AllRoomDesc, "RoomData.Net.BotRunner.AllRoomDesc", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x30002);
  CL_FIELDS(t, Rooms);
}
CL_TYPE(EchoTextCommand, "RoomData.Net.BotRunner.EchoTextCommand", NetMessage) {
  t.Attr<MessageTypeAttribute>(0x30003);
  CL_FIELDS(t, Command);
}

void RoomDesc::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutExt(Info);
  output.PutExt(Data);
}

void RoomDesc::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  // Info comes before Data, as written; swapping the two reads would ask for the wrong class in
  // each.
  Info = input.GetExt<RoomInfo>();
  Data = input.GetExt<CreateRoomRequestR2B>();
}

// The query has no fields, so the message id is its whole body.
void QueryAllRoomDesc::WriteExternal(IOutputStream& output) { output.PutS32(MessageID()); }
void QueryAllRoomDesc::ReadExternal(IInputStream& input) { SetMessageID(input.GetS32()); }

// A new message can have rooms added without a null check. ReadExternal does not fill this list
// but replaces it with the one it reads.
AllRoomDesc::AllRoomDesc() : Rooms(CommonLang::New<List<Ref<RoomDesc>>>()) {}

void AllRoomDesc::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutList(Rooms, [&output](const Ref<RoomDesc>& room) { output.PutExt(room); });
}

void AllRoomDesc::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Rooms = input.GetListAny<RoomDesc>();
}

// Only the text form turns a null command into an empty one. WriteExternal passes Command on as it
// is.
Str EchoTextCommand::ToString() const { return Command.IsNull() ? Str("") : Command; }

void EchoTextCommand::WriteExternal(IOutputStream& output) {
  output.PutS32(MessageID());
  output.PutUTF(Command);
}

void EchoTextCommand::ReadExternal(IInputStream& input) {
  SetMessageID(input.GetS32());
  Command = input.GetUTF();
}

}  // namespace RoomData::Net::BotRunner
