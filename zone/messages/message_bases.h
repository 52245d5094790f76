#pragma once

// The bases of every zone message. Events go from a zone to whatever mirrors
// it (the client mirror, a remote client, a replay file); actions go from a
// client or controller to the zone. Each concrete message has a fixed type
// id and writes and reads its own body; BeforeWrite turns references to
// template records into serial numbers and EndRead resolves them again in
// the receiver's catalogue.
//
// Actions never carry their unit's id on the wire; object events write it
// first, as VU32. Messages are plain values: a producer fills one, hands it
// over and does not touch it again.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/i_input_stream.h"
#include "base/io/i_output_stream.h"
#include "base/io/net_message.h"
#include "base/lang/object.h"

namespace CommonAI::Zone {

class TemplateManager;
namespace Instance {
class GameEntity;
}

using CommonLang::IInputStream;
using CommonLang::IOutputStream;
using CommonLang::Ref;
using CommonLang::Str;

class BattleMessage {
  CL_REFLECT_STATIC(BattleMessage)
  virtual ~BattleMessage() = default;
  virtual void BeforeWrite(TemplateManager& templates) = 0;
  virtual void EndRead(TemplateManager& templates) = 0;
};

class PositionMessage {
  CL_REFLECT_STATIC(PositionMessage)
  virtual ~PositionMessage() = default;
  virtual float X() const = 0;
  virtual float Y() const = 0;
};

class ActorMessage {
  CL_REFLECT_STATIC(ActorMessage)
  virtual ~ActorMessage() = default;
  virtual uint32_t ObjectID() const = 0;
};

// Handled by the zone's system-message step, not by a unit.
class SystemMessage {
  CL_REFLECT_STATIC(SystemMessage)
  virtual ~SystemMessage() = default;
};

// What actions and events share: the request/response number, the record
// hooks (nothing unless a message overrides them) and the sender.
class BattleMessageBase : public CommonLang::Object, public CommonLang::IMessage, public BattleMessage {
 public:
  int32_t MessageID() const override { return mMessageID; }
  void SetMessageID(int32_t id) override { mMessageID = id; }
  void BeforeWrite(TemplateManager&) override {}
  void EndRead(TemplateManager&) override {}

  // The entity that handed the message over; never on the wire.
  Instance::GameEntity* sender = nullptr;

 private:
  int32_t mMessageID = 0;
};

class Action : public BattleMessageBase {
  CL_REFLECT(Action)
};

class Event : public BattleMessageBase {
  CL_REFLECT(Event)
};

// An action for one unit: its id is set in process, never written.
class ObjectAction : public Action {
  CL_REFLECT(ObjectAction)
  ObjectAction() = default;
  explicit ObjectAction(uint32_t objectId) : object_id(objectId) {}
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}

  uint32_t object_id = 0;
};

class ObjectEvent : public Event {
  CL_REFLECT(ObjectEvent)
  ObjectEvent() = default;
  explicit ObjectEvent(uint32_t objectId) : object_id(objectId) {}
  virtual uint32_t ObjectID() const { return object_id; }
  void WriteExternal(IOutputStream& output) override { output.PutVU32(object_id); }
  void ReadExternal(IInputStream& input) override { object_id = input.GetVU32(); }

  uint32_t object_id = 0;
};

class ActorRequest : public ObjectAction {
  CL_REFLECT(ActorRequest)
  ActorRequest() = default;
  explicit ActorRequest(uint32_t objectId) : ObjectAction(objectId) {}
};

class ActorResponse : public ObjectEvent, public ActorMessage {
  CL_REFLECT(ActorResponse)
  ActorResponse() = default;
  explicit ActorResponse(uint32_t objectId) : ObjectEvent(objectId) {}
  uint32_t ObjectID() const override { return object_id; }
};

class ZoneEvent : public Event {
  CL_REFLECT(ZoneEvent)
};

class ClientEvent : public ZoneEvent {
  CL_REFLECT(ClientEvent)
};

class PlayerEvent : public ObjectEvent {
  CL_REFLECT(PlayerEvent)
  PlayerEvent() = default;
  explicit PlayerEvent(uint32_t objectId) : ObjectEvent(objectId) {}
};

}  // namespace CommonAI::Zone
