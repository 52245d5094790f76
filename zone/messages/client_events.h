#pragma once

// Client events: presentation orders for the client (camera moves, a
// time-scale change, a pause), produced by the scene's event scripts. None
// carries an object id. ClientEventQueue plays a list of them one after
// the other.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::List;

// Points the camera at a named target (`target` set, `x` and `y` 0) or at
// a point (`target` empty).
class LookAtEvent : public ClientEvent {
  CL_REFLECT(LookAtEvent)
  LookAtEvent() = default;
  LookAtEvent(Str target_, float x_, float y_) : target(std::move(target_)), x(x_), y(y_) {}

  Str target;
  float x = 0;
  float y = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class ChangeTimeScaleEvent : public ClientEvent {
  CL_REFLECT(ChangeTimeScaleEvent)
  ChangeTimeScaleEvent() = default;
  explicit ChangeTimeScaleEvent(float pct) : TimeScalePct(pct) {}

  float TimeScalePct = 100;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class GamePauseEvent : public ClientEvent {
  CL_REFLECT(GamePauseEvent)
  GamePauseEvent() = default;
  explicit GamePauseEvent(float sec) : Seconds(sec) {}

  float Seconds = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class GameResumeEvent : public ClientEvent {
  CL_REFLECT(GameResumeEvent)
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

class CameraMoveToEvent : public ClientEvent {
  CL_REFLECT(CameraMoveToEvent)
  CameraMoveToEvent() = default;
  CameraMoveToEvent(float x_, float y_, float speed, int32_t timeMS)
      : x(x_), y(y_), MoveSpeedSec(speed), TimeMS(timeMS) {}

  float x = 0;
  float y = 0;
  float MoveSpeedSec = 1;
  int32_t TimeMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CameraFocusUnitEvent : public ClientEvent {
  CL_REFLECT(CameraFocusUnitEvent)
  CameraFocusUnitEvent() = default;
  explicit CameraFocusUnitEvent(uint32_t oid) : ObjectID(oid) {}

  uint32_t ObjectID = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CameraZoomToEvent : public ClientEvent {
  CL_REFLECT(CameraZoomToEvent)
  CameraZoomToEvent() = default;
  CameraZoomToEvent(float distance, float speed) : ZoomDistance(distance), ZoomSpeedSec(speed) {}

  float ZoomDistance = 10;
  float ZoomSpeedSec = 1;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CameraRotateToEvent : public ClientEvent {
  CL_REFLECT(CameraRotateToEvent)
  CameraRotateToEvent() = default;
  CameraRotateToEvent(float angle, float speed) : RotateAngle(angle), RotateSpeedSec(speed) {}

  float RotateAngle = 10;
  float RotateSpeedSec = 1;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

class CameraResetEvent : public ClientEvent {
  CL_REFLECT(CameraResetEvent)
  void WriteExternal(IOutputStream&) override {}
  void ReadExternal(IInputStream&) override {}
};

// Client events played in list order. The count travels as one byte.
class ClientEventQueue : public ClientEvent {
  CL_REFLECT(ClientEventQueue)
  // The most events one queue can carry.
  static constexpr int32_t kMaxEvents = 255;

  ClientEventQueue();

  Ref<List<Ref<ClientEvent>>> EventQueue;

  // Throws IOException, before writing anything, when the queue holds more
  // than kMaxEvents events; none EventQueue is written as no events.
  void WriteExternal(IOutputStream& output) override;
  // Appends to EventQueue; a record of a class that is not a ClientEvent is
  // appended as none.
  void ReadExternal(IInputStream& input) override;
};

class CameraHoldEvent : public ClientEvent {
  CL_REFLECT(CameraHoldEvent)
  CameraHoldEvent() = default;
  CameraHoldEvent(float x_, float y_, int32_t timeMS) : x(x_), y(y_), TimeMS(timeMS) {}

  float x = 0;
  float y = 0;
  int32_t TimeMS = 0;

  void WriteExternal(IOutputStream& output) override;
  void ReadExternal(IInputStream& input) override;
};

}  // namespace CommonAI::Zone
