#pragma once

// The messages between a battle zone and its game server: what a battle
// costs a player, the room's close notice, and the zone's own text and
// record traffic (B2R out, R2B in). Whoever subscribes to the zone's
// handler events forwards the last three; the zone itself sends nothing.
// Requests and responses write their MessageID first; the zone's own
// messages do not write it.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/io/net_message.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::ZoneServer {

using CommonLang::IExternalizable;
using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::NetMessage;
using CommonLang::Ref;
using CommonLang::Str;

class ClientCostRequestB2R : public NetMessage {
  CL_REFLECT(ClientCostRequestB2R)
  Str PlayerUUID;
  int32_t CostDiamond = 0;
  int32_t CostGold = 0;
  int32_t ItemTemplateID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class ClientCostResponseR2B : public NetMessage {
  CL_REFLECT(ClientCostResponseR2B)
  static constexpr uint8_t RESULT_OK = 1;
  static constexpr uint8_t RESULT_FAILED = 2;

  uint8_t Result = 0;
  Str Reason{""};

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CloseRoomNotifyR2B : public NetMessage {
  CL_REFLECT(CloseRoomNotifyR2B)
  int32_t Result = 0;
  Str Message;
  int32_t TimeDelayMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A text from the game server to the zone.
class SendMessageR2B : public NetMessage {
  CL_REFLECT(SendMessageR2B)
  SendMessageR2B() = default;
  explicit SendMessageR2B(Str message) : Message(std::move(message)) {}
  Str Message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A text from the zone to the game server.
class SendMessageB2R : public NetMessage {
  CL_REFLECT(SendMessageB2R)
  SendMessageB2R() = default;
  explicit SendMessageB2R(Str message) : Message(std::move(message)) {}
  Str Message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A record from the zone to the game server, any class, with its type id.
class SendEventB2R : public NetMessage {
  CL_REFLECT(SendEventB2R)
  SendEventB2R() = default;
  explicit SendEventB2R(Ref<IExternalizable> e) : evt(std::move(e)) {}
  Ref<IExternalizable> evt;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::ZoneServer
