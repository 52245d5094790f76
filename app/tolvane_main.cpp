// tolvane: the headless client program. One subcommand per capability;
// readable text by default, one JSON object with --json.

#include <CLI/CLI.hpp>

#include <iostream>

#include "app/cli/command_output.h"
#include "app/cli/self_check.h"

int main(int argc, char** argv) {
  CLI::App app{"tolvane: the headless game client"};
  bool json = false;
  app.add_flag("--json", json, "Print one JSON object instead of text");
  app.fallthrough();  // subcommands inherit it, so --json may follow them

  auto* selfcheck = app.add_subcommand("selfcheck", "Run the base library's self-check");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  try {
    tolvane::CommandOutput out(json);
    int failures = 0;
    // With no subcommand, the default job runs.
    if (selfcheck->parsed() || app.get_subcommands().empty()) {
      failures = tolvane::RunSelfCheck(out);
    }
    out.Write(std::cout);
    std::cout.flush();
    if (failures != 0) {
      std::cerr << "tolvane: " << failures << " check(s) failed\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tolvane: " << e.what() << '\n';
    return 1;
  }
}
