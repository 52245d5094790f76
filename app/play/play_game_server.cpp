#include "app/play/play_game_server.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/play/play_servers.h"
#include "app/start/login_road_servers.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace tolvane {

namespace {

using NetTesting::LoopbackGameServer;

constexpr auto kPgsPoll = std::chrono::milliseconds(1);

bool PgsHas(const std::vector<LoopbackGameServer::Frame>& frames, const char* type) {
  for (const auto& frame : frames)
    if (frame.type == type) return true;
  return false;
}

}  // namespace

PlayGameServer::PlayGameServer(const PlayFaults& /*faults*/) : mServer(std::make_unique<LoopbackGameServer>()) {
  mServer->SetPingPolicy(LoopbackGameServer::PingPolicy::Answer);
  mWatcher = std::thread([this] { Watch(); });
}

PlayGameServer::~PlayGameServer() {
  mStop = true;
  if (mWatcher.joinable()) mWatcher.join();
  mServer->Stop();
}

int32_t PlayGameServer::Port() const { return mServer->Port(); }

void PlayGameServer::Watch() {
  int32_t pushedUpTo = 0;  // connections whose entry got its fresh token
  while (!mStop) {
    const int32_t connections = mServer->ConnectionCount();
    if (connections > pushedUpTo && PgsHas(mServer->Received(connections - 1), "gamepb.EnterQXGameReq")) {
      // The entry's answer has gone out: the reader writes it before it
      // files the request. The fresh token follows it.
      gamepb::TokenUpdateS2C push;
      push.set_token(LoginRoadDemo::kPushedToken);
      mServer->Push(push);
      pushedUpTo = connections;
      ++mEntries;
    }
    std::this_thread::sleep_for(kPgsPoll);
  }
}

}  // namespace tolvane
