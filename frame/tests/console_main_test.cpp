// The developer console, built from its scene description: lines filed by
// tag (engine log entries with their bracketed tags, Fun's tagged lines),
// tag buttons, rows with and without a trace, the reload throttle, the
// keys and the five-finger toggle, the command picker and the developer
// commands through a recording connection, the log export, the bound on
// each list, lines from several threads, and a switched-off console.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "frame/console_item.h"
#include "frame/console_lua_types.h"
#include "frame/console_main.h"
#include "frame/frame_components.h"
#include "frame/ports/account_port.h"
#include "frame/ports/battle_port.h"
#include "frame/ports/net_port.h"
#include "frame/tests/sdk_test_kit.h"
#include "game_utils/fun.h"
#include "game_utils/log_console_port.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/wall_clock.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "tolvane_paths.h"

namespace {

using Platform::Engine::Button;
using Platform::Engine::Handle;
using Platform::Engine::Input;
using Platform::Engine::KeyCode;
using Platform::Engine::SceneObject;

// 1/32 s is exact in binary, so the frame counts below can be worked out without a rounding
// margin.
constexpr float kConsoleFrame = 1.0f / 32;
// Three frames make 0.09375 s, still under the limit; the fourth makes 0.125 s. A change to
// kConsoleFrame or to the throttle needs this count worked out again.
constexpr int kConsoleReloadFrames = 4;  // 0.125 s: the first step past 0.1 s

// Fixed answers in place of a login. The user id 77 reappears in the text of sent commands, which
// the tests compare.
class ConsoleTestAccount final : public IAccountPort {
 public:
  int64_t AccountID() override { return 5; }
  int32_t ServerID() override { return 1; }
  std::string GetServerName(int32_t) override { return "S1"; }
  int64_t UserID() override { return 77; }
};

// Gives a marker text when there is no label, so a comparison fails with a readable message
// instead of following a null handle.
std::string ConsoleLabelOf(const SceneObject& object) {
  auto text = object.GetComponentInChildren<Platform::Engine::Text>(true);
  return text ? text->GetText() : std::string("<no label>");
}

// The entry without its "[HH:mm:ss]" prefix; "<no time>" when it has none.
std::string ConsoleUntimed(const std::string& entry) {
  // Static, so the pattern is compiled once for the many entries that pass through here.
  static const std::regex stamp(R"(^\[\d\d:\d\d:\d\d\])");
  std::smatch match;
  if (!std::regex_search(entry, match, stamp)) return "<no time>";
  // The stamp is ten characters long, so "[09:00:00]hello^" becomes "hello^".
  return entry.substr(static_cast<size_t>(match.length(0)));
}

// Builds the console from the shipped layout and drives it the way the program does: by messages,
// input and frames. Network, account and battle are fakes; the clock, the time zone and the data
// folder are fixed so that stamps and file names can be compared literally.
class ConsoleMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input is global, so keys or touches left by an earlier test are dropped before the console
    // sees a frame.
    Input::Reset();
    // The sign follows POSIX, where a negative offset lies east of Greenwich: "CST-8" is eight
    // hours ahead of UTC.
    Platform::Engine::TimeZone::Set("CST-8");
    Platform::Engine::WallClock::SetFixed(1709600400000);  // 2024-03-05 09:00:00 at UTC+8
    // Before BuildObject, because the description names its components by type and the registry
    // has to know them by then.
    RegisterFrameComponents(engine.Registry());
    // The layout the program's first scene carries.
    std::ifstream file(std::string(TOLVANE_TESTDATA) + "/app/res/Templates/Console.json");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    Platform::Engine::BuildObject(engine, Platform::Engine::ParseObjectTemplate(text));
    console = Platform::Engine::HandleOf(ConsoleMain::Instance());
    // Stops SetUp when the layout gave no console; the lines and tests after it follow this handle
    // without a check.
    ASSERT_TRUE(console);
    // The fake network writes into this fixture's trace, so sends and reported events share one
    // ordered list.
    net = std::make_shared<SdkTestNet>(trace);
    NetPort::Install(net);
    AccountPort::Install(std::make_shared<ConsoleTestAccount>());
    battle = std::make_shared<KeptBattleFlag>();
    BattlePort::Install(battle);
    // Seed and test name together keep tests from sharing a folder, so one test's export cannot
    // change the file names another expects.
    folder = std::filesystem::temp_directory_path() /
             ("console-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same seed may have left; an old log file would shift the
    // numbering of exports.
    std::filesystem::remove_all(folder);
    Platform::Engine::Application::SetPersistentDataPath(folder.string());
    // The switch belongs to the class and not to the instance, and TearDown turns it off, so it
    // has to be set again for each test.
    ConsoleMain::SetEnable(true);
  }

  // Undoes the global state set in SetUp: the switch, the notice level, the ports, the data path,
  // the clock, the time zone and the input. The fixture's members go later, so the ports have let
  // go of the fakes by then.
  void TearDown() override {
    ConsoleMain::SetEnable(false);
    Fun::SetNoticeLv(4);
    NetPort::Reset();
    AccountPort::Reset();
    BattlePort::Reset();
    Platform::Engine::Application::SetPersistentDataPath({});
    std::filesystem::remove_all(folder);
    Platform::Engine::WallClock::UseReal();
    Platform::Engine::TimeZone::Reset();
    Input::Reset();
  }

  // Input is ended after the engine's step, so keys and touches set before the call are still
  // there when the console updates.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.Step(kConsoleFrame);
      Input::EndFrame();
    }
  }

  std::vector<std::string> TagLabels() const {
    std::vector<std::string> labels;
    for (const Handle<Button>& b : console->tagBtns)
      labels.push_back(ConsoleLabelOf(b->GetSceneObject()));
    return labels;
  }
  // Throws when no button has the label, since a reference cannot say "none"; the test then fails
  // with the tag's name.
  Button& TagButton(const std::string& tag) {
    for (const Handle<Button>& b : console->tagBtns)
      if (ConsoleLabelOf(b->GetSceneObject()) == tag) return *b;
    throw std::runtime_error("no tag button " + tag);
  }
  // The list of a tag without the stamps, oldest entry first, so front and back are the oldest and
  // the newest line.
  std::vector<std::string> Untimed(const std::string& tag) const {
    std::vector<std::string> out;
    for (const std::string& e : console->Entries(tag)) out.push_back(ConsoleUntimed(e));
    return out;
  }
  std::vector<std::string> PickerLabels() const {
    std::vector<std::string> labels;
    for (const Handle<SceneObject>& b : console->gmcBtns) labels.push_back(ConsoleLabelOf(*b));
    return labels;
  }
  // Labels change with the picker's page, so the button must be looked up again after a press.
  // Like TagButton, it throws for an unknown label.
  Button& PickerButton(const std::string& label) {
    for (const Handle<SceneObject>& b : console->gmcBtns)
      if (ConsoleLabelOf(*b) == label) return *b->GetComponent<Button>();
    throw std::runtime_error("no picker button " + label);
  }
  // Leaves out the other trace lines, such as "net:CONNECT_LOST", so a count of the result is a
  // count of commands.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const std::string& t : trace)
      if (t.starts_with("net:Send")) sent.push_back(t);
    return sent;
  }
  // Shows the console and steps until the shown list has reloaded.
  void ShowReloaded() {
    // Show toggles: called on a visible console it would hide it, hence the check.
    if (!console->CanvasShown()) ConsoleMain::Show();
    Step(kConsoleReloadFrames);
  }
  // Tests read rows[i] as cell i, so they count on the active views coming in index order from 0.
  // A view of another type would give a null entry.
  std::vector<ConsoleItem*> Rows() const {
    std::vector<ConsoleItem*> rows;
    for (const auto& [index, view] : console->scroller->ActiveCellViews())
      rows.push_back(dynamic_cast<ConsoleItem*>(view.Get()));
    return rows;
  }

  // Declared first and so destroyed last: the handle to the console never outlives the engine it
  // points into.
  Platform::Engine::Runtime engine;
  Handle<ConsoleMain> console;
  // Declared before net, which is built on it, so that it is still there when net is destroyed.
  SdkTrace trace;
  std::shared_ptr<SdkTestNet> net;
  std::shared_ptr<KeptBattleFlag> battle;
  std::filesystem::path folder;
};

TEST_F(ConsoleMainTest, FirstMessageMakesAllThenItsTagWithAllCurrent) {
  // The caret separates the shown text from its trace; here the trace is empty, and the stored
  // entry keeps the caret.
  ConsoleMain::AddMessage("Net", "hello^");
  EXPECT_TRUE(console->tagBtns.empty());  // buttons come with the frame
  Step();
  EXPECT_EQ(TagLabels(), (std::vector<std::string>{"All", "Net"}));
  // The first message was filed under "Net", yet "All" is the tag shown.
  EXPECT_EQ(console->curTag(), "All");
  // The shown tag's button is the one that cannot be pressed, which is how the buttons mark the
  // current tag.
  EXPECT_FALSE(TagButton("All").GetInteractable());
  EXPECT_TRUE(TagButton("Net").GetInteractable());
  // "All" mixes the tags, so its entries carry the tag in brackets; the tag's own list leaves it
  // out.
  EXPECT_EQ(Untimed("All"), (std::vector<std::string>{"[Net]hello^"}));
  EXPECT_EQ(Untimed("Net"), (std::vector<std::string>{"hello^"}));
  EXPECT_EQ(console->Entries("Net").front(), "[09:00:00]hello^");

  // A click moves the shown tag; the next message makes no second button.
  TagButton("Net").Press();
  EXPECT_EQ(console->curTag(), "Net");
  EXPECT_TRUE(console->dirty());
  EXPECT_TRUE(TagButton("All").GetInteractable());
  EXPECT_FALSE(TagButton("Net").GetInteractable());
  ConsoleMain::AddMessage("Net", "again");
  Step();
  EXPECT_EQ(TagLabels(), (std::vector<std::string>{"All", "Net"}));
}

TEST_F(ConsoleMainTest, EngineLogEntriesAreFiledUnderTheirBracketedTagOrTheirType) {
  struct Case {
    Platform::Engine::LogType type;
    std::string text, stackTrace, tag, entry, allEntry;
  };
  using T = Platform::Engine::LogType;
  // A tag needs both brackets, the first at the very start of the text. "[open only" and "plain]"
  // miss one, so they go under their type with the text untouched. "[]" is complete and gives an
  // empty tag, not the type's name.
  const std::vector<Case> cases = {
      {T::Log, "[Map]moved to 3", "at Map.Move", "Map", "moved to 3^at Map.Move",
       "[Map]moved to 3^at Map.Move"},
      {T::Warning, "[open only", "", "Warning", "[open only^", "[Warning][open only^"},
      {T::Error, "plain]", "", "Error", "plain]^", "[Error]plain]^"},
      {T::Assert, "[]empty tag", "", "", "empty tag^", "[]empty tag^"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Platform::Engine::EngineLog::Write(c.type, c.text, c.stackTrace);
    // A caret and the trace are added to an engine entry even when the trace is empty, so "plain]"
    // is stored as "plain]^".
    EXPECT_EQ(Untimed(c.tag).back(), c.entry);
    EXPECT_EQ(Untimed("All").back(), c.allEntry);
  }
  // Filing under a tag adds one line to "All", not two.
  EXPECT_EQ(console->Entries("All").size(), cases.size());
}

// The first exception is usually the cause of the later ones, so it gets a list of its own that
// the second does not change; "Exception" takes both.
TEST_F(ConsoleMainTest, LastExpKeepsTheFirstExceptionOnly) {
  Platform::Engine::EngineLog::Exception("first boom", "at A");
  Platform::Engine::EngineLog::Exception("second boom", "at B");
  EXPECT_EQ(Untimed("LastExp"), (std::vector<std::string>{"first boom^at A"}));
  EXPECT_EQ(Untimed("Exception"),
            (std::vector<std::string>{"first boom^at A", "second boom^at B"}));
  Step();
  EXPECT_EQ(TagLabels(), (std::vector<std::string>{"All", "Exception", "LastExp"}));
}

TEST_F(ConsoleMainTest, RowsShowTheTextAndOfferTheTraceOnlyWhenThereIsOne) {
  // 200 characters of 7 units make 1400, more than 760 and less than 1520.
  const std::string longText(200, 'x');  // 7 units a character: two lines of a 760 wide row
  ConsoleMain::AddMessage("A", "no trace^");
  ConsoleMain::AddMessage("A", "bare");
  // Three parts: the row shows the first and the trace view the second; "more" appears in neither.
  ConsoleMain::AddMessage("A", "with^trace here^more");
  ConsoleMain::AddMessage("A", longText);
  Step();
  TagButton("A").Press();
  ShowReloaded();
  const std::vector<ConsoleItem*> rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  struct Row {
    std::string text;
    int listeners;
    float height;
  };
  // A caret with nothing after it counts as no trace, so the first row gets no listener, just like
  // the bare one. Heights are 14 for each line of text plus 160: 174 for one line, 188 for two.
  const std::vector<Row> expected = {{"[09:00:00]no trace", 0, 14 + 160},
                                     {"[09:00:00]bare", 0, 14 + 160},
                                     {"[09:00:00]with", 1, 14 + 160},
                                     {"[09:00:00]" + longText, 0, 2 * 14 + 160}};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->text->GetText(), expected[i].text);
    EXPECT_EQ(rows[i]->btn->OnClick().ListenerCount(), expected[i].listeners);
    // The size is worked out from the text by index, and the scroller relies on it for layout, so
    // the long line must come out taller.
    EXPECT_EQ(console->GetCellViewSize(*console->scroller, static_cast<int32_t>(i)),
              expected[i].height);
  }
  EXPECT_FALSE(console->traceGo->ActiveSelf());
  rows[2]->btn->Press();
  EXPECT_TRUE(console->traceGo->ActiveSelf());
  EXPECT_EQ(console->traceText->GetText(), "trace here");
  console->traceGo->GetComponent<Button>()->Press();  // the trace view closes on a click
  EXPECT_FALSE(console->traceGo->ActiveSelf());
}

TEST_F(ConsoleMainTest, ReloadsAtMostEveryTenthOfASecondWhileShownAndKeepOffHoldsThePosition) {
  for (int i = 0; i < 40; ++i) ConsoleMain::AddMessage("A", "line " + std::to_string(i));
  // Long enough for a reload if the console were shown, so the zero below is due to its being
  // hidden and not to the throttle.
  Step(kConsoleReloadFrames);  // hidden: nothing reloads
  EXPECT_EQ(console->scroller->NumberOfCells(), 0);
  ConsoleMain::Show();
  // Three frames, 0.09375 s, stay under the limit; the single step after the check crosses it.
  Step(kConsoleReloadFrames - 1);
  EXPECT_EQ(console->scroller->NumberOfCells(), 0);
  Step();
  EXPECT_EQ(console->scroller->NumberOfCells(), 40);  // "All" is shown
  EXPECT_FALSE(console->dirty());
  // With keep on the newest lines come into view.
  EXPECT_EQ(console->scroller->GetNormalizedScrollPosition(), 1);

  // Set on the toggle and not on the field, so this also shows that the toggle drives keep.
  console->keepTog->SetIsOn(false);
  EXPECT_FALSE(console->keep);
  // A place away from the end; a reload that ignored keep would move it to the newest line.
  console->scroller->SetScrollPosition(300);
  ConsoleMain::AddMessage("A", "one more");
  Step(kConsoleReloadFrames);
  EXPECT_EQ(console->scroller->NumberOfCells(), 41);
  EXPECT_EQ(console->scroller->GetScrollPosition(), 300);

  // No new entry, no reload.
  const int32_t made = console->scroller->CellViewsMade();
  // Eight frames make 0.25 s, time for two reloads, so an unchanged view count comes from the
  // clean list and not from the throttle.
  Step(2 * kConsoleReloadFrames);
  EXPECT_EQ(console->scroller->CellViewsMade(), made);
  EXPECT_FALSE(console->dirty());
}

TEST_F(ConsoleMainTest, FiveFingersToggleOnceAndAgainAfterOneIsLiftedAndPutBack) {
  auto fingers = [](int n) {
    std::vector<Platform::Engine::Touch> touches;
    for (int i = 0; i < n; ++i)
      touches.push_back({i, {10.0f * i, 10}, {}, Platform::Engine::TouchPhase::Began});
    return touches;
  };
  // The console toggles when the count becomes five and ignores five fingers that stay down.
  // Another count arms it again, a higher one too: after 5 the change to 4 and back hides it, and
  // after 6 the return to 5 shows it.
  const std::vector<std::pair<int, bool>> frames = {{5, true},  {5, true},  {5, true}, {4, true},
                                                    {5, false}, {6, false}, {5, true}, {0, true}};
  for (size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    Input::SetTouches(fingers(frames[i].first));
    Step();
    EXPECT_EQ(console->CanvasShown(), frames[i].second);
  }
}

TEST_F(ConsoleMainTest, KeysToggleReportTheLostConnectionAndSend) {
  Input::PressKey(KeyCode::BackQuote);
  Step();
  EXPECT_TRUE(console->CanvasShown());
  // Opening puts the focus in the input, so a command can be typed without a click.
  EXPECT_TRUE(console->gmIpt->IsFocused());
  // Released so that the press further down is a new one; a key still held would not count as
  // pressed again.
  Input::ReleaseKey(KeyCode::BackQuote);

  Input::PressKey(KeyCode::Pause);
  Step();
  Input::ReleaseKey(KeyCode::Pause);
  EXPECT_EQ(trace, (SdkTrace{"net:CONNECT_LOST"}));

  console->gmIpt->SetText("ResetDailyTask ");
  Input::PressKey(KeyCode::Return);
  Step();
  Input::ReleaseKey(KeyCode::Return);
  ASSERT_EQ(Sent().size(), 1u);
  // The command goes out as typed, with its trailing space.
  EXPECT_NE(Sent()[0].find("cmd: \"ResetDailyTask \" userID: 77"), std::string::npos) << Sent()[0];
  // Emptied after sending, so a second return does not repeat the command.
  EXPECT_EQ(console->gmIpt->GetText(), "");

  // Hidden: return sends nothing.
  Input::PressKey(KeyCode::BackQuote);
  Step();
  Input::ReleaseKey(KeyCode::BackQuote);
  EXPECT_FALSE(console->CanvasShown());
  // Set directly while hidden, so there is text to send and the unchanged count is due to the
  // hidden console.
  console->gmIpt->SetText("setP0 ");
  Input::PressKey(KeyCode::Return);
  Step();
  EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ConsoleMainTest, PickerFillsTheInputAndSendsOnlyOnSendButtonOrReturn) {
  struct Case {
    const char* how;
    bool byReturn;
  };
  for (const Case& c : {Case{"send button", false}, Case{"return key", true}}) {
    SCOPED_TRACE(c.how);
    trace.clear();
    ConsoleMain::Show();
    console->gmcBtn->Press();
    EXPECT_TRUE(console->gmcGo->ActiveSelf());
    EXPECT_EQ(PickerLabels(), (std::vector<std::string>{"断网", "添加所有道具", "清空背包",
                                                        "每日任务", "导出日志", "测试战斗"}));
    PickerButton("添加所有道具").Press();
    // The choice puts the command and a space into the input, ready for an argument; nothing is
    // sent yet.
    EXPECT_EQ(console->gmIpt->GetText(), "setPF ");
    EXPECT_FALSE(console->gmcGo->ActiveSelf());
    EXPECT_TRUE(console->gmIpt->IsFocused());
    Step();
    // Six is the length of "setPF ", so the caret stands at the end and typing goes on after the
    // space.
    EXPECT_EQ(console->gmIpt->GetCaretPosition(), 6);  // the caret moves a frame later
    Step(3);
    // Four frames have passed since the choice, so a send put off to a later frame would show
    // here.
    EXPECT_TRUE(Sent().empty());
    if (c.byReturn) {
      Input::PressKey(KeyCode::Return);
      Step();
      Input::ReleaseKey(KeyCode::Return);
      // One more frame with the key up; the count below would be two if the return were handled
      // twice.
      Step();
    } else {
      console->sendBtn->Press();
    }
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0],
              "net:Send gamepb.AdminCmdReq {cmd: \"setPF \" userID: 77} -> gamepb.AdminCmdRep");
    EXPECT_EQ(console->gmIpt->GetText(), "");
    ConsoleMain::Show();  // hide for the next case
  }
}

TEST_F(ConsoleMainTest, TheCancelButtonClosesThePickerAndChoicesAppendTheirValue) {
  ConsoleMain::Show();
  ConsoleMain::ShowGmc();
  console->gmcCancelBtn->Press();
  EXPECT_FALSE(console->gmcGo->ActiveSelf());

  // The fields are the button's label, the command, the number of choices, and the label and value
  // of choice i. A command with choices opens a second page instead of filling the input at once.
  console->cmds.push_back(
      {"给钻石", "addGem", [] { return 2; },
       [](int32_t i) { return i == 0 ? std::string("十") : std::string("百"); },
       [](int32_t i) { return i == 0 ? std::string("10") : std::string("100"); }});
  ConsoleMain::ShowGmc();
  // The six built-in commands and the one just added.
  EXPECT_EQ(console->gmcBtns.size(), 7u);
  PickerButton("给钻石").Press();
  // The choices replace the commands in the same picker, which stays open for the second press.
  EXPECT_EQ(PickerLabels(), (std::vector<std::string>{"十", "百"}));
  EXPECT_TRUE(console->gmcGo->ActiveSelf());
  PickerButton("百").Press();
  // Command, space, value, space: the label of the choice is shown to the user but the value is
  // what goes into the input.
  EXPECT_EQ(console->gmIpt->GetText(), "addGem 100 ");
  EXPECT_FALSE(console->gmcGo->ActiveSelf());
}

TEST_F(ConsoleMainTest, BuiltInActionsDoTheirWorkAndHideTheConsole) {
  struct Case {
    const char* button;
    SdkTrace trace;
    int32_t battles;
  };
  // A built-in action runs on the press and does not touch the input. The first row asks for no
  // battle, so the count of 1 in the second belongs to that row alone.
  const std::vector<Case> cases = {{"断网", {"net:CONNECT_LOST"}, 0}, {"测试战斗", {}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    trace.clear();
    ConsoleMain::Show();
    ConsoleMain::ShowGmc();
    PickerButton(c.button).Press();
    EXPECT_EQ(trace, c.trace);
    EXPECT_EQ(battle->TestBattlesAsked(), c.battles);
    EXPECT_FALSE(console->CanvasShown());
    EXPECT_FALSE(console->gmcGo->ActiveSelf());
    EXPECT_EQ(console->gmIpt->GetText(), "");
    // The picker's buttons are removed and not just hidden, so opening it again does not pile up a
    // second set.
    EXPECT_TRUE(console->gmcBtns.empty());
  }
  EXPECT_EQ(battle->LastTestBattle(), 1);
}

TEST_F(ConsoleMainTest, SentCommandsAndTheirRepliesAreLoggedUnderGm) {
  // SetUp leaves the notice level alone and TearDown sets it to 4, so a test that reads Fun's
  // tagged lines sets it itself.
  Fun::SetNoticeLv(0);  // tagged lines on
  ConsoleMain::Show();
  console->gmIpt->SetText("");
  ConsoleMain::SendGMCommand();
  EXPECT_TRUE(Sent().empty());
  // An empty command puts the focus back in the input instead of sending.
  EXPECT_TRUE(console->gmIpt->IsFocused());

  struct Case {
    bool success;
    std::string errStr, line;
  };
  for (const Case& c :
       {Case{true, "", "Succes  "}, Case{false, "no right", "Error: >>: no right  "}}) {
    SCOPED_TRACE(c.line);
    console->gmIpt->SetText("setPF");
    ConsoleMain::SendGMCommand();
    // Fun adds two spaces after an argument, so "setPF" is filed as "setPF  ".
    EXPECT_EQ(Untimed("GM").back(), "setPF  ");
    gamepb::AdminCmdRep reply;
    reply.set_success(c.success);
    reply.set_errstr(c.errStr);
    // One wait takes the reply and ends with it, which the zero for the same reply right after
    // confirms.
    EXPECT_EQ(net->Reply(reply), 1);
    EXPECT_EQ(net->Reply(reply), 0);  // the wait has ended
    // Fun's own line and the engine log's copy of it.
    const std::vector<std::string> gm = Untimed("GM");
    // The copy from the engine log comes first and has the caret of an engine entry; Fun's own
    // line follows without one.
    EXPECT_EQ(gm[gm.size() - 2], c.line + "^");
    EXPECT_EQ(gm.back(), c.line);
  }
  EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(ConsoleMainTest, ExportWritesTheAllListAndNumbersASecondExportInTheSameSecond) {
  ConsoleMain::AddMessage("A", "first^");
  ConsoleMain::AddMessage("B", "second^at B");
  // Copied before the export, because the success line is itself filed under "All" and would
  // otherwise be in the comparison.
  const std::vector<std::string> all = console->Entries("All");
  Platform::Engine::LogCapture capture;
  ConsoleMain::Show();
  EXPECT_EQ(console->Export(), 0);
  EXPECT_FALSE(console->CanvasShown());  // the export toggles the console
  EXPECT_EQ(console->Export(), 0);

  const std::string base = (folder / "Log" / "Log_2024-03-05-09-00-00").string();
  // The clock stands still, so both exports fall in the same second and the second file gets "_1"
  // instead of replacing the first.
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{"Error: 导出日志成功 path = " + base + ".log",
                                      "Error: 导出日志成功 path = " + base + "_1.log"}));
  std::ifstream first(base + ".log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(first, line);) lines.push_back(line);
  // The file holds the entries as stored, one to a line, with stamps, tags and carets.
  EXPECT_EQ(lines, all);
  EXPECT_EQ(all.size(), 2u);
  EXPECT_TRUE(std::filesystem::exists(base + "_1.log"));
  // The success lines are engine error entries, so the console has them too.
  EXPECT_EQ(Untimed("Error").size(), 2u);
}

TEST_F(ConsoleMainTest, ExportFailuresAreLogged) {
  Platform::Engine::LogCapture capture;
  // A failure is logged and does not leave Export as an exception, so the test can go on to the
  // next case.
  console->Export();  // nothing logged yet: no "All" list
  // Ends the test when the count is off, since the lines after it read the first element.
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Lines()[0].starts_with("Error: 导出日志失败 ")) << capture.Lines()[0];
  EXPECT_NE(capture.Lines()[0].find("All"), std::string::npos);

  // A file where the folder should be.
  capture.Clear();
  // Made here because the test needs the parent folder in place before it can put a file in it.
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of the statement, leaving a plain file called "Log"
  // where a directory of that name is needed.
  std::ofstream(folder / "Log") << "in the way";
  console->Export();
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Lines()[0].starts_with("Error: 导出日志失败 ")) << capture.Lines()[0];
}

TEST_F(ConsoleMainTest, EachListKeepsItsNewestEntries) {
  const int extra = 5;
  // Five entries more than the list holds: the numbers 0 to 4 drop out, so the oldest one kept is
  // "5".
  for (int i = 0; i < static_cast<int>(ConsoleMain::kMaxEntriesPerTag) + extra; ++i)
    ConsoleMain::AddMessage("R", std::to_string(i));
  const std::vector<std::string> kept = Untimed("R");
  ASSERT_EQ(kept.size(), ConsoleMain::kMaxEntriesPerTag);
  EXPECT_EQ(kept.front(), std::to_string(extra));
  EXPECT_EQ(kept.back(), std::to_string(ConsoleMain::kMaxEntriesPerTag + extra - 1));
  // "All" has the same bound, although it takes the entries of the other tags as well.
  EXPECT_EQ(console->Entries("All").size(), ConsoleMain::kMaxEntriesPerTag);
}

TEST_F(ConsoleMainTest, LinesFromFourThreadsAllArriveWhileTheMainThreadDraws) {
  constexpr int kThreads = 4;
  constexpr int kLines = 200;  // each thread: as many log entries as direct messages
  ConsoleMain::Show();
  // Counts finished threads so that the main thread can keep drawing until the last line is
  // written; atomic because the threads and the main thread use it at once.
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  // t is captured by value, because the loop goes on changing it while the threads run; done is
  // captured by reference, as they share it.
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &done] {
      for (int i = 0; i < kLines; ++i) {
        Platform::Engine::EngineLog::Info("[T" + std::to_string(t) + "]" + std::to_string(i));
        ConsoleMain::AddMessage("Direct", std::to_string(t) + ":" + std::to_string(i));
      }
      // Raised after the thread's last line, so once the count reaches kThreads the lines have
      // been handed over.
      ++done;
    });
  while (done.load() < kThreads) Step();
  // Joined before the first assertion that can end the test: destroying a std::thread that is
  // still joinable terminates the program.
  for (std::thread& thread : threads) thread.join();
  // Lines may have come in after the last reload; these frames get past the throttle so that the
  // scroller has them too.
  Step(kConsoleReloadFrames);
  for (int t = 0; t < kThreads; ++t) {
    const std::vector<std::string> lines = Untimed("T" + std::to_string(t));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kLines));
    // Threads may interleave in "All", but the lines of one thread keep their order under its own
    // tag.
    for (int i = 0; i < kLines; ++i)
      EXPECT_EQ(lines[static_cast<size_t>(i)], std::to_string(i) + "^");
  }
  EXPECT_EQ(console->Entries("Direct").size(), static_cast<size_t>(kThreads * kLines));
  // Four threads with 200 log entries and 200 messages give 1600. The list's bound must not be
  // lower, or this count and the scroller's would fall short.
  EXPECT_EQ(console->Entries("All").size(), static_cast<size_t>(2 * kThreads * kLines));
  EXPECT_EQ(console->scroller->NumberOfCells(), 2 * kThreads * kLines);
  // T0 to T3, "Direct" and "All": six buttons.
  EXPECT_EQ(TagLabels().size(), static_cast<size_t>(kThreads + 2));
}

TEST_F(ConsoleMainTest, ASwitchedOffConsoleCapturesSendsAndOpensNothing) {
  ConsoleMain::SetEnable(false);
  // Three ways in are tried: the engine log, a direct message and Fun. A line from one of them
  // would create a tag.
  Platform::Engine::EngineLog::Info("[Map]moved");
  ConsoleMain::AddMessage("A", "x");
  Fun::LogBack(Fun::Tag::Battle, "y");
  console->gmIpt->SetText("setPF ");
  ConsoleMain::SendGMCommand();
  ConsoleMain::ShowGmc();
  Input::PressKey(KeyCode::BackQuote);
  Step(kConsoleReloadFrames);
  EXPECT_TRUE(console->Tags().empty());
  EXPECT_TRUE(console->tagBtns.empty());
  EXPECT_TRUE(Sent().empty());
  // The text stays because the command was not sent, so it is not lost when the console is
  // switched on again.
  EXPECT_EQ(console->gmIpt->GetText(), "setPF ");
  EXPECT_FALSE(console->gmcGo->ActiveSelf());
  EXPECT_FALSE(console->CanvasShown());
}

TEST_F(ConsoleMainTest, FunReachesTheConsoleAndItsNoticeLevelSwitchesIt) {
  // The console installs itself as the port Fun writes to; without one, the next line would have
  // nowhere to go.
  ASSERT_NE(GameUtils::LogConsolePort::Current(), nullptr);
  Fun::LogBack(Fun::Tag::Battle, "hit", 3);
  EXPECT_EQ(Untimed("Battle"), (std::vector<std::string>{"hit  3  ^"}));
  struct Case {
    int32_t level;
    bool on;
  };
  // Levels below 4 switch the console on and levels from 4 up switch it off. The values -1 and 9
  // show that the rule holds outside the usual range.
  for (const Case& c : {Case{3, true}, Case{4, false}, Case{-1, true}, Case{9, false}}) {
    SCOPED_TRACE(c.level);
    Fun::SetNoticeLv(c.level);
    EXPECT_EQ(console->IsEnabled(), c.on);
    EXPECT_EQ(console->Log(), c.on);
  }
  // Gone with its console.
  engine.Destroy(&console->GetSceneObject());
  // Destroy takes effect at the end of the frame, so the console is still there until this step.
  Step();
  EXPECT_EQ(ConsoleMain::Instance(), nullptr);
  EXPECT_EQ(GameUtils::LogConsolePort::Current(), nullptr);
  ConsoleMain::AddMessage("A", "nowhere");  // no console: nothing, no crash
}

TEST(ConsoleMainLayoutTest, AnUnknownReferenceIsRefusedAndAMissingOneLeavesNoConsole) {
  Platform::Engine::Runtime engine;
  RegisterFrameComponents(engine.Registry());
  // Builds a scene with one canvas object and puts the given JSON in as the console's parameters,
  // so the two cases differ in that text alone.
  auto describe = [](const std::string& params) {
    return Platform::Engine::ParseSceneDescription(
        R"({"objects": [{"name": "C", "ui": true, "components": [)"
        R"({"type": "Engine.Canvas"}, {"type": "Game.ConsoleMain", "params": )" +
        params + "}]}]}");
  };
  // The misspelled name "scroler" is no parameter of the console, and the build is refused with an
  // exception.
  EXPECT_THROW(Platform::Engine::BuildObjects(engine, describe(R"({"scroler": "Scroll"})")),
               Platform::Engine::SceneDescriptionException);

  Platform::Engine::LogCapture capture;
  // The name is right here but no object lies at that path. This does not throw: the fault is
  // logged, and neither the instance nor the port is left set.
  Platform::Engine::BuildObjects(engine, describe(R"({"scroller": "Nowhere"})"));
  EXPECT_EQ(ConsoleMain::Instance(), nullptr);
  EXPECT_EQ(GameUtils::LogConsolePort::Current(), nullptr);
  ASSERT_FALSE(capture.Lines().empty());
  EXPECT_NE(capture.Lines()[0].find("'scroller' not found at 'Nowhere'"), std::string::npos)
      << capture.Lines()[0];
}

TEST_F(ConsoleMainTest, ScriptsFileLinesAndSetRows) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  RegisterConsoleLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // The trace gives the row a click listener from the start, so the script's Set has something to
  // replace.
  ConsoleMain::AddMessage("A", "row^trace");
  Step();
  ShowReloaded();
  // at throws when no row is shown, instead of handing an invalid pointer to the script.
  ConsoleItem* row = Rows().at(0);
  // The script gets the bare pointer, not a handle, so the row must stay alive while the script
  // uses it. No frame is stepped from here on.
  lua.SetField(lua.Globals(), "row",
               [row](lua_State* L) { Platform::Lua::Marshal<ConsoleItem*>::Push(L, row); });
  // 'dropped' is sent while the console is off, so the "Lua" list holds one entry. Writing
  // C.Enabled switches it back on, just as SetEnable does.
  const auto results = lua.DoString(
      "local C = Game.ConsoleMain\n"
      "assert(C.Enabled)\n"
      "C.AddMessage('Lua', 'from script')\n"
      "clicked = 0\n"
      "row:Set('scripted', function() clicked = clicked + 1 end)\n"
      "C.SetEnable(false)\n"
      "C.AddMessage('Lua', 'dropped')\n"
      "C.Enabled = true\n"
      "return #C.instance:Entries('Lua'), C.instance.curTag",
      "console");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(lua.ToText(results[0]), "1");
  EXPECT_EQ(lua.ToText(results[1]), "All");
  // The assignment in Lua reached the C++ flag itself and not a field of the script's table.
  EXPECT_TRUE(ConsoleMain::Enabled.load());
  EXPECT_EQ(row->text->GetText(), "scripted");
  EXPECT_EQ(row->btn->OnClick().ListenerCount(), 1);  // the trace click is gone
  // The press runs the Lua function given to Set, which counts up the global read below.
  row->btn->Press();
  EXPECT_EQ(lua.ToText(lua.GetGlobal("clicked")), "1");
  lua.DoString("row:Set('plain')", "console");
  // Set without a function removes the old listener and adds none, so a reused row does not keep
  // the click of its former entry.
  EXPECT_EQ(row->btn->OnClick().ListenerCount(), 0);
}

}  // namespace
