// The map loader over a temporary resource folder holding fixture assets:
// what each key decodes to on the synchronous, worker and frame-stepped
// paths, the shared cache, progress while the decoders are held back,
// loads with every pool slot taken, failing decoders, and malformed or
// missing assets. Waits for other threads poll a condition with a bound,
// so a hang shows as a failure.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "game_utils/loom.h"
#include "map_data/home_expand_data.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_decode_worker.h"
#include "map_data/map_resource.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/stage_expand_data.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Behaviour;
using Platform::Engine::Runtime;

// An empty component. Registered and attached in SetUp, it is there for its StartRoutine, which
// the tests use to run the loaders that come as coroutines.
class LoadTestHost : public Behaviour {};

// Threads that enter wait until it opens (or, as a bound, ten seconds).
class LoadTestGate {
 public:
  // Counts the caller before it blocks, so WaitEntered can tell that a thread has arrived while it
  // is still held. The result of the wait is dropped: a thread whose ten seconds run out goes on
  // as if the gate had opened. Once open, the gate stays open, and later callers pass straight
  // through.
  void Enter() {
    std::unique_lock lock(mLock);
    ++mEntered;
    mChanged.notify_all();
    mChanged.wait_for(lock, std::chrono::seconds(10), [this] { return mOpen; });
  }
  void Open() {
    {
      // The flag changes under the mutex, so a thread that has just found it false but is not yet
      // asleep cannot miss the notification that follows.
      const std::lock_guard lock(mLock);
      mOpen = true;
    }
    // Threads in Enter and in WaitEntered sleep on the same condition variable with different
    // predicates, so waking just one could wake the wrong one.
    mChanged.notify_all();
  }
  // Returns false when fewer than n threads have come within ten seconds. It counts arrivals, not
  // threads now waiting, so it also holds after some have left.
  bool WaitEntered(int n) {
    std::unique_lock lock(mLock);
    return mChanged.wait_for(lock, std::chrono::seconds(10), [&] { return mEntered >= n; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  int mEntered = 0;
  bool mOpen = false;
};

// What a load reported.
struct LoadTestReply {
  // The tests expect exactly 1: 0 means the callback never came, 2 that a load reported twice.
  int calls = 0;
  std::string key;
  std::shared_ptr<MapValueRes> res;
  // Stays empty on the synchronous and frame-stepped paths, since Load passes a progress callback
  // to the thread loaders alone.
  std::vector<int32_t> progress;
};

// The ways in: the caller's key decides nothing for the scene loaders,
// which load their own key.
enum class LoadTestPath { Sync, Worker, Frame, SceneWorker, SceneFrame };

const char* LoadTestPathName(LoadTestPath path) {
  switch (path) {
    case LoadTestPath::Sync:
      return "LoadNormalMap";
    case LoadTestPath::Worker:
      return "LoadNormalMapByThread";
    case LoadTestPath::Frame:
      return "LoadNormalMapByCoroutine";
    case LoadTestPath::SceneWorker:
      return "scene worker load";
    case LoadTestPath::SceneFrame:
      return "scene frame-stepped load";
  }
  // Reached just for a value outside the enumerators; each named path returns from the switch.
  return "";
}

fs::path LoadTestFixture(const std::string& name) {
  return fs::path(TOLVANE_TESTDATA) / "map" / name;
}
fs::path LoadTestDemoMap(const std::string& key) {
  return fs::path(TOLVANE_TESTDATA) / "app" / "res" / "GameMap" / (key + ".bytes");
}

// One load of each task kind, the stage one also frame-stepped; the
// assets come from PutTaskMaps.
const struct {
  // On the scene paths the key must be the one the loader uses itself: Load compares it with
  // HomeKey to choose between the home and the stage loader, and the tests look the result up
  // under it.
  std::string key;
  LoadTestPath path;
} kLoadTestTaskLoads[] = {{"Field", LoadTestPath::Worker},
                          {"Homeland", LoadTestPath::SceneWorker},
                          {"PlayerStage", LoadTestPath::SceneWorker},
                          {"PlayerStage", LoadTestPath::SceneFrame}};

class LoadMapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Loom::ResetForTests();
    mRuntime = std::make_unique<Runtime>();
    mRuntime->Registry().Register<LoadTestHost, Behaviour>("LoadTestHost",
                                                           "Tests.MapData.LoadTestHost");
    mHost = mRuntime->CreateObject("LoadTestHost")->AddComponent<LoadTestHost>();
    ResourceManager::TEST_Reset();
    ResourceManager::ResourceType = ::ResourceType::Local;
    ResourceManager::SetLocalFolder(mFolder.Path());
    Reset();
  }
  // Order matters. The held slots are released first, because destroying the runtime waits for the
  // pool's work and would otherwise sit out the gate's bound. The work uses the fixture through
  // `this`, so it has to end before the members are destroyed.
  void TearDown() override {
    mGate.Open();
    ReleaseSlots();
    mHost = {};
    mRuntime.reset();  // waits for the pool's running work
    // Removes a hook that a test left installed. Some hooks refer to counters local to the test
    // body, which no longer exist here, so nothing may decode with them after this point.
    MapSetDecoderStartHookForTests({});
    Loom::ResetForTests();
    Reset();
    ResourceManager::TEST_Reset();
  }
  // Empties both global stores, the loaded maps and the registered resource entries, so that the
  // next load has to decode and register again. The files in the folder stay, which lets a test
  // put an asset once and load it along several paths.
  static void Reset() {
    LoadMapFile::ClearForTests();
    MapResource::TEST_Reset();
  }

  // Puts `source` into the folder as the asset of `key`.
  void Put(const std::string& key, const fs::path& source) {
    fs::create_directories(mFolder.Path() / "GameMap");
    // Several tests give one key a series of assets, such as the plain and then the staggered grid
    // for Field. Without overwrite_existing the second copy would throw.
    fs::copy_file(source, mFolder.Path() / "GameMap" / (key + ".bytes"),
                  fs::copy_options::overwrite_existing);
    ResourceManager::SetLocalFolder(mFolder.Path());
  }

  void PutTaskMaps() {
    Put("Field", LoadTestFixture("grid10x8_plain.bytes"));
    Put("Homeland", LoadTestFixture("home12.bytes"));
    Put("PlayerStage", LoadTestFixture("stage30.bytes"));
  }

  // Runs one load along the chosen path and returns a copy of what it reported. The copy is taken
  // when the loader has returned, so calls == 1 in the result also shows that the callback came
  // before that and not later. The callbacks share ownership of the reply and the progress list,
  // so a late call would still write to live memory.
  LoadTestReply Load(LoadTestPath path, const std::string& key, bool withProgress = true) {
    auto reply = std::make_shared<LoadTestReply>();
    const LoadMapFile::Callback done = [reply](const std::string& k,
                                               std::shared_ptr<MapValueRes> res) {
      ++reply->calls;
      reply->key = k;
      reply->res = std::move(res);
    };
    // Written on the task thread, read here after the load returned.
    auto progress = std::make_shared<std::vector<int32_t>>();
    LoadMapFile::ProgressCallback onProgress;
    if (withProgress) onProgress = [progress](int32_t p) { progress->push_back(p); };
    // Matters on the scene paths alone. There the home key selects the home loader, and any other
    // key ends at the stage loader, whatever its name.
    const bool home = key == LoadMapFile::HomeKey;
    switch (path) {
      case LoadTestPath::Sync:
        // The synchronous loader has no callback, so its return value goes through the same one by
        // hand. On this path the call count and the key are therefore given by Load itself; just
        // the result comes from the loader.
        done(key, LoadMapFile::LoadNormalMap(key));
        break;
      case LoadTestPath::Worker:
        LoadMapFile::LoadNormalMapByThread(key, done, onProgress);
        break;
      case LoadTestPath::Frame:
        mHost->StartRoutine(LoadMapFile::LoadNormalMapByCoroutine(key, done));
        break;
      case LoadTestPath::SceneWorker:
        if (home)
          LoadMapFile::LoadSceneHomeMapByThread(done, onProgress);
        else
          LoadMapFile::LoadPlayerStageMapByThread(done, onProgress);
        break;
      case LoadTestPath::SceneFrame:
        // The empty name makes the stage routine report PlayerStage, the key that callers compare
        // with. A name of its own is covered by the stage alias tests.
        mHost->StartRoutine(home ? LoadMapFile::LoadHomeMapByCoroutine(done)
                                 : LoadMapFile::LoadPlayerStageMapByCoroutine("", done));
        break;
    }
    // The frame-stepped loads end in their first step, inside StartRoutine.
    reply->progress = *progress;
    return *reply;
  }

  // Takes every RunAsync slot with work that waits for ReleaseSlots.
  void HoldAllSlots() {
    const int32_t slots = Loom::maxThreads.load();
    for (int32_t i = 0; i < slots; ++i) Loom::RunAsync([this] { mSlotGate.Enter(); });
    // Waiting for all the entries proves that each task is running and occupies its slot, rather
    // than merely having been submitted.
    ASSERT_TRUE(mSlotGate.WaitEntered(slots));
    ASSERT_EQ(Loom::numThreads.load(), slots);
  }
  void ReleaseSlots() { mSlotGate.Open(); }

  // One call back with null, nothing cached, no 100.
  static void ExpectFailed(const LoadTestReply& reply, const std::string& key) {
    EXPECT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.key, key);
    EXPECT_EQ(reply.res, nullptr);
    EXPECT_EQ(LoadMapFile::GetMapValueRes(key), nullptr);
    EXPECT_EQ(std::count(reply.progress.begin(), reply.progress.end(), 100), 0);
  }
  // Looks at all lines captured since the last mLog.Clear(). Tests clear the log before each load,
  // so an error from an earlier case cannot satisfy the check.
  bool LoggedError() const {
    const std::vector<std::string> lines = mLog.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.starts_with("Error: "); });
  }

  CommonLang::testing::TempDir mFolder;
  Platform::Engine::LogCapture mLog;
  std::unique_ptr<Runtime> mRuntime;
  Platform::Engine::Handle<LoadTestHost> mHost;
  LoadTestGate mGate;
  // Pool threads block on this gate through the fixture pointer. Members are destroyed in reverse
  // order, so it would go before mRuntime; TearDown resets the runtime explicitly for that reason.
  LoadTestGate mSlotGate;
};

// ---- what a key decodes to ----

enum class LoadTestExpand { None, Home, Stage };

struct LoadTestKeyCase {
  const char* name;
  std::string key;
  fs::path asset;
  std::vector<LoadTestPath> paths;
  // Follows from the key and not from the asset: stage30.bytes is expected at 10 as PlayerStage
  // and at 1 as OtherStage.
  float zoom;
  std::map<int32_t, size_t> areaGrids;  // id -> cells
  // Which class of expand data the basic map must carry; None means the pointer must be null.
  LoadTestExpand expand;
  // Whether the map must have a block array. When true, each of its bits is also compared with the
  // block layer.
  bool blockBits;
  // Checked when the map carries stage expand data; an empty list checks no area.
  std::map<int32_t, int32_t> bossLocations;  // stage area -> boss cell
  // Number of 25 x 25 blocks along each side, a partly filled last block included: 30 columns
  // would take 2 blocks and 60 would take 3.
  int32_t blocks2525Cols, blocks2525Rows;
};

// Each case states one expected map, and each of its paths must produce it from scratch, so a path
// that skips a finishing step fails on its own. Two keys also show that the key decides about the
// expand data and not the asset alone: the stage asset as OtherStage has none, and the empty home
// expand block does no harm under Field.
TEST_F(LoadMapFileTest, EachKeyDecodesTheSameFullMapOnEveryPath) {
  using P = LoadTestPath;
  const std::vector<P> normal = {P::Sync, P::Worker, P::Frame};
  // The scene loaders take no key, so these two paths can be used just with the home and the stage
  // key.
  const std::vector<P> scene = {P::Sync, P::Worker, P::Frame, P::SceneWorker, P::SceneFrame};
  const std::vector<LoadTestKeyCase> cases = {
      {"stage map",
       "PlayerStage",
       LoadTestFixture("stage30.bytes"),
       scene,
       10,
       {{1, 450}, {2, 450}},
       LoadTestExpand::Stage,
       false,
       {{1, 62}, {2, 317}},
       2,
       2},
      {"demo stage map with a block layer",
       "PlayerStage",
       LoadTestDemoMap("PlayerStage"),
       {P::Sync, P::SceneWorker},
       10,
       {{1, 900}, {2, 900}, {3, 900}, {4, 900}},
       LoadTestExpand::Stage,
       true,
       {},
       3,
       3},
      {"home map",
       "Homeland",
       LoadTestFixture("home12.bytes"),
       scene,
       1,
       {},
       LoadTestExpand::Home,
       true,
       {},
       1,
       1},
      {"stage asset under another key: no expand data, no area grids",
       "OtherStage",
       LoadTestFixture("stage30.bytes"),
       normal,
       1,
       {},
       LoadTestExpand::None,
       false,
       {},
       2,
       2},
      {"area grids flagged, other key",
       "Plain",
       LoadTestFixture("normal_no_expand.bytes"),
       normal,
       1,
       {},
       LoadTestExpand::None,
       false,
       {},
       1,
       1},
      {"empty home expand block under another key",
       "Field",
       LoadTestFixture("bad/home_empty_expand.bytes"),
       normal,
       1,
       {},
       LoadTestExpand::None,
       false,
       {},
       1,
       1},
  };
  for (const LoadTestKeyCase& c : cases) {
    Put(c.key, c.asset);
    for (const LoadTestPath path : c.paths) {
      SCOPED_TRACE(std::string(c.name) + " via " + LoadTestPathName(path));
      // Without this the second path would be handed the first path's map from the cache, and its
      // own decoding would go untested.
      Reset();
      mLog.Clear();
      const LoadTestReply reply = Load(path, c.key);
      ASSERT_EQ(reply.calls, 1);
      EXPECT_EQ(reply.key, c.key);
      ASSERT_NE(reply.res, nullptr);
      EXPECT_EQ(LoadMapFile::GetMapValueRes(c.key), reply.res);
      const auto& basic = reply.res->basicData;
      const auto& view = reply.res->viewData;
      ASSERT_NE(basic, nullptr);
      ASSERT_NE(view, nullptr);
      // The key travels through the callback; the Key field of the result itself is left unset.
      EXPECT_TRUE(reply.res->Key.empty());

      EXPECT_EQ(basic->zoomFactor, c.zoom);
      // The tile width in thousandths, times 3.5, times the zoom: a tiledWidth of 2000 gives 2 *
      // 3.5 * 10 = 70 at zoom 10, and 7 at zoom 1.
      EXPECT_FLOAT_EQ(basic->viewTiledW,
                      static_cast<float>(basic->mapValue.tiledWidth) / 1000.0f * 3.5f * c.zoom);
      std::map<int32_t, size_t> areas;
      // Reduced to cell counts, so that a single comparison covers missing ids, extra ids and
      // wrong sizes, and a failure prints both maps.
      for (const auto& [id, cells] : basic->allAreaGrids) areas[id] = cells.size();
      EXPECT_EQ(areas, c.areaGrids);

      switch (c.expand) {
        case LoadTestExpand::None:
          EXPECT_EQ(basic->ExpandData, nullptr);
          break;
        case LoadTestExpand::Home:
          // The cast gives null for a missing object as well as for one of another class, so this
          // one check covers both.
          EXPECT_NE(dynamic_cast<HomeExpandData*>(basic->ExpandData.get()), nullptr);
          break;
        case LoadTestExpand::Stage:
          EXPECT_NE(dynamic_cast<StageExpandData*>(basic->ExpandData.get()), nullptr);
          break;
      }
      if (basic->ExpandData != nullptr) {
        // The expand data must refer back to this very basic map, not to an equal copy.
        EXPECT_EQ(basic->ExpandData->GetBasicData(), basic);
      }
      if (const auto* stage = dynamic_cast<StageExpandData*>(basic->ExpandData.get())) {
        for (const auto& [area, cell] : c.bossLocations) {
          const StageAreaData* data = stage->GetMapData(area);
          ASSERT_NE(data, nullptr) << "area " << area;
          EXPECT_EQ(data->bossLocation, cell) << "area " << area;
        }
      }

      // Fatal, because the loop below dereferences the array whenever the case expects one.
      ASSERT_EQ(basic->allMapCells.blockArray != nullptr, c.blockBits);
      if (c.blockBits) {
        int32_t mismatched = 0;
        // A bit must be set exactly where the cell's BlockLayer value is 1. Differences are
        // summed, so a wrong shift gives one failure with a count instead of hundreds of lines.
        for (int32_t i = 0; i < basic->TotalCells(); ++i)
          mismatched += basic->allMapCells.blockArray->Item(i) !=
                        (basic->GetLayerValue("BlockLayer", i) == 1);
        EXPECT_EQ(mismatched, 0);
      }

      // The view is finished: the basic map's flag and size, the atlas
      // list, the 25 x 25 partition, and its entries registered.
      EXPECT_EQ(view->UseStaggered, basic->mapValue.useStraggered);
      EXPECT_EQ(view->sizeBasicCol, basic->MaxCols() / view->MaxCol);
      EXPECT_EQ(view->sizeBasicRow, basic->MaxRows() / view->MaxRow);
      EXPECT_FALSE(view->atlasList.empty());
      ASSERT_NE(view->MapViewBlock2525, nullptr);
      EXPECT_EQ(view->MapViewBlock2525->ViewData, view.get());
      EXPECT_EQ(view->MapViewBlock2525->MapBlock2525.MapBlockCols, c.blocks2525Cols);
      EXPECT_EQ(view->MapViewBlock2525->MapBlock2525.MapBlockRows, c.blocks2525Rows);
      EXPECT_FALSE(view->MapViewBlock2525->AllBlockViews.empty());
      // An empty list would let the loop below pass without checking anything.
      ASSERT_FALSE(view->allAtlasValue._list.empty());
      // Compares pointers: the global store has to hand out the view's own entry under that name.
      for (const auto& entry : view->allAtlasValue._list)
        EXPECT_EQ(MapResource::Instance().GetAtlasValue(entry->name), entry) << entry->name;
    }
  }
}

// The two assets differ in their stagger flag, and each path has to carry it from the asset into
// the finished view. The atlas names are compared as a vector, so their order counts too.
TEST_F(LoadMapFileTest, TheFinishedViewTakesTheStaggerFlagAndTheAtlasListOfItsAsset) {
  const struct {
    const char* asset;
    bool staggered;
  } cases[] = {{"grid10x8_plain.bytes", false}, {"grid10x8_stagger.bytes", true}};
  const char* entries[] = {"Field_Atlas", "tree_1", "house_1", "shore_1", "torch_1", "hole_1"};
  for (const auto& c : cases) {
    Put("Field", LoadTestFixture(c.asset));
    for (const LoadTestPath path :
         {LoadTestPath::Sync, LoadTestPath::Worker, LoadTestPath::Frame}) {
      SCOPED_TRACE(std::string(c.asset) + " via " + LoadTestPathName(path));
      Reset();
      const LoadTestReply reply = Load(path, "Field");
      ASSERT_NE(reply.res, nullptr);
      const MapViewData& view = *reply.res->viewData;
      EXPECT_EQ(view.UseStaggered, c.staggered);
      EXPECT_EQ(view.atlasList, (std::vector<std::string>{"Field_Atlas", "MapObject_Atlas"}));
      for (const char* name : entries) {
        // The lookup goes through the global store and through the view's own list, and both must
        // give the same object. The null check comes first, since two failed lookups would also be
        // equal.
        const auto registered = MapResource::Instance().GetAtlasValue(name);
        ASSERT_NE(registered, nullptr) << name;
        EXPECT_EQ(registered, view.allAtlasValue.GetAtlasValue(std::string_view(name))) << name;
      }
      // One block holds the whole 10 x 8 grid: all six ground tiles.
      const BlockView* block = view.MapViewBlock2525->FindBlockView(0);
      ASSERT_NE(block, nullptr);
      ASSERT_NE(block->SufaceCells, nullptr);
      EXPECT_EQ(block->SufaceCells->size(), 6u);
    }
  }
}

// ---- the cache ----

TEST_F(LoadMapFileTest, ASecondRequestIsServedFromTheCacheWithoutProgressOrDecoding) {
  PutTaskMaps();
  using P = LoadTestPath;
  const struct {
    std::string key;
    std::vector<P> paths;
  } cases[] = {{"Field", {P::Sync, P::Worker, P::Frame}},
               {"Homeland", {P::Sync, P::Worker, P::Frame, P::SceneWorker, P::SceneFrame}},
               {"PlayerStage", {P::Sync, P::Worker, P::Frame, P::SceneWorker, P::SceneFrame}}};
  // Atomic because decoders may start on several pool threads at once.
  std::atomic<int> decoders{0};
  for (const auto& c : cases) {
    for (const P first : c.paths) {
      for (const P second : c.paths) {
        SCOPED_TRACE(c.key + ": " + LoadTestPathName(first) + ", then " + LoadTestPathName(second));
        Reset();
        MapSetDecoderStartHookForTests({});
        const LoadTestReply loaded = Load(first, c.key);
        ASSERT_NE(loaded.res, nullptr);
        // Installed between the two loads, so just decoders started by the second request are
        // counted.
        MapSetDecoderStartHookForTests([&decoders] { ++decoders; });
        decoders = 0;
        const LoadTestReply again = Load(second, c.key);
        EXPECT_EQ(again.calls, 1);
        EXPECT_EQ(again.key, c.key);
        // The same object, not an equal one: both callers share the cached map.
        EXPECT_EQ(again.res, loaded.res);
        EXPECT_EQ(again.progress, std::vector<int32_t>{});
        EXPECT_EQ(decoders.load(), 0);
      }
    }
  }
}

// The scene loader takes whatever is cached under the home key. Each other way of loading that key
// must therefore already attach the home expand data and the block bits, or the scene would
// receive a map without them.
TEST_F(LoadMapFileTest, AHomeMapLoadedByTheControllerFirstServesTheSceneWithItsExpandData) {
  Put("Homeland", LoadTestFixture("home12.bytes"));
  const std::function<LoadTestReply()> controllerLoads[] = {
      [this] { return Load(LoadTestPath::Worker, "Homeland"); },
      [this] { return Load(LoadTestPath::SceneFrame, "Homeland"); },  // LoadHomeMapByCoroutine
      [] {
        LoadTestReply reply;
        // The callback writes to locals by reference and the reply is returned right after, so
        // this relies on the load having ended when the call returns.
        LoadMapFile::LoadHomeMapByThread(
            [&](const std::string& key, std::shared_ptr<MapValueRes> res) {
              ++reply.calls;
              reply.key = key;
              reply.res = std::move(res);
            });
        return reply;
      },
  };
  for (const auto& controllerLoad : controllerLoads) {
    Reset();
    const LoadTestReply first = controllerLoad();
    ASSERT_NE(first.res, nullptr);
    EXPECT_EQ(first.key, "Homeland");
    const LoadTestReply scene = Load(LoadTestPath::SceneWorker, "Homeland");
    ASSERT_EQ(scene.res, first.res);
    EXPECT_EQ(scene.progress, std::vector<int32_t>{});
    const MapBasicData& basic = *scene.res->basicData;
    const auto* home = dynamic_cast<const HomeExpandData*>(basic.ExpandData.get());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->allTerrains.size(), 2u);
    ASSERT_NE(basic.allMapCells.blockArray, nullptr);
    // Two neighbouring cells with different bits, so an array shifted by one cell would be
    // noticed.
    EXPECT_TRUE(basic.allMapCells.blockArray->Item(78));
    EXPECT_FALSE(basic.allMapCells.blockArray->Item(79));
  }
}

// The asset changes between the two loads under one key, from plain to staggered, so a map served
// from stale data would show the wrong flag.
TEST_F(LoadMapFileTest, AfterDestroyMapFileTheNextLoadReadsTheAssetAgain) {
  for (const LoadTestPath path : {LoadTestPath::Sync, LoadTestPath::Worker, LoadTestPath::Frame}) {
    SCOPED_TRACE(LoadTestPathName(path));
    Reset();
    Put("Field", LoadTestFixture("grid10x8_plain.bytes"));
    const LoadTestReply first = Load(path, "Field");
    ASSERT_NE(first.res, nullptr);
    EXPECT_FALSE(first.res->basicData->UseStaggered());

    LoadMapFile::DestroyMapFile("Field");
    EXPECT_EQ(LoadMapFile::GetMapValueRes("Field"), nullptr);
    Put("Field", LoadTestFixture("grid10x8_stagger.bytes"));
    const LoadTestReply second = Load(path, "Field");
    ASSERT_NE(second.res, nullptr);
    // `first` still owns the old objects, so their addresses cannot have been reused, and
    // different pointers here prove newly decoded ones.
    EXPECT_NE(second.res, first.res);
    EXPECT_NE(second.res->basicData, first.res->basicData);
    EXPECT_NE(second.res->viewData, first.res->viewData);
    EXPECT_TRUE(second.res->basicData->UseStaggered());
    EXPECT_EQ(LoadMapFile::GetMapValueRes("Field"), second.res);
  }
}

// ---- the stage alias ----

TEST_F(LoadMapFileTest, TheStageRoutineReportsItsNameAndLooksUpTheStageMap) {
  Put("PlayerStage", LoadTestFixture("stage30.bytes"));
  const struct {
    const char* mapFile;
    const char* reported;
  } cases[] = {{"GuideStage", "GuideStage"}, {"", "PlayerStage"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapFile);
    Reset();
    LoadTestReply reply;
    mHost->StartRoutine(LoadMapFile::LoadPlayerStageMapByCoroutine(
        c.mapFile, [&](const std::string& key, auto res) {
          ++reply.calls;
          reply.key = key;
          reply.res = std::move(res);
        }));
    ASSERT_EQ(reply.calls, 1);  // within the first step
    EXPECT_EQ(reply.key, c.reported);
    ASSERT_NE(reply.res, nullptr);
    EXPECT_EQ(reply.res, LoadMapFile::GetMapValueRes("PlayerStage"));
    EXPECT_EQ(reply.res->basicData->zoomFactor, 10);
    if (std::string_view(c.mapFile) == "GuideStage") {
      // The alias must not become a second cache entry. The check is skipped for the empty name.
      EXPECT_EQ(LoadMapFile::GetMapValueRes("GuideStage"), nullptr);
    }
  }
}

// The opposite case to the alias: a map already cached under the name itself wins over the stage
// map. The two assets differ, and the pointer comparison shows which one came back.
TEST_F(LoadMapFileTest, AnAlreadyCachedGuideStageIsReturnedAtOnce) {
  Put("GuideStage", LoadTestFixture("grid10x8_plain.bytes"));
  Put("PlayerStage", LoadTestFixture("stage30.bytes"));
  const LoadTestReply guide = Load(LoadTestPath::Sync, "GuideStage");
  ASSERT_NE(guide.res, nullptr);
  std::atomic<int> decoders{0};
  MapSetDecoderStartHookForTests([&decoders] { ++decoders; });
  LoadTestReply reply;
  mHost->StartRoutine(LoadMapFile::LoadPlayerStageMapByCoroutine(
      "GuideStage", [&](const std::string& key, auto res) {
        ++reply.calls;
        reply.key = key;
        reply.res = std::move(res);
      }));
  ASSERT_EQ(reply.calls, 1);
  EXPECT_EQ(reply.key, "GuideStage");
  EXPECT_EQ(reply.res, guide.res);
  EXPECT_EQ(decoders.load(), 0);
  // The stage asset is in the folder and could have been loaded; nothing under its key shows that
  // the routine stopped at the first lookup.
  EXPECT_EQ(LoadMapFile::GetMapValueRes("PlayerStage"), nullptr);
}

// ---- progress ----

struct LoadTestPaceCase {
  const char* name;
  std::string key;
  const char* asset;
  LoadTestPath path;
  // The ramp climbs from start in steps of 3 without reporting start itself. It ends at cap, which
  // is then repeated while the load still waits.
  int32_t start, cap;
  bool succeeds;
};

// Holding the decoders at a gate makes the otherwise timing-dependent progress predictable: the
// load can do nothing but climb to its cap. The callback opens the gate there, and the recorded
// values are then checked in three parts: the ramp, the repeated cap, and the final 100.
TEST_F(LoadMapFileTest, WhileItsDecodersAreHeldALoadReportsRisingProgressUpToItsCap) {
  const LoadTestPaceCase cases[] = {
      {"normal task", "Field", "grid10x8_plain.bytes", LoadTestPath::Worker, 0, 100, true},
      {"normal task on the home key", "Homeland", "home12.bytes", LoadTestPath::Worker, 0, 100,
       true},
      {"home-scene task", "Homeland", "home12.bytes", LoadTestPath::SceneWorker, 5, 70, true},
      {"stage task", "PlayerStage", "stage30.bytes", LoadTestPath::SceneWorker, 5, 70, true},
      {"failing home-scene task: no 100", "Homeland", "bad/home_empty_expand.bytes",
       LoadTestPath::SceneWorker, 5, 70, false},
  };
  for (const LoadTestPaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Put(c.key, LoadTestFixture(c.asset));
    // Shared by the hook and the progress callback, so a decoder that is slow to leave still has a
    // live gate.
    auto gate = std::make_shared<LoadTestGate>();
    MapSetDecoderStartHookForTests([gate] { gate->Enter(); });
    std::vector<int32_t> progress;
    LoadTestReply reply;
    const LoadMapFile::Callback done = [&](const std::string& key,
                                           std::shared_ptr<MapValueRes> res) {
      ++reply.calls;
      reply.key = key;
      reply.res = std::move(res);
    };
    // Reaching the cap lets the decoders go.
    const LoadMapFile::ProgressCallback onProgress = [&, gate](int32_t p) {
      progress.push_back(p);
      // Should the cap never be reported, the decoders leave when the gate's bound runs out, and
      // the missing value fails the ramp check.
      if (p == c.cap) gate->Open();
    };
    if (c.path == LoadTestPath::Worker)
      LoadMapFile::LoadNormalMapByThread(c.key, done, onProgress);
    else if (c.key == LoadMapFile::HomeKey)
      LoadMapFile::LoadSceneHomeMapByThread(done, onProgress);
    else
      LoadMapFile::LoadPlayerStageMapByThread(done, onProgress);
    gate->Open();
    MapSetDecoderStartHookForTests({});

    ASSERT_EQ(reply.calls, 1);
    EXPECT_EQ(reply.res != nullptr, c.succeeds);
    // For 5 to 70 this is 8, 11, up to 68, then 70: 22 values. For 0 to 100 it is 3, 6, up to 99,
    // then 100: 34 values.
    std::vector<int32_t> ramp;
    for (int32_t p = c.start + 3; p < c.cap; p += 3) ramp.push_back(p);
    ramp.push_back(c.cap);
    // Guards the iterator arithmetic below. A successful load needs one value more than the ramp:
    // with a cap of 100, the 100 that reports success is separate from the one that ends the ramp.
    ASSERT_GE(progress.size(), ramp.size() + (c.succeeds ? 1 : 0));
    EXPECT_EQ(std::vector<int32_t>(progress.begin(),
                                   progress.begin() + static_cast<ptrdiff_t>(ramp.size())),
              ramp);
    // Then the cap while the released decoders finish, and 100 on success.
    const auto tailEnd = progress.end() - (c.succeeds ? 1 : 0);
    for (auto it = progress.begin() + static_cast<ptrdiff_t>(ramp.size()); it != tailEnd; ++it)
      EXPECT_EQ(*it, c.cap);
    if (c.succeeds) {
      EXPECT_EQ(progress.back(), 100);
    }
    if (!c.succeeds) {
      EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 0);
    }
  }
}

// ---- no free pool slot ----

TEST_F(LoadMapFileTest, WithEveryPoolSlotHeldTheDecodersRunOnTheLoadingThreadAndOnly100IsReported) {
  PutTaskMaps();
  HoldAllSlots();
  for (const auto& c : kLoadTestTaskLoads) {
    SCOPED_TRACE(c.key + " via " + LoadTestPathName(c.path));
    Reset();
    // The ids are collected under a lock because, if the expectation is wrong, the hook runs on
    // several threads at once.
    std::mutex lock;
    std::vector<std::thread::id> decoderThreads;
    MapSetDecoderStartHookForTests([&] {
      const std::lock_guard guard(lock);
      decoderThreads.push_back(std::this_thread::get_id());
    });
    const LoadTestReply reply = Load(c.path, c.key);
    MapSetDecoderStartHookForTests({});
    ASSERT_NE(reply.res, nullptr);
    EXPECT_EQ(reply.res, LoadMapFile::GetMapValueRes(c.key));
    // The frame-stepped load takes no progress callback, so its list is empty whatever happens.
    if (c.path != LoadTestPath::SceneFrame) {
      EXPECT_EQ(reply.progress, std::vector<int32_t>{100});
    }
    // All on one thread: the task's, since no worker was free.
    ASSERT_FALSE(decoderThreads.empty());
    EXPECT_EQ(std::count(decoderThreads.begin(), decoderThreads.end(), decoderThreads.front()),
              static_cast<ptrdiff_t>(decoderThreads.size()));
  }
  // The slots are still taken after the last load, so none of the loads found a free one because
  // the hold had run out.
  EXPECT_EQ(Loom::numThreads.load(), Loom::maxThreads.load());
}

// ---- failures ----

TEST_F(LoadMapFileTest, ADecoderThatThrowsFailsTheLoadAtOnce) {
  PutTaskMaps();
  const struct {
    const char* name;
    bool slotsHeld;
  } slotCases[] = {{"on pool workers", false}, {"on the loading thread", true}};
  // The case with held slots has to come last: HoldAllSlots is not undone before TearDown.
  for (const auto& s : slotCases) {
    if (s.slotsHeld) HoldAllSlots();
    for (const auto& c : kLoadTestTaskLoads) {
      SCOPED_TRACE(c.key + " via " + LoadTestPathName(c.path) + ", " + s.name);
      Reset();
      mLog.Clear();
      // The first decoder to start throws; the others wait until the load
      // has returned (or the bound runs out), so a load that waited for
      // them would show as a bound reached.
      auto gate = std::make_shared<LoadTestGate>();
      auto started = std::make_shared<std::atomic<int>>(0);
      MapSetDecoderStartHookForTests([gate, started] {
        // fetch_add returns the old value, so exactly one decoder sees 0 and throws, even if
        // several start together. On the loading thread a second decoder would block the load
        // itself, so there the load must give up without starting it.
        if (started->fetch_add(1) == 0) throw std::runtime_error("decoder refused to start");
        gate->Enter();
      });
      const auto before = std::chrono::steady_clock::now();
      const LoadTestReply reply = Load(c.path, c.key);
      // Five seconds lies well above an immediate failure and well below the ten that a waiting
      // decoder takes.
      const bool boundReached = std::chrono::steady_clock::now() - before > std::chrono::seconds(5);
      gate->Open();
      MapSetDecoderStartHookForTests({});
      EXPECT_FALSE(boundReached);
      ExpectFailed(reply, c.key);
      EXPECT_TRUE(LoggedError());
    }
  }
}

// The key is part of what makes an asset malformed. The last two assets load under Plain and Field
// in the first test, without expand data, but fail here because the home and stage keys require
// it.
TEST_F(LoadMapFileTest, AMalformedAssetGivesNullCachesNothingAndLogsAnError) {
  using P = LoadTestPath;
  const struct {
    const char* asset;
    std::string key;
    std::vector<P> paths;
  } cases[] = {
      {"bad/truncated_basic.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/cell_count_mismatch.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/repeated_layer_name.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/count_beyond_bytes.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/repeated_view_cell.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/world_repeated_zone.bytes", "Field", {P::Sync, P::Worker, P::Frame}},
      {"bad/home_empty_expand.bytes",
       "Homeland",
       {P::Sync, P::Worker, P::Frame, P::SceneWorker, P::SceneFrame}},
      {"normal_no_expand.bytes",
       "PlayerStage",
       {P::Sync, P::Worker, P::Frame, P::SceneWorker, P::SceneFrame}},
  };
  for (const auto& c : cases) {
    Put(c.key, LoadTestFixture(c.asset));
    for (const P path : c.paths) {
      SCOPED_TRACE(std::string(c.asset) + " as " + c.key + " via " + LoadTestPathName(path));
      Reset();
      mLog.Clear();
      const LoadTestReply reply = Load(path, c.key);
      ExpectFailed(reply, c.key);
      EXPECT_TRUE(LoggedError());
    }
  }
}

// Nothing is put into the folder, so the load fails before any decoder could run. Progress must
// therefore be entirely empty, where a failing decoder may leave a few values below 100.
TEST_F(LoadMapFileTest, AMissingAssetGivesNullAndCachesNothing) {
  using P = LoadTestPath;
  const struct {
    std::string key;
    std::vector<P> paths;
  } cases[] = {{"Nowhere", {P::Sync, P::Worker, P::Frame}},
               {"Homeland", {P::SceneWorker, P::SceneFrame}},
               {"PlayerStage", {P::SceneWorker, P::SceneFrame}}};
  for (const auto& c : cases) {
    for (const P path : c.paths) {
      SCOPED_TRACE(c.key + " via " + LoadTestPathName(path));
      Reset();
      const LoadTestReply reply = Load(path, c.key);
      ExpectFailed(reply, c.key);
      EXPECT_EQ(reply.progress, std::vector<int32_t>{});
    }
  }
}

}  // namespace
