/*
 * Registers the client events with the binding layer under fixed message type ids and gives those
 * that have fields their wire bodies. No names or tags are written between the values, so a
 * ReadExternal has to take them in the order and with the widths that its WriteExternal used. The
 * bodies start straight with the event's own fields, because ClientEvent descends from Event and
 * not from ObjectEvent. ClientEventQueue differs from the rest in that its body holds further
 * events, behind a one-byte count.
 */
#include "zone/messages/client_events.h"

#include <string>

#include "base/binding/message_type_attribute.h"
#include "base/lang/exceptions.h"

namespace CommonAI::Zone {

using CommonLang::MessageTypeAttribute;
using CommonLang::New;

CL_TYPE(LookAtEvent, "CommonAI.Zone.LookAtEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8300);
  CL_FIELDS(t, target, x, y);
}
CL_TYPE(ChangeTimeScaleEvent, "CommonAI.Zone.ChangeTimeScaleEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8301);
  CL_FIELDS(t, TimeScalePct);
}
CL_TYPE(GamePauseEvent, "CommonAI.Zone.GamePauseEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8302);
  CL_FIELDS(t, Seconds);
}
// There are no fields to list: both stream methods are empty in the class, so the message type
// alone carries the order.
CL_TYPE(GameResumeEvent, "CommonAI.Zone.GameResumeEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8303);
}
CL_TYPE(CameraMoveToEvent, "CommonAI.Zone.CameraMoveToEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8304);
  CL_FIELDS(t, x, y, MoveSpeedSec, TimeMS);
}
CL_TYPE(CameraFocusUnitEvent, "CommonAI.Zone.CameraFocusUnitEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8305);
  CL_FIELDS(t, ObjectID);
}
CL_TYPE(CameraZoomToEvent, "CommonAI.Zone.CameraZoomToEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8306);
  CL_FIELDS(t, ZoomDistance, ZoomSpeedSec);
}
CL_TYPE(CameraRotateToEvent, "CommonAI.Zone.CameraRotateToEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8307);
  CL_FIELDS(t, RotateAngle, RotateSpeedSec);
}
CL_TYPE(CameraResetEvent, "CommonAI.Zone.CameraResetEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8308);
}
// A queue is itself a ClientEvent, so a list may hold another queue; kMaxEvents then limits each
// list separately.
CL_TYPE(ClientEventQueue, "CommonAI.Zone.ClientEventQueue", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x8309);
  CL_FIELDS(t, EventQueue);
}
CL_TYPE(CameraHoldEvent, "CommonAI.Zone.CameraHoldEvent", ClientEvent) {
  t.Attr<MessageTypeAttribute>(0x830B);
  CL_FIELDS(t, x, y, TimeMS);
}

// The name and both coordinates are written whichever way the event aims, so the layout stays the
// same and the reader needs no flag to choose between them.
void LookAtEvent::WriteExternal(IOutputStream& output) {
  output.PutUTF(target);
  output.PutF32(x);
  output.PutF32(y);
}

void LookAtEvent::ReadExternal(IInputStream& input) {
  target = input.GetUTF();
  x = input.GetF32();
  y = input.GetF32();
}

void ChangeTimeScaleEvent::WriteExternal(IOutputStream& output) { output.PutF32(TimeScalePct); }
void ChangeTimeScaleEvent::ReadExternal(IInputStream& input) { TimeScalePct = input.GetF32(); }

void GamePauseEvent::WriteExternal(IOutputStream& output) { output.PutF32(Seconds); }
void GamePauseEvent::ReadExternal(IInputStream& input) { Seconds = input.GetF32(); }

void CameraMoveToEvent::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
  output.PutF32(MoveSpeedSec);
  output.PutS32(TimeMS);
}

void CameraMoveToEvent::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
  MoveSpeedSec = input.GetF32();
  TimeMS = input.GetS32();
}

// ObjectID names the unit to focus on and uses the U32 form, unlike the VU32 object_id that leads
// an object event. Both sides must change together if that form changes.
void CameraFocusUnitEvent::WriteExternal(IOutputStream& output) { output.PutU32(ObjectID); }
void CameraFocusUnitEvent::ReadExternal(IInputStream& input) { ObjectID = input.GetU32(); }

void CameraZoomToEvent::WriteExternal(IOutputStream& output) {
  output.PutF32(ZoomDistance);
  output.PutF32(ZoomSpeedSec);
}

void CameraZoomToEvent::ReadExternal(IInputStream& input) {
  ZoomDistance = input.GetF32();
  ZoomSpeedSec = input.GetF32();
}

void CameraRotateToEvent::WriteExternal(IOutputStream& output) {
  output.PutF32(RotateAngle);
  output.PutF32(RotateSpeedSec);
}

void CameraRotateToEvent::ReadExternal(IInputStream& input) {
  RotateAngle = input.GetF32();
  RotateSpeedSec = input.GetF32();
}

// ---- ClientEventQueue ----

ClientEventQueue::ClientEventQueue() : EventQueue(New<List<Ref<ClientEvent>>>()) {}

void ClientEventQueue::WriteExternal(IOutputStream& output) {
  const int32_t count = EventQueue != nullptr ? EventQueue->Count() : 0;
  // A count cut to one byte would leave the reader short of events and
  // misframe everything after them.
  if (count > kMaxEvents)
    throw CommonLang::IOException("ClientEventQueue overflow : " + std::to_string(count) + " > " +
                                  std::to_string(kMaxEvents));
  // The cast loses nothing after the check above: 255 still fits in the byte, while 256 would have
  // become 0.
  output.PutU8(static_cast<uint8_t>(count));
  for (int32_t i = 0; i < count; ++i) output.PutExt((*EventQueue)[i]);
}

void ClientEventQueue::ReadExternal(IInputStream& input) {
  // A single byte yields 0 to 255, so the reader needs no limit check of its own.
  const int32_t count = input.GetU8();
  // The constructor already makes a list, so this matters only when EventQueue was set to null
  // afterwards.
  if (EventQueue == nullptr) EventQueue = New<List<Ref<ClientEvent>>>(count);
  // Each record is taken from the stream before its class is tested, so a foreign one costs an
  // empty slot but the following events are still read from the right place.
  for (int32_t i = 0; i < count; ++i)
    EventQueue->Add(std::dynamic_pointer_cast<ClientEvent>(input.GetExtAny()));
}

void CameraHoldEvent::WriteExternal(IOutputStream& output) {
  output.PutF32(x);
  output.PutF32(y);
  output.PutS32(TimeMS);
}

void CameraHoldEvent::ReadExternal(IInputStream& input) {
  x = input.GetF32();
  y = input.GetF32();
  TimeMS = input.GetS32();
}

}  // namespace CommonAI::Zone
