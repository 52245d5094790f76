// The network battle clients against a real loopback battle server: room
// entry, pings, kick notices, the proxy's one-time start and stop, the
// refused session type, and a whole battle mirrored over the wire.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "battle_play/halvo_battle_play.h"
#include "battle_play/testing/loopback_battle_server.h"
#include "battle_play/tests/kit/formations.h"
#include "battle_play/tests/kit/play_test_scene.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/system_messages.h"
#include "zone/messages/zone_events.h"
#include "zone/units/instance_unit.h"
#include "zone_client/battle/battle_client_direct.h"
#include "zone_client/battle/battle_client_proxy.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/unit/zone_unit.h"

namespace HalvoCommon {
namespace {

using CommonAIClient::BattleClient;
using CommonAIClient::BattleClientDirect;
using CommonAIClient::BattleClientProxy;
using CommonAIClient::BattleProxyNetSession;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Testing::LoopbackBattleServer;
using EditorTemplatesRef = Ref<CommonAI::Zone::ZoneEditor::EditorTemplates>;
using RoomService::Net::BsServer::EnterRoomRequestC2B;
using RoomService::Net::BsServer::KickedByServerNotifyB2C;

// Both sides pass this id to PlaySceneData, the battle in DamageBattle and the client's root in
// LoadScene, so the mirror enters the same scene the server's zone runs.
constexpr int32_t kClientSceneID = 9001;
const char* const kSessionDriver = "CommonNetWork.NetSession";

// Scenes by id from memory, so the client's mirror can enter the scene the
// server runs.
// The client's catalogue knows the units of the test formations.
class BattleClientTestRoot : public CommonAI::Zone::ZoneEditor::EditorTemplates {
 public:
  // Ids 1 to 4 are the ones DamageBattle puts in its formations. Server and client each have a
  // root of this class, so a template id in an event means the same unit on both sides; an id
  // outside the range would have no template here.
  BattleClientTestRoot() : EditorTemplates(Str(""), &CommonAI::Zone::TemplateManager::MessageCodec()) {
    for (int32_t id = 1; id <= 4; ++id)
      Templates().addUnit(CommonAI::Zone::testing::UnitBuilder(id).Name("unit").HP(100).Build());
  }
  Ref<CommonAI::Zone::ZoneEditor::SceneData> LoadScene(const Str&, bool, bool) override {
    return Testing::PlaySceneData(90, kClientSceneID);
  }
  using EditorTemplates::LoadScene;
};

// The Token here differs from the "player-token" that Connect hands the client, so the entry test
// can tell which of the two is sent.
Ref<BattleClient::PlayerWillConnectResponseB2R> RoomAnswer(const std::string& url, const char* driver = kSessionDriver) {
  auto room = New<BattleClient::PlayerWillConnectResponseB2R>();
  room->PlayerUUID = Str("player-7");
  room->Token = Str("room-token");
  room->Room = New<RoomService::Net::BsClient::RoomInfo>();
  room->Room->RoomID = Str("room-42");
  room->Room->NetDriverString = Str(driver);
  room->Room->ClientConnectString = Str(url);
  return room;
}

Ref<BattleClient::PlayerWillConnectRequestR2B> TestTokenOf() {
  auto token = New<BattleClient::PlayerWillConnectRequestR2B>();
  token->PlayerUUID = Str("player-7");
  return token;
}

// HP of every server unit at the end of the battle, by object id.
struct ServerHP {
  std::mutex lock;
  std::map<uint32_t, int64_t> hp;
  bool ended = false;  // the run left its frame loop
};

// Two units a side on the scripted test scene, stepped with full ticks;
// every unit loses some HP each frame, so the mirror has changes to follow.
// `pace` rests between frames, as a live server keeps its frame rate: a
// long battle run flat out can outrun a slow client (a sanitizer build),
// whose one update then drains a queue that never empties.
LoopbackBattleServer::BattleRun DamageBattle(EditorTemplatesRef root, ServerHP& out, int32_t frames = 40,
                                             std::chrono::milliseconds pace = std::chrono::milliseconds(0)) {
  // `root` is held by reference count but `out` by plain reference, so the caller's ServerHP has
  // to live until the battle thread has finished this run.
  return [root, &out, frames, pace](const LoopbackBattleServer::Attach& attach, const std::atomic<bool>& stop) {
    auto play = New<HalvoBattlePlay>(root, Testing::PlaySceneData(90, kClientSceneID), false, 120);
    // The zone is attached before the formations are set, so no event that adds a unit comes
    // before the server listens.
    attach(*play->Zone());
    auto home = New<CommonLang::List<Ref<Formation>>>();
    home->Add(Testing::Line({1, 2}));
    auto visit = New<CommonLang::List<Ref<Formation>>>();
    visit->Add(Testing::Line({3, 4}));
    play->OurFormation = home;
    play->EnemyFormation = visit;
    play->StartGenerateReport();
    auto* zone = play->Zone();
    for (int32_t f = 0; f < frames && !stop.load(); ++f) {
      int32_t i = 0;
      const auto units = zone->GetAllUnits();
      // The loss rotates through 0 to 3: in frame 0 four units lose 0, 1, 2 and 3, in frame 1 they
      // lose 1, 2, 3 and 0. With the list in steady order that is 6 HP per unit every four frames,
      // or 60 of the 100 HP over the default 40 frames.
      for (const auto& u : *units) u->CurrentHP(u->CurrentHP() - (f + i++) % 4);
      // The tick comes after the HP change, so the last frame's loss is also followed by an
      // update, and the table filled below holds no change that the zone had no tick to send.
      zone->Update(33);
      if (pace.count() > 0) std::this_thread::sleep_for(pace);
    }
    std::lock_guard<std::mutex> lock(out.lock);
    const auto units = zone->GetAllUnits();
    for (const auto& u : *units) out.hp[u->ID()] = u->CurrentHP();
    out.ended = true;
    play->Dispose();
  };
}

// Keeps the logger it makes for "BattleClient", to read its lines.
class BattleClientLogCapture : public CommonLang::LoggerFactory {
 public:
  // Every name gets a ListLogger, and the one asked for as "BattleClient" is also kept; a second
  // request for that name would replace it.
  Ref<CommonLang::Logger> CreateLogger(const Str& name) override {
    auto logger = New<CommonLang::ListLogger>(name);
    if (name.str() == "BattleClient") client = logger;
    return logger;
  }
  std::vector<std::string> Lines() {
    CommonLang::List<Str> lines;
    if (client != nullptr) client->PopLogs(lines);
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.str());
    return out;
  }
  Ref<CommonLang::ListLogger> client;
};

enum class ClientKind { Direct, Proxy };

const char* KindName(ClientKind kind) { return kind == ClientKind::Direct ? "direct" : "proxy"; }

// Fixture for one client and one server at a time. The recorders installed by Connect fill
// `events` and `messages`, and tests read these after stepping the client; Serve has to come
// before Connect, which takes the address from the running server.
class BattleClientTest : public ::testing::Test {
 protected:
  static LoopbackBattleServer::Framing FramingOf(ClientKind kind) {
    return kind == ClientKind::Direct ? LoopbackBattleServer::Framing::Session
                                      : LoopbackBattleServer::Framing::Proxy;
  }

  void Serve(ClientKind kind, LoopbackBattleServer::BattleRun run = nullptr) {
    server = std::make_unique<LoopbackBattleServer>(serverRoot->Templates(), std::move(run), FramingOf(kind));
  }

  // A client of `kind` for the running server; its callbacks are recorded.
  BattleClient& Connect(ClientKind kind) {
    auto room = RoomAnswer(server->Url());
    if (kind == ClientKind::Direct) {
      client = std::make_unique<BattleClientDirect>(clientRoot, nullptr, room, TestTokenOf(), Str("player-token"));
    } else {
      // The loopback server plays both parts here: its address is the proxy to dial and also the
      // battle server named in the room answer. The session is kept in the fixture because
      // TearDown closes it separately from the client.
      proxySession = BattleProxyNetSession::Create();
      client = std::make_unique<BattleClientProxy>(proxySession, Str(server->Url()), clientRoot, nullptr, room,
                                                   TestTokenOf(), Str("player-token"));
    }
    client->Connected.Add([this](BattleClient&) { Heard("connected"); });
    client->Disconnectd.Add([this](BattleClient&) { Heard("disconnected"); });
    client->HandleError.Add([this](BattleClient&, const std::exception_ptr&) { Heard("error"); });
    client->HandleMessage.Add([this](BattleClient&, const Ref<CommonLang::Object>& m) {
      Heard("message");
      messages.push_back(m);
    });
    return *client;
  }

  // Ends the previous client and server, forgets what they recorded, and
  // starts a client of `kind` against a new server.
  BattleClient& Restart(ClientKind kind, LoopbackBattleServer::BattleRun run = nullptr) {
    TearDown();
    // Cleared after the teardown, so anything the old client still reports while it is disposed is
    // not counted for the new one. `outsideUpdate` is kept, so a callback at the wrong time in an
    // earlier round still fails the test.
    events.clear();
    messages.clear();
    Serve(kind, std::move(run));
    BattleClient& started = Connect(kind);
    started.Start();
    return started;
  }

  void Heard(const char* what) {
    events.emplace_back(what);
    // A callback made from Start, from Dispose or on another thread finds the flag down or the
    // thread id different, and TearDown then fails the test.
    if (!inUpdate || std::this_thread::get_id() != testThread) outsideUpdate = true;
  }

  // `ms` is update time handed to the client, not time that really passes; the ping timer runs on
  // it.
  void Step(int32_t ms = 33) {
    inUpdate = true;
    client->BeginUpdate(ms);
    client->Update();
    inUpdate = false;
  }
  // Steps until `done` holds, for a few seconds at most.
  bool StepUntil(const std::function<bool()>& done, int32_t ms = 33) {
    // The limit is real time while the steps count update time: with the default 33 ms a step and
    // a rest of 1 ms, two seconds of update time pass in 61 steps. `done` is tested before the
    // clock, so a condition that already holds needs no step and one met by the last step still
    // counts.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Step(ms);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e == what ? 1 : 0;
    return n;
  }
  template <class T>
  int CountMessages() const {
    int n = 0;
    for (const auto& m : messages) n += dynamic_cast<const T*>(m.get()) != nullptr ? 1 : 0;
    return n;
  }

  void TearDown() override {
    // The client goes first, while its session and the server still exist; the server's destructor
    // then waits for its threads.
    if (client != nullptr) client->Dispose();
    client.reset();
    if (proxySession != nullptr) proxySession->Close();
    server.reset();
    EXPECT_FALSE(outsideUpdate) << "an owner callback ran outside Update";
  }

  // Declared before `server`, hence destroyed after it: the server's codec uses this catalogue for
  // as long as it lives.
  EditorTemplatesRef serverRoot = New<BattleClientTestRoot>();
  EditorTemplatesRef clientRoot = New<BattleClientTestRoot>();
  std::unique_ptr<LoopbackBattleServer> server;
  Ref<BattleProxyNetSession> proxySession;
  std::unique_ptr<BattleClient> client;
  std::vector<std::string> events;
  std::vector<Ref<CommonLang::Object>> messages;
  const std::thread::id testThread = std::this_thread::get_id();
  bool inUpdate = false;
  bool outsideUpdate = false;
};

TEST_F(BattleClientTest, EntersTheRoomWithTheRoomServersCredentials) {
  for (ClientKind kind : {ClientKind::Direct, ClientKind::Proxy}) {
    SCOPED_TRACE(KindName(kind));
    Restart(kind);
    // The callback on this side and the arrival on the server's thread can come in either order,
    // so both are awaited.
    ASSERT_TRUE(StepUntil([&] { return Count("connected") == 1 && !server->ReceivedOf<EnterRoomRequestC2B>().empty(); }));
    const auto enter = server->ReceivedOf<EnterRoomRequestC2B>().front();
    EXPECT_EQ(enter->RoomID.str(), "room-42");
    EXPECT_EQ(enter->PlayerUUID.str(), "player-7");
    EXPECT_EQ(enter->Token.str(), "player-token");
    EXPECT_EQ(client->PlayerUUID().str(), "player-7");
    EXPECT_TRUE(client->IsNet());
    // The answer arrives as an ordinary message.
    ASSERT_TRUE(StepUntil([&] { return CountMessages<RoomService::Net::BsServer::EnterRoomResponseB2C>() == 1; }));
    client->SendLeaveRoom();
    EXPECT_TRUE(server->WaitReceivedOf<RoomService::Net::BsServer::LeaveRoomRequestC2B>(1));
  }
}

TEST_F(BattleClientTest, TheServerGoingAwayIsHeardAsAnErrorThenADisconnect) {
  const auto previous = CommonLang::LoggerFactory::CurrentFactory();
  const auto capture = New<BattleClientLogCapture>();
  CommonLang::LoggerFactory::SetFactory(capture);
  Serve(ClientKind::Direct);
  Connect(ClientKind::Direct).Start();
  // The factory is global, so it is swapped just for the making and start of the client and put
  // back before any assertion can leave the test.
  CommonLang::LoggerFactory::SetFactory(previous);
  ASSERT_TRUE(StepUntil([&] { return Count("connected") == 1; }));
  server->Stop();
  ASSERT_TRUE(StepUntil([&] { return Count("disconnected") == 1; }));
  std::vector<std::string> heard;
  for (const auto& e : events)
    if (e != "message") heard.push_back(e);
  EXPECT_EQ(heard, (std::vector<std::string>{"connected", "error", "disconnected"}));
  const std::vector<std::string> lines = capture->Lines();
  ASSERT_EQ(lines.size(), 3u);
  const std::string session = client->Session()->ToString().str();
  EXPECT_EQ(lines[0], "sessionOpened : " + session);
  EXPECT_EQ(lines[1].rfind("onError : ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "sessionClosed : " + session);
}

TEST_F(BattleClientTest, PingsOnTheFirstUpdateThenEveryTwoSecondsOfUpdateTime) {
  Serve(ClientKind::Direct);
  Connect(ClientKind::Direct).Start();
  // Updates of 100 ms: the timer fires on updates 1, 21 and 41.
  const std::vector<std::pair<int, int>> table = {{1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}};
  // `done` carries over from row to row, so the rows run 1, 19, 1, 19 and 1 updates. With 100 ms a
  // step, 20 steps make the 2000 ms interval, which puts the second ping on update 21.
  int done = 0;
  for (const auto& [updates, pings] : table) {
    for (; done < updates; ++done) Step(100);
    EXPECT_EQ(client->PingCount(), pings) << "after " << updates << " updates";
  }
  EXPECT_TRUE(server->WaitReceivedOf<CommonAI::Zone::Ping>(3));
  ASSERT_TRUE(StepUntil([&] { return CountMessages<CommonAI::Zone::Pong>() == 3; }, 0));
  EXPECT_EQ(client->PingCount(), 3);  // steps of 0 ms never fire the timer
  // Measured by the layer's clock against the ping's stamp; the two clocks
  // may differ by a millisecond.
  EXPECT_LT(std::abs(client->CurrentPing()), 1000);
}

TEST_F(BattleClientTest, PingIntervalIsAtLeastOneSecondAndTheNewTimerFiresOnTheNextUpdate) {
  Serve(ClientKind::Direct);
  Connect(ClientKind::Direct).Start();
  EXPECT_EQ(client->PingIntervalMS(), 2000);
  // Values under 1000 are raised to 1000; the limit itself and larger ones stay. Rows two and
  // three set the interval already in force and still bring a ping, so the setter renews the timer
  // even when the value doesn't change.
  const std::vector<std::pair<int32_t, int32_t>> table = {{200, 1000}, {1000, 1000}, {0, 1000}, {3500, 3500}};
  for (const auto& [set, expected] : table) {
    // This step uses up a ping that is already due, such as the client's first one, so the count
    // taken next can only grow through the new timer.
    Step(100);
    const int32_t before = client->PingCount();
    client->PingIntervalMS(set);
    EXPECT_EQ(client->PingIntervalMS(), expected) << set;
    Step(100);
    EXPECT_EQ(client->PingCount(), before + 1) << set;
  }
}

TEST_F(BattleClientTest, AKickIsStoredAndDelivered) {
  for (ClientKind kind : {ClientKind::Direct, ClientKind::Proxy}) {
    SCOPED_TRACE(KindName(kind));
    Restart(kind);
    ASSERT_TRUE(StepUntil([&] { return !server->ReceivedOf<EnterRoomRequestC2B>().empty(); }));
    EXPECT_EQ(client->KickMessage(), nullptr);
    ASSERT_TRUE(server->SendKick(Str("server maintenance")));
    ASSERT_TRUE(StepUntil([&] { return CountMessages<KickedByServerNotifyB2C>() == 1; }));
    ASSERT_NE(client->KickMessage(), nullptr);
    EXPECT_EQ(client->KickMessage()->message.str(), "server maintenance");
  }
}

TEST_F(BattleClientTest, ProxyStartsAndStopsOnce) {
  Serve(ClientKind::Proxy);
  auto& proxy = static_cast<BattleClientProxy&>(Connect(ClientKind::Proxy));
  EXPECT_EQ(proxy.GetStatus(), BattleClientProxy::Status::OFF_LINE);
  proxy.Start();
  // The repeated call must not bring a second ConnectToProxy or a second room entry, which the
  // counts below would show.
  proxy.Start();
  EXPECT_EQ(proxy.GetStatus(), BattleClientProxy::Status::ON_LINE);
  ASSERT_TRUE(StepUntil([&] { return !server->ReceivedOf<EnterRoomRequestC2B>().empty(); }));
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_TRUE(server->WaitReceivedOf<CommonAI::Zone::Ping>(1));
  const auto connects = server->ReceivedOf<CommonAI::Zone::ConnectToProxy>();
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects.front()->ConnectString.str(), server->Url());
  EXPECT_EQ(server->ReceivedOf<EnterRoomRequestC2B>().size(), 1u);
  EXPECT_EQ(Count("connected"), 1);

  proxy.Stop();
  proxy.Stop();
  // Callbacks are expected inside Update alone, so the disconnect needs one more step to be heard.
  Step();
  EXPECT_EQ(proxy.GetStatus(), BattleClientProxy::Status::OFF_LINE);
  EXPECT_EQ(Count("disconnected"), 1);
}

TEST_F(BattleClientTest, TheProxysDisconnectStopsTheClient) {
  Serve(ClientKind::Proxy);
  auto& proxy = static_cast<BattleClientProxy&>(Connect(ClientKind::Proxy));
  proxy.Start();
  ASSERT_TRUE(StepUntil([&] { return CountMessages<RoomService::Net::BsServer::EnterRoomResponseB2C>() == 1; }));
  ASSERT_TRUE(server->Send(New<CommonAI::Zone::DisconnectFromProxy>()));
  ASSERT_TRUE(StepUntil([&] { return Count("disconnected") == 1; }));
  EXPECT_EQ(proxy.GetStatus(), BattleClientProxy::Status::OFF_LINE);
  // The client uses this message itself and doesn't pass it to its owner.
  EXPECT_EQ(CountMessages<CommonAI::Zone::DisconnectFromProxy>(), 0);
}

TEST_F(BattleClientTest, ASessionTypeOutsideTheTableIsRefused) {
  // An unknown name, an empty one, the name of a message type and the right name with a trailing
  // space: the name has to match exactly, and the error repeats it unchanged.
  for (const char* driver : {"No.Such.Session", "", "CommonAI.Zone.Ping", "CommonNetWork.NetSession "}) {
    try {
      BattleClientDirect c(clientRoot, nullptr, RoomAnswer("127.0.0.1:1", driver), TestTokenOf(), Str("t"));
      ADD_FAILURE() << "accepted \"" << driver << "\"";
    } catch (const CommonLang::Exception& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Invalid NetDriver : ") + driver);
    }
  }
}

TEST_F(BattleClientTest, TheServerStopsPromptlyInTheMiddleOfABattle) {
  ServerHP serverHP;
  // 2^30 frames with a rest of at least 2 ms each would take over 24 days, so within the test the
  // stop flag is the way out.
  Serve(ClientKind::Direct, DamageBattle(serverRoot, serverHP, 1 << 30, std::chrono::milliseconds(2)));
  Connect(ClientKind::Direct).Start();
  ASSERT_TRUE(StepUntil([&] { return server->BattleEvents() > 100; }));
  const auto start = std::chrono::steady_clock::now();
  // The destructor waits for the battle thread, so after this line `serverHP` has no writer left.
  server.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The run ended through its stop flag, not by running out of frames (its
  // units may all have died by then, so the HP table can be empty).
  std::lock_guard<std::mutex> lock(serverHP.lock);
  EXPECT_TRUE(serverHP.ended);
}

TEST_F(BattleClientTest, EveryMirroredUnitEndsWithItsServerUnitsHP) {
  for (ClientKind kind : {ClientKind::Direct, ClientKind::Proxy}) {
    SCOPED_TRACE(KindName(kind));
    ServerHP serverHP;
    Restart(kind, DamageBattle(serverRoot, serverHP));
    // Each unit the owner hears of is in the mirror already.
    int unitsMissing = 0;
    client->HandleMessage.Add([&](BattleClient& c, const Ref<CommonLang::Object>& m) {
      if (auto* add = dynamic_cast<CommonAI::Zone::AddUnitEvent*>(m.get()))
        if (c.Layer()->GetUnit(add->unit_id()) == nullptr) ++unitsMissing;
    });
    auto zoneEvents = [&] {
      int64_t n = 0;
      // Pong is left out: it answers a ping and isn't among the zone events that BattleEvents
      // counts.
      for (const auto& m : messages)
        n += dynamic_cast<CommonAI::Zone::Event*>(m.get()) != nullptr &&
                     dynamic_cast<CommonAI::Zone::Pong*>(m.get()) == nullptr
                 ? 1
                 : 0;
      return n;
    };
    // A zero wait just polls, so the client goes on stepping and draining its queue while the
    // battle runs.
    ASSERT_TRUE(StepUntil([&] { return server->WaitBattleOver(std::chrono::milliseconds(0)); }));
    ASSERT_EQ(server->BattleError(), "");
    ASSERT_GT(server->BattleEvents(), 0);
    // BattleEvents is final once the battle is over. Compared any earlier, the two counts could
    // agree halfway through and the HP check would read an unfinished mirror.
    ASSERT_TRUE(StepUntil([&] { return zoneEvents() == server->BattleEvents(); }));
    Step();

    const auto units = client->Layer()->Units();
    std::lock_guard<std::mutex> lock(serverHP.lock);
    ASSERT_EQ(units.size(), serverHP.hp.size());
    for (CommonAIClient::ZoneUnit* unit : units) {
      ASSERT_EQ(serverHP.hp.count(unit->ObjectID()), 1u) << unit->ObjectID();
      EXPECT_EQ(unit->HP(), serverHP.hp[unit->ObjectID()]) << unit->ObjectID();
      // Guards against a match where neither side ever changed.
      EXPECT_LT(unit->HP(), 100) << unit->ObjectID();
    }
    EXPECT_EQ(unitsMissing, 0);
    EXPECT_GT(client->RecvPackages(), server->BattleEvents());
    EXPECT_GE(client->SendPackages(), 2);  // the entry and a ping at least
  }
}

}  // namespace
}  // namespace HalvoCommon
