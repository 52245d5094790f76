#pragma once

// The messages between a test runner and a battle server: the rooms the
// server holds, asked for and listed, and text commands. Every message
// writes its MessageID first.

#include <utility>

#include "base/binding/type_builder.h"
#include "base/io/net_message.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone_client/room/bs_client_messages.h"

namespace RoomData::Net::BotRunner {

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::List;
using CommonLang::NetMessage;
using CommonLang::Ref;
using CommonLang::Str;

// A room and the request it was made with.
class RoomDesc : public NetMessage {
  CL_REFLECT(RoomDesc)
  Ref<RoomService::Net::BsClient::RoomInfo> Info;
  Ref<RoomService::Net::BsClient::CreateRoomRequestR2B> Data;

  void WriteExternal(IOutputStream& output) override;
  // A record of another class than a field's is an invalid cast.
  void ReadExternal(IInputStream& input) override;
};

class QueryAllRoomDesc : public NetMessage {
  CL_REFLECT(QueryAllRoomDesc)
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class AllRoomDesc : public NetMessage {
  CL_REFLECT(AllRoomDesc)
  // Starts with an empty list.
  AllRoomDesc();

  // Each with its type id; a none entry reads back as no entry.
  Ref<List<Ref<RoomDesc>>> Rooms;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class EchoTextCommand : public NetMessage {
  CL_REFLECT(EchoTextCommand)
  EchoTextCommand() = default;
  explicit EchoTextCommand(Str command) : Command(std::move(command)) {}

  Str Command;

  // The command, or the empty text when there is none.
  Str ToString() const override;
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace RoomData::Net::BotRunner
