#pragma once

// `tolvane chat login --data DIR [--server HOST:PORT] [--scenario
// demo|FILE] [--json]`: the chat road headless. It enters the game through
// the login road (app/start/login_road.h) at a loopback game server that
// plays a chat scenario (the keyword demo, the default, names
// testdata/chat/scenario.json; in this process unless --server names one
// started with `tolvane serve game --chat FILE`), logs into chat over that connection with the chat thread
// running, and goes through the scenario: the channel list reconciled with
// the store under DIR (IM/<chat user>/DB/IMDataBase), every channel's
// newest messages followed by the server's push burst, the offline
// batches, one message sent, and three pages back through the first
// channel's history. It prints every chat event in delivery order and then
// the tables: channels, each channel's messages, users and applications.
// With --client the same scenario runs through the game-side chat client
// (GameIMChat): its login reloads the lists and takes the burst and the
// offline rounds, it sends one message and opens a channel to page back;
// it prints the chat client's game events with their arguments and its
// channel, friend and application lists.

#include <cstdint>
#include <span>
#include <string>

#include "app/cli/command_output.h"
#include "app/cli/scenario_file.h"

namespace tolvane {

struct ChatLoginOptions {
  std::string data;      // the persistent data folder
  std::string server;    // HOST:PORT of a running game server; empty: one in this process
  std::string scenario;  // a keyword or a file (scenario_file.h); empty: demo
  bool client = false;   // through the game-side chat client, printing its game events
};

// The bundled chat scenarios by keyword.
std::span<const BundledScenario> ChatLoginScenarioFiles();

// The number of failures (a step that did not come within its bound, a
// refused login). Throws std::invalid_argument for a malformed --server
// and std::runtime_error for an unknown keyword or a scenario file that
// does not read.
int32_t RunChatLoginCommand(const ChatLoginOptions& options, CommandOutput& out);

}  // namespace tolvane
