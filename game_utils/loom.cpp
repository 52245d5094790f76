#include "game_utils/loom.h"

#include <chrono>
#include <exception>
#include <string>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

using Platform::Engine::Runtime;

// The dispatcher that was closed, kept so that a thread still holding its
// pointer meets a closed dispatcher instead of freed memory. In a process
// there is only ever one; tests let it go in ResetForTests.
std::shared_ptr<Platform::Engine::EngineObject> gLoomRetired;  // main thread only

// A reserved pool slot that the pool may drop unrun (when it goes away):
// the slot is then freed with the queued work.
class LoomPoolSlot {
 public:
  ~LoomPoolSlot() {
    if (mHeld.load()) Loom::numThreads.fetch_sub(1);
  }
  void Hold() noexcept { mHeld.store(true); }
  // Hands the slot over to the running work.
  void Release() noexcept { mHeld.store(false); }

 private:
  std::atomic<bool> mHeld{false};
};

void LoomReserveSlot() {
  for (;;) {
    int32_t running = Loom::numThreads.load();
    if (running < Loom::maxThreads.load()) {
      if (Loom::numThreads.compare_exchange_weak(running, running + 1)) return;
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

void Loom::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Loom, Platform::Engine::Behaviour>("Loom", "Loom");
}

void Loom::Initialize() {
  if (initialized.load()) return;
  if (!Runtime::IsRunning()) return;
  Runtime* engine = Runtime::Current();
  // The engine's objects belong to its main thread.
  if (engine == nullptr || !engine->IsMainThread()) return;
  initialized.store(true);
  if (engine->Registry().Of<Loom>() == nullptr) RegisterType(engine->Registry());
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      engine->CreateObject("Loom");
  object->SetPersistent(true);
  _current.store(object->AddComponent<Loom>().Get());
  _mainThread.store(std::this_thread::get_id());
}

Loom* Loom::Current() {
  Initialize();
  return _current.load();
}

void Loom::QueueOnMainThread(Action action, float time) {
  if (!action) throw CommonLang::ArgumentNullException("action");
  Loom* loom = Current();
  if (loom == nullptr) return;
  // Closing marks the dispatcher before it empties the lists under their
  // locks, so what is appended here is either dropped there or refused.
  if (time == 0) {
    std::lock_guard<std::mutex> lock(loom->mActionsLock);
    if (!loom->mClosed.load()) loom->_actions.push_back(std::move(action));
  } else {
    const float due = CurrentTime.load() + time;
    std::lock_guard<std::mutex> lock(loom->mDelayedLock);
    if (!loom->mClosed.load()) loom->_delayed.push_back(DelayedQueueItem{due, std::move(action)});
  }
}

void Loom::AddAct(std::shared_ptr<ActionRunner> runner) {
  if (runner == nullptr) throw CommonLang::ArgumentNullException("runner");
  {
    std::lock_guard<std::mutex> lock(mRunnerLock);
    if (!mClosed.load()) {
      _listActRunner.push_back(std::move(runner));
      return;
    }
  }
  runner->Cancel();
}

int32_t Loom::PendingRunnerCount() const {
  std::lock_guard<std::mutex> lock(mRunnerLock);
  return static_cast<int32_t>(_listActRunner.size());
}

bool Loom::IsMainThread() noexcept {
  return _mainThread.load() == std::this_thread::get_id();
}

std::thread::id Loom::RunAsync(Action action) {
  if (!action) throw CommonLang::ArgumentNullException("action");
  Initialize();
  Runtime* engine = Runtime::Current();
  if (engine == nullptr)
    throw CommonLang::InvalidOperationException("No engine runs, so there is no thread pool.");
  LoomReserveSlot();
  QueueReserved(*engine, std::move(action));
  return {};
}

void Loom::QueueReserved(Runtime& engine, Action action) {
  auto slot = std::make_shared<LoomPoolSlot>();
  slot->Hold();
  engine.Pool().Queue([slot, action = std::move(action)] {
    slot->Release();
    RunAction(action);
  });
}

bool Loom::TryRunAsync(Action action) {
  if (!action) throw CommonLang::ArgumentNullException("action");
  Initialize();
  Runtime* engine = Runtime::Current();
  if (engine == nullptr) return false;
  for (int32_t running = numThreads.load();;) {
    if (running >= maxThreads.load()) return false;
    if (numThreads.compare_exchange_weak(running, running + 1)) break;
  }
  QueueReserved(*engine, std::move(action));
  return true;
}

void Loom::RunAction(const Action& action) noexcept {
  try {
    action();
  } catch (...) {
    try {
      Platform::Engine::EngineLog::Error(
          CommonLang::ErrorTextWithCauses(std::current_exception()));
    } catch (...) {
      // Out of memory while logging: the failure is lost, the slot still frees.
    }
  }
  numThreads.fetch_sub(1);
}

void Loom::RunOrQueueOnMainThread(Action action) {
  if (!action) throw CommonLang::ArgumentNullException("action");
  if (IsMainThread()) {
    action();
    return;
  }
  QueueOnMainThread(std::move(action));
}

void Loom::RunTask(Action action) {
  if (!action) throw CommonLang::ArgumentNullException("action");
  if (IsMainThread()) {
    action();
    return;
  }
  Loom* loom = _current.load();
  if (loom == nullptr)
    throw CommonLang::InvalidOperationException(
        "No main-thread dispatcher is live to run the action.");
  auto runner = std::make_shared<ActionRunner>(std::move(action));
  loom->AddAct(runner);
  runner->Wait();
}

void Loom::ResetForTests() {
  _current.store(nullptr);
  gLoomRetired.reset();
  _mainThread.store(std::thread::id());
  initialized.store(false);
  CurrentTime.store(0);
  maxThreads.store(8);
}

void Loom::Awake() {
  SampleClock();
}

void Loom::Start() {
  SampleClock();
}

void Loom::Update() {
  SampleClock();
  const float now = CurrentTime.load();
  {
    std::lock_guard<std::mutex> lock(mActionsLock);
    _currentActions.clear();
    _currentActions.swap(_actions);  // both keep their capacity: nothing allocated
  }
  // Items are only appended meanwhile, so those queued while this update
  // runs stand behind the mark and wait for a later update.
  size_t delayedMark = 0;
  {
    std::lock_guard<std::mutex> lock(mDelayedLock);
    delayedMark = _delayed.size();
  }
  RunRunners();
  for (const Action& action : _currentActions) GameUtils::RunLoggingFailure(action);
  _currentActions.clear();

  {
    std::lock_guard<std::mutex> lock(mDelayedLock);
    _currentDelayed.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _delayed.size(); ++i) {
      if (i < delayedMark && _delayed[i].time <= now) {
        _currentDelayed.push_back(std::move(_delayed[i]));
      } else {
        if (kept != i) _delayed[kept] = std::move(_delayed[i]);
        ++kept;
      }
    }
    _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(kept), _delayed.end());
  }
  for (const DelayedQueueItem& item : _currentDelayed) GameUtils::RunLoggingFailure(item.action);
  _currentDelayed.clear();
}

void Loom::OnDisable() {
  if (_current.load() == this) Close();
}

void Loom::OnDestroy() {
  Close();
}

void Loom::SampleClock() {
  CurrentTime.store(GetSceneObject().GetRuntime().Time());
}

// Runners queued while the pass runs are run in it too.
void Loom::RunRunners() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mRunnerLock);
      if (_listActRunner.empty()) return;
      mTakenRunners.swap(_listActRunner);
    }
    for (const std::shared_ptr<ActionRunner>& runner : mTakenRunners) {
      // A runner's action may have closed the dispatcher: the rest are released.
      if (mClosed.load())
        runner->Cancel();
      else
        runner->Run();
    }
    mTakenRunners.clear();
  }
}

void Loom::Close() {
  Loom* self = this;
  if (_current.compare_exchange_strong(self, nullptr)) gLoomRetired = shared_from_this();
  mClosed.store(true);
  std::vector<std::shared_ptr<ActionRunner>> orphans;
  std::vector<Action> dropped;
  std::vector<DelayedQueueItem> droppedDelayed;
  {
    std::lock_guard<std::mutex> lock(mRunnerLock);
    orphans.swap(_listActRunner);
  }
  {
    std::lock_guard<std::mutex> lock(mActionsLock);
    dropped.swap(_actions);
  }
  {
    std::lock_guard<std::mutex> lock(mDelayedLock);
    droppedDelayed.swap(_delayed);
  }
  for (const std::shared_ptr<ActionRunner>& runner : orphans) runner->Cancel();
}
