#pragma once

// What every tolvane subcommand shares on its command line: the name a
// failure line carries, the failure line itself and the global options
// listed in each subcommand's help.

#include <string>
#include <string_view>

namespace CLI {
class App;
}  // namespace CLI

namespace tolvane {

// The words of the subcommands `program` parsed, from the top: "chat
// store", "zone run"; empty when none was parsed.
std::string CommandPath(const CLI::App& program);

// The one failure line: "tolvane: COMMAND: REASON", "tolvane: REASON"
// without a command. REASON's later lines are joined onto the first with
// " : ", a REASON that already starts with "COMMAND: " keeps it once, and
// paths inside the checkout show from it (ShownText).
std::string FailureLine(std::string_view command, std::string reason);

// The reason of a command line CLI11 refuses, in the shape of the other
// failures ("what, value"): "unexpected argument, nosuch".
std::string ParseErrorReason(std::string message);

// Adds to the help of every subcommand under `program` (at every depth)
// the program's own options, which every subcommand reads, with their
// descriptions.
void ListGlobalOptions(CLI::App& program);

}  // namespace tolvane
