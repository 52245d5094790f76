/*
 * Runs the map module headless for a set number of frames and records what it does as text lines,
 * with a digest over them to compare runs by. The module is given home and stage maps wrapped in
 * forwarding classes, which add lines to one shared MapFrameTrace and call the real map.
 * RunMapFrame checks the options and installs the surroundings; inside them MapFrameRunIn boots,
 * enters both maps, steps the game and destroys the objects. RunMapFrameCommand reports the result
 * and can run everything a second time to compare digests.
 */
#include "app/cli/map_frame_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/cli/line_digest.h"
#include "app/cli/map_command.h"
#include "app/cli/map_frame_run.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_other_home_scene_map.h"
#include "map/ports/i_scene_map_factory.h"
#include "map/ports/i_stage_scene_map.h"
#include "frame/game_app.h"
#include "game_utils/ports/data_tools.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_thread.h"
#include "map_data/map_find_route_thread.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// One trace serves a run. The wrappers, the step callbacks and the time hooks keep references or
// pointers to it, so it must stay in place and outlive their use. It writes straight into the
// caller's result.
struct MapFrameTrace {
  MapFrameRunResult& result;
  const Engine::Runtime* runtime = nullptr;

  // While the maps load (on the loader's threads, a frame sooner or later)
  // lines are stamped "boot"; then with their frame.
  bool booted = false;

  void Add(const std::string& text) {
    // Frame 37 gives "f0037 text", and a number above 9999 takes more digits. Load lines carry no
    // frame because the frame they finish in can vary, and the digest covers them too.
    std::string line = booted ? fmt::format("f{:04} {}", runtime != nullptr ? runtime->FrameCount() : 0, text)
                              : "boot  " + text;
    AddLineToDigest(result.digest, line);
    result.trace.push_back(std::move(line));
  }
  // "pass P <map> <phase> <time> RunnintMS R", P the driver's pass.
  void Phase(const char* map, const char* phase, int64_t time) {
    ++result.phases;
    // The line names the count plus one, so with 7 passes counted a phase reads "pass 8". Without
    // a MapCtrl both the pass and RunnintMS are 0.
    const MapCtrl* ctrl = MapCtrl::Instance();
    Add(fmt::format("pass {} {} {} {} RunnintMS {}", ctrl != nullptr ? ctrl->LogicPassCount() + 1 : 0, map,
                    phase, time, ctrl != nullptr ? ctrl->RunnintMS : 0));
  }
  // The map module's call of an entry or a leave, and later its end.
  std::function<void()> Step(const std::string& what, std::function<void()> done) {
    Add(what);
    // The closure holds the trace by pointer, so the trace must live until the map calls back. The
    // end is logged before done runs, so lines that done causes follow it; done may be empty.
    return [this, what, done = std::move(done)] {
      Add(what + ": done");
      if (done) done();
    };
  }
};

// The game's home scene as the map module steps it, each step a trace
// line (its pre-step runs on its logic, out of the trace's sight).
class MapFrameTracedHome final : public IHomeSceneMap {
 public:
  MapFrameTracedHome(std::shared_ptr<IHomeSceneMap> map, MapFrameTrace& trace) : mMap(std::move(map)), mTrace(trace) {}

  void StartEnterServerMap(Action done, Progress progress) override {
    mMap->StartEnterServerMap(mTrace.Step("home enter from the server", std::move(done)), std::move(progress));
  }
  void StartEnterLocalMap(Action done, Progress progress) override {
    mMap->StartEnterLocalMap(mTrace.Step("home enter locally", std::move(done)), std::move(progress));
  }
  void StartOuterHomeMap(Action done) override { mMap->StartOuterHomeMap(mTrace.Step("home leave", std::move(done))); }
  void ToForeGround() override {
    mTrace.Add("home to the foreground");
    mMap->ToForeGround();
  }
  void ToBackGround() override {
    mTrace.Add("home to the background");
    mMap->ToBackGround();
  }
  void ConfigLoadSuccess() override { mMap->ConfigLoadSuccess(); }
  AMapBaseLogic* Logic() override { return mMap->Logic(); }
  void UpdateLogic(int64_t currentTime) override {
    mTrace.Phase("home", "step", currentTime);
    mMap->UpdateLogic(currentTime);
  }
  void LateUpdateLogic(int64_t currentTime) override {
    mTrace.Phase("home", "late step", currentTime);
    mMap->LateUpdateLogic(currentTime);
  }
  ISceneMapObject* MapObject() override { return mMap->MapObject(); }
  const MapViewData* ViewData() const override { return mMap->ViewData(); }

 private:
  std::shared_ptr<IHomeSceneMap> mMap;
  MapFrameTrace& mTrace;
};

// The stage's counterpart of MapFrameTracedHome. Its interface has a pre-step, so that phase can
// be traced here as well; ConfigLoadSuccess and ServerEnterFinished pass through without a line.
class MapFrameTracedStage final : public IStageSceneMap {
 public:
  MapFrameTracedStage(std::shared_ptr<IStageSceneMap> map, MapFrameTrace& trace)
      : mMap(std::move(map)), mTrace(trace) {}

  void StartEnterServerMap(Action done, Progress progress) override {
    mMap->StartEnterServerMap(mTrace.Step("stage enter from the server", std::move(done)), std::move(progress));
  }
  void StartEnterLocalMap(Action done, Progress progress) override {
    mMap->StartEnterLocalMap(mTrace.Step("stage enter locally", std::move(done)), std::move(progress));
  }
  void StartOuterStageMap(Action done) override { mMap->StartOuterStageMap(mTrace.Step("stage leave", std::move(done))); }
  void ToForeGround() override {
    mTrace.Add("stage to the foreground");
    mMap->ToForeGround();
  }
  void ToBackGround() override {
    mTrace.Add("stage to the background");
    mMap->ToBackGround();
  }
  void ConfigLoadSuccess() override { mMap->ConfigLoadSuccess(); }
  AMapBaseLogic* Logic() override { return mMap->Logic(); }
  void PerUpdateLogic(int64_t currentTime) override {
    mTrace.Phase("stage", "pre-step", currentTime);
    mMap->PerUpdateLogic(currentTime);
  }
  void UpdateLogic(int64_t currentTime) override {
    mTrace.Phase("stage", "step", currentTime);
    mMap->UpdateLogic(currentTime);
  }
  void LateUpdateLogic(int64_t currentTime) override {
    mTrace.Phase("stage", "late step", currentTime);
    mMap->LateUpdateLogic(currentTime);
  }
  IStageSceneMapObject* MapObject() override { return mMap->MapObject(); }
  void ServerEnterFinished() override { mMap->ServerEnterFinished(); }
  const MapViewData* ViewData() const override { return mMap->ViewData(); }

 private:
  std::shared_ptr<IStageSceneMap> mMap;
  MapFrameTrace& mTrace;
};

// The game's scene maps, handed to the map module traced.
class MapFrameTracedMaps final : public ISceneMapFactory {
 public:
  MapFrameTracedMaps(std::shared_ptr<ISceneMapFactory> maps, MapFrameTrace& trace)
      : mMaps(std::move(maps)), mTrace(trace) {}

  void LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override {
    // The callback given to the real factory wraps the map before handing it on, so the module
    // receives the traced one. It captures this, so the factory has to outlive a load under way.
    mMaps->LoadSceneHomeMap(std::move(progress), [this, done = std::move(done)](std::shared_ptr<IHomeSceneMap> map) {
      if (done) done(std::make_shared<MapFrameTracedHome>(std::move(map), mTrace));
    });
  }
  void LoadSceneStageMap(Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) override {
    mMaps->LoadSceneStageMap(std::move(progress), [this, done = std::move(done)](std::shared_ptr<IStageSceneMap> map) {
      if (done) done(std::make_shared<MapFrameTracedStage>(std::move(map), mTrace));
    });
  }
  void LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override {
    // The other home is handed on unwrapped, so its calls leave no lines.
    mMaps->LoadSceneOtherHomeMap(std::move(done));
  }

 private:
  std::shared_ptr<ISceneMapFactory> mMaps;
  MapFrameTrace& mTrace;
};

bool MapFrameLoopsRunning() {
  const MapMain* frame = MapMain::Instance();
  return frame != nullptr && frame->RenderThread().IsRunning() &&
         frame->FindRouteThread().IsRunning();
}

// The run inside its engine: boot, enters, the frames in the game, the end.
void MapFrameRunIn(Engine::Runtime& runtime, const MapFrameOptions& options, int64_t frames,
                   const MapFrameInstall& install, MapFrameTrace& trace) {
  MapFrameRunResult& result = trace.result;
  // Only this hook of the pair is counted; the other adds a line but leaves timeHooks alone. The
  // lambda refers to locals of RunMapFrame, and MapFrameInstall's destructor clears this handler
  // before they go.
  DataTools::HandlerUpdateData = [&trace, &result](int64_t currentMS) {
    ++result.timeHooks;
    trace.Add(
        fmt::format("time hook DataTools.HandlerUpdateData {} after pass {}", currentMS,
                    MapCtrl::Instance() != nullptr ? MapCtrl::Instance()->LogicPassCount() : 0));
  };
  GameModuleMap::MapMainUpdateHandler = [&trace](int64_t currentMS) {
    trace.Add(fmt::format("time hook GameModuleMap.MapMainUpdateHandler {}", currentMS));
  };
  trace.Add("map module added");
  const MapFrameBoot boot =
      BootMapFrame(runtime, std::make_shared<MapFrameTracedMaps>(install.Maps(), trace));
  const std::shared_ptr<GameModuleMap>& module = boot.module;
  // BootMapFrame returns on a fixed frame, so stamps from here on agree between runs. Set earlier,
  // this would let the varying load frames into the digest.
  trace.booted = true;
  result.loopsRan = MapFrameLoopsRunning();
  trace.Add(fmt::format("maps loaded; the frame's render loop and home route loop {}",
                        result.loopsRan ? "run" : "do not run"));

  // As the tutorial's scripts enter them: the home from its scene, the
  // stage locally (no game server answers this frame).
  const bool stageInFront = options.foreground == "stage";
  int32_t entered = 0;
  const auto enteredOne = [&entered] { ++entered; };
  // The map behind is entered first and the front one last, with true marking the front.
  // RunMapFrame has checked the option, so what is not "stage" is "home".
  if (stageInFront) {
    module->StartEnterHomeMap(enteredOne, false);
    module->StartEnterLocalStageMap(enteredOne, true);
  } else {
    module->StartEnterLocalStageMap(enteredOne, false);
    module->StartEnterHomeMap(enteredOne, true);
  }
  MapFrameStepUntil(
      runtime, [&entered] { return entered == 2; }, "the maps were not entered");
  trace.Add(
      fmt::format("both maps entered, {} in front; in the game", stageInFront ? "stage" : "home"));
  GameApp::InGame = true;
  for (int64_t i = 0; i < frames; ++i) MapFrameStep(runtime);
  GameApp::InGame = false;
  // Both readings must be true: a loop that stopped during the frames makes this false even though
  // it ran after the boot.
  result.loopsRan = result.loopsRan && MapFrameLoopsRunning();
  // The passes are read before the objects are destroyed, while MapCtrl can still be reached. The
  // frame total is the engine's, so it includes the boot and enter frames on top of those asked
  // for.
  if (const MapCtrl* ctrl = MapCtrl::Instance()) result.passes = ctrl->LogicPassCount();
  result.frames = runtime.FrameCount();
  trace.Add("out of the game; the frame goes");

  // The loops are the frame's: they are read again once it is destroyed
  // (its memory stays until the next frame's end).
  const MapMain* frame = MapMain::Instance();
  // The addresses are taken now because the check below expects Instance() to be null once the
  // objects are gone. Without a frame both stay null and loopsStopped is false.
  const MapRenderThread* render = frame != nullptr ? &frame->RenderThread() : nullptr;
  const MapFindRouteThread* route = frame != nullptr ? &frame->FindRouteThread() : nullptr;
  // The objects go while the script state and the maps they reach exist.
  for (const auto& root : runtime.RootObjects()) runtime.DestroyImmediate(root.Get());
  result.loopsStopped = render != nullptr && route != nullptr && !render->IsRunning() &&
                        !route->IsRunning() && MapMain::Instance() == nullptr;
}

}  // namespace

MapFrameRunResult RunMapFrame(const MapFrameOptions& options) {
  if (options.foreground != "home" && options.foreground != "stage")
    throw std::invalid_argument("--foreground must be home or stage, " + options.foreground);
  // Written as a negated range so that NaN, for which the comparisons are false, is rejected too.
  if (!(options.seconds > 0 && options.seconds <= kMaxMapFrameSeconds))
    throw std::invalid_argument(
        fmt::format("--seconds must be above 0 and at most {}", kMaxMapFrameSeconds));
  // At 32 steps a second, 2 seconds make 64 frames and the limit of 600 makes 19200. 0.01 seconds
  // rounds to 0 and is raised to 1, so at least one game frame is stepped.
  const int64_t frames =
      std::max<int64_t>(1, std::llround(options.seconds * kMapFrameStepsPerSecond));
  MapFrameRunResult result;
  result.digest = kLineDigestStart;
  MapFrameTrace trace{result};
  const std::filesystem::path folder = MapResourceFolder("");
  // The capture sits outside the block so that errors logged during teardown are counted as well.
  Engine::LogCapture log;
  {
    // These are destroyed in reverse order: the runtime first, then the Lua environment, the
    // installed state and the resources, so what the engine's objects use is still there when they
    // go.
    const MapResourceScope resources(folder);
    const MapFrameInstall install([&trace](const std::string& text) { trace.Add(text); });
    const MapFrameLua lua(folder);
    Engine::Runtime runtime;
    trace.runtime = &runtime;
    MapFrameRunIn(runtime, options, frames, install, trace);
    // The pointer is dropped before the runtime it points to is destroyed; a line added during
    // that teardown is stamped with frame 0.
    trace.runtime = nullptr;
  }
  CountMapFrameErrors(log, result.errors, result.firstError);
  return result;
}

int RunMapFrameCommand(const MapFrameOptions& options, CommandOutput& out) {
  const MapFrameRunResult r = RunMapFrame(options);
  nlohmann::json& json = out.Json();
  json["foreground"] = options.foreground;
  json["seconds"] = options.seconds;
  json["frames"] = r.frames;
  json["trace"] = r.trace;
  json["counts"] = {{"passes", r.passes}, {"phases", r.phases}, {"time_hooks", r.timeHooks}};
  json["loops"] = {{"ran", r.loopsRan}, {"stopped", r.loopsStopped}};
  json["digest"] = DigestText(r.digest);
  json["errors"] = r.errors;
  for (const std::string& line : r.trace) out.Line(line);
  out.Line(fmt::format("{} frames; {} logic passes, {} map phases traced, {} time hook calls", r.frames, r.passes,
                       r.phases, r.timeHooks));
  out.Line(fmt::format("render loop and home route loop: {} with the frame, {} when it went",
                       r.loopsRan ? "ran" : "did not run",
                       r.loopsStopped ? "stopped and joined" : "not stopped"));
  out.Line(fmt::format("digest {}", DigestText(r.digest)));
  // Each kind of failure adds one, however many errors the log holds, so the result lies between 0
  // and 3.
  int failures = 0;
  if (r.errors != 0) {
    out.Fail(
        fmt::format("the engine log holds {} error(s), the first: {}", r.errors, r.firstError));
    ++failures;
  }
  if (!r.loopsRan || !r.loopsStopped) {
    out.Fail("the frame's loops did not run with it or did not stop with it");
    ++failures;
  }
  if (options.check) {
    // The first run has torn down its surroundings by now, so this one builds its own. Only its
    // digest is used: its errors and loop flags do not affect the result.
    const MapFrameRunResult again = RunMapFrame(options);

    const bool same = again.digest == r.digest;
    json["check"] = {{"digest", DigestText(again.digest)}, {"same", same}};
    out.Line(fmt::format("check: a fresh frame gives {}, {}", DigestText(again.digest),
                         same ? "the same" : "another"));
    if (!same) {
      out.Fail(fmt::format("a fresh frame gave digest {}, not {}", DigestText(again.digest),
                           DigestText(r.digest)));
      ++failures;
    }
  }
  return failures;
}

}  // namespace tolvane
