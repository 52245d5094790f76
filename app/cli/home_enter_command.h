#pragma once

// `tolvane home enter [--local] [--json]`: the player enters the home from
// the game server. In this process it starts the login road's servers
// with the demo home on the game server (testdata/home/home_enter_records.json:
// the home info, two pages of buildings pushed while the list is asked
// for, the worker list), logs in as `tolvane login` does, loads the home
// map, shows a view that draws nothing, enters the home (the progress
// timeline), levels a building up, moves one, collects one and recycles
// one, and leaves. Prints the progress, the home as entered, the home map
// events the controller handed on, the home requests on the wire and the
// outcome of each action.
//
// --local enters the same records as the local (tutorial) home after the
// login: local answers stand in for the server, and no home request
// reaches the wire.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/command_output.h"
#include "home/player_home_map.h"

namespace Platform::Engine {
class Runtime;
}

namespace HomeTesting {
class HomeLoopbackScript;
}  // namespace HomeTesting

namespace tolvane {

// The road the home commands share: the login against the in-process
// servers with the demo home on the game server, the home map file, the
// view shown, the home entered (from the server, or as the local home),
// then `entered`, then the leave.
struct HomeEntrySteps {
  bool local = false;
  // Makes the view; unset: a view that draws nothing.
  PlayerHomeMap::ViewLoader view;
  // Runs in the road's engine before the map is made; what it gives is
  // let go once the map is disposed (after the leave).
  std::function<std::shared_ptr<void>(Platform::Engine::Runtime&)> ready;
  // Runs once the home is entered, before the leave.
  std::function<void(Platform::Engine::Runtime&, PlayerHomeMap&)> entered;
  // Runs once the game server's home replies are in place (not for a
  // local entry); the script lives until the leave.
  std::function<void(HomeTesting::HomeLoopbackScript&)> serve;
};

struct HomeEntryRun {
  std::vector<int32_t> progress;
  std::vector<std::string> actions;
  std::map<std::string, int32_t> events;
  std::vector<std::string> eventLog;
  std::vector<std::string> requests;  // home requests on the wire, in order
  nlohmann::json home = nlohmann::json::object();  // the home as entered
  std::vector<std::string> logs;  // the engine log from the map's making to its disposal
  bool entered = false;
  bool left = false;
  bool failed = false;
};

// The road over testdata/home/home_enter_records.json. Throws
// std::runtime_error naming the step that did not come within its bound.
HomeEntryRun RunHomeEntry(const HomeEntrySteps& steps);

// One frame of the road: the engine, then the controller's steps at the
// server time, as its owner runs them (`map` may be null).
void StepHomeEntry(Platform::Engine::Runtime& runtime, PlayerHomeMap* map);
// Steps frames until `done`, at most `maxFrames`, calling `perFrame`
// (when set) before each; false past the bound. The servers and the
// socket answer on their own threads, so each frame also lets them run a
// moment.
bool StepHomeEntryUntil(Platform::Engine::Runtime& runtime, PlayerHomeMap* map,
                        const std::function<bool()>& done, int64_t maxFrames,
                        const std::function<void()>& perFrame = {});
// The same for any road: `step` is one of its frames.
bool StepRoadUntil(const std::function<void()>& step, const std::function<bool()>& done, int64_t maxFrames,
                   const std::function<void()>& perFrame = {});

// "3 6 30x4 32": a value reported in several frames in a row once, with
// the count; empty for none.
std::string ProgressRunsText(const std::vector<int32_t>& progress);

// The log lines that are errors.
std::vector<std::string> HomeEntryErrors(const std::vector<std::string>& logs);

struct HomeEnterOptions {
  bool local = false;
};

// 1 when the home was not entered or an action did not come back.
int32_t RunHomeEnterCommand(const HomeEnterOptions& options, CommandOutput& out);

}  // namespace tolvane
