// The reload after a reconnect, one case a row: what it asks of its
// neighbours in which frame (frames of 1/32 s, so the loading routine
// steps the reload once a frame), on one recorder standing in for every
// port it calls. Marks read "<frame>:<what>"; level-3 log lines show as
// "log <text>".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/game_re_loading.h"
#include "frame/loading_comp.h"
#include "frame/ports/account_port.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/data_main_port.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/map_port.h"
#include "frame/ports/map_scene_port.h"
#include "frame/ports/net_port.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

// A power of two, so frame times add up without rounding in a float and waits end on exact frames:
// 2 s is 64 frames and 500 ms is 16.
constexpr float kReloadFrame = 1.0f / 32;
// Put into the login reply and looked for again in the data calls, to prove that the same reply
// was passed along.
constexpr int64_t kReloadReplyTime = 77;
// MarkLog cuts off this head and tail, so the expected marks hold just the message.
constexpr std::string_view kReloadNoticeHead = "<color=#A4FFA3>Notice: ";
constexpr std::string_view kReloadNoticeTail = "</color>";

using ReloadMarkFn = std::function<void(const std::string&)>;

// Stands in for every port the reload calls and marks each call. The
// knobs say how the neighbours answer.
class ReloadFakes final : public IAccountPort,
                          public IDataMainPort,
                          public INetPort,
                          public IChatPort,
                          public IMapPort,
                          public IMapScenePort,
                          public IMainPanelPort,
                          public IUiShell,
                          public IFloatTextPort {
 public:
  explicit ReloadFakes(ReloadMarkFn mark) : mMark(std::move(mark)) {}

  // --- knobs ---
  int64_t userID = 42;
  // Login answers, given at once in this order; with none left the answer
  // is held in heldAnswer.
  std::deque<int32_t> answers;
  // The map on screen decides which one the reload enters in front; the other is entered behind it
  // and then sent to the background.
  MapTypeEnum shown = MapTypeEnum::PlayerHome;
  // The foreground entry's finish is held in heldEntry.
  bool holdShownEntry = false;
  // Call i of ReLoadData reports parts[i] (the last one again past the
  // end) and is done from the last entry on.
  std::vector<int32_t> parts{5};
  // With this set the reload just logs in again: no map is left, no data is loaded and no module
  // entered, and the answer itself finishes it.
  bool guide = false;
  bool panelShown = true;
  int32_t tipMs = 0;

  // Filled when a login is asked with no answers left. A test calls it later to play a slow
  // server.
  IAccountPort::ReLoginCallback heldAnswer;
  std::function<void()> heldEntry;

  // --- account ---
  int64_t AccountID() override { return 1; }
  int32_t ServerID() override { return 1; }
  std::string GetServerName(int32_t) override { return "S1"; }
  int64_t UserID() override { return userID; }
  // An available answer is given inside this call, so the request and its outcome fall in the same
  // frame.
  void ReLoginGameServer(ReLoginCallback callback) override {
    mMark("relogin");
    if (answers.empty()) {
      heldAnswer = std::move(callback);
      return;
    }
    const int32_t result = answers.front();
    // Taken off before the callback runs, so a request made from within the callback would get the
    // next answer.
    answers.pop_front();
    // The rows use 0 for success, 1 for a failed connection, which is tried again, and 2 for a
    // refusal, which goes back to login. Just success carries a reply.
    callback(result, result == 0 ? Reply() : nullptr);
  }
  static std::shared_ptr<const gamepb::EnterQXGameRep> Reply() {
    auto reply = std::make_shared<gamepb::EnterQXGameRep>();
    reply->set_curtime(kReloadReplyTime);
    return reply;
  }

  // --- data main ---
  bool ReLoadData(const IDataMainPort::Reply& rep, const LoadStepCallback& loadStep) override {
    const size_t call = mDataCalls++;
    // With parts {3, 7, 9} the first three calls report 3, 7 and 9, and the third returns true, as
    // do later ones, which repeat 9. The list must not be empty, since size() - 1 would wrap
    // around.
    const int32_t part = parts[std::min(call, parts.size() - 1)];
    // A missing or different reply changes the mark, so the row fails without a check of its own.
    mMark("data part " + std::to_string(part) +
          (rep != nullptr && rep->curtime() == kReloadReplyTime ? "" : " without the reply"));
    loadStep(part);
    return call + 1 >= parts.size();
  }
  void SetEnterGameRepToLua(const IDataMainPort::Reply& rep) override {
    mMark(rep != nullptr && rep->curtime() == kReloadReplyTime ? "reply to lua"
                                                               : "no reply to lua");
  }
  void SetReloadStep(int32_t reloadStep) override {
    mMark("reload step " + std::to_string(reloadStep));
  }
  // The number counts the tips asked for so far, which shows whether a new one was fetched or the
  // old one kept.
  std::string GetLoadingTips() override { return "tip " + std::to_string(++mTips); }
  int32_t LoginRndWordWaitTime() const override { return tipMs; }

  // --- net ---
  bool Send(const google::protobuf::Message&, const google::protobuf::Message&,
            ReplyHandler) override {
    return false;
  }
  void KickyBackToLogin(std::function<void()>) override {}
  void BackToLoginBySdkLogined(std::function<void()>) override {}
  void SendNetStateChanged(NetStateEnum state) override {
    mMark(std::string("state ") + NetStateName(state));
  }
  void ClearClientBlock() override { mMark("clear block"); }
  void BackToLogin() override { mMark("back to login"); }

  // --- chat ---
  void LoginIMServer() override { mMark("chat login"); }

  // --- map frame and scenes ---
  void SetMapCameraEnabled(bool enabled) override { mMark(enabled ? "camera on" : "camera off"); }
  MapTypeEnum CurrentShowMap() const override { return shown; }
  void StartEnterHomeMap(std::function<void()> finishAction, bool toForeGround) override {
    Enter("home", std::move(finishAction), toForeGround);
  }
  void StartEnterStageMap(std::function<void()> finishAction, bool toForeGround) override {
    Enter("stage", std::move(finishAction), toForeGround);
  }
  // Leaving finishes inside the call, so both maps are gone in the frame in which the reload
  // leaves them.
  void StartOuterHomeMap(std::function<void()> finishCallback) override {
    mMark("leave home");
    finishCallback();
  }
  void StartOuterStageMap(std::function<void()> callback) override {
    mMark("leave stage");
    callback();
  }
  void HomeMapToBackGround() override { mMark("home to background"); }
  void StageMapToBackGround() override { mMark("stage to background"); }

  // --- main panel and tutorial ---
  bool IsShow() const override { return panelShown; }
  // Does not change panelShown: the knob keeps its value for the whole run, whatever the reload
  // hides or shows.
  void Hide(const std::string& uiName) override { mMark("panel hide '" + uiName + "'"); }
  void Show(bool skipBattle, const std::string& uiName, std::function<void()> callback) override {
    // The view name is quoted so that an empty one stays visible in the mark.
    mMark("panel show" + std::string(skipBattle ? " skipping battle" : "") + " '" + uiName + "'" +
          (callback ? " with callback" : ""));
  }
  void SetCurrentBottomSelect(int32_t select) override {
    mMark("panel select " + std::to_string(select));
  }
  void OnReloadData() override { mMark("panel reload data"); }
  bool GuideAllMapIsActive() const override { return guide; }

  // --- UI shell ---
  void CreatePanelUploading(std::string_view) override {}
  void ShowPanelUploading(const CommonLang::Str&, bool, bool) override {}
  bool HasPanelUploading() const override { return false; }
  void SetPanelUploadingProgress(int32_t, const CommonLang::Str&, bool) override {}
  void DestroyPanelUploading() override {}
  void CreatePanelWaitingUI() override { mMark("waiting open"); }
  void ClosePanelWaitingUI() override { mMark("waiting close"); }
  void CloseAllUIByExcludeMainUI(bool resetMainBottom) override {
    mMark(std::string("close all but main") + (resetMainBottom ? " reset bottom" : ""));
  }
  void StartReload() override { mMark("ui start reload"); }
  void ReloadSuccess() override { mMark("ui reload success"); }

  // --- floating text ---
  void Show(int32_t lang, const CommonLang::Str& str, float time,
            const std::string& showTextType) override {
    // The text is added when there is one, and the time is cut to whole seconds: a warning by
    // language number alone reads "float 941010051 1s Warning".
    mMark("float " + std::to_string(lang) + (str.IsNullOrEmpty() ? "" : " '" + str.str() + "'") +
          " " + std::to_string(static_cast<int>(time)) + "s " + showTextType);
  }

 private:
  // The entry is marked before its finish runs, so marks caused by the finish come after it. An
  // entry behind always finishes at once; holding applies to the one in front.
  void Enter(const std::string& map, std::function<void()> finish, bool toForeGround) {
    mMark("enter " + map + (toForeGround ? " in front" : " behind"));
    if (toForeGround && holdShownEntry)
      heldEntry = std::move(finish);
    else
      finish();
  }

  ReloadMarkFn mMark;
  // Counts the calls over the recorder's whole life, so a second reload in the same world would
  // continue past the end of the parts.
  size_t mDataCalls = 0;
  int32_t mTips = 0;
};

// A runtime with one object carrying the keyed-routine manager, the event
// bus, the loading component and the module manager (its enter hook
// marks "modules entered"), a bus listener marking "ClientEnterGame", the
// recorder installed in every port, and the level-3 log lines marked.
struct ReloadWorld {
  // The recorder's callback keeps a pointer to this world, whose list of marks is built after the
  // recorder. The callback must therefore not run before the constructor body.
  ReloadWorld()
      : fakes(std::make_shared<ReloadFakes>([this](const std::string& what) { Mark(what); })) {
    // Comes before the components are added, because the runtime's registry has to know their
    // types.
    RegisterFrameComponents(runtime.Registry());
    app = runtime.CreateObject("App");
    // A plain pointer into the object, which the runtime keeps; it is valid as long as the runtime
    // member lives.
    cor = app->AddComponent<CoroutineMgr>().Get();
    app->AddComponent<GameEventManager>();
    // Held globally, so the destructor has to clear it before the runtime takes the component
    // down.
    GameApp::SetLoadingComp(app->AddComponent<LoadingComp>().Get());
    app->AddComponent<GameModuleMgr>()->HandlerOnEnterGame = [this] { Mark("modules entered"); };
    GameEventManager::RegistEvent(
        "ClientEnterGame", "ReloadTest",
        [this](const std::string& key, const GameEventManager::EventArgs&) {
          Mark("event " + key);
        });
    mLogToken = Platform::Engine::EngineLog::Subscribe(
        [this](const Platform::Engine::LogEntry& entry) { MarkLog(entry); });
    // The same recorder goes into each port, which puts calls to different neighbours into one
    // ordered list.
    AccountPort::Install(fakes);
    DataMainPort::Install(fakes);
    NetPort::Install(fakes);
    ChatPort::Install(fakes);
    MapPort::Install(fakes);
    MapScenePort::Install(fakes);
    MainPanelPort::Install(fakes);
    SetUiShell(fakes);
    FloatText::Install(fakes);
  }
  ~ReloadWorld() {
    // Drops the reload first, while the recorder is still installed and the runtime, a member, is
    // still alive.
    GameReLoading::Destroy();
    AccountPort::Reset();
    DataMainPort::Reset();
    NetPort::Reset();
    ChatPort::Reset();
    MapPort::Reset();
    MapScenePort::Reset();
    MainPanelPort::Reset();
    ResetUiShell();
    FloatText::Reset();
    // The subscription captures this world, so it must end before the members go; a later log line
    // would otherwise write into a destroyed list.
    Platform::Engine::EngineLog::Unsubscribe(mLogToken);
    GameApp::SetLoadingComp(nullptr);
    Fun::NoticeLv = mNoticeLv;
  }
  // Copying is barred because the recorder, the listeners and the log subscription hold the
  // address of this world.
  ReloadWorld(const ReloadWorld&) = delete;
  ReloadWorld& operator=(const ReloadWorld&) = delete;

  void Mark(const std::string& what) {
    // The prefix is the runtime's frame count, so whatever happens before the first step is marked
    // with 0.
    marks.push_back(std::to_string(runtime.FrameCount()) + ":" + what);
  }
  void MarkLog(const Platform::Engine::LogEntry& entry) {
    std::string_view text = entry.text;
    // Just plain log lines with both colour tags count as notices. Other lines, such as warnings
    // and errors, are marked with their type below and make a row fail if unexpected.
    if (entry.type == Platform::Engine::LogType::Log && text.starts_with(kReloadNoticeHead) &&
        text.ends_with(kReloadNoticeTail)) {
      text = text.substr(kReloadNoticeHead.size(),
                         text.size() - kReloadNoticeHead.size() - kReloadNoticeTail.size());
      // Trailing spaces are cut while leading and inner ones stay, hence marks such as "log
      // GameReLoading  Over". For a text of spaces alone, npos + 1 wraps to 0 and leaves it empty.
      Mark("log " + std::string(text.substr(0, text.find_last_not_of(' ') + 1)));
      return;
    }
    Mark(std::string(Platform::Engine::LogTypeName(entry.type)) + ": " + entry.text);
  }
  // Starts a fresh reload.
  void Begin() {
    // Instance returns the current reload if there is one, so this starts a new object just when
    // the previous one has finished or been dropped.
    reload = GameReLoading::Instance();
    reload->Start();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kReloadFrame);
  }
  // Steps until the frame count reaches `frame`.
  void StepTo(int64_t frame) {
    while (runtime.FrameCount() < frame) Step();
  }
  // Tells whether a keyed routine is still registered, not whether it did anything lately.
  bool Held(const char* key) const { return cor->HasKey(key); }

  // Declared first and so destroyed last, after the handle and pointers that refer into it.
  Platform::Engine::Runtime runtime;
  // Sets level 3 while the members are built, before anything can log, and keeps the old level for
  // the destructor.
  const int32_t mNoticeLv = Fun::NoticeLv.exchange(3);
  std::shared_ptr<ReloadFakes> fakes;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  CoroutineMgr* cor = nullptr;
  // A shared owner, so a test can still inspect a reload after the static instance has let go of
  // it.
  std::shared_ptr<GameReLoading> reload;
  std::vector<std::string> marks;

 private:
  int64_t mLogToken = 0;
};

// setup turns the knobs before the reload begins, and act drives the frames. marks is the full
// list expected, so an extra call fails a row just as a missing one does. The function pointers
// accept lambdas without captures.
struct ReloadCase {
  const char* name;
  void (*setup)(ReloadFakes&);
  void (*act)(ReloadWorld&);
  std::vector<std::string> marks;
};

// googletest finds this by argument lookup and prints the row's name on failure in place of its
// raw bytes.
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

// Begins and runs to frame 12.
void ReloadRunShort(ReloadWorld& w) {
  w.Begin();
  // Past the last expected mark of the rows that use it, frame 8, so anything done after the
  // finish would show.
  w.StepTo(12);
}

// The marks of a reload begun with the main panel shown, its maps left
// at once and its first login request in frame 1, followed by `rest`.
std::vector<std::string> ReloadOpened(std::vector<std::string> rest) {
  // Does not fit rows that hide no panel or have no player; those write out their opening marks in
  // full.
  std::vector<std::string> marks = {"0:log GameReLoading Start DataMain.userID =   42",
                                    "0:panel hide ''",
                                    "0:close all but main reset bottom",
                                    "0:ui start reload",
                                    "0:waiting open",
                                    "0:leave home",
                                    "0:leave stage",
                                    "1:relogin"};
  marks.insert(marks.end(), rest.begin(), rest.end());
  return marks;
}

// The same when that first request succeeds at once.
std::vector<std::string> ReloadLoggedIn(std::vector<std::string> rest) {
  std::vector<std::string> marks = {"1:reply to lua", "1:chat login", "1:reload step 0"};
  marks.insert(marks.end(), rest.begin(), rest.end());
  return ReloadOpened(std::move(marks));
}

// Built once, on first use. The shown map is entered at the first part count of 5 or more, so {3,
// 7, 9} enters it with 7 in frame 3. The other map waits until the data is done and the shown map
// has finished entering.
const std::vector<ReloadCase>& ReloadCases() {
  // clang-format off
  static const std::vector<ReloadCase> cases = {
      {.name = "HomeShownIsEnteredInFrontAtTheFirstPartCountOfFiveThenStageBehind",
       .setup = [](ReloadFakes& f) { f.answers = {0}; f.parts = {3, 7, 9}; },
       .act = ReloadRunShort,
       .marks = ReloadLoggedIn({
           "2:data part 3", "3:data part 7", "3:enter home in front", "4:data part 9",
           "4:panel show ''", "5:enter stage behind", "5:panel select 1", "5:stage to background",
           "5:panel reload data", "6:modules entered", "7:camera on", "7:ui reload success",
           "7:log   GameReLoading  Over", "8:event ClientEnterGame", "8:waiting close"})},
      {.name = "StageShownIsEnteredInFrontThenHomeBehindWithBottomThree",
       .setup = [](ReloadFakes& f) {
         // The panel is not shown, so the opening has no "panel hide". With the stage on screen
         // the bottom selection ends as 3, where the home rows end with 1.
         f.answers = {0}; f.shown = MapTypeEnum::PlayerStage; f.panelShown = false;
       },
       .act = ReloadRunShort,
       .marks = {
           "0:log GameReLoading Start DataMain.userID =   42", "0:close all but main reset bottom",
           "0:ui start reload", "0:waiting open", "0:leave home", "0:leave stage", "1:relogin",
           "1:reply to lua", "1:chat login", "1:reload step 0", "2:data part 5",
           "2:enter stage in front", "2:panel show ''", "3:enter home behind", "3:panel select 3",
           "3:home to background", "3:panel reload data", "4:modules entered", "5:camera on",
           "5:ui reload success", "5:log   GameReLoading  Over", "6:event ClientEnterGame",
           "6:waiting close"}},
      {.name = "DataDoneBeforeTheShownMapWaitsForItsEntryAndShowsThePanelOnce",
       .setup = [](ReloadFakes& f) { f.answers = {0}; f.holdShownEntry = true; f.parts = {6}; },
       .act = [](ReloadWorld& w) {
         w.Begin();
         // The data is done in frame 2, but the entry is still open, so the reload asks for data
         // again in frames 3 and 4. The panel is shown at the first of these done answers and not
         // again.
         w.StepTo(4);
         // Called between frames; the next step, frame 5, goes straight on to the stage without
         // another data call.
         w.fakes->heldEntry();
         w.StepTo(5);
       },
       .marks = ReloadLoggedIn({
           "2:data part 6", "2:enter home in front", "2:panel show ''", "3:data part 6",
           "4:data part 6", "5:enter stage behind", "5:panel select 1", "5:stage to background",
           "5:panel reload data"})},
      {.name = "ShownMapEnteredBeforeTheDataWaitsForTheData",
       .setup = [](ReloadFakes& f) { f.answers = {0}; f.parts = {2, 5, 6, 8}; },
       .act = [](ReloadWorld& w) {
         w.Begin();
         // The entry finishes in frame 3, but the data is not done before frame 5. The panel then
         // shows, and the stage follows a frame later.
         w.StepTo(6);
       },
       .marks = ReloadLoggedIn({
           "2:data part 2", "3:data part 5", "3:enter home in front", "4:data part 6",
           "5:data part 8", "5:panel show ''", "6:enter stage behind", "6:panel select 1",
           "6:stage to background", "6:panel reload data"})},
      {.name = "TutorialOnlyLogsInAgainAndFinishesAtTheAnswer",
       .setup = [](ReloadFakes& f) { f.answers = {0}; f.guide = true; },
       .act = ReloadRunShort,
       .marks = {
           "0:log GameReLoading Start DataMain.userID =   42", "0:waiting open", "0:relogin",
           "0:reply to lua", "0:ui reload success", "0:log   GameReLoading  Over",
           "1:waiting close", "2:event ClientEnterGame"}},
      {.name = "TutorialRefusedGoesBackToLoginWithoutEnteringAndAsksNoMore",
       .setup = [](ReloadFakes& f) { f.answers = {2}; f.guide = true; },
       .act = ReloadRunShort,
       .marks = {
           "0:log GameReLoading Start DataMain.userID =   42", "0:waiting open", "0:relogin",
           "0:back to login", "0:ui reload success", "0:log   GameReLoading  Over"}},
      {.name = "RefusedGoesBackToLoginWithoutEntering",
       .setup = [](ReloadFakes& f) { f.answers = {2}; },
       .act = ReloadRunShort,
       .marks = ReloadOpened({
           "1:back to login", "1:ui reload success", "1:log   GameReLoading  Over"})},
      {.name = "NoPlayerWarnsAndStopsWithTheBlockClearedFirst",
       .setup = [](ReloadFakes& f) { f.userID = 0; },
       .act = ReloadRunShort,
       .marks = {
           "0:log GameReLoading Start DataMain.userID =   0", "0:clear block",
           "0:float 941010051 1s Warning", "0:state CONNECT_STOP"}},
      {.name = "OneFailedConnectionWaitsTwoSecondsThenGoesOn",
       .setup = [](ReloadFakes& f) { f.answers = {1, 0}; },
       .act = [](ReloadWorld& w) {
         w.Begin();
         // The first request fails in frame 1 and the wait of 2 s is 64 frames, to frame 65. The
         // reload's next step, in frame 66, asks again.
         w.StepTo(67);
       },
       .marks = ReloadOpened({
           "1:log GameReLoading Connect false Start Wait", "66:relogin", "66:reply to lua",
           "66:chat login", "66:reload step 0", "67:data part 5", "67:enter home in front",
           "67:panel show ''"})},
      {.name = "ThreeFailedConnectionsStopAfterTwoAndFourSecondsWithTheBlockClearedFirst",
       .setup = [](ReloadFakes& f) { f.answers = {1, 1, 1}; },
       .act = [](ReloadWorld& w) {
         w.Begin();
         // The second wait is twice as long: 128 frames from frame 66 reach 194, and the third
         // request goes out in 195. Its failure stops the attempts, and the spare frames up to 220
         // show that nothing follows.
         w.StepTo(220);
       },
       .marks = ReloadOpened({
           "1:log GameReLoading Connect false Start Wait", "66:relogin",
           "66:log GameReLoading Connect false Start Wait", "195:relogin", "195:clear block",
           "195:log GameReLoading  BackToLogin reConnectCount =   3", "195:state CONNECT_STOP"})},
      {.name = "NoAnswerWithin150StepsTimesOutOnce",
       .setup = [](ReloadFakes&) {},
       .act = [](ReloadWorld& w) {
         w.Begin();
         // The request goes out in frame 1 and the limit of 150 steps is reached in frame 151.
         // Running on to 300 shows that the time-out is reported once.
         w.StepTo(300);
       },
       .marks = ReloadOpened({
           "151:clear block", "151:log GameReLoading  ReLogin TimeOut", "151:state CONNECT_STOP"})},
      {.name = "ASlowFailureAndItsWaitTogetherRunIntoTheTimeOut",
       .setup = [](ReloadFakes&) {},
       .act = [](ReloadWorld& w) {
         w.Begin();
         w.StepTo(100);
         // The failure comes 100 frames in and starts a wait up to frame 164, but the step count
         // goes on through that wait and reaches its limit in 151. The wait still runs out
         // afterwards and asks once more in frame 165.
         w.fakes->heldAnswer(1, nullptr);
         w.StepTo(200);
       },
       .marks = ReloadOpened({
           "100:log GameReLoading Connect false Start Wait", "151:clear block",
           "151:log GameReLoading  ReLogin TimeOut", "151:state CONNECT_STOP", "165:relogin"})},
      {.name = "ARetryWaitAfterThreeCompletedOnesGoesBackToLoginWithoutEntering",
       .setup = [](ReloadFakes& f) { f.answers = {1, 1, 1, 1}; },
       .act = [](ReloadWorld& w) {
         // Two waits, then Stop forgets the attempts but not the waits;
         // the script layer steps on by hand.
         w.Begin();
         // Two waits are over by now: 64 frames from frame 1 and 128 from frame 66, which ends in
         // 194. Stopping here comes just before the third request of frame 195.
         w.StepTo(194);
         w.reload->Stop();
         w.marks.clear();
         // The first call leaves the maps and the second asks for the login, which fails. As Stop
         // reset the attempts, this wait is 2 s again, 64 frames from 194, and is over before 260.
         for (int i = 0; i < 2; ++i) w.reload->LoadUpdate();
         w.StepTo(260);
         // The third wait has completed, so this failure goes back to login and finishes the
         // reload, although it is just the second attempt since Stop.
         w.reload->LoadUpdate();
       },
       .marks = {
           "194:leave home", "194:leave stage", "194:relogin",
           "194:log GameReLoading Connect false Start Wait", "260:relogin",
           "260:log GameReLoading Connect false Start Wait", "260:back to login",
           "260:ui reload success", "260:log   GameReLoading  Over"}},
  };
  // clang-format on
  return cases;
}

class GameReLoadingTableTest : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(GameReLoadingTableTest, Marks) {
  const ReloadCase& c = GetParam();
  ReloadWorld w;
  // Runs before the reload begins, since Start already reads knobs such as the player id and
  // whether the tutorial is on.
  c.setup(*w.fakes);
  c.act(w);
  EXPECT_EQ(w.marks, c.marks);
}

INSTANTIATE_TEST_SUITE_P(Rows, GameReLoadingTableTest, ::testing::ValuesIn(ReloadCases()),
                         [](const ::testing::TestParamInfo<ReloadCase>& info) {
                           // Becomes part of the test's name, so row names must be unique and hold
                           // letters and digits only.
                           return std::string(info.param.name);
                         });

TEST(GameReLoadingTest, ASuccessFinishesTheTaskAndForgetsTheInstance) {
  ReloadWorld w;
  w.fakes->answers = {0};
  w.Begin();
  // The field instance just shows the current reload, while Instance() makes one if there is none.
  // That is why the null check further down reads the field.
  EXPECT_EQ(GameReLoading::instance, w.reload);
  EXPECT_EQ(GameReLoading::Instance(), w.reload) << "the current one is kept";
  // With the default single part the finish comes in frame 5, so two frames are to spare.
  w.StepTo(7);
  EXPECT_TRUE(w.reload->IsFinished());
  EXPECT_EQ(GameReLoading::instance, nullptr);
  // This call creates a new reload, which the world's destructor drops again. The finished one
  // lives on through w.reload, so the two addresses cannot coincide.
  EXPECT_NE(GameReLoading::Instance(), w.reload) << "a fresh one once it is over";
  EXPECT_EQ(w.reload->Progress(), 0);
  EXPECT_TRUE(w.reload->BGPath().IsNull());
  EXPECT_FALSE(w.reload->IsLocalRes());
}

TEST(GameReLoadingTest, StopEndsTheLoadingTheWaitAndTheTipsAndStartsOverAtStepZero) {
  ReloadWorld w;
  w.fakes->answers = {1};
  w.Begin();
  // In the middle of the first retry wait, which lasts from frame 1 to 65, so the loading, the
  // wait and the tips are all running.
  w.StepTo(10);
  for (const char* key : {"Loading_Simple", GameReLoading::kWaitKey, GameReLoading::kTipsKey})
    EXPECT_TRUE(w.Held(key)) << key;
  EXPECT_TRUE(w.reload->isReqLogin) << "the wait holds the request";

  w.marks.clear();
  w.reload->Stop();
  for (const char* key : {"Loading_Simple", GameReLoading::kWaitKey, GameReLoading::kTipsKey})
    EXPECT_FALSE(w.Held(key)) << key;
  EXPECT_FALSE(w.reload->isReqLogin);
  // Well past frame 66, where the retry would have asked again if its wait had survived the stop.
  w.StepTo(120);
  EXPECT_EQ(w.marks, std::vector<std::string>{"10:waiting close"}) << "nothing runs on";

  w.marks.clear();
  // A step by hand leaves the maps once more, which shows that Stop put the reload back to its
  // first step and not to the login.
  w.reload->LoadUpdate();
  EXPECT_EQ(w.marks, (std::vector<std::string>{"120:leave home", "120:leave stage"}));
}

TEST(GameReLoadingTest, TipsChangeEveryIntervalUntilTheReloadFinishesAndComeBackNextTime) {
  ReloadWorld w;
  w.fakes->tipMs = 500;  // 16 frames
  // Keeps the reload unfinished for as long as the test needs to watch the tips change.
  w.fakes->holdShownEntry = true;
  w.fakes->answers = {0, 0};
  w.Begin();
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 1");
  w.StepTo(15);
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 1");
  w.StepTo(16);
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 2");
  w.StepTo(32);
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 3");

  w.fakes->heldEntry();
  // Eight frames are enough to finish, but the tips routine sleeps from 32 to 48. At 40 the reload
  // is over while its key is still held.
  w.StepTo(40);
  ASSERT_TRUE(w.reload->IsFinished());
  EXPECT_TRUE(w.Held(GameReLoading::kTipsKey)) << "until the routine wakes";
  w.StepTo(48);
  EXPECT_FALSE(w.Held(GameReLoading::kTipsKey));
  // The routine wakes at 48, finds the reload finished and ends without asking for another tip.
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 3") << "no tip after the finish";

  const std::shared_ptr<GameReLoading> first = w.reload;
  w.Begin();
  ASSERT_NE(w.reload, first);
  // The recorder went on counting, so 4 means that the new reload fetched exactly one tip at its
  // start.
  EXPECT_EQ(w.reload->LoadDesc().str(), "tip 4");
  EXPECT_TRUE(w.Held(GameReLoading::kTipsKey));
}

TEST(GameReLoadingTest, NothingConnectedEndsAfterThreeFailedConnections) {
  // The default ports: a player is needed to begin, the login fails at
  // once, no map is on screen.
  ReloadWorld w;
  // Puts the default port back before the small one goes in. PlayerOnly leaves the login function
  // to its base class, which is the default behaviour wanted here.
  AccountPort::Reset();
  struct PlayerOnly final : IAccountPort {
    int64_t AccountID() override { return 0; }
    int32_t ServerID() override { return 0; }
    std::string GetServerName(int32_t) override { return "Null"; }
    int64_t UserID() override { return 7; }
  };
  AccountPort::Install(std::make_shared<PlayerOnly>());
  NetPort::Reset();
  w.Begin();
  w.StepTo(220);
  EXPECT_FALSE(w.Held(GameReLoading::kWaitKey));
  // Running out of attempts stops the reload without finishing it, unlike a refusal, which does
  // finish.
  EXPECT_FALSE(w.reload->IsFinished());
  // Searches for the one line that matters instead of comparing the whole list. Frame 195 is the
  // same as in the table: waits of 64 and 128 frames, each followed by one step.
  EXPECT_TRUE(std::find(w.marks.begin(), w.marks.end(),
                        "195:log GameReLoading  BackToLogin reConnectCount =   3") != w.marks.end())
      << ::testing::PrintToString(w.marks);
}

TEST(GameReLoadingTest, ScriptsStartReadAndDropTheReload) {
  ReloadWorld w;
  w.fakes->answers = {0};
  Platform::Lua::LuaTypeRegistry registry;
  // The loader finds no file, so the scripts have just the registered types and the text given to
  // them here.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  // The types go into the registry first; RegisterAll then hands over to the Lua state what the
  // registry holds at that moment.
  RegisterFrameLuaTypes(registry);
  registry.RegisterAll(state.State());
  // Turns an expression into a chunk that returns it and gives the first result as text, which is
  // why the checks compare with "true" and "0".
  const auto eval = [&state](const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "reload").at(0));
  };

  state.DoString(
      "local r = Game.App.GameReLoading.Instance\n"
      "r.showPoint = true\n"
      "r:Start()",
      "reload");
  ASSERT_NE(GameReLoading::instance, nullptr);
  EXPECT_TRUE(GameReLoading::instance->showPoint);
  // Two separate reads must compare equal in Lua, so scripts can tell that they hold the same
  // reload.
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance == Game.App.GameReLoading.instance"), "true");
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.isReqLogin"), "false");
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.LoadDesc"), "tip 1");
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.Progress"), "0");
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.IsLocalRes"), "false");
  w.Step();
  // The login goes out in the first frame and is answered within the same call, yet the flag stays
  // set after the success.
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.isReqLogin"), "true");
  EXPECT_EQ(eval("Game.App.GameReLoading.Instance.IsFinished"), "false");

  // Destroy clears the static instance, so this owner keeps the object alive for the checks after
  // it.
  const std::shared_ptr<GameReLoading> started = GameReLoading::instance;
  // Stop has to come first: after Destroy, reading Instance would create a new reload and stop
  // that one instead.
  state.DoString(
      "Game.App.GameReLoading.Instance:Stop()\n"
      "Game.App.GameReLoading.Destroy()",
      "reload");
  EXPECT_EQ(GameReLoading::instance, nullptr);
  EXPECT_FALSE(started->isReqLogin);
  EXPECT_FALSE(w.Held("Loading_Simple"));
}

}  // namespace
