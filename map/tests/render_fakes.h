#pragma once

// Recording fakes of the render thread's jobs, and waits with a generous
// timeout for what they record from the render thread.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "map/frame/map_render_interfaces.h"
#include "map_data/a_map_render_task.h"
#include "platform/engine/engine_log.h"

namespace MapRenderTesting {

using Platform::Engine::LogCapture;
using Platform::Engine::LogType;

inline constexpr auto kRenderWait = std::chrono::seconds(20);

inline int RenderErrorCount(const LogCapture& log) {
  int n = 0;
  for (const auto& e : log.Entries()) n += e.type == LogType::Error ? 1 : 0;
  return n;
}

inline bool RenderIdle(const AMapRenderTask& task) { return !task.IsLock() && task.IsFinished(); }

// Waits, polling each millisecond, until `done` holds; false after the
// generous timeout.
inline bool RenderWaitUntil(const std::function<bool()>& done) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > kRenderWait) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Counts named events from any thread; the test waits for counts.
class RenderSignal {
 public:
  void Add(const std::string& what) {
    {
      std::lock_guard<std::mutex> guard(mLock);
      mEvents.push_back(what);
    }
    mChanged.notify_all();
  }
  int Count(const std::string& what) const {
    std::lock_guard<std::mutex> guard(mLock);
    return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), what));
  }
  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mEvents;
  }
  // The events "name.step" of `name`, as their steps.
  std::vector<std::string> CallsOf(const std::string& name) const {
    std::vector<std::string> steps;
    for (const std::string& e : Events())
      if (e.rfind(name + ".", 0) == 0) steps.push_back(e.substr(name.size() + 1));
    return steps;
  }
  // Waits for `count` events `what`; false after the generous timeout.
  bool WaitFor(const std::string& what, int count) {
    std::unique_lock<std::mutex> guard(mLock);
    return mChanged.wait_for(guard, kRenderWait, [&] {
      return static_cast<int>(std::count(mEvents.begin(), mEvents.end(), what)) >= count;
    });
  }

 private:
  mutable std::mutex mLock;
  std::condition_variable mChanged;
  std::vector<std::string> mEvents;
};

// A view-sync job that records its calls; it may fail at one of them, and
// may run something inside its first call.
class RenderFakeSyncView final : public IMapRenderThreadSyncView {
 public:
  explicit RenderFakeSyncView(RenderSignal& signal, std::string name) : mSignal(signal), mName(std::move(name)) {}

  bool InterfaceIsDestroyed() const override { return destroyed; }
  void DoSyncMapViewAreaByThread() override { Note("view"); }
  void DoThreadSyncMapViewAreaFinished() override { Note("viewFinished"); }
  void DoSyncMapMoveAreaByThread() override { Note("move"); }
  void DoThreadSyncMapMoveAreaFinished() override { Note("moveFinished"); }

  std::vector<std::string> Calls() const { return mSignal.CallsOf(mName); }

  std::atomic<bool> destroyed{false};
  std::string failAt;
  std::function<void()> during;  // run once, inside the first call

 private:
  void Note(const char* step) {
    if (during) std::exchange(during, nullptr)();
    mSignal.Add(mName + "." + step);
    if (failAt == step) throw CommonLang::InvalidOperationException("sync failed");
  }
  RenderSignal& mSignal;
  std::string mName;
};

class RenderFakeCloud final : public IMapRenderThreadCloud {
 public:
  bool CloudInterfaceIsDestroyed() const override { return destroyed; }
  void DoRenderCloudByThread() override {
    ++renders;
    if (fail) throw CommonLang::InvalidOperationException("cloud failed");
  }
  bool destroyed = false;
  bool fail = false;
  int renders = 0;
};

class RenderFakeLights final : public IMapRenderThreadLights {
 public:
  RenderFakeLights(RenderSignal& signal, std::string name) : mSignal(signal), mName(std::move(name)) {}
  bool IsStart() const override { return started.load(); }
  void SetIsStart(bool start) override { started.store(start); }
  void DoThreadUpdate() override {
    mSignal.Add(mName + ".update");
    if (fail) throw CommonLang::InvalidOperationException("lights failed");
  }
  void DoThreadUpdateFinished() override { mSignal.Add(mName + ".finished"); }

  std::atomic<bool> started{true};
  std::atomic<bool> fail{false};

 private:
  RenderSignal& mSignal;
  std::string mName;
};

}  // namespace MapRenderTesting
