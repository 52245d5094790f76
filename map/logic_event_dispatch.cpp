/*
 * Queues events while running and hands them over in two passes of a frame: M2B events in
 * PerUpdate, B2M events in LateUpdate. Both passes share one drain helper and the one pause flag.
 * An event leaves its queue before its handler runs, so it is tried once, even when the handler
 * throws.
 */
#include "map/logic_event_dispatch.h"

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "game_utils/fun.h"
#include "map/map_logic_events.h"

namespace {

// Hands every queued event to `handler` until the queue is empty; a
// handler that throws is logged and the drain goes on.
template <class E, class H>
void LogicDispatchDrain(LogicFifo<std::shared_ptr<E>>& queue, const H& handler,
                        std::string_view what) {
  // The event is moved out before the call, so a handler may queue more or call Reset without
  // disturbing the one it is reading.
  while (std::optional<std::shared_ptr<E>> event = queue.TryDequeue()) {
    // Null events, and events without a handler to take them, are consumed here rather than kept.
    if (*event == nullptr || !handler) continue;
    try {
      handler(*event);
    } catch (const std::exception& e) {
      Fun::LogErr(what, e.what());
    }
  }
}

}  // namespace

EventDispatch::EventDispatch(HandlerDispachSendMapEvent dispatchHandler,
                             HandlerInvokeRecvMapEvent invokeHandler)
    : dispatchHandler(std::move(dispatchHandler)), invokeHandler(std::move(invokeHandler)) {}

void EventDispatch::SendMapEvent(std::shared_ptr<MapB2MBaseEvent> sendEvent) {
  if (!isPause) allB2MEvents.Enqueue(std::move(sendEvent));
}

void EventDispatch::RecvMapEvent(std::shared_ptr<MapM2BBaseEvent> recvEvent) {
  if (!isPause) allM2BEvents.Enqueue(std::move(recvEvent));
}

void EventDispatch::Reset() noexcept {
  isPause = true;
  allB2MEvents.Clear();
  allM2BEvents.Clear();
}

void EventDispatch::PerUpdate(int64_t /*time*/) {
  if (!isPause) LogicDispatchDrain(allM2BEvents, invokeHandler, "EventDispatch PerUpdate:");
}

void EventDispatch::LateUpdate(int64_t /*time*/) {
  if (!isPause) LogicDispatchDrain(allB2MEvents, dispatchHandler, "EventDispatch LateUpdate:");
}
