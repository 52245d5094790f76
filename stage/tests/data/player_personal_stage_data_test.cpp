// The personal stage data over a real loopback game server: the six-request
// load, held pushes and their replay, pushes before the load, the script
// layer's requests, the area fallback, the battle result push, the team
// choice, stage formations and the local venture state.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/client_battle_center.h"
#include "account/client_battle_info.h"
#include "account/client_battle_values.h"
#include "account/data_main.h"
#include "account/player_data.h"
#include "account/ports/personal_stage_port.h"
#include "account/reward_data.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "config/config_tools.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/ports/float_text_port.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/venture_box_building.pb.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/testing/venture_fixture.h"

namespace {

using NetTesting::LoopbackGameServer;
using StageTesting::VentureFixture;

// The stubbed enum lookup below answers this for one key and title and -1 for others, so finding
// it in FuncId shows that the right entry was asked for.
constexpr int32_t kPsdFuncId = 12;
// The stubbed error table maps kPsdError to this language id and other codes to 0, so a tip with
// 77 must have come through the table.
constexpr int32_t kPsdErrorLang = 77;
constexpr auto kPsdError = gamepb::Server_BattleServer_Unavailable;

// Stands in for the floating tips and keeps each one as a line of text, so that a test can compare
// language id, time and type at once. The tip's arguments are left out.
class PsdFloats final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str&, float time, const std::string& type) override {
    // Four characters of the time are kept: 0.25 prints as "0.250000" and becomes "0.25", and 1
    // becomes "1.00".
    shown.push_back(std::to_string(lang) + " " + std::to_string(time).substr(0, 4) + " " + type);
  }
  std::vector<std::string> shown;
};

// Looks for a part of a line, so the rest of the line may differ. It can be polled from StepUntil,
// since it reads the captured lines anew on each call.
bool PsdLogged(const Platform::Engine::LogCapture& logs, const std::string& part) {
  for (const auto& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Runs the stage data against a loopback server with the game's surroundings stubbed. What the
// data does outwards is written down as text in events, synced, panels and floats, and tests
// compare those lists whole, so an extra call fails them as surely as a missing one. Replies and
// bus events arrive over later frames; a test must step the world, through Load, Delivered or
// Settle, before it looks.
class StageDataTest : public ::testing::Test {
 public:  // the request table's rows reach in
  void SetUp() override {
    // The event manager is put in place before the RegistEvent calls further down, which hang the
    // recording handlers on it.
    world.runtime->CreateObject("Events")->AddComponent<GameEventManager>();
    ASSERT_TRUE(world.Connect());  // a new connection drops every handler: connect first
    FloatText::Install(floats);
    auto info = std::make_shared<gamepb::PersonalBaseInfo>();
    info->set_nickname("Ria");
    info->set_level(31);
    info->set_viplevel(4);
    DataMain::userID = 2002;
    DataMain::userInfo = info;
    DataMain::playerData = std::make_shared<PlayerData>();
    // Writes one entry per call, with "id:units " for each group; group 1 with two units gives
    // "1:2 ". The group pointers are kept as well, so a test can check identity and not just
    // content.
    DataMain::SyncTeamGroup = [this](const std::vector<DataMain::ArmyGroup>& groups) {
      std::string text;
      for (const auto& group : groups) text += std::to_string(group->id()) + ":" + std::to_string(group->units_size()) + " ";
      synced.push_back(text);
      syncedGroups = groups;
    };
    ConfigTools::GetEnumValue = [](CommonLang::Str key, CommonLang::Str title) {
      return key == CommonLang::Str("Function") && title == CommonLang::Str("F_PersonStage") ? kPsdFuncId : -1;
    };
    // A rule that is easy to trace: area 7 gives stage 71.
    ConfigTools::GetMaxPassStageID = [](int32_t area) { return area * 10 + 1; };
    // The view is derived from the uid so that expected values can be worked out by hand: uid 101
    // gives template 101 and MaxExp 303. Uids from 900 up have no view.
    ConfigTools::GetHeroUnitView = [](int64_t uid) -> CommonLang::Ref<HalvoCommon::HalvoUnitView> {
      if (uid >= 900) return nullptr;
      auto view = CommonLang::New<HalvoCommon::HalvoUnitView>();
      view->TemplateID = static_cast<int32_t>(uid);
      view->MaxExp = static_cast<int32_t>(uid * 3);
      return view;
    };
    ConfigTools::GetErrorCodeLanguage = [](int32_t code) { return code == kPsdError ? kPsdErrorLang : 0; };
    ConfigTools::ShowCommonRewardPanel = [this](PlayerPersonalStageData::RewardList rewards) {
      panels.push_back(Rewards(rewards));
    };
    // The bus events the tests look at, plus "Marker", which Settle raises for itself. An event
    // outside this list leaves no trace in `events`, so a test about a new one must add its key
    // here.
    for (const char* key : {"StageTeamLoadFinish", "OnSelectTeam", "StageQuickPatrolRefresh", "StageQuickPatrolUpdate",
                            "StageDinachenUpdate", "AdventureChestUpdate", "StageFateChoiceChange", "Marker"}) {
      GameEventManager::RegistEvent(key, "StageDataTest",
                                    [this](const std::string& k, const GameEventManager::EventArgs& args) {
                                      // Arguments follow the key as signed numbers, as in
                                      // "OnSelectTeam 5"; an event with null arguments is recorded
                                      // as its bare key.
                                      std::string text = k;
                                      if (args != nullptr)
                                        for (const auto& arg : *args) text += " " + std::to_string(arg.Signed());
                                      events.push_back(text);
                                    });
    }
    // Comes after Connect, which drops handlers registered earlier, and after the stubs, since
    // FuncId is expected to hold the stubbed number before a test has loaded anything.
    data = std::make_shared<PlayerPersonalStageData>(nullptr);
    DataMain::PlayerPersonalStageData = data;
  }

  // Lets go of both references to the data before its static state is reset. The config and team
  // hooks are cleared because two of them capture this fixture, which is destroyed right after.
  void TearDown() override {
    DataMain::PlayerPersonalStageData = nullptr;
    data.reset();
    PlayerPersonalStageData::ResetForTests();
    FloatText::Reset();
    DataMain::playerData = nullptr;
    DataMain::SyncTeamGroup = nullptr;
    DataMain::userID = 0;
    DataMain::userInfo = nullptr;
    ConfigTools::GetEnumValue = nullptr;
    ConfigTools::GetMaxPassStageID = nullptr;
    ConfigTools::GetHeroUnitView = nullptr;
    ConfigTools::GetErrorCodeLanguage = nullptr;
    ConfigTools::ShowCommonRewardPanel = nullptr;
  }

  // A null list reads "none" and an empty one gives an empty text, so the two stay distinct. Two
  // rewards read like "7x2 1x9 ", id before number, in list order.
  static std::string Rewards(const PlayerPersonalStageData::RewardList& rewards) {
    std::string text;
    if (rewards == nullptr) return "none";
    for (const auto& reward : *rewards) text += std::to_string(reward->ID) + "x" + std::to_string(reward->Num) + " ";
    return text;
  }

  // Runs the whole load chain against the fixture's replies.
  void Load() {
    fixture.InstallChain(world.loopback);
    // The count is compared with its value from before the request, so Load and similar waits also
    // work when an earlier load has already raised it.
    const int before = loaded;
    data->RequestVentureInfo([this] { ++loaded; });
    // The ASSERT macros return without a value, so they fit a void function like this one;
    // Delivered and Settle return bool instead and leave the assertion to the test.
    ASSERT_TRUE(world.StepUntil([&] { return loaded > before; }));
  }
  // Frames until the bus has delivered `key` (a "Marker" raised now shows
  // that every event raised before it was delivered).
  bool Delivered(const std::string& key) {
    // Looks for the whole recorded text, arguments included, and succeeds at once if the entry is
    // already there. The entry is left in the list.
    return world.StepUntil([&] {
      for (const auto& e : events)
        if (e == key) return true;
      return false;
    });
  }
  bool Settle() {
    GameEventManager::CallEvent("Marker", false, nullptr);
    const bool ok = Delivered("Marker");
    // Removing the marker keeps it out of the lists the tests compare, and makes the next Settle
    // wait for its own marker instead of finding this one.
    std::erase(events, std::string("Marker"));
    return ok;
  }
  template <class T>
  void Answer(const T& reply, const google::protobuf::Message& request) {
    // The request is needed for its id alone, so a default-built one will do. Tests call this
    // after InstallChain to put their own reply in place of the fixture's.
    world.loopback.OnRequest(LoopbackGameServer::IdOf(request), reply);
  }

  // Declared first and therefore destroyed last, after the members below it.
  FacadeTestWorld world;
  VentureFixture fixture = VentureFixture::LoadDefault();
  std::shared_ptr<PlayerPersonalStageData> data;
  std::shared_ptr<PsdFloats> floats = std::make_shared<PsdFloats>();
  std::vector<std::string> events;
  std::vector<std::string> synced;
  // Shared pointers to the groups of the latest sync; `synced` keeps the text of every sync.
  std::vector<DataMain::ArmyGroup> syncedGroups;
  std::vector<std::string> panels;
  // Filled by hooks that a test installs itself; SetUp connects nothing to it.
  std::vector<std::string> heard;
  // Counts completed loads, so a callback that runs twice shows up as 2.
  int loaded = 0;
};

// Follows one full load: the requests on the wire, the venture user put together from six replies,
// the patrol's values, the team sync and the event at the end. The expected numbers are those of
// the fixture file, so a change there must be matched here.
TEST_F(StageDataTest, TheLoadAsksTheSixRequestsInOrderAndAssemblesTheVentureUser) {
  EXPECT_EQ(PlayerPersonalStageData::FuncId, kPsdFuncId);
  EXPECT_EQ(data->StageInfo(), nullptr);
  Load();
  ASSERT_TRUE(Settle());

  // Names and ids are compared as one ordered list, so a swapped, repeated or extra request fails
  // as well as a wrong id.
  const std::vector<std::pair<std::string, uint32_t>> asked = {
      {"gamepb.VentureInfoReq", 10201},         {"gamepb.VentureAreaInfoReq", 10306},
      {"gamepb.VentureExploreCronInfoReq", 10308}, {"gamepb.VentureEventInfoReq", 10310},
      {"gamepb.VentureBuildingInfoReq", 10312}, {"gamepb.VentureBonfireInfoReq", 10317}};
  std::vector<std::pair<std::string, uint32_t>> sent;
  // Pings belong to the connection and may fall between the load's requests, so they are left out
  // of the comparison.
  for (const auto& frame : world.loopback.Received())
    if (frame.type != "gamepb.PingReq") sent.emplace_back(frame.type, frame.id);
  EXPECT_EQ(sent, asked);

  const gamepb::VentureUser& user = *data->StageInfo();
  const auto& info = fixture.Get<gamepb::VentureInfoRep>("VentureInfoRep").user();
  EXPECT_TRUE(data->IsLoadedVUser());
  EXPECT_FALSE(data->PassAllStage());
  EXPECT_EQ(user.groups_size(), 3);
  EXPECT_EQ(user.groups(0).units(1).herouid(), 102);
  // Comparing the serialized bytes covers the whole box record without naming its fields.
  EXPECT_EQ(user.boxinfo().SerializeAsString(), info.boxinfo().SerializeAsString());
  EXPECT_EQ(user.lamp().curlamp(), 3);
  EXPECT_EQ(user.summonmonstercount(), 4);
  EXPECT_EQ(user.items(0).id(), 6001);
  EXPECT_EQ(user.effectitemremainfreetimes(), 3);
  EXPECT_EQ(user.effectitemrefreshtime(), 1700000000);
  EXPECT_EQ(user.abyssbox().boxindex(0), 2);
  EXPECT_EQ(user.destinyinfo().destinyexpiretime(), 1700003600);
  EXPECT_EQ(user.passedareas_size(), 2);
  EXPECT_EQ(user.area().id(), 3);
  EXPECT_EQ(user.area().cronstageid(), 30);
  ASSERT_EQ(user.army_size(), 2);
  EXPECT_EQ(user.army(0).deploy().assistitemid(), 6001);
  EXPECT_EQ(user.cron().monster(0).id(), 31);
  EXPECT_EQ(user.events_size(), 2);
  EXPECT_EQ(user.eventmonster().monster(0).id(), 51);
  EXPECT_EQ(user.building().buildlist(0).buildinguid(), 6100);
  ASSERT_EQ(user.list_size(), 2);
  EXPECT_EQ(user.list(1).fireid(), 72);
  EXPECT_EQ(data->UserData()->groups_size(), 3);

  // The patrol's views.
  EXPECT_EQ(data->HangUpRewardGetTime(), 1000);
  EXPECT_EQ(data->HangUpRewardEndTime(), 5000);
  EXPECT_EQ(data->QuickPatrolFreeCount(), 1);
  EXPECT_EQ(data->QuickPatrolCostCount(), 2);
  EXPECT_EQ(data->QuickPatrolRefreshTime(), 7000);

  // The teams saw the venture user's own groups, once.
  EXPECT_EQ(synced, std::vector<std::string>{"1:2 2:1 3:0 "});
  ASSERT_EQ(syncedGroups.size(), 3u);
  // Compares addresses: the synced group is the venture user's own message, so a later change to
  // the user is visible through it.
  EXPECT_EQ(syncedGroups[1].get(), &user.groups(1));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(events, std::vector<std::string>{"StageTeamLoadFinish"});
  // Pushes are held until the replay.
  ASSERT_NE(data->LoadingCacheS2CList(), nullptr);
  EXPECT_TRUE(data->LoadingCacheS2CList()->empty());
}

// Each hook writes its kind and one field into `heard`, which shows both the order of the pushes
// and that each kind reached its own hook with its content intact.
TEST_F(StageDataTest, HeldPushesWaitAndReplayInArrivalOrderTheBuildingRewardIncluded) {
  data->OnVentureEpoch = [this](const auto& m) { heard.push_back("epoch " + std::to_string(m->areaid())); };
  data->OnBuildingRewardAuto = [this](const auto& m) {
    heard.push_back("build " + std::to_string(m->list(0).itemnum()));
  };
  data->OnVentureEvent = [this](const auto& m) { heard.push_back("event " + std::to_string(m->removeevents(0))); };
  data->OnVentureBattleRewards = [this](const auto& m) {
    heard.push_back("rewards " + std::to_string(m->battleuid()));
  };
  data->OnVentureBossSummonCount = [this](const auto& m) {
    heard.push_back("summon " + std::to_string(m->summonmonstercount()));
  };
  data->OnVentureLampUpdate = [this](const auto& m) { heard.push_back("lamp " + std::to_string(m->lamp().curlamp())); };
  Load();

  ASSERT_TRUE(fixture.PushHeld(world.loopback));
  gamepb::VentureLampUpdateS2C lamp;
  lamp.mutable_lamp()->set_curlamp(8);
  ASSERT_TRUE(world.loopback.Push(lamp));  // not a held kind: at once
  // The lamp push was sent last, so once it is heard the held ones before it have arrived too.
  // That makes the size check below meaningful without a further wait.
  ASSERT_TRUE(world.StepUntil([&] { return !heard.empty(); }));
  EXPECT_EQ(heard, std::vector<std::string>{"lamp 8"});
  EXPECT_EQ(data->LoadingCacheS2CList()->size(), fixture.HeldPushes().size());

  // No frame is stepped between this and the comparison, so the replay has to finish within the
  // StarCor call.
  CoroutineMgr::Instance()->StarCor("", data->TodoCacheS2C());
  EXPECT_EQ(heard, (std::vector<std::string>{"lamp 8", "epoch 3", "build 5", "event 41", "rewards 88", "summon 5"}));
  EXPECT_EQ(data->LoadingCacheS2CList(), nullptr);

  // No longer held: a push of a held kind applies at once.
  gamepb::VentureEpochS2C epoch;
  epoch.set_areaid(9);
  ASSERT_TRUE(world.loopback.Push(epoch));
  // Six entries stand in the list after the replay, and the new epoch makes the seventh.
  ASSERT_TRUE(world.StepUntil([&] { return heard.size() == 7; }));
  EXPECT_EQ(heard.back(), "epoch 9");
}

// Six pushes arrive while there is no venture user. Only the cron items and the lamp reach their
// hooks; epoch and summon count are dropped, not saved for later, and the timestamp and chest
// leave no user behind. The second half repeats the matter after a load, where battle rewards are
// held and a lamp still passes.
TEST_F(StageDataTest, PushesBeforeTheFirstReplyAreDroppedOrHandedOnByKind) {
  std::vector<std::string> kinds;
  data->OnVentureEpoch = [&](const auto&) { kinds.push_back("epoch"); };
  data->OnStageSummonReset = [&](const auto&) { kinds.push_back("summonReset"); };
  data->OnVentureCronItemRewards = [&](const auto&) { kinds.push_back("cronItems"); };
  data->OnVentureLampUpdate = [&](const auto&) { kinds.push_back("lamp"); };
  data->OnVentureBattleRewards = [&](const auto&) { kinds.push_back("rewards"); };

  gamepb::VentureCronTimestampS2C times;
  times.set_timestamp(1);
  gamepb::VentureAdventureBoxPointS2C chest;
  chest.mutable_boxinfo()->set_boxnum(9);
  // Holds plain pointers: two locals, one message owned by the fixture and three default
  // instances, which are static. All of them outlive the loop.
  const google::protobuf::Message* pushes[] = {
      fixture.HeldPushes()[0].get() /* epoch */, &gamepb::VentureSummonCountUpdateS2C::default_instance(),
      &times, &chest, &gamepb::VentureCronItemRewardsS2C::default_instance(),
      &gamepb::VentureLampUpdateS2C::default_instance()};
  for (const auto* push : pushes) ASSERT_TRUE(world.loopback.Push(*push));
  // The lamp is the last push and the second kind expected, so reaching two means that the four
  // before it have been dealt with. Settle then brings in bus events still on their way.
  ASSERT_TRUE(world.StepUntil([&] { return kinds.size() == 2; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(kinds, (std::vector<std::string>{"cronItems", "lamp"}));
  EXPECT_EQ(data->StageInfo(), nullptr);
  EXPECT_EQ(events, std::vector<std::string>{}) << "no chest event without a venture user";

  // After the info reply, a held kind waits for the replay.
  Load();
  // Index 3 is the battle rewards push, the fourth in the fixture's held list.
  ASSERT_TRUE(world.loopback.Push(*fixture.HeldPushes()[3]));  // battle rewards
  ASSERT_TRUE(world.loopback.Push(gamepb::VentureLampUpdateS2C::default_instance()));
  // Two kinds were recorded before the load, so the third entry must be this lamp. Had the rewards
  // been applied instead of held, they would have come third.
  ASSERT_TRUE(world.StepUntil([&] { return kinds.size() == 3; }));
  EXPECT_EQ(kinds.back(), "lamp");
  EXPECT_EQ(data->LoadingCacheS2CList()->size(), 1u);
}

// The old instance stays alive through the fixture and keeps its hook, so a count of zero for it
// shows that the newer instance took over the handlers, not that the old one was gone.
TEST_F(StageDataTest, ANewInstanceTakesThePushesOverOnce) {
  int first = 0;
  int second = 0;
  data->OnVentureLampUpdate = [&](const auto&) { ++first; };
  auto next = std::make_shared<PlayerPersonalStageData>(nullptr);
  next->OnVentureLampUpdate = [&](const auto&) { ++second; };
  DataMain::PlayerPersonalStageData = next;
  ASSERT_TRUE(world.loopback.Push(gamepb::VentureLampUpdateS2C::default_instance()));
  ASSERT_TRUE(world.StepUntil([&] { return second > 0; }));
  // A later push proves the first was dispatched whole.
  ASSERT_TRUE(world.loopback.Push(gamepb::VentureLampUpdateS2C::default_instance()));
  ASSERT_TRUE(world.StepUntil([&] { return second > 1; }));
  EXPECT_EQ(second, 2) << "registered twice, handled once";
  EXPECT_EQ(first, 0);
}

TEST_F(StageDataTest, NotHeldPushesUpdateThePatrolAndTheChest) {
  Load();
  ASSERT_TRUE(Settle());
  // Drops the load's own StageTeamLoadFinish, so the comparison at the end sees the events of the
  // pushes alone.
  events.clear();
  gamepb::VentureCronQuickPatrolS2C patrol;
  patrol.set_quickpatrolfreeusedcount(6);
  patrol.set_quickpatrolcostusedcount(7);
  patrol.set_quickpatrolnextfreshtime(8000);
  gamepb::VentureAdventureBoxPointS2C chest;
  chest.mutable_boxinfo()->set_boxlevel(4);
  gamepb::VentureCronTimestampS2C times;
  times.set_timestamp(3000);
  times.set_cronendtimemax(9000);
  for (const google::protobuf::Message* push : std::vector<const google::protobuf::Message*>{&patrol, &chest, &times})
    ASSERT_TRUE(world.loopback.Push(*push));
  // The timestamp push goes out last, so seeing its 3000 means that the patrol and chest pushes
  // were handled before it.
  ASSERT_TRUE(world.StepUntil([&] { return data->HangUpRewardGetTime() == 3000; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(data->QuickPatrolFreeCount(), 6);
  EXPECT_EQ(data->QuickPatrolCostCount(), 7);
  EXPECT_EQ(data->QuickPatrolRefreshTime(), 8000);
  EXPECT_EQ(data->HangUpRewardEndTime(), 9000);
  EXPECT_EQ(data->AdventureChestInfo()->boxlevel(), 4);
  // The push carried a box level and no number, so the number falls back to the protobuf default,
  // 0, instead of keeping the loaded value.
  EXPECT_EQ(data->AdventureChestInfo()->boxnum(), 0) << "the chest record is replaced whole";
  // The timestamp push changes the patrol's times without raising an event recorded here, hence
  // two entries for three pushes.
  EXPECT_EQ(events, (std::vector<std::string>{"StageQuickPatrolUpdate", "AdventureChestUpdate"}));
  EXPECT_TRUE(data->LoadingCacheS2CList()->empty()) << "these kinds are never held";
}

// Walks the script layer's requests through success and failure. The rows share one loaded data
// object and run in order, and some expect what an earlier row left behind, so moving, adding or
// removing a row can change what later ones see.
TEST_F(StageDataTest, ScriptRequestsApplyTheirRepliesOrShowTheirErrors) {
  Load();
  ASSERT_TRUE(Settle());
  // One row: script the server's answer, make the request, then compare the tip, the callback and
  // the event, and run the row's own check for the data.
  struct Case {
    const char* what;
    std::function<void(StageDataTest&)> answer;
    std::function<void(PlayerPersonalStageData&, std::function<void()>)> request;
    const char* tip;    // the floating tip expected; null: none
    bool called;        // the callback ran
    // May be null, as in most error rows, where the tip, the missing callback and the missing
    // event say enough.
    std::function<void(StageDataTest&)> check;  // success effects
    const char* event;  // the bus event raised; null: none
  };
  // The error tips are the error table's own (shown for 1 s).
  const std::string errorTip = std::to_string(kPsdErrorLang) + " 1.00 Warning";
  // Takes the reply by value and hands back the copy with the error set, so one helper serves each
  // reply type that has an err field.
  const auto err = [](auto rep) {
    rep.set_err(kPsdError);
    return rep;
  };
  const Case cases[] = {
      {"cron reward",
       [](StageDataTest& t) {
         gamepb::VentureCronRewardRep rep;
         rep.add_rewards()->set_id(5);
         rep.set_timestamp(2222);
         rep.set_cronendtimemax(9999);
         t.Answer(rep, gamepb::VentureCronRewardReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqVentureCronReward(cb); }, nullptr, true,
       [](StageDataTest& t) {
         EXPECT_EQ(t.data->HangUpRewardGetTime(), 2222);
         EXPECT_EQ(t.data->HangUpRewardEndTime(), 9999);
       },
       nullptr},
      {"cron reward without rewards",
       [](StageDataTest& t) {
         // A reply without rewards counts as refused: its own tip appears, the callback does not
         // run, and the timestamp 1 is not taken over. The time stays at the 2222 of the row
         // before.
         gamepb::VentureCronRewardRep rep;
         rep.set_timestamp(1);
         t.Answer(rep, gamepb::VentureCronRewardReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqVentureCronReward(cb); },
       "950110084 0.25 Warning", false, [](StageDataTest& t) { EXPECT_EQ(t.data->HangUpRewardGetTime(), 2222); },
       nullptr},
      {"cron reward error",
       [&](StageDataTest& t) { t.Answer(err(gamepb::VentureCronRewardRep()), gamepb::VentureCronRewardReq()); },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqVentureCronReward(cb); }, errorTip.c_str(),
       false, nullptr, nullptr},
      {"quick patrol",
       [](StageDataTest& t) {
         // The awards are given with key 7 before key 1; the expected panel text "7x2 1x9 " shows
         // that the server's order is kept, unsorted.
         gamepb::VentureCronQuickPatrolRep rep;
         rep.set_quickpatrolfreeusedcount(3);
         rep.set_quickpatrolcostusedcount(4);
         auto* award = rep.add_awardlist();
         award->set_key(7);
         award->set_value(2);
         award = rep.add_awardlist();
         award->set_key(1);
         award->set_value(9);
         t.Answer(rep, gamepb::VentureCronQuickPatrolReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqStageQuickPatrol(cb); }, nullptr, true,
       [](StageDataTest& t) {
         EXPECT_EQ(t.data->QuickPatrolFreeCount(), 3);
         EXPECT_EQ(t.data->QuickPatrolCostCount(), 4);
         EXPECT_EQ(t.panels, std::vector<std::string>{"7x2 1x9 "});
       },
       "StageQuickPatrolRefresh"},
      {"quick patrol error",
       [&](StageDataTest& t) {
         t.Answer(err(gamepb::VentureCronQuickPatrolRep()), gamepb::VentureCronQuickPatrolReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqStageQuickPatrol(cb); }, errorTip.c_str(),
       false, nullptr, nullptr},
      {"open chest",
       [](StageDataTest& t) {
         gamepb::VentureRevAdventureBoxRep rep;
         rep.set_num(6);
         rep.set_opencnt(3);
         auto* award = rep.add_awardlist();
         award->set_key(8);
         award->set_value(4);
         t.Answer(rep, gamepb::VentureRevAdventureBoxReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) {
         d.ReqOpenAdventureChest([cb](PlayerPersonalStageData::RewardList rewards) {
           // This callback is handed the rewards, so they are compared here, before the shared
           // callback counts the call.
           EXPECT_EQ(Rewards(rewards), "8x4 ");
           cb();
         });
       },
       nullptr, true,
       [](StageDataTest& t) {
         // Number and open count come from the reply, while level 1 is still the loaded one:
         // opening changes two fields of the chest and does not replace it.
         EXPECT_EQ(t.data->AdventureChestInfo()->boxnum(), 6);
         EXPECT_EQ(t.data->AdventureChestInfo()->opencnt(), 3);
         EXPECT_EQ(t.data->AdventureChestInfo()->boxlevel(), 1) << "the rest of the chest stays";
       },
       "StageDinachenUpdate"},
      {"open chest error",
       [&](StageDataTest& t) {
         t.Answer(err(gamepb::VentureRevAdventureBoxRep()), gamepb::VentureRevAdventureBoxReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) {
         d.ReqOpenAdventureChest([cb](PlayerPersonalStageData::RewardList) { cb(); });
       },
       errorTip.c_str(), false, nullptr, nullptr},
      {"chest level up",
       [](StageDataTest& t) {
         gamepb::VentureAdventureBoxLevelUpRep rep;
         rep.mutable_boxinfo()->set_boxlevel(5);
         t.Answer(rep, gamepb::VentureAdventureBoxLevelUpReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqUpAdventureChest(cb); }, nullptr, true,
       [](StageDataTest& t) {
         EXPECT_EQ(t.data->AdventureChestInfo()->boxlevel(), 5);
         // The open-chest row left 6 here. A level-up reply replaces the whole record, and since
         // it carries no number the count is back to 0.
         EXPECT_EQ(t.data->AdventureChestInfo()->boxnum(), 0);
       },
       nullptr},
      {"chest level up error",
       [&](StageDataTest& t) {
         t.Answer(err(gamepb::VentureAdventureBoxLevelUpRep()), gamepb::VentureAdventureBoxLevelUpReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqUpAdventureChest(cb); }, errorTip.c_str(),
       false, nullptr, nullptr},
      {"chest speed-up",
       [](StageDataTest& t) {
         gamepb::VentureAdventureBoxLevelSpeedUpRep rep;
         rep.mutable_boxinfo()->set_boxlevel(6);
         t.Answer(rep, gamepb::VentureAdventureBoxLevelSpeedUpReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqSpeedUpAdventureChest(9003, 2, cb); },
       nullptr, true,
       [](StageDataTest& t) {
         EXPECT_EQ(t.data->AdventureChestInfo()->boxlevel(), 6);
         gamepb::VentureAdventureBoxLevelSpeedUpReq sent;
         // The server keeps frames from earlier rows too, so they are filtered by type; with
         // several matches the last one would stay in `sent`.
         for (const auto& frame : t.world.loopback.Received()) {
           if (frame.type == "gamepb.VentureAdventureBoxLevelSpeedUpReq") {
             ASSERT_TRUE(sent.ParseFromString(frame.body));
           }
         }
         EXPECT_EQ(sent.itemid(), 9003);
         EXPECT_EQ(sent.itemnum(), 2);
       },
       nullptr},
      {"chest speed-up error",
       [&](StageDataTest& t) {
         t.Answer(err(gamepb::VentureAdventureBoxLevelSpeedUpRep()), gamepb::VentureAdventureBoxLevelSpeedUpReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqSpeedUpAdventureChest(1, 1, cb); },
       errorTip.c_str(), false, nullptr, nullptr},
      {"destiny choice",
       [](StageDataTest& t) {
         gamepb::VentureSelectDestinyTypeRep rep;
         rep.set_destinytype(2);
         rep.set_destinyexpiretime(123456);
         t.Answer(rep, gamepb::VentureSelectDestinyTypeReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqStageFateChoice(14, 2, cb); }, nullptr, true,
       [](StageDataTest& t) {
         // The reply carries destiny type and expiry, but no area. The 14 is therefore the area
         // passed to the request, applied once the server agreed.
         const gamepb::VentureUser& user = *t.data->StageInfo();
         EXPECT_EQ(user.area().id(), 14);
         // Stage 30 comes from the loaded area, so the area record is changed in place and not
         // built anew.
         EXPECT_EQ(user.area().cronstageid(), 30) << "only the id changes";
         EXPECT_EQ(user.destinyinfo().destinytype(), 2);
         EXPECT_EQ(user.destinyinfo().destinyexpiretime(), 123456);
         gamepb::VentureSelectDestinyTypeReq sent;
         for (const auto& frame : t.world.loopback.Received()) {
           if (frame.type == "gamepb.VentureSelectDestinyTypeReq") {
             ASSERT_TRUE(sent.ParseFromString(frame.body));
           }
         }
         EXPECT_EQ(sent.destinytype(), 2);
       },
       "StageFateChoiceChange"},
      {"destiny choice error",
       [&](StageDataTest& t) {
         t.Answer(err(gamepb::VentureSelectDestinyTypeRep()), gamepb::VentureSelectDestinyTypeReq());
       },
       [](PlayerPersonalStageData& d, std::function<void()> cb) { d.ReqStageFateChoice(99, 1, cb); },
       errorTip.c_str(), false,
       [](StageDataTest& t) { EXPECT_EQ(t.data->StageInfo()->area().id(), 14); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The recordings start empty for each row, while the stage data carries over.
    floats->shown.clear();
    events.clear();
    panels.clear();
    int calls = 0;
    // The answer is scripted before the request goes out, so the server has the row's reply ready
    // and does not use one from an earlier row.
    c.answer(*this);
    c.request(*data, [&calls] { ++calls; });
    // Either outcome ends the wait, so a row that shows a tip where a callback was expected fails
    // on the comparisons below and not on a timeout.
    ASSERT_TRUE(world.StepUntil([&] { return calls > 0 || !floats->shown.empty(); }));
    ASSERT_TRUE(Settle());
    // Checked after Settle, so a second callback arriving in the frames between would be counted
    // too.
    EXPECT_EQ(calls, c.called ? 1 : 0);
    EXPECT_EQ(floats->shown, c.tip != nullptr ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
    EXPECT_EQ(events, c.event != nullptr ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // A failed request must not open the reward panel. Rows that succeed compare the panel in
    // their own check if it matters.
    if (!c.called) {
      EXPECT_TRUE(panels.empty());
    }
    if (c.check) c.check(*this);
  }
}

// The passed areas 3, 7, 7, 5 with no current area give area 7 and, through the stubbed lookup,
// stage 7 * 10 + 1 = 71. A current area in the reply wins and keeps its own stage, here the
// default 0. PassAllStage follows from the reply having no current area, so it is true even with
// nothing passed, where no area is made up.
TEST_F(StageDataTest, AnAreaReplyWithoutACurrentAreaStandsOnTheHighestPassedArea) {
  struct Case {
    const char* what;
    std::vector<int32_t> passed;
    int32_t current;  // the reply's area; 0: none
    bool hasArea;
    int32_t areaId;
    int32_t cronStageId;
    bool passAll;
  } cases[] = {
      {"highest passed", {3, 7, 7, 5}, 0, true, 7, 71, true},
      {"current area given", {3, 7}, 9, true, 9, 0, false},
      {"nothing passed", {}, 0, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gamepb::VentureAreaInfoRep rep;
    for (const int32_t id : c.passed) rep.add_passedareas()->set_id(id);
    if (c.current != 0) rep.mutable_area()->set_id(c.current);
    // The order matters: the chain is installed first and its area reply is then replaced by the
    // row's. The other way round the fixture's area would come back.
    fixture.InstallChain(world.loopback);
    Answer(rep, gamepb::VentureAreaInfoReq());
    const int before = loaded;
    data->RequestVentureInfo([this] { ++loaded; });
    ASSERT_TRUE(world.StepUntil([&] { return loaded > before; }));
    const gamepb::VentureUser& user = *data->StageInfo();
    // The rows load into the same data object with 4, 2 and 0 passed areas; if a load added to the
    // last one, the second row would show 6.
    EXPECT_EQ(user.passedareas_size(), static_cast<int>(c.passed.size())) << "a new load starts from none";
    EXPECT_EQ(user.has_area(), c.hasArea);
    EXPECT_EQ(user.area().id(), c.areaId);
    EXPECT_EQ(user.area().cronstageid(), c.cronStageId);
    EXPECT_EQ(data->PassAllStage(), c.passAll);
  }
}

// Sends the same result twice, first with battle id 0 and then as the fixture has it. The first
// must leave the running battle and the script hook untouched; the second settles both.
TEST_F(StageDataTest, ABattleResultPushSettlesTheClientBattleUnlessItsBattleIdIsZero) {
  Fun::NoticeLv = 0;
  Platform::Engine::LogCapture logs;
  constexpr int64_t kKey = 6700501;
  constexpr int64_t kVerify = 500;
  auto info = std::make_shared<ClientBattleInfo>();
  info->battleValues = std::make_shared<PlayerStageClientBattleValue>();
  DataMain::ClientBattles->AppendRunningBattle(kKey, info);
  const auto record = DataMain::ClientBattles->GetRunningBattleByClientKey(PlayerStageClientBattleValue::Type, kKey);
  ASSERT_NE(record, nullptr);
  // Ties the running battle to the verify id 500, the number the log lines below show for the
  // fixture's push. The test expects the result to reach the record registered under kKey.
  DataMain::ClientBattles->UpdateBattleVerifyId(PlayerStageClientBattleValue::Type, kKey, kVerify);
  int results = 0;
  data->OnVentureBattleResult = [&](const auto& m) {
    EXPECT_EQ(m->battleuid(), 900);
    ++results;
  };

  // Before any load too: the result push needs no venture user.
  auto zero = fixture.Get<gamepb::VentureBattleResultS2C>("VentureBattleResultS2C");
  zero.set_battleuid(0);
  ASSERT_TRUE(world.loopback.Push(zero));
  // The ignored push raises no hook, so the log line is the sign that it was handled. Without this
  // wait the checks below could pass before it had arrived.
  ASSERT_TRUE(world.StepUntil([&] { return PsdLogged(logs, "Battle Finish S2C VerifyUid: 500  battleUid = 0"); }));
  EXPECT_EQ(results, 0);
  EXPECT_EQ(record->serverBattleId, 0);
  EXPECT_EQ(record->ResultType, BattleResultType::TypeNone);

  ASSERT_TRUE(world.loopback.Push(fixture.Get<gamepb::VentureBattleResultS2C>("VentureBattleResultS2C")));
  ASSERT_TRUE(world.StepUntil([&] { return results == 1; }));
  EXPECT_TRUE(PsdLogged(logs, "Battle Finish S2C VerifyUid: 500  battleUid = 900"));
  // The record fetched before the pushes is the one updated, so holders of the pointer see the
  // server's id and the win.
  EXPECT_EQ(record->serverBattleId, 900);
  EXPECT_EQ(record->ResultType, BattleResultType::TypeWin);
}

// Settling after each choice gives a repeated event time to show up. Team 0 is treated as a choice
// like the others and raises its own event.
TEST_F(StageDataTest, ChoosingTheSameTeamAgainRaisesOnSelectTeamOnce) {
  data->ChangeSelectedTeam(5);
  ASSERT_TRUE(Settle());
  data->ChangeSelectedTeam(5);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(events, std::vector<std::string>{"OnSelectTeam 5"});
  data->ChangeSelectedTeam(0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(events, (std::vector<std::string>{"OnSelectTeam 5", "OnSelectTeam 0"}));
  EXPECT_EQ(data->SelectedTeamID, 0);
}

TEST_F(StageDataTest, AStageTeamBecomesThePlayersFormationWithTheUnitsPower) {
  EXPECT_EQ(data->GetArmyFormation(1), nullptr) << "no venture user";
  Load();
  // Power is the sum of the units' MaxExp from the stub: team 1 gives 101 * 3 + 102 * 3 = 609.
  // Unit 102 stands first because its index is lower, not because of its place in the group. An id
  // of 2 to the power 32 plus 2 is cut to 32 bits and finds team 2, while the unknown team 9 gives
  // null.
  struct Case {
    int64_t team;
    bool found;
    int32_t power;
    std::vector<int32_t> templates;  // in formation order
  } cases[] = {
      {1, true, 101 * 3 + 102 * 3, {102, 101}},  // sorted by the units' index
      {2, true, 201 * 3, {201}},
      {3, true, 0, {}},
      {(int64_t{1} << 32) + 2, true, 201 * 3, {201}},  // group ids are 32-bit
      {9, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.team);
    const auto formation = data->GetArmyFormation(c.team);
    // Stops the test when presence is not as expected, so the lines below may use the formation
    // freely once the missing case is skipped.
    ASSERT_EQ(formation != nullptr, c.found);
    if (!c.found) continue;
    EXPECT_EQ(formation->RoleView->ID, 2002);
    EXPECT_EQ(formation->RoleView->Name, CommonLang::Str("Ria"));
    EXPECT_EQ(formation->RoleView->Level, 31);
    EXPECT_EQ(formation->RoleView->VIPLevel, 4);
    EXPECT_EQ(formation->RoleView->CombatPower, c.power);
    std::vector<int32_t> templates;
    // A team without units may have a null list or an empty one; both are read as no templates.
    if (formation->UnitList != nullptr)
      for (const auto& view : *formation->UnitList) templates.push_back(view->TemplateID);
    EXPECT_EQ(templates, c.templates);
  }
}

TEST_F(StageDataTest, ADeployedGroupReplacesTheUnitsOfItsStageGroup) {
  Load();
  gamepb::VentureArmyGroup group;
  // Groups are matched by id: 2 is the group at index 1 in the loaded user, which the checks below
  // look at.
  group.set_id(2);
  auto* unit = group.add_units();
  unit->set_herouid(301);
  unit->set_index(4);
  // The team data reaches the stage through its port.
  ASSERT_TRUE(PersonalStagePort::Get()->HasStageData());
  // Goes through the port, unlike the direct call further down, so this also shows that the port
  // leads to the current stage data.
  PersonalStagePort::Get()->ChangeArmyGroup(group);
  const gamepb::VentureUser& user = *data->StageInfo();
  // The group had one unit before, so a count of 1 together with the new hero id means replaced,
  // not appended.
  ASSERT_EQ(user.groups(1).units_size(), 1);
  EXPECT_EQ(user.groups(1).units(0).herouid(), 301);
  EXPECT_EQ(data->UserData()->groups(1).units(0).herouid(), 301);
  EXPECT_EQ(user.groups(0).units_size(), 2) << "other groups stay";
  // A group given back from the user itself keeps its units.
  data->ChangeArmyGroup(user.groups(0));
  EXPECT_EQ(user.groups(0).units_size(), 2);
  EXPECT_EQ(data->GetVentureUserArmy(12)->id(), 12);
  EXPECT_EQ(data->GetVentureUserArmy(13), nullptr);
}

// Ids are written by position: {8} over {1, 2} gives {8, 2}, so a shorter list leaves the tail as
// it was, and positions that do not exist yet are added.
TEST_F(StageDataTest, LocalPassedAreasFillOrOverwriteByIndex) {
  struct Case {
    const char* what;
    std::vector<int32_t> before;
    std::vector<int32_t> ids;
    std::vector<int32_t> after;
  } cases[] = {
      {"three on none", {}, {4, 5, 6}, {4, 5, 6}},
      {"one on two", {1, 2}, {8}, {8, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto user = PlayerPersonalStageData::CreateLocalVentureUser();
    for (const int32_t id : c.before) {
      auto* passed = user->add_passedareas();
      passed->set_id(id);
      // A mark derived from the old id. After 8 has replaced 1 the first entry must still carry
      // 11, which shows that the id alone was overwritten.
      passed->set_destinytype(id + 10);
    }
    data->SetLocalVentureUser(user);
    data->SetLocalPassedArea(c.ids);
    std::vector<int32_t> ids;
    for (const auto& passed : data->StageInfo()->passedareas()) ids.push_back(passed.id());
    EXPECT_EQ(ids, c.after);
    if (!c.before.empty()) {
      EXPECT_EQ(data->StageInfo()->passedareas(0).destinytype(), c.before[0] + 10);
    }
  }
}

// Builds a venture user without a server, by the same operations a script would use, and checks
// the result through the pointer given in.
TEST_F(StageDataTest, TheLocalVentureUserIsBuiltByTheScriptsOperations) {
  auto user = PlayerPersonalStageData::CreateLocalVentureUser();
  ASSERT_EQ(user->groups_size(), 3);
  for (int i = 0; i < 3; ++i) {
    // The local groups are numbered from 0, unlike the loaded ones, which start at 1; here id and
    // index agree.
    EXPECT_EQ(user->groups(i).id(), i);
    EXPECT_EQ(user->groups(i).units_size(), 0);
  }
  // Each call makes a new user, so changing one local state cannot reach another.
  EXPECT_NE(PlayerPersonalStageData::CreateLocalVentureUser(), user);
  data->SetLocalVentureUser(user);
  data->SetLocalVentureArea(6, 2, true, {1, 2});
  data->AppendLocalExploreVentureArmy(1, 17);
  gamepb::UnitInfo unit;
  unit.set_herouid(44);
  data->AppendLocalVentureArmyGroup(1, {unit, unit});
  // The data keeps the same object and does not copy it, so the edits made through `data` are
  // visible in `user` below.
  EXPECT_EQ(data->StageInfo(), user);
  EXPECT_EQ(user->area().id(), 6);
  // The second argument, 2, does not end up as the cron stage, which stays at its default.
  EXPECT_EQ(user->area().cronstageid(), 0);
  ASSERT_EQ(user->army_size(), 1);
  EXPECT_EQ(user->army(0).id(), 1);
  // The army is made with a deploy record present, which has_deploy tells apart from one that is
  // merely read as default.
  EXPECT_TRUE(user->army(0).has_deploy());
  EXPECT_EQ(user->groups(1).units_size(), 2);
  EXPECT_EQ(user->groups(0).units_size(), 0);

  // Clears the data's reference and its loaded state; the user itself lives on in the local
  // pointer.
  data->ResetStageInfo();
  EXPECT_EQ(data->StageInfo(), nullptr);
  EXPECT_FALSE(data->IsLoadedVUser());
}

}  // namespace
