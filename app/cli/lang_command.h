#pragma once

// `tolvane lang`: the resource boot's language over a built-in resources
// folder (its "Config/channel_list" and the local tables under
// "Config/Json/"): the channel settings and the language preferences pick
// the language, the local language texts of its suffix and the censored
// words are loaded and the censored-word trie is built. It prints the
// language, the table sizes, with --id one local text and with --mask a
// text as the censored-word filter masks it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct LangCommandOptions {
  std::filesystem::path folder;        // built-in resources; default testdata/app/res
  std::optional<std::string> language;  // stored as the preference "Language" first
  std::optional<int32_t> id;            // a local text to print
  std::optional<std::string> mask;      // a text to mask
};

std::filesystem::path DefaultLangFolder();

// Runs the boot's language step in this process (on an in-memory preference
// store; what it installs is put back). Throws std::runtime_error (one line)
// for a missing folder or channel file. Returns 1 when the local text asked
// for is not there, else 0.
int RunLangCommand(const LangCommandOptions& options, CommandOutput& out);

}  // namespace tolvane
