#pragma once

// The whole road in one client: from the first screen to a battle, a chat
// message and a mail, then quit. The client starts as `tolvane start`
// starts it (app/start/client_start.h), on the road's resource folder
// (app/play/play_folder.h) whose scripts (testdata/play/res/LuaScripts)
// lead the game: the entry module, the login panel's, the main screen's,
// the home's, the stage's, the battle's, the chat's and the mail's. A
// scripted player (app/play/play_player.h) taps and drags through the
// client's input delivery, and the road watches for each milestone in
// turn; the servers are PlayServers, in this process or outside it.
//
// The timeline has one line a milestone: its name, the frame, the server
// clock and what the servers saw since the milestone before. Its digest
// covers the names and what the servers saw, the battle digest and the
// texts the milestones read back; frames and clocks are printed but left
// out, since the sockets' timing moves them by a frame or two from run to
// run.
//
// Threading: main thread; one road at a time per process (the start
// installs process-wide ports).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play/play_servers.h"

namespace tolvane {

// The milestones, in the road's order.
const std::vector<std::string>& PlayMilestoneNames();
// Those the road's steps reach, in their order.
std::vector<std::string> PlayRoadMilestones();

struct PlayOptions {
  // "HOST:PORT" of `tolvane serve all`; empty: the servers in this process.
  std::string server;
  // A snapshot of each screen change goes there; empty: none.
  std::filesystem::path png;
  // Faults the servers of this process play (the faults test).
  PlayFaults faults;
};

struct PlayMilestone {
  std::string name;
  int64_t frame = 0;
  int64_t serverMs = 0;               // the client's server clock
  std::vector<std::string> requests;  // what the servers saw since the milestone before
  std::string detail;                 // what the milestone read back
  double wallMs = 0;                  // since the road began
};

struct PlayResult {
  std::vector<PlayMilestone> milestones;
  // Error-level log lines ("step: line"), and the failure: the step that
  // failed and why; empty when the road ran through.
  std::vector<std::string> errors;
  // The error lines the road's fault brings and the client writes as it
  // meets it (a refused download's); they fail nothing.
  std::vector<std::string> faultErrors;
  std::string failed;
  std::string digest;
  std::string battleDigest;
  std::vector<std::string> snapshots;
  std::vector<std::string> actions;  // the player's, stamped with the frame
  std::vector<std::string> script;   // the scripts' printed lines, stamped
  int64_t frames = 0;
  double wallMs = 0;
  // At the quit: the game server's connections and how many the client
  // closed, and the process's threads before the road and after it.
  int32_t connections = 0;
  int32_t closedConnections = 0;
  int32_t threadsBefore = 0;
  int32_t threadsAfter = 0;
  nlohmann::json Json() const;
};

// Runs the road once. Never throws for a road that fails on its way: the
// failure is in `failed`. Throws std::invalid_argument for a bad --server
// and std::runtime_error when the road cannot be set up.
PlayResult RunPlay(const PlayOptions& options);

}  // namespace tolvane
