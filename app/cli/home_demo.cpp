/*
 * Turns JSON records into a demo home that is ready to use, with no server involved. The records
 * are checked, parsed into protobuf messages and poured into a home data store, next to a map and
 * config rows loaded from test data. The DemoHome constructor runs that chain and steps the engine
 * until the area routine reports back; buildings follow when the caller asks BuildBuildings for
 * them. The scope objects swap process-wide state (dispatcher, config hooks, current store) in and
 * out, and their order as members decides when each is undone.
 */
#include "app/cli/home_demo.h"

#include <fmt/format.h>
#include <google/protobuf/util/json_util.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/cli/data_folder.h"
#include "account/data_main.h"
#include "app/cli/map_command.h"
#include "base/files/json_reader.h"
#include "config/config_lua_types.h"
#include "config/config_tools_hook_lua_types.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/loom.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/player_home_data_fill.h"
#include "map/map_event_dispatch.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "platform/engine/scene_object.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// 4u << 20 is 4,194,304 bytes, the limit handed to ReadBoundedFile.
constexpr uintmax_t kDemoHomeMaxRecordsBytes = 4u << 20;

// Adds nothing to Behaviour; the constructor puts it on the scene object that also carries the
// CoroutineMgr.
class DemoHomeHost : public Engine::Behaviour {};

// Goes through text again, since JsonStringToMessage takes a string and not a parsed tree. With
// its default options that parser refuses unknown fields, so a misspelt field inside a record ends
// in an exception naming the file and the member.
void DemoHomeMessage(const nlohmann::json& value, google::protobuf::Message& message,
                     const std::string& file, const std::string& member) {
  if (!value.is_object())
    throw std::runtime_error(fmt::format("{}: member \"{}\" is not an object", file, member));
  const auto status = google::protobuf::util::JsonStringToMessage(value.dump(), &message);
  if (!status.ok())
    throw std::runtime_error(
        fmt::format("{}: member \"{}\": {}", file, member, std::string(status.message())));
}

std::string DemoHomeReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("missing " + path.string());
  std::ostringstream text;
  // An empty file inserts nothing and sets failbit on `text`, yet str() still gives an empty
  // string, so an empty script does not throw here.
  text << in.rdbuf();
  return text.str();
}

// The list is taken by value so that it lives in the coroutine frame across suspensions. `home`
// and `done` are references and must outlive the routine; `done` turns true after both loads have
// finished.
Engine::Routine DemoHomeLoadAreas(PlayerHome& home, std::vector<int32_t> unlocked, bool& done) {
  co_await home.LoadHomeAllAreaGrids();
  co_await home.SyncHomeAllExploreAreas(std::move(unlocked));
  done = true;
}

}  // namespace

DemoHomeRecords ReadDemoHomeRecords(const std::string& path) {
  const std::string& file = path;
  const std::string text = ReadBoundedFile(path, kDemoHomeMaxRecordsBytes, "records file");
  CommonLang::JsonReader::Fault fault;
  const nlohmann::json doc = CommonLang::JsonReader::TryParse(text, &fault);
  // Tested before is_discarded, because a document that is too deep has a cause of its own to
  // report, which "not JSON" would hide.
  if (fault.tooDeep) throw std::runtime_error(fmt::format("{}: {}", file, fault.cause));
  if (doc.is_discarded()) throw std::runtime_error(fmt::format("{}: not JSON", file));
  if (!doc.is_object()) throw std::runtime_error(fmt::format("{}: not a JSON object", file));
  // Unknown names are refused before missing ones are looked for: a file with "worker" in place of
  // "workers" is reported for the unknown member "worker".
  for (const auto& [key, value] : doc.items()) {
    if (key != "homeInfo" && key != "buildingPages" && key != "workers")
      throw std::runtime_error(fmt::format("{}: unknown member \"{}\"", file, key));
  }
  for (const char* member : {"homeInfo", "buildingPages", "workers"}) {
    if (!doc.contains(member))
      throw std::runtime_error(fmt::format("{}: member \"{}\" is missing", file, member));
  }
  DemoHomeRecords records;
  DemoHomeMessage(doc.at("homeInfo"), records.info, file, "homeInfo");
  const nlohmann::json& pages = doc.at("buildingPages");
  if (!pages.is_array())
    throw std::runtime_error(fmt::format("{}: member \"buildingPages\" is not a list", file));
  for (size_t i = 0; i < pages.size(); ++i) {
    // The new page is filled in place, and its index goes into the name, so a bad second page is
    // reported as buildingPages[1].
    DemoHomeMessage(pages[i], records.pages.emplace_back(), file,
                    fmt::format("buildingPages[{}]", i));
  }
  DemoHomeMessage(doc.at("workers"), records.workers, file, "workers");
  return records;
}

DemoLoomScope::DemoLoomScope() { Loom::ResetForTests(); }
DemoLoomScope::~DemoLoomScope() { Loom::ResetForTests(); }
// mHooks is the last member, so it is destroyed ahead of mLua. It is also complete before the
// constructor body runs, so a script that throws halfway still has its hooks forgotten.
DemoHomeConfig::HookScope::~HookScope() { ForgetConfigToolsScriptHooks(); }

DemoHomeConfig::DemoHomeConfig() {
  const std::filesystem::path data = TOLVANE_TESTDATA;
  RegisterGameUtilsLuaTypes(mLuaTypes);
  RegisterConfigLuaTypes(mLuaTypes);
  mLua = std::make_unique<Platform::Lua::AppLuaState>(
      [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  mLuaTypes.RegisterAll(mLua->State());
  mLua->DoString(DemoHomeReadText(data / "home" / "HomeConfig.lua"), "HomeConfig");
}

DemoHomeConfig::~DemoHomeConfig() = default;
// mSaved takes the former pointer before the body overwrites it. That pointer may be null, and
// then null is put back.
DemoHome::StoreScope::StoreScope(std::shared_ptr<PlayerHomeData> store) : mSaved(DataMain::playerHomeData) {
  DataMain::playerHomeData = std::move(store);
}
DemoHome::StoreScope::~StoreScope() { DataMain::playerHomeData = std::move(mSaved); }

DemoHome::DemoHome(const DemoHomeRecords& records, EventSink onEvent) {
  const std::filesystem::path data = TOLVANE_TESTDATA;
  // Both component types are registered before AddComponent asks for them.
  mEngine.Registry().Register<DemoHomeHost, Engine::Behaviour>("DemoHomeHost", "Tolvane.DemoHomeHost");
  CoroutineMgr::RegisterType(mEngine.Registry());
  auto host = mEngine.CreateObject("DemoHome");
  host->AddComponent<DemoHomeHost>();
  mRoutines = host->AddComponent<CoroutineMgr>().Get();
  Loom::Initialize();

  {
    MapResourceScope scope(data / "home" / "res");
    mRes = LoadMapFile::LoadNormalMap("Homeland");
  }
  if (mRes == nullptr)
    throw std::runtime_error("map \"Homeland\" is missing or malformed in testdata/home/res");

  // The workers go last, since filling them also takes the building pages.
  FillPlayerHomeInfo(*mStore, records.info);
  for (const auto& page : records.pages) FillPlayerHomeBuildings(*mStore, page);
  mWorkerRecords = FillPlayerHomeWorkers(*mStore, records.workers, records.pages);

  mHome.SetMapEventDispatch(std::move(onEvent));
  mHome.SetMapBasicData(mRes->basicData);
  mHome.InitMap();
  mHome.InitMapComp();
  mHome.InitCurrentTimeMS(kNowMs);

  // The routine writes to this local through a reference, so the constructor waits for the flag
  // before it returns.
  bool areasDone = false;
  const std::vector<int32_t> unlocked(records.info.unlockblocks().begin(),
                                      records.info.unlockblocks().end());
  mRoutines->StarCor("DemoHomeAreas", DemoHomeLoadAreas(mHome, unlocked, areasDone));
  StepUntil([&areasDone] { return areasDone; }, "the home areas did not load");
}

DemoHome::~DemoHome() = default;

nlohmann::json DemoHome::BuildBuildings() {
  nlohmann::json skipped = nlohmann::json::array();
  HomeConstructionComp& registry = *HomeConstructionComp::Of(mHome);
  const MapBasicData& map = *mHome.GetMapBasicData();
  for (const auto& record : mStore->AllBuildingList()) {
    // The cell is checked first because the column and row passed below are derived from it.
    if (!map.IsInMap(record->MapGridIndex)) {
      Fun::OutputLog(2, "building " + std::to_string(record->Uid) + " skipped: cell " +
                            std::to_string(record->MapGridIndex) + " is off the map");
      skipped.push_back(
          {{"uid", record->Uid}, {"pos", record->MapGridIndex}, {"why", "cell off the map"}});
      continue;
    }
    auto building = HomeBuildingDE::CreateExistBuilding(
        mHome, record->Uid, record->UpgradeCid, record->Col(map), record->Row(map), mStore->IsLocal());
    // An invalid building is dropped before AppendBuilding, so the registry does not receive it.
    if (!building->IsValid()) {
      skipped.push_back(
          {{"uid", record->Uid}, {"pos", record->MapGridIndex}, {"why", "no config rows"}});
      continue;
    }
    registry.AppendBuilding(building, nullptr);
  }
  return skipped;
}

void DemoHome::DeliverEvents() {
  mHome.GetMapEventDispatch()->DispatchEvents(std::numeric_limits<int64_t>::max());
}

void DemoHome::StepUntil(const std::function<bool()>& done, const char* what) {
  constexpr int kMaxFrames = 600;
  // `done` is asked before the limit, so a condition met by the 600th step still counts, and one
  // that holds at once costs no step. 600 steps of 1/32 s are 18.75 s of engine time.
  for (int frame = 0; !done(); ++frame) {
    if (frame == kMaxFrames) throw std::runtime_error(what);
    mEngine.Step(kFrame);
  }
}

}  // namespace tolvane
