// The install and download steps of the start-up update over real files
// and a real loopback resource server: what is transferred, what the
// prompt and the panel show, what the installed record says afterwards,
// and how a failed, damaged or refused file is handled. Also the set walk
// on its own and the confinement of bundle names.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "frame/coroutine_mgr.h"
#include "resources/bundle_file_install.h"
#include "resources/tests/update_test_world.h"
#include "tolvane_paths.h"

namespace {

using namespace UpdateTesting;
using Resource::ResMain;

// The baseline the tests copy and change. Its lengths count in the sums below: "alpha" is 5 bytes
// and "beta" 4, and a damaged "BETA" keeps the 4.
const FixtureSet kInstalled{"1.0.0", "1", "1.0.0", "1", "android", {{"a", "alpha"}, {"b", "beta"}}, {}, 0};

class InstallStepsTest : public ::testing::Test {
 protected:
  // Installed kInstalled (package the same), the server offering `server`
  // for clients of 1.0.0; the panel is up from the start.
  void StartDownload(const FixtureSet& server) {
    // The trees have to be on disk before Start. A test that needs the package and the installed
    // set to differ writes them itself instead of calling this.
    world.WritePackage(kInstalled);
    world.WriteInstalled(kInstalled);
    world.WriteServer("1.0.0", server);
    world.Start();
    world.Driver().StartWithProgressUI();
  }
  // Waits for the next dialog and returns a copy of it.
  Dialog NextDialog() {
    // The dialogs pile up in one list, so mSeen is the index of the first one not yet handed out.
    // It moves on even when the wait fails; the caller then gets an empty Dialog instead of a read
    // past the end.
    const size_t seen = mSeen++;
    EXPECT_TRUE(world.StepUntilDialogs(seen + 1));
    return seen < world.ui->dialogs.size() ? world.ui->dialogs[seen] : Dialog{};
  }
  // Counts requests and not successes: a file that is answered with "not found" once and then
  // served counts 2.
  size_t Requests(const std::string& bundle) { return world.server->RequestCount(UpdateWorld::BundlePath("1.0.0", bundle)); }
  std::string InstalledBundle(const std::string& name) { return ReadBytes(world.Data() / "bundle" / name); }
  void ExpectPanelNeverAbove100() {
    for (const int32_t p : world.shell->progress_) EXPECT_LE(p, 100);
  }

  UpdateWorld world;
  size_t mSeen = 0;
};

// Bundle a is the same on both sides, so it is neither counted nor requested. The total is 2048
// bytes for b plus 1024 for the map, 3072 bytes, shown as 3.00KB.
TEST_F(InstallStepsTest, PromptShowsTheTotalThenOneFileAndTheMapAreDownloaded) {
  FixtureSet server = kInstalled;
  server.version = "2";
  server.strVersion = "1.0.1";
  server.mapVersion = "2";
  server.mapBytes = 1024;
  server.files["b"] = std::string(2048, 'b');
  StartDownload(server);

  const Dialog prompt = NextDialog();
  EXPECT_EQ(prompt.content, "T902 size 3.00KB");
  EXPECT_EQ(prompt.okText, "T4");
  EXPECT_EQ(prompt.cancelText, "T7");
  // The cancel action is the one that goes on with the download here, and the one that retries
  // after a failure; the tests in this file press no ok action.
  Press(prompt.cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));

  EXPECT_EQ(Requests("a"), 0u);
  EXPECT_EQ(Requests("b"), 1u);
  EXPECT_EQ(world.server->RequestCount("/1.0.0/android/AB/ABMap.dat"), 1u);
  EXPECT_EQ(InstalledBundle("b"), server.files["b"]);
  EXPECT_EQ(fs::file_size(world.places.PersistentMapPath), 1024u);
  const auto installed = world.Installed();
  EXPECT_EQ(installed->version, "2");
  EXPECT_EQ(installed->strVersion, "1.0.1");
  EXPECT_EQ(installed->mapFileVersion, "2");
  ExpectPanelNeverAbove100();
  ASSERT_FALSE(world.shell->descs.empty());
  // rfind with start 0 can match at the front and nowhere else, so this checks the prefix and
  // leaves the changing rest of the text open.
  EXPECT_EQ(world.shell->descs.back().rfind("T104 ", 0), 0u);
}

// The server set replaces a and b with three new files. x1 arrives, x2 is answered with "not
// found", and the run stops there without asking for x3. What was finished stays on disk and in
// the record, so the retry has less to do.
TEST_F(InstallStepsTest, SecondOfThreeDownloadsFailsAndTheRetryFetchesOnlyTheRest) {
  FixtureSet server = kInstalled;
  server.version = "2";
  server.mapVersion = "2";
  server.files = {{"x1", std::string(100, '1')}, {"x2", std::string(300, '2')}, {"x3", std::string(400, '3')}};
  StartDownload(server);
  const std::string failing = UpdateWorld::BundlePath("1.0.0", "x2");
  world.server->SetNotFound(failing);

  Press(NextDialog().cancel);
  const Dialog failed = NextDialog();
  EXPECT_EQ(failed.content, "T903");
  EXPECT_EQ(InstalledBundle("x1"), server.files["x1"]);
  EXPECT_FALSE(fs::exists(world.Data() / "bundle" / "x2"));
  // The record is written file by file: x1 is already listed although the update as a whole
  // failed. That entry is what keeps x1 out of the second total.
  ASSERT_TRUE(world.Installed()->GetFileInfo("x1"));
  EXPECT_FALSE(world.Installed()->GetFileInfo("x2"));

  world.server->ClearOverride(failing);
  Press(failed.cancel);
  const Dialog again = NextDialog();
  // 300 + 400 + 8 = 708 bytes. The map is still in the sum, because the failed run ended before
  // its new version was recorded.
  EXPECT_EQ(again.content, "T902 size 708B");  // x2, x3 and the 8-byte map
  Press(again.cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  EXPECT_EQ(Requests("x1"), 1u);
  EXPECT_EQ(Requests("x2"), 2u);
  EXPECT_EQ(Requests("x3"), 1u);
  EXPECT_EQ(InstalledBundle("x3"), server.files["x3"]);
  std::vector<int> heard;
  for (const Step s : world.steps) heard.push_back(static_cast<int>(s));
  // The pair 5, 7 comes twice: the retry goes back to 5 and compares the sets again, which is why
  // a second prompt appears, instead of resuming inside 7.
  EXPECT_EQ(heard, (std::vector<int>{1, 5, 7, 5, 7, 8}));
}

// The total and the transfer follow different rules here. The prompt counts 7 + 4 + 5 = 16 bytes
// for a, b and c, while b, which is unchanged, is not requested, and the map is fetched without
// having been counted.
TEST_F(InstallStepsTest, EmptyInstalledMapVersionCountsEveryServerFileButTransfersOnlyTheChanged) {
  FixtureSet installed = kInstalled;
  installed.mapVersion.clear();
  world.WritePackage(installed);
  world.WriteInstalled(installed);
  FixtureSet server = kInstalled;
  server.version = "2";
  server.mapVersion = "2";
  server.files = {{"a", "alpha-2"}, {"b", "beta"}, {"c", "gamma"}};
  world.WriteServer("1.0.0", server);
  world.Start();
  world.Driver().StartWithProgressUI();

  const Dialog prompt = NextDialog();
  EXPECT_EQ(prompt.content, "T902 size 16B");  // a, b and c; no map
  Press(prompt.cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  EXPECT_EQ(Requests("a"), 1u);
  EXPECT_EQ(Requests("b"), 0u);
  EXPECT_EQ(Requests("c"), 1u);
  EXPECT_EQ(world.server->RequestCount("/1.0.0/android/AB/ABMap.dat"), 1u);
  EXPECT_EQ(world.Installed()->mapFileVersion, "2");
  // This is the case where the cap matters: 7 + 5 + 8 bytes for a, c and the map make 20, which
  // against the announced 16 would be 125 percent.
  ExpectPanelNeverAbove100();
}

// A new app version over an unchanged set. There is no file to walk, so the panel gets a single
// 100 with no 0 before it, and the folder for temporary bundles is not even created.
TEST_F(InstallStepsTest, PackageSetEqualToTheInstalledOneCopiesOnlyVersionDat) {
  world.WriteInstalled(kInstalled);
  world.WritePackage(WithApp(kInstalled, "1.0.1"));
  world.WriteServer("1.0.1", WithApp(kInstalled, "1.0.1"));
  world.Start();
  ASSERT_TRUE(world.StepUntilStep(Step::InstallNewClient));
  world.Driver().StartWithProgressUI();
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));

  EXPECT_EQ(world.shell->progress_, std::vector<int32_t>{100});
  EXPECT_EQ(world.shell->descs, std::vector<std::string>{"T102"});
  EXPECT_FALSE(fs::exists(world.places.TempBundlesDir));  // no bundle was copied
  EXPECT_EQ(GameAppVersion::ReadVersionFile(world.places.PersistentVersionPath)->version, "1.0.1");
}

// One bundle, c, is new in the package. The record takes the package's version "2" but keeps its
// own strVersion; "9.9.9" is chosen so that a wrongly copied value would stand out.
TEST_F(InstallStepsTest, NewPackageSetKeepsTheInstalledStrVersion) {
  world.WriteInstalled(kInstalled);
  FixtureSet package = WithApp(kInstalled, "1.0.1");
  package.version = "2";
  package.strVersion = "9.9.9";
  package.files["c"] = "gamma";
  world.WritePackage(package);
  world.WriteServer("1.0.1", package);
  world.Start();
  world.Driver().StartWithProgressUI();
  // Stops as soon as the server step is reached, so the record is read as the package install left
  // it, before a comparison with the server can change it.
  ASSERT_TRUE(world.StepUntilStep(Step::UpdateServer));

  const auto installed = world.Installed();
  EXPECT_EQ(installed->version, "2");
  EXPECT_EQ(installed->strVersion, "1.0.0");
  EXPECT_EQ(InstalledBundle("c"), "gamma");
  // One file to copy gives 0 of 1 and 1 of 1, hence 0 and 100; the last 100 belongs to
  // Version.dat.
  EXPECT_EQ(world.shell->progress_, (std::vector<int32_t>{0, 100, 100}));  // the walk, then Version.dat
}

TEST_F(InstallStepsTest, CorruptDownloadIsRejectedByItsDigestAndFetchedAgainOnRetry) {
  FixtureSet server = kInstalled;
  server.version = "2";
  server.files["c"] = "gamma";
  StartDownload(server);
  // Has to come after StartDownload, which writes the server tree with the digest of "gamma". As
  // the length stays 5, a check of the size would let the file through; the digest is what catches
  // it.
  WriteBytes(world.ServerFolder("1.0.0") / "AB" / "bundle" / "c", "GAMMA");  // same size, other bytes

  Press(NextDialog().cancel);
  const Dialog failed = NextDialog();
  EXPECT_EQ(failed.content, "T903");
  // A refused file must leave no trace in three places: the bundle folder, the temporary folder
  // and the installed record. A leftover entry in the record would make the retry skip the file.
  EXPECT_FALSE(fs::exists(world.Data() / "bundle" / "c"));
  EXPECT_FALSE(fs::exists(world.places.TempBundlesDir + "/c"));
  EXPECT_FALSE(world.Installed()->GetFileInfo("c"));

  WriteBytes(world.ServerFolder("1.0.0") / "AB" / "bundle" / "c", "gamma");
  Press(failed.cancel);
  // Two presses are needed: the one on the failure dialog starts the comparison again, and this
  // one accepts the new prompt that follows from it.
  Press(NextDialog().cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  EXPECT_EQ(Requests("c"), 2u);
  EXPECT_EQ(InstalledBundle("c"), "gamma");
  EXPECT_TRUE(world.Installed()->GetFileInfo("c"));
}

// In a raw address the '#' would start a fragment and cut the name down to "ui atlas", and a space
// cannot stand in a request line. On disk the bundle keeps its plain name.
TEST_F(InstallStepsTest, BundleNamesGoPercentEncodedIntoTheirAddresses) {
  FixtureSet server = kInstalled;
  server.version = "2";
  server.files["ui atlas#1"] = "atlas";
  StartDownload(server);
  Press(NextDialog().cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  EXPECT_EQ(InstalledBundle("ui atlas#1"), "atlas");
}

// A first start with no installed set, run once with b damaged and once with b removed. Each pass
// builds its own world, so no file, dialog or step carries over from the other.
TEST(InstallStepsPackageTest, BundleThatIsDamagedOrMissingTakesTheFailureRoad) {
  for (const bool missing : {false, true}) {
    SCOPED_TRACE(missing);
    UpdateWorld w;
    w.WritePackage(kInstalled);
    w.WriteServer("1.0.0", kInstalled);
    const fs::path b = w.PackageAssets() / "bundle" / "b";
    if (missing) {
      fs::remove(b);
    } else {
      // Same length as "beta", so the damage shows in the content and not in the size.
      WriteBytes(b, "BETA");
    }
    w.Start();
    w.Driver().StartWithProgressUI();
    ASSERT_TRUE(w.StepUntilDialogs(1));
    EXPECT_EQ(w.ui->dialogs[0].content, "T903");
    EXPECT_FALSE(fs::exists(w.Data() / "bundle" / "b"));
    ASSERT_TRUE(w.Installed());
    // The failure of b does not undo a: the record exists already and lists what was copied before
    // the stop.
    EXPECT_TRUE(w.Installed()->GetFileInfo("a"));
    EXPECT_FALSE(w.Installed()->GetFileInfo("b"));

    WriteBytes(b, "beta");
    Press(w.ui->dialogs[0].cancel);
    ASSERT_TRUE(w.StepUntilStep(Step::ResLoading));
    std::vector<int> heard;
    for (const Step s : w.steps) heard.push_back(static_cast<int>(s));
    // The second 2 is the retry, which repeats the package install. There is no 7, since the
    // server offers the same set and nothing is left to download.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 5, 8}));
    EXPECT_EQ(ReadBytes(w.Data() / "bundle" / "b"), "beta");
  }
}

// Runs the whole path over the trees in the test data folder instead of fixtures written by the
// test. They are copied into the world first, so the run does not write into the test data.
TEST_F(InstallStepsTest, GeneratedPackageAndServerTreesInstallAndUpdate) {
  const fs::path res = fs::path(TOLVANE_TESTDATA) / "res";
  fs::copy(res / "demo", world.PackageAssets(), fs::copy_options::recursive);
  fs::copy(res / "cdn", world.Cdn(), fs::copy_options::recursive);
  world.Start();
  world.Driver().StartWithProgressUI();
  const Dialog prompt = NextDialog();
  Press(prompt.cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));

  const fs::path served = world.Cdn() / "1.0.0" / "android" / "AB";
  // Compared with the served bytes wherever a bundle came from: config and effects are downloaded,
  // while prefabs, with no request, has to match from the package copy.
  for (const char* name : {"config", "effects", "prefabs", "ui_icons", "uiatlas_commonui"}) {
    EXPECT_EQ(InstalledBundle(name), ReadBytes(served / "bundle" / name)) << name;
  }
  EXPECT_EQ(Requests("config"), 1u);
  EXPECT_EQ(Requests("effects"), 1u);
  EXPECT_EQ(Requests("prefabs"), 0u);
  EXPECT_EQ(ReadBytes(world.places.PersistentMapPath), ReadBytes(served / "ABMap.dat"));
  EXPECT_EQ(world.Installed()->version, ABResVersion::ReadFile(served / "ABVersion.dat")->version);
}

// ---- the walk ----

class SetWalkTest : public ::testing::Test {
 protected:
  SetWalkTest() {
    // The type has to be registered with the runtime before AddComponent can create the component
    // in the next line.
    CoroutineMgr::RegisterType(runtime.Registry());
    mgr = runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
  }
  // Fills in just the name and the digest, which is what the walks below need; the other fields of
  // an entry keep their defaults.
  static std::shared_ptr<ABResVersion> Set(std::vector<std::pair<std::string, std::string>> entries) {
    auto set = std::make_shared<ABResVersion>();
    for (auto& [name, md5] : entries) {
      auto info = std::make_shared<ABFileInfo>();
      info->fileName = name;
      info->md5 = md5;
      set->PutFileInfo(info);
    }
    return set;
  }

  Platform::Engine::Runtime runtime;
  // Not owned: the component belongs to an object of the runtime and goes with it.
  CoroutineMgr* mgr = nullptr;
  std::vector<std::pair<int, int>> progress;
  int finished = 0;
};

// Both sets hold a with the digest "1", so nothing differs. The walk still reports once, as 0 of
// 0, so a receiver that works out a percentage has to expect a zero count. No Step is called,
// hence it all happens inside StarCor.
TEST_F(SetWalkTest, EmptyListReportsZeroOfZeroAndFinishesInTheSameFrame) {
  const auto source = Set({{"a", "1"}});
  mgr->StarCor("Walk", source->UpdateFilesAsync(
                           Set({{"a", "1"}}), [](const std::string&, ABResVersion::UpdateDone) { return Platform::Engine::Routine(); },
                           [&](int i, int n) { progress.emplace_back(i, n); }, [&] { ++finished; }));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(finished, 1);
}

// b has the same digest in both sets and drops out, which leaves a and c and a count of 2. The
// progress goes up after a completion, not when a file is asked for.
TEST_F(SetWalkTest, FilesGoOneAfterAnotherEachWaitingForItsCompletion) {
  const auto source = Set({{"a", "1"}, {"b", "2"}, {"c", "3"}});
  std::vector<std::string> asked;
  ABResVersion::UpdateDone pending;
  mgr->StarCor("Walk", source->UpdateFilesAsync(
                           Set({{"b", "2"}}),
                           [&](const std::string& name, ABResVersion::UpdateDone done) {
                             asked.push_back(name);
                             // Keeps the completion so the test decides when the file is done. The
                             // routine returned below ends at once, and this alone does not move
                             // the walk on.
                             pending = std::move(done);
                             return Platform::Engine::Routine();
                           },
                           [&](int i, int n) { progress.emplace_back(i, n); }, [&] { ++finished; }));
  EXPECT_EQ(asked, std::vector<std::string>{"a"});
  runtime.Step(1.0f / 30);
  pending("c");  // another file's completion does not count
  runtime.Step(1.0f / 30);
  EXPECT_EQ(asked.size(), 1u);
  pending("a");
  runtime.Step(1.0f / 30);
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "c"}));
  pending("c");
  runtime.Step(1.0f / 30);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(finished, 1);
}

// Unlike UpdateFilesAsync this walk compares with no other set, so both entries are visited.
// Calling done inside the callback lets the walk go on without a wait, which is why no Step is
// needed.
TEST_F(SetWalkTest, ForeachVisitsEveryEntryAndAnAtOnceCompletionNeedsNoFrame) {
  const auto source = Set({{"a", "1"}, {"b", "2"}});
  std::vector<std::string> visited;
  mgr->StarCor("Walk", source->ForeachAllFilesAsync(
                           [&](const std::string& name, const ABResVersion::UpdateDone& done) {
                             visited.push_back(name);
                             done(name);
                           },
                           [&](int i, int n) { progress.emplace_back(i, n); }, [&] { ++finished; }));
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
  EXPECT_EQ(finished, 1);
}

TEST(BundleFileInstallTest, NamesThatWouldLeaveTheBundleFolderAreRefused) {
  const std::string folder = "/data/p/bundle";
  // The length 3 matters: without it the literal would end at its zero byte and give "a", a good
  // name. "a//b" and "./a" would stay inside the folder but are refused too, as names in an
  // unusual spelling.
  for (const std::string& name : std::vector<std::string>{"", "/etc/passwd", "../x", "a/../../x", "a\\b", std::string("a\0b", 3), "C:x",
                                 "http://h/x", "a//b", "./a"}) {
    EXPECT_FALSE(BundleFileInstall::BundlePath(folder, name)) << name;
  }
  EXPECT_EQ(BundleFileInstall::BundlePath(folder, "ui/atlas_01"), std::optional<std::string>(folder + "/ui/atlas_01"));
}

// A download or copy goes to the file's real place in the folder: through
// a folder link that stays inside, never through one that leads out.
TEST(BundleFileInstallTest, APlaceBehindALinkOutOfTheFolderIsRefused) {
  namespace fs = std::filesystem;
  const CommonLang::testing::TempDir dir;
  // The temporary folder may itself lie behind a link. Results come back as real paths, so the
  // expected ones have to start from a real root as well.
  const fs::path root = fs::canonical(dir.Path());
  fs::create_directories(root / "bundle" / "ui");
  fs::create_directories(root / "elsewhere");
  fs::create_directory_symlink(root / "elsewhere", root / "bundle" / "out");
  fs::create_directory_symlink("ui", root / "bundle" / "alias");
  // The target x is not created, so this link dangles. It must be refused all the same, because
  // writing through it would create the file outside the folder.
  fs::create_symlink(root / "elsewhere" / "x", root / "bundle" / "file.ab");
  const std::string folder = (root / "bundle").string();
  // The result names ui and not alias: the link is resolved, and the caller gets the real place.
  EXPECT_EQ(BundleFileInstall::BundlePath(folder, "alias/a.ab"), (root / "bundle" / "ui" / "a.ab").string());
  // Neither new nor deeper exists yet. The missing part is appended to the real folder, so a first
  // download into a new subfolder is possible.
  EXPECT_EQ(BundleFileInstall::BundlePath(folder, "new/deeper/a.ab"), (root / "bundle" / "new" / "deeper" / "a.ab").string());
  for (const char* name : {"out/a.ab", "out/more/a.ab", "file.ab"}) EXPECT_FALSE(BundleFileInstall::BundlePath(folder, name)) << name;
}

}  // namespace
