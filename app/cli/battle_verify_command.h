#pragma once

// `tolvane battle verify --task FILE [--threads K] [--data DIR] [--json]`:
// a battle the server asks the client to verify, answered the way the
// client answers it. In this process it starts the login road's servers
// (`tolvane login`), logs in and enters the game, loads the battle module
// from the game's resource layout (testdata/battle/game: the editor data
// with its lists, the battle JSON configs, the battle scripts with their
// list, the battle map files), queues the task file's battle on the
// battle host K times, steps frames until every run has answered, sends
// the first answer to the game server as CliBattleSimulateReq and prints
// the result, the digest, the counters, the units and the request as the
// server decoded it. Fails when a run gives no answer (a missing scene, a
// battle past its frame cap), when the K runs disagree or when the server
// did not receive the request.
//
// `tolvane battle test [--data DIR] [--json]`: the developer console's
// test battle (the normal one) started through the battle module on the
// loaded data and run to its end on a recording view.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct BattleVerifyOptions {
  std::string task;
  int32_t threads = 1;
  std::string data;  // default: testdata/battle/game
};

int32_t RunBattleVerifyCommand(const BattleVerifyOptions& options, CommandOutput& out);

struct BattleTestOptions {
  std::string data;
};

int32_t RunBattleTestCommand(const BattleTestOptions& options, CommandOutput& out);

}  // namespace tolvane
