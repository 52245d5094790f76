#pragma once

// `tolvane battle show [--seed N] [--task FILE] [--tree] [--png DIR]
// [--json]`: a battle shown the way the game shows it. The battle module
// loads the bundled game data (testdata/battle/game, as `tolvane battle
// verify` does); the battle host builds its scene; the battle starts
// through GameModuleBattle::StartBattleWithCamera with the task file's
// formations (default: the bundled "win" task, whose verification seed
// is 7) and is drawn by the formation view (the map view over its tiles
// for a map battle's task): render units with their skeletons, bars and
// buff icons, fly words, render spells and effects from the effect pool,
// battle sound and the feature show, the head-up display on top and the
// result screen at the end. The
// demo's scripts (testdata/battle/show/LuaScripts) run in the game's Lua
// state: the display's and the result screen's scripts, and the fly
// words' show functions.
//
// Prints the trace, one line an event with its frame: units entering,
// the actions their skeletons play, their bars' HP, the words shown, the
// effect instances the pool hands out (by file), the sounds and music
// started, the display's texts as they change, the
// result screen; then the result and the battle's digest, which for a
// battle that does not run to its time limit is the one `tolvane battle
// verify` gives for the same task. --tree prints the battle scene's and
// the UI's trees when every unit stands and the first damage word shows
// (the point "units") and at the result; --png writes those two points
// into the folder DIR ("01-units-battle.png" the battle: units, bars and
// words; "02-units-display.png" the display: the battle with the head-up
// display and the forms over it; then the same at the result, with its
// screen; picture_folder.h). The demo's display and result screen are
// laid out by their templates in testdata/battle/show. No server.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"
#include "platform/snapshot/scene_snapshot.h"

namespace Platform::Engine {
class SpriteRenderer;
}

namespace tolvane {

// A battle view's sprite as a snapshot draws it: the view's background
// ("Scene") as the picture the game gives it, 10.8 x 19.2 units that fill
// the battle camera; every other sprite a unit square.
Platform::Snapshot::SpriteTile BattleSnapshotTile(const Platform::Engine::SpriteRenderer& sprite);

struct BattleShowOptions {
  int64_t seed = 7;
  std::string task;  // default: the bundled "win" task
  bool tree = false;
  std::string png;   // a folder; empty: no pictures
  std::string data;  // default: testdata/battle/game
};

// The number of failures: a battle that does not end, a finish callback
// not run exactly once, no result screen, a picture not written.
int32_t RunBattleShowCommand(const BattleShowOptions& options, CommandOutput& out);

}  // namespace tolvane
