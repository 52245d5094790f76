#pragma once

// DelayedInvoke: the runtime's service (Runtime::Service) that calls an
// operation of a behaviour by name after a delay of game time, as the
// engine's named invoke does: Invoke(owner, "OnCameraMoved", 0.05, op),
// CancelInvoke(owner, "OnCameraMoved"), IsInvoking(owner, name).
//
// A call is due once Runtime::Time() has reached the time it was asked
// at plus its delay (a delay of 0 or less: the next check). Due calls run
// once a frame, after LateUpdate (from the service's frame ticker), in
// the order of their due times, calls due at the same time in the order
// asked. A call asked while the due calls run waits for the next frame. A
// call whose owner is destroyed by then is dropped unrun; a disabled owner
// is still called. An exception from an operation is written to the
// engine log (stack trace "DelayedInvoke") and the other calls go on.
//
// The Invokes/CancelInvoke/IsInvoking helpers reach the current runtime's
// service; without a runtime they do nothing and report false.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {

class Behaviour;
class Runtime;

class DelayedInvoke {
 public:
  using Operation = std::function<void()>;

  explicit DelayedInvoke(Runtime& runtime);
  DelayedInvoke(const DelayedInvoke&) = delete;
  DelayedInvoke& operator=(const DelayedInvoke&) = delete;

  // Asks for `operation` of `owner`, under `name`, `delay` seconds from
  // now. A name may be pending more than once.
  void Invoke(const Behaviour& owner, std::string name, float delay, Operation operation);
  // Drops every pending call of `owner` named `name`.
  void CancelInvoke(const Behaviour& owner, std::string_view name);
  // Drops every pending call of `owner`.
  void CancelInvoke(const Behaviour& owner);
  // Returns true iff a call of `owner` named `name` is pending.
  bool IsInvoking(const Behaviour& owner, std::string_view name) const;
  // Returns true iff any call of `owner` is pending.
  bool IsInvoking(const Behaviour& owner) const;
  // Calls pending, over every owner.
  int32_t PendingCount() const noexcept { return static_cast<int32_t>(mCalls.size()); }

  // The current runtime's service; see the top comment.
  static void Invokes(const Behaviour& owner, std::string name, float delay, Operation operation);
  static void Cancel(const Behaviour& owner, std::string_view name);
  static bool Pending(const Behaviour& owner, std::string_view name);

 private:
  struct Call {
    Handle<EngineObject> owner;
    std::string name;
    float due = 0;
    int64_t order = 0;
    Operation operation;
  };

  void Tick();

  Runtime& mRuntime;
  std::vector<Call> mCalls;  // the order asked
  int64_t mNextOrder = 1;
};

}  // namespace Platform::Engine
