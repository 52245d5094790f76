/*
 * Runs a battle report through the whole client path against a local server and checks the result.
 * A sample report is queued on the server and requested twice through GameBattleReport, then the
 * formations of the report received are fought twice with one seed. Meanwhile the log is captured
 * and searched for the game token. The set-up fills process-wide state (server address, account
 * ids, property port, log level), of which only the port and the level are undone by scope
 * objects. The return value is the number of failed checks, while a missing report or formation
 * throws.
 */
#include "app/cli/report_command.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/game_battle_report.h"
#include "account/ports/battle_prop_port.h"
#include "account/server_data.h"
#include "account/testing/battle_report_samples.h"
#include "account/testing/loopback_directory_server.h"
#include "app/cli/battle_run.h"
#include "battle_play/client_editor_mgr.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "net/server_main.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/battlereportpb/battle_report.pb.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"

namespace tolvane {

namespace {

namespace Engine = Platform::Engine;

constexpr float kRcFrame = 1.0f / 32;
constexpr int32_t kRcArenaFunc = 3;
constexpr int32_t kRcServer = 1;
constexpr int64_t kRcHome = 501;
constexpr int64_t kRcAway = 502;
constexpr int64_t kRcStartTime = 1767225600000;
// A fixed, recognisable text, so that finding it in a log line shows that the token was written
// there.
constexpr const char* kRcToken = "demo-report-game-token";

// The unit property hooks as the script layer fills them from its tables,
// here from the battle data's unit templates: a copy of the template's
// battle record at the asked level and strength.
class RcTemplateProps final : public IBattlePropPort {
 public:
  // Holds a pointer it does not own; the battle data it comes from must outlive the installed
  // port.
  explicit RcTemplateProps(const CommonAI::Zone::TemplateManager* templates) : mTemplates(templates) {}

  PropRef GetHeroProp(int32_t templateID, int32_t quality, int32_t level, int32_t starLevel,
                      int32_t strongRate) override {
    const auto unit = mTemplates != nullptr ? mTemplates->getUnit(templateID) : nullptr;
    // Gives null for a missing template and also for one whose properties are of another type, and
    // the caller then gets a null record.
    const auto* base = unit != nullptr ? dynamic_cast<const HalvoCommon::HalvoActorProp*>(unit->Properties.get())
                                       : nullptr;
    if (base == nullptr) return nullptr;
    // The asked values are written to a clone, so the template keeps its own level and strength
    // for the next call.
    PropRef prop = base->CloneHalvoActorProp();
    prop->Lv = level;
    prop->Quality = quality;
    prop->StarLv = starLevel;
    prop->StrongRate = strongRate;
    return prop;
  }
  PropRef GetPetProp(int32_t templateID, int32_t quality, int32_t level, int32_t starLevel,
                     int32_t strongRate) override {
    // Pets are looked up among the same unit templates as heroes.
    return GetHeroProp(templateID, quality, level, starLevel, strongRate);
  }

 private:
  const CommonAI::Zone::TemplateManager* mTemplates;
};

// Every levelled line is written while the command runs, so the token
// check below sees the request lines.
struct RcLogLevelScope {
  // exchange sets level 0 and returns the old one in a single step, and the destructor puts that
  // back, also when the command throws.
  RcLogLevelScope() : mLevel(Fun::NoticeLv.exchange(0)) {}
  ~RcLogLevelScope() { Fun::NoticeLv = mLevel; }
  RcLogLevelScope(const RcLogLevelScope&) = delete;
  RcLogLevelScope& operator=(const RcLogLevelScope&) = delete;
  int32_t mLevel;
};

// Keeps the port installed for the life of the scope. Unlike the log level, an earlier port is not
// remembered; the end is a plain Reset.
struct RcPortScope {
  explicit RcPortScope(std::shared_ptr<IBattlePropPort> port) { BattlePropPort::Install(std::move(port)); }
  ~RcPortScope() { BattlePropPort::Reset(); }
  RcPortScope(const RcPortScope&) = delete;
  RcPortScope& operator=(const RcPortScope&) = delete;
};

const char* RcResult(int32_t result) {
  switch (result) {
    case battlereportpb::ResultType_Win: return "win";
    case battlereportpb::ResultType_Lose: return "lose";
    default: return "none";
  }
}

// Prints the side's two lines and returns the same facts as JSON. A side without a formation gives
// an empty units list here, while RcPlaced throws for it.
nlohmann::json RcSide(const CombatTeam& team, const char* name, CommandOutput& out) {
  nlohmann::json side;
  side["user_id"] = team.userId;
  side["army_id"] = team.armyId;
  side["result"] = RcResult(team.battleResult);
  nlohmann::json units = nlohmann::json::array();
  std::string text;
  if (const auto formation = team.Formation()) {
    for (const auto& view : *formation->UnitList) {
      units.push_back({{"index", view->Index}, {"template", view->TemplateID}, {"level", view->Level}});
      // Template 1203 in slot 2 adds " 1203@2".
      text += fmt::format(" {}@{}", view->TemplateID, view->Index);
    }
  }
  side["units"] = std::move(units);
  nlohmann::json stats = nlohmann::json::array();
  std::string statText;
  for (const StatisticsUnit& unit : team.statisticsResult.allUnits) {
    stats.push_back({{"index", unit.index}, {"hp", unit.remainHp}, {"damage", unit.damage}});
    statText += fmt::format(" {}:{}/{}", unit.index, unit.remainHp, unit.damage);
  }
  side["statistics"] = std::move(stats);
  out.Line(fmt::format("{}: player {} army {} {}, units{}", name, team.userId, team.armyId,
                       RcResult(team.battleResult), text));
  out.Line(fmt::format("{} statistics (slot:hp/damage){}", name, statText));
  return side;
}

// The home side enters by slot, the visiting side by the negative slot.
CommonLang::Ref<HalvoCommon::Formation> RcPlaced(const CombatTeam& team, int32_t sign) {
  // With sign 1 slot 3 enters as 3, with sign -1 as -3. The index is set on a clone, which is then
  // handed to the battle.
  const auto formation = team.Formation();
  if (formation == nullptr) throw std::runtime_error("the report's side has no formation");
  const auto placed = formation->CloneFormation();
  for (const auto& view : *placed->UnitList) view->EnterFormateIndex = sign * view->Index;
  return placed;
}

}  // namespace

int32_t RunReportCommand(const std::filesystem::path& battleFolder, const ReportCommandOptions& options,
                         CommandOutput& out) {
  // Declared before the port scope, so it is destroyed after it and the templates stay valid while
  // the port is installed.
  const BattleData data(BundledBattleFiles(battleFolder));
  RcPortScope props(std::make_shared<RcTemplateProps>(data.Editor().Templates));
  RcLogLevelScope level;
  // Capturing starts before the runtime and the requests, so their lines are among those searched
  // for the token at the end.
  Engine::LogCapture logs;

  Engine::Runtime runtime;
  // The component types are registered before the root object adds components.
  RegisterFrameComponents(runtime.Registry());
  ServerMain::RegisterType(runtime.Registry());
  Loom::Initialize();
  const Engine::Handle<Engine::SceneObject> root = runtime.CreateObject("GameRoot");
  root->AddComponent<CoroutineMgr>();
  root->AddComponent<ServerMain>();
  runtime.Step(kRcFrame);

  AccountTesting::LoopbackDirectoryServer server("battlereportpb");
  auto address = std::make_shared<DataCenter::ClientServerAddress>();
  // The port is known only once the server object exists, so the address is filled in after it. It
  // is stored under the same number that ServerID and ServerSID are set to below.
  address->battleReportAddress = {"127.0.0.1", server.Port()};
  DataCenter::ServerData::Instance().allServerAddress[kRcServer] = address;
  GameAccount::ServerSID = kRcServer;
  GameAccount::ServerID = kRcServer;
  GameAccount::AccountID = 30001;
  GameAccount::gameToken = kRcToken;
  DataMain::userID = kRcHome;

  const auto sample = AccountTesting::MakeReportSample(options.battleId, kRcStartTime,
                                                       AccountTesting::FixtureHomeSide(kRcHome),
                                                       AccountTesting::FixtureVisitSide(kRcAway));
  auto reply = std::make_shared<battlereportpb::BattleReportRep>();
  *reply->mutable_report() = sample.data;
  *reply->mutable_report2() = sample.statistics;
  // One reply for two requests: the second is expected to be answered without a post.
  server.Queue("BattleReportReq", reply);

  GameBattleReport& reports = *DataMain::gameBattleReport;
  auto ask = [&]() {
    // The optional tells "no answer yet" from an answer that is null; the first keeps the loop
    // going, the second ends it. The caller sees null in both cases.
    std::optional<BattleReportPtr> got;
    reports.RequestBattleReportByBattleId(kRcArenaFunc, options.battleId, [&got](const BattleReportPtr& r) { got = r; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The request advances as the runtime is stepped, so waiting without Step would not do. The
    // short sleep leaves the server time to answer, and the steady clock ends the wait after ten
    // seconds whatever the number of frames.
    while (!got && std::chrono::steady_clock::now() < end) {
      runtime.Step(kRcFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got.value_or(nullptr);
  };
  const BattleReportPtr report = ask();
  // Thrown rather than counted as a failed check, since everything below reads the report.
  if (report == nullptr) throw std::runtime_error("the report server's reply did not arrive");
  // The order matters: the second request must be over before the posts are counted. Both the same
  // report object and a single post are required.
  const bool fromStore = ask() == report && server.PostCount() == 1;

  auto& json = out.Json();
  nlohmann::json& r = json["report"];
  r["battle_id"] = report->battleId;
  r["func_id"] = report->funcId;
  r["scene"] = report->sceneTemplateId;
  r["start_time_ms"] = report->startTimeMS;
  r["posts"] = server.PostCount();
  r["second_from_store"] = fromStore;
  out.Line(fmt::format("report {} of function {}: scene {}, start {} ms, {} post(s), second request {}",
                       report->battleId, report->funcId, report->sceneTemplateId, report->startTimeMS,
                       server.PostCount(), fromStore ? "from the store" : "POSTED AGAIN"));
  r["home"] = RcSide(*report->leftTeam, "home", out);
  r["away"] = RcSide(*report->rightTeam, "away", out);

  BattleRunOptions run;
  run.scene = report->sceneTemplateId;
  run.seed = options.seed;
  run.home = RcPlaced(*report->leftTeam, 1);
  run.visit = RcPlaced(*report->rightTeam, -1);
  // Both runs use the same data and options, so a difference can only come from the battle itself
  // or from state left by the first run.
  const BattleOutcome first = RunBattle(data, run);
  const BattleOutcome again = RunBattle(data, run);
  // The frame counts are not compared; result and digest decide.
  const bool same = first.result == again.result && first.digest == again.digest;
  nlohmann::json& b = json["battle"];
  b["seed"] = options.seed;
  b["result"] = first.result;
  if (!first.error.empty()) b["error"] = first.error;
  b["frames"] = first.frames;
  b["digest"] = first.digest;
  b["same"] = same;
  out.Line(fmt::format("battle on {} with seed {}: {}{}, {} frames", battleFolder.filename().string(), options.seed,
                       first.result, first.error.empty() ? "" : ": " + first.error, first.frames));
  out.Line(fmt::format("digest {} (again: {})", first.digest, same ? "same" : "DIFFERENT " + again.digest));

  // Counted after both battles, so their lines are covered too. A line that holds the token twice
  // counts once.
  int32_t tokenLines = 0;
  for (const std::string& line : logs.Lines())
    if (line.find(kRcToken) != std::string::npos) ++tokenLines;
  json["token_lines"] = tokenLines;
  out.Line(fmt::format("{} log lines, {} with the token", logs.Lines().size(), tokenLines));

  int32_t failures = 0;
  // Records the failure and goes on, so one run reports every check that failed.
  auto fail = [&](std::string why) {
    ++failures;
    out.Fail(std::move(why));
  };
  if (!fromStore) fail("the second request for the same battle was posted again");
  // Needed beside the digest check, because a battle that fails the same way twice still counts as
  // the same.
  if (first.result == "failed") fail("the report's battle failed: " + first.error);
  if (!same) fail("the same seed gave another digest");
  if (tokenLines != 0) fail(fmt::format("{} log lines carried the token", tokenLines));
  return failures;
}

}  // namespace tolvane
