#pragma once

// Client and camera actions: each builds one client event (an arrow, a
// time-scale change, a pause, a camera order) and queues it on the zone,
// addressed to the player of `Sender`, or to everybody when `Sender`
// yields no unit. The zone itself changes nothing; only clients act on
// these events.
//
// AsEvent builds the event and has no other effect, so ClientActionQueue
// can bundle its members' events into one ClientEventQueue. An action
// whose position or unit yields nothing sends nothing.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/message_bases.h"
#include "zone/triggers/abstract_action.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitValue;
class PositionValue;
class IntegerValue;

class ClientAction : public AbstractAction {
  CL_REFLECT(ClientAction)

  // Who receives the event; no unit means everybody.
  CommonLang::Ref<UnitValue> Sender;

  // Builds the event and, when there is one, addresses and queues it.
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
  // The event for this run, or null for none; no other effect.
  virtual CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                               const EventArguments& args) = 0;

 protected:
  ClientAction();
};

// Bundles the events of its members, in list order, into one
// ClientEventQueue addressed by this action's Sender only. A bundle can
// carry at most ClientEventQueue::kMaxEvents events; more is refused with
// EventScriptException before anything is queued.
class ClientActionQueue : public ClientAction {
  CL_REFLECT(ClientActionQueue)
  ClientActionQueue();

  CommonLang::Ref<CommonLang::List<CommonLang::Ref<ClientAction>>> ActionQueue;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

// An arrow pointing the player at a place.
class ShowCheckPoint : public ClientAction {
  CL_REFLECT(ShowCheckPoint)
  ShowCheckPoint();

  CommonLang::Ref<PositionValue> Position;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class ChangeTimeScale : public ClientAction {
  CL_REFLECT(ChangeTimeScale)
  ChangeTimeScale() = default;

  float TimeScalePct = 100;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

// Seconds 0 pauses without a time limit.
class GamePause : public ClientAction {
  CL_REFLECT(GamePause)
  GamePause() = default;

  float Seconds = 0;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class GameResume : public ClientAction {
  CL_REFLECT(GameResume)
  GameResume() = default;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

// Position, then TotalTimeMS, are both evaluated.
class CameraHold : public ClientAction {
  CL_REFLECT(CameraHold)
  CameraHold();

  CommonLang::Ref<PositionValue> Position;
  CommonLang::Ref<IntegerValue> TotalTimeMS;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

// A move at a speed (time 0).
class CameraMoveTo : public ClientAction {
  CL_REFLECT(CameraMoveTo)
  CameraMoveTo();

  CommonLang::Ref<PositionValue> Position;
  float MoveSpeedSec = 1;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

// A move over a time (speed 0); Position, then TotalTimeMS, are both
// evaluated.
class CameraMoveToByTime : public ClientAction {
  CL_REFLECT(CameraMoveToByTime)
  CameraMoveToByTime();

  CommonLang::Ref<PositionValue> Position;
  CommonLang::Ref<IntegerValue> TotalTimeMS;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class CameraFocusUnit : public ClientAction {
  CL_REFLECT(CameraFocusUnit)
  CameraFocusUnit();

  CommonLang::Ref<UnitValue> Unit;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class CameraZoomTo : public ClientAction {
  CL_REFLECT(CameraZoomTo)
  CameraZoomTo() = default;

  float ZoomDistance = 10;
  float ZoomSpeedSec = 1;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class CameraRotateTo : public ClientAction {
  CL_REFLECT(CameraRotateTo)
  CameraRotateTo() = default;

  float RotateAngle = 10;
  float RotateSpeedSec = 1;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

class CameraReset : public ClientAction {
  CL_REFLECT(CameraReset)
  CameraReset() = default;

  CommonLang::Str ToString() const override;
  CommonLang::Ref<ClientEvent> AsEvent(EventTriggerAdapter& api,
                                       const EventArguments& args) override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
