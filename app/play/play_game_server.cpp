#include "app/play/play_game_server.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/cli/home_demo.h"
#include "app/play/play_folder.h"
#include "app/play/play_servers.h"
#include "app/start/login_road_servers.h"
#include "home/testing/home_loopback_script.h"
#include "net/testing/loopback_game_server.h"
#include "stage/testing/venture_fixture.h"
#include "protocol/gamepb/home_state.pb.h"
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
  ServeHome();
  // The personal stage's load chain.
  StageTesting::VentureFixture::Load(PlayTestdata() / "venture.json").InstallChain(*mServer);
  mWatcher = std::thread([this] { Watch(); });
}

void PlayGameServer::ServeHome() {
  const DemoHomeRecords records = ReadDemoHomeRecords((PlayTestdata() / "home_records.json").string());
  mHome = std::make_unique<HomeTesting::HomeLoopbackScript>(*mServer);
  mHome->Basic(&records.info);
  // The building pages go out ahead of the list's answer, the workers
  // (bound through the pages) after it.
  std::vector<std::string> list;
  for (const gamepb::HomeBuildingInfoS2C& page : records.pages)
    list.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(page), page.SerializeAsString()));
  gamepb::HomeBuildingInfoRep listed;
  listed.set_totalpage(static_cast<int32_t>(records.pages.size()));
  list.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(listed), listed.SerializeAsString()));
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::HomeBuildingInfoReq()),
                       [list](const LoopbackGameServer::Frame&) { return list; });
  mHome->Reply(gamepb::HomeWorkerInfoReq(), records.workers);
  // A collect ends the round and starts the next on the server's clock:
  // the kitchen's as its next dish, any other building's as its next
  // production.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::HomeBuildingOutputRewardReq()),
                       [](const LoopbackGameServer::Frame& frame) {
                         gamepb::HomeBuildingOutputRewardReq request;
                         gamepb::HomeBuildingOutputRewardRep reply;
                         if (request.ParseFromString(frame.body)) {
                           gamepb::HomeBuildingRewardInfo* round = reply.add_buildproductlist();
                           round->set_buildid(request.buildid());
                           round->set_rewardtime(kPlayServerClockMs);
                           round->set_finishtime(kPlayServerClockMs + kPlayProductionRoundMs);
                           gamepb::HomeKitchenCookingInfo* dish = reply.add_foodlist();
                           dish->set_id(request.buildid());
                           dish->set_rewardtime(kPlayServerClockMs);
                           dish->set_finishtime(kPlayServerClockMs + kPlayProductionRoundMs);
                         }
                         return std::vector<std::string>{LoopbackGameServer::EncodeFrame(
                             LoopbackGameServer::IdOf(reply), reply.SerializeAsString())};
                       });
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
