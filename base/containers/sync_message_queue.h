#pragma once

// SyncMessageQueue<T>: hands items from any thread to the thread that owns
// a zone or a battle. The owner drains it when it chooses
// (ProcessMessages), or a listener receives every item on the thread that
// queues it (Enqueue drains into the listener before returning).
//
// Threading: every member may be called from any thread. The queue's own
// lock guards only the items and the listener; it is never held while a
// callback runs, so a callback may queue into the same queue. With a
// listener and several producers, the listener may run on several threads
// at once and items of different producers may arrive in either order.
// Delivery: each item is taken once and given to exactly one callback,
// oldest first. A callback that throws has already taken its item (it is
// not delivered again); the items behind it stay queued and the error goes
// on to the caller.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace CommonLang {

template <class T>
class SyncMessageQueue {
 public:
  using Action = std::function<void(const T&)>;

  SyncMessageQueue() = default;
  SyncMessageQueue(const SyncMessageQueue&) = delete;
  SyncMessageQueue& operator=(const SyncMessageQueue&) = delete;

  // Returns the number of queued items at the moment of the call.
  int32_t Count() const {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int32_t>(adding.size());
  }

  // Returns a copy of the listener (empty when none is set).
  Action Listener() const {
    std::lock_guard<std::mutex> lock(mLock);
    return listenerAction;
  }

  // Replaces the listener; an empty one removes it. Items already queued
  // wait for the next Enqueue.
  void SetListener(Action listener) {
    Action old;
    {
      std::lock_guard<std::mutex> lock(mLock);
      old = std::exchange(listenerAction, std::move(listener));
    }
    // `old` (and whatever it captured) is released outside the lock.
  }

  // Queues `item`; when a listener is set, drains the queue into it on the
  // calling thread before returning. The listener is read once per call.
  void Enqueue(T item) {
    Action listener;
    {
      std::lock_guard<std::mutex> lock(mLock);
      adding.push_back(std::move(item));
      if (listenerAction) listener = listenerAction;
    }
    if (listener) Drain(listener);
  }

  // Drains the queue into `action`; does not touch it when the queue is
  // empty.
  template <class F>
  void ProcessMessages(F&& action) {
    Drain(action);
  }

  // Drops every queued item; no callback runs.
  void Clear() {
    std::deque<T> dropped;
    {
      std::lock_guard<std::mutex> lock(mLock);
      dropped.swap(adding);
    }
    // Items are destroyed outside the lock, so their destructors may queue.
  }

 private:
  std::optional<T> Take() {
    std::lock_guard<std::mutex> lock(mLock);
    if (adding.empty()) return std::nullopt;
    std::optional<T> item(std::move(adding.front()));
    adding.pop_front();
    return item;
  }

  template <class F>
  void Drain(F& action) {
    for (std::optional<T> item = Take(); item.has_value(); item = Take()) action(*item);
  }

  mutable std::mutex mLock;
  std::deque<T> adding;
  Action listenerAction;
};

}  // namespace CommonLang
