/*
 * Keeps the pending named calls in one list that Invoke fills, the cancels thin out and Tick
 * empties as calls fall due. The constructor hooks Tick into the runtime's frame tickers, so
 * nothing here runs by itself. Invokes, Cancel and Pending are static fronts that find the current
 * runtime's service and forward to it.
 */
#include "platform/engine/delayed_invoke.h"

#include <algorithm>
#include <utility>

#include "platform/engine/component.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

namespace {

int32_t DelayedInvokeOwnerId(const Behaviour& owner) noexcept {
  return owner.GetInstanceID();
}

}  // namespace

DelayedInvoke::DelayedInvoke(Runtime& runtime) : mRuntime(runtime) {
  // The runtime clears its tickers before its services, so the ticker is
  // never removed here.
  mRuntime.AddFrameTicker([this] { Tick(); });
}

void DelayedInvoke::Invoke(const Behaviour& owner, std::string name, float delay,
                           Operation operation) {
  Call call;
  call.owner = HandleOf(const_cast<EngineObject*>(static_cast<const EngineObject*>(&owner)));
  call.name = std::move(name);
  // A delay that is negative, zero or NaN fails the test and counts as 0. At time 2.0, a delay of
  // 0.5 is due at 2.5 and a delay of -1 at 2.0.
  call.due = mRuntime.Time() + (delay > 0 ? delay : 0.0f);
  // The number is unique within this service, so Tick can find a call by it and break ties of due
  // time.
  call.order = mNextOrder++;
  call.operation = std::move(operation);
  mCalls.push_back(std::move(call));
}

void DelayedInvoke::CancelInvoke(const Behaviour& owner, std::string_view name) {
  const int32_t id = DelayedInvokeOwnerId(owner);
  // Compares ids instead of live objects, since a handle keeps its id after its object is
  // destroyed.
  std::erase_if(mCalls, [&](const Call& c) { return c.owner.InstanceId() == id && c.name == name; });
}

void DelayedInvoke::CancelInvoke(const Behaviour& owner) {
  const int32_t id = DelayedInvokeOwnerId(owner);
  std::erase_if(mCalls, [&](const Call& c) { return c.owner.InstanceId() == id; });
}

bool DelayedInvoke::IsInvoking(const Behaviour& owner, std::string_view name) const {
  const int32_t id = DelayedInvokeOwnerId(owner);
  return std::any_of(mCalls.begin(), mCalls.end(), [&](const Call& c) {
    return c.owner.InstanceId() == id && c.name == name;
  });
}

bool DelayedInvoke::IsInvoking(const Behaviour& owner) const {
  const int32_t id = DelayedInvokeOwnerId(owner);
  return std::any_of(mCalls.begin(), mCalls.end(),
                     [&](const Call& c) { return c.owner.InstanceId() == id; });
}

void DelayedInvoke::Tick() {
  const float now = mRuntime.Time();
  // The due calls by their orders: an operation may ask or cancel calls,
  // so each one is looked up again right before it runs.
  std::vector<std::pair<float, int64_t>> due;
  for (const Call& call : mCalls)
    if (call.due <= now) due.emplace_back(call.due, call.order);
  // Pairs compare by due time, then by order: (2.0, 5), (1.5, 7), (1.5, 6) run as 6, 7, 5.
  std::stable_sort(due.begin(), due.end());
  for (const auto& [time, order] : due) {
    const auto it = std::find_if(mCalls.begin(), mCalls.end(),
                                 [order = order](const Call& c) { return c.order == order; });
    if (it == mCalls.end()) continue;  // cancelled meanwhile
    // Taken out of the list before it runs, because the operation may grow or shrink mCalls and
    // leave the iterator dangling. It also means a running call no longer counts as pending and
    // may ask for itself again under the same name.
    Call call = std::move(*it);
    mCalls.erase(it);
    // An empty operation is dropped here, as calling an empty std::function would throw.
    if (call.owner.Get() == nullptr || !call.operation) continue;
    try {
      call.operation();
    } catch (...) {
      EngineLog::CurrentException("DelayedInvoke");
    }
  }
  // Calls of destroyed owners go unrun.
  std::erase_if(mCalls, [](const Call& c) { return c.owner.Get() == nullptr; });
}

void DelayedInvoke::Invokes(const Behaviour& owner, std::string name, float delay,
                            Operation operation) {
  if (Runtime* runtime = Runtime::Current())
    runtime->Service<DelayedInvoke>().Invoke(owner, std::move(name), delay, std::move(operation));
}

void DelayedInvoke::Cancel(const Behaviour& owner, std::string_view name) {
  if (Runtime* runtime = Runtime::Current()) runtime->Service<DelayedInvoke>().CancelInvoke(owner, name);
}

bool DelayedInvoke::Pending(const Behaviour& owner, std::string_view name) {
  Runtime* runtime = Runtime::Current();
  return runtime != nullptr && runtime->Service<DelayedInvoke>().IsInvoking(owner, name);
}

}  // namespace Platform::Engine
