#pragma once

// EventDispatch: the two one-way queues between a logic map and its scene
// map. B2M events wait for the late step, which hands them to the scene
// map's receiver; M2B events wait for the pre-step, which hands them to
// the logic. Each pass drains its queue until it is empty, so an event
// queued during a delivery, going the same way, joins the same pass.
// While paused (from construction until Start) nothing is queued or
// delivered. A receiver that throws is logged and the pass goes on.
//
// (The map-to-view queue of BaseMap is MapEventDispatch; this is the
// other one.)
//
// Threading: main thread only; the queues are not locked.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "map/logic_fifo.h"

class MapB2MBaseEvent;
class MapM2BBaseEvent;

class EventDispatch {
 public:
  using HandlerDispachSendMapEvent = std::function<void(const std::shared_ptr<MapB2MBaseEvent>&)>;
  using HandlerInvokeRecvMapEvent = std::function<void(const std::shared_ptr<MapM2BBaseEvent>&)>;

  EventDispatch(HandlerDispachSendMapEvent dispatchHandler,
                HandlerInvokeRecvMapEvent invokeHandler);
  EventDispatch(const EventDispatch&) = delete;
  EventDispatch& operator=(const EventDispatch&) = delete;

  // Queues a B2M event; dropped while paused.
  void SendMapEvent(std::shared_ptr<MapB2MBaseEvent> sendEvent);
  // Queues an M2B event; dropped while paused.
  void RecvMapEvent(std::shared_ptr<MapM2BBaseEvent> recvEvent);
  void Start() noexcept { isPause = false; }
  // Pauses and empties both queues.
  void Reset() noexcept;
  // Delivers the waiting M2B events, oldest first.
  void PerUpdate(int64_t time);
  // Delivers the waiting B2M events, oldest first.
  void LateUpdate(int64_t time);

  bool IsPause() const noexcept { return isPause; }
  size_t B2MCount() const noexcept { return allB2MEvents.Count(); }
  size_t M2BCount() const noexcept { return allM2BEvents.Count(); }

 private:
  LogicFifo<std::shared_ptr<MapB2MBaseEvent>> allB2MEvents;
  LogicFifo<std::shared_ptr<MapM2BBaseEvent>> allM2BEvents;
  HandlerDispachSendMapEvent dispatchHandler;
  HandlerInvokeRecvMapEvent invokeHandler;
  bool isPause = true;
};
