#pragma once

// Chat: a player's chat action, the chat event the player unit turns it
// into, and speech bubbles. The player kinds carry the sender's id string;
// the system kinds come from the scene's scripts.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::List;

// Who a chat line goes to. A byte on the wire; a value outside the list
// is kept as read.
enum class ChatMessageType : uint8_t {
  SystemToAll = 0,
  SystemToForce = 1,
  SystemToPlayer = 2,
  PlayerToAll = 3,
  PlayerToForce = 4,
  PlayerToPlayer = 5,
};
CL_ENUM_DECLARE(ChatMessageType);

class ChatAction : public ObjectAction {
  CL_REFLECT(ChatAction)
  ChatMessageType To = ChatMessageType::SystemToAll;
  Str Message;
  // Names the addressee of PlayerToPlayer.
  Str TargetPlayerUUID;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// After `To` and `Message` the body holds only the fields its kind uses:
// the force byte, the sender's and the addressee's id strings.
class ChatEvent : public ZoneEvent {
  CL_REFLECT(ChatEvent)
  ChatEvent() = default;
  explicit ChatEvent(ChatMessageType to) : To(to) {}

  ChatMessageType To = ChatMessageType::SystemToAll;
  uint8_t Force = 0;
  Str FromPlayerUUID;
  Str ToPlayerUUID;
  Str Message;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// Speech bubbles over units; `PauseBattle` asks the client to pause the
// battle while they play.
class BubbleTalkEvent : public ZoneEvent {
  CL_REFLECT(BubbleTalkEvent)
  // One bubble; travels without a type id.
  class TalkInfo : public CommonLang::Object, public CommonLang::IExternalizable {
    CL_REFLECT(TalkInfo)
    TalkInfo() = default;
    TalkInfo(uint32_t talkUnit, Str talkContent, Str talkActionType, int32_t talkDelayTimeMS,
             int32_t talkKeepTimeMS)
        : TalkUnit(talkUnit),
          TalkContent(std::move(talkContent)),
          TalkActionType(std::move(talkActionType)),
          TalkDelayTimeMS(talkDelayTimeMS),
          TalkKeepTimeMS(talkKeepTimeMS) {}

    // The speaking unit.
    uint32_t TalkUnit = 0;
    Str TalkContent;
    // The action the unit plays while it speaks.
    Str TalkActionType;
    int32_t TalkDelayTimeMS = 0;
    int32_t TalkKeepTimeMS = 0;

    void WriteExternal(IOutputStream& output) override;
    void ReadExternal(IInputStream& input) override;
  };

  BubbleTalkEvent();

  bool PauseBattle = false;
  Ref<List<Ref<TalkInfo>>> TalkInfos;

  // Throws ArgumentNullException, before writing the list, when a bubble
  // is none.
  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
