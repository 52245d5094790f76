// tolvane: the headless client program. One subcommand per capability;
// readable text by default, one JSON object with --json.

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/cli/anim_command.h"
#include "app/cli/battle_command.h"
#include "app/cli/battle_flow_command.h"
#include "app/cli/battle_show_command.h"
#include "app/cli/chat_login_command.h"
#include "app/cli/chat_ui_command.h"
#include "app/cli/mail_command.h"
#include "app/cli/mail_write_command.h"
#include "app/cli/chat_store_command.h"
#include "app/cli/battle_verify_command.h"
#include "app/cli/clock_command.h"
#include "app/cli/command_line.h"
#include "app/cli/command_output.h"
#include "app/cli/config_command.h"
#include "app/cli/data_folder.h"
#include "app/cli/engine_log_printer.h"
#include "app/cli/frame_command.h"
#include "app/cli/home_model_command.h"
#include "app/cli/home_enter_command.h"
#include "app/cli/stage_command.h"
#include "app/cli/home_play_command.h"
#include "app/cli/home_show_command.h"
#include "app/cli/home_run_command.h"
#include "app/cli/lang_command.h"
#include "app/cli/login_command.h"
#include "app/cli/map_command.h"
#include "app/cli/map_frame_command.h"
#include "app/cli/map_show_command.h"
#include "app/cli/map_route_command.h"
#include "app/cli/lua_command.h"
#include "app/cli/lua_reach_command.h"
#include "app/cli/net_command.h"
#include "app/cli/number_option.h"
#include "app/cli/path_command.h"
#include "app/cli/map_show_view.h"
#include "app/cli/proto_command.h"
#include "app/cli/report_command.h"
#include "app/cli/res_command.h"
#include "app/cli/self_check.h"
#include "app/cli/ui_command.h"
#include "app/cli/ui_scenario.h"
#include "app/cli/serve_command.h"
#include "app/cli/start_command.h"
#include "app/cli/xml_command.h"
#include "app/cli/zone_command.h"
#include "app/cli/zone_duel_command.h"
#include "app/cli/zone_run_command.h"
#include "app/demo/demo_records.h"
#include "app/play/play_command.h"
#include "base/binding/type_registry.h"
#include "base/lang/console.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/battle_rules_types.h"
#include "battle_rules/scenes/debug_log.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"
#include "zone_client/zone_client_types.h"

namespace {

// Log lines go to standard error with --verbose and nowhere otherwise, so
// standard output holds only the command's result.
class LogSink : public CommonLang::ConsoleSink {
 public:
  explicit LogSink(bool verbose) : mVerbose(verbose) {}
  // A string_view need not end in a zero byte, so the text is written by its length and not
  // through a function that looks for a terminator. The line comes without its line break, which
  // is added here.
  void WriteLine(std::string_view line) override {
    if (!mVerbose) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }

 private:
  bool mVerbose;
};

// `defaultFactory`: the zone factory for the commands that install none
// of their own. A battle installs the battle's as its editor data loads,
// and installing one registers the message codecs of every type module
// again, so the default would cost the battle's start for nothing.
void RegisterProgramTypes(bool defaultFactory) {
  // The modules below all register into the one process-wide registry. main calls this after its
  // option checks and before the dispatch, so a refused command line costs no registration and a
  // command finds the types when it first reads data.
  auto& registry = CommonLang::TypeRegistry::Global();
  CommonLang::RegisterCommonLangTypes(registry);
  tolvane::demo::RegisterDemoTypes(registry);
  CommonAI::RegisterZoneTypes(registry);
  CommonAIClient::RegisterZoneClientTypes(registry);
  HalvoCommon::RegisterBattleRulesTypes(registry);
  HalvoCommon::RegisterBattlePlayTypes(registry);
  // Only the plain battle passes false. The registrations above have run by then, so this skips
  // the factory and never the types.
  if (!defaultFactory) return;
  using namespace CommonAI::Zone;
  // Comes after the module calls, because installing a factory goes over the type modules once
  // more.
  TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
}

// Whether --json was asked for, read from the raw arguments: a parse
// error must still answer in the form the caller reads.
bool WantsJson(int argc, char** argv) {
  // Starts at 1 because argv[0] is the program's own name. The scan is purely textual, so it works
  // even when the parser gave up on an earlier argument.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // After a bare -- the parser takes the words as positional ones. In "tolvane xml -- --json"
    // the last word names a file, so the answer stays text.
    if (arg == "--") break;
    if (arg == "--json") return true;
  }
  return false;
}

// The one failure line on standard error, after what the command printed:
// in JSON mode always one object (the command's own, whose "error" is the
// same line), in text mode the command's lines when it finished
// (`finished`).
int Fail(tolvane::CommandOutput& out, const CLI::App& app, const std::string& reason, bool finished) {
  // The line carries the path of the chosen subcommand, read from the parsed app. One string
  // serves both the JSON object and standard error, so the two cannot drift apart.
  const std::string line = tolvane::FailureLine(tolvane::CommandPath(app), reason);
  // Has to come before Write, so that the printed object already holds its error.
  out.SetFailure(line);
  // With --json the object is printed whether or not the command finished, so a caller can parse
  // standard output either way. A finished text command prints its lines, for example a report
  // with two failed checks. An unfinished text command prints nothing here, and only the failure
  // line appears.
  if (out.IsJson() || finished) {
    out.Write(std::cout);
    // Flushed before the failure line is written, so that the result comes first where both
    // streams end in one terminal or file.
    std::cout.flush();
  }
  std::cerr << line << '\n';
  // main returns this as the exit status, except after a parse error, where it returns the
  // parser's own code.
  return 1;
}

// Refuses an option the chosen subcommand would not read.
void Refuse(bool given, const std::string& why) {
  // The exception is caught at the end of main and becomes a failure line with exit status 1.
  // Callers build the text before the call, even when given is false, so the expression passed for
  // it must also be valid for command lines that are not refused.
  if (given) throw std::invalid_argument(why);
}

}  // namespace

// Runs in a fixed order: declare the option tree, parse, set up logging, refuse options the chosen
// subcommand would not read, register types, run one command, print. Options are bound by
// reference to locals of this function: parsing writes into them and the dispatch reads them, so
// they must outlive both. The exit status is 0 for success and for help, 1 for a command that
// failed or threw, and the parser's own code for a command line it could not take.
int main(int argc, char** argv) {
  CLI::App app{"tolvane: the headless game client"};
  bool json = false;
  bool verbose = false;
  // Starts as the default, and the parser overwrites it only when --data is given. The text
  // therefore cannot show whether the option was used; the count of dataOption does.
  std::string dataFolder = tolvane::DefaultDataFolder().string();
  app.add_flag("--json", json, "Print one JSON object instead of text (with an \"error\" member on failure)");
  app.add_flag("--verbose", verbose, "Copy log lines and engine log entries to standard error (\"error: \" marks the error-level ones)");
  // Some subcommands declare a --data of their own, for example "battle verify". Written after
  // such a subcommand, the option belongs to it and the count here stays 0; written before any
  // subcommand, it is this one.
  auto* dataOption = app.add_option(
      "--data", dataFolder,
      "Data folder of `xml` (default testdata/demo); the other subcommands refuse it and take their own folder option")
      ->type_name("DIR");
  // A subcommand hands an option it does not know up to its parent, so "tolvane xml knight.xml
  // --json" reaches the flag above. A subcommand copies this setting when it is created, so the
  // call has to come before the first add_subcommand.
  app.fallthrough();  // subcommands inherit it, so the options may follow them

  // The app owns its subcommands. The pointers are kept because parsed() on them is how the
  // dispatch finds the command to run.
  auto* selfcheck = app.add_subcommand("selfcheck", "Run the base library's self-check");
  std::string xmlFile;
  auto* xml = app.add_subcommand("xml", "Load an XML data file and report its records");
  xml->add_option("file", xmlFile, "File inside the data folder")->required();
  tolvane::ZoneCommandOptions zoneOptions;
  // Stays empty when --zone-data is not given, and the dispatch then puts in the bundled folder.
  // The option is declared on zone alone; "zone run --zone-data DIR" reaches it through the
  // fallthrough.
  std::string zoneFolder;
  auto* zone = app.add_subcommand("zone", "Load a zone editor data root and summarise its catalogue; fails if any file of it does not read");
  // This option and zoneXml are kept as pointers, because a root or --xml given to zone itself
  // must be refused when run or duel is chosen, and their counts tell that.
  auto* zoneRoot = zone->add_option("root", zoneOptions.root, "Data root inside the zone data folder (default: the bundled root of the form)");
  auto* zoneXml = zone->add_flag("--xml", zoneOptions.xml, "Read the XML forms instead of the binary ones (not with run or duel, which read XML always)");
  zone->add_option("--zone-data", zoneFolder, "Zone data folder (default: the bundled zone data)");
  // One subcommand at most: after it, a word is its data root, even one
  // that names the other subcommand (`zone run duel` runs the root duel).
  zone->require_subcommand(0, 1);
  // run and duel fill separate objects with defaults of their own, such as 300 frames against
  // 10000, so options of the same name do not share a value.
  tolvane::ZoneRunOptions runOptions;
  auto* zoneRun = zone->add_subcommand("run", "Build a scene as a zone with casting stand-in units, step it, print its events and their digest");
  zoneRun->add_option("root", runOptions.root, "XML data root inside the zone data folder (default: editor_min)");
  // The two numbers are the lowest and the highest value taken. 2147483647 is the largest signed
  // 32-bit integer, so an id that passes fits such a field. Whether the scene exists is settled
  // later, when the data root is loaded.
  tolvane::AddNumberOption(*zoneRun, "--scene", runOptions.scene, 0, 2147483647, "Scene id (default 1; the duel root's scene 2 ends the game by script)");
  tolvane::AddNumberOption(*zoneRun, "--frames", runOptions.frames, 1, tolvane::kMaxZoneRunFrames, "Frames to step (default 300)");
  tolvane::AddNumberOption(*zoneRun, "--seed", runOptions.seed, 0, 2147483647, "Random seed (default 1; 0 takes one from the clock)");
  tolvane::AddNumberOption(*zoneRun, "--interval", runOptions.intervalMS, 1, 1000, "Frame interval in ms (default 33)");
  tolvane::AddNumberOption(*zoneRun, "--cast-interval", runOptions.castIntervalMS, 1, 3600000, "Each unit casts this often, in ms (default 1000)");
  zoneRun->add_flag("--thread", runOptions.thread, "Run the zone on a worker thread");
  zoneRun->add_flag("--check", runOptions.check, "Run again on the other thread and once more; fail unless the digests agree");
  tolvane::ZoneDuelOptions duelOptions;
  auto* zoneDuel = zone->add_subcommand("duel", "Let the units of a scene fight to the end (or until its event scripts end the game); print the winner, the events by class and their digest");
  zoneDuel->add_option("root", duelOptions.root, "XML data root inside the zone data folder (default: duel)");
  tolvane::AddNumberOption(*zoneDuel, "--scene", duelOptions.scene, 0, 2147483647, "Scene id (default 1; the duel root's scene 2 ends the game by script)");
  tolvane::AddNumberOption(*zoneDuel, "--frames", duelOptions.frames, 1, tolvane::kMaxZoneRunFrames, "Most frames to step (default 10000)");
  tolvane::AddNumberOption(*zoneDuel, "--seed", duelOptions.seed, 0, 2147483647, "Random seed (default 1; 0 takes one from the clock)");
  tolvane::AddNumberOption(*zoneDuel, "--interval", duelOptions.intervalMS, 1, 1000, "Frame interval in ms (default 33)");
  zoneDuel->add_flag("--thread", duelOptions.thread, "Run the duel on a worker thread");
  zoneDuel->add_flag("--check", duelOptions.check, "Run again on the other thread and once more; fail unless the digests agree");
  tolvane::PathCommandOptions pathOptions;
  // Held as text because each is one word with two numbers. ParseCellPair splits them at dispatch,
  // inside the second try block, so an exception from it counts as a failed command and not as a
  // parse error.
  std::string pathFrom, pathTo;
  // The flag says the opposite of the field it sets, so it needs a local of its own; the dispatch
  // stores the negated value in pathOptions.optimize.
  bool noOptimize = false;
  auto* path = app.add_subcommand("path", "Find a grid path on an ASCII map ('.' open, '#' blocked) and draw it");
  path->add_option("map", pathOptions.map, "Map file (a path, relative to the working folder or absolute)")->required();
  path->add_option("--from", pathFrom, "Start cell BX,BY (the search starts at its centre)")->required();
  path->add_option("--to", pathTo, "End cell BX,BY (the search ends at its centre)")->required();
  tolvane::AddNumberOption(*path, "--cell", pathOptions.cell, 1, 1000, "Cell size in world units (default 10)");
  path->add_flag("--four", pathOptions.four, "Four neighbours instead of eight");
  path->add_flag("--no-optimize", noOptimize, "Keep every cell of the path");
  tolvane::AddNumberOption(*path, "--space", pathOptions.space, 0, tolvane::kMaxMapCells, "Coarse block size in cells (default 0: no coarse search)");
  tolvane::BattleCommandOptions battleOptions;
  // Read by the plain battle and by "battle flow"; empty stands for the bundled folder. The finer
  // options for root, scripts and formations go into battleOptions, which is handed to the plain
  // battle alone.
  std::string battleFolder;
  auto* battle = app.add_subcommand("battle", "Run a battle (formation or map) from a seed headless; print the result, frames, remaining HP and report digest");
  // The bounds are the whole signed 64-bit range, so negative seeds are accepted too. The zone
  // commands differ: their seeds start at 0, and 0 takes one from the clock.
  tolvane::AddNumberOption(*battle, "--seed", battleOptions.seed, INT64_MIN, INT64_MAX, "The server's battle seed (default 1; the play reduces it)");
  tolvane::AddNumberOption(*battle, "--scene", battleOptions.scene, 0, 2147483647, "Scene id (default 9001; 9101 is the map battle)");
  battle->add_option("--script-pack", battleOptions.pack, "lua (the scripts folder) or builtin (the same rules in C++); default lua");
  tolvane::AddNumberOption(*battle, "--threads", battleOptions.threads, 1, 64, "Run the same battle on this many threads at once; fail unless all agree");
  battle->add_flag("--check", battleOptions.check,
                   "Run again, with the other script pack and shown; fail unless all agree");
  // The limit holds for each battle, so battles side by side add up: with --threads 8 and the
  // default of 64 the scripts may hold 8 x 64 = 512 MiB together.
  tolvane::AddNumberOption(*battle, "--script-memory", battleOptions.scriptMemoryMiB, 1, 4096, "Memory each battle's Lua scripts may hold, in MiB (default 64); past it the battle fails");
  battle->add_flag("--shown", battleOptions.shown,
                   "Step the battle as a shown one, with the client mirror attached");
  battle->add_flag("--server", battleOptions.server,
                   "Run the battle on a loopback battle server, mirrored by the network battle client");
  battle->add_flag("--proxy", battleOptions.proxy, "With --server: the client talks through the proxy frame");
  battle->add_option("--battle-data", battleFolder, "Battle data folder with root/, LuaScripts/, formations/ and maps/ (default: the bundled one)");
  battle->add_option("--root", battleOptions.root, "Editor data root (default: the battle data's root/)");
  battle->add_option("--scripts", battleOptions.scripts, "Lua script folder (default: the battle data's LuaScripts/)");
  battle->add_option("--home", battleOptions.home, "Home formation file (default: formations/home.json)");
  battle->add_option("--visit", battleOptions.visit, "Visiting formation file (default: formations/visit.json)");
  tolvane::BattleFlowOptions flowOptions;
  // Zero children are allowed because "tolvane battle" is a command by itself. lua, proto, serve,
  // map and home ask for exactly one child instead, as they have no branch of their own in the
  // dispatch.
  battle->require_subcommand(0, 1);
  auto* battleFlow = battle->add_subcommand("flow", "Run the bundled battle through the client battle host with a recording view on the frame loop, shown or in the background; print frames, steps, waves, result, digests, remaining HP and statistics");
  // The parent has a --seed as well. The parser asks the innermost subcommand first, so in "battle
  // flow --seed 5" the 5 lands in flowOptions and battleOptions keeps its default.
  tolvane::AddNumberOption(*battleFlow, "--seed", flowOptions.seed, INT64_MIN, INT64_MAX, "The server's battle seed (default 1)");
  tolvane::AddNumberOption(*battleFlow, "--fps", flowOptions.fps, 1, 240, "The engine's frame-rate target (default 30)");
  // The lower bound lies above 0, so the battle's time can be slowed but neither stopped nor
  // turned back.
  tolvane::AddNumberOption(*battleFlow, "--speed", flowOptions.speed, 0.01f, 16.0f, "The battle's time scale (default 1)");
  battleFlow->add_flag("--background", flowOptions.background, "Run the battle in the background, not shown");
  tolvane::AddNumberOption(*battleFlow, "--waves", flowOptions.waves, 1, 8, "Waves against the visiting formation (default 1)");
  tolvane::AddNumberOption(*battleFlow, "--scene", flowOptions.scene, 0, 2147483647, "Scene id (default 9001; 9101 is the map battle)");
  battleFlow->add_flag("--check", flowOptions.check,
                       "Fail unless the first wave's digest is `tolvane battle`'s (for a battle that ends before its limit)");
  tolvane::BattleVerifyOptions verifyOptions;
  auto* battleVerify = battle->add_subcommand("verify", "Log in at servers in this process, load the battle module from the game's resource layout, re-run the task file's battle headless on pool workers as the server asks, send the answer as CliBattleSimulateReq; print result, digest, counters, units and the request as the server decoded it");
  // There is no default task here, unlike for "battle show", so leaving it out is a parse error
  // before any server is started.
  battleVerify->add_option("--task", verifyOptions.task, "The task file (e.g. testdata/battle/verify/win.json)")->required();
  tolvane::AddNumberOption(*battleVerify, "--threads", verifyOptions.threads, 1, 64, "Run the task this many times at once; fail unless all agree (default 1)");
  battleVerify->add_option("--data", verifyOptions.data, "The game's resource folder (default testdata/battle/game)");
  tolvane::BattleTestOptions testBattleOptions;
  auto* battleTest = battle->add_subcommand("test", "Load the battle module and run the developer console's test battle through it on a recording view; print its id, seed, result and frames");
  battleTest->add_option("--data", testBattleOptions.data, "The game's resource folder (default testdata/battle/game)");
  tolvane::BattleShowOptions showOptions;
  auto* battleShow = battle->add_subcommand("show", "Show a battle as the game does, through the battle module's StartBattleWithCamera: the formation view with render units, bars, fly words and sound, the head-up display and the result screen, the demo's scripts in the game's Lua state; print the trace (units, actions, bars, words, sounds, display texts) and the digest `tolvane battle verify` gives for the same task");
  tolvane::AddNumberOption(*battleShow, "--seed", showOptions.seed, INT64_MIN, INT64_MAX, "The battle seed (default 7, the bundled task's verification seed)");
  battleShow->add_option("--task", showOptions.task, "A verification task file with the formations (default testdata/battle/verify/win.json)");
  battleShow->add_flag("--tree", showOptions.tree, "Print the battle scene's and the UI's trees when every unit stands and at the result");
  battleShow->add_option("--png", showOptions.png, "Draw the battle and its display at those two points into the folder DIR (NN-units-battle.png ...)")->type_name("DIR");
  battleShow->add_option("--data", showOptions.data, "The game's resource folder (default testdata/battle/game)");
  auto* chat = app.add_subcommand("chat", "The chat core headless");
  tolvane::ChatStoreOptions chatStoreOptions;
  auto* chatStore = chat->add_subcommand("store", "Open a chat user's store under a data folder as a chat login does (made when missing), import a seed file's channels, users, messages and mails, and print the channels newest first with their summaries and newest messages, the friends, the blacklist and the mails");
  // The command makes a missing store in this folder, so it may write there. Being required, the
  // option ensures that nothing is created in a place the caller did not name.
  chatStore->add_option("--data", chatStoreOptions.data, "The persistent data folder the store lies under (IM/<user>/DB/IMDataBase)")->required();
  // AddNumberOption returns the option it made, which is why required() can be chained to it. Ids
  // start at 1, so 0 and negative numbers are rejected while parsing.
  tolvane::AddNumberOption(*chatStore, "--user", chatStoreOptions.user, 1, INT64_MAX, "The chat user id")->required();
  chatStore->add_option("--import", chatStoreOptions.import, "A seed file to import first (e.g. testdata/chat/seed.json)");
  tolvane::AddNumberOption(*chatStore, "--page", chatStoreOptions.page, 0, tolvane::kMaxChatStorePage, "Messages shown per channel, newest first (default 10)");
  tolvane::ChatLoginOptions chatLoginOptions;
  auto* chatLogin = chat->add_subcommand("login", "Enter the game through the login road at a loopback game server playing a chat scenario, log into chat over that connection with the chat thread running, take the channel list, newest messages, a push burst and the offline batches, send a message and page back; print each chat event and the tables");
  chatLogin->add_option("--data", chatLoginOptions.data, "The persistent data folder the chat store lies under (IM/<chat user>/DB/IMDataBase)")->required();
  chatLogin->add_option("--server", chatLoginOptions.server, "HOST:PORT of a running `tolvane serve game --chat FILE` (default: a server in this process)");
  chatLogin->add_option("--scenario", chatLoginOptions.scenario, "The chat scenario the in-process server plays: demo (testdata/chat/scenario.json, the default) or a chat scenario file")->type_name("KEYWORD|FILE");
  chatLogin->add_flag("--client", chatLoginOptions.client, "Run the scenario through the game-side chat client and print its game events and lists");
  tolvane::ChatUiOptions chatUiOptions;
  auto* chatUi = chat->add_subcommand("ui", "Enter the game through the login road and chat at a loopback game server, open the chat window, go through its tabs, send a message with a mention and an emoji and take a push; print what the window shows after each step");
  chatUi->add_flag("--tree", chatUiOptions.tree, "Print the window's widget tree after each step");
  chatUi->add_option("--png", chatUiOptions.png, "Draw the UI at the end into the folder DIR (01-chat-window.png)")->type_name("DIR");
  tolvane::MailCommandOptions mailOptions;
  auto* mail = app.add_subcommand("mail", "Enter the game through the login road at a loopback game server, log into chat, take the demo's pushed mails into the mail model, print the categories and unread counts, read and collect a mail, sweep on a later server clock and print again");
  tolvane::AddNumberOption(*mail, "--days", mailOptions.days, 0, tolvane::kMaxMailDays, "Days the sweep's server clock runs ahead (default 30)");
  mail->add_option("--mails", mailOptions.mails, "The server's mails (default testdata/chat/mails.json)");
  tolvane::MailWriteOptions mailWriteOptions;
  auto* mailWrite = mail->add_subcommand("write", "Enter the game through the login road at a loopback game server, log into chat, check a receiver's nickname with the server and send a mail to that player, filing the server's copy among the sent mails; print each step");
  mailWrite->add_option("--to", mailWriteOptions.to, "The receiver's nickname (the demo server knows Ada and Bo)")->required();
  mailWrite->add_option("--title", mailWriteOptions.title, "The mail's title (default Hello)");
  mailWrite->add_option("--content", mailWriteOptions.content, "The mail's text");
  tolvane::FrameCommandOptions frameOptions;
  auto* frame = app.add_subcommand("frame", "Step the frame core headless: workers hand results through the dispatcher, a keyed task counts, events pass the bus; print the frame trace and its digest");
  // The default of 64 frames steps 64 / 32 = 2 s of frame time. 1/32 is exact in binary floating
  // point, so adding up frames brings in no rounding error.
  tolvane::AddNumberOption(*frame, "--frames", frameOptions.frames, 1, tolvane::kMaxFrameRunFrames, "Frames of 1/32 s to step before the quit (default 64)");
  tolvane::ClockCommandOptions clockOptions;
  std::string clockLang;
  auto* clock = app.add_subcommand("clock", "Show the server clock and the date, countdown and label texts at a chosen moment in a chosen time zone");
  clock->add_option("--tz", clockOptions.tz, "POSIX time zone rule of the device (default CST-8; e.g. EST5EDT,M3.2.0,M11.1.0)");
  clock->add_option("--now", clockOptions.now, "Device-local moment, \"yyyy-MM-dd HH:mm:ss\" (default 2026-12-29 08:00:00)");
  // The bounds mirror each other, so the server may be ahead of the device or behind it: with
  // -60000 its clock shows one minute less than the device's.
  tolvane::AddNumberOption(*clock, "--server-offset", clockOptions.serverOffsetMs, -tolvane::kMaxClockSpanMs, tolvane::kMaxClockSpanMs, "Server minus device time in ms (default 0)");
  // The default adds up as 86400 + 7200 + 180 + 4 = 93784 s, or 93784000 ms. Days, hours, minutes
  // and seconds each get a different number, so swapped units would show in the texts.
  tolvane::AddNumberOption(*clock, "--span", clockOptions.spanMs, 0, tolvane::kMaxClockSpanMs, "Span the countdowns show, in ms (default 93784000: 1 d 2 h 3 min 4 s)");
  clock->add_option("--lang", clockLang, "Language table, a JSON object of id to text (default testdata/app/lang.json)");
  auto* lua = app.add_subcommand("lua", "Run the client's Lua scripts headless");
  // Exactly one child is required, so a bare "tolvane lua" is a parse error and the dispatch needs
  // no branch for it.
  lua->require_subcommand(1, 1);
  tolvane::LuaRunOptions luaRunOptions;
  std::string luaResources;
  auto* luaRun = lua->add_subcommand("run", "Bind a component script to a scene object, step N frames of 1/32 s and destroy it in one more; print each event the component forwards to the script and each engine log line, in order");
  luaRun->add_option("script", luaRunOptions.script, "Module path under LuaScripts/, dots or slashes between folders (e.g. UI/Demo)")->required();
  // The destroy takes one more frame after these, so the default of 5 makes 6 frames in all.
  tolvane::AddNumberOption(*luaRun, "--frames", luaRunOptions.frames, 1, tolvane::kMaxLuaRunFrames, "Frames of 1/32 s before the destroy (default 5)");
  luaRun->add_option("--res", luaResources, "Resource folder holding LuaScripts/ (default testdata/app/res)");
  auto* luaReach = lua->add_subcommand("reach", "Print what the client's scripts may reach, read from the registry they are bound with: the listed types bound, by namespace; the listed callback types a script function can stand in for, by owner class; the black list; whatever is pending");
  auto* start = app.add_subcommand("start", "Start the client headless: settings, consent gate, the version update, the first load with the script entry and the config tables, then the login panel; print each happening with its frame, then what the scenario does");
  tolvane::StartOptions startOptions;
  // Stays text until the dispatch, where ChooseStartScenario turns it into the scenario. The
  // default is itself a keyword, so the same call serves with and without the option.
  std::string startScenario = "start";
  std::string startResources;
  start->add_option("--scenario", startScenario, "After the login panel shows: start (nothing more, the default), short-pause, long-pause or quit, each a file in testdata/scenarios/start/, or a scenario file naming one")->type_name("KEYWORD|FILE");
  start->add_flag("--refuse", startOptions.refuse, "The consent panel refuses: the application quits");
  start->add_option("--res", startResources, "Resource folder holding Config/ and LuaScripts/ (default testdata/app/res)");
  start->add_flag("--tree", startOptions.tree, "Then print the UI root's scene tree: names, active flags, rectangles and components");
  // 0 is the starting value and means no drag, which is why the check after parsing compares the
  // value and not the option's count. The sign gives the direction, up to 10000 units either way.
  tolvane::AddNumberOption(*start, "--scroll", startOptions.scroll, -10000.0f, 10000.0f, "With --tree: first drag the login panel's server list by this many units and show the items it recycled");
  start->add_flag("--console", startOptions.console, "Also add the game modules (the battle module over the test battle's data, the map module over the game's scene maps), open the function bar, enter the game through the login road and play the pop-ups it queues");
  start->add_flag("--bundles", startOptions.bundles, "Boot on bundle resources: a new temporary persistent folder, the package testdata/res/demo and an in-process resource server over testdata/res/cdn, so the first launch installs the packaged bundles and downloads the changed ones");
  // This and startCdn stay empty unless given. They have a meaning with --bundles only, so the
  // check after parsing refuses them without it; when they are left out, the empty texts go on to
  // the command.
  std::string startPackage;
  std::string startCdn;
  start->add_option("--package", startPackage, "With --bundles: the package's asset folder (default testdata/res/demo)");
  start->add_option("--cdn", startCdn, "With --bundles: the folder the resource server serves (default testdata/res/cdn)");
  std::string startPng;
  start->add_option("--png", startPng, "Draw each screen up to the login panel into the folder DIR (NN-PANEL.png)")->type_name("DIR");
  start->add_flag("--login", startOptions.login, "Once the login panel shows, run the login road against servers in this process (see `tolvane login`)");
  tolvane::PlayCommandOptions playOptions;
  auto* play = app.add_subcommand("play", "Run the whole road in one client: consent, the version check and hot update, the config tables, the login panel and the login road, the home (a production collected, a building dragged), the personal stage (a walk under the fog), a battle from the stage shown to its result screen and verified headless for the server, chat (a world message sent, a reply and a private message received) and mail (read, attachment collected), then quit; a scripted player taps and drags through the client's input; print the timeline and its digest");
  play->add_option("--server", playOptions.server, "HOST:PORT of `tolvane serve all` in another process (default: the servers in this process)");
  play->add_option("--png", playOptions.png, "Write a snapshot of each screen change and of each milestone as it is reached into DIR/NN-<milestone>.png");
  play->add_flag("--check", playOptions.check, "Run the road twice; fail unless both digests agree");
  tolvane::LoginRoadOptions loginOptions;
  auto* login = app.add_subcommand("login", "Log in headless against directory, login and game servers in this process: directory and server lists, directory login, notices, line-up, game token, address, connection, player creation, the entry with the server clock and the enter-game load to 100; print each step");
  // A number, unlike the --server of play and "chat login", which take HOST:PORT: it is the id of
  // an entry in the directory's server list. The servers themselves run in this process.
  tolvane::AddNumberOption(*login, "--server", loginOptions.server, 0, 2147483647, "Server to enter (default: the newest of the list, where the demo account has no player yet; 2 has one)");
  login->add_option("--account", loginOptions.account, "Platform account name (default demo-player)");
  login->add_flag("--refused-directory", loginOptions.refusedDirectory,
                  "List a refused directory server first: the posts fail over to the second, each failed attempt logging an error");
  tolvane::ReportCommandOptions reportOptions;
  auto* report = app.add_subcommand("report", "Fetch a battle report from a report server in this process, print both sides, run its formations headless on the bundled battle data and print the result and digest (twice: the same seed gives the same digest)");
  tolvane::AddNumberOption(*report, "--seed", reportOptions.seed, INT64_MIN, INT64_MAX, "The battle's seed (default 1)");
  tolvane::UiCommandOptions uiOptions;
  auto* ui = app.add_subcommand("ui", "Open and close forms through the form manager headless, as a script does, on a screen of the given size; print each step with the forms the script was told of, and the widget tree");
  // The lambda runs while the command line is parsed, so the size is in uiOptions before the
  // dispatch reads it. It captures uiOptions by reference, which works because that object is
  // declared in main and outlives the parse.
  ui->add_option_function<std::string>(
        "--screen",
        [&uiOptions](const std::string& text) {
          // ValidationError is one of the parser's own errors. A size without a height, such as
          // 1080, therefore leaves through the catch after app.parse with the parser's exit code,
          // and not through the handlers for failed commands.
          if (!tolvane::ParseScreenSize(text, uiOptions)) throw CLI::ValidationError("--screen", "expected WxH, e.g. 1080x2400");
        },
        "Screen size in pixels, WxH (default 1080x1920)");
  ui->add_option("--png", uiOptions.pngFolder, "Also draw the UI after each step (with --scenario: at its key points) into the folder DIR (NN-STEP.png)")->type_name("DIR");
  std::string uiScenario;
  // The option pointer is kept because its count decides between a scenario and the script steps;
  // uiScenario alone has no default that could tell.
  auto* uiScenarioOption = ui->add_option("--scenario", uiScenario, "Instead of the script steps, run a scenario, printing its frame-stamped events: rewards (forms with a mask, float tips, a reward burst flying into the bag, the guide finger, then all closed; testdata/scenarios/ui/rewards.json) or a scenario file naming it")->type_name("KEYWORD|FILE");
  auto* proto = app.add_subcommand("proto", "Show the server protocols' id tables, encode a message from JSON, decode a body by its id");
  proto->require_subcommand(1, 1);
  // Not shared with the namespace of decode, because the defaults differ: nothing given means all
  // namespaces here and gamepb there.
  std::string protoNs;
  auto* protoIds = proto->add_subcommand("ids", "List an id table (or every one): member name, id, whether the client has its class; with counts");
  protoIds->add_option("--ns", protoNs, "Namespace: gamepb, impb, loginpb, dirpb or battlereportpb (default: all)");
  // {} is a JSON object without members, so leaving out --json-body encodes the message with none
  // of its fields set.
  std::string protoType, protoJsonBody = "{}";
  auto* protoEncode = proto->add_subcommand("encode", "Encode a message given as JSON (field names as declared); print its id, size and bytes in hex");
  protoEncode->add_option("--type", protoType, "Full class name, e.g. gamepb.AdminCmdReq")->required();
  protoEncode->add_option("--json-body", protoJsonBody, "The message in protobuf's JSON form (default {})");
  std::string protoDecodeNs = "gamepb", protoHex;
  int64_t protoId = 0;
  auto* protoDecode = proto->add_subcommand("decode", "Decode a body as the class of its id and print it as JSON (field names as declared)");
  protoDecode->add_option("--ns", protoDecodeNs, "Namespace of the id (default gamepb)");
  // The variable has 64 bits, but the bound keeps the id within a non-negative 32-bit integer; a
  // larger number is rejected while parsing and never reaches the lookup.
  tolvane::AddNumberOption(*protoDecode, "--id", protoId, 0, 2147483647, "Wire id")->required();
  // Required even for an empty body, which is then given as an empty argument, --hex "". This
  // tells a forgotten body from an empty one.
  protoDecode->add_option("--hex", protoHex, "The body as hex digits (blanks allowed; empty for an empty body)")->required();
  auto* serve = app.add_subcommand("serve", "Run a server on 127.0.0.1 for the client's own commands");
  serve->require_subcommand(1, 1);
  // Both children write into this one object. Their values cannot mix, because exactly one child
  // can be chosen, and "serve all" declares no option besides --seconds.
  tolvane::ServeCommandOptions serveOptions;
  auto* serveGame = serve->add_subcommand("game", "A loopback game server for `tolvane net --port N`: answers the entry and GM commands, pushes after each entry, ignores pings on the first connection; stops by itself");
  tolvane::AddNumberOption(*serveGame, "--port", serveOptions.port, 0, 65535, "Port to listen on, on 127.0.0.1 (0, the default: an ephemeral one, printed)");
  // The lower bound is small but positive, so 0 is rejected. The upper bound makes sure that a
  // server somebody forgot ends by itself.
  tolvane::AddNumberOption(*serveGame, "--seconds", serveOptions.seconds, 0.001, tolvane::kMaxServeSeconds, "Wall-clock seconds before it stops (default 10)");
  serveGame->add_option("--chat", serveOptions.chat, "Also play this chat scenario's server side (e.g. testdata/chat/scenario.json) for `tolvane chat login --server`, answering every ping");
  auto* serveAll = serve->add_subcommand("all", "Every server of the whole road (directory, login and line-up, game with chat and mail, resources, battle report) for `tolvane play --server 127.0.0.1:PORT`, PORT the one printed; stops by itself");
  tolvane::AddNumberOption(*serveAll, "--seconds", serveOptions.seconds, 0.001, tolvane::kMaxServeSeconds, "Wall-clock seconds before it stops (default 10)");
  tolvane::NetCommandOptions netOptions;
  auto* net = app.add_subcommand("net", "Run the game connection headless: connect, enter, a gzip push, the heartbeat's loss, the reconnect and the reload through the login road and the maps, and a GM command; print the timeline");
  tolvane::AddNumberOption(*net, "--port", netOptions.port, 0, 65535, "Port of a `tolvane serve game` on 127.0.0.1 (default: a server in this process)");
  // For the default, a 20 s loss at 8 times frame time takes 20 / 8 = 2.5 s of frame time, which
  // is 80 frames of 1/32 s. At scale 1 the same loss would take 640 frames.
  tolvane::AddNumberOption(*net, "--scale", netOptions.scale, 1.0f, 64.0f, "Engine time per frame time (default 8: the 20 s heartbeat loss takes 80 frames)");
  net->add_flag("--http", netOptions.http, "Post dirpb.ServerListReq through the HTTP message channel to a loopback HTTP server in this process and print the decoded reply");
  tolvane::ResCommandOptions resOptions;
  std::string resFolder;
  auto* res = app.add_subcommand("res", "Load a sprite from a shared atlas, a text and an instance through one asset loader over installed bundles; print bundle, asset and atlas counts before and after its Destroy");
  res->add_option("--res", resFolder, "Installed persistent folder with ABVersion.dat, ABMap.dat and bundle/ (default testdata/res/demo)");
  tolvane::ConfigCommandOptions configOptions;
  auto* config = app.add_subcommand("config", "Run the first config load over a development folder (default testdata/config/demo) with its script entry: Constant, then one table per frame; print the request order, the counts and the progress, with --table and --id one row, and with --ui a script-held UI form row");
  // Has a name of its own, so a --data written after config still goes up to the global option and
  // is refused there with a hint to this one.
  config->add_option("--config-data", configOptions.folder, "The development folder with Config/Json/ and LuaScripts/Main/Main.lua (default testdata/config/demo)")->type_name("DIR");
  config->add_option("--table", configOptions.table, "A table by file name (Drop) or row type (DropConfig)");
  config->add_option("--id", configOptions.id, "The key of the row to print");
  config->add_option("--ui", configOptions.ui, "A UI form whose row the scripts lend through ConfigTools (Panel_Main)");
  tolvane::LangCommandOptions langOptions;
  std::string langFolder;
  std::string langLanguage;
  // Id 0 lies in the accepted range, so the variable cannot show whether --id was given. The
  // language, id and mask options therefore keep their pointers, and the dispatch copies a value
  // over only when its option was counted.
  int32_t langId = 0;
  std::string langMask;
  auto* lang = app.add_subcommand("lang", "Boot the language over a built-in resources folder: the channel file and the language preferences pick it, the local texts of its suffix and the censored words load; print a local text and a masked text");
  lang->add_option("--res", langFolder, "Built-in resources folder with Config/channel_list and Config/Json/ (default testdata/app/res)");
  auto* langLanguageOption = lang->add_option("--language", langLanguage, "Stored as the preference \"Language\" before the boot (CN, CN_HK, EN)");
  auto* langIdOption = tolvane::AddNumberOption(*lang, "--id", langId, 0, 2147483647, "A local text id to print");
  auto* langMaskOption = lang->add_option("--mask", langMask, "A text to pass through the censored-word filter");
  tolvane::MapCommandOptions mapOptions;
  auto* map = app.add_subcommand("map", "Read the map assets of a resource folder through the map loader");
  map->require_subcommand(1, 1);
  auto* mapInfo = map->add_subcommand("info", "Load the map asset GameMap/KEY and print its grid, layers, events, area grids, view layers, atlas table and expand data, or one cell's position, layer values, neighbours and sprites");
  mapInfo->add_option("key", mapOptions.key, "Map key (default Homeland; the demo resources also hold PlayerStage and DemoBattle)");
  // Cells are numbered row by row from 0. On a map 24 cells wide, column 3 of row 2 is 3 + 2 x 24
  // = 51. An index beyond the map passes this bound, since the map's size is not known while
  // parsing.
  tolvane::AddNumberOption(*mapInfo, "--cell", mapOptions.cell, 0, 2147483647, "Print this cell (index col + row x width) instead of the per-layer listing");
  mapInfo->add_option("--res", mapOptions.folder, "Resource folder holding GameMap/ (default testdata/app/res)");
  tolvane::MapRouteOptions routeOptions;
  auto* mapRoute = map->add_subcommand("route", "Find a route between two cells of the map asset GameMap/KEY with one of the map searches; print the route, the expansions, the frames to the answer and the map drawn, and with --walk move a map unit along it");
  mapRoute->add_option("key", routeOptions.key, "Map key (default PlayerStage; DemoWorld carries a world block)");
  // Two forms are accepted, one number or a pair with a comma, so the text is handed on as typed.
  // Turning a pair into an index needs the map's width, which is known only once the map is
  // loaded.
  mapRoute->add_option("--from", routeOptions.from, "Start cell: an index or col,row")->required();
  mapRoute->add_option("--to", routeOptions.to, "Final cell: an index or col,row")->required();
  mapRoute->add_option("--search", routeOptions.search, "stage12 (default), stage, home, grid or world");
  // At 200 ms a cell, a route with ten steps takes 2 s of the unit's time.
  mapRoute->add_flag("--walk", routeOptions.walk, "Move a map unit along the route, 200 ms a cell");
  mapRoute->add_option("--res", routeOptions.folder, "Resource folder holding GameMap/ (default testdata/app/res)");
  tolvane::MapFrameOptions mapFrameOptions;
  auto* mapFrame = map->add_subcommand("frame", "Run the map frame headless on the game's home and stage scene maps: load both, enter them with one in front, step S seconds in the game in frames of 1/32 s; print the map module's calls of the scenes, the logic passes with each map's phases and RunnintMS, the time hooks, and their digest");
  // The seconds are stepped in frames of 1/32 s, so the default of 2 comes to 64 frames in the
  // game. The smallest value taken, 0.001, is shorter than one frame.
  tolvane::AddNumberOption(*mapFrame, "--seconds", mapFrameOptions.seconds, 0.001, tolvane::kMaxMapFrameSeconds, "Seconds of frame time in the game (default 2)");
  mapFrame->add_option("--foreground", mapFrameOptions.foreground, "The map in front: home (default) or stage");
  mapFrame->add_flag("--check", mapFrameOptions.check, "Run a fresh frame again; fail unless the digests agree");
  tolvane::MapShowOptions mapShowOptions;
  auto* mapShow = map->add_subcommand("show", "Show a demo map headless: a map object over the loaded map with the camera on a cell at a size, its view area synced through the frame's render thread into cell nodes and sorting objects; with --pan the camera moves each frame; print the cells synced, the nodes and sorting objects made and reused and the sort items, and with --png write what the map camera sees");
  mapShow->add_option("key", mapShowOptions.key, "Map key: Homeland (default) or PlayerStage");
  mapShow->add_option("--at", mapShowOptions.at, "The camera's cell: an index or col,row (default the middle)");
  // The bounds go in as lowest, then highest, as for the other numbers. The constant with Max in
  // its name is the lower one, 1.5, because a smaller camera size shows less of the map and so
  // magnifies it more.
  tolvane::AddNumberOption(*mapShow, "--zoom", mapShowOptions.zoom, tolvane::kDemoMapViewScaleMax, tolvane::kDemoMapViewScaleMin, "Camera size before the map's zoom factor, 1.5 to 20 (default 12)");
  mapShow->add_option("--pan", mapShowOptions.pan, "Cells DX,DY the camera moves each frame");
  tolvane::AddNumberOption(*mapShow, "--frames", mapShowOptions.frames, 0, tolvane::kMaxMapShowFrames, "Frames to pan (default 1 with --pan), each move synced");
  mapShow->add_option("--png", mapShowOptions.png, "Draw what the map camera sees at the end into the folder DIR (NN-end.png)")->type_name("DIR");
  mapShow->add_option("--touches", mapShowOptions.touches, "Play this touch script (JSON) into the map first, with a unit that walks where a click lands");
  tolvane::AddNumberOption(*mapShow, "--png-every", mapShowOptions.pngEvery, 1, tolvane::kMaxMapShowFrames, "With --png and --touches, also draw the map every N script frames (NN-frame-FFFF.png)");
  tolvane::HomeModelOptions homeModelOptions;
  auto* home = app.add_subcommand("home", "The home model");
  home->require_subcommand(1, 1);
  auto* homeModel = home->add_subcommand("model", "Build the demo home from the 24 x 24 Homeland map, the home config rows a Lua script lends through ConfigTools and the server's records; print the buildings by area, the occupied cells, the explored areas, the fishing points, the worker records and a route found on the home route loop");
  homeModel->add_option("--records", homeModelOptions.records, "Server records: gamepb HomeInfo, HomeBuildingInfoS2C pages and HomeWorkerInfoRep in JSON (default testdata/home/home_records.json)");
  tolvane::HomeRunOptions homeRunOptions;
  auto* homeRun = home->add_subcommand("run", "Let the demo home live: enter it from its records, dispatch its workers, a fisherman, a reward event, the travelling merchant and reward boxes, turn the workers' mood, and run S seconds of game time on one fixed clock; print the home map events by kind, the workers by kind and status, the boxes opened and the MD5 digest of the event log");
  tolvane::AddNumberOption(*homeRun, "--seconds", homeRunOptions.seconds, 1, tolvane::kHomeRunMaxSeconds, "Seconds of game time, 1 to 3600 (default 120)");
  homeRun->add_option("--records", homeRunOptions.records, "Server records as for `home model` (default testdata/home/home_run_records.json)");
  homeRun->add_flag("--check", homeRunOptions.check, "Run again and fail unless the two event logs agree");
  tolvane::HomeEnterOptions homeEnterOptions;
  auto* homeEnter = home->add_subcommand("enter", "Enter the demo home from a game server in this process: log in as `login` does, load the home map, enter the home with its progress, level a building up, move, collect and recycle, and leave; print the progress, the home as entered, the home map events, the home requests on the wire and each action's outcome");
  homeEnter->add_flag("--local", homeEnterOptions.local, "Enter the same home as the local (tutorial) home: nothing goes on the wire");
  tolvane::HomeShowOptions homeShowOptions;
  auto* homeShow = home->add_subcommand("show", "Enter the demo home from a game server in this process as `home enter` does, with the real home view on the map frame; step until the view shows, draw what the map camera sees; print the map and camera, the home's buildings by sub kind, the building views, the renderers drawn by sorting layer and the log's errors");
  homeShow->add_option("--png", homeShowOptions.png, "Draw what the map camera sees into the folder DIR (01-home.png)")->type_name("DIR");
  tolvane::HomePlayOptions homePlayOptions;
  auto* homePlay = home->add_subcommand("play", "Enter and show the demo home as `home show` does, then play a touch script into the map's touch core (tap, long-press into the edit mode, drag and drop a building, confirm, pinch); print the building views on the screen, the event log of what the touches caused, the home requests on the wire and the snapshots written");
  homePlay->add_option("--touches", homePlayOptions.touches, "A touch script in the format of `map show --touches` (default testdata/home/home_play_touches.json)");
  tolvane::AddNumberOption(*homePlay, "--png-every", homePlayOptions.pngEvery, 1, tolvane::kMaxHomePlayFrames, "With --png, also draw the home every N script frames (NN-frame-FFFF.png); the end is drawn always");
  homePlay->add_option("--png", homePlayOptions.png, "Draw what the map camera sees at the end into the folder DIR (NN-end.png)")->type_name("DIR");
  tolvane::StageOptions stageOptions;
  auto* stage = app.add_subcommand("stage", "Enter the game at a game server in this process (the login road), then the personal stage map: load it with its view, enter it from the venture state the server answers (holding the pushes that come meanwhile), tick it, search a route through its queue, clear the clouds over the explored cells and leave; print the progress, the venture state, the pushes handed on, the venture requests on the wire, the route, the explored cells and the fog and cloud textures");
  stage->add_flag("--local", stageOptions.local, "Enter the tutorial's stage (a local venture state) instead: nothing goes on the wire");
  stage->add_option("--png", stageOptions.png, "Draw what the map camera sees beside the fog and cloud textures into the folder DIR (01-stage-fog-clouds.png)")->type_name("DIR");
  auto* anim = app.add_subcommand("anim", "Play a pooled hero Move, Attack and Idle with a looping effect and a map effect on a stepped clock; print the events in order and the pool counts while playing, after the destroy and after the pools unload");
  // Zero is allowed so that a bare "tolvane" parses and runs the self-check. At most one is
  // allowed, so two top-level subcommands are never both parsed and the dispatch can stop at its
  // first match.
  app.require_subcommand(0, 1);
  // Comes after the last add_subcommand, when the whole tree stands, so the subcommands declared
  // above are all within its reach.
  tolvane::ListGlobalOptions(app);

  try {
    // Parsing has a try block of its own because its errors are reported differently from a
    // command's: they carry their own exit code, and the json flag may not be set yet when they
    // are thrown.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help is no failure; it prints as CLI11 has it.
    if (e.get_exit_code() == 0) return app.exit(e);
    // The parser may have stopped before it wrote the bound json flag, so the raw arguments are
    // asked instead. That way "tolvane xml --json", which lacks its file, still answers with a
    // JSON object.
    tolvane::CommandOutput failed(WantsJson(argc, argv));
    Fail(failed, app, tolvane::ParseErrorReason(e.what()), false);
    // The 1 that Fail returns is dropped in favour of the parser's code, so a script can tell a
    // mistyped command line from a command that ran and failed.
    return e.get_exit_code();
  }
  // Made only now, when parsing has settled the form. The command fills it, and main writes it out
  // either at the end or through Fail.
  tolvane::CommandOutput out(json);

  // Installed before the types are registered and the command runs, so the log lines of both steps
  // follow the --verbose rule.
  CommonLang::Console::SetSink(std::make_shared<LogSink>(verbose));
  // Being a named object, it lives until main returns and so covers the whole command; an unnamed
  // temporary would be gone at the semicolon.
  const tolvane::EngineLogPrinter engineLog(verbose);
  // Battle log lines are built only when someone reads them.
  HalvoCommon::DebugLog::Enable = verbose;
  // From here on an exception means a failed command. The refusals, the type registration, the
  // dispatch and the final write all lie inside this block, and the two handlers at its end turn
  // whatever is thrown into one failure line with status 1.
  try {
    // Options that the chosen subcommand would silently pass over.
    const bool zoneChild = zoneRun->parsed() || zoneDuel->parsed();
    // Picks the words for the refusal of --data further down. The order of these tests does not
    // matter, since one top-level subcommand at most is parsed. A parent counts as parsed along
    // with its child, so "battle verify" gets the battle text and "home run" the home text.
    const char* dataOwner = zone->parsed() ? "`tolvane zone` takes --zone-data"
                            : battle->parsed() ? "`tolvane battle` takes --battle-data"
                            : frame->parsed()  ? "`tolvane frame` reads no data"
                            : clock->parsed()  ? "`tolvane clock` takes --lang"
                            : lua->parsed()    ? "`tolvane lua run` takes --res"
                            : start->parsed()  ? "`tolvane start` takes --res"
                            : play->parsed()   ? "`tolvane play` reads the road's own data"
                            : path->parsed()   ? "`tolvane path` reads its map as given"
                            : proto->parsed()  ? "`tolvane proto` reads no data"
                            : serve->parsed()  ? "`tolvane serve` reads no data"
                            : net->parsed()    ? "`tolvane net` reads no data"
                            : res->parsed()    ? "`tolvane res` takes --res"
                            : config->parsed() ? "`tolvane config` takes --config-data"
                            : lang->parsed()   ? "`tolvane lang` takes --res"
                            : home->parsed()   ? "`tolvane home model` and `home run` take --records"
                                               : "the self-check reads no data";
    // The value is compared and not the count, so "--scroll 0" without --tree passes: it asks for
    // no drag, and nothing is lost by ignoring it.
    Refuse(start->parsed() && startOptions.scroll != 0 && !startOptions.tree, "--scroll needs --tree");
    // Either folder is enough for the refusal. The test is for a non-empty text, so an option
    // given as "" counts as left out.
    Refuse(start->parsed() && (!startPackage.empty() || !startCdn.empty()) && !startOptions.bundles,
           "--package and --cdn need --bundles");
    // The count is used because dataFolder is never empty: it holds the default. Naming the
    // default folder explicitly is refused as well. For example, "tolvane --data d clock" fails
    // with a message that points to --lang.
    if (!xml->parsed()) Refuse(dataOption->count() > 0, std::string("--data is read by `tolvane xml` only; ") + dataOwner);
    // The children read XML always and take a root of their own, so the parent's --xml and root
    // would have no effect on them. The parser accepts such lines, for example "tolvane zone --xml
    // run", so they have to be caught here.
    if (zoneChild) {
      const char* sub = zoneRun->parsed() ? "run" : "duel";
      Refuse(zoneXml->count() > 0, std::string("--xml is not read by `tolvane zone ") + sub +
                                       "`, which reads the XML forms always");
      // A word before the child is the parent's root: in "tolvane zone myroot run" it fills
      // zoneOptions.root, while runOptions.root keeps its default. The message quotes the word and
      // says where it belongs.
      Refuse(zoneRoot->count() > 0, "'" + zoneOptions.root + "' is not read by `tolvane zone " + sub +
                                        "`: its data root is the one word after " + sub);
    }

    // battle->parsed() is also true when one of its children was chosen, so the four children are
    // excluded by name, and a new child has to be added to the list. The flag decides two things:
    // whether the default zone factory is left out, and whether the quick exit at the end applies.
    const bool plainBattle = battle->parsed() && !battleFlow->parsed() && !battleVerify->parsed() &&
                             !battleTest->parsed() && !battleShow->parsed();
    RegisterProgramTypes(!plainBattle);
    // Commands that return a number count what went wrong, and a count other than 0 is turned into
    // a failure after the dispatch. Those without a return value, such as xml, path and clock, can
    // report a failure to main only by throwing.
    int failures = 0;
    // The first match runs. A child must be tested before its parent, because both are parsed: run
    // and duel stand before zone, the battle children before battle, and mailWrite before mail.
    // With zone first, "tolvane zone run" would summarise the catalogue instead. Commands without
    // such a pair may stand in any order, except that the self-check closes the chain.
    if (xml->parsed()) {
      tolvane::RunXmlCommand(dataFolder, xmlFile, out);
    } else if (zoneRun->parsed()) {
      // An empty text means that the option was left out. A given folder is taken as typed, so a
      // relative one is resolved against the working folder.
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneRunCommand(folder, runOptions, out);
    } else if (zoneDuel->parsed()) {
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneDuelCommand(folder, duelOptions, out);
    } else if (zone->parsed()) {
      const auto folder = zoneFolder.empty() ? tolvane::DefaultZoneDataFolder() : std::filesystem::path(zoneFolder);
      failures = tolvane::RunZoneCommand(folder, zoneOptions, out);
    } else if (battleVerify->parsed()) {
      // verify, test and show get no battle folder from here: they read the game's resource
      // folder, which their own --data can replace.
      failures = tolvane::RunBattleVerifyCommand(verifyOptions, out);
    } else if (battleTest->parsed()) {
      failures = tolvane::RunBattleTestCommand(testBattleOptions, out);
    } else if (battleShow->parsed()) {
      failures = tolvane::RunBattleShowCommand(showOptions, out);
    } else if (chatStore->parsed()) {
      failures = tolvane::RunChatStoreCommand(chatStoreOptions, out);
    } else if (chatLogin->parsed()) {
      failures = tolvane::RunChatLoginCommand(chatLoginOptions, out);
    } else if (chatUi->parsed()) {
      failures = tolvane::RunChatUiCommand(chatUiOptions, out);
    } else if (mailWrite->parsed()) {
      failures = tolvane::RunMailWriteCommand(mailWriteOptions, out);
    } else if (mail->parsed()) {
      failures = tolvane::RunMailCommand(mailOptions, out);
    } else if (battleFlow->parsed()) {
      // flow shares the battle folder of its parent. In "battle flow --battle-data DIR" the option
      // is unknown to flow, so the fallthrough hands it to battle, which fills battleFolder.
      const auto folder = battleFolder.empty() ? tolvane::DefaultBattleDataFolder() : std::filesystem::path(battleFolder);
      failures = tolvane::RunBattleFlowCommand(folder, flowOptions, out);
    } else if (battle->parsed()) {
      const auto folder = battleFolder.empty() ? tolvane::DefaultBattleDataFolder() : std::filesystem::path(battleFolder);
      failures = tolvane::RunBattleCommand(folder, battleOptions, out);
    } else if (clock->parsed()) {
      // Copied whether --lang was given or not; when it is empty, the choice of the default table
      // is left to the command.
      clockOptions.lang = clockLang;
      tolvane::RunClockCommand(clockOptions, out);
    } else if (frame->parsed()) {
      failures = tolvane::RunFrameCommand(frameOptions, out);
    } else if (luaReach->parsed()) {
      failures = tolvane::RunLuaReachCommand(out);
    } else if (luaRun->parsed()) {
      luaRunOptions.resources = luaResources;
      failures = tolvane::RunLuaCommand(luaRunOptions, out);
    } else if (play->parsed()) {
      failures = tolvane::RunPlayCommand(playOptions, out);
    } else if (start->parsed()) {
      // Resolved here and not while parsing, so an exception over the scenario ends as a failure
      // line with status 1. The texts after it are copied whether given or not, and an empty one
      // leaves the default to the command.
      startOptions.scenario = tolvane::ChooseStartScenario(startScenario);
      startOptions.resources = startResources;
      startOptions.package = startPackage;
      startOptions.cdn = startCdn;
      startOptions.pngFolder = startPng;
      failures = tolvane::RunStartCommand(startOptions, out);
    } else if (path->parsed()) {
      // Splits a text such as 3,4 into fromX = 3 and fromY = 4. Both pairs are read before the
      // command gets the map file, so a mistyped cell is reported ahead of any trouble with the
      // map.
      tolvane::ParseCellPair(pathFrom, pathOptions.fromX, pathOptions.fromY);
      tolvane::ParseCellPair(pathTo, pathOptions.toX, pathOptions.toY);
      pathOptions.optimize = !noOptimize;
      tolvane::RunPathCommand(pathOptions, out);
    } else if (protoIds->parsed()) {
      tolvane::RunProtoIdsCommand(protoNs, out);
    } else if (protoEncode->parsed()) {
      tolvane::RunProtoEncodeCommand(protoType, protoJsonBody, out);
    } else if (protoDecode->parsed()) {
      tolvane::RunProtoDecodeCommand(protoDecodeNs, protoId, protoHex, out);
    } else if (serveGame->parsed()) {
      tolvane::RunServeCommand(serveOptions, out);
    } else if (serveAll->parsed()) {
      tolvane::RunServeAllCommand(serveOptions, out);
    } else if (net->parsed()) {
      failures = tolvane::RunNetCommand(netOptions, out);
    } else if (res->parsed()) {
      resOptions.folder = resFolder;
      failures = tolvane::RunResCommand(resOptions, out);
    } else if (config->parsed()) {
      failures = tolvane::RunConfigCommand(configOptions, out);
    } else if (login->parsed()) {
      failures = tolvane::RunLoginCommand(loginOptions, out);
    } else if (mapShow->parsed()) {
      failures = tolvane::RunMapShowCommand(mapShowOptions, out);
    } else if (mapFrame->parsed()) {
      failures = tolvane::RunMapFrameCommand(mapFrameOptions, out);
    } else if (mapRoute->parsed()) {
      failures = tolvane::RunMapRouteCommand(routeOptions, out);
    } else if (mapInfo->parsed()) {
      failures = tolvane::RunMapInfoCommand(mapOptions, out);
    } else if (homeModel->parsed()) {
      failures = tolvane::RunHomeModelCommand(homeModelOptions, out);
    } else if (homeRun->parsed()) {
      failures = tolvane::RunHomeRunCommand(homeRunOptions, out);
    } else if (homeEnter->parsed()) {
      failures = tolvane::RunHomeEnterCommand(homeEnterOptions, out);
    } else if (homeShow->parsed()) {
      failures = tolvane::RunHomeShowCommand(homeShowOptions, out);
    } else if (homePlay->parsed()) {
      failures = tolvane::RunHomePlayCommand(homePlayOptions, out);
    } else if (stage->parsed()) {
      failures = tolvane::RunStageCommand(stageOptions, out);
    } else if (anim->parsed()) {
      failures = tolvane::RunAnimCommand(out);
    } else if (ui->parsed()) {
      // Without --scenario the field is left untouched and the command runs the script steps. With
      // it, the text is resolved against the table of ui scenarios before the command starts.
      if (uiScenarioOption->count() > 0)
        uiOptions.scenario = tolvane::ChooseScenario(uiScenario, "ui", tolvane::UiScenarioFiles());
      failures = tolvane::RunUiCommand(uiOptions, out);
    } else if (report->parsed()) {
      // This command has no folder option and runs on the bundled battle data always.
      failures = tolvane::RunReportCommand(tolvane::DefaultBattleDataFolder(), reportOptions, out);
    } else if (lang->parsed()) {
      langOptions.folder = langFolder;
      // A field is set only when its option was counted, so the command can tell a given value
      // from none. "--id 0" and an empty --mask still count as given and are passed on.
      if (langLanguageOption->count() > 0) langOptions.language = langLanguage;
      if (langIdOption->count() > 0) langOptions.id = langId;
      if (langMaskOption->count() > 0) langOptions.mask = langMask;
      failures = tolvane::RunLangCommand(langOptions, out);
    } else if (selfcheck->parsed() || app.get_subcommands().empty()) {
      // With no subcommand, the default job runs.
      failures = tolvane::RunSelfCheck(out);
    }
    // A command that reached its end but found problems arrives here with its output filled in.
    // That differs from an exception, after which the output is dropped.
    if (failures != 0) {
      // Gives the count a unit that suits the command: a 3 from the plain zone command reads "3
      // file(s) could not be read". run and duel are tested ahead of zone, since zone is parsed
      // for them too and its words would not fit.
      const char* what = zoneRun->parsed() || zoneDuel->parsed() ? " run(s) gave another digest"
                         : battle->parsed() ? " battle run(s) failed or disagreed"
                         : zone->parsed()  ? " file(s) could not be read"
                                           : " check(s) failed";
      // A reason set by the command itself wins over the counted text. The last argument marks the
      // command as finished, so in text mode its lines come out before the failure line. The exit
      // status is 1 however large the count is.
      return Fail(out, app, !out.FailReason().empty() ? out.FailReason() : std::to_string(failures) + what, true);
    }
    out.Write(std::cout);
    // The explicit flush is needed for the quick exit below, which does not flush C++ streams.
    std::cout.flush();
#ifdef TOLVANE_QUICK_EXIT
    // A battle leaves nothing behind but its output: the process ends
    // without taking down the program's registries and tables, which
    // touched more of the program's pages than the rest of its start.
    if (plainBattle) {
      // _Exit does not flush the C library's buffers either, so all open output streams are
      // flushed by hand first. A failed battle has returned or thrown before this point, so only a
      // successful one gets here.
      std::fflush(nullptr);
      // No destructors of locals or statics and no atexit handlers run. Whatever has to happen at
      // the end of a plain battle must be done before this line.
      std::_Exit(0);
    }
#endif
    return 0;
  } catch (const std::exception& e) {
    // One object with the error alone: a half-filled result would pass for
    // one.
    tolvane::CommandOutput failed(out.IsJson());
    // The last argument says that the command did not finish, so text mode prints the failure line
    // alone.
    return Fail(failed, app, e.what(), false);
  } catch (...) {
    // Something that is not a std::exception has no text to show, so a fixed reason is given.
    // Without this handler it would leave main and end the process through std::terminate, with
    // neither a failure line nor a JSON object.
    tolvane::CommandOutput failed(out.IsJson());
    return Fail(failed, app, "an unknown error", false);
  }
}
