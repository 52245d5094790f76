#pragma once

// The second group of object events: a unit's buffs start, stop or change
// their life time; its inventory changes or an item is used; it starts or
// stops picking an object up or gets one; its time lines switch; the zone
// forces a unit's or object's position on the clients; a spell locks a
// target; a zone object pauses or goes on.
//
// Every body starts with the object's id as VU32.
//
// UnitSyncMultiTimeLine, UnitForceSyncPosEvent and ObjectForceSyncPosEvent
// are long-lived: one per unit or object, refilled and queued again each
// time, so a consumer that keeps one past its tick sees later values.
//
// Plain values, not synchronised: one thread at a time.

#include <cstdint>
#include <span>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/str.h"
#include "zone/messages/message_bases.h"

namespace CommonLang {
class MultiTimeLine;
}

namespace CommonAI::Zone {

using CommonLang::List;

// A client-visible buff starts. The time is left out for equipment buffs
// (bit 0, no time limit) and the level is sent only under bit 1.
// `linkTargetID` stays in the process.
class UnitLaunchBuffEvent : public ObjectEvent {
  CL_REFLECT(UnitLaunchBuffEvent)
  UnitLaunchBuffEvent() = default;
  // Bit 0 from `equip`; bit 1 and the level only when `overlayLevel` is
  // not 0.
  UnitLaunchBuffEvent(uint32_t unit_id, int32_t buffID, uint32_t senderID, int32_t timeMS,
                      bool equip, uint8_t overlayLevel, uint32_t linkTargetID);

  uint8_t bitMask = 0;
  int32_t buffTemplateID = 0;
  int32_t buffTimeMS = 0;
  uint8_t overlayLevel = 0;
  uint32_t senderID = 0;
  uint32_t linkTargetID = 0;

  bool IsEquip() const { return (bitMask & 0x01) != 0; }
  void IsEquip(bool value) {
    bitMask = static_cast<uint8_t>(value ? (bitMask | 0x01) : (bitMask & ~0x01));
  }
  bool IsOverlayLevel() const { return (bitMask & 0x02) != 0; }
  void IsOverlayLevel(bool value) {
    bitMask = static_cast<uint8_t>(value ? (bitMask | 0x02) : (bitMask & ~0x02));
  }

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitStopBuffEvent : public ObjectEvent {
  CL_REFLECT(UnitStopBuffEvent)
  UnitStopBuffEvent() = default;
  UnitStopBuffEvent(uint32_t unit_id, int32_t buffID, uint32_t senderID)
      : ObjectEvent(unit_id), buffTemplateID(buffID), senderID(senderID) {}

  int32_t buffTemplateID = 0;
  // Who laid the buff.
  uint32_t senderID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitBuffAddLifeTimeEvent : public ObjectEvent {
  CL_REFLECT(UnitBuffAddLifeTimeEvent)
  UnitBuffAddLifeTimeEvent() = default;
  UnitBuffAddLifeTimeEvent(uint32_t unit_id, int32_t buffID, int32_t addTimeMS)
      : ObjectEvent(unit_id), buffTemplateID(buffID), addTimeMS(addTimeMS) {}

  int32_t buffTemplateID = 0;
  int32_t addTimeMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitBuffResetLifeTimeEvent : public ObjectEvent {
  CL_REFLECT(UnitBuffResetLifeTimeEvent)
  UnitBuffResetLifeTimeEvent() = default;
  UnitBuffResetLifeTimeEvent(uint32_t unit_id, int32_t buffID)
      : ObjectEvent(unit_id), buffTemplateID(buffID) {}

  int32_t buffTemplateID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// For the unit's own client only.
class UnitSyncInventoryItemEvent : public ObjectEvent, public ActorMessage {
  CL_REFLECT(UnitSyncInventoryItemEvent)
  UnitSyncInventoryItemEvent() = default;
  UnitSyncInventoryItemEvent(uint32_t unit_id, int32_t itemID, int32_t index, int32_t count)
      : ObjectEvent(unit_id), ItemTemplateID(itemID), Index(index), Count(count) {}
  uint32_t ObjectID() const override { return object_id; }

  int32_t ItemTemplateID = 0;
  // The inventory slot and its new number of items.
  int32_t Index = 0;
  int32_t Count = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// For the unit's own client only.
class UnitUseItemEvent : public ObjectEvent, public ActorMessage {
  CL_REFLECT(UnitUseItemEvent)
  UnitUseItemEvent() = default;
  UnitUseItemEvent(uint32_t unit_id, int32_t itemID)
      : ObjectEvent(unit_id), ItemTemplateID(itemID) {}
  uint32_t ObjectID() const override { return object_id; }

  int32_t ItemTemplateID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// The Enable state of each of a unit's time lines, kept up to date by
// Update.
class UnitSyncMultiTimeLine : public ObjectEvent {
  CL_REFLECT(UnitSyncMultiTimeLine)
  UnitSyncMultiTimeLine() = default;
  explicit UnitSyncMultiTimeLine(uint32_t unit_id) : ObjectEvent(unit_id) {}

  Ref<List<bool>> timelines;

  // Makes `timelines` equal to the Enable states of `tlines` (resizing it
  // to their number) and returns whether anything changed.
  bool Update(std::span<const Ref<CommonLang::MultiTimeLine>> tlines);

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitStartPickObjectEvent : public ObjectEvent {
  CL_REFLECT(UnitStartPickObjectEvent)
  UnitStartPickObjectEvent() = default;
  UnitStartPickObjectEvent(uint32_t unit_id, int32_t pickTimeMS, uint32_t pickObjID, Str status)
      : ObjectEvent(unit_id),
        PickTimeMS(pickTimeMS),
        PickObjectID(pickObjID),
        PickStatus(std::move(status)) {}

  int32_t PickTimeMS = 0;
  uint32_t PickObjectID = 0;
  // A text the client shows while picking.
  Str PickStatus;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitStopPickObjectEvent : public ObjectEvent {
  CL_REFLECT(UnitStopPickObjectEvent)
  UnitStopPickObjectEvent() = default;
  UnitStopPickObjectEvent(uint32_t unit_id, Str reason)
      : ObjectEvent(unit_id), StopReason(std::move(reason)) {}

  Str StopReason;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// For the unit's own client only.
class UnitGotInstanceItemEvent : public ObjectEvent, public ActorMessage {
  CL_REFLECT(UnitGotInstanceItemEvent)
  UnitGotInstanceItemEvent() = default;
  UnitGotInstanceItemEvent(uint32_t unit_id, uint32_t pickObjID)
      : ObjectEvent(unit_id), ItemObjectID(pickObjID) {}
  uint32_t ObjectID() const override { return object_id; }

  // The picked zone item's object id.
  uint32_t ItemObjectID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class UnitForceSyncPosEvent : public ObjectEvent {
  CL_REFLECT(UnitForceSyncPosEvent)
  UnitForceSyncPosEvent() = default;
  UnitForceSyncPosEvent(uint32_t unit_id, float x, float y, float d, uint8_t state,
                        uint8_t sub_state)
      : ObjectEvent(unit_id),
        X(x),
        Y(y),
        Direction(d),
        UnitMainState(state),
        UnitSubState(sub_state) {}

  float X = 0;
  float Y = 0;
  float Direction = 0;
  uint8_t UnitMainState = 0;
  uint8_t UnitSubState = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class ObjectForceSyncPosEvent : public ObjectEvent {
  CL_REFLECT(ObjectForceSyncPosEvent)
  ObjectForceSyncPosEvent() = default;
  ObjectForceSyncPosEvent(uint32_t unit_id, float x, float y, float d)
      : ObjectEvent(unit_id), X(x), Y(y), Direction(d) {}

  float X = 0;
  float Y = 0;
  float Direction = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A seeking spell locks on a target. The spell's position when it locked
// (`x`, `y`) answers X and Y in the process but is not on the wire; read
// from a stream it is (0, 0).
class SpellLockTargetEvent : public ObjectEvent, public PositionMessage {
  CL_REFLECT(SpellLockTargetEvent)
  SpellLockTargetEvent() = default;
  SpellLockTargetEvent(uint32_t spell_id, uint32_t target_obj_id, float x, float y)
      : ObjectEvent(spell_id), target_obj_id(target_obj_id), x(x), y(y) {}
  float X() const override { return x; }
  float Y() const override { return y; }

  uint32_t target_obj_id = 0;
  float x = 0;
  float y = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

// A zone object is paused (`pause` true) or goes on. Its type id, 0x8133,
// is its own, so pauses reach replays and remote clients like any event;
// 0x8131 next to it is UnitBuffAddLifeTimeEvent's.
class SpellPauseEvent : public ObjectEvent {
  CL_REFLECT(SpellPauseEvent)
  SpellPauseEvent() = default;
  SpellPauseEvent(uint32_t obj_id, bool pause) : ObjectEvent(obj_id), pause(pause) {}

  bool pause = false;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
