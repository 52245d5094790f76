// tolvane: the headless client program. One subcommand per capability;
// readable text by default, one JSON object with --json.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#include "app/cli/battle_command.h"
#include "app/cli/command_output.h"
#include "app/cli/data_folder.h"
#include "app/cli/path_command.h"
#include "app/cli/self_check.h"
#include "app/cli/xml_command.h"
#include "app/cli/zone_command.h"
#include "app/cli/zone_duel_command.h"
#include "app/cli/zone_run_command.h"
#include "app/demo/demo_records.h"
#include "base/binding/type_registry.h"
#include "base/lang/console.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"

namespace {

// Log lines go to standard error with --verbose and nowhere otherwise, so
// standard output holds only the command's result.
class LogSink : public CommonLang::ConsoleSink {
 public:
  explicit LogSink(bool verbose) : mVerbose(verbose) {}
  void WriteLine(std::string_view line) override {
    if (!mVerbose) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }

 private:
  bool mVerbose;
};

void RegisterProgramTypes() {
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  tolvane::demo::RegisterDemoTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  HalvoCommon::RegisterBattleRulesTypes(registry);
  HalvoCommon::RegisterBattlePlayTypes(registry);
  using namespace CommonAI::Zone;
  TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"tolvane: the headless game client"};
  bool json = false;
  bool verbose = false;
  std::string dataFolder = tolvane::DefaultDataFolder().string();
  app.add_flag("--json", json, "Print one JSON object instead of text");
  app.add_flag("--verbose", verbose, "Copy log lines to standard error");
  app.add_option("--data", dataFolder, "Data folder (default: the bundled demo data)");
  app.fallthrough();  // subcommands inherit it, so the options may follow them

  auto* selfcheck = app.add_subcommand("selfcheck", "Run the base library's self-check");
  std::string xmlFile;
  auto* xml = app.add_subcommand("xml", "Load an XML data file and report its records");
  xml->add_option("file", xmlFile, "File inside the data folder")->required();
  tolvane::ZoneCommandOptions zoneOptions;
  std::string zoneFolder;
  auto* zone = app.add_subcommand("zone", "Load a zone editor data root and summarise its catalogue");
  zone->add_option("root", zoneOptions.root, "Data root inside the zone data folder (default: the bundled root of the form)");
  zone->add_flag("--xml", zoneOptions.xml, "Read the XML forms instead of the binary ones");
  zone->add_option("--zone-data", zoneFolder, "Zone data folder (default: the bundled zone data)");
  tolvane::ZoneRunOptions runOptions;
  auto* zoneRun = zone->add_subcommand("run", "Build a scene as a zone with casting stand-in units, step it, print its events and their digest");
  zoneRun->add_option("root", runOptions.root, "XML data root inside the zone data folder (default: editor_min)");
  zoneRun->add_option("--scene", runOptions.scene, "Scene id (default 1; the duel root's scene 2 ends the game by script)");
  zoneRun->add_option("--frames", runOptions.frames, "Frames to step (default 300)");
  zoneRun->add_option("--seed", runOptions.seed, "Random seed (default 1; 0 takes one from the clock)");
  zoneRun->add_option("--interval", runOptions.intervalMS, "Frame interval in ms (default 33)");
  zoneRun->add_option("--cast-interval", runOptions.castIntervalMS, "Each unit casts this often, in ms (default 1000)");
  zoneRun->add_flag("--thread", runOptions.thread, "Run the zone on a worker thread");
  zoneRun->add_flag("--check", runOptions.check, "Run again on the other thread and once more; fail unless the digests agree");
  tolvane::ZoneDuelOptions duelOptions;
  auto* zoneDuel = zone->add_subcommand("duel", "Let the units of a scene fight to the end (or until its event scripts end the game); print the winner, the events by class and their digest");
  zoneDuel->add_option("root", duelOptions.root, "XML data root inside the zone data folder (default: duel)");
  zoneDuel->add_option("--scene", duelOptions.scene, "Scene id (default 1; the duel root's scene 2 ends the game by script)");
  zoneDuel->add_option("--frames", duelOptions.frames, "Most frames to step (default 10000)");
  zoneDuel->add_option("--seed", duelOptions.seed, "Random seed (default 1; 0 takes one from the clock)");
  zoneDuel->add_option("--interval", duelOptions.intervalMS, "Frame interval in ms (default 33)");
  zoneDuel->add_flag("--thread", duelOptions.thread, "Run the duel on a worker thread");
  zoneDuel->add_flag("--check", duelOptions.check, "Run again on the other thread and once more; fail unless the digests agree");
  tolvane::PathCommandOptions pathOptions;
  std::string pathFrom, pathTo;
  bool noOptimize = false;
  auto* path = app.add_subcommand("path", "Find a grid path on an ASCII map ('.' open, '#' blocked) and draw it");
  path->add_option("map", pathOptions.map, "Map file (a path, relative to the working folder or absolute)")->required();
  path->add_option("--from", pathFrom, "Start cell BX,BY (the search starts at its centre)")->required();
  path->add_option("--to", pathTo, "End cell BX,BY (the search ends at its centre)")->required();
  path->add_option("--cell", pathOptions.cell, "Cell size in world units (default 10)");
  path->add_flag("--four", pathOptions.four, "Four neighbours instead of eight");
  path->add_flag("--no-optimize", noOptimize, "Keep every cell of the path");
  path->add_option("--space", pathOptions.space, "Coarse block size in cells (default 0: no coarse search)");
  tolvane::BattleCommandOptions battleOptions;
  std::string battleFolder;
  auto* battle = app.add_subcommand("battle", "Run a battle (formation or map) from a seed headless; print the result, frames, remaining HP and report digest");
  battle->add_option("--seed", battleOptions.seed, "The server's battle seed (default 1; the play reduces it)");
  battle->add_option("--scene", battleOptions.scene, "Scene id (default 9001; 9101 is the map battle)");
  battle->add_option("--script-pack", battleOptions.pack, "lua (the scripts folder) or builtin (the same rules in C++); default lua");
  battle->add_option("--threads", battleOptions.threads, "Run the same battle on this many threads at once; fail unless all agree");
  battle->add_flag("--check", battleOptions.check,
                   "Run again, with the other script pack and shown; fail unless all agree");
  battle->add_flag("--shown", battleOptions.shown,
                   "Step the battle as a shown one, with the client mirror attached");
  battle->add_option("--battle-data", battleFolder, "Battle data folder with root/, LuaScripts/, formations/ and maps/ (default: the bundled one)");
  battle->add_option("--root", battleOptions.root, "Editor data root (default: the battle data's root/)");
  battle->add_option("--scripts", battleOptions.scripts, "Lua script folder (default: the battle data's LuaScripts/)");
  battle->add_option("--home", battleOptions.home, "Home formation file (default: formations/home.json)");
  battle->add_option("--visit", battleOptions.visit, "Visiting formation file (default: formations/visit.json)");
  app.require_subcommand(0, 1);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }

  CommonLang::Console::SetSink(std::make_shared<LogSink>(verbose));
  try {
    RegisterProgramTypes();
    tolvane::CommandOutput out(json);
    int failures = 0;
    if (xml->parsed()) {
      tolvane::RunXmlCommand(dataFolder, xmlFile, out);
    } else if (zoneRun->parsed()) {
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneRunCommand(folder, runOptions, out);
    } else if (zoneDuel->parsed()) {
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneDuelCommand(folder, duelOptions, out);
    } else if (zone->parsed()) {
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneCommand(folder, zoneOptions, out);
    } else if (battle->parsed()) {
      const auto folder = battleFolder.empty() ? tolvane::DefaultBattleDataFolder() : std::filesystem::path(battleFolder);
      failures = tolvane::RunBattleCommand(folder, battleOptions, out);
    } else if (path->parsed()) {
      tolvane::ParseCellPair(pathFrom, pathOptions.fromX, pathOptions.fromY);
      tolvane::ParseCellPair(pathTo, pathOptions.toX, pathOptions.toY);
      pathOptions.optimize = !noOptimize;
      tolvane::RunPathCommand(pathOptions, out);
    } else if (selfcheck->parsed() || app.get_subcommands().empty()) {
      // With no subcommand, the default job runs.
      failures = tolvane::RunSelfCheck(out);
    }
    out.Write(std::cout);
    std::cout.flush();
    if (failures != 0) {
      const char* what = zoneRun->parsed() || zoneDuel->parsed() ? " run(s) gave another digest\n"
                         : battle->parsed() ? " battle run(s) failed or disagreed\n"
                         : zone->parsed()  ? " file(s) could not be read\n"
                                           : " check(s) failed\n";
      std::cerr << "tolvane: " << failures << what;
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tolvane: " << e.what() << '\n';
    return 1;
  }
}
