// The start-up update's driver over real files and a real loopback
// resource server: which steps the handler hears for the package's, the
// installed and the server's versions, the network and the moment the
// splash panel asks for the progress panel; and the dialogs, retries,
// hand-overs and saves around them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/game_setting.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "resources/tests/update_test_world.h"
#include "resources/ui_res_loading.h"

namespace {

using namespace UpdateTesting;
using Platform::Device::NetworkReachability;
using Resource::ResMain;

// The two sets differ in exactly two files: B changes a, keeps b as it is and adds c. An update
// from A to B therefore has something to fetch, while A against A has nothing.
const FixtureSet kSetA{"1.0.0", "1", "1.0.0", "1", "android", {{"a", "alpha"}, {"b", "beta"}}, {}, 0};
const FixtureSet kSetB{"1.0.0", "2", "1.0.1", "2", "android", {{"a", "alpha-2"}, {"b", "beta"}, {"c", "gamma"}}, {}, 0};

// NoSetFile and EmptySetVersion both start from a complete install and then spoil only its record.
// The table expects either to be treated like a first launch: steps 1 and 2, as with None.
enum class Installed { None, Complete, NoSetFile, EmptySetVersion };
// When the splash panel asks for the progress panel: never; right after
// the start; or, as it does, once the update waits for it (and on Finish
// it allows loading and ends the driver instead).
enum class Panel { Never, AtStart, Splash };
// Fast means loading started with no uiResLoading on the driver, or with the driver already gone.
// BehindPanel means it started and the driver still holds uiResLoading. None means it never
// started.
enum class Load { None, Fast, BehindPanel };

// The table below fills this struct by position, so a field added in the middle shifts every row.
// Put new fields where all rows are updated with them.
struct DecisionCase {
  const char* name;
  bool localResources;
  FixtureSet package;
  bool packageHasSet;
  Installed installed;
  FixtureSet installedSet;
  FixtureSet server;  // served for clients of the installed (else the package's) version
  NetworkReachability net;
  Panel panel;
  // The whole sequence of Step values as integers, in the order heard. A repeated, missing or
  // additional step fails the row.
  std::vector<int> steps;
  Load load;
  const char* lastDialog;  // content of the dialog left open, "" for none
  const char* installedVersion;  // the installed set's version at the end, "" to skip
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failures;
// without it, it would dump the struct's raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

// Only the latest step counts, because the driver may pass through earlier ones without stopping.
// In FirstLaunchNoPanel the list is {1, 2}, and the 2 at its end makes this true, which is what
// ends that run.
bool DecisionWaitsForPanel(const std::vector<Step>& steps) {
  if (steps.empty()) return false;
  switch (steps.back()) {
    case Step::InstallFirst:
    case Step::DownloadNewClient:
    case Step::InstallNewClient:
    case Step::Download:
    case Step::Finish:
      return true;
    default:
      return false;
  }
}

// rfind with position 0 can match only at the start, so this is a prefix test and whatever follows
// the text id is ignored. "T902..." gives true; "T903", the failure dialog, gives false and is
// left to the final check.
bool DecisionIsSizePrompt(const Dialog& d) {
  return d.content.rfind("T901", 0) == 0 || d.content.rfind("T902", 0) == 0;
}

// The sleep gives the loopback server and other background work real time between frames. Thirty
// frames are one second for the runtime but need only about 60 ms or a little more of real time.
void DecisionStepFrames(UpdateWorld& world, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.runtime.Step(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

class DecisionTableTest : public ::testing::TestWithParam<DecisionCase> {};

// Each row builds its folders, starts the driver and then reacts to events one at a time, as the
// splash panel and the player would. When the loop ends, the steps heard, the loading state, the
// dialogs and the installed set are compared with the row.
TEST_P(DecisionTableTest, HandlerHearsTheStepsAndTheUpdateEndsWhereExpected) {
  const DecisionCase& c = GetParam();
  UpdateWorld world;
  world.net->Set(c.net);
  if (c.localResources) ResMain::Instance().ResourceType = Resource::ResourceType::Editor;
  world.WritePackage(c.package, c.packageHasSet);
  switch (c.installed) {
    case Installed::None:
      break;
    case Installed::Complete:
      world.WriteInstalled(c.installedSet);
      break;
    case Installed::NoSetFile:
      world.WriteInstalled(c.installedSet);
      // Only the record goes; the resource files written just before stay in place.
      fs::remove(world.Data() / "ABVersion.dat");
      break;
    case Installed::EmptySetVersion: {
      // The row is const and shared with the table, so the version is cleared in a copy.
      FixtureSet empty = c.installedSet;
      empty.version.clear();
      world.WriteInstalled(empty);
      break;
    }
  }
  // Served under the installed version and, once a package is installed, under its own.
  world.WriteServer(c.installedSet.appVersion, c.server);
  // Both writes matter when the versions differ: in NewerPackage the installed client is 1.0.0 and
  // the package 1.0.1, and the update may ask under either. When they are equal, this writes the
  // same content again.
  world.WriteServer(c.package.appVersion, c.server);

  world.Start();
  if (c.panel == Panel::AtStart) world.Driver().StartWithProgressUI();
  // False only for Splash, so the panel branch in the loop runs at most once, and not at all for
  // Never or AtStart.
  bool looked = c.panel != Panel::Splash;
  // Number of dialogs already dealt with, and so also the index of the next new one.
  size_t handled = 0;
  // Each round consumes one event: the panel request, one dialog, or the end. The bound keeps a
  // driver that shows prompt after prompt from holding the test forever.
  for (int round = 0; round < 20; ++round) {
    // Without a panel the update stops where it waits for one.
    const auto stalled = [&] { return c.panel == Panel::Never && DecisionWaitsForPanel(world.steps); };
    // Every condition that leads to another round is switched off by handling it: looked becomes
    // true and handled grows. Otherwise the next wait would return at once for the same event. If
    // a panel request and a dialog come together, the panel goes first and the dialog is picked up
    // in the next round.
    ASSERT_TRUE(world.StepUntil([&] {
      return (!looked && DecisionWaitsForPanel(world.steps)) || world.ui->dialogs.size() > handled ||
             world.LoadingStarted() || stalled();
    }));
    if (!looked && DecisionWaitsForPanel(world.steps)) {
      looked = true;
      // At Finish no progress panel is needed: loading is allowed and the driver ended, so
      // world.Driver() is not used after this. The next round then waits for LoadingStarted.
      if (world.steps.back() == Step::Finish) {
        ResMain::Instance().SetCanLoading(true);
        GameResUploading::Destroy();
      } else {
        world.Driver().StartWithProgressUI();
      }
      continue;
    }
    if (world.ui->dialogs.size() > handled) {
      const Dialog d = world.ui->dialogs[handled++];  // a copy: the action may show the next dialog
      // Any other dialog, such as T903 or T6, falls through to the break below. It stays
      // unanswered, and its content is compared with lastDialog.
      if (DecisionIsSizePrompt(d)) {
        EXPECT_EQ(d.content.substr(0, 4), c.net == NetworkReachability::ViaMobileData ? "T901" : "T902");
        d.cancel();  // agree to the download
        continue;
      }
    }
    // A wait that is merely slow would look the same as a real stop, so more frames run before the
    // steps are compared; a further step would then make the lists differ.
    if (stalled()) DecisionStepFrames(world, 30);  // and nothing else comes
    break;
  }

  std::vector<int> heard;
  for (const Step s : world.steps) heard.push_back(static_cast<int>(s));
  EXPECT_EQ(heard, c.steps);
  const ResMain& main = ResMain::Instance();
  switch (c.load) {
    case Load::None:
      EXPECT_FALSE(main.IsStartLoading);
      break;
    case Load::Fast:
      EXPECT_TRUE(main.IsStartLoading);
      // A driver that was destroyed at Finish leaves Current() null, and the && keeps that from
      // being dereferenced.
      EXPECT_FALSE(GameResUploading::Current() && GameResUploading::Current()->uiResLoading);
      break;
    case Load::BehindPanel:
      EXPECT_TRUE(main.IsStartLoading);
      EXPECT_TRUE(GameResUploading::Current() && GameResUploading::Current()->uiResLoading);
      break;
  }
  const std::string expectedDialog = c.lastDialog;
  if (expectedDialog.empty()) {
    // An empty lastDialog does not mean that no dialog appeared: size prompts were answered in the
    // loop and remain in the list.
    for (const Dialog& d : world.ui->dialogs) EXPECT_TRUE(DecisionIsSizePrompt(d)) << d.content;
  } else {
    // This has to stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_FALSE(world.ui->dialogs.empty());
    EXPECT_EQ(world.ui->dialogs.back().content, expectedDialog);
  }
  // With local resources the update goes straight to step 9 and must not even create the data
  // folder.
  if (c.localResources) {
    EXPECT_FALSE(fs::exists(world.Data()));
  }
  // Rows use "" where the version is not the point or where nothing was installed, as in
  // FirstLaunchNoPanel, which stops before installing.
  if (*c.installedVersion != '\0') {
    const auto installed = world.Installed();
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->version, c.installedVersion);
  }
}

// The rows pin how application versions compare: only the first two numbers call for a new client.
// 1.2.9 against a server at 1.3.0 ends at T6, 1.2.3 against 1.2.9 loads as usual, and so does
// 1.2.0 against an older 1.1.0. The set version is a separate question: for the same client,
// installed "1" against server "2" adds step 7 and ends with "2" installed.
const DecisionCase kDecisionCases[] = {
    {"LocalResources", true, kSetA, true, Installed::None, kSetA, kSetA, NetworkReachability::ViaLocalNetwork,
     Panel::Splash, {9}, Load::Fast, "", ""},
    {"FirstLaunchSameServerSet", false, kSetA, true, Installed::None, kSetA, kSetA,
     NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 2, 5, 8}, Load::BehindPanel, "", "1"},
    {"FirstLaunchPanelAlreadyUp", false, kSetA, true, Installed::None, kSetA, kSetA,
     NetworkReachability::ViaLocalNetwork, Panel::AtStart, {1, 2, 5, 8}, Load::BehindPanel, "", "1"},
    {"FirstLaunchNoPanel", false, kSetA, true, Installed::None, kSetA, kSetA, NetworkReachability::ViaLocalNetwork,
     Panel::Never, {1, 2}, Load::None, "", ""},
    {"InstalledIsServerSet", false, kSetA, true, Installed::Complete, kSetA, kSetA,
     NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 5, 9}, Load::Fast, "", "1"},
    {"NewerPackage", false, WithApp(kSetB, "1.0.1"), true, Installed::Complete, kSetA, WithApp(kSetB, "1.0.1"),
     NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 4, 5, 8}, Load::BehindPanel, "", "2"},
    {"DowngradedPackage", false, WithApp(kSetA, "1.2.3"), true, Installed::Complete, WithApp(kSetA, "1.2.4"),
     WithApp(kSetA, "1.2.4"), NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 5, 9}, Load::Fast, "", "1"},
    {"ServerNeedsNewClient", false, WithApp(kSetA, "1.2.9"), true, Installed::Complete, WithApp(kSetA, "1.2.9"),
     WithApp(kSetA, "1.3.0"), NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 5, 3}, Load::None, "T6", ""},
    {"FirstLaunchServerNeedsNewClient", false, WithApp(kSetA, "1.2.9"), true, Installed::None,
     WithApp(kSetA, "1.2.9"), WithApp(kSetA, "1.3.0"), NetworkReachability::ViaLocalNetwork, Panel::Splash,
     {1, 2, 5, 3}, Load::None, "T6", "1"},
    {"ServerAheadInThirdNumberOnly", false, WithApp(kSetA, "1.2.3"), true, Installed::Complete,
     WithApp(kSetA, "1.2.3"), WithApp(kSetA, "1.2.9"), NetworkReachability::ViaLocalNetwork, Panel::Splash,
     {1, 5, 9}, Load::Fast, "", ""},
    {"ServerOlder", false, WithApp(kSetA, "1.2.0"), true, Installed::Complete, WithApp(kSetA, "1.2.0"),
     WithApp(kSetA, "1.1.0"), NetworkReachability::ViaLocalNetwork, Panel::Splash, {1, 5, 9}, Load::Fast, "", ""},
    {"ServerSetDiffers", false, kSetA, true, Installed::Complete, kSetA, kSetB, NetworkReachability::ViaLocalNetwork,
     Panel::Splash, {1, 5, 7, 8}, Load::BehindPanel, "", "2"},
    {"ServerSetDiffersOverMobileData", false, kSetA, true, Installed::Complete, kSetA, kSetB,
     NetworkReachability::ViaMobileData, Panel::AtStart, {1, 5, 7, 8}, Load::BehindPanel, "", "2"},
    {"InstalledSetFileMissing", false, kSetA, true, Installed::NoSetFile, kSetA, kSetA,
     NetworkReachability::ViaLocalNetwork, Panel::Never, {1, 2}, Load::None, "", ""},
    {"InstalledSetVersionEmpty", false, kSetA, true, Installed::EmptySetVersion, kSetA, kSetA,
     NetworkReachability::ViaLocalNetwork, Panel::Never, {1, 2}, Load::None, "", ""},
    {"PackageWithoutSet", false, kSetA, false, Installed::None, kSetA, kSetB, NetworkReachability::ViaLocalNetwork,
     Panel::Splash, {1, 2, 6, 7, 8}, Load::BehindPanel, "", "2"},
    {"NoNetworkAtServerCheck", false, kSetA, true, Installed::Complete, kSetA, kSetA,
     NetworkReachability::NotReachable, Panel::Splash, {1, 5}, Load::None, "T903", ""},
};

// The name becomes part of the test's name, so each row needs a unique one made of letters, digits
// and underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(Roads, DecisionTableTest, ::testing::ValuesIn(kDecisionCases),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) { return info.param.name; });

// ---- around the table ----

class GameResUploadingTest : public ::testing::Test {
 protected:
  // Installed and server set A for a client of 1.0.0.
  void WriteSameEverywhere() {
    // With the same set in all three places there is nothing to install or download, so an
    // undisturbed run hears 1, 5, 9.
    world.WritePackage(kSetA);
    world.WriteInstalled(kSetA);
    world.WriteServer("1.0.0", kSetA);
  }
  // Integers make the expected lists as short as the ones in the table and readable in a failure
  // message.
  std::vector<int> Heard() const {
    std::vector<int> out;
    for (const Step s : world.steps) out.push_back(static_cast<int>(s));
    return out;
  }

  UpdateWorld world;
};

TEST_F(GameResUploadingTest, StepsAreLoggedByName) {
  WriteSameEverywhere();
  // The capture has to exist before Start, because the first expected line is logged there.
  Platform::Engine::LogCapture log;
  // The notice level is shared by the whole process, so the old value is kept and put back once
  // the run is over.
  const int32_t level = Fun::NoticeLv.load();
  Fun::SetNoticeLv(3);
  // With permission given beforehand, Finish starts loading without waiting for anyone, which is
  // why IsStartLoading is already true right after that step. The next test covers the opposite
  // order.
  ResMain::Instance().SetCanLoading(true);  // the splash panel allowed loading first
  world.Start();
  ASSERT_TRUE(world.StepUntilStep(Step::Finish));
  EXPECT_TRUE(ResMain::Instance().IsStartLoading);
  Fun::SetNoticeLv(level);
  // Joining the lines lets find match a fragment inside any of them, and a failure can print the
  // whole log. The order of the fragments is not checked.
  std::string all;
  for (const std::string& line : log.Lines()) all += line + "\n";
  for (const char* text : {"GameResUploading  Start  False", "GameResUploading LocalAndPackage ToCheckABVersion",
                           "GameResUploading LocalAndServer VersionDownloadFinished  serverVersion = {1.0.0",
                           "GameResUploading LocalAndServer ToResLoading", "GameResUploading ToResLoading",
                           "GameResUploading ResMain StartFastResLoading"}) {
    EXPECT_NE(all.find(text), std::string::npos) << text << "\n" << all;
  }
}

TEST_F(GameResUploadingTest, FinishAfterTheSplashPanelsLastLookStillStartsLoading) {
  WriteSameEverywhere();
  world.Start();
  ASSERT_TRUE(world.StepUntilStep(Step::UpdateServer));  // the splash panel looks now: not Finish
  ASSERT_TRUE(world.StepUntilStep(Step::Finish));
  EXPECT_FALSE(world.LoadingStarted());  // the splash panel will not allow it
  // The single call has to do everything the checks below look at, as no frame runs in between:
  // allow loading, start it, close the panel and end the driver.
  world.Driver().StartWithProgressUI();  // its request arrives late

  EXPECT_TRUE(ResMain::Instance().IsStartLoading);
  EXPECT_TRUE(ResMain::Instance().CanLoading());
  EXPECT_EQ(world.shell->created, 1);
  EXPECT_FALSE(world.shell->exists);  // the panel shown meanwhile is closed
  EXPECT_EQ(GameResUploading::Current(), nullptr);
}

TEST_F(GameResUploadingTest, NoNetworkRetryTestsTheNetworkAgainAndQuitEndsTheApplication) {
  WriteSameEverywhere();
  world.net->Set(NetworkReachability::NotReachable);
  world.Start();
  ASSERT_TRUE(world.StepUntilDialogs(1));
  // A copy, because pressing cancel adds a dialog and may move the vector's elements; its ok is
  // also used at the very end.
  const Dialog first = world.ui->dialogs[0];
  EXPECT_EQ(first.title, "T5");
  EXPECT_EQ(first.content, "T903");
  EXPECT_EQ(first.okText, "T4");
  EXPECT_EQ(first.cancelText, "T3");
  // The network is tested again inside the call: the second dialog is there without another frame.
  first.cancel();  // still no network
  ASSERT_EQ(world.ui->dialogs.size(), 2u);
  world.net->Set(NetworkReachability::ViaLocalNetwork);
  Press(world.ui->dialogs[1].cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::Finish));
  // Step 5 appears once although the check was tried three times, so retries at this point are not
  // reported as steps.
  EXPECT_EQ(Heard(), (std::vector<int>{1, 5, 9}));
  // In this dialog ok quits and cancel retries, the reverse of what the button names suggest.
  first.ok();
  EXPECT_EQ(world.lifecycle->quits, 1);
}

TEST_F(GameResUploadingTest, FailedOrDamagedVersionDownloadRetriesFromTheStart) {
  WriteSameEverywhere();
  const std::string versionPath = "/1.0.0/android/version/Version.dat";
  world.server->SetNotFound(versionPath);
  world.Start();
  ASSERT_TRUE(world.StepUntilDialogs(1));
  EXPECT_EQ(world.ui->dialogs[0].content, "T903");
  // Without the override the server answers from its folder again, where the next line puts a file
  // that arrives but cannot be read as a version.
  world.server->ClearOverride(versionPath);
  WriteBytes(world.ServerFolder("1.0.0") / "version" / "Version.dat", "\x04\x00\x00\x00junk");
  Press(world.ui->dialogs[0].cancel);
  ASSERT_TRUE(world.StepUntilDialogs(2));  // a damaged file is a failed download
  WriteBytes(world.ServerFolder("1.0.0") / "version" / "Version.dat", VersionFile("1.0.0"));
  Press(world.ui->dialogs[1].cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::Finish));
  // One request per attempt: not found, damaged, good. A smaller count would mean that a retry
  // reused an earlier result.
  EXPECT_EQ(world.server->RequestCount(versionPath), 3u);
  EXPECT_EQ(Heard(), (std::vector<int>{1, 5, 9}));
}

// A plain TEST with its own world per pass, since the fixture's single world would carry the first
// pass's opener and quit count into the second.
TEST(GameResUploadingNewClientTest, OpensTheChannelsPackageAddressOrTheServersOne) {
  for (const bool withApkUrl : {true, false}) {
    SCOPED_TRACE(withApkUrl);
    UpdateWorld w;
    w.WritePackage(WithApp(kSetA, "1.2.3"));
    w.WriteInstalled(WithApp(kSetA, "1.2.3"));
    w.WriteServer("1.2.3", WithApp(kSetA, "1.3.0"));
    // APKUrl is static and outlives the world, so it is set before Start and cleared again after
    // the press.
    GameSetting::APKUrl = withApkUrl ? "https://store.example/tolvane" : "";
    w.Start();
    w.Driver().StartWithProgressUI();
    ASSERT_TRUE(w.StepUntilDialogs(1));
    const Dialog d = w.ui->dialogs[0];
    EXPECT_EQ(d.content, "T6");
    EXPECT_EQ(d.okText, "T7");
    d.ok();
    GameSetting::APKUrl.clear();
    ASSERT_EQ(w.opener->Opened().size(), 1u);
    // The server's own address mixes two versions: the folder is that of the running client,
    // 1.2.3, and the file name carries the new one, 1.3.0.
    EXPECT_EQ(w.opener->Opened()[0], withApkUrl ? "https://store.example/tolvane"
                                                : w.server->Url("/1.2.3/android/app/Tolvane_Rising-1.3.0.apk"));
    EXPECT_EQ(w.lifecycle->quits, 1);
  }
}

TEST_F(GameResUploadingTest, EmptyDataMapFailureRetryReportsTheStepAgainAndRestartsFromTheNetworkTest) {
  // With no set in the package and nothing installed, the update takes step 6 and needs the
  // server's map before it can download.
  world.WritePackage(kSetA, false);
  world.WriteServer("1.0.0", kSetB);
  const std::string mapPath = "/1.0.0/android/AB/ABMap.dat";
  world.server->SetNotFound(mapPath);
  world.Start();
  world.Driver().StartWithProgressUI();
  ASSERT_TRUE(world.StepUntilDialogs(1));
  EXPECT_EQ(world.ui->dialogs[0].content, "T903");
  world.server->ClearOverride(mapPath);
  Press(world.ui->dialogs[0].cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::Download));
  // The second 6 is the retry. Steps 1 and 2 are not repeated, although the version file is
  // fetched again, as its count of 2 shows.
  EXPECT_EQ(Heard(), (std::vector<int>{1, 2, 6, 6, 7}));
  EXPECT_EQ(world.server->RequestCount("/1.0.0/android/version/Version.dat"), 2u);
  // The map fetched is the installed set's now: the download does not fetch it again.
  ASSERT_TRUE(world.StepUntilDialogs(2));
  Press(world.ui->dialogs[1].cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  // Two requests in all: the one that was not found and the one that succeeded. A third would mean
  // the download fetched the map once more.
  EXPECT_EQ(world.server->RequestCount(mapPath), 2u);
}

TEST_F(GameResUploadingTest, HandOverBehindThePanelSetsTheVersionNumbersAndEndsTheDriverWhenLoaded) {
  world.WritePackage(kSetA);
  world.WriteInstalled(kSetA);
  world.WriteServer("1.0.0", kSetB);
  world.Start();
  world.Driver().StartWithProgressUI();
  ASSERT_TRUE(world.StepUntilDialogs(1));
  Press(world.ui->dialogs[0].cancel);
  ASSERT_TRUE(world.StepUntilStep(Step::ResLoading));
  ResMain& main = ResMain::Instance();
  EXPECT_EQ(main.StrABVersion, "1.0.1");
  // The three numbers come from "1.0.1", split at its dots. This is a different value from the
  // set's version, "2", checked below.
  EXPECT_EQ(std::vector<int>({main.ABBV, main.ABMV, main.ABSV}), std::vector<int>({1, 0, 1}));
  ASSERT_TRUE(ResourceManager::ABVersion);
  EXPECT_EQ(ResourceManager::ABVersion->version, "2");

  ASSERT_TRUE(GameResUploading::Current() && GameResUploading::Current()->uiResLoading);
  // Kept in a local because Current() is null after completion, and the calls should go to the
  // same object.
  const auto behindPanel = GameResUploading::Current()->uiResLoading;
  // Progress and its text reach the shell within the call; 40 is passed on unscaled.
  behindPanel->UIResLoadingProgress(40);
  EXPECT_EQ(world.shell->progress_.back(), 40);
  EXPECT_EQ(world.shell->descs.back(), "T202");
  behindPanel->UIResLoadingCompleted();
  EXPECT_EQ(GameResUploading::Current(), nullptr);
  EXPECT_FALSE(world.shell->exists);
  EXPECT_FALSE(fs::exists(world.places.TempVersionABVersionPath));
}

TEST_F(GameResUploadingTest, FailedSaveKeepsThePreviousInstalledRecord) {
  world.WriteInstalled(kSetA);
  // A directory at the temporary path makes opening a file there fail, so the save breaks off
  // before it can touch the real record.
  fs::create_directories(world.places.PersistentABVersionPath + ".tmp");  // the save cannot write there
  auto next = SetRecord(kSetB, world.Scratch());
  world.Driver().SaveLocalABVersion(next);
  ASSERT_TRUE(world.Installed());
  EXPECT_EQ(world.Installed()->version, "1");
  // A failed save must not leave the writer busy, or the second save below could not go ahead.
  EXPECT_FALSE(world.Driver().abVersionWriter.IsSaving());

  fs::remove(world.places.PersistentABVersionPath + ".tmp");
  world.Driver().SaveLocalABVersion(next);
  // Read with no frame in between, so the save has to be complete on return. The count of 3 stands
  // for a, b and c, against two files in the old record.
  EXPECT_EQ(world.Installed()->version, "2");
  EXPECT_EQ(world.Installed()->allFileInfos.Count(), 3);
}

}  // namespace
