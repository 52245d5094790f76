// The file routines of Resource::ResMain on a stepped runtime, against a
// real loopback resource server: what reaches the callbacks, NetError and
// the log, what is on disk afterwards, and that every key is let go.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "frame/coroutine_mgr.h"
#include "net/net_error.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/web/web_request.h"
#include "resources/res_main.h"
#include "resources/testing/loopback_resource_server.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::LogCapture;
using Platform::Engine::LogType;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Web::WebRequest;
using Resource::ResMain;
using ResTesting::LoopbackResourceServer;

constexpr float kFilesFrame = 1.0f / 30;

std::string FilesRead(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void FilesWrite(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A runtime carrying the keyed-routine manager, a served folder "cdn", a
// package folder "pkg" and a persistent folder "data" in a fresh temporary
// directory; counts NetError's connection errors.
struct FilesWorld {
  FilesWorld() {
    fs::create_directories(dir.Path() / "cdn");
    server = std::make_unique<LoopbackResourceServer>(dir.Path() / "cdn");
    CoroutineMgr::RegisterType(runtime.Registry());
    mgr = runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    NetError::Instance().Regist(
        [this](NetError::ErrorCode code) { connectErrors += code == NetError::ErrorCode::ConnectError; },
        &connectErrors);
  }
  ~FilesWorld() { NetError::Instance().UnRegist(&connectErrors); }

  fs::path Cdn(const std::string& rel) const { return dir.Path() / "cdn" / rel; }
  fs::path Data(const std::string& rel) const { return dir.Path() / "data" / rel; }
  fs::path Pkg() const { return dir.Path() / "pkg"; }
  std::string PackageAddress(const std::string& rel) const { return "jar:file://" + Pkg().string() + "!/assets/" + rel; }

  // Steps frames until `done` holds; the transfer needs wall time too, so
  // each frame also sleeps a little. False after 10 s.
  template <class Pred>
  bool StepUntil(Pred done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime.Step(kFilesFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool RunsOut(const std::string& key) {
    return StepUntil([&] { return !mgr->HasKey(key); });
  }
  bool Logged(const std::string& part) const {
    for (const auto& entry : log.Entries())
      if (entry.type == LogType::Error && entry.text.find(part) != std::string::npos) return true;
    return false;
  }
  // The names in `folder` (temporary files would show up here).
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  CommonLang::testing::TempDir dir;
  std::unique_ptr<LoopbackResourceServer> server;
  Platform::Engine::Runtime runtime;
  CoroutineMgr* mgr = nullptr;
  LogCapture log;
  int connectErrors = 0;
};

// Sets the web request's time-out scale for one test.
struct FilesTimeoutScale {
  explicit FilesTimeoutScale(float scale) : mOld(WebRequest::TimeoutScale()) { WebRequest::SetTimeoutScale(scale); }
  ~FilesTimeoutScale() { WebRequest::SetTimeoutScale(mOld); }
  float mOld;
};

TEST(ResMainFilesTest, DownloadWritesTheTargetWholeAndReportsProgressUntilDone) {
  FilesWorld w;
  const std::string bytes(300000, 'b');
  FilesWrite(w.Cdn("1.0.0/AB/bundle/a.ab"), bytes);
  std::vector<float> progress;
  int done = 0;
  int errors = 0;
  const fs::path target = w.Data("bundle/new/a.ab");  // its folders do not exist yet
  ResMain::DownloadFile(
      "a.ab", w.server->Url("/1.0.0/AB/bundle/a.ab"), target.string(),
      [&](const std::string& key, float p) {
        EXPECT_EQ(key, "a.ab");
        progress.push_back(p);
      },
      [&](const std::string&) { ++errors; }, [&] { ++done; });
  EXPECT_TRUE(w.mgr->HasKey("a.ab"));
  ASSERT_TRUE(w.RunsOut("a.ab"));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(FilesRead(target), bytes);
  EXPECT_EQ(FilesWorld::Names(target.parent_path()), std::vector<std::string>{"a.ab"});
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), 0.0f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  EXPECT_LE(progress.back(), 1.0f);

  // Over an existing file, with no progress callback.
  FilesWrite(w.Cdn("1.0.0/AB/bundle/a.ab"), "second");
  ResMain::DownloadFile("a.ab", w.server->Url("/1.0.0/AB/bundle/a.ab"), target.string(), nullptr, nullptr,
                        [&] { ++done; });
  ASSERT_TRUE(w.RunsOut("a.ab"));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(FilesRead(target), "second");
  EXPECT_EQ(w.connectErrors, 0);
}

TEST(ResMainFilesTest, FailedDownloadsLeaveTheTargetTellOnlyLostConnectionsAndLetTheKeyGo) {
  FilesTimeoutScale scale(0.02f);  // 10 s become 0.2 s
  struct Row {
    const char* name;
    void (*setUp)(LoopbackResourceServer&);
    bool refused;
    int connectErrors;
  };
  const Row rows[] = {
      {"refused", [](LoopbackResourceServer&) {}, true, 1},
      {"not found", [](LoopbackResourceServer& s) { s.SetNotFound("/v/Version.dat"); }, false, 0},
      {"truncated", [](LoopbackResourceServer& s) { s.SetTruncated("/v/Version.dat", 10); }, false, 0},
      {"dropped", [](LoopbackResourceServer& s) { s.SetDropped("/v/Version.dat"); }, false, 0},
      {"timed out", [](LoopbackResourceServer& s) { s.SetDelay("/v/Version.dat", std::chrono::seconds(3)); }, false,
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FilesWorld w;
    FilesWrite(w.Cdn("v/Version.dat"), std::string(1000, 'v'));
    FilesWrite(w.Data("Version.dat"), "old");
    row.setUp(*w.server);
    const std::string url =
        row.refused ? LoopbackResourceServer::RefusedUrl("/v/Version.dat") : w.server->Url("/v/Version.dat");
    std::vector<std::string> errorKeys;
    int done = 0;
    ResMain::DownloadFile(
        "DownloadVersion", url, w.Data("Version.dat").string(), nullptr,
        [&](const std::string& key) { errorKeys.push_back(key); }, [&] { ++done; });
    ASSERT_TRUE(w.RunsOut("DownloadVersion"));
    EXPECT_EQ(errorKeys, std::vector<std::string>{"DownloadVersion"});
    EXPECT_EQ(done, 0);
    EXPECT_EQ(w.connectErrors, row.connectErrors);
    EXPECT_TRUE(w.Logged("  " + url));
    if (row.refused) {
      EXPECT_TRUE(w.Logged("Cannot connect to destination"));
    }
    EXPECT_EQ(FilesRead(w.Data("Version.dat")), "old");
    EXPECT_EQ(FilesWorld::Names(w.Data("")), std::vector<std::string>{"Version.dat"});
  }
}

TEST(ResMainFilesTest, UnwritableTargetIsAnErrorOfItsOwnNotALostConnection) {
  FilesWorld w;
  FilesWrite(w.Cdn("v/Version.dat"), "new");
  FilesWrite(w.Data("blocker"), "a file where a folder should be");
  std::vector<std::string> errorKeys;
  int done = 0;
  const std::string url = w.server->Url("/v/Version.dat");
  ResMain::DownloadFile(
      "DownloadVersion", url, w.Data("blocker/Version.dat").string(), nullptr,
      [&](const std::string& key) { errorKeys.push_back(key); }, [&] { ++done; });
  ASSERT_TRUE(w.RunsOut("DownloadVersion"));
  EXPECT_EQ(errorKeys, std::vector<std::string>{"DownloadVersion"});
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w.connectErrors, 0);
  EXPECT_TRUE(w.Logged("Cannot write file " + w.Data("blocker/Version.dat").string()));
  EXPECT_FALSE(w.Logged("Cannot connect to destination"));
}

TEST(ResMainFilesTest, FinishCallbackThatThrowsIsLoggedAndToldAsALostConnection) {
  FilesWorld w;
  FilesWrite(w.Cdn("v/Version.dat"), "new");
  ResMain::DownloadFile("DownloadVersion", w.server->Url("/v/Version.dat"), w.Data("Version.dat").string(),
                        nullptr, nullptr, [] { throw std::runtime_error("step failed"); });
  ASSERT_TRUE(w.RunsOut("DownloadVersion"));
  EXPECT_EQ(FilesRead(w.Data("Version.dat")), "new");
  EXPECT_TRUE(w.Logged("step failed"));
  EXPECT_EQ(w.connectErrors, 1);
}

TEST(ResMainFilesTest, SecondStartUnderAHeldKeyIsIgnoredAndTheKeyServesAgainOnceReleased) {
  FilesWorld w;
  FilesWrite(w.Cdn("v/Version.dat"), "new");
  w.server->SetDelay("/v/Version.dat", std::chrono::milliseconds(200));
  std::vector<std::string> calls;
  const std::string url = w.server->Url("/v/Version.dat");
  ResMain::DownloadFile("DownloadVersion", url, w.Data("first").string(), nullptr, nullptr,
                        [&] { calls.push_back("first"); });
  ResMain::DownloadFile(
      "DownloadVersion", url, w.Data("second").string(),
      [&](const std::string&, float) { calls.push_back("second progress"); },
      [&](const std::string&) { calls.push_back("second error"); }, [&] { calls.push_back("second"); });
  ASSERT_TRUE(w.RunsOut("DownloadVersion"));
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
  EXPECT_EQ(w.server->RequestCount(), 1u);
  EXPECT_FALSE(fs::exists(w.Data("second")));

  // A failure releases the key too, so a retry can start at once.
  w.server->SetNotFound("/v/Version.dat");
  ResMain::DownloadFile("DownloadVersion", url, w.Data("first").string(), nullptr,
                        [&](const std::string&) { calls.push_back("failed"); }, nullptr);
  ASSERT_TRUE(w.RunsOut("DownloadVersion"));
  w.server->ClearOverride("/v/Version.dat");
  ResMain::DownloadFile("DownloadVersion", url, w.Data("first").string(), nullptr, nullptr,
                        [&] { calls.push_back("retried"); });
  ASSERT_TRUE(w.RunsOut("DownloadVersion"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "failed", "retried"}));
}

TEST(ResMainFilesTest, DownloadFileAsyncRunsInsideTheCallersRoutine) {
  FilesWorld w;
  FilesWrite(w.Cdn("AB/bundle/ui.ab"), "ui bytes");
  FilesWrite(w.Cdn("AB/bundle/map.ab"), "map bytes");
  w.server->SetNotFound("/AB/bundle/map.ab");
  std::vector<std::string> marks;
  auto walk = [&]() -> Routine {
    const std::vector<std::string> names = {"ui.ab", "map.ab"};
    for (const std::string& name : names) {
      Routine download = ResMain::DownloadFileAsync(
          name, w.server->Url("/AB/bundle/" + name), w.Data("bundle/" + name).string(), nullptr,
          [&](const std::string& key) { marks.push_back("error " + key); },
          [&, name] { marks.push_back("done " + name); });
      co_await std::move(download);
    }
    marks.push_back("walked");
  };
  w.mgr->StarCor("UpdateFiles", walk());
  ASSERT_TRUE(w.StepUntil([&] { return !marks.empty() && marks.back() == "walked"; }));
  EXPECT_EQ(marks, (std::vector<std::string>{"done ui.ab", "error map.ab", "walked"}));
  EXPECT_EQ(FilesRead(w.Data("bundle/ui.ab")), "ui bytes");
  EXPECT_FALSE(fs::exists(w.Data("bundle/map.ab")));
}

TEST(ResMainFilesTest, HasFileAnswersWhetherTheReaderCanReadTheSource) {
  FilesWorld w;
  FilesWrite(w.Pkg() / "assets/ABVersion.dat", "package");
  FilesWrite(w.Data("ABVersion.dat"), "installed");
  FilesWrite(w.Cdn("v/Version.dat"), "served");
  FilesWrite(w.dir.Path() / "outside.dat", "outside");
  struct Row {
    std::string source;
    bool readable;
  };
  const Row rows[] = {
      {w.PackageAddress("ABVersion.dat"), true},
      {w.PackageAddress("missing.dat"), false},
      {w.PackageAddress("../../outside.dat"), false},
      {w.Data("ABVersion.dat").string(), true},
      {"file://" + w.Data("ABVersion.dat").string(), true},
      {w.Data("missing.dat").string(), false},
      {w.server->Url("/v/Version.dat"), true},
      {w.server->Url("/v/missing.dat"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source);
    std::vector<bool> answers;
    ResMain::HasStreamFile("LocalABVersion", row.source, [&](bool readable) { answers.push_back(readable); });
    ASSERT_TRUE(w.RunsOut("LocalABVersion"));
    EXPECT_EQ(answers, std::vector<bool>{row.readable});
  }
  EXPECT_EQ(w.connectErrors, 0);
}

TEST(ResMainFilesTest, CopyWritesTheSourceWholeAndAnUnreadableSourceWritesNothing) {
  FilesWorld w;
  FilesWrite(w.Pkg() / "assets/Version.dat", "package version");
  FilesWrite(w.Data("ABVersion.dat"), "installed");
  int done = 0;
  std::vector<std::string> errors;
  const auto onError = [&](const std::string& text) { errors.push_back(text); };

  ResMain::CopyFile("GameVersion", w.PackageAddress("Version.dat"), w.Data("streamAssets/Version.dat").string(),
                    [&] { ++done; }, onError);
  ASSERT_TRUE(w.RunsOut("GameVersion"));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(FilesRead(w.Data("streamAssets/Version.dat")), "package version");
  EXPECT_EQ(FilesWorld::Names(w.Data("streamAssets")), std::vector<std::string>{"Version.dat"});

  ResMain::CopyFile("CopyABVersion", w.PackageAddress("ABVersion.dat"), w.Data("ABVersion.dat").string(),
                    [&] { ++done; }, onError);
  ASSERT_TRUE(w.RunsOut("CopyABVersion"));
  EXPECT_EQ(done, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ABVersion.dat"), std::string::npos);
  EXPECT_EQ(FilesRead(w.Data("ABVersion.dat")), "installed");

  // Without an error callback the failure is an engine error.
  ResMain::CopyFile("CopyABVersion", w.PackageAddress("ABVersion.dat"), w.Data("ABVersion.dat").string(),
                    [&] { ++done; });
  ASSERT_TRUE(w.RunsOut("CopyABVersion"));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(w.Logged("Cannot read " + w.PackageAddress("ABVersion.dat")));

  // The plain form, awaited inside a routine of the caller's.
  bool walked = false;
  auto walk = [&]() -> Routine {
    Routine copy = ResMain::CopyFileAsync(w.Data("streamAssets/Version.dat").string(),
                                          w.Data("Version.dat").string(), [&] { ++done; });
    co_await std::move(copy);
    walked = true;
  };
  w.mgr->StarCor("Install", walk());
  ASSERT_TRUE(w.StepUntil([&] { return walked; }));
  EXPECT_EQ(done, 2);
  EXPECT_EQ(FilesRead(w.Data("Version.dat")), "package version");
}

}  // namespace
