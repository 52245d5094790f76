#pragma once

// `tolvane ui [--screen WxH] [--json]`: the form manager over the UI
// fixtures on a screen of that size. A script (UI.UiDemo) opens and closes
// forms the ways scripts do (at once, staged, with masks and animations,
// kept in the cache); after each step the world plays a few frames and the
// step checks what it expects. Prints each step with the forms the
// manager told the script of ("OnOpenUI", "OnCloseUI"), the screen
// figures and the widget tree at the end (the scene's UI and the cache
// root of kept forms). With a picture folder, each step also draws the
// UI into it, named after the step ("01-open-main.png";
// picture_folder.h). A scenario runs instead of the script steps (see
// app/cli/ui_scenario.h).

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct UiCommandOptions {
  int32_t width = 1080;
  int32_t height = 1920;
  std::filesystem::path pngFolder;  // empty: no snapshots
  std::string scenario;  // empty: the script steps; else "rewards"
};

// Reads "WxH" (both 1 to 16384) into `options`; false when it is not that.
bool ParseScreenSize(const std::string& text, UiCommandOptions& options);

// The number of failures: steps whose script raised an error or whose
// check reported a fault, and snapshots that could not be written.
int32_t RunUiCommand(const UiCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
