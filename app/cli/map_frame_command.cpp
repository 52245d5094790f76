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
#include "app/start/demo_scene_maps.h"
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

struct MapFrameTrace {
  MapFrameRunResult& result;
  const Engine::Runtime* runtime = nullptr;

  void Add(const std::string& text) {
    std::string line =
        fmt::format("f{:04} {}", runtime != nullptr ? runtime->FrameCount() : 0, text);
    AddLineToDigest(result.digest, line);
    result.trace.push_back(std::move(line));
  }
};

bool MapFrameLoopsRunning() {
  const MapMain* frame = MapMain::Instance();
  return frame != nullptr && frame->RenderThread().IsRunning() &&
         frame->FindRouteThread().IsRunning();
}

// The run inside its engine: boot, enters, the frames in the game, the end.
void MapFrameRunIn(Engine::Runtime& runtime, const MapFrameOptions& options, int64_t frames,
                   MapFrameTrace& trace) {
  MapFrameRunResult& result = trace.result;
  DataTools::HandlerUpdateData = [&trace, &result](int64_t currentMS) {
    ++result.timeHooks;
    trace.Add(
        fmt::format("time hook DataTools.HandlerUpdateData {} after pass {}", currentMS,
                    MapCtrl::Instance() != nullptr ? MapCtrl::Instance()->LogicPassCount() : 0));
  };
  GameModuleMap::MapMainUpdateHandler = [&trace](int64_t currentMS) {
    trace.Add(fmt::format("time hook GameModuleMap.MapMainUpdateHandler {}", currentMS));
  };
  const MapFrameBoot boot = BootMapFrame(runtime, [&trace](DemoMapNote kind, const std::string& text) {
    if (kind == DemoMapNote::Phase) ++trace.result.phases;
    trace.Add(text);
  });
  const std::shared_ptr<DemoSceneMapFactory>& maps = boot.maps;
  const std::shared_ptr<GameModuleMap>& module = boot.module;
  result.loopsRan = MapFrameLoopsRunning();
  trace.Add(fmt::format("maps loaded; the frame's render loop and home route loop {}",
                        result.loopsRan ? "run" : "do not run"));

  const bool stageInFront = options.foreground == "stage";
  int32_t entered = 0;
  const auto enteredOne = [&entered] { ++entered; };
  if (stageInFront) {
    module->StartEnterHomeMap(enteredOne, false);
    module->StartEnterStageMap(enteredOne, true);
  } else {
    module->StartEnterStageMap(enteredOne, false);
    module->StartEnterHomeMap(enteredOne, true);
  }
  MapFrameStepUntil(
      runtime, [&entered] { return entered == 2; }, "the maps were not entered");
  trace.Add(
      fmt::format("both maps entered, {} in front; in the game", stageInFront ? "stage" : "home"));
  GameApp::InGame = true;
  for (int64_t i = 0; i < frames; ++i) MapFrameStep(runtime);
  GameApp::InGame = false;
  result.loopsRan = result.loopsRan && MapFrameLoopsRunning();
  if (const MapCtrl* ctrl = MapCtrl::Instance()) result.passes = ctrl->LogicPassCount();
  if (maps->Home() != nullptr) result.events += maps->Home()->Received();
  if (maps->Stage() != nullptr) {
    result.events += maps->Stage()->Received();
    result.taskPasses = maps->Stage()->TaskPasses();
  }
  for (const auto* object : {maps->Home() ? &maps->Home()->Object() : nullptr,
                             maps->Stage() ? &maps->Stage()->Object() : nullptr})
    if (object != nullptr) result.objectUpdates += object->Updates();
  result.frames = runtime.FrameCount();
  trace.Add("out of the game; the frame goes");

  // The loops are the frame's: they are read again once it is destroyed
  // (its memory stays until the next frame's end).
  const MapMain* frame = MapMain::Instance();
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
    throw std::invalid_argument("--foreground must be home or stage, not \"" + options.foreground +
                                "\"");
  if (!(options.seconds > 0 && options.seconds <= kMaxMapFrameSeconds))
    throw std::invalid_argument(
        fmt::format("--seconds must be above 0 and at most {}", kMaxMapFrameSeconds));
  const int64_t frames =
      std::max<int64_t>(1, std::llround(options.seconds * kMapFrameStepsPerSecond));
  MapFrameRunResult result;
  result.digest = kLineDigestStart;
  MapFrameTrace trace{result};
  const std::filesystem::path folder = MapResourceFolder("");
  Engine::LogCapture log;
  {
    const MapResourceScope resources(folder);
    const MapFrameInstall install;
    const MapFrameLua lua(folder);
    Engine::Runtime runtime;
    trace.runtime = &runtime;
    MapFrameRunIn(runtime, options, frames, trace);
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
  json["counts"] = {{"passes", r.passes},        {"phases", r.phases},
                    {"time_hooks", r.timeHooks}, {"task_passes", r.taskPasses},
                    {"events", r.events},        {"object_updates", r.objectUpdates}};
  json["loops"] = {{"ran", r.loopsRan}, {"stopped", r.loopsStopped}};
  json["digest"] = DigestText(r.digest);
  json["errors"] = r.errors;
  for (const std::string& line : r.trace) out.Line(line);
  out.Line(fmt::format(
      "{} frames; {} logic passes, {} map phases, {} time hook calls, {} task passes, "
      "{} B2M events, {} map object updates",
      r.frames, r.passes, r.phases, r.timeHooks, r.taskPasses, r.events, r.objectUpdates));
  out.Line(fmt::format("render loop and home route loop: {} with the frame, {} when it went",
                       r.loopsRan ? "ran" : "did not run",
                       r.loopsStopped ? "stopped and joined" : "not stopped"));
  out.Line(fmt::format("digest {}", DigestText(r.digest)));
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
