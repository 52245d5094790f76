#pragma once

// The version update's test world: a stepped runtime with the keyed-routine
// manager, a package folder, a persistent folder and a real loopback
// resource server in a fresh temporary directory, and recording stand-ins
// for what the update reaches above the resource layer (dialogs, the
// progress panel, the local texts, the network, the address opener, quit).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "platform/device/app_lifecycle.h"
#include "platform/device/network_reachability.h"
#include "platform/device/url_opener.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "resources/ab_res_version.h"
#include "resources/game_app_version.h"
#include "resources/game_res_uploading.h"
#include "resources/local_and_server.h"
#include "resources/path_tool.h"
#include "resources/ports/local_tables_port.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_file_codec.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "resources/testing/loopback_resource_server.h"
#include "resources/version_update.h"

namespace UpdateTesting {

namespace fs = std::filesystem;
using Step = GameResUploading::UploadingStep;

// One dialog as the update asked for it.
struct Dialog {
  std::string title;
  std::string content;
  std::string okText;
  std::function<void()> ok;
  std::string cancelText;
  std::function<void()> cancel;
};

// Runs a dialog's action from a copy: the action may show the next dialog.
inline void Press(std::function<void()> action) { action(); }

class RecordingUpdateUi final : public Resource::IUpdateUi {
 public:
  void ShowNetError(const CommonLang::Str& title, const CommonLang::Str& content, const CommonLang::Str& okText,
                    std::function<void()> okAction, const CommonLang::Str& cancelText,
                    std::function<void()> cancelAction, bool /*showClose*/) override {
    dialogs.push_back({std::string(title.view()), std::string(content.view()), std::string(okText.view()),
                       std::move(okAction), std::string(cancelText.view()), std::move(cancelAction)});
  }
  std::vector<Dialog> dialogs;
};

// A panel that exists between Create and Destroy and keeps what it showed.
class RecordingShell final : public IUiShell {
 public:
  void ShowPanelUploading(const CommonLang::Str& /*spPath*/, bool /*isLocalRes*/, bool /*showNotice*/) override {}
  void CreatePanelWaitingUI() override {}
  void ClosePanelWaitingUI() override {}
  void CreatePanelUploading(std::string_view /*name*/) override {
    exists = true;
    ++created;
  }
  bool HasPanelUploading() const override { return exists; }
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc, bool /*isDot*/) override {
    progress_.push_back(progress);
    descs.emplace_back(desc.view());
  }
  void DestroyPanelUploading() override { exists = false; }

  bool exists = false;
  int created = 0;
  std::vector<int32_t> progress_;
  std::vector<std::string> descs;
};

// Text n is "T<n>"; the prompts and the download text carry a placeholder.
class FakeLocalTables final : public Resource::ILocalTables {
 public:
  std::optional<CommonLang::Str> FindLocalLanguage(int32_t id) const override {
    if (id == 901 || id == 902) return CommonLang::Str("T" + std::to_string(id) + " size {0}");
    if (id == 104) return CommonLang::Str("T104 {0}");
    return CommonLang::Str("T" + std::to_string(id));
  }
};

class CountingLifecycle final : public Platform::Device::AppLifecycle {
 public:
  void Quit() override { ++quits; }
  int quits = 0;
};

// A bundle set as files: names to contents; `md5` overrides a digest.
struct FixtureSet {
  std::string appVersion = "1.0.0";
  std::string version = "1";
  std::string strVersion = "1.0.0";
  std::string mapVersion = "1";
  std::string device = "android";
  std::map<std::string, std::string> files;
  std::map<std::string, std::string> md5;
  size_t mapBytes = 0;  // the map file padded to this size (0: as encoded)
};

inline FixtureSet WithApp(FixtureSet fixture, const std::string& appVersion) {
  fixture.appVersion = appVersion;
  return fixture;
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string VersionFile(const std::string& appVersion) {
  ResFileWriter w;
  w.WriteText("android");
  w.WriteText(appVersion);
  const auto bytes = WrapResPayload(w.Bytes());
  return std::string(bytes.begin(), bytes.end());
}

// An asset map without records, padded to `bytes` when that is larger.
inline std::string MapFile(size_t bytes) {
  std::vector<uint8_t> payload(4, 0);  // no records
  if (bytes > 4 + payload.size()) payload.resize(bytes - 4, 0);
  const auto file = WrapResPayload(payload);
  return std::string(file.begin(), file.end());
}

// The record of `fixture` (digests of its contents unless overridden).
inline std::shared_ptr<ABResVersion> SetRecord(const FixtureSet& fixture, const fs::path& scratch) {
  auto record = std::make_shared<ABResVersion>();
  record->device = fixture.device;
  record->version = fixture.version;
  record->strVersion = fixture.strVersion;
  record->mapFileVersion = fixture.mapVersion;
  record->mapFileSize = static_cast<int32_t>(MapFile(fixture.mapBytes).size());
  for (const auto& [name, content] : fixture.files) {
    WriteBytes(scratch, content);
    auto info = std::make_shared<ABFileInfo>();
    info->fileName = name;
    const auto md5 = fixture.md5.find(name);
    info->md5 = md5 != fixture.md5.end() ? md5->second : VersionUpdate::GetMD5(scratch.string());
    info->size = static_cast<int32_t>(content.size());
    record->PutFileInfo(info);
  }
  return record;
}

inline std::string RecordFile(const ABResVersion& record) {
  const auto bytes = record.EncodeFile();
  return std::string(bytes.begin(), bytes.end());
}

// The boot state the update reads and writes, back to a process start.
inline void UpdateResetBoot(Resource::ResMain& main) {
  main.ResourceType = Resource::ResourceType::Editor;
  main.UseNetUpdate = false;
  main.StrABVersion.clear();
  main.ABBV = main.ABMV = main.ABSV = 0;
  main.canLoading = false;
  main.resCheckOver = false;
  main.IsStartLoading = false;
}

// Internal linkage: clang 14 cannot emit an inline coroutine here.
static Platform::Engine::Routine UpdateHoldForever() {
  for (;;) co_await Platform::Engine::NextFrame{};
}

class UpdateWorld {
  CommonLang::testing::TempDir mDir;  // first made, last gone

 public:
  UpdateWorld() {
    fs::create_directories(Cdn());
    fs::create_directories(PackageAssets());
    server = std::make_unique<ResTesting::LoopbackResourceServer>(Cdn());
    CoroutineMgr::RegisterType(runtime.Registry());
    CoroutineMgr* routines = runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    // The first load is the boot's, tested on its own: holding its keys
    // keeps it from starting here, while its flags still say it was asked.
    routines->StarCor("ResLoading", UpdateHoldForever());
    routines->StarCor("StartUIResLoading", UpdateHoldForever());
    places = VersionUpdate::Compute(Data().string(), (mDir.Path() / "pkg").string());
    GameResUploading::TEST_SetPlaces(places);
    CommonComponent::PathTool::TEST_Reset();
    Platform::Engine::Application::SetPersistentDataPath(Data().string());
    ResourceManager::TEST_Reset();
    LocalAndServer::TEST_Reset();
    LocalAndServer::SetResUrl(server->Url("/"));
    Resource::ResMain& main = Resource::ResMain::Instance();
    UpdateResetBoot(main);
    main.ResourceType = Resource::ResourceType::AssetsBundle;
    mOldUi = Resource::UpdateUiPort::Install(ui);
    mOldTables = Resource::LocalTablesPort::Install(std::make_shared<FakeLocalTables>());
    SetUiShell(shell);
    mOldNet = Platform::Device::InstallNetworkReachability(net);
    mOldOpener = Platform::Device::InstallUrlOpener(opener);
    mOldLifecycle = Platform::Device::InstallAppLifecycle(lifecycle);
  }

  ~UpdateWorld() {
    GameResUploading::Destroy();
    // Transfers still running end before the server goes.
    if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopAllCor();
    server->Stop();
    Resource::UpdateUiPort::Install(mOldUi);
    Resource::LocalTablesPort::Install(mOldTables);
    ResetUiShell();
    Platform::Device::InstallNetworkReachability(mOldNet);
    Platform::Device::InstallUrlOpener(mOldOpener);
    Platform::Device::InstallAppLifecycle(mOldLifecycle);
    UpdateResetBoot(Resource::ResMain::Instance());
    GameResUploading::TEST_SetPlaces(std::nullopt);
    ResourceManager::TEST_Reset();
    LocalAndServer::TEST_Reset();
    Platform::Engine::Application::SetPersistentDataPath({});
    CommonComponent::PathTool::TEST_Reset();
  }

  fs::path Cdn() const { return mDir.Path() / "cdn"; }
  fs::path Data() const { return mDir.Path() / "data"; }
  fs::path PackageAssets() const { return mDir.Path() / "pkg" / "assets"; }
  fs::path Scratch() const { return mDir.Path() / "scratch"; }
  // The server's folder for clients of `clientVersion`.
  fs::path ServerFolder(const std::string& clientVersion) const { return Cdn() / clientVersion / "android"; }

  // Writes `fixture` as the package's files; no "ABVersion.dat" when
  // `withSet` is false.
  void WritePackage(const FixtureSet& fixture, bool withSet = true) {
    WriteBytes(PackageAssets() / "Version.dat", VersionFile(fixture.appVersion));
    if (!withSet) return;
    WriteBytes(PackageAssets() / "ABVersion.dat", RecordFile(*SetRecord(fixture, Scratch())));
    WriteBytes(PackageAssets() / "ABMap.dat", MapFile(fixture.mapBytes));
    for (const auto& [name, content] : fixture.files) WriteBytes(PackageAssets() / "bundle" / name, content);
  }
  // Writes `fixture` as installed, complete.
  void WriteInstalled(const FixtureSet& fixture) {
    WriteBytes(Data() / "Version.dat", VersionFile(fixture.appVersion));
    WriteBytes(Data() / "ABVersion.dat", RecordFile(*SetRecord(fixture, Scratch())));
    WriteBytes(Data() / "ABMap.dat", MapFile(fixture.mapBytes));
    fs::create_directories(Data() / "bundle");
    for (const auto& [name, content] : fixture.files) WriteBytes(Data() / "bundle" / name, content);
  }
  // Writes `fixture` on the server for clients of `clientVersion`.
  void WriteServer(const std::string& clientVersion, const FixtureSet& fixture) {
    const fs::path root = ServerFolder(clientVersion);
    WriteBytes(root / "version" / "Version.dat", VersionFile(fixture.appVersion));
    WriteBytes(root / "AB" / "ABVersion.dat", RecordFile(*SetRecord(fixture, Scratch())));
    WriteBytes(root / "AB" / "ABMap.dat", MapFile(fixture.mapBytes));
    for (const auto& [name, content] : fixture.files) WriteBytes(root / "AB" / "bundle" / name, content);
  }
  // The server path of a bundle for clients of `clientVersion`.
  static std::string BundlePath(const std::string& clientVersion, const std::string& name) {
    return "/" + clientVersion + "/android/AB/bundle/" + name;
  }

  std::shared_ptr<ABResVersion> Installed() const {
    return fs::exists(places.PersistentABVersionPath) ? ABResVersion::ReadFile(places.PersistentABVersionPath)
                                                      : nullptr;
  }

  // Starts the driver, recording the steps it reports.
  void Start() {
    GameResUploading::Instance().Start([this](Step step) { steps.push_back(step); });
  }
  GameResUploading& Driver() { return GameResUploading::Instance(); }

  // Steps frames (with a little wall time for the transfers) until `done`
  // holds; false after 10 s.
  bool StepUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime.Step(1.0f / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool StepUntilStep(Step step) {
    return StepUntil([&] { return !steps.empty() && steps.back() == step; });
  }
  bool StepUntilDialogs(size_t count) {
    return StepUntil([&] { return ui->dialogs.size() >= count; });
  }
  // The first load started, behind the panel or not.
  bool LoadingStarted() const { return Resource::ResMain::Instance().IsStartLoading; }

  Platform::Engine::Runtime runtime;
  std::unique_ptr<ResTesting::LoopbackResourceServer> server;
  VersionUpdate::Places places;
  std::shared_ptr<RecordingUpdateUi> ui = std::make_shared<RecordingUpdateUi>();
  std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
  std::shared_ptr<Platform::Device::SettableNetworkReachability> net =
      std::make_shared<Platform::Device::SettableNetworkReachability>();
  std::shared_ptr<Platform::Device::RecordingUrlOpener> opener =
      std::make_shared<Platform::Device::RecordingUrlOpener>();
  std::shared_ptr<CountingLifecycle> lifecycle = std::make_shared<CountingLifecycle>();
  std::vector<Step> steps;

 private:
  std::shared_ptr<Resource::IUpdateUi> mOldUi;
  std::shared_ptr<Resource::ILocalTables> mOldTables;
  std::shared_ptr<Platform::Device::NetworkReachabilityService> mOldNet;
  std::shared_ptr<Platform::Device::UrlOpener> mOldOpener;
  std::shared_ptr<Platform::Device::AppLifecycle> mOldLifecycle;
};

}  // namespace UpdateTesting
