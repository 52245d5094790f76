#pragma once

// Reactor: the process's one network event loop. A single thread waits on
// an epoll set (level-triggered) and calls the handler registered for each
// ready descriptor; work posted from any thread runs on that thread too,
// woken through an eventfd, at once or once a delay has passed (on a
// monotonic clock). The thread starts on first use of Instance()
// and is stopped and joined at process exit.
//
// Registrations are keyed by an id that is never reused, not by the
// descriptor, so an event that was already fetched for a descriptor that
// has since been closed (and its number given to a new socket) finds
// nothing and is dropped. The reactor holds its handlers by shared_ptr
// while they are watched, so a handler is never freed while it can still
// be called.
//
// Internal to the network library; AsyncSocket is its public face.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/log/logger.h"

namespace CommonNetWork {

class ReactorHandler {
 public:
  virtual ~ReactorHandler() = default;
  // Runs on the reactor thread with the epoll event bits (0 for a call
  // posted through Reactor::Poke).
  virtual void HandleEvents(uint32_t events) = 0;
};

class Reactor {
 public:
  // The running reactor, started on the first call.
  static std::shared_ptr<Reactor> Instance();

  Reactor();
  ~Reactor();
  Reactor(const Reactor&) = delete;
  Reactor& operator=(const Reactor&) = delete;

  // A fresh registration id.
  uint64_t NewId() { return mNextId.fetch_add(1, std::memory_order_relaxed); }

  // Starts watching `fd` for `events` under `id`, or changes the events of
  // a watch already made (`modify`). Returns false with errno's value in
  // `error` when epoll refuses, or ESHUTDOWN once stopped.
  bool Watch(int fd, uint64_t id, uint32_t events, bool modify,
             const std::shared_ptr<ReactorHandler>& handler, int32_t& error);
  // Stops watching; returns the handler's reference so the caller can drop
  // it after leaving its own locks.
  std::shared_ptr<ReactorHandler> Unwatch(int fd, uint64_t id);

  // Runs `work` on the reactor thread soon. False (and `work` dropped)
  // once stopped.
  bool Post(std::function<void()> work);
  // Calls the handler's HandleEvents(0) on the reactor thread soon.
  bool Poke(const std::shared_ptr<ReactorHandler>& handler);
  // Runs `work` on the reactor thread once `delay` has passed. False (and
  // `work` dropped) once stopped.
  bool PostAfter(std::chrono::milliseconds delay, std::function<void()> work);

  bool InReactorThread() const { return std::this_thread::get_id() == mThreadId.load(); }
  bool Running() const { return !mStopping.load(); }

  // Ends the loop and joins the thread, then drops every watch and every
  // posted work unrun. Idempotent.
  void Stop();

 private:
  void Run();
  void Wake();
  void RunPosted();
  // Runs the delayed work that is due; returns the epoll wait until the
  // next (-1: none).
  int RunDue();

  int mEpoll = -1;
  int mWakeFd = -1;
  std::atomic<uint64_t> mNextId{1};
  std::atomic<bool> mStopping{false};
  std::atomic<std::thread::id> mThreadId{};
  std::mutex mLock;  // guards mHandlers, mPosted and mTimers
  std::unordered_map<uint64_t, std::shared_ptr<ReactorHandler>> mHandlers;
  std::vector<std::function<void()>> mPosted;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> mTimers;
  CommonLang::Ref<CommonLang::Logger> log;
  std::thread mThread;
};

}  // namespace CommonNetWork
