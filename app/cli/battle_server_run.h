#pragma once

// `tolvane battle --server`: the formation battle of a seed on an
// in-process loopback battle server, mirrored over a real loopback
// connection by the network battle client (direct, or through the proxy
// frame with --proxy). The server runs the battle as a shown run without
// a mirror of its own and sends every zone event to the client; the
// client steps on this thread, enters the room, pings and mirrors. The
// result, frames and digest are the server run's, so they equal those of
// a report run of the same seed; the mirror check compares every mirrored
// unit's HP with its server unit's at the end.

#include <cstdint>
#include <string>

#include "app/cli/battle_run.h"
#include "app/cli/command_output.h"

namespace tolvane {

struct BattleServerOutcome {
  BattleOutcome battle;  // the server's run
  bool proxy = false;
  int64_t events = 0;  // zone events the server sent
  int32_t pings = 0;
  int64_t sentPackages = 0;  // by the client
  int64_t receivedPackages = 0;
  int32_t mirroredUnits = 0;
  int32_t mirrorMismatches = 0;
  // Why the client could not follow the battle; empty when it did.
  std::string clientError;
};

// Runs the battle of `options` (shown and mirror are set here) on a
// loopback battle server and mirrors it with a network battle client.
BattleServerOutcome RunBattleOnServer(const BattleData& data, const BattleRunOptions& options, bool proxy);

// Prints the outcome; returns the number of failures (a failed battle, a
// client that could not follow, mirror mismatches).
int ReportBattleOnServer(const BattleServerOutcome& r, const BattleRunOptions& options, CommandOutput& out);

}  // namespace tolvane
