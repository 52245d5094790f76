#pragma once

// The world of the facade's loopback tests: a running engine with the
// keyed routines, the connection facade and the dispatcher, a loopback
// game server, frames of 1/32 s, and bounded waits for the socket and
// server threads. Puts the class-wide state back when it ends.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/runtime.h"

class FacadeTestWorld {
 public:
  static constexpr float kFrame = 1.0f / 32;

  FacadeTestWorld() {
    Reset();
    runtime = std::make_unique<Platform::Engine::Runtime>();
    RegisterFrameComponents(runtime->Registry());
    ServerMain::RegisterType(runtime->Registry());
    auto root = runtime->CreateObject("GameRoot");
    root->AddComponent<CoroutineMgr>();
    server = root->AddComponent<ServerMain>().Get();
    Loom::Initialize();
    runtime->Step(kFrame);
  }
  ~FacadeTestWorld() {
    runtime.reset();  // closes the client
    Reset();
    Fun::NoticeLv = 4;
  }
  FacadeTestWorld(const FacadeTestWorld&) = delete;
  FacadeTestWorld& operator=(const FacadeTestWorld&) = delete;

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
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime->Step(kFrame);
  }
  // Connects to the loopback server; true once the connect answered (true, 2).
  // Connects and waits until the loopback server has taken the connection
  // too, so that a push right after reaches it.
  bool Connect() {
    const int accepted = loopback.ConnectionCount();
    auto answered = std::make_shared<std::atomic<int>>(-1);
    server->NewGameClient("127.0.0.1", loopback.Port(),
                          [answered](bool ok, int code) { *answered = ok ? code : -code - 10; });
    return StepUntil([&] { return answered->load() != -1; }) && answered->load() == 2 &&
           loopback.WaitConnections(accepted + 1);
  }

  NetTesting::LoopbackGameServer loopback;
  std::unique_ptr<Platform::Engine::Runtime> runtime;
  ServerMain* server = nullptr;

 private:
  static void Reset() {
    Loom::ResetForTests();
    NetHelper::ResetForTests();
    ServerMain::ClientBlock = false;
    ServerMain::OnBackToLoginFinish = nullptr;
  }
};
