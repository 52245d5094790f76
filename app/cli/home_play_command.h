#pragma once

// `tolvane home play [--touches FILE] [--png-every N] [--png DIR] [--json]`:
// the player's fingers on the demo home. The home is entered from the game
// server in this process with the real home view and shown as
// `tolvane home show` shows it; then a touch script (the format of
// `tolvane map show --touches`: map_view/touch_script.h, touches per frame
// in pixels from the lower left of a 1080 x 1920 screen) plays into the
// map's touch core, one frame a script frame. The default script,
// testdata/home/home_play_touches.json, taps a building, long-presses it
// into the edit mode, drags it and drops it on a free spot, presses the
// edit panel's confirm button and pinches across the zoom layers. Before
// it plays, the game server pushes a chest onto a free cell; the script
// opens it with a tap first.
//
// The script layer's part is played by the command: a long-press
// indicator that stays up for its fill (0.5 s) opens the edit mode
// (BuildingLongPressFinish); while the edit mode is open, a touch that
// begins in the bottom 200 px lands on the edit panel's confirm button
// (ConfirmDrag) and does not reach the map.
//
// Prints the building views and the chest with where they stand on the
// screen, the
// event log (home/testing/home_event_log.h) stamped with the frame (f0001:
// the first script frame),
// the home requests that reached the server, and the pictures drawn into
// the folder DIR (picture_folder.h): with --png-every N one every N script
// frames ("01-frame-0040.png"), and always the home as the play ends
// ("NN-end.png"). Every home request waits for its answer before the next
// frame, so two runs print alike.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// The --png-every step taken at most, in script frames.
inline constexpr int32_t kMaxHomePlayFrames = 10000;

struct HomePlayOptions {
  std::string touches;  // empty: testdata/home/home_play_touches.json
  int32_t pngEvery = 0;
  std::string png;  // a picture folder; empty: no pictures
};

// The edit panel's button strip, from the screen's lower edge.
inline constexpr float kHomePlayPanelPixels = 200;
// Frames after the script for the last answers and tweens.
inline constexpr int32_t kHomePlaySettleFrames = 16;
// The chest the game server pushes once the home shows, and its cell.
inline constexpr int64_t kHomePlayChestUid = 901;
inline constexpr int32_t kHomePlayChestCol = 15;
inline constexpr int32_t kHomePlayChestRow = 17;

// Throws std::invalid_argument for a script that does not read or bad
// PNG options; 1 when the home was not entered or the view did not show.
int32_t RunHomePlayCommand(const HomePlayOptions& options, CommandOutput& out);

}  // namespace tolvane
