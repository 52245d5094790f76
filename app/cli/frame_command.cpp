/*
 * Runs a small scene for a set number of frames and records what happens as trace lines with a
 * running digest. A probe in the scene starts worker jobs and a keyed repeating task and listens
 * for the events they lead to; all of them report into one FrameRunState owned by RunFrames.
 * Workers finish their sums at their own pace but wait at a gate before handing them over, so that
 * thread timing does not decide which frame sees the results. The state has to outlive the
 * runtime, which therefore sits in an inner block.
 */
#include "app/cli/frame_command.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

#include "app/cli/line_digest.h"
#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "frame/coroutine_mgr.h"
#include "frame/corouine_task.h"
#include "frame/frame_components.h"
#include "frame/game_event_manager.h"
#include "game_utils/loom.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// A power of two, exact in binary, so adding up frame times brings in no rounding and the task
// interval of 0.125 is exactly four steps.
constexpr float kFrameStep = 1.0f / 32;
constexpr int32_t kWorkers = 4;
constexpr const char* kProbeTag = "FrameProbe";
constexpr const char* kTaskKey = "FrameTick";
constexpr int32_t kTaskRuns = 6;
constexpr float kTaskInterval = 0.125f;  // four frames
// The error text in AwaitFrameWorkers repeats this limit as "30 s", so the two must change
// together.
constexpr auto kHandOffLimit = std::chrono::seconds(30);

// What the run shares with the probe and with the workers.
struct FrameRunState {
  FrameRunResult result;
  Engine::Runtime* runtime = nullptr;
  // Filled by the functions that the workers queue through Loom::QueueOnMainThread, not by the
  // jobs themselves.
  std::array<uint64_t, kWorkers> workerValue{};
  std::array<bool, kWorkers> workerArrived{};
  std::atomic<bool> handOffOpen{false};  // opened by the host between two frames
  std::atomic<int32_t> handed{0};        // results the workers have queued
  bool workersStarted = false;
  bool resultsReported = false;
  bool keyReleaseReported = false;

  void Trace(const std::string& what) {
    // Without a runtime the line is given frame 0. Numbers are padded to three digits, so frame 7
    // reads "f007".
    const int64_t frame = runtime != nullptr ? runtime->FrameCount() : 0;
    std::string line = fmt::format("f{:03} {}", frame, what);
    AddLineToDigest(result.digest, line);
    result.trace.push_back(std::move(line));
  }
};

// A worker's piece of work: a sum over its own range, the same on every run.
uint64_t FrameWorkerSum(int32_t index) {
  uint64_t sum = 0;
  const uint64_t first = static_cast<uint64_t>(index) * 100000;
  // Each term is (k * k) ^ (k >> 3), as * binds tighter than ^. Index 2 covers 200000 to 299999;
  // with four workers k stays below 400000, so the sum fits in 64 bits.
  for (uint64_t k = first; k < first + 100000; ++k) sum += k * k ^ (k >> 3);
  return sum;
}

CommonLang::Ref<CommonLang::Array<CommonLang::Dyn>> FrameEventArgs(
    std::initializer_list<CommonLang::Dyn> values) {
  return std::make_shared<CommonLang::Array<CommonLang::Dyn>>(values);
}

std::string FrameArgsText(const CommonLang::Ref<CommonLang::Array<CommonLang::Dyn>>& args) {
  std::string text;
  if (args == nullptr) return text;
  for (const CommonLang::Dyn& value : args->Span()) {
    if (!text.empty()) text += ' ';
    text += value.ToString().str();
  }
  return text;
}

// The scene's one game behaviour: it traces its life cycle, starts the
// workers and the keyed task, and listens on the bus.
// The run being made: a probe binds to it when it wakes.
FrameRunState* gFrameRunInMaking = nullptr;

class FrameProbe final : public Engine::Behaviour {
 protected:
  void Awake() override {
    // The component is created without arguments, so it takes the run from the global, which is
    // set only while the scene loads. This comes before the first Trace, which would otherwise go
    // through a null pointer.
    state = gFrameRunInMaking;
    Trace("probe Awake");
  }
  void OnEnable() override { Trace("probe OnEnable"); }
  void Start() override {
    Trace("probe Start");
    // Comes before StartWorkers, whose jobs hand their results over through Loom.
    Loom::Initialize();
    const auto heard = [this](const std::string& key,
                              const CommonLang::Ref<CommonLang::Array<CommonLang::Dyn>>& args) {
      ++state->result.eventsHeard;
      Trace(fmt::format("event {} [{}]", key, FrameArgsText(args)));
    };
    // Both events are registered before the workers and the task start, so that none is raised
    // unheard.
    GameEventManager::RegistEvent("WorkerResults", kProbeTag, heard);
    GameEventManager::RegistEvent("TaskTick", kProbeTag, heard);
    StartWorkers();
    auto task = CorouineTask::CreateTask(kTaskKey, kTaskRuns, kTaskInterval, [this](int32_t run) {
      ++state->result.taskRuns;
      Trace(fmt::format("task {} run {}", kTaskKey, run));
      GameEventManager::CallEvent("TaskTick", true, FrameEventArgs({run}));
    });
    task->Start();
  }
  void LateUpdate() override {
    // The results are counted elsewhere, so this looks again in every LateUpdate until all four
    // are in; the flag then keeps the event from being raised twice.
    if (!state->resultsReported && state->result.workerResults == kWorkers) {
      state->resultsReported = true;
      std::string values;
      for (const uint64_t v : state->workerValue) values += fmt::format(" {}", v);
      Trace("workers handed their results:" + values);
      GameEventManager::CallEvent(
          "WorkerResults", true,
          FrameEventArgs({CommonLang::Dyn(state->workerValue[0]), CommonLang::Dyn(state->workerValue[1]),
                          CommonLang::Dyn(state->workerValue[2]), CommonLang::Dyn(state->workerValue[3])}));
    }
    CoroutineMgr* routines = CoroutineMgr::Instance();
    // The last run and the release of the key are separate moments, so the key is polled once all
    // six runs are counted, and its release is traced a single time.
    if (!state->keyReleaseReported && state->result.taskRuns == kTaskRuns && routines != nullptr &&
        !routines->HasKey(kTaskKey)) {
      state->keyReleaseReported = true;
      Trace(fmt::format("task {} released its key", kTaskKey));
    }
  }
  void OnApplicationQuit() override { Trace("probe OnApplicationQuit"); }
  void OnDisable() override { Trace("probe OnDisable"); }
  void OnDestroy() override { Trace("probe OnDestroy"); }

 private:
  void Trace(const std::string& what) { state->Trace(what); }

  FrameRunState* state = nullptr;

  void StartWorkers() {
    state->workersStarted = true;
    for (int32_t i = 0; i < kWorkers; ++i) {
      // The jobs take the state pointer and not the probe, which may be destroyed while they still
      // run.
      FrameRunState* shared = state;
      Loom::RunAsync([shared, i] {
        const uint64_t value = FrameWorkerSum(i);
        // The sum is done by now, so only the handover waits. With the gate already open this
        // returns at once.
        shared->handOffOpen.wait(false);
        Loom::QueueOnMainThread([shared, i, value] {
          shared->workerValue[i] = value;
          // Makes each worker count once, so workerResults cannot pass the number of workers.
          if (!shared->workerArrived[i]) {
            shared->workerArrived[i] = true;
            ++shared->result.workerResults;
          }
        });
        // Raised only after the result is queued: when the host reads four, all four functions
        // have been queued.
        shared->handed.fetch_add(1);
      });
    }
    Trace(fmt::format("{} workers started", kWorkers));
  }
};

// The workers hand their results over only between two frames, and the
// host waits for them there, so the results always reach the same frame.
void AwaitFrameWorkers(FrameRunState& state) {
  // Until the probe has started its workers nothing will be handed over, and waiting would run
  // into the time limit.
  if (!state.workersStarted) return;
  // exchange returns the earlier value, so only the call that opens the gate wakes the waiting
  // workers.
  if (!state.handOffOpen.exchange(true)) state.handOffOpen.notify_all();
  const auto until = std::chrono::steady_clock::now() + kHandOffLimit;
  while (state.handed.load() < kWorkers) {
    if (std::chrono::steady_clock::now() > until)
      throw std::runtime_error("the workers did not hand their results within 30 s");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

}  // namespace

FrameRunResult RunFrames(const FrameCommandOptions& options) {
  if (options.frames < 1 || options.frames > kMaxFrameRunFrames)
    throw std::invalid_argument(
        fmt::format("--frames must be between 1 and {}", kMaxFrameRunFrames));
  FrameRunState state;
  state.result.digest = kLineDigestStart;
  Engine::LogCapture log;
  {
    Engine::Runtime runtime;
    // However the run ends, workers waiting at the gate go on before the
    // engine's pool is joined.
    struct GateOpener {
      FrameRunState& state;
      // The opener is declared after the runtime and so is destroyed before it, also when an
      // exception leaves the block.
      ~GateOpener() {
        state.handOffOpen.store(true);
        state.handOffOpen.notify_all();
      }
    } gateOpener{state};
    state.runtime = &runtime;
    RegisterFrameComponents(runtime.Registry());
    runtime.Registry().Register<FrameProbe, Engine::Behaviour>("FrameProbe", "Tolvane.FrameProbe");
    Engine::Scene launch{"Launch",
                         {[](Engine::Runtime& rt) {
                            // Both managers are created ahead of the probe, whose Start registers
                            // events and creates a keyed task.
                            Engine::Handle<Engine::SceneObject> root = rt.CreateObject("GameRoot");
                            root->AddComponent<GameEventManager>();
                            root->AddComponent<CoroutineMgr>();
                          },
                          [](Engine::Runtime& rt) {
                            rt.CreateObject("Probe")->AddComponent<FrameProbe>();
                          }}};
    state.Trace("load scene Launch");
    gFrameRunInMaking = &state;
    runtime.LoadScene(launch);
    gFrameRunInMaking = nullptr;
    for (int32_t frame = 0; frame < options.frames; ++frame) {
      AwaitFrameWorkers(state);
      runtime.Step(kFrameStep);
    }
    // In a run of one frame the loop waits only before its single step, so workers started during
    // that step are waited for here.
    AwaitFrameWorkers(state);
    state.Trace("quit");
    runtime.Quit();
    // One step beyond options.frames; what is traced in it still enters the digest.
    runtime.Step(kFrameStep);
    // Cleared before the runtime is destroyed, so lines traced during its teardown carry frame 0
    // and do not ask it for a count.
    state.runtime = nullptr;
  }
  // Counted after the inner block, so errors logged while the runtime shuts down are included.
  for (const Engine::LogEntry& entry : log.Entries())
    if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception)
      ++state.result.errors;
  // The result is a member of a local and not a local itself, so without std::move it would be
  // copied.
  return std::move(state.result);
}

int32_t RunFrameCommand(const FrameCommandOptions& options, CommandOutput& out) {
  const FrameRunResult r = RunFrames(options);
  nlohmann::json& json = out.Json();
  json["frames"] = options.frames;
  json["trace"] = r.trace;
  json["digest"] = DigestText(r.digest);
  json["worker_results"] = r.workerResults;
  json["task_runs"] = r.taskRuns;
  json["events_heard"] = r.eventsHeard;
  json["errors"] = r.errors;
  for (const std::string& line : r.trace) out.Line(line);
  out.Line(fmt::format("{} frames: {} worker results, {} task runs, {} events heard, {} errors",
                       options.frames, r.workerResults, r.taskRuns, r.eventsHeard, r.errors));
  out.Line(fmt::format("digest {}", DigestText(r.digest)));
  if (r.errors != 0) out.Fail(fmt::format("the engine log holds {} error(s)", r.errors));
  // The return value is the number of logged errors, 0 for a clean log.
  return r.errors;
}

}  // namespace tolvane
