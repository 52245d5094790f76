// Diagnostic lines: which level writes what at which notice level, the
// tagged lines, the console port, and lines from several threads.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/fun.h"
#include "game_utils/log_console_port.h"
#include "platform/engine/engine_log.h"

namespace {

using Platform::Engine::LogCapture;
using Lines = std::vector<std::string>;

// A developer console that records what reaches it.
class RecordingConsole : public GameUtils::LogConsolePort {
 public:
  bool LogOn() const override { return logOn; }
  // The views are copied into one "tag|text" string, because they need not stay valid after the
  // call. The lock is needed since the four-thread test files messages from several threads at
  // once.
  void AddMessage(std::string_view tag, std::string_view text) override {
    std::lock_guard<std::mutex> guard(lock);
    filed.push_back(std::string(tag) + "|" + std::string(text));
  }
  // Only records the request; logOn stays as it was, so a test controls the log switch and the
  // recorded switches separately.
  void SwitchOn(bool on) override { switches.push_back(on); }

  bool logOn = true;
  // Guards filed alone. The tests read filed without it, which holds only because the writing
  // threads have been joined by then.
  std::mutex lock;
  Lines filed;
  std::vector<bool> switches;
};

class FunTest : public ::testing::Test {
 protected:
  // The installed console and NoticeLv are static and outlive a test, so both are reset here, even
  // after a failed assertion. Tests that set no level rely on finding 4.
  void TearDown() override {
    GameUtils::LogConsolePort::Install(nullptr);
    Fun::NoticeLv = 4;
  }
  // The switch is set before the console is installed, so no line can meet it in the wrong state.
  // The returned pointer lets the test read what was filed.
  std::shared_ptr<RecordingConsole> InstallConsole(bool logOn) {
    auto console = std::make_shared<RecordingConsole>();
    console->logOn = logOn;
    GameUtils::LogConsolePort::Install(console);
    return console;
  }

  // As a fixture member it is in place before the test body starts and collects engine log lines
  // until the test object is destroyed.
  LogCapture capture;
};

struct LevelledCase {
  int notice;
  int level;
  const char* console;  // "none", "on" (log switch on) or "off"
  Lines expected;
};

TEST_F(FunTest, LevelledLineByLevelNoticeLevelAndConsole) {
  // A line is written only when its level is at least NoticeLv: at 4, levels 0 to 3 are silent; at
  // 0, level -1 is. Levels 0 to 3 have their own look and ignore the console's log switch, as the
  // row for level 3 with "off" shows. Levels 4 and 9 are silenced by a console whose log is off,
  // and level 4 is written when there is no console.
  const LevelledCase cases[] = {
      {4, 0, "none", {}},
      {4, 1, "none", {}},
      {4, 2, "none", {}},
      {4, 3, "none", {}},
      {4, 4, "none", {"Log: <color=#FFFFFF>LOG: a  b  </color>"}},
      {4, 4, "on", {"Log: <color=#FFFFFF>LOG: a  b  </color>"}},
      {4, 4, "off", {}},
      {0, 0, "none", {"Log: a  b  "}},
      {0, 1, "none", {"Log: <color=#FFFF00>a  b  </color>"}},
      {0, 2, "none", {"Log: <color=#FF8D8D>ERR: a  b  </color>"}},
      {0, 3, "off", {"Log: <color=#A4FFA3>Notice: a  b  </color>"}},
      {0, -1, "none", {}},
      {-1, -1, "none", {"Log: <color=#FFFFFF>LOG: a  b  </color>"}},
      {0, 9, "off", {}},
  };
  for (const LevelledCase& c : cases) {
    const std::string what =
        std::to_string(c.notice) + "/" + std::to_string(c.level) + "/" + c.console;
    if (std::string(c.console) != "none") InstallConsole(std::string(c.console) == "on");
    Fun::NoticeLv = c.notice;
    // Emptied before each of the two calls, so every comparison sees the lines of one call only.
    capture.Clear();
    Fun::OutputLog(c.level, "a", "b");
    EXPECT_EQ(capture.Lines(), c.expected) << what;
    capture.Clear();
    // Takes the text already joined, with the trailing blanks that OutputLog produces from "a" and
    // "b", so both routes must give identical lines.
    Fun::OutputLogToLua(c.level, "a  b  ");
    EXPECT_EQ(capture.Lines(), c.expected) << what << " (joined)";
    // Rows marked "none" install nothing and count on the previous row's console being gone.
    GameUtils::LogConsolePort::Install(nullptr);
  }
}

// The blanks follow the last value too, and no values at all give an empty text. A bool is written
// as "True", and a shared pointer as the value it points to, not as an address.
TEST_F(FunTest, ValuesAreJoinedWithTwoBlanksAfterEach) {
  EXPECT_EQ(Fun::BuildStr(), "");
  EXPECT_EQ(Fun::BuildStr("a", 1), "a  1  ");
  EXPECT_EQ(Fun::BuildStr(std::string("x"), -7, 1.5, true, CommonLang::Str("s")),
            "x  -7  1.5  True  s  ");
  EXPECT_EQ(Fun::BuildStr(std::make_shared<int>(3)), "3  ");
}

TEST_F(FunTest, MissingValueLosesTheLevelledLineButFailsTheOthers) {
  // At 0 a level 0 line would normally be written, so an empty capture shows that the missing
  // value is what lost it.
  Fun::NoticeLv = 0;
  const char* missing = nullptr;
  Fun::OutputLog(0, "a", missing);
  // A Str built without a text counts as missing, just like a null char pointer.
  Fun::OutputLog(0, CommonLang::Str());
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_THROW(Fun::Log(Fun::Tag::Server, missing), CommonLang::ArgumentNullException);
  EXPECT_THROW(Fun::LogErr(std::shared_ptr<int>()), CommonLang::ArgumentNullException);
  // The failing call has already taken a builder from the pool when it meets the null. Were it not
  // given back during the throw, the idle count afterwards would be lower.
  const int idleBuilders = StringBuilderPool::Instance().IdleCount();
  EXPECT_THROW(Fun::BuildStr("a", missing), CommonLang::ArgumentNullException);
  EXPECT_EQ(StringBuilderPool::Instance().IdleCount(), idleBuilders);  // its builder came back
  EXPECT_TRUE(capture.Lines().empty());
}

// Of the levels 2, 4, 1 and 0 only the last two write, hence two equal lines. Each goes both to
// the engine log and to the console, which files it although its log switch is off.
TEST_F(FunTest, TaggedLineOnlyAtNoticeLevelOneOrLess) {
  const std::shared_ptr<RecordingConsole> console = InstallConsole(false);
  for (const int notice : {2, 4, 1, 0}) {
    Fun::NoticeLv = notice;
    Fun::Log(Fun::Tag::Server, "Recv:", 7);
  }
  EXPECT_EQ(capture.Lines(), Lines({"Log: [Server]Recv:  7  ", "Log: [Server]Recv:  7  "}));
  EXPECT_EQ(console->filed, Lines({"Server|Recv:  7  ", "Server|Recv:  7  "}));
}

TEST_F(FunTest, LogBackFilesInTheConsoleOnlyAtEveryLevel) {
  // With no console installed the line simply vanishes; it neither throws nor falls back to the
  // engine log.
  Fun::LogBack(Fun::Tag::GM, "no console");
  const std::shared_ptr<RecordingConsole> console = InstallConsole(false);
  Fun::LogBack(Fun::Tag::Reserve, "x", 1);
  Fun::NoticeLv = 0;
  Fun::LogBack(Fun::Tag{"聊天"}, "y");
  // The first line was filed at level 4 and the second at 0, so the level plays no part. Each text
  // ends in "^" after the usual two blanks.
  EXPECT_EQ(console->filed, Lines({"待开发|x  1  ^", "聊天|y  ^"}));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FunTest, ErrorLineIsAlwaysWrittenWithoutMarkUp) {
  Fun::LogErr("failed", 3);
  Fun::NoticeLv = 0;
  Fun::LogErr("again");
  EXPECT_EQ(capture.Lines(), Lines({"Error: failed  3  ", "Error: again  "}));
}

TEST_F(FunTest, SetNoticeLvStoresAndSwitchesTheConsoleBelowFour) {
  Fun::SetNoticeLv(0);  // no console: only stored
  EXPECT_EQ(Fun::NoticeLv.load(), 0);
  // Installed after the first SetNoticeLv, so that call is missing from the recorded switches.
  const std::shared_ptr<RecordingConsole> console = InstallConsole(false);
  struct {
    int level;
    bool useLog;
  } const cases[] = {{3, false}, {4, false}, {0, false}, {-1, true}, {9, false}};
  std::vector<bool> expected;
  for (const auto& c : cases) {
    Fun::SetNoticeLv(c.level);
    EXPECT_EQ(Fun::NoticeLv.load(), c.level);
    EXPECT_EQ(Fun::UseLog(), c.level < 1) << c.level;
    // The console is told on for levels below 4 and off otherwise, on every call: levels 3, 4, 0,
    // -1 and 9 give true, false, true, true, false.
    expected.push_back(c.level < 4);
  }
  EXPECT_EQ(console->switches, expected);
}

TEST_F(FunTest, PredefinedTagNames) {
  const Lines names = {Fun::Tag::Server.name, Fun::Tag::GM.name,    Fun::Tag::Map.name,
                       Fun::Tag::Battle.name, Fun::Tag::Under.name, Fun::Tag::Reserve.name,
                       Fun::Tag::Watch.name};
  EXPECT_EQ(names, Lines({"Server", "GM", "Map", "Battle", "Under", "待开发", "视野"}));
}

TEST_F(FunTest, EveryLineFromFourThreadsIsCapturedInItsThreadsOrder) {
  const std::shared_ptr<RecordingConsole> console = InstallConsole(true);
  // Set before any thread starts; at 0 all three kinds of line below are written.
  Fun::NoticeLv = 0;
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  std::vector<std::thread> writers;
  // The thread number is captured by value, since t changes while earlier threads are already
  // running.
  for (int t = 0; t < kThreads; ++t)
    writers.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) {
        if (i % 3 == 0) Fun::OutputLog(0, t, i);
        if (i % 3 == 1) Fun::Log(Fun::Tag::Map, t, i);
        if (i % 3 == 2) Fun::LogErr(t, i);
      }
    });
  for (std::thread& writer : writers) writer.join();

  const Lines lines = capture.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  // How many lines of each thread have been seen so far, which is also the number its next line
  // must carry.
  std::vector<int> next(kThreads, 0);
  for (const std::string& line : lines) {
    // The first digit is the thread number, because none of the prefixes "Log: ", "[Map]" and
    // "Error: " holds a digit. This relies on level 0, which adds no colour code, and on thread
    // numbers of one digit.
    const size_t digit = line.find_first_of("0123456789");
    ASSERT_NE(digit, std::string::npos) << line;
    const int t = line[digit] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    const int i = next[static_cast<size_t>(t)]++;
    const std::string joined = std::to_string(t) + "  " + std::to_string(i) + "  ";
    // Rebuilds the line from its number. Thread 2's fifth line has i = 4, and 4 % 3 is 1, so it
    // must read "Log: [Map]2  4  ". Lines of different threads may mix freely, but a lost or
    // swapped line within a thread breaks the match.
    const std::string want = i % 3 == 0   ? "Log: " + joined
                             : i % 3 == 1 ? "Log: [Map]" + joined
                                          : "Error: " + joined;
    EXPECT_EQ(line, want);
  }
  // Only the tagged third of the lines reaches the console: 4 × 100 = 400. OutputLog and LogErr
  // file nothing there.
  EXPECT_EQ(console->filed.size(), static_cast<size_t>(kThreads * (kLines / 3)));
}

}  // namespace
