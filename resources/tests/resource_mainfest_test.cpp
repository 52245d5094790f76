// The path hash against the independent generator's vectors, and the
// manifest tables: first entry wins, bundle states, dependency walks and
// the routine form's progress.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/confined_folder.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "base/tests/support/golden_bytes.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/path_tool.h"
#include "resources/resource_config.h"
#include "resources/resource_hash.h"
#include "resources/resource_mainfest.h"

namespace {

// Checks both forms of the path hash, UTF-8 and UTF-16, against stored vectors. The hash is the
// key for every manifest lookup, so both forms must agree or an asset listed under one could not
// be found through the other.
TEST(ResourceHashTest, MatchesTheGeneratorsVectors) {
  const auto cases = CommonLang::testing::GoldenCasesIn("res_files/path_hashes.txt");
  // Without a lower limit the loop would pass on an empty or cut-off vector file.
  ASSERT_GE(cases.size(), 12u);
  for (const auto& [name, utf8] : cases) {
    // The expected hash is the hexadecimal text after the first underscore of the case name, so a
    // name ending in _ff would mean 255. With no underscore, npos + 1 wraps to 0 and the whole
    // name is parsed.
    const uint64_t expected = std::stoull(name.substr(name.find('_') + 1), nullptr, 16);
    const std::string path(utf8.begin(), utf8.end());
    EXPECT_EQ(ResourceHash::FNVHashForPath(CommonLang::Str(path)), expected) << name;
    const std::u16string units = CommonLang::Utf8ToUtf16(path);
    EXPECT_EQ(ResourceHash::FNVHashForPath(std::optional<std::u16string_view>(units)), expected) << name;
  }
}

TEST(ResourceHashTest, KnownValues) {
  EXPECT_EQ(ResourceHash::FNVHashForPath(CommonLang::Str("abc")), 0xd8dcca186bafadcbULL);
  EXPECT_EQ(ResourceHash::FNVHashForPath(CommonLang::Str("")), ResourceHash::FNV_offset_basis);
  // A null path is not hashed at all. The 0 it gives marks a missing path, which GetPathHash
  // reports as an error.
  EXPECT_EQ(ResourceHash::FNVHashForPath(CommonLang::Str()), 0u);
  EXPECT_EQ(ResourceHash::FNVHashForPath(std::optional<std::u16string_view>()), 0u);
  // Backslashes count as slashes, so both spellings of a path reach the same manifest entry.
  EXPECT_EQ(ResourceHash::FNVHashForPath(CommonLang::Str("a\\b")), ResourceHash::FNVHashForPath(CommonLang::Str("a/b")));
}

// Paths that differ only in letter case or slash direction fold to one stored string, and callers
// get a reference to it.
TEST(ResourceHashTest, UniquePathIsOneSharedInstance) {
  const CommonLang::Str& a = ResourceHash::GetUniquePath(CommonLang::Str("Assets\\UI\\Icon.PNG"));
  const CommonLang::Str& b = ResourceHash::GetUniquePath(CommonLang::Str("assets/ui/icon.png"));
  EXPECT_EQ(a, "assets/ui/icon.png");
  // Compares addresses and not text: the second call must find the stored instance, not make an
  // equal one.
  EXPECT_EQ(&a, &b);
  EXPECT_TRUE(ResourceHash::GetUniquePath(CommonLang::Str()).IsNull());
}

// Builds one map record the way the manifest expects it, with the hash taken from the full path
// including the extension. A test that needs another key overwrites pathHash afterwards.
std::shared_ptr<BundleManager::ABMap> MapEntry(const std::string& path, const std::string& bundle,
                                            std::vector<std::string> deps = {}) {
  auto m = std::make_shared<BundleManager::ABMap>();
  m->AssetPath = path;
  // Cut at the last dot, so Assets/A.png becomes Assets/A. A path without a dot stays whole, since
  // substr accepts npos as its length.
  m->shortPath = path.substr(0, path.rfind('.'));
  m->pathHash = ResourceHash::FNVHashForPath(CommonLang::Str(path));
  m->BundleName = bundle;
  for (const auto& d : deps) {
    auto dep = std::make_shared<BundleManager::ABMap>();
    // The tests see a dependency only through its BundleName; the path is a filler that differs
    // per bundle.
    dep->AssetPath = "dep/" + d + ".x";
    dep->BundleName = d;
    m->DependAsset.push_back(dep);
  }
  return m;
}

// The manifest is static, so its tables would leak from one test into the next. Both SetUp and
// TearDown clear them, and SetUp hands over fresh records.
class ResourceMainfestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceMainfest::TEST_Reset();
    mMap = std::make_shared<ABResMap>();
    mVersion = std::make_shared<ABResVersion>();
    // The manifest shares these objects, so a test can fill mMap and mVersion afterwards, as long
    // as it does so before the load.
    ResourceMainfest::SetRecords(mMap, mVersion);
  }
  void TearDown() override { ResourceMainfest::TEST_Reset(); }

  void Bundle(const std::string& name, bool perload) {
    auto info = std::make_shared<ABFileInfo>();
    info->fileName = name;
    info->perload = perload;
    mVersion->PutFileInfo(info);
  }

  // Walks the dependency chain of a bundle: GetDependFirst gives the id of its first edge,
  // GetDependNext the following one, and -1 ends the walk. An unknown bundle gives -1 at once and
  // so an empty list.
  std::vector<std::string> Depends(const std::string& bundle) {
    std::vector<std::string> out;
    for (int32_t id = ResourceMainfest::GetDependFirst(bundle); id != -1; id = ResourceMainfest::GetDependNext(id))
      out.push_back(ResourceMainfest::GetDependValue(id));
    return out;
  }

  std::shared_ptr<ABResMap> mMap;
  std::shared_ptr<ABResVersion> mVersion;
};

// A path hash listed twice keeps its first entry, and the repeat is skipped whole, its
// dependencies included.
TEST_F(ResourceMainfestTest, FirstEntryWinsAndRepeatsAddNoEdges) {
  // The doubled tex.ab is kept twice: edges inside one entry are not made unique, only whole
  // entries are.
  auto first = MapEntry("Assets/ABResource/UI/Icon.png", "ui.ab", {"tex.ab", "tex.ab"});
  auto second = MapEntry("Assets/ABResource/UI/Icon.png", "other.ab", {"late.ab"});
  // Another extension means another hash, so this entry is kept beside the first. It does share
  // the short path, where the earlier png stays the answer.
  auto sameShort = MapEntry("Assets/ABResource/UI/Icon.jpg", "jpg.ab", {"ui.ab"});
  auto builtIn = MapEntry("Assets/ABResource/Local/Text.txt", "");
  mMap->allMaps = {first, second, sameShort, builtIn};
  ResourceMainfest::LoadMainfest();

  const uint64_t icon = first->pathHash;
  EXPECT_EQ(ResourceMainfest::GetBundleName(icon), "ui.ab");
  EXPECT_EQ(ResourceMainfest::GetPathName(icon), "Assets/ABResource/UI/Icon.png");
  EXPECT_EQ(ResourceMainfest::GetHashPath(icon), "Assets/ABResource/UI/Icon.png");
  EXPECT_EQ(ResourceMainfest::GetExpPath("Assets/ABResource/UI/Icon"), "Assets/ABResource/UI/Icon.png");
  EXPECT_EQ(Depends("ui.ab"), (std::vector<std::string>{"tex.ab", "tex.ab"}));
  // Its only entry repeated the icon's hash, so late.ab never became an edge.
  EXPECT_EQ(Depends("other.ab"), std::vector<std::string>{});
  EXPECT_EQ(Depends("jpg.ab"), std::vector<std::string>{"ui.ab"});
  // Only three edges exist here, two for ui.ab and one for jpg.ab. An id past the end gives an
  // empty name instead of failing.
  EXPECT_EQ(ResourceMainfest::GetDependValue(99), "");

  EXPECT_FALSE(ResourceMainfest::IsAssetBundleResource(builtIn->pathHash));
  EXPECT_EQ(ResourceMainfest::GetPathName(builtIn->pathHash), "Assets/ABResource/Local/Text.txt");
  EXPECT_TRUE(ResourceMainfest::IsAssetBundleResource(icon));
  // Unknown keys do not throw, but the answers differ in kind: the bundle name is empty text,
  // while the two path lookups below return null.
  EXPECT_EQ(ResourceMainfest::GetBundleName(12345), "");
  EXPECT_TRUE(ResourceMainfest::GetHashPath(12345).IsNull());
  EXPECT_TRUE(ResourceMainfest::GetExpPath("none").IsNull());
}

// The tables trust the hash stored in the record. Whoever writes the map has to use the same hash
// function, or lookups by path will miss, as the last check shows.
TEST_F(ResourceMainfestTest, StoredHashIsTheKey) {
  auto odd = MapEntry("Assets/A.png", "a.ab");
  odd->pathHash = 42;  // as the file says, not recomputed
  mMap->allMaps = {odd};
  ResourceMainfest::LoadMainfestGetMap();
  EXPECT_EQ(ResourceMainfest::GetBundleName(42), "a.ab");
  EXPECT_EQ(ResourceMainfest::GetBundleName(ResourceHash::FNVHashForPath(CommonLang::Str("Assets/A.png"))), "");
}

TEST_F(ResourceMainfestTest, BundleStatesAndPreloadListedOnce) {
  Bundle("ui.ab", true);
  Bundle("map.ab", false);
  Bundle("font.ab", true);
  ResourceMainfest::LoadMainfest();
  // Each reload reads the version records again, and the preload list must still hold every bundle
  // once.
  ResourceMainfest::ReloadMainfest();
  ResourceMainfest::ReloadMainfest();
  const auto& preload = ResourceMainfest::GetPreloadBundleList();
  ASSERT_EQ(preload.size(), 2u);
  // The order is that of the records, with map.ab left out since it is not marked for preloading.
  EXPECT_EQ(preload[0].bundleName, "ui.ab");
  EXPECT_EQ(preload[1].bundleName, "font.ab");
  const BundleState map = ResourceMainfest::GetBundleState("map.ab");
  EXPECT_EQ(map.bundleName, "map.ab");
  EXPECT_FALSE(map.export_);
  EXPECT_FALSE(map.preload);
  EXPECT_TRUE(map.canunload);
  // An unknown bundle gives a state with no name and every flag checked here off, so the name
  // tells it apart from a known one.
  const BundleState none = ResourceMainfest::GetBundleState("none.ab");
  EXPECT_EQ(none.bundleName, "");
  EXPECT_FALSE(none.canunload);
}

// LoadMainfest and LoadMainfestGetMap do nothing once the tables exist. ReloadMainfest reads the
// records again but only adds to what is there.
TEST_F(ResourceMainfestTest, LoadRunsOnceReloadAdds) {
  mMap->allMaps = {MapEntry("Assets/A.png", "a.ab")};
  ResourceMainfest::LoadMainfest();
  auto later = MapEntry("Assets/B.png", "b.ab");
  auto moved = MapEntry("Assets/A.png", "moved.ab");
  // The list is replaced, not extended: A.png now says moved.ab, and B.png is new.
  mMap->allMaps = {later, moved};
  ResourceMainfest::LoadMainfestGetMap();  // already built: nothing
  EXPECT_EQ(ResourceMainfest::GetBundleName(later->pathHash), "");
  ResourceMainfest::ReloadMainfest();
  EXPECT_EQ(ResourceMainfest::GetBundleName(later->pathHash), "b.ab");
  // The first load's entry still wins, so a reload cannot move an asset to another bundle.
  EXPECT_EQ(ResourceMainfest::GetBundleName(moved->pathHash), "a.ab");
}

// A load asked before the update hands the records over (a panel loading
// early) fails without counting as built, so the boot's own load later
// builds the tables, at once or as the routine.
TEST_F(ResourceMainfestTest, ABuildWithoutRecordsLeavesTheTablesToTheNextLoad) {
  for (const bool routine : {false, true}) {
    SCOPED_TRACE(routine ? "routine" : "at once");
    // The first pass ends with built tables, so the second has to start from cleared ones.
    ResourceMainfest::TEST_Reset();
    ResourceMainfest::SetRecords(nullptr, nullptr);
    // The exception has to come before the tables are marked as built, or every later load would
    // return early with nothing in them.
    EXPECT_THROW(ResourceMainfest::LoadMainfest(), CommonLang::InvalidOperationException);
    EXPECT_FALSE(ResourceMainfest::IsLoaded());
    const auto entry = MapEntry("Assets/A.png", "a.ab");
    mMap->allMaps = {entry};
    ResourceMainfest::SetRecords(mMap, mVersion);
    if (routine) {
      // A null callback is accepted: this build reaches its final report with nobody to tell.
      ResourceMainfest::AsyncBuild build(nullptr);
      // Step does the work and returns false once it is finished, so the body stays empty.
      while (build.Step()) {
      }
    } else {
      ResourceMainfest::LoadMainfestGetMap();
    }
    EXPECT_TRUE(ResourceMainfest::IsLoaded());
    EXPECT_EQ(ResourceMainfest::GetBundleName(entry->pathHash), "a.ab");
  }
}

TEST_F(ResourceMainfestTest, PathHashZeroIsLogged) {
  // The capture has to exist before the call, since it holds only what is logged during its life.
  Platform::Engine::LogCapture log;
  EXPECT_EQ(ResourceMainfest::GetPathHash(CommonLang::Str()), 0u);
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].type, Platform::Engine::LogType::Error);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the line is left open.
  EXPECT_EQ(log.Entries()[0].text.rfind("hashId = 0 path = ", 0), 0u);
  // Only the last extension goes. Without any dot there is nothing to cut, and the next call
  // throws instead of returning the name unchanged.
  EXPECT_EQ(ResourceMainfest::GetNoExpName("a/b.c.png"), "a/b.c");
  EXPECT_THROW(ResourceMainfest::GetNoExpName("noext"), CommonLang::ArgumentException);
}

// The build pauses after the first 600 entries and reports 5, then takes the rest. The bundle
// states come in the last step, which reports 100.
TEST_F(ResourceMainfestTest, AsyncBuildReportsProgress) {
  // 600 entries already reach the pause and need 3 steps, while 599 stay below it and need 2. An
  // empty map still takes 2 steps and reports 100.
  struct Case {
    int entries;
    std::vector<int32_t> reports;
    int steps;
  } cases[] = {{1200, {5, 100}, 3}, {599, {100}, 2}, {600, {5, 100}, 3}, {0, {100}, 2}};
  for (const Case& c : cases) {
    // Called by hand because each case needs unbuilt tables and an empty map, and the framework
    // runs SetUp only once per test.
    SetUp();
    Bundle("ui.ab", true);
    for (int i = 0; i < c.entries; ++i) mMap->allMaps.push_back(MapEntry("Assets/" + std::to_string(i) + ".png", "a.ab"));
    std::vector<int32_t> reports;
    ResourceMainfest::AsyncBuild build([&](int32_t p) { reports.push_back(p); });
    // Starts at 1 so that the last call, the one that returns false, is counted too.
    int steps = 1;
    while (build.Step()) ++steps;
    EXPECT_EQ(reports, c.reports) << c.entries;
    EXPECT_EQ(steps, c.steps) << c.entries;
    EXPECT_EQ(ResourceMainfest::GetPreloadBundleList().size(), 1u);
    // back() on an empty list is undefined, so the case without entries is left out.
    if (c.entries > 0) {
      EXPECT_EQ(ResourceMainfest::GetBundleName(mMap->allMaps.back()->pathHash), "a.ab");
    }
  }
  // Built already: ends at once without a report.
  std::vector<int32_t> reports;
  // The last case had no entries, so this also shows that an empty map counts as built.
  ResourceMainfest::AsyncBuild again([&](int32_t p) { reports.push_back(p); });
  EXPECT_FALSE(again.Step());
  EXPECT_TRUE(reports.empty());
}

// An empty component, needed only because a routine has to be started on a Behaviour.
class ManifestRoutineHost : public Platform::Engine::Behaviour {};

TEST_F(ResourceMainfestTest, RoutineSpreadsTheBuildOverFrames) {
  Bundle("ui.ab", false);
  for (int i = 0; i < 1200; ++i) mMap->allMaps.push_back(MapEntry("Assets/" + std::to_string(i) + ".png", "a.ab"));
  Platform::Engine::Runtime engine;
  engine.Registry().Register<ManifestRoutineHost, Platform::Engine::Behaviour>("ManifestHost",
                                                                               "Tests.Resources.ManifestHost");
  const auto object = engine.CreateObject("host");
  const auto host = object->AddComponent<ManifestRoutineHost>();
  std::vector<int32_t> reports;
  const auto handle =
      host->StartRoutine(ResourceMainfest::LoadMainfestGetMapASync([&](int32_t p) { reports.push_back(p); }), "Load");
  // The first step runs inside the start: the first 600 entries.
  EXPECT_EQ(reports, std::vector<int32_t>{5});
  // Entry 599 is the last of the first batch and entry 600 the first of the next, so the two
  // checks mark the exact border.
  EXPECT_EQ(ResourceMainfest::GetBundleName(mMap->allMaps[599]->pathHash), "a.ab");
  EXPECT_EQ(ResourceMainfest::GetBundleName(mMap->allMaps[600]->pathHash), "");
  engine.Step(1.0f / 30);
  EXPECT_EQ(ResourceMainfest::GetBundleName(mMap->allMaps[1199]->pathHash), "a.ab");
  // All map entries are in by now, but the bundle states wait for the third step. Code that runs
  // in between can see an asset's bundle and not yet that bundle's state.
  EXPECT_EQ(ResourceMainfest::GetBundleState("ui.ab").bundleName, "");
  engine.Step(1.0f / 30);
  EXPECT_EQ(reports, (std::vector<int32_t>{5, 100}));
  EXPECT_EQ(ResourceMainfest::GetBundleState("ui.ab").bundleName, "ui.ab");
  EXPECT_FALSE(handle.IsRunning());
}

TEST(ResourceConfigTest, BackLoadingTimeAndPaths) {
  // Numbers outside 0 to 4 do not fail: 5 and -1 get the same 10 ms as 2 and 3.
  const std::pair<int32_t, int32_t> budgets[] = {{0, 1}, {1, 5}, {2, 10}, {3, 10}, {4, 100}, {5, 10}, {-1, 10}};
  for (const auto& [priority, ms] : budgets) EXPECT_EQ(ResourceConfig::GetBackLoadingTime(priority), ms) << priority;

  CommonComponent::PathTool::TEST_Reset();
  Platform::Engine::Application::SetPersistentDataPath("/data/p");
  EXPECT_EQ(CommonComponent::PathTool::GetPersistentDataPath(), "/data/p");
  Platform::Engine::Application::SetPersistentDataPath("/elsewhere");
  EXPECT_EQ(CommonComponent::PathTool::GetPersistentDataPath(), "/data/p");  // found once
  EXPECT_EQ(ResourceConfig::FormatPath("ui.ab", true), "/data/p/bundle/ui.ab");
  EXPECT_EQ(ResourceConfig::FormatPath(7, true), "/data/p/bundle/7");
  // Relative names have to stay below the base folder, so climbing out, absolute paths,
  // backslashes and empty names are all refused.
  for (const char* refused : {"../x", "/x", "a\\b", ""})
    EXPECT_THROW(ResourceConfig::FormatPath(refused, false), CommonLang::PathRefusedException) << refused;
  EXPECT_EQ(ResourceConfig::ABMapPath(), "/data/p/ABMap.dat");
  EXPECT_EQ(ResourceConfig::ABVersionPath(), "/data/p/ABVersion.dat");
  EXPECT_EQ(CommonComponent::PathTool::GetPackageName(), "");

  // The data path and PathTool's stored copy are shared by the whole process, so both are cleared
  // or later tests would still see /data/p.
  Platform::Engine::Application::SetPersistentDataPath("");
  CommonComponent::PathTool::TEST_Reset();
}

}  // namespace
