#pragma once

// `tolvane zone duel [ROOT]`: the units placed in a scene of an XML data
// root (by default the bundled duel root: a knight and a ranger, each with
// a melee default skill, a ranged skill with a chant whose bolt may poison,
// and a trigger that heals when hit points run low) fight as duellists
// (zone_duel_units.h) until one side has no active unit left, or until the
// frame limit. Prints the frames and zone time it took, the winner, how
// each fighter ended, the events by class and the digest of the event log.
// Equal seeds give equal digests: --thread runs the duel on a worker
// thread, and --check runs it again on the other thread and once more,
// and fails unless all three digests agree.
//
// The scene's stored event scripts run in the duel, bound before its units
// are placed; the first game over they declare ends the duel, and the side
// it names wins.
//
// Besides the templates the loader reads, the root may list unit triggers
// in unit_triggers/.list (the other kinds' list and file forms).

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/cli/command_output.h"
#include "app/cli/zone_run_record.h"

namespace tolvane {

struct ZoneDuelOptions {
  // Empty: the bundled duel root.
  std::string root;
  int32_t scene = 1;
  // The most frames the duel may last.
  int32_t frames = 10000;
  int32_t seed = 1;
  int32_t intervalMS = 33;
  bool thread = false;
  bool check = false;
};

struct DuelFighter {
  std::string name;
  std::string templateName;
  int32_t side = 0;
  int64_t hp = 0;
  int64_t maxHP = 0;
  int32_t launches = 0;  // skill launches accepted
};

struct ZoneDuelResult {
  std::vector<std::string> events;  // one line per delivered event
  std::map<std::string, int32_t> eventCounts;
  uint64_t digest = 0;
  int32_t frames = 0;  // frames stepped
  int64_t zoneTimeMS = 0;
  // Fewer than two sides stand at the end, or a script declared the game
  // over (false: the frame limit ended it).
  bool ended = false;
  // The side left standing, or the one the game over names; -1 when none
  // is (both fell, or no end).
  int32_t winner = -1;
  bool gameOver = false;  // a script ended the duel
  std::string gameOverMessage;
  std::vector<DuelFighter> fighters;  // the scene's units, in the zone's order at the start
};

// Loads `root` (XML forms) with its listed unit triggers, and its scene
// `sceneID`. Throws std::runtime_error naming a file that failed.
XmlRootScene LoadDuelRoot(const std::filesystem::path& root, int32_t sceneID);

// Runs the duel on the calling thread with its own catalogue and zone.
// REQUIRES: the program's types are registered and the engine's factory is
// installed. Throws std::exception with a one-line message on bad input
// (options out of range, a scene without units of two sides).
ZoneDuelResult RunZoneDuel(const std::filesystem::path& root, const ZoneDuelOptions& options);

// The same, on a new thread; a failure there is thrown here.
ZoneDuelResult RunZoneDuelOnWorker(const std::filesystem::path& root,
                                   const ZoneDuelOptions& options);

// Returns the number of failed checks (digests that differ; 0 without
// --check).
int RunZoneDuelCommand(const std::filesystem::path& dataFolder, const ZoneDuelOptions& options,
                       CommandOutput& out);

}  // namespace tolvane
