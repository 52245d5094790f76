// The player data centre: the enter-game load's progress, the reload after
// a reconnect, what a reset keeps, the per-frame update functions, the
// questions about the player and the loading tips.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/account_components.h"
#include "account/data_main.h"
#include "account/data_main_port_adapter.h"
#include "account/game_guide_data.h"
#include "account/player_data.h"
#include "account/ports/chat_login_port.h"
#include "account/ports/player_mails_port.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/frame_components.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

// One frame of 1/32 s; a single step of the runtime runs each update function at most once.
constexpr float kDataMainFrame = 1.0f / 32;

// Mails that write their calls into the list of the port that made them, so creation and later
// calls appear in one order. The pointer does not own the list, so the port has to outlive its
// mails.
struct DmTestMails final : IPlayerMails {
  std::vector<std::string>* calls;
  explicit DmTestMails(std::vector<std::string>* log) : calls(log) {}
  void Reset() override { calls->push_back("Reset"); }
  void InitMails() override { calls->push_back("InitMails"); }
  void Release() override { calls->push_back("Release"); }
};

// One object plays both ports. The login flag can be switched during a test to hold the reload
// back and let it go on.
struct DmTestPorts final : IPlayerMailsPort, IChatLoginPort {
  std::vector<std::string> calls;
  bool login = true;
  std::shared_ptr<IPlayerMails> CreatePlayerMails() override {
    calls.push_back("Create");
    return std::make_shared<DmTestMails>(&calls);
  }
  bool IsLogin() override { return login; }
};

// Returns a record that can still be changed, which the tests need to see a write through one
// holder appear in the other.
DataMain::BaseInfo DmTestInfo(int64_t userId, int64_t unionId, int32_t homeLevel) {
  auto info = std::make_shared<gamepb::PersonalBaseInfo>();
  info->set_userid(userId);
  info->set_unionid(unionId);
  info->set_homelevel(homeLevel);
  return info;
}

// Looks for the text anywhere in a line, so prefixes added by the logger do not matter.
bool DmTestLogged(const Platform::Engine::LogCapture& logs, const std::string& text) {
  for (const std::string& line : logs.Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A plain function cannot capture, so its counter is global; each test that uses it sets it to 0
// first.
int32_t gDmTestCalls = 0;
bool DmTestCountOnce() {
  ++gDmTestCalls;
  return false;
}

// Runs a DataMain component on a real runtime, with the two script counts replaced by the members
// total and done. Tests drive the load by calling LoadUpdate or ReLoadData themselves and change
// the counts between calls. Nearly everything DataMain holds is static, so the destructor has to
// undo it for the next test.
class DataMainTest : public ::testing::Test {
 protected:
  DataMainTest() {
    RegisterFrameComponents(runtime.Registry());
    RegisterAccountComponents(runtime.Registry());
    app = runtime.CreateObject("App");
    main = app->AddComponent<DataMain>().Get();
    Fun::NoticeLv = 1;
    // The hooks read the members at every call, so a test can change the counts in the middle of a
    // load. They capture this and must be cleared before the fixture goes away.
    DataMain::FuncLuaDataTotalLoadCount = [this] { return total; };
    DataMain::FuncLuaDataLoadProgress = [this] { return done; };
  }
  // Runs while all members are still alive. The component goes later, with the runtime, and resets
  // the data as it does so; by then the mails have to be gone, because they log into the port
  // object, which is destroyed before the runtime.
  ~DataMainTest() override {
    Fun::NoticeLv = 4;
    DataMain::FuncLuaDataTotalLoadCount = nullptr;
    DataMain::FuncLuaDataLoadProgress = nullptr;
    DataMain::FuncLuaClearLoad = nullptr;
    ConfigToolsHooks::GetLanguageValue = nullptr;
    PlayerMailsPort::Reset();
    ChatLoginPort::Reset();
    DataMain::userID = 0;
    DataMain::userInfo = nullptr;
    DataMain::lastUserInfo = nullptr;
    DataMain::guideData = nullptr;
    DataMain::playerMails = nullptr;
    DataMain::playerData = nullptr;
    ConfigMain::constant = nullptr;
  }

  // Loads up to step 2 (three calls).
  void ToScriptStep() {
    // The first call ends in step 1, the second stays there and the third moves on to step 2. The
    // assertion leaves only this helper, not the test that called it.
    for (int i = 0; i < 3; ++i) main->LoadUpdate();
    ASSERT_EQ(main->CurrentLoadStep(), 2);
  }
  void InstallPorts() {
    // Both holders share ownership of the one object, each through its own interface.
    PlayerMailsPort::Install(std::shared_ptr<IPlayerMailsPort>(ports, ports.get()));
    ChatLoginPort::Install(std::shared_ptr<IChatLoginPort>(ports, ports.get()));
  }

  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  DataMain* main = nullptr;
  int32_t total = 0;
  int32_t done = 0;
  std::shared_ptr<DmTestPorts> ports = std::make_shared<DmTestPorts>();
};

// Follows a load call by call. The progress goes 15, 30, and stays at 30 while the third call only
// changes the step; from then on the script counts decide. The callback is told 3 and 4 alone, so
// the first three calls do not reach it.
TEST_F(DataMainTest, EnterGameLoadReportsFifteenThirtyThenTheScriptShare) {
  Platform::Engine::LogCapture logs;
  total = 4;
  std::vector<int32_t> told;
  const auto loadStep = [&](int32_t index) { told.push_back(index); };
  struct Call {
    int32_t done;
    int32_t progress;
    int32_t step;
    bool finished;
  };
  const Call calls[] = {
      {0, 15, 1, false}, {0, 30, 1, false}, {0, 30, 2, false}, {3, 81, 2, false}, {4, 100, 2, true},
  };
  for (const Call& c : calls) {
    done = c.done;
    main->LoadUpdate(loadStep);
    EXPECT_EQ(main->Progress(), c.progress) << "loaded " << c.done;
    EXPECT_EQ(main->CurrentLoadStep(), c.step) << "loaded " << c.done;
    EXPECT_EQ(main->IsFinished(), c.finished) << "loaded " << c.done;
  }
  EXPECT_EQ(told, (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(main->TotalRequestCount(), 0);
  EXPECT_FALSE(main->RequestModelList().has_value()) << "the pending list lives only in step 1";
  for (const char* line : {"DataMain  loadAllNotRequestData", "GameReLoading  LoadAllRequestData  ",
                           "GameReLoading  LoadAllRequestData Finish"})
    EXPECT_TRUE(DmTestLogged(logs, line)) << line;
}

// The ratio covers the stretch from 30 to 99: 1 of 3 gives 30 + 23 = 53, and 99 of 100 gives
// 98.31, cut to 98. The value 100 comes only when loaded reaches or passes the total. A total of 0
// or less counts as not known yet, so the load neither finishes nor calls back.
TEST_F(DataMainTest, ScriptStepFollowsLoadedOverTotalInSinglePrecision) {
  struct Case {
    int32_t done;
    int32_t total;
    int32_t progress;
    bool finished;
    bool tellsLoaded;  // each call hands the loaded count to the callback
  };
  const Case cases[] = {
      {1, 3, 53, false, true},  {99, 100, 98, false, true}, {0, 5, 30, false, true},
      {5, 5, 100, true, true},  {7, 5, 100, true, true},  // more loaded than listed finishes too
      {0, 0, 30, false, false}, {3, -1, 30, false, false},  // no total: the step waits
  };
  for (const Case& c : cases) {
    // Each case needs a new component, because no reset clears the finished flag of the last one.
    main = app->AddComponent<DataMain>().Get();
    // With no total the script share cannot start, so the counts of the last case have no part in
    // the way up to step 2.
    total = 0;
    ToScriptStep();
    total = c.total;
    done = c.done;
    std::vector<int32_t> told;
    for (int i = 0; i < 3; ++i) main->LoadUpdate([&](int32_t index) { told.push_back(index); });
    EXPECT_EQ(main->Progress(), c.progress) << c.done << " of " << c.total;
    EXPECT_EQ(main->IsFinished(), c.finished) << c.done << " of " << c.total;
    EXPECT_EQ(main->CurrentLoadStep(), 2);
    // The vector holds the loaded count three times, once for each call, or is empty. Calls after
    // the finish still report.
    EXPECT_EQ(told, std::vector<int32_t>(c.tellsLoaded ? 3 : 0, c.done)) << c.done << " of " << c.total;
  }
}

// IsFinished stays true after both resets and even while a new load stands at 15. Code that
// follows a second load has to go by the progress or by the result of ReLoadData.
TEST_F(DataMainTest, ResetsNeverClearFinishedAndGoBackToStepZero) {
  total = 1;
  done = 1;
  ToScriptStep();
  main->LoadUpdate();
  ASSERT_TRUE(main->IsFinished());
  main->ResetLoadProgress();
  EXPECT_EQ(main->Progress(), 0);
  EXPECT_EQ(main->CurrentLoadStep(), 0);
  main->ResetAllData();
  EXPECT_TRUE(main->IsFinished());
  main->LoadUpdate();
  EXPECT_EQ(main->Progress(), 15);
}

// Takes a reload through its three steps: reset, wait for the chat login, then the script share.
// ReLoadData is meant to be called again and again and answers true only when the last step is
// done.
TEST_F(DataMainTest, ReloadResetsWaitsForChatLoginThenFinishesAtHundred) {
  InstallPorts();
  auto* bus = app->AddComponent<GameEventManager>().Get();
  int32_t resets = 0;
  GameEventManager::RegistEvent("ResetGameData", "test", [&](const std::string&, const auto&) { ++resets; });
  int32_t clears = 0;
  DataMain::FuncLuaClearLoad = [&] { ++clears; };
  DataMain::CreatePlayerData();
  // Brings the load to 15 and step 1, so that the fall back to 0 can be seen.
  main->LoadUpdate();
  ports->login = false;
  total = 2;
  done = 1;

  // The first call does the resetting: it clears the script side, drops the player data and raises
  // the event. The listener is checked after DispatchEvents, which delivers what has been raised.
  EXPECT_FALSE(main->ReLoadData(nullptr));
  bus->DispatchEvents();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(DataMain::playerData, nullptr);
  EXPECT_EQ(main->Progress(), 0);
  EXPECT_EQ(main->CurrentLoadStep(), 1);
  EXPECT_EQ(main->ReloadStep(), 1);

  for (int i = 0; i < 3; ++i) EXPECT_FALSE(main->ReLoadData(nullptr));
  EXPECT_EQ(main->ReloadStep(), 1) << "waits while the chat client is out";
  // The mails are not even created while the login is missing, however often the reload is called.
  EXPECT_TRUE(ports->calls.empty());

  ports->login = true;
  // With the login back, one call makes new player data, creates and loads the mails and moves to
  // step 2. The script counts are first used by the call after it.
  EXPECT_FALSE(main->ReLoadData(nullptr));
  EXPECT_EQ(main->ReloadStep(), 2);
  EXPECT_NE(DataMain::playerData, nullptr);
  EXPECT_EQ(ports->calls, (std::vector<std::string>{"Create", "Reset", "InitMails"}));

  std::vector<int32_t> told;
  EXPECT_FALSE(main->ReLoadData(nullptr, [&](int32_t index) { told.push_back(index); }));
  // 1 of 2 gives 30 + 34.5, cut to 64.
  EXPECT_EQ(main->Progress(), 64);
  done = 2;
  EXPECT_TRUE(main->ReLoadData(nullptr, [&](int32_t index) { told.push_back(index); }));
  EXPECT_EQ(main->Progress(), 100);
  EXPECT_EQ(told, (std::vector<int32_t>{1, 2}));
  bus->DispatchEvents();
  EXPECT_EQ(resets, 1) << "raised at step 0 only";
}

// A reset separates what belongs to the player, which stays, from what a load brings in, which
// goes. The user id, both info holders and the guide data survive; the player data and the pending
// request list do not.
TEST_F(DataMainTest, ResetAllDataKeepsThePlayerAndGuideAndReleasesTheMails) {
  InstallPorts();
  Platform::Engine::LogCapture logs;
  DataMain::SetUserData(DmTestInfo(42, 7, 3));
  DataMain::SetGameGuideStep(std::vector<uint64_t>{5});
  // Copies of the pointers, so the comparisons after the reset prove that the objects are the same
  // ones and not equal new ones.
  const auto info = DataMain::userInfo;
  const auto guide = DataMain::guideData;
  // Two calls stop in step 1, where the mails already exist and the request list is still pending,
  // so the reset has both to deal with.
  main->LoadUpdate();
  main->LoadUpdate();
  ASSERT_NE(DataMain::playerMails, nullptr);
  ASSERT_TRUE(main->RequestModelList().has_value());

  main->ResetAllData();
  EXPECT_EQ(DataMain::userID, 42);
  EXPECT_EQ(DataMain::userInfo, info);
  EXPECT_EQ(DataMain::lastUserInfo, info);
  EXPECT_EQ(DataMain::guideData, guide);
  EXPECT_EQ(guide->AllGuideStep()[0], 5u);
  EXPECT_EQ(DataMain::playerData, nullptr);
  EXPECT_FALSE(main->RequestModelList().has_value());
  EXPECT_EQ(main->Progress(), 0);
  EXPECT_EQ(main->CurrentLoadStep(), 0);
  EXPECT_TRUE(DmTestLogged(logs, "DataMain  ResetAllData"));

  // The kept model is loaded again, not made anew.
  main->LoadAllRequestData();
  // Create appears once in the whole list. The reset only releases the mails, and the next load
  // resets and initialises the same object.
  EXPECT_EQ(ports->calls,
            (std::vector<std::string>{"Create", "Reset", "InitMails", "Release", "Reset", "InitMails"}));
  EXPECT_TRUE(DmTestLogged(logs, "GameReLoading  LoadAllRequestData Finish"));
}

// Both the load and the reset have to cope with mails that were never made.
TEST_F(DataMainTest, WithoutAMailsPortThereAreNoMails) {
  main->LoadAllRequestData();
  main->ResetAllData();
  EXPECT_EQ(DataMain::playerMails, nullptr);
}

// Destroying the component clears the static Instance along with the player data, so later users
// find null instead of a dead pointer.
TEST_F(DataMainTest, DestroyingTheComponentResetsTheDataAndTheInstance) {
  EXPECT_EQ(DataMain::Instance, main);
  DataMain::CreatePlayerData();
  main->MapLoadFinished();
  EXPECT_TRUE(main->IsMapLoadFinished());
  runtime.DestroyImmediate(main);
  EXPECT_EQ(DataMain::Instance, nullptr);
  EXPECT_EQ(DataMain::playerData, nullptr);
}

// The order of the walk is what lets functions leave and join while it runs. Frame one runs C, B,
// A: B throws and is dropped after its error is logged, and A still gets its turn. D, added by C
// during that frame, waits for frame two, which runs D, C, A. D and A then answer true and leave,
// so frame three runs C alone.
TEST_F(DataMainTest, UpdateFunctionsRunNewestFirstAndLeaveWhenDoneOrFailing) {
  Platform::Engine::LogCapture logs;
  std::vector<std::string> runs;
  int32_t aCalls = 0;
  main->ReigstHandlerUpdateFunc([&] {
    runs.push_back("A");
    // False in the first frame and true in the second, so A is removed after exactly two runs.
    return ++aCalls == 2;  // done in its second frame
  });
  main->ReigstHandlerUpdateFunc([&]() -> bool {
    runs.push_back("B");
    throw std::runtime_error("B broke");
  });
  bool added = false;
  main->ReigstHandlerUpdateFunc([&] {
    runs.push_back("C");
    if (!added) {
      added = true;
      main->ReigstHandlerUpdateFunc([&] {
        runs.push_back("D");
        return true;
      });
    }
    return false;
  });
  EXPECT_EQ(main->UpdateFuncCount(), 3u);

  runtime.Step(kDataMainFrame);
  EXPECT_EQ(runs, (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_TRUE(DmTestLogged(logs, "B broke"));
  runs.clear();
  runtime.Step(kDataMainFrame);
  EXPECT_EQ(runs, (std::vector<std::string>{"D", "C", "A"}));
  runs.clear();
  runtime.Step(kDataMainFrame);
  EXPECT_EQ(runs, (std::vector<std::string>{"C"}));
  EXPECT_EQ(main->UpdateFuncCount(), 1u);
}

// A function pointer can be compared, so registering it again finds the entry already there, and
// the same pointer is enough to clear it. Two frames make two calls; the step after clearing adds
// none.
TEST_F(DataMainTest, APlainFunctionIsKeptOnceAndClearedByItself) {
  gDmTestCalls = 0;
  main->ReigstHandlerUpdateFunc(&DmTestCountOnce);
  main->ReigstHandlerUpdateFunc(&DmTestCountOnce);
  EXPECT_EQ(main->UpdateFuncCount(), 1u);
  runtime.Step(kDataMainFrame);
  runtime.Step(kDataMainFrame);
  EXPECT_EQ(gDmTestCalls, 2);
  main->ClearHandlerUpdateFunc(&DmTestCountOnce);
  EXPECT_EQ(main->UpdateFuncCount(), 0u);
  runtime.Step(kDataMainFrame);
  EXPECT_EQ(gDmTestCalls, 2);
}

// The clearing function is the newer one and runs first, so it takes the counter out before its
// turn in the very same frame. In the second frame there is nothing left to clear, and that does
// no harm. The one entry left is the clearing function itself.
TEST_F(DataMainTest, AFunctionClearedDuringTheWalkDoesNotRunAgain) {
  std::vector<std::string> runs;
  gDmTestCalls = 0;
  main->ReigstHandlerUpdateFunc(&DmTestCountOnce);
  main->ReigstHandlerUpdateFunc([&] {
    runs.push_back("clearer");
    main->ClearHandlerUpdateFunc(&DmTestCountOnce);
    return false;
  });
  runtime.Step(kDataMainFrame);
  runtime.Step(kDataMainFrame);
  EXPECT_EQ(gDmTestCalls, 0);
  EXPECT_EQ(runs.size(), 2u);
  EXPECT_EQ(main->UpdateFuncCount(), 1u);
}

// Asks first without any base info, where id and home level read 0 and no union is the player's,
// and then with it.
TEST_F(DataMainTest, QuestionsAboutThePlayer) {
  EXPECT_EQ(DataMain::PlayerID(), 0);
  EXPECT_EQ(DataMain::PlayerHomeLv(), 0);
  EXPECT_FALSE(DataMain::isMyUnion(0));
  EXPECT_FALSE(DataMain::isMyUnion(7));
  DataMain::SetPlayerHomeLv(9);
  EXPECT_EQ(DataMain::userInfo, nullptr) << "no base info, nothing to write";

  DataMain::SetUserData(DmTestInfo(42, 0, 3));
  EXPECT_FALSE(DataMain::isMyUnion(0)) << "union 0 is no union, even when the player's is 0";
  DataMain::SetUserData(DmTestInfo(42, 7, 3));
  EXPECT_NE(DataMain::playerData, nullptr);
  struct Case {
    int64_t user;
    int64_t unionId;
    bool my;
    bool myUnion;
    bool enemy;
  };
  // The player is 42 in union 7. User 5 is an enemy in union 8 and also without a union, since 0
  // matches nobody; in union 7 the same user is not. The player is never an enemy, even when union
  // 0 is passed.
  const Case cases[] = {
      {42, 0, true, false, false}, {5, 7, false, true, false}, {5, 8, false, false, true}, {5, 0, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataMain::isMy(c.user), c.my) << c.user;
    EXPECT_EQ(DataMain::isMyUnion(c.unionId), c.myUnion) << c.unionId;
    EXPECT_EQ(DataMain::isEnemy(c.user, c.unionId), c.enemy) << c.user << "/" << c.unionId;
  }
  EXPECT_EQ(DataMain::PlayerID(), 42);
  // The level is written into the shared record, so a holder that must keep the old value needs a
  // copy of its own.
  DataMain::SetPlayerHomeLv(9);
  EXPECT_EQ(DataMain::PlayerHomeLv(), 9);
  EXPECT_EQ(DataMain::lastUserInfo->homelevel(), 9) << "both holders see the one record";

  // After this call userInfo belongs to 77 while userID and lastUserInfo remain at 42, so
  // PlayerID(), which reads 77, and userID can differ.
  DataMain::ReSetUserData(DmTestInfo(77, 0, 1));
  EXPECT_EQ(DataMain::PlayerID(), 77);
  EXPECT_EQ(DataMain::userID, 42) << "ReSetUserData changes the info only";
  EXPECT_EQ(DataMain::lastUserInfo->userid(), 42);
}

// Both setters send a running load back to its start, and the full three calls are needed to reach
// step 2 again.
TEST_F(DataMainTest, SetUserDataPutsTheLoadBackAtStepZero) {
  ToScriptStep();
  DataMain::SetUserData(DmTestInfo(1, 0, 1));
  EXPECT_EQ(main->CurrentLoadStep(), 0);
  ToScriptStep();
  DataMain::ReSetUserData(DmTestInfo(1, 0, 1));
  EXPECT_EQ(main->CurrentLoadStep(), 0);
}

// Goes through the missing pieces in order, from the table to the list to its entries; each gives
// an empty tip instead of a failure.
TEST_F(DataMainTest, LoadingTipsAreEmptyWithoutWordsAndDrawnFromTheList) {
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("tip " + std::to_string(id)); };
  EXPECT_EQ(DataMain::GetLoadingTips(), "") << "no constant table";
  ConfigMain::constant = std::make_shared<ConstantConfig>();
  EXPECT_EQ(DataMain::GetLoadingTips(), "") << "no list";
  ConfigMain::constant->LoginRndWord = std::make_shared<CommonLang::List<int32_t>>();
  EXPECT_EQ(DataMain::GetLoadingTips(), "") << "an empty list";

  ConfigMain::constant->LoginRndWord->AddRange(std::vector<int32_t>{11, 12, 13});
  const auto draw = [] {
    // Seeding inside the helper makes both runs draw the same sequence. Thirty draws from three
    // tips would miss one about once in 60000 seeds, and with a fixed seed the outcome does not
    // change from run to run.
    Fun::SetRandomSeed(5);
    std::vector<std::string> tips;
    for (int i = 0; i < 30; ++i) tips.push_back(DataMain::GetLoadingTips());
    return tips;
  };
  const std::vector<std::string> tips = draw();
  EXPECT_EQ(draw(), tips) << "the seed fixes the draws";
  EXPECT_EQ(std::set<std::string>(tips.begin(), tips.end()), (std::set<std::string>{"tip 11", "tip 12", "tip 13"}));
}

// Callers that hold only the port get a usable answer at both ends: a wait time of 0 without the
// constant table and a finished reload without an instance.
TEST_F(DataMainTest, ThePortAdapterDrivesTheInstanceAndReadsTheConstants) {
  const std::shared_ptr<IDataMainPort> port = MakeDataMainPort();
  EXPECT_EQ(port->LoginRndWordWaitTime(), 0);
  ConfigMain::constant = std::make_shared<ConstantConfig>();
  ConfigMain::constant->LoginRndWordWaitTime = 2500;
  EXPECT_EQ(port->LoginRndWordWaitTime(), 2500);

  IDataMainPort::Reply handed;
  const auto rep = std::make_shared<const gamepb::EnterQXGameRep>();
  port->SetEnterGameRepToLua(rep);  // unset hook: nothing
  // The hook refers to the local variable and the fixture does not clear it, so the test removes
  // it itself further down.
  DataMain::SetEnterGameRepToLua = [&](DataMain::EnterGameRep r) { handed = std::move(r); };
  port->SetEnterGameRepToLua(rep);
  EXPECT_EQ(handed, rep);
  DataMain::SetEnterGameRepToLua = nullptr;

  total = 1;
  done = 1;
  // From step 0 one call only resets and moves on to step 1, although the counts already stand at
  // 1 of 1.
  port->SetReloadStep(0);
  EXPECT_FALSE(port->ReLoadData(rep, {}));
  EXPECT_EQ(main->ReloadStep(), 1);
  // Setting step 2 directly skips the login step, and with 1 of 1 loaded the next call finishes.
  port->SetReloadStep(2);
  EXPECT_TRUE(port->ReLoadData(rep, {}));

  // From here on main is a dead pointer; the port goes through the static Instance, finds null and
  // answers true, so a caller that repeats the call until it is done can stop.
  runtime.DestroyImmediate(main);
  EXPECT_TRUE(port->ReLoadData(rep, {})) << "no data centre, nothing to reload";
}

}  // namespace
