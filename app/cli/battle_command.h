#pragma once

// `tolvane battle`: a 5-v-5 formation battle of the bundled battle data
// (or of given files) from a seed, headless, as the battle flow verifies
// one: prints the result, the frames, both sides' remaining HP and the
// report digest. --threads K runs the same battle on K threads at once;
// --check runs it again, with the other script pack and as a shown battle
// (with the client mirror attached). Either fails unless every run gives
// the same outcome and digest. --shown runs the battle shown. --server
// runs it on a loopback battle server mirrored by the network battle
// client (--proxy: through the proxy frame); see battle_server_run.h.

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/cli/command_output.h"
#include "platform/lua/lua_state.h"

namespace tolvane {

struct BattleCommandOptions {
  // Empty: the bundled fixture's.
  std::string root, scripts, home, visit;
  int32_t scene = 9001;
  int64_t seed = 1;
  std::string pack = "lua";
  int32_t threads = 1;
  bool check = false;
  bool shown = false;
  bool server = false;
  bool proxy = false;
  // Memory each battle's Lua state may hold, in MiB.
  int32_t scriptMemoryMiB = static_cast<int32_t>(Platform::Lua::LuaLimits{}.memoryBytes >> 20);
};

// Returns the number of failed checks; a battle that failed counts as one.
// Throws std::exception with a one-line message on bad options or data.
int RunBattleCommand(const std::filesystem::path& battleFolder, const BattleCommandOptions& options,
                     CommandOutput& out);

}  // namespace tolvane
