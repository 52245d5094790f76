/*
 * Scripts a loopback server into the road's game server: the constructor registers a handler for
 * each request it answers itself, then starts one watcher thread. A handler parses the frame's
 * body and returns the encoded frames to write, in order. The home's handlers share one changeable
 * copy of the buildings; the mail and battle handlers answer from constants, prepared frames or
 * the request. What can't go out as a direct answer is left to the watcher, which polls for new
 * entries to push a token after and for chat frames whose time has come.
 */
#include "app/play/play_game_server.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/cli/chat_scenario_server.h"
#include "app/cli/home_demo.h"
#include "app/cli/mail_file.h"
#include "app/play/play_folder.h"
#include "app/play/play_servers.h"
#include "app/start/login_road_servers.h"
#include "home/testing/home_loopback_script.h"
#include "net/testing/loopback_game_server.h"
#include "stage/testing/venture_fixture.h"
#include "protocol/gamepb/gift_battle_science.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/gamepb/venture_play.pb.h"

namespace tolvane {

namespace {

using NetTesting::LoopbackGameServer;

// The watcher's pause between turns. It adds to the delay of a token push or a late chat frame,
// and the destructor's join may have to wait it out.
constexpr auto kPgsPoll = std::chrono::milliseconds(1);

// The home's buildings on the server, answered from and changed by the
// reader threads.
struct PgsHome {
  // Guards the buildings inside the pages. The pages are filled before the handlers are registered
  // and the handlers change only fields of buildings already there, so a pointer from Find keeps
  // pointing at its building.
  std::mutex lock;
  std::vector<gamepb::HomeBuildingInfoS2C> pages;

  // Searches page by page and returns null for an unknown id. The lock is released on return, so a
  // caller takes it again to write; it must not hold it while calling, since a std::mutex can't be
  // locked twice by one thread.
  gamepb::HomeBuilding* Find(int64_t id) {
    const std::lock_guard guard(lock);
    for (gamepb::HomeBuildingInfoS2C& page : pages)
      for (gamepb::HomeBuilding& building : *page.mutable_buildinglist())
        if (building.id() == id) return &building;
    return nullptr;
  }
};

bool PgsHas(const std::vector<LoopbackGameServer::Frame>& frames, const char* type) {
  for (const auto& frame : frames)
    if (frame.type == type) return true;
  return false;
}

// Encodes the messages in the order given, which is the order they are to be written in. The
// pointers are only read during the call, so a handler can pass the addresses of its locals.
std::vector<std::string> PgsFrames(std::initializer_list<const google::protobuf::Message*> messages) {
  std::vector<std::string> frames;
  for (const google::protobuf::Message* message : messages)
    frames.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(*message), message->SerializeAsString()));
  return frames;
}

// The server's verdict on a stage battle, naming it by `verifyUid`; the
// outcome stays open until the client's replay answers.
gamepb::VentureBattleResultS2C PgsVerdict(const gamepb::VentureBattleVerifyReq& request, int64_t verifyUid) {
  // The battle's id depends on the verification id: 7020001 gets 9020001, and any other, such as
  // the stranger's 7020999, gets 9020002, so the two verdicts never share a battle.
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
  ServeChat(faults.slowChat);
  ServeMail();
  // Started last, once the handlers are in place. The setup above reads files and can throw; with
  // no thread running yet, such a throw doesn't destroy a joinable std::thread, which would end
  // the process.
  mWatcher = std::thread([this] { Watch(); });
}

void PlayGameServer::ServeHome() {
  const DemoHomeRecords records = ReadDemoHomeRecords((PlayTestdata() / "home_records.json").string());
  mHome = std::make_unique<HomeTesting::HomeLoopbackScript>(*mServer);
  mHome->Basic(&records.info);
  // The buildings as the server keeps them: a move and a collect stay, so
  // the home a reload asks for after a lost connection is the one the
  // player left.
  auto home = std::make_shared<PgsHome>();
  // A copy of its own, owned by the handlers through the shared pointer, because the records are
  // local to this method and the handlers run after it has returned.
  home->pages = records.pages;
  // The building pages go out ahead of the list's answer, the workers
  // (bound through the pages) after it.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::HomeBuildingInfoReq()),
                       [home](const LoopbackGameServer::Frame&) {
                         // Held while all pages are encoded, so a move or collect on another
                         // reader thread can't change a building halfway through the list.
                         const std::lock_guard guard(home->lock);
                         std::vector<std::string> list;
                         for (const gamepb::HomeBuildingInfoS2C& page : home->pages)
                           list.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(page),
                                                                          page.SerializeAsString()));
                         gamepb::HomeBuildingInfoRep listed;
                         // The count must match the pages just queued: two pages make three
                         // frames, the last saying 2.
                         listed.set_totalpage(static_cast<int32_t>(home->pages.size()));
                         list.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(listed),
                                                                        listed.SerializeAsString()));
                         return list;
                       });
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::HomeBuildingMoveReq()),
                       [home](const LoopbackGameServer::Frame& frame) {
                         gamepb::HomeBuildingMoveReq request;
                         gamepb::HomeBuildingMoveRep reply;
                         // A body that doesn't parse and an id no page holds both end as null
                         // here, and so get the same error code. A successful move leaves the code
                         // at its default.
                         gamepb::HomeBuilding* building =
                             request.ParseFromString(frame.body) ? home->Find(request.id()) : nullptr;
                         if (building != nullptr) {
                           const std::lock_guard guard(home->lock);
                           building->set_pos(request.pos());
                         } else {
                           reply.set_code(gamepb::Home_Building_Not_Exist);
                         }
                         return std::vector<std::string>{
                             LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(reply), reply.SerializeAsString())};
                       });
  mHome->Reply(gamepb::HomeWorkerInfoReq(), records.workers);
  // A collect ends the round and starts the next on the server's clock:
  // the kitchen's as its next dish, any other building's as its next
  // production.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::HomeBuildingOutputRewardReq()),
                       [home](const LoopbackGameServer::Frame& frame) {
                         gamepb::HomeBuildingOutputRewardReq request;
                         gamepb::HomeBuildingOutputRewardRep reply;
                         if (request.ParseFromString(frame.body)) {
                           // The stored building changes only when the id is known; the reply
                           // below is filled from the request's id in either case.
                           if (gamepb::HomeBuilding* building = home->Find(request.buildid())) {
                             const std::lock_guard guard(home->lock);
                             building->set_isexistreward(false);
                             building->set_rewardtime(kPlayServerClockMs);
                             building->set_finishtime(kPlayServerClockMs + kPlayProductionRoundMs);
                           }
                           // The same round goes into both lists, as the server doesn't look at
                           // the building's kind. The times come from the fixed clock, not from
                           // real time: the round starts at 1767229200000 and ends an hour later
                           // at 1767232800000, for a repeated collect too.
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

void PlayGameServer::ServeChat(bool slow) {
  mChat = ChatScenarioServer::FromFile((PlayTestdata() / "chat.json").string());
  mChat->Attach(*mServer);
  const nlohmann::json& scenario = mChat->Scenario();
  // The lines that follow a send, as the chat server delivers them.
  std::vector<std::string> after;
  // The order of the keys is the order of delivery. A scenario without either key makes at()
  // throw, so the server fails while it is being built and not in the middle of a run.
  for (const char* key : {"reply", "private"}) {
    const nlohmann::json& line = scenario.at(key);
    impb::IMReceiveMessageS2C push;
    impb::IMMessage* message = push.add_msglist();
    message->set_messageid(line.at("messageId").get<std::string>());
    message->set_channelid(line.at("channelId").get<std::string>());
    // The scenario keeps the sender's id as text; stoll throws if it doesn't start with a number.
    message->set_from(std::stoll(line.at("from").get<std::string>()));
    // On the server's clock, a minute after the entry and a second apart.
    message->set_messagetime(kPlayServerClockMs + 60'000 + static_cast<int64_t>(after.size()) * 1'000);
    // The content field is itself a JSON text with the line under "content", not the bare line.
    message->set_content(nlohmann::json{{"content", line.at("text")}}.dump());
    message->set_messagetype(impb::ChatMessageType_Text);
    after.push_back(LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(push), push.SerializeAsString()));
  }
  mServer->OnRequestFn(LoopbackGameServer::IdOf(impb::IMSendMessageReq()),
                       [this, after, slow](const LoopbackGameServer::Frame& frame) {
                         impb::IMSendMessageReq request;
                         impb::IMSendMessageRep reply;
                         // The answer carries the client's own message id back. If the body
                         // doesn't parse the id stays unset, but the answer and the lines after it
                         // still go out.
                         if (request.ParseFromString(frame.body)) reply.set_messageid(request.message().messageid());
                         std::vector<std::string> frames{LoopbackGameServer::EncodeFrame(
                             LoopbackGameServer::IdOf(reply), reply.SerializeAsString())};
                         // The answer has to stay ahead of the lines that follow the send, in the
                         // direct case and in the late one.
                         frames.insert(frames.end(), after.begin(), after.end());
                         if (!slow) return frames;
                         // The game traffic goes on meanwhile: only the chat waits.
                         const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPlaySlowChatMs);
                         // The handler runs on a reader thread while the watcher empties the same
                         // queue. The three frames of a send share one due moment and are added in
                         // order, so they leave in order as well.
                         const std::lock_guard guard(mLateLock);
                         for (std::string& late : frames) mLate.emplace_back(due, std::move(late));
                         // Nothing is written now; the watcher sends the stored frames through
                         // SendLate.
                         return std::vector<std::string>{};
                       });
}

void PlayGameServer::SendLate() {
  std::vector<std::string> due;
  {
    // The lock covers only the taking out. The frames are written after it is released, so a
    // reader thread that wants to store an answer doesn't wait for the socket.
    const std::lock_guard guard(mLateLock);
    const auto now = std::chrono::steady_clock::now();
    // Takes from the front and stops at the first frame not yet due, which keeps the stored order.
    while (!mLate.empty() && mLate.front().first <= now) {
      due.push_back(std::move(mLate.front().second));
      mLate.erase(mLate.begin());
    }
  }
  for (const std::string& frame : due) mServer->SendRaw(frame);
}

void PlayGameServer::ServeMail() {
  const MailFile file = ReadMailFile(PlayTestdata() / "mail.json", "mail");
  gamepb::NewMailS2C mails;
  MailPushOf(file.doc.at("mails"), mails);
  gamepb::MailListS2C list;
  list.set_curpage(1);
  list.set_totalpage(1);
  *list.mutable_maillist() = mails.mail();
  // Encoded once and copied into the handler, so each request gets the same single page followed
  // by an answer with an empty body. Reading a mail or taking its attachments doesn't change a
  // later listing.
  const std::vector<std::string> listed{
      LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(list), list.SerializeAsString()),
      LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(gamepb::MailListRep()), std::string())};
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::MailListReq()),
                       [listed](const LoopbackGameServer::Frame&) { return listed; });
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::ReadMailReq()), [](const LoopbackGameServer::Frame& frame) {
    gamepb::ReadMailReq request;
    gamepb::ReadMailRep reply;
    // Echoes the ids the client asked to mark as read; a body that doesn't parse gets an answer
    // without ids.
    if (request.ParseFromString(frame.body)) *reply.mutable_mailid() = request.mailid();
    return std::vector<std::string>{
        LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(reply), reply.SerializeAsString())};
  });
  // A fixed default answer: the request isn't looked at.
  mServer->OnRequest(LoopbackGameServer::IdOf(gamepb::ReceiveAwardReq()), gamepb::ReceiveAwardRep());
  // The client's word that pushed mails arrived needs no answer.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::MailReceivedReq()),
                       [](const LoopbackGameServer::Frame&) { return std::vector<std::string>{}; });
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
                           // The same id for each start. The verification and replay handlers
                           // below accept this one only, so the three must agree on the constant.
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
                         // An unreadable request or a foreign id gets the error alone, with no
                         // verdict after it.
                         if (!request.ParseFromString(frame.body) || request.verifyuid() != kPlayBattleVerifyUid) {
                           reply.set_err(gamepb::Venture_BattleUidNotFind);
                           return PgsFrames({&reply});
                         }
                         gamepb::VentureBattleResultS2C stranger = PgsVerdict(request, kPlayUnknownVerifyUid);
                         gamepb::VentureBattleResultS2C verdict = PgsVerdict(request, kPlayBattleVerifyUid);
                         // The stranger goes ahead of the true verdict, so the client meets the
                         // unknown battle first and still receives the one it fought.
                         if (unknown) return PgsFrames({&reply, &stranger, &verdict});
                         return PgsFrames({&reply, &verdict});
                       });
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::CliBattleSimulateReq()),
                       [](const LoopbackGameServer::Frame& frame) {
                         gamepb::CliBattleSimulateReq request;
                         gamepb::CliBattleSimulateRep reply;
                         if (request.ParseFromString(frame.body)) reply.set_verifyuid(request.verifyuid());
                         // An id other than 7020001 is sent back with the error set. A request
                         // without an id falls here too, since protobuf reads an unset number as
                         // 0.
                         if (request.verifyuid() != kPlayBattleVerifyUid) reply.set_err(gamepb::BattleUidNotFind);
                         return PgsFrames({&reply});
                       });
}

PlayGameServer::~PlayGameServer() {
  // The order matters: the watcher pushes through mServer, so it is told to stop and joined before
  // the server is stopped. Stop is called here in the body, while the late queue and the other
  // members used by the handlers still exist.
  mStop = true;
  if (mWatcher.joinable()) mWatcher.join();
  mServer->Stop();
}

int32_t PlayGameServer::Port() const { return mServer->Port(); }

bool PlayGameServer::DropConnection() { return mServer->Fin(); }

void PlayGameServer::Watch() {
  int32_t pushedUpTo = 0;  // connections whose entry got its fresh token
  while (!mStop) {
    const int32_t connections = mServer->ConnectionCount();
    // With no connection yet, 0 > 0 is false and Received isn't asked for index -1. After the
    // first entry pushedUpTo is 1, so nothing more is pushed until the count reaches 2, when index
    // 1, the newest connection, is searched for its own entry request.
    if (connections > pushedUpTo && PgsHas(mServer->Received(connections - 1), "gamepb.EnterQXGameReq")) {
      // The entry's answer has gone out: the reader writes it before it
      // files the request. The fresh token follows it.
      gamepb::TokenUpdateS2C push;
      push.set_token(LoginRoadDemo::kPushedToken);
      mServer->Push(push);
      pushedUpTo = connections;
      // Counted after the push, so whoever sees the new number in Entries knows the token has
      // already been handed to the server.
      ++mEntries;
    }
    // Runs on each turn, whether or not an entry came, as late chat frames fall due independently
    // of entries.
    SendLate();
    std::this_thread::sleep_for(kPgsPoll);
  }
}

}  // namespace tolvane
