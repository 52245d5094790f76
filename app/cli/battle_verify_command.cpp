/*
 * Runs battles and counts what went wrong. The verify command enters the game through the login
 * road and, inside the road's entered callback, queues one task several times, steps frames until
 * the runs answer, compares their digests and sends the first answer to the loopback server. The
 * test command does without the login: it readies an engine itself, starts one battle and steps it
 * to a result. Both make a BattleCommandScope for the data folder before a BattleModuleRoad is
 * built, and both return a failure count, zero for success.
 */
#include "app/cli/battle_verify_command.h"

#include <fmt/format.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/battle/verify_task_file.h"
#include "base/files/json_reader.h"
#include "app/cli/battle_module_road.h"
#include "app/cli/battle_run.h"
#include "app/cli/data_folder.h"
#include "app/cli/map_command.h"
#include "app/start/login_road.h"
#include "base/ext/c_utils.h"
#include "battle_flow/battle_main.h"
#include "battle_flow/battle_play.h"
#include "battle_flow/data/battle_editor_mgr.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_load.h"
#include "battle_flow/test_battles/test_normal_battle.h"
#include "battle_flow/testing/recording_battle_view.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_view/display_wrapper_port_install.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_module_mgr.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/gift_battle_science.pb.h"
#include "tolvane_paths.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace tolvane {

namespace {

namespace Engine = Platform::Engine;
using CommonLang::New;
using CommonLang::Ref;

// One call of the heard callback. Entries stand in the order of answering, and result can be null:
// VerifyInGame takes that as no answer in the first entry and as disagreement in a later one.
struct Answer {
  int64_t battleId = 0;
  Ref<ClientReportBattleResult> result;
};

// Flattens one side's unit records in message order. All five values are written even at zero, and
// a side with no units gives an empty array, not null.
nlohmann::json Units(const gamepb::CliBattlePlayerData2& side) {
  auto units = nlohmann::json::array();
  for (const auto& unit : side.units())
    units.push_back({{"index", unit.index()},
                     {"hp", unit.hp()},
                     {"damage", unit.damage()},
                     {"damaged", unit.damaged()},
                     {"cure", unit.cure()}});
  return units;
}

std::string Hex(const std::string& bytes) {
  return CommonLang::CUtils::BinToHex(
             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
      .str();
}

// Prints through protobuf's own JSON mapping and parses the text back, so the request nests as an
// object in the output. Field names stay as the .proto spells them. In that mapping a 64-bit
// integer becomes a string, so such a value is quoted here while Units writes a number.
nlohmann::json Decoded(const google::protobuf::Message& message) {
  google::protobuf::util::JsonPrintOptions options;
  options.preserve_proto_field_names = true;
  std::string text;
  if (!google::protobuf::util::MessageToJsonString(message, &text, options).ok())
    throw std::runtime_error("the request does not print as JSON");
  return CommonLang::JsonReader::Parse(text, message.GetTypeName());
}

// Queues one run, whose answer arrives later through heard. That callback keeps a reference to
// answers, so the vector must outlive the queued runs. With two visiting formations and four runs,
// four calls make twelve clones, three for each run.
void QueueTask(BattleModuleRoad& road, const VerifyTask& task, std::vector<Answer>& answers) {
  auto heard = [&answers](int64_t id, const Ref<ClientReportBattleResult>& result) {
    answers.push_back({id, result});
  };
  // Each run fights its own copies: the zone writes into its formations.
  std::vector<Ref<HalvoCommon::Formation>> visits;
  for (const auto& visit : task.visits) visits.push_back(visit->CloneFormation());
  if (visits.size() == 1) {
    road.Module().AppendBattleReportTask(task.funcId, task.verifyUid, task.home->CloneFormation(),
                                         visits[0], task.scene, heard);
    return;
  }
  // More than one visiting formation: the task the script layer would
  // build, the first taking the field and the others as relief.
  auto report = BattleReportTask::Get(task.funcId, task.verifyUid, heard);
  report->AppendHomeFormation(task.home->CloneFormation());
  for (const auto& visit : visits) report->AppendVisitFormation(visit);
  report->AppendStageScene(task.scene);
  road.Host().AppendBattleReportTask(report);
}

}  // namespace

// The task on the entered game's battle host, answered to `game`; the
// failures counted.
static int32_t VerifyInGame(Engine::Runtime& runtime, NetTesting::LoopbackGameServer& game,
                            const BattleVerifyOptions& options, const std::filesystem::path& folder,
                            CommandOutput& out) {
  nlohmann::json& json = out.Json();
  int32_t failures = 0;
  BattleModuleRoad battles(runtime);
  out.Line(fmt::format("battle data loaded from {} in {} frames", folder.filename().string(),
                       battles.LoadFrames()));
  const auto* editor = HalvoCommon::ClientEditorMgr::Instance();
  const VerifyTask task =
      ReadVerifyTaskFile(options.task, editor != nullptr ? editor->Templates : nullptr);
  json["task"] = std::filesystem::path(options.task).filename().string();
  json["verify_uid"] = task.verifyUid;
  json["runs"] = options.threads;

  std::vector<Answer> answers;
  // All runs are queued from this thread before the wait below steps a frame; threads is how many
  // times the same task goes in.
  for (int32_t i = 0; i < options.threads; ++i) QueueTask(battles, task, answers);
  // Every run answers, or ends without an answer; either way nothing is
  // left queued or running once the posted callbacks have run.
  auto settled = [&] {
    return battles.Host().ReportTaskCount() == 0 &&
           battles.Host().RunningBattleReportCount() == 0 &&
           battles.Host().ReportResultCount() == 0;
  };
  // There are two ways out. With three runs, the third answer ends the wait, and so does an empty
  // host with only two answers, so a run that ends silently does not use up the whole wait. When
  // neither comes about, the command throws instead of counting a failure.
  if (!battles.FramesUntil(
          [&] { return static_cast<int32_t>(answers.size()) == options.threads || settled(); }))
    throw std::runtime_error("the verification runs did not end in time");
  // The host can be empty while an answer's callback is still waiting to run, so up to four more
  // frames are given, and none once the count is full.
  for (int32_t i = 0; i < 4 && static_cast<int32_t>(answers.size()) < options.threads; ++i)
    battles.Frame();
  json["answers"] = answers.size();
  out.Line(fmt::format("{} run(s), {} answered", options.threads, answers.size()));
  if (answers.empty() || answers[0].result == nullptr) {
    out.Fail("no run answered (a missing scene, or the battle ran past its frame cap)");
    return 1;
  }
  const ClientReportBattleResult& first = *answers[0].result;
  // Agreement needs the full count as well as equal digests: three runs with two matching answers
  // set agree to false. A disagreement is counted, but the first answer is still printed and sent.
  bool agree = static_cast<int32_t>(answers.size()) == options.threads;
  for (const Answer& a : answers)
    agree = agree && a.result != nullptr && a.result->reportMd5 == first.reportMd5;
  json["result"] = first.isWin ? "win" : "lose";
  json["digest"] = std::string(first.reportMd5.view());
  json["agree"] = agree;
  json["home_kill_count"] = first.homeKillCount;
  json["visit_kill_count"] = first.visitKillCount;
  json["defeated_formation_index"] = first.defeatedFormationIndex;
  out.Line(fmt::format("result {}, digest {}", first.isWin ? "win" : "lose",
                       std::string(first.reportMd5.view())));
  out.Line(fmt::format("kills: home {}, visit {}; defeated formation index {}", first.homeKillCount,
                       first.visitKillCount, first.defeatedFormationIndex));
  if (!agree) {
    out.Fail("the runs did not all give the same digest");
    ++failures;
  }

  gamepb::CliBattleSimulateRep reply;
  reply.set_verifyuid(task.verifyUid);
  // The reply is registered before the result is sent, so the server has an answer ready when the
  // request arrives.
  game.OnRequest(NetTesting::LoopbackGameServer::IdOf(gamepb::CliBattleSimulateReq()), reply);
  // Login and entry come before this point, so the count taken here makes the search below pass
  // over the frames they left.
  const size_t before = game.Received().size();
  BattleMain::SendBattleResult(answers[0].battleId, answers[0].result, task.teamUnitId);
  if (!game.WaitReceivedType("gamepb.CliBattleSimulateReq")) {
    out.Fail("the game server did not receive CliBattleSimulateReq");
    return 1;
  }
  // From here on the output is read from the bytes the server received and not from the local
  // result, so it shows what went over the connection.
  const auto frames = game.Received();
  gamepb::CliBattleSimulateReq request;
  for (size_t i = before; i < frames.size(); ++i)
    if (frames[i].type == "gamepb.CliBattleSimulateReq" && request.ParseFromString(frames[i].body))
      break;
  json["request"] = Decoded(request);
  json["request_hex"] = Hex(request.SerializeAsString());
  out.Line("request " + Hex(request.SerializeAsString()));
  json["home_units"] = Units(request.result().data().home());
  json["visit_units"] = Units(request.result().data().away());
  out.Line(fmt::format(
      "CliBattleSimulateReq: armyId {}, verifyUid {}, result {}, {} + {} unit record(s)",
      request.armyid(), request.verifyuid(),
      gamepb::BattleResultType_Name(request.result().result()),
      request.result().data().home().units_size(), request.result().data().away().units_size()));
  for (const auto& [side, units] : {std::pair{"home", &request.result().data().home()},
                                    std::pair{"visit", &request.result().data().away()}})
    for (const auto& unit : units->units())
      out.Line(fmt::format("  {} {}: hp {}, damage {}, taken {}, cure {}", side, unit.index(),
                           unit.hp(), unit.damage(), unit.damaged(), unit.cure()));
  return failures;
}

// Bad options throw before anything is started, while a failed battle or entry is returned as a
// count. A threads value of 0 or 65 is refused; 1 and 64 pass.
int32_t RunBattleVerifyCommand(const BattleVerifyOptions& options, CommandOutput& out) {
  if (options.task.empty()) throw std::invalid_argument("--task names the task file");
  if (options.threads < 1 || options.threads > 64)
    throw std::invalid_argument("--threads must be 1 to 64");
  // A task file that cannot be read fails before the road and the battle
  // data load, with nothing else in its message.
  RequireReadableFile(options.task, "--task file");
  const std::filesystem::path folder = BattleDataFolder(options.data);
  BattleCommandScope scope(folder);
  int32_t failures = 0;
  LoginRoadOptions road;
  road.entered = [&](Engine::Runtime& runtime, NetTesting::LoopbackGameServer* game) {
    // The collector is made after the entry. Its lines are reported in the output but do not raise
    // failures.
    const ErrorLines errors;
    failures += VerifyInGame(runtime, *game, options, folder, out);
    out.Json()["errors"] = errors.Lines();
    for (const auto& line : errors.Lines()) out.Line("error: " + line);
  };
  if (!RunLoginDemo(road).entered) {
    out.Fail("the game was not entered");
    ++failures;
  }
  return failures;
}

int32_t RunBattleTestCommand(const BattleTestOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = BattleDataFolder(options.data);
  BattleCommandScope scope(folder);
  nlohmann::json& json = out.Json();
  int32_t failures = 0;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  // The battle steps by the frame-rate target, as the game's engine runs it.
  runtime.SetTargetFrameRate(30);
  BattlePlay::ClearPool();
  InstallRecordingViews();
  RegisterDisplayWrapperPort();
  BattleMain::BattleCamera = false;
  const ErrorLines errors;
  {
    // The enclosing block ends the road's life before the error lines are read and the pool is
    // cleared below.
    BattleModuleRoad battles(runtime);
    out.Line(fmt::format("battle data loaded from {} in {} frames", folder.filename().string(),
                         battles.LoadFrames()));
    TestNormalBattle::StartBattle(1, false);
    // The started battle is picked up from the host's list, and an empty list means that nothing
    // started.
    BattleControl* control = battles.Host().StartedBattles().empty()
                                 ? nullptr
                                 : battles.Host().StartedBattles().back().get();
    if (control == nullptr) {
      out.Fail("the test battle did not start");
      return 1;
    }
    json["battle_id"] = control->BattleID;
    json["seed"] = control->rSeed;
    out.Line(fmt::format("test battle {} (seed {}) started", control->BattleID, control->rSeed));
    // The condition also drives the battle. Once control is initialized but the host does not know
    // its id, StartPlay is called; after registration GetBattle finds the battle, so the call is
    // not repeated on later frames. IsOver keeps a finished battle from being started again.
    const bool ended = battles.FramesUntil([&] {
      // Entering the shown battle (the battle screen's part) registers its stepping.
      if (control->IsInitlized() && battles.Host().GetBattle(control->BattleID) == nullptr &&
          !control->IsOver)
        control->StartPlay();
      return control->IsOver || control->ResultType != GameModuleBattle::BattleResultType::TypeNone;
    });
    const std::string digest = control->ReportMD5.empty() ? std::string() : control->ReportMD5[0];
    json["ended"] = ended;
    json["result"] = static_cast<int32_t>(control->ResultType);
    json["digest"] = digest;
    json["frames"] = battles.Frames();
    out.Line(fmt::format("ended: {}; result {}; digest {}; {} frame(s)", ended ? "yes" : "no",
                         static_cast<int32_t>(control->ResultType), digest.empty() ? "none" : digest,
                         battles.Frames()));
    // The wait also ends for a battle with IsOver set and ResultType still TypeNone, so both
    // values are checked. The message tells the two cases apart, and either adds one failure.
    if (!ended || control->ResultType == GameModuleBattle::BattleResultType::TypeNone) {
      out.Fail(ended ? "the test battle ended without a result" : "the test battle did not end");
      ++failures;
    }
    for (const auto& started : battles.Host().StartedBattles()) started->StopBattle();
  }
  json["errors"] = errors.Lines();
  for (const auto& line : errors.Lines()) out.Line("error: " + line);
  // The pool, the factory hook and the list of made views are static, so they are emptied to keep
  // this battle out of a later run in the same process.
  BattlePlay::ClearPool();
  BattleMain::CreateBattleObject = nullptr;
  RecordingBattleView::Made().clear();
  return failures;
}

}  // namespace tolvane
