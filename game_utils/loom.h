#pragma once

// Loom: the main-thread dispatcher. Other threads hand work to the engine's
// main thread through it (QueueOnMainThread, RunTask), and main-thread code
// pushes work onto the engine's thread pool (RunAsync). It is one component
// on a persistent object "Loom", made by Initialize on the main thread while
// the engine runs; its Update runs, every frame and in this order: the
// runners of RunTask, the actions queued for now, the delayed actions now
// due. Each action runs in its own guard: a failure is logged through
// Fun::LogErr and the rest of the frame's work still runs.
//
// Due times are on CurrentTime, the engine's scaled clock as sampled when
// the component is made, when it starts and at the start of each Update. A
// delayed action runs on the first Update whose start clock has reached
// its due time, counted from CurrentTime as it stood when it was queued.
//
// Lifecycle: once the component is disabled while it is the dispatcher, or
// destroyed, it is closed for good: what was queued and not yet run is
// dropped, workers blocked in RunTask are released with an error, and
// nothing makes a new dispatcher (later queueing drops its actions, RunTask
// from a worker fails at once). The closed dispatcher's memory is kept for
// the process, so a thread that read its pointer just before meets a
// closed dispatcher, never freed memory.
//
// Threading: the statics may be called from any thread unless noted; the
// three queues each have their own lock, never two held at once, and no
// lock is held while an action runs. A worker blocked in RunTask waits for
// the main thread, so main-thread code must not wait for that worker.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "game_utils/action_runner.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace Platform::Engine {
class Runtime;
}

class Loom final : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  // An action waiting for its due time on the CurrentTime clock. Callables
  // have no equality, so neither do items; Update takes all due items out in
  // one pass, which leaves the list as taking out each equal item would.
  struct DelayedQueueItem {
    float time = 0;
    Action action;
  };

  // The bound on pool actions started through RunAsync and not finished.
  static inline constinit std::atomic<int32_t> maxThreads{8};
  // Pool actions of RunAsync queued or running.
  static inline constinit std::atomic<int32_t> numThreads{0};
  // Seconds on the engine's scaled clock; 0 before the first sample.
  static inline constinit std::atomic<float> CurrentTime{0};

  // Registers the component type, short and full name "Loom".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Makes the dispatcher, once per process, when called on the main thread
  // of a running engine (registering the type when the engine lacks it);
  // otherwise, and on later calls, does nothing.
  static void Initialize();
  // Calls Initialize, then returns the dispatcher; null before it exists
  // and once it is closed. The pointer is for the main thread.
  static Loom* Current();

  // Queues `action` for the dispatcher's next Update: with `time` exactly 0
  // among the actions for now, otherwise (negative too) as delayed by
  // `time` seconds. Never runs it at once. Without a live dispatcher the
  // action is dropped. Throws CommonLang::ArgumentNullException for an
  // empty action.
  static void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0); }
  static void QueueOnMainThread(Action action, float time);
  // Runs `action` at once when called on the main thread, else queues it
  // as QueueOnMainThread(action) does.
  static void RunOrQueueOnMainThread(Action action);

  // Appends `runner` for the next runner pass; a closed dispatcher cancels
  // it at once. Throws CommonLang::ArgumentNullException for null.
  void AddAct(std::shared_ptr<ActionRunner> runner);
  // The runners waiting for the next pass.
  int32_t PendingRunnerCount() const;

  // True iff called on the thread that made the dispatcher.
  static bool IsMainThread() noexcept;

  // Starts `action` on the engine's thread pool once fewer than maxThreads
  // such actions are under way (its slot is reserved, polling every 1 ms
  // while full; the main thread stalls meanwhile). A failure of the action
  // goes to the engine's error log; its slot frees however it ends, also
  // when the pool drops it unrun. Always returns the id of no thread.
  // Throws CommonLang::ArgumentNullException for an empty action and
  // CommonLang::InvalidOperationException when no engine exists.
  // REQUIRES: the engine outlives the call.
  static std::thread::id RunAsync(Action action);
  // RunAsync without the wait: false, with nothing started, when no engine
  // runs or every slot is taken, so a caller that must not stall (a map
  // decode under verification runs holding every slot) does the work itself.
  // Throws CommonLang::ArgumentNullException for an empty action.
  static bool TryRunAsync(Action action);

  // On the main thread: runs `action` at once, unguarded. On another
  // thread: hands it to the dispatcher and blocks until the main thread has
  // run it (a failure is logged there, not rethrown here). Throws
  // CommonLang::InvalidOperationException, with nothing queued, when no
  // dispatcher is live, and when the dispatcher closes before running it;
  // CommonLang::ArgumentNullException for an empty action.
  static void RunTask(Action action);

  // Forgets the dispatcher and restores the start-up values, so that the
  // next Initialize makes a new one. For test programs, which make a new
  // engine per test. REQUIRES: main thread; no dispatcher in use (its
  // engine is gone, or it was closed).
  static void ResetForTests();

 private:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The pool's entry point for RunAsync: runs the action, logs a failure,
  // frees the slot.
  static void RunAction(const Action& action) noexcept;
  // Queues `action` on a slot already counted in numThreads.
  static void QueueReserved(Platform::Engine::Runtime& engine, Action action);
  void SampleClock();
  void RunRunners();
  void Close();

  static inline constinit std::atomic<Loom*> _current{nullptr};
  static inline std::atomic<std::thread::id> _mainThread{};
  static inline constinit std::atomic<bool> initialized{false};

  std::mutex mActionsLock;
  std::vector<Action> _actions;
  std::vector<Action> _currentActions;

  std::mutex mDelayedLock;
  std::vector<DelayedQueueItem> _delayed;
  std::vector<DelayedQueueItem> _currentDelayed;

  mutable std::mutex mRunnerLock;
  std::vector<std::shared_ptr<ActionRunner>> _listActRunner;
  std::vector<std::shared_ptr<ActionRunner>> mTakenRunners;  // the running pass
  std::atomic<bool> mClosed{false};
};
