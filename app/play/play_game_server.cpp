#include "app/play/play_game_server.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/cli/home_demo.h"
#include "app/play/play_folder.h"
#include "app/play/play_servers.h"
#include "app/start/login_road_servers.h"
#include "home/testing/home_loopback_script.h"
#include "net/testing/loopback_game_server.h"
#include "stage/testing/venture_fixture.h"
#include "protocol/gamepb/gift_battle_science.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_play.pb.h"

namespace tolvane {

namespace {

using NetTesting::LoopbackGameServer;

constexpr auto kPgsPoll = std::chrono::milliseconds(1);

bool PgsHas(const std::vector<LoopbackGameServer::Frame>& frames, const char* type) {
  for (const auto& frame : frames)
    if (frame.type == type) return true;
  return false;
}

std::vector<std::string> PgsFrames(std::initializer_list<const google::protobuf::Message*> messages) {
  std::vector<std::string> frames;
  for (const google::protobuf::Message* message : messages)
    frames.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(*message), message->SerializeAsString()));
  return frames;
}

// The server's verdict on a stage battle, naming it by `verifyUid`; the
// outcome stays open until the client's replay answers.
gamepb::VentureBattleResultS2C PgsVerdict(const gamepb::VentureBattleVerifyReq& request, int64_t verifyUid) {
  gamepb::VentureBattleResultS2C verdict;
  verdict.set_type(gamepb::Venture_Cron);
  verdict.set_functype(request.functiontype());
  verdict.set_verifyuid(verifyUid);
  verdict.set_battleuid(verifyUid == kPlayBattleVerifyUid ? kPlayBattleUid : kPlayBattleUid + 1);
  verdict.set_armyid(1);
  return verdict;
}

}  // namespace

PlayGameServer::PlayGameServer(const PlayFaults& faults) : mServer(std::make_unique<LoopbackGameServer>()) {
  mServer->SetPingPolicy(LoopbackGameServer::PingPolicy::Answer);
  ServeHome();
  ServeBattle(faults);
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

void PlayGameServer::ServeBattle(const PlayFaults& faults) {
  // The client fights the battle itself, under the server's id.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::VentureBattleStartReq()),
                       [](const LoopbackGameServer::Frame& frame) {
                         gamepb::VentureBattleStartReq request;
                         gamepb::VentureBattleStartRep reply;
                         if (request.ParseFromString(frame.body)) {
                           reply.set_armyid(request.armyid());
                           reply.set_venturetype(request.venturetype());
                           reply.set_functiontype(request.functiontype());
                           reply.set_verifyuid(kPlayBattleVerifyUid);
                           reply.set_starttimestamp(kPlayServerClockMs);
                           reply.set_clientsimulate(true);
                         } else {
                           reply.set_err(gamepb::Venture_Battle_DataNotReady);
                         }
                         return PgsFrames({&reply});
                       });
  // The shown battle's digest is in: the server settles the battle under
  // its own id, and its verdict names the battle the client is to replay
  // (with the fault, first one the client never fought).
  const bool unknown = faults.unknownBattle;
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::VentureBattleVerifyReq()),
                       [unknown](const LoopbackGameServer::Frame& frame) {
                         gamepb::VentureBattleVerifyReq request;
                         gamepb::VentureBattleVerifyRep reply;
                         if (!request.ParseFromString(frame.body) || request.verifyuid() != kPlayBattleVerifyUid) {
                           reply.set_err(gamepb::Venture_BattleUidNotFind);
                           return PgsFrames({&reply});
                         }
                         gamepb::VentureBattleResultS2C stranger = PgsVerdict(request, kPlayUnknownVerifyUid);
                         gamepb::VentureBattleResultS2C verdict = PgsVerdict(request, kPlayBattleVerifyUid);
                         if (unknown) return PgsFrames({&reply, &stranger, &verdict});
                         return PgsFrames({&reply, &verdict});
                       });
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::CliBattleSimulateReq()),
                       [](const LoopbackGameServer::Frame& frame) {
                         gamepb::CliBattleSimulateReq request;
                         gamepb::CliBattleSimulateRep reply;
                         if (request.ParseFromString(frame.body)) reply.set_verifyuid(request.verifyuid());
                         if (request.verifyuid() != kPlayBattleVerifyUid) reply.set_err(gamepb::BattleUidNotFind);
                         return PgsFrames({&reply});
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
