/*
 * Registers the events that concern one object (buffs, items, picking, forced positions, spells)
 * and defines their wire bodies. Each body writes object_id itself, first and as VU32, instead of
 * calling ObjectEvent's version, so a change to the base layout has to be repeated in every pair
 * here. Readers mirror their writers value by value, with nothing in the stream to reveal a
 * mismatch. Two events do more than copy fields: UnitLaunchBuffEvent leaves out values according
 * to its flags, and UnitSyncMultiTimeLine compares itself with the live time lines to tell whether
 * anything changed.
 */
#include "zone/messages/object_events.h"

#include "base/binding/message_type_attribute.h"
#include "base/time/multi_time_line.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;

CL_TYPE(UnitLaunchBuffEvent, "CommonAI.Zone.UnitLaunchBuffEvent", ObjectEvent) {
  using E = UnitLaunchBuffEvent;
  t.Attr<MessageTypeAttribute>(0x8112);
  // This order is not the wire order: WriteExternal puts senderID ahead of the time and level, and
  // does not send linkTargetID.
  CL_FIELDS(t, bitMask, buffTemplateID, buffTimeMS, overlayLevel, senderID, linkTargetID);
  // The flags are exposed as properties beside the raw bitMask. Each name is passed twice because
  // getter and setter are overloads, told apart by the parameter they bind to.
  t.Property("IsEquip", &E::IsEquip, &E::IsEquip);
  t.Property("IsOverlayLevel", &E::IsOverlayLevel, &E::IsOverlayLevel);
}

CL_TYPE(UnitStopBuffEvent, "CommonAI.Zone.UnitStopBuffEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8113);
  CL_FIELDS(t, buffTemplateID, senderID);
}

CL_TYPE(UnitBuffAddLifeTimeEvent, "CommonAI.Zone.UnitBuffAddLifeTimeEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8131);
  CL_FIELDS(t, buffTemplateID, addTimeMS);
}

CL_TYPE(UnitBuffResetLifeTimeEvent, "CommonAI.Zone.UnitBuffResetLifeTimeEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8132);
  CL_FIELDS(t, buffTemplateID);
}

CL_TYPE(UnitSyncInventoryItemEvent, "CommonAI.Zone.UnitSyncInventoryItemEvent", ObjectEvent,
        ActorMessage) {
  t.Attr<MessageTypeAttribute>(0x8114);
  CL_FIELDS(t, ItemTemplateID, Index, Count);
}

CL_TYPE(UnitUseItemEvent, "CommonAI.Zone.UnitUseItemEvent", ObjectEvent, ActorMessage) {
  t.Attr<MessageTypeAttribute>(0x8115);
  CL_FIELDS(t, ItemTemplateID);
}

CL_TYPE(UnitSyncMultiTimeLine, "CommonAI.Zone.UnitSyncMultiTimeLine", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8116);
  CL_FIELDS(t, timelines);
}

CL_TYPE(UnitStartPickObjectEvent, "CommonAI.Zone.UnitStartPickObjectEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x811B);
  CL_FIELDS(t, PickTimeMS, PickObjectID, PickStatus);
}

CL_TYPE(UnitStopPickObjectEvent, "CommonAI.Zone.UnitStopPickObjectEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x811C);
  CL_FIELDS(t, StopReason);
}

CL_TYPE(UnitGotInstanceItemEvent, "CommonAI.Zone.UnitGotInstanceItemEvent", ObjectEvent,
        ActorMessage) {
  t.Attr<MessageTypeAttribute>(0x811D);
  CL_FIELDS(t, ItemObjectID);
}

CL_TYPE(UnitForceSyncPosEvent, "CommonAI.Zone.UnitForceSyncPosEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x811F);
  CL_FIELDS(t, X, Y, Direction, UnitMainState, UnitSubState);
}

CL_TYPE(ObjectForceSyncPosEvent, "CommonAI.Zone.ObjectForceSyncPosEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8120);
  CL_FIELDS(t, X, Y, Direction);
}

CL_TYPE(SpellLockTargetEvent, "CommonAI.Zone.SpellLockTargetEvent", ObjectEvent, PositionMessage) {
  t.Attr<MessageTypeAttribute>(0x8130);
  CL_FIELDS(t, target_obj_id, x, y);
}

CL_TYPE(SpellPauseEvent, "CommonAI.Zone.SpellPauseEvent", ObjectEvent) {
  t.Attr<MessageTypeAttribute>(0x8133);
  CL_FIELDS(t, pause);
}

// ---- Buffs ----

UnitLaunchBuffEvent::UnitLaunchBuffEvent(uint32_t unit_id, int32_t buffID, uint32_t senderID,
                                         int32_t timeMS, bool equip, uint8_t overlayLevel,
                                         uint32_t linkTargetID)
    : ObjectEvent(unit_id),
      buffTemplateID(buffID),
      buffTimeMS(timeMS),
      senderID(senderID),
      linkTargetID(linkTargetID) {
  IsEquip(equip);
  // Level 0 means no level: the flag is left alone and no level byte will be sent. A level of 3
  // sets the flag and adds one byte holding 3. The parameter hides the member of the same name,
  // hence this-> in the assignment.
  if (overlayLevel != 0) {
    IsOverlayLevel(true);
    this->overlayLevel = overlayLevel;
  }
}

void UnitLaunchBuffEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // The mask must precede the optional values, since the reader decides from it which of them
  // follow. A buff with equip false, time 5000 and level 0 is sent as object id, mask, template
  // id, sender and 5000; with equip true the time is dropped as well.
  output.PutU8(bitMask);
  output.PutS32(buffTemplateID);
  output.PutVU32(senderID);
  if (!IsEquip()) output.PutVS32(buffTimeMS);
  if (IsOverlayLevel()) output.PutU8(overlayLevel);
}

void UnitLaunchBuffEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  bitMask = input.GetU8();
  buffTemplateID = input.GetS32();
  senderID = input.GetVU32();
  // The tests work on the bitMask read just above, so it has to be stored first. A value that was
  // not sent leaves its member as it was before the read.
  if (!IsEquip()) buffTimeMS = input.GetVS32();
  if (IsOverlayLevel()) overlayLevel = input.GetU8();
}

void UnitStopBuffEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(buffTemplateID);
  output.PutVU32(senderID);
}

void UnitStopBuffEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  buffTemplateID = input.GetS32();
  senderID = input.GetVU32();
}

void UnitBuffAddLifeTimeEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(buffTemplateID);
  // The added time goes out as S32, whereas UnitLaunchBuffEvent sends its buffTimeMS as VS32; the
  // two forms cannot be swapped on one side only.
  output.PutS32(addTimeMS);
}

void UnitBuffAddLifeTimeEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  buffTemplateID = input.GetS32();
  addTimeMS = input.GetS32();
}

void UnitBuffResetLifeTimeEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(buffTemplateID);
}

void UnitBuffResetLifeTimeEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  buffTemplateID = input.GetS32();
}

// ---- Items ----

void UnitSyncInventoryItemEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(ItemTemplateID);
  // The template id keeps the S32 form used throughout these events, while slot index and count
  // use VS32.
  output.PutVS32(Index);
  output.PutVS32(Count);
}

void UnitSyncInventoryItemEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ItemTemplateID = input.GetS32();
  Index = input.GetVS32();
  Count = input.GetVS32();
}

void UnitUseItemEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutS32(ItemTemplateID);
}

void UnitUseItemEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ItemTemplateID = input.GetS32();
}

// ---- Time lines ----

bool UnitSyncMultiTimeLine::Update(std::span<const Ref<CommonLang::MultiTimeLine>> tlines) {
  // Brings the stored on/off states in line with tlines and returns whether they differed, so a
  // caller can tell if there is something new to send. With [true, false] stored and three lines
  // given as enabled, null, enabled, the list grows to [true, false, false], entry 2 turns true
  // and the result is true. The same call again returns false.
  const auto count = static_cast<int32_t>(tlines.size());
  if (timelines == nullptr) timelines = CommonLang::New<List<bool>>(count);
  bool changed = false;
  // Resizing works at the tail, so states at the indexes that remain are kept for the comparison
  // below. It must come before that loop, which indexes timelines up to count - 1.
  if (timelines->Count() != count) {
    if (timelines->Count() > count) {
      timelines->RemoveRange(count, timelines->Count() - count);
    } else {
      while (timelines->Count() < count) timelines->Add(false);
    }
    // A new length counts as a change even if the added lines are all disabled and the loop finds
    // no difference.
    changed = true;
  }
  // The loop does not stop at the first difference, because every entry has to be brought up to
  // date.
  for (int32_t i = count - 1; i >= 0; --i) {
    // A null line counts as disabled; the null test must come first, as it guards the Enable()
    // call.
    const bool enable = tlines[i] != nullptr && tlines[i]->Enable();
    if ((*timelines)[i] != enable) {
      timelines->Set(i, enable);
      changed = true;
    }
  }
  return changed;
}

void UnitSyncMultiTimeLine::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutList(timelines, [&](bool v) { output.PutBool(v); });
}

void UnitSyncMultiTimeLine::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  // The list read replaces the one held before, so states from an earlier read do not mix with the
  // new ones.
  timelines = input.GetList<bool>([&] { return input.GetBool(); });
}

// ---- Picking ----

void UnitStartPickObjectEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutVS32(PickTimeMS);
  // The picked object's id is sent as VU32, like object_id, while UnitGotInstanceItemEvent sends
  // its item's id as U32.
  output.PutVU32(PickObjectID);
  output.PutUTF(PickStatus);
}

void UnitStartPickObjectEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  PickTimeMS = input.GetVS32();
  PickObjectID = input.GetVU32();
  PickStatus = input.GetUTF();
}

void UnitStopPickObjectEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutUTF(StopReason);
}

void UnitStopPickObjectEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  StopReason = input.GetUTF();
}

void UnitGotInstanceItemEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutU32(ItemObjectID);
}

void UnitGotInstanceItemEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  ItemObjectID = input.GetU32();
}

// ---- Positions ----

void UnitForceSyncPosEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutF32(X);
  output.PutF32(Y);
  output.PutF32(Direction);
  // Both states are cut to one byte each on the wire, so a value above 255 would not survive the
  // trip.
  output.PutU8(UnitMainState);
  output.PutU8(UnitSubState);
}

void UnitForceSyncPosEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  X = input.GetF32();
  Y = input.GetF32();
  Direction = input.GetF32();
  UnitMainState = input.GetU8();
  UnitSubState = input.GetU8();
}

void ObjectForceSyncPosEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  output.PutF32(X);
  output.PutF32(Y);
  output.PutF32(Direction);
}

void ObjectForceSyncPosEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  X = input.GetF32();
  Y = input.GetF32();
  Direction = input.GetF32();
}

// ---- Spells ----

void SpellLockTargetEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // Only the target's id is sent. The x and y registered above stay on the sending side, and
  // ReadExternal leaves them untouched.
  output.PutVU32(target_obj_id);
}

void SpellLockTargetEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  target_obj_id = input.GetVU32();
}

void SpellPauseEvent::WriteExternal(IOutputStream& output) {
  output.PutVU32(object_id);
  // One event type covers both directions: the flag tells a pause from its end.
  output.PutBool(pause);
}

void SpellPauseEvent::ReadExternal(IInputStream& input) {
  object_id = input.GetVU32();
  pause = input.GetBool();
}

}  // namespace CommonAI::Zone
