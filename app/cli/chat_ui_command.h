#pragma once

// `tolvane chat ui [--tree] [--png DIR] [--json]`: the chat window
// headless. It enters the game through the login road at a loopback game
// server in this process playing the bundled chat scenario (testdata/chat/scenario.json), logs
// into chat through the game-side chat client, opens the form "UI_Chat"
// (its template composed from testdata/chat/ui) and goes through the tabs,
// sends a message with a mention and an emoji from the message panel and
// takes a push burst. After each step it prints what the window shows
// (the tab, the channel name, the shown panels, the placeholder and the
// message list) and, with --tree, the widget tree; --png draws the UI at
// the end into the folder DIR ("01-chat-window.png"; picture_folder.h).

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct ChatUiOptions {
  bool tree = false;  // print the widget tree after each step
  std::string png;    // a picture folder; empty: no picture
  std::string data;   // the persistent data folder; empty: a temporary one
};

// The number of failures (a step that did not come within its bound, a
// form that did not open, a picture that could not be written).
int32_t RunChatUiCommand(const ChatUiOptions& options, CommandOutput& out);

}  // namespace tolvane
