/*
 * Runs a scripted stretch of life in the demo home and reduces it to tallies and an MD5 digest, so
 * that two runs can be compared. RunHomeRunCommand checks the options, reads the records and hands
 * them to HomeRunOnce, which lends hooks and constants, builds the home, files the script's actors
 * and then ticks a fixed clock second by second. Home events and the per-second worker snapshots
 * go into one log in the order they happen, and the digest is taken over that log alone. The lent
 * hooks are static, shared by the whole process, so a run has to clear them before another begins.
 */
#include "app/cli/home_run_command.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/cli/home_demo.h"
#include "base/binding/type_of.h"
#include "base/ext/c_md5.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/home_building_de.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/testing/worker_fixtures.h"
#include "home/travel_merchant_eventment.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_enum.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_tools.h"

namespace tolvane {
namespace {

// Has to divide 1000 evenly: the run loop takes 1000 / 100 = 10 ticks a second, and a step of 300
// would give 3 ticks, only 900 ms, so the script's seconds would drift from the clock.
constexpr int64_t kHomeRunStepMs = 100;
// Client ids start here, as if the application had run that long.
constexpr int64_t kHomeRunStartupMs = 90'000;
// The script of the run, in seconds of game time.
constexpr int64_t kHomeRunEventId = 880001;
constexpr int32_t kHomeRunEventCfg = 1;
constexpr int32_t kHomeRunEventHero = 3001;
constexpr int64_t kHomeRunEventCompleteAt = 8;
constexpr int32_t kHomeRunFisherCid = 5101;
constexpr int32_t kHomeRunMerchantCid = 5201;
constexpr int64_t kHomeRunMerchantStay = 45;
constexpr int32_t kHomeRunBoxes = 3;
// Boxes take consecutive ids from here, 770001 to 770003 for three boxes; the run loop works out
// the id to open from the same base.
constexpr int64_t kHomeRunBoxFirstId = 770001;
constexpr int32_t kHomeRunBoxOpenMs = 3000;
constexpr int64_t kHomeRunBoxOpenEvery = 10;
// Worker quality whose mood turns, and when.
constexpr int32_t kHomeRunMoodQuality = 1;
struct HomeRunMoodTurn {
  int64_t atSecond;
  int32_t mood;
};
// A turn is applied only in the loop pass whose second equals atSecond, so a run of 30 s sees the
// first entry and not the other two.
constexpr HomeRunMoodTurn kHomeRunMoods[] = {{20, 2}, {40, 1}, {60, 0}};
// The stroll speed: (900 / 3) x 2 = 600 ms a logic cell.
constexpr int32_t kHomeRunLeisureSpeed = 900;
// A completed event's figure strolls this long (s).
constexpr int32_t kHomeRunEventShow = 20;

// The dynamic type's readable name, which is the key of the event tally and part of each log line.
// The prefix is cut only where the name starts with it; a name that cannot be demangled is used as
// the compiler gives it.
std::string HomeRunKind(const BaseMapEvent& e) {
  const char* mangled = typeid(e).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
  // __cxa_demangle allocates its result with malloc, so it is released with free, after the string
  // has copied it; free accepts the null of a failed call.
  std::free(demangled);
  const std::string prefix = "HomeMapEvent::";
  if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

// The ids an event names, for the log.
std::string HomeRunEventIds(const BaseMapEvent& e) {
  using E = HomeMapEvent;
  if (const auto* a = dynamic_cast<const E::WorkerUnitAppendEvent*>(&e))
    return fmt::format("unit {}{}", a->WorkerUnit != nullptr ? a->WorkerUnit->ID() : -1,
                       a->IsValid ? "" : " placeholder");
  if (const auto* r = dynamic_cast<const E::WorkerUnitRemoveEvent*>(&e)) return fmt::format("unit {}", r->WorkerUnitUid);
  if (const auto* l = dynamic_cast<const E::WorkerUnitRemoveListEvent*>(&e))
    return fmt::format("units {}", fmt::join(l->WorkerUnitUidList, ","));
  if (const auto* b = dynamic_cast<const E::AppendBuildingEvent*>(&e))
    return fmt::format("building {}", b->BuildingDE != nullptr ? b->BuildingDE->InstanceId() : -1);
  // Other events name no id; the caller then leaves out the separating space too.
  return "";
}

// There is no default label, so a compiler that checks enum switches can point at a WorkerType
// added later; until it gets a case it is tallied as "other".
const char* HomeRunWorkerKind(WorkerType type) {
  switch (type) {
    case WorkerType::MapShow: return "map figure";
    case WorkerType::BuildingShow: return "building figure";
    case WorkerType::RewardEvent: return "reward-event figure";
    case WorkerType::TravelMerchant: return "merchant";
    case WorkerType::Fisherman: return "fisherman";
    case WorkerType::Production: return "production";
    case WorkerType::StatueShow: return "statue hero";
    case WorkerType::Adventure: return "adventure";
    case WorkerType::View: return "view";
  }
  return "other";
}

const char* HomeRunOrderStatusName(int32_t status) {
  switch (status) {
    case PlayerHomeType::UnitStatus_Idle: return "Idle";
    case PlayerHomeType::UnitStatus_Move: return "Move";
    case PlayerHomeType::UnitStatus_Work: return "Work";
    case PlayerHomeType::UnitStatus_Sleep: return "Sleep";
    case PlayerHomeType::UnitStatus_Stroll: return "Stroll";
    case PlayerHomeType::UnitStatus_Hunger: return "Hunger";
    case PlayerHomeType::UnitStatus_MoveToWorkingPoint: return "MoveToWorkingPoint";
    default: return "none";
  }
}

// A production worker's order status; otherwise what its unit does now.
std::string HomeRunWorkerStatus(const HomeWorkerUnit& unit) {
  // A null order means the unit has no production order, and the unit's own status is named
  // instead.
  if (auto production = unit.CurrentOrder<ProductionOrder>())
    return HomeRunOrderStatusName(production->CurrentStatus());
  const CommonLang::Str name =
      CommonLang::TypeOf<UnitStatusEnum>().EnumName(static_cast<int64_t>(unit.Status()->StatusType()));
  // A status value without an enumerator has a null name, which must not reach str() as if it were
  // text.
  return name.IsNull() ? "other" : name.str();
}

// A building figure's routine, as the scripts would fill it: stand, work,
// turn round.
void HomeRunFillRoutine(const CommonLang::Ref<WorkerActionSet>& set) {
  // The number passed to CreateAction selects the action class, and the static casts below do not
  // check it: 0 has to give an ActionIdle, 1 an ActionPlayAct and 2 an ActionFaceTo. Change a
  // number and its cast together.
  auto idle = WorkerAction::CreateAction(0, set);
  std::static_pointer_cast<ActionIdle>(idle)->idleMS = 1500;
  set->AppendAction(idle);
  auto work = WorkerAction::CreateAction(1, set);
  std::static_pointer_cast<ActionPlayAct>(work)->playMS = 2500;
  set->AppendAction(work);
  auto face = WorkerAction::CreateAction(2, set);
  std::static_pointer_cast<ActionFaceTo>(face)->faceTo = 1;
  set->AppendAction(face);
}

// The script hooks and constants a run lends, put back when it ends.
class HomeRunLends {
 public:
  // The constant table is saved in the initializer list, before the body replaces it; saving it
  // later would keep the run's own table. The lent table is a fresh ConstantConfig with just the
  // stroll speed set, so its other fields have their defaults.
  HomeRunLends() : savedConstant(ConfigMain::constant) {
    HomeWorkerComp::RealTimeSinceStartupMs = [] { return kHomeRunStartupMs; };
    auto constant = std::make_shared<ConstantConfig>();
    constant->LeisureWorkerMoveSpd = kHomeRunLeisureSpeed;
    ConfigMain::constant = constant;
  }
  // Only the constant table returns to its earlier value. The hooks are set to null, whatever they
  // held before, including those HomeRunOnce installs after the constructor has run.
  ~HomeRunLends() {
    ConfigMain::constant = savedConstant;
    ConfigTools::ParseRoleActions = nullptr;
    ConfigTools::Delegate_GetHomeRndEventsShowLifeTime = nullptr;
    HomeWorkerComp::RealTimeSinceStartupMs = nullptr;
    UITools::CheckTravelMerchantCome = nullptr;
    UITools::GetTravelMerchantAvatarCfgId = nullptr;
    UITools::GetTravelMerchantFinishTime = nullptr;
  }
  // A copy would restore the table and clear the hooks a second time, possibly in the middle of
  // another run.
  HomeRunLends(const HomeRunLends&) = delete;
  HomeRunLends& operator=(const HomeRunLends&) = delete;

 private:
  CommonLang::Ref<ConstantConfig> savedConstant;
};

// What one run leaves behind. The tallies are ordered maps, so they print in name order whatever
// order the events came in; the log keeps the order of arrival.
struct HomeRunResult {
  std::map<std::string, int64_t> eventsByKind;
  // Worker kind, then status, then the number of workers, as they stand after the last tick.
  std::map<std::string, std::map<std::string, int32_t>> workersByKind;
  int32_t boxesPlaced = 0;
  int32_t boxesOpened = 0;
  bool merchantCame = false;
  int64_t steps = 0;
  std::vector<std::string> log;
  std::string digest;
};

// One line per worker, in the order AllWorkers gives them. The digest covers these lines, so
// another iteration order changes it even when every worker is in the same state.
void HomeRunSnapshot(PlayerHome& home, int64_t second, std::vector<std::string>& log) {
  for (const auto& unit : home.Worker()->AllWorkers()) {
    log.push_back(fmt::format("{}s unit {} {} at {} act {} {}", second, unit->ID(),
                              HomeRunWorkerKind(unit->UnitInfoComp()->GetWorkerType()),
                              unit->WorkerLocation()->LogicLocation(), unit->UnitInfoComp()->CurrentAct(),
                              HomeRunWorkerStatus(*unit)));
  }
}

// Plays the whole script once on a home of its own. The order matters: the event sink is in place
// before the buildings are made, so their events are logged, and the hooks are lent before the
// calls that may ask for them.
HomeRunResult HomeRunOnce(const DemoHomeRecords& records, int seconds) {
  HomeRunResult result;
  // Declared before the demo and the clock, so it is destroyed after both: the hooks and the lent
  // constants still stand while the home is taken down.
  HomeRunLends lends;
  DemoHome demo(records, [&result](const std::shared_ptr<BaseMapEvent>& e) {
    const std::string kind = HomeRunKind(*e);
    ++result.eventsByKind[kind];
    const std::string ids = HomeRunEventIds(*e);
    // Times are logged relative to the start of the demo's clock, so the first instant reads 0.
    result.log.push_back(fmt::format("{} {}{}{}", e->TimeMS() - DemoHome::kNowMs, kind, ids.empty() ? "" : " ", ids));
  });
  // One fixed clock for the server, UI and logic times; each step answers
  // the routes asked for in the step before.
  HomeTesting::WorkerHomeClock clock([&demo] { demo.Engine().Step(DemoHome::kFrame); }, demo.Home(),
                                     DemoHome::kNowMs);
  // Lent after the config script's own hooks, gone with them at the end.
  ConfigTools::ParseRoleActions = [](int32_t, CommonLang::Ref<WorkerActionSet> set) {
    HomeRunFillRoutine(set);
    return CommonLang::Ref<CommonLang::List<CommonLang::Ref<WorkerAction>>>();
  };
  ConfigTools::Delegate_GetHomeRndEventsShowLifeTime = [](int32_t) { return kHomeRunEventShow; };
  PlayerHome& home = demo.Home();
  demo.BuildBuildings();
  HomeWorkerComp& workers = *home.Worker();

  for (const auto& record : demo.Store().AllJobWorkerList())
    workers.DispatchProductionWorker(record, PlayerHomeType::UnitStatus_Work, -1, -1, true, false);
  // A negative grid means no fishing shore was found, and the run goes on without a fisherman.
  if (const int32_t shore = home.GetRandomAroundFishingPointMapGrid(); shore >= 0)
    workers.DispatchFisherman(kHomeRunFisherCid, shore);

  auto event = std::make_shared<HomeRewardEventment>();
  event->eventmentId = kHomeRunEventId;
  event->eventmentConfigId = kHomeRunEventCfg;
  event->heroConfigId = kHomeRunEventHero;
  event->startMS = clock.Now();
  // The stop time is set at half the run: 120 s gives 60,000 ms after the start. The script
  // completes the event at second 8, before that stop time in runs longer than 16 s.
  event->stopMS = clock.Now() + seconds * 1000LL / 2;
  home.HomeEventment()->AppendRewardEventment(event);

  const int64_t merchantLeaves = clock.Now() + kHomeRunMerchantStay * 1000;
  // The merchant's three hooks are set before the append call below, which has to find them in
  // place.
  UITools::CheckTravelMerchantCome = [] { return true; };
  UITools::GetTravelMerchantAvatarCfgId = [] { return kHomeRunMerchantCid; };
  // The leaving time is captured by value: a fixed instant, 45 s after the start, that does not
  // move as the clock ticks.
  UITools::GetTravelMerchantFinishTime = [merchantLeaves] { return merchantLeaves; };
  const std::shared_ptr<TravelMerchantEventment> merchant = home.HomeEventment()->AppendTravelMerchantEvt();
  // No merchant is an accepted outcome: it is reported as not having come, and the loop skips its
  // completion.
  result.merchantCame = merchant != nullptr;

  HomeMapRewardBoxComp& boxes = *home.RewardBoxComp();
  // The count rises when the component raises this event, not when OpenRewardBox is called, so a
  // box still being opened as the run ends is not counted.
  boxes.AddListener(HomeMapRewardBoxComp::OnFinishedOpenRewardBox{[&result](const auto&) { ++result.boxesOpened; }});
  for (int32_t i = 0; i < kHomeRunBoxes; ++i)
    boxes.AppendRandomPosRewardBox(std::make_shared<HomeRewardBox>(&home, kHomeRunBoxFirstId + i, kHomeRunBoxOpenMs));
  // Read back from the component rather than taken from the loop, so the report gives the boxes it
  // really holds.
  result.boxesPlaced = boxes.AllRewardBoxs().Count();

  const int64_t stepsPerSecond = 1000 / kHomeRunStepMs;
  // The script's actions for a second come before its ten ticks, so their effects show in that
  // second's snapshot.
  for (int64_t second = 0; second < seconds; ++second) {
    if (second == kHomeRunEventCompleteAt) home.HomeEventment()->CompleteRewardEventment(kHomeRunEventId);
    // Second 10 opens 770001 + 10 / 10 - 1 = 770001, second 20 opens 770002 and second 30 opens
    // 770003. Second 0 is left out, as it would give 770000, an id before the first box.
    if (second > 0 && second % kHomeRunBoxOpenEvery == 0)
      boxes.OpenRewardBox(kHomeRunBoxFirstId + second / kHomeRunBoxOpenEvery - 1, {});
    for (const auto& turn : kHomeRunMoods)
      if (turn.atSecond == second) demo.Store().ChangeWorkerHungryType(kHomeRunMoodQuality, turn.mood);
    // Reached only in runs longer than 45 s, because the loop's last second is seconds - 1.
    if (merchant != nullptr && second * 1000 == kHomeRunMerchantStay * 1000) merchant->CompleteEventment();
    for (int64_t s = 0; s < stepsPerSecond; ++s) {
      clock.Tick(kHomeRunStepMs);
      ++result.steps;
    }
    // The snapshot follows the ticks, so it is stamped with the time reached: the first pass logs
    // 1s, not 0s.
    HomeRunSnapshot(home, second + 1, result.log);
  }

  for (const auto& unit : workers.AllWorkers())
    ++result.workersByKind[HomeRunWorkerKind(unit->UnitInfoComp()->GetWorkerType())][HomeRunWorkerStatus(*unit)];
  // Each line keeps its end in the digested text, so moving a word from one line to the next
  // changes the digest.
  std::string all;
  for (const auto& line : result.log) all += line + "\n";
  result.digest = CommonLang::CMD5::CalculateMD5(
                      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(all.data()), all.size()))
                      .c_str();
  return result;
}

}  // namespace

// Throws for seconds outside the range before anything is read: 0 and 3601 are refused, 1 and 3600
// accepted. The result is 1 only when the check finds two different digests.
int RunHomeRunCommand(const HomeRunOptions& options, CommandOutput& out) {
  if (options.seconds < 1 || options.seconds > kHomeRunMaxSeconds)
    throw std::runtime_error(fmt::format("--seconds {} is outside 1..{}", options.seconds, kHomeRunMaxSeconds));
  const std::filesystem::path data = TOLVANE_TESTDATA;
  const std::string recordsPath =
      options.records.empty() ? (data / "home" / "home_run_records.json").string() : options.records;
  const DemoHomeRecords records = ReadDemoHomeRecords(recordsPath);
  const HomeRunResult run = HomeRunOnce(records, options.seconds);

  nlohmann::json& json = out.Json();
  json["seconds"] = options.seconds;
  json["steps"] = run.steps;
  json["events"] = run.eventsByKind;
  json["workers"] = run.workersByKind;
  json["boxes"] = {{"placed", run.boxesPlaced}, {"opened", run.boxesOpened}};
  json["merchant"] = run.merchantCame;
  json["log_lines"] = run.log.size();
  json["digest"] = run.digest;
  out.Line(fmt::format("the demo home ran {} s of game time in {} logic steps of {} ms", options.seconds,
                       run.steps, kHomeRunStepMs));
  out.Line(DemoHomeEventsLine(run.eventsByKind));
  // The total is the sum over the statuses: Idle 2 and Move 1 print as "3 (Idle 2, Move 1)".
  for (const auto& [kind, statuses] : run.workersByKind) {
    std::vector<std::string> parts;
    int32_t total = 0;
    for (const auto& [status, count] : statuses) {
      parts.push_back(fmt::format("{} {}", status, count));
      total += count;
    }
    out.Line(fmt::format("workers, {}: {} ({})", kind, total, fmt::join(parts, ", ")));
  }
  out.Line(fmt::format("reward boxes: {} placed, {} opened; the merchant {}", run.boxesPlaced, run.boxesOpened,
                       run.merchantCame ? "came" : "did not come"));
  out.Line(fmt::format("event log: {} line(s), MD5 {}", run.log.size(), run.digest));
  // The second run starts from the same records, after the first has returned and its lent hooks
  // are gone. Just its digest is used; the tallies already reported stay those of the first run.
  if (options.check) {
    const HomeRunResult again = HomeRunOnce(records, options.seconds);
    json["check"] = {{"digest", again.digest}, {"agrees", again.digest == run.digest}};
    if (again.digest != run.digest) {
      out.Fail(fmt::format("a second run gave another event log: MD5 {} against {}", again.digest, run.digest));
      return 1;
    }
    out.Line("a second run gave the same event log");
  }
  return 0;
}

}  // namespace tolvane
