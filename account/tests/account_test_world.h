#pragma once

// The world of the login-road tests: a running engine with the keyed
// routines, the event bus, the HTTP channel's owner and the application
// root (whose SDK bridge the tests set), a loopback directory host that
// also plays the directory server, a loopback login server, frames of
// 1/32 s and bounded waits for the servers' threads. The channel settings
// point at the directory host. Puts the class-wide state back when it ends.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/game_account.h"
#include "account/server_data.h"
#include "account/testing/loopback_directory_server.h"
#include "frame/base_game_sdk.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_setting.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/server_main_http.h"
#include "platform/engine/runtime.h"

// A channel SDK bridge whose answers the test sets.
class AccountTestSdk final : public BaseGameSdk {
 public:
  int32_t channelType = 1;
  bool needRealUser = false;
  bool realName = true;
  int32_t realNameChecks = 0;

  int32_t ChannelType() override { return channelType; }
  bool NeedRealUser() override { return needRealUser; }
  bool IsRealName() override { return realName; }
  void OnCheckRealName(CheckRealNameCallback callback) override {
    ++realNameChecks;
    BaseGameSdk::OnCheckRealName(std::move(callback));
  }
};

class AccountTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 32;
  static constexpr const char* kCountry = "cn";

  AccountTestWorld() : login("loginpb") {
    Reset();
    Fun::NoticeLv = 0;  // every levelled line is written, for the captures
    GameSetting::IP = "127.0.0.1";
    GameSetting::Post = dir.Port();
    GameSetting::Country = kCountry;
    GameSetting::UseHttps = false;
    runtime = std::make_unique<Platform::Engine::Runtime>();
    RegisterFrameComponents(runtime->Registry());
    ServerMain::RegisterType(runtime->Registry());
    auto root = runtime->CreateObject("GameRoot");
    root->AddComponent<CoroutineMgr>();
    root->AddComponent<ServerMain>();
    root->AddComponent<GameEventManager>();
    app = root->AddComponent<GameApp>().Get();
    runtime->Step(kFrame);
    sdk = std::make_shared<AccountTestSdk>();
    app->SetSDKInterfaceBridge(sdk);
  }
  ~AccountTestWorld() {
    runtime.reset();
    Reset();
    Fun::NoticeLv = 4;
  }
  AccountTestWorld(const AccountTestWorld&) = delete;
  AccountTestWorld& operator=(const AccountTestWorld&) = delete;

  // Steps frames until `done` holds; false after about 5 s of waiting.
  bool StepUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      runtime->Step(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
  }

  // "/cn/" + file: where the directory host serves its files.
  static std::string DirPath(const std::string& file) { return std::string("/") + kCountry + "/" + file; }
  AccountTesting::DirectoryEndpoint DirEndpoint() const { return {"127.0.0.1", dir.Port()}; }
  AccountTesting::DirectoryEndpoint LoginEndpoint() const { return {"127.0.0.1", login.Port()}; }
  static AccountTesting::DirectoryEndpoint Refused() {
    return {"127.0.0.1", AccountTesting::LoopbackDirectoryServer::RefusedPort()};
  }
  // The directory list of the given directory servers (this host when none
  // is given) and of this login server, parsed straight in.
  void UseDirList(std::vector<AccountTesting::DirectoryEndpoint> dirs = {}) {
    if (dirs.empty()) dirs.push_back(DirEndpoint());
    DataCenter::ServerData::Instance().ParseServerDirListStr(
        AccountTesting::ServerDirListJson(dirs, {LoginEndpoint()}));
  }

  AccountTesting::LoopbackDirectoryServer dir;
  AccountTesting::LoopbackDirectoryServer login;
  std::unique_ptr<Platform::Engine::Runtime> runtime;
  GameApp* app = nullptr;
  std::shared_ptr<AccountTestSdk> sdk;

 private:
  static void Reset() {
    DataCenter::ServerData::Destroy();
    GameAccount::ResetForTests();
    GameSetting::IP.clear();
    GameSetting::Post = 0;
    GameSetting::Country.clear();
    GameSetting::UseHttps = false;
    ServerMain::Http::currentHttpParam = nullptr;
    Loom::ResetForTests();
    NetHelper::ResetForTests();
    GameApp::IsQuit = false;  // the root's quit on shutdown sets it
    GameApp::AppState = EnumAppState::None;
  }
};
