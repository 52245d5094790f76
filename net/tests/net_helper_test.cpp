// The connection-state handling: the router table, the return to the
// login panel with its frame waits across recording neighbours, the
// enter-game errors, the kick, pause and resume, and NetError's walk.
// Frames are 1/32 s; the 0.2 s delayed steps land in the 7th frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_re_loading.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/net_neighbour_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "net/net_error.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;
using Platform::Engine::Runtime;

// 1/32 has an exact binary form, so summed frame times carry no rounding error and frame numbers
// can be asserted exactly. Six frames make 0.1875 s and seven make 0.21875 s, which is why a 0.2 s
// delay ends in the seventh. Changing this value shifts the expected frame numbers of the delayed
// steps.
constexpr float kNetHelperFrame = 1.0f / 32;

// One log shared by every recording neighbour: "<frame>:<what>", frames
// counted from the last Take.
struct NetHelperTrace {
  Runtime* runtime = nullptr;
  int64_t base = 0;
  std::vector<std::string> lines;
  void Add(const std::string& what) {
    lines.push_back(std::to_string(runtime->FrameCount() - base) + ":" + what);
  }
};

// Stands in for the game systems around the connection code. Calls leave a line in the shared
// trace and do no real work, except that the leave routines also take frames and ShowForm keeps
// its callback.
class NetHelperNeighbours final : public INetNeighbourPort {
 public:
  explicit NetHelperNeighbours(NetHelperTrace& trace) : t(trace) {}
  void StopAllAudio() override { t.Add("audio stop"); }
  void IMSDKCenterOuter() override { t.Add("im outer"); }
  void SetCurrentShowMapNone() override { t.Add("map none"); }
  // Records on both sides of its wait, so a caller that went on without awaiting it would show up
  // as lines out of order. The two frames here, against one for the home and guide maps, also show
  // in the later frame numbers.
  Routine StageMapOuterMap() override {
    t.Add("stage leave");
    co_await NextFrame{};
    co_await NextFrame{};
    t.Add("stage left");
  }
  Routine HomeMapOuterMap() override {
    t.Add("home leave");
    co_await NextFrame{};
    t.Add("home left");
  }
  bool HasGuideAllMap() const override { return guideMap; }
  Routine GuideAllMapOuterMap() override {
    t.Add("guide leave");
    co_await NextFrame{};
    t.Add("guide left");
  }
  void CloseAllUI(const std::vector<std::string>& excludeUIs, bool resetMainBottom) override {
    // Only the first excluded name is recorded, and at(0) throws on an empty list, so a caller has
    // to exclude at least one form.
    t.Add("close all but " + excludeUIs.at(0) + (resetMainBottom ? " reset" : ""));
  }
  void DestroyGuideAllUI() override { t.Add("guide ui"); }
  void DestroyGuideFinger() override { t.Add("guide finger"); }
  bool HasDataMain() const override { return dataMain; }
  void ResetAllData() override { t.Add("data reset"); }
  void CutscenesCloseImm() override { t.Add("cutscenes close"); }
  void SetUIPauseUpdate(bool pause) override { t.Add(pause ? "ui pause" : "ui resume"); }
  // The form does not open here. The callback is kept until a test calls Open, which lets the test
  // choose how many frames pass between the request and the opened panel.
  void ShowForm(const std::string& formKey, bool useMask,
                std::function<void(LuaScript*)> callback) override {
    t.Add("show " + formKey + (useMask ? " mask" : ""));
    opened.push_back(std::move(callback));
  }
  void ShowQueryGamepbError(int32_t errorCode) override {
    t.Add("query " + std::to_string(errorCode));
  }
  void SetEnterGameServerIsFull(bool full) override { t.Add(full ? "full" : "not full"); }

  // Opens the form asked for last.
  void Open() {
    // A fatal assertion leaves only this function; the calling test carries on after it.
    ASSERT_FALSE(opened.empty());
    // The callback is moved out and popped before it runs, so a callback that asks for another
    // form can push to the vector without disturbing the one being called. It receives a null
    // script, because no real form exists here.
    auto callback = std::move(opened.back());
    opened.pop_back();
    callback(nullptr);
  }

  // Both flags start true, so a return to login takes its longest path unless a test turns a step
  // off.
  bool guideMap = true;
  bool dataMain = true;
  std::vector<std::function<void(LuaScript*)>> opened;

 private:
  NetHelperTrace& t;
};

class NetHelperChat final : public IChatPort {
 public:
  explicit NetHelperChat(NetHelperTrace& trace) : t(trace) {}
  void CloseIMConnection() override { t.Add("im close"); }

 private:
  NetHelperTrace& t;
};

class NetHelperFloats final : public IFloatTextPort {
 public:
  explicit NetHelperFloats(NetHelperTrace& trace) : t(trace) {}
  void Show(int32_t lang, const CommonLang::Str& str, float time,
            const std::string& style) override {
    // to_string gives six decimals, so 3.0 becomes "3.000000" and the cut to three characters
    // leaves "3.0". The quotes around the text keep an empty string visible in the line.
    t.Add("float " + std::to_string(lang) + " '" + str.str() + "' " +
          std::to_string(time).substr(0, 3) + " " + style);
  }

 private:
  NetHelperTrace& t;
};

// A running engine with the dispatcher, the keyed routines, the
// application root and the connection facade, recording every neighbour.
class NetHelperTest : public ::testing::Test {
 protected:
  // The connection state lives in statics that outlast a test, so they are put back before
  // anything is built. The runtime must exist before the trace is used, and the component types
  // are registered before the root object adds them.
  void SetUp() override {
    Loom::ResetForTests();
    NetHelper::ResetForTests();
    ServerMain::ClientBlock = false;
    ServerMain::startKick = false;
    ServerMain::startPauseMS = 0;
    ServerMain::OnBackToLoginFinish = nullptr;
    GameApp::InGame = false;
    runtime = std::make_unique<Runtime>();
    trace.runtime = runtime.get();
    RegisterFrameComponents(runtime->Registry());
    ServerMain::RegisterType(runtime->Registry());
    neighbours = std::make_shared<NetHelperNeighbours>(trace);
    NetNeighbourPort::Install(neighbours);
    ChatPort::Install(std::make_shared<NetHelperChat>(trace));
    FloatText::Install(std::make_shared<NetHelperFloats>(trace));
    auto root = runtime->CreateObject("GameRoot");
    root->AddComponent<CoroutineMgr>();
    root->AddComponent<ServerMain>();
    Loom::Initialize();
    // The hook records whether ClientBlock was set at the moment it ran, so the expected lines
    // check the blocking as well as the call itself.
    NetHelper::ToReConnectHandler = [this] {
      trace.Add(std::string("reconnect hook") + (ServerMain::ClientBlock ? " blocked" : ""));
      return true;
    };
    NetHelper::ToBackLoginHandler = [this] { trace.Add("back login hook"); };
    // One frame lets the new components start. Take then drops whatever that recorded and makes
    // the current frame number zero for the test body.
    runtime->Step(kNetHelperFrame);
    Take();
  }

  // The runtime goes first, while the ports are still installed, so anything its destruction calls
  // still finds the recording neighbours. The ports are then reset because the objects in them
  // hold references to this fixture's trace.
  void TearDown() override {
    runtime.reset();
    Loom::ResetForTests();
    NetHelper::ResetForTests();
    ServerMain::ClientBlock = false;
    ServerMain::OnBackToLoginFinish = nullptr;
    NetNeighbourPort::Reset();
    ChatPort::Reset();
    FloatText::Reset();
    ConfigToolsHooks::GetLanguageValue = nullptr;
    GameApp::InGame = false;
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime->Step(kNetHelperFrame);
  }
  // The lines recorded since the last call.
  std::vector<std::string> Take() {
    trace.base = runtime->FrameCount();
    return std::exchange(trace.lines, {});
  }
  static NetHelper& Helper() { return NetHelper::Instance(); }

  std::unique_ptr<Runtime> runtime;
  NetHelperTrace trace;
  std::shared_ptr<NetHelperNeighbours> neighbours;
};

using NS = NetHelper::NetState;

// One row of the router's table. The state in "after" is read straight after the report, while the
// route shows only in the lines recorded over the following frames.
struct NetHelperRoute {
  NetStateEnum state;
  bool clientBlock;
  NS before;
  const char* route;  // "reconnect", "login" or "" (nothing)
  NS after;
  const char* notice;  // the router's notice line; "" for none
};

// The rows show two separate filters. With ClientBlock set, a report changes nothing and is not
// even logged. With it clear, a loss is logged but starts a reconnect only from Success, not from
// Block or ReConnect, whereas SOCKET_CONNECT_ERROR still leads from ReConnect to login.
TEST_F(NetHelperTest, RouterSendsEachStateItsWayUnlessTheClientBlocksIt) {
  const NetHelperRoute rows[] = {
      {NetStateEnum::CONNECT_SUCCESS, false, NS::Block, "", NS::Success, ""},
      {NetStateEnum::CONNECT_SUCCESS, true, NS::Block, "", NS::Block, ""},
      {NetStateEnum::CONNECT_LOST, false, NS::Success, "reconnect", NS::ReConnect,
       "NetStateEnum.CONNECT_LOST  1"},
      {NetStateEnum::CONNECT_TRY_MORE, false, NS::Success, "reconnect", NS::ReConnect,
       "NetStateEnum.CONNECT_TRY_MORE"},
      {NetStateEnum::CONNECT_MY_ERROR, false, NS::Success, "reconnect", NS::ReConnect,
       "NetStateEnum.CONNECT_MY_ERROR"},
      {NetStateEnum::CONNECT_TRY, false, NS::Success, "reconnect", NS::ReConnect,
       "NetStateEnum.CONNECT_TRY"},
      {NetStateEnum::CONNECT_LOST, true, NS::Success, "", NS::Success, ""},
      {NetStateEnum::CONNECT_LOST, false, NS::Block, "", NS::Block, "NetStateEnum.CONNECT_LOST  1"},
      {NetStateEnum::CONNECT_LOST, false, NS::ReConnect, "", NS::ReConnect,
       "NetStateEnum.CONNECT_LOST  1"},
      {NetStateEnum::CONNECT_STOP, false, NS::Success, "login", NS::Block,
       "NetStateEnum.CONNECT_STOP"},
      {NetStateEnum::SOCKET_CONNECT_ERROR, false, NS::ReConnect, "login", NS::Block,
       "NetStateEnum.SOCKET_CONNECT_ERROR"},
      {NetStateEnum::SOCKET_CONNECT_ERROR, false, NS::Block, "", NS::Block,
       "NetStateEnum.SOCKET_CONNECT_ERROR"},
      {NetStateEnum::CONNECT_STOP, true, NS::Success, "", NS::Success, ""},
      {NetStateEnum::HTTP_CONNECT_ERROR, false, NS::Success, "", NS::Success, ""},
      {static_cast<NetStateEnum>(42), false, NS::Success, "", NS::Success, ""},
  };
  // The level is process-wide, so the old value is kept and put back after the loop.
  const int32_t oldLevel = Fun::NoticeLv.exchange(3);  // notices written
  for (const NetHelperRoute& row : rows) {
    SCOPED_TRACE(std::string(NetStateName(row.state)) + (row.clientBlock ? " blocked" : ""));
    ServerMain::ClientBlock = row.clientBlock;
    Helper().netState = row.before;
    Platform::Engine::LogCapture logs;
    ServerMain::SendNetStateChanged(row.state);
    // Checked before any Step: the state changes inside the call, and only the close and the hooks
    // wait for later frames.
    EXPECT_EQ(Helper().netState.load(), row.after);
    const std::vector<std::string> logged = logs.Lines();
    if (*row.notice == '\0') {
      // The streamed text is evaluated only when the expectation fails, so front() is not called
      // on an empty vector here.
      EXPECT_TRUE(logged.empty()) << logged.front();
    } else {
      ASSERT_FALSE(logged.empty());
      EXPECT_NE(logged.front().find(std::string("Notice: ") + row.notice + "  </color>"),
                std::string::npos)
          << logged.front();
    }
    // Twenty frames cover the longest route: seven for the 0.2 s delay and seven more until the
    // login panel is asked for.
    Step(20);
    const std::vector<std::string> lines = Take();
    const std::string route = row.route;
    if (route == "reconnect") {
      EXPECT_EQ(lines,
                (std::vector<std::string>{"7:im close", "7:im outer", "7:reconnect hook blocked"}))
          << "the close left the client blocked; the hook runs 0.2 s later";
    } else if (route == "login") {
      ASSERT_FALSE(lines.empty());
      // Only the first line is compared, since the full order of a return to login has its own
      // test below.
      EXPECT_EQ(lines.front(), "7:back login hook");
    } else {
      EXPECT_TRUE(lines.empty()) << lines.front();
    }
    // Finish any return to login before the next row.
    while (!neighbours->opened.empty()) neighbours->Open();
    Step(1);
    Take();
  }
  Fun::NoticeLv = oldLevel;
}

TEST_F(NetHelperTest, TwoLossesInARowStartOneReconnect) {
  Helper().netState = NS::Success;
  GameApp::InGame = true;
  ServerMain::SendNetStateChanged(NetStateEnum::CONNECT_LOST);
  EXPECT_FALSE(GameApp::InGame);
  EXPECT_TRUE(ServerMain::ClientBlock) << "the close blocks the states it causes";
  // Clearing the block lets the second report past the first filter, so only the ReConnect state
  // is left to stop it. The hook still records "blocked", which shows that ClientBlock is set
  // again before it runs.
  ServerMain::ClientBlock = false;  // an old reader's report after a new Connect
  ServerMain::SendNetStateChanged(NetStateEnum::CONNECT_LOST);
  Step(10);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"7:im close", "7:im outer", "7:reconnect hook blocked"}));
}

// Work up to the first wait happens inside the call and is numbered 0. The stage takes two frames,
// home and guide one each, and one more passes before each of the data reset, the cutscenes and
// the UI resume: 2 + 1 + 1 + 1 + 1 + 1 = 7.
TEST_F(NetHelperTest, ReturnToLoginLeavesTheGameInOrderWithItsFrameWaits) {
  int finished = 0;
  int callbacks = 0;
  ServerMain::OnBackToLoginFinish = [&] {
    ++finished;
    trace.Add("finish");
  };
  GameApp::InGame = true;
  // Holding this pointer keeps the old object alive, so a new instance cannot land at the same
  // address and make the later inequality check fail by chance.
  const std::shared_ptr<GameReLoading> reload = GameReLoading::Instance();
  Helper().BackToLoginAndAutoLogin([&] {
    ++callbacks;
    trace.Add(std::string("callback") + (ServerMain::ClientBlock ? " blocked" : ""));
  });
  EXPECT_FALSE(GameApp::InGame);
  EXPECT_TRUE(Helper().isToLoginView);
  // isToLoginView is already true, so this call is dropped along with its callback; "second
  // callback" is missing from the expected lines.
  Helper().BackToLoginAndAutoLogin([&] { trace.Add("second callback"); });
  // Set by hand so that the callback line can prove the order: it reads "callback" without
  // "blocked", so the opened panel clears the flag before it runs the callback.
  ServerMain::ClientBlock = true;
  Step(8);
  neighbours->Open();
  Step(2);
  Helper().BackToLogin();  // not guarded: a second run starts
  Step(10);
  neighbours->Open();
  EXPECT_EQ(Take(),
            (std::vector<std::string>{
                "0:back login hook", "0:audio stop", "0:im close", "0:im outer", "0:map none",
                "0:stage leave", "2:stage left", "2:home leave", "3:home left", "3:guide leave",
                "4:guide left", "4:close all but UI_LoginPanelNew reset", "4:guide ui",
                "4:guide finger", "5:data reset", "6:cutscenes close", "7:ui resume",
                "7:show UI_LoginPanelNew", "8:callback", "8:finish",
                // the unguarded second run, with no callback and nothing to finish
                "10:back login hook", "10:audio stop", "10:im close", "10:im outer", "10:map none",
                "10:stage leave", "12:stage left", "12:home leave", "13:home left",
                "13:guide leave", "14:guide left", "14:close all but UI_LoginPanelNew reset",
                "14:guide ui", "14:guide finger", "15:data reset", "16:cutscenes close",
                "17:ui resume", "17:show UI_LoginPanelNew"}));
  EXPECT_NE(GameReLoading::Instance(), reload) << "the reload flow was forgotten";
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(finished, 1) << "run once, then cleared";
  EXPECT_FALSE(ServerMain::OnBackToLoginFinish);
  EXPECT_FALSE(ServerMain::ClientBlock) << "the opened panel unblocks the handling";
  EXPECT_FALSE(Helper().isToLoginView);
}

TEST_F(NetHelperTest, ReturnToLoginWithoutGuideMapOrDataSkipsTheirSteps) {
  neighbours->guideMap = false;
  neighbours->dataMain = false;
  Helper().BackToLogin();
  Step(8);
  const std::vector<std::string> lines = Take();
  // The first six lines are the ones numbered 0, the same as in the full run. Skipping the guide
  // map saves one frame and skipping the data reset another, so the panel is asked for in frame 5
  // instead of 7.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()),
            (std::vector<std::string>{"2:stage left", "2:home leave", "3:home left",
                                      "3:close all but UI_LoginPanelNew reset", "3:guide ui",
                                      "3:guide finger", "4:cutscenes close", "5:ui resume",
                                      "5:show UI_LoginPanelNew"}));
}

// The atOnce lines keep their frame prefix, while whenOpened is compared without it, because the
// frame of opening is the test's own choice.
struct NetHelperEnterError {
  int32_t code;
  std::vector<std::string> atOnce;      // before the delayed return
  std::vector<std::string> whenOpened;  // once the login panel is open
};

// For the float rows the error code itself is passed as the language id with an empty text. The
// last row shows that a code without a notice still returns to login.
TEST_F(NetHelperTest, EnterGameErrorsTellThePlayerAndStopTheConnection) {
  const NetHelperEnterError rows[] = {
      {700000000, {}, {"query 700000000"}},
      {700101020, {"0:float 700101020 '' 1.0 Warning"}, {}},
      {700101030, {"0:float 700101030 '' 1.0 Warning"}, {}},
      {700200000, {"0:float 700200000 '' 1.0 Warning"}, {}},
      {700201200, {"0:full"}, {}},
      {700100000, {}, {}},
  };
  for (const NetHelperEnterError& row : rows) {
    SCOPED_TRACE(row.code);
    Helper().netState = NS::Success;
    ServerMain::DoEnterGameError(row.code);
    EXPECT_EQ(Helper().netState.load(), NS::Block) << "CONNECT_STOP went back to login";
    EXPECT_EQ(Take(), row.atOnce);
    Step(20);
    // The ASSERT also guards shown.back() below: a form in the list means ShowForm has recorded at
    // least one line.
    ASSERT_EQ(neighbours->opened.size(), 1u);
    std::vector<std::string> shown = Take();
    EXPECT_EQ(shown.back(), "14:show UI_LoginPanelNew") << "0.2 s, then seven frames of leaving";
    // Besides releasing the delayed notice, this empties the list of forms, which the next row
    // needs for its count of one.
    neighbours->Open();
    std::vector<std::string> after;
    for (const std::string& line : Take()) after.push_back(line.substr(line.find(':') + 1));
    EXPECT_EQ(after, row.whenOpened) << "the notice waits for the login panel";
  }
}

// startKick is set inside the call and is still set when the second kick comes at frame 4. The
// stop comes at frame 1 and 0.5 s is 16 frames, so the 30 further frames go well past the point
// where the flag is cleared.
TEST_F(NetHelperTest, ASecondKickWithinHalfASecondIsDroppedWithItsCallback) {
  Helper().netState = NS::Success;
  ServerMain::KickyBackToLogin([&] { trace.Add("first kicked"); });
  EXPECT_TRUE(ServerMain::startKick);
  Step(4);
  ServerMain::KickyBackToLogin([&] { trace.Add("second kicked"); });
  EXPECT_EQ(Helper().netState.load(), NS::Block) << "the kick raised CONNECT_STOP after one frame";
  Step(30);
  neighbours->Open();
  std::vector<std::string> lines = Take();
  // The callback runs only when the login panel opens, not when the kick is raised, so it is the
  // last line.
  EXPECT_EQ(lines.back().substr(lines.back().find(':') + 1), "first kicked");
  for (const std::string& line : lines) EXPECT_EQ(line.find("second"), std::string::npos) << line;
  EXPECT_FALSE(ServerMain::startKick) << "cleared 0.5 s after the stop";
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("ReadyBackToLogin"));
  ServerMain::KickyBackToLogin([&] { trace.Add("third kicked"); });
  EXPECT_TRUE(ServerMain::startKick) << "a kick after the first has ended runs";
}

// startPauseMS doubles as the mark that a pause closed a connection. With no client, Pause leaves
// it at zero, and Resume then reports nothing.
TEST_F(NetHelperTest, ResumeWithoutAPauseThatClosedAConnectionDoesNothing) {
  ServerMain::Pause();  // no client: nothing closed, no moment kept
  EXPECT_EQ(ServerMain::startPauseMS, 0.0f);
  EXPECT_FALSE(ServerMain::ClientBlock);
  Helper().netState = NS::Block;
  ServerMain::Resume();
  Step(10);
  EXPECT_EQ(Helper().netState.load(), NS::Block);
  EXPECT_TRUE(Take().empty());
}

TEST_F(NetHelperTest, ResumeAfterAPauseReportsTheLossAndReconnects) {
  ServerMain::startPauseMS = 3.0f;  // as a Pause that closed a connection leaves it
  // A blocked CONNECT_LOST would leave the state alone, so reaching ReConnect shows that Resume
  // lifts the block before it reports the loss.
  ServerMain::ClientBlock = true;
  ServerMain::Resume();
  EXPECT_EQ(ServerMain::startPauseMS, 0.0f);
  EXPECT_EQ(Helper().netState.load(), NS::ReConnect);
  Step(10);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"7:im close", "7:im outer", "7:reconnect hook blocked"}));
}

TEST_F(NetHelperTest, ConnectionErrorFloatShowsItsLanguageTextOnTheMainThread) {
  // The stub echoes the id it is asked for, so the recorded text reveals which language entry was
  // looked up. Here the text is resolved first and passed with language id 0, unlike the
  // enter-game errors, which pass the id and no text.
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return "text " + std::to_string(id); };
  NetHelper::ShowConnentErrorFloat(5);
  EXPECT_TRUE(Take().empty()) << "queued, not shown at once";
  Step(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"1:float 0 'text 941010041' 3.0 Warning"}));
}

// --- NetError ---

std::vector<std::string>* gNetErrorCalls = nullptr;
void NetErrorFirst(NetError::ErrorCode code) {
  gNetErrorCalls->push_back("first " + std::to_string(static_cast<int>(code)));
}
void NetErrorSecond(NetError::ErrorCode code) {
  gNetErrorCalls->push_back("second " + std::to_string(static_cast<int>(code)));
}
void NetErrorThrows(NetError::ErrorCode) {
  gNetErrorCalls->push_back("throws");
  throw std::runtime_error("broken panel");
}

// After the four calls the order is Throws, Second, First, since registering First again moves it
// to the end. Walking from the end gives first, second, throws.
TEST(NetErrorTest, WalksNewestFirstMatchesTheTextAndDropsAThrowingCallback) {
  std::vector<std::string> calls;
  gNetErrorCalls = &calls;
  NetError& e = NetError::Instance();
  // The instance is shared by the whole process, so callbacks left from elsewhere would spoil the
  // counts.
  e.Clear();
  e.Regist(&NetErrorFirst);
  e.Regist(&NetErrorThrows);
  e.Regist(&NetErrorSecond);
  e.Regist(&NetErrorFirst);  // held once, moved to the end
  ASSERT_EQ(e.Count(), 3u);

  // Neither a text that matches no known error nor the code None reaches a callback.
  e.ShowError("Unable to resolve host");
  e.ShowError(NetError::ErrorCode::None);
  EXPECT_TRUE(calls.empty());

  // The known phrase is found inside a longer text and becomes code 1. The exception does not
  // leave ShowError, and the callback that threw is removed, which takes the count from 3 to 2.
  e.ShowError("HTTP/1.1 Cannot connect to destination host");
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "throws"}));
  EXPECT_EQ(e.Count(), 2u);
  calls.clear();

  e.UnRegist(&NetErrorSecond);
  e.ShowError(NetError::ErrorCode::DifferentVersion);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2"}));
  // The callbacks are dropped before the pointer is cleared, so none stays registered that would
  // write through a null pointer.
  e.Clear();
  gNetErrorCalls = nullptr;
}

}  // namespace
