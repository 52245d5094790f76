/*
 * Registers the chat messages under their type ids and defines their bodies. A body is a bare run
 * of values without names or tags, so reading has to follow the exact order of writing, and a
 * change to one side needs the same change to the other. The chat event varies its body by kind,
 * while the action and the bubbles have a fixed layout.
 */
#include "zone/messages/chat_messages.h"

#include "base/binding/message_type_attribute.h"
#include "zone/data/record_io_internal.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_ENUM(ChatMessageType, "CommonAI.Zone.ChatMessageType", SystemToAll, SystemToForce, SystemToPlayer, PlayerToAll,
        PlayerToForce, PlayerToPlayer) {}

CL_TYPE(ChatAction, "CommonAI.Zone.ChatAction", ObjectAction) {
  t.Attr<MessageTypeAttribute>(0x8500);
  CL_FIELDS(t, To, Message, TargetPlayerUUID);
}
CL_TYPE(ChatEvent, "CommonAI.Zone.ChatEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8501);
  CL_FIELDS(t, To, Force, FromPlayerUUID, ToPlayerUUID, Message);
}
// Has no message id of its own: the list in BubbleTalkEvent is read back with the element class
// named in the code.
CL_TYPE(BubbleTalkEvent::TalkInfo, "CommonAI.Zone.BubbleTalkEvent+TalkInfo", CommonLang::IExternalizable) {
  CL_FIELDS(t, TalkUnit, TalkContent, TalkActionType, TalkDelayTimeMS, TalkKeepTimeMS);
}
CL_TYPE(BubbleTalkEvent, "CommonAI.Zone.BubbleTalkEvent", ZoneEvent) {
  t.Attr<MessageTypeAttribute>(0x8502);
  CL_FIELDS(t, PauseBattle, TalkInfos);
}

// All three fields travel for every kind, so TargetPlayerUUID is written even when To has no use
// for it.
void ChatAction::WriteExternal(IOutputStream& output) {
  detail::PutByteEnum(output, To);
  output.PutUTF(Message);
  output.PutUTF(TargetPlayerUUID);
}

void ChatAction::ReadExternal(IInputStream& input) {
  To = detail::GetByteEnum<ChatMessageType>(input);
  Message = input.GetUTF();
  TargetPlayerUUID = input.GetUTF();
}

void ChatEvent::WriteExternal(IOutputStream& output) {
  // Has to come first, since the reader chooses the remaining fields by it. A PlayerToForce line
  // travels as kind, message, sender id, force byte.
  detail::PutByteEnum(output, To);
  output.PutUTF(Message);
  // A kind outside the list matches no case and adds nothing after the message. ReadExternal
  // treats it the same way, so both sides agree on where the body ends.
  switch (To) {
    case ChatMessageType::SystemToAll:
      break;
    case ChatMessageType::SystemToForce:
      output.PutU8(Force);
      break;
    case ChatMessageType::SystemToPlayer:
      output.PutUTF(ToPlayerUUID);
      break;
    case ChatMessageType::PlayerToAll:
      output.PutUTF(FromPlayerUUID);
      break;
    case ChatMessageType::PlayerToForce:
      output.PutUTF(FromPlayerUUID);
      output.PutU8(Force);
      break;
    case ChatMessageType::PlayerToPlayer:
      output.PutUTF(FromPlayerUUID);
      output.PutUTF(ToPlayerUUID);
      break;
  }
}

// Fields the kind does not use are not touched: they stay at their defaults in a new event and
// keep their old values in a reused one.
void ChatEvent::ReadExternal(IInputStream& input) {
  To = detail::GetByteEnum<ChatMessageType>(input);
  Message = input.GetUTF();
  switch (To) {
    case ChatMessageType::SystemToAll:
      break;
    case ChatMessageType::SystemToForce:
      Force = input.GetU8();
      break;
    case ChatMessageType::SystemToPlayer:
      ToPlayerUUID = input.GetUTF();
      break;
    case ChatMessageType::PlayerToAll:
      FromPlayerUUID = input.GetUTF();
      break;
    case ChatMessageType::PlayerToForce:
      FromPlayerUUID = input.GetUTF();
      Force = input.GetU8();
      break;
    case ChatMessageType::PlayerToPlayer:
      FromPlayerUUID = input.GetUTF();
      ToPlayerUUID = input.GetUTF();
      break;
  }
}

// ---- Bubbles ----

void BubbleTalkEvent::TalkInfo::WriteExternal(IOutputStream& output) {
  output.PutVU32(TalkUnit);
  output.PutUTF(TalkContent);
  output.PutUTF(TalkActionType);
  output.PutVS32(TalkDelayTimeMS);
  output.PutVS32(TalkKeepTimeMS);
}

void BubbleTalkEvent::TalkInfo::ReadExternal(IInputStream& input) {
  TalkUnit = input.GetVU32();
  TalkContent = input.GetUTF();
  TalkActionType = input.GetUTF();
  TalkDelayTimeMS = input.GetVS32();
  TalkKeepTimeMS = input.GetVS32();
}

// Starts with an empty list, so bubbles can be added to a new event at once.
BubbleTalkEvent::BubbleTalkEvent() : TalkInfos(New<List<Ref<TalkInfo>>>()) {}

void BubbleTalkEvent::WriteExternal(IOutputStream& output) {
  output.PutBool(PauseBattle);
  output.PutExtList(TalkInfos);
}

void BubbleTalkEvent::ReadExternal(IInputStream& input) {
  PauseBattle = input.GetBool();
  TalkInfos = input.GetExtList<TalkInfo>();
}

}  // namespace CommonAI::Zone
