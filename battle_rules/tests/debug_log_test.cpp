/*
 * Checks which log calls pass the process-wide switches of DebugLog, and with what text and level
 * they arrive at the sink or the console. A test sets the switches, usually installs a sink that
 * collects into the fixture, calls the entry points and compares what was collected. Because the
 * switches are static and shared by all tests in the process, they are put back after each one.
 * The later tests also pin that a dropped message costs no formatting, and that several threads
 * can log at once.
 */
#include "battle_rules/scenes/debug_log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/lang/console.h"

namespace HalvoCommon {
namespace {

struct Printed {
  std::string text;
  LogLevel level;
};

// Restores the process-wide settings and collects what the sink gets.
class DebugLogTest : public ::testing::Test {
 protected:
  // gtest also runs this after a failed ASSERT. The sink goes first because it holds a pointer to
  // this fixture, which is about to be destroyed.
  void TearDown() override {
    DebugLog::SetOnPrint(nullptr);
    DebugLog::SetLevel(LogLevel::Log);
    DebugLog::Enable = true;
    DebugLog::EnableConsole = true;
    DebugLog::EnableStackTrace = true;
  }
  // push_back takes no lock here, so this sink suits tests that log from one thread; the threaded
  // test brings an atomic counter instead.
  void InstallSink() {
    DebugLog::SetOnPrint([this](const std::string& text, LogLevel level) { printed.push_back({text, level}); });
  }
  std::vector<std::string> PrintedTexts() const {
    std::vector<std::string> out;
    for (const Printed& p : printed) out.push_back(p.text);
    return out;
  }
  std::vector<Printed> printed;
};

// The calls go from the lowest level to the highest, and the expected lists below rely on that
// order.
void WriteOneOfEach() {
  DebugLog::Log("log");
  DebugLog::Info("info");
  DebugLog::Warning("warning");
  DebugLog::Exception("exception");
  DebugLog::Error("error");
  DebugLog::Notice("notice");
}

TEST_F(DebugLogTest, TheSetLevelIsTheLowestWritten) {
  DebugLog::EnableStackTrace = false;
  InstallSink();
  struct Case {
    LogLevel level;
    std::vector<std::string> written;
  };
  // Exception ranks below Error and Notice above it: at level Error the exception is dropped and
  // the notice still written.
  const Case cases[] = {
      {LogLevel::Log, {"log", "info", "warning", "exception", "error", "notice"}},
      {LogLevel::Warning, {"warning", "exception", "error", "notice"}},
      {LogLevel::Error, {"error", "notice"}},
      {LogLevel::Notice, {"notice"}},
  };
  CommonLang::ScopedConsoleCapture console;  // errors are copied there too
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    // The sink keeps adding to one list, so without this each case would also see the messages of
    // the cases before it.
    printed.clear();
    DebugLog::SetLevel(c.level);
    WriteOneOfEach();
    EXPECT_EQ(PrintedTexts(), c.written);
  }
}

TEST_F(DebugLogTest, EachEntryPointHandsItsLevelToTheSink) {
  DebugLog::EnableStackTrace = false;
  DebugLog::EnableConsole = false;
  InstallSink();
  WriteOneOfEach();
  const LogLevel expected[] = {LogLevel::Log,       LogLevel::Info,  LogLevel::Warning,
                               LogLevel::Exception, LogLevel::Error, LogLevel::Notice};
  // Has to be fatal: a seventh message would make the loop read past the six expected levels.
  ASSERT_EQ(printed.size(), 6u);
  for (size_t i = 0; i < printed.size(); ++i) EXPECT_EQ(printed[i].level, expected[i]) << printed[i].text;
}

TEST_F(DebugLogTest, WithASinkOnlyExceptionsAndErrorsReachTheConsoleWhileEnabled) {
  DebugLog::EnableStackTrace = false;
  InstallSink();
  CommonLang::ScopedConsoleCapture console;
  WriteOneOfEach();
  EXPECT_EQ(printed.size(), 6u);
  // The sink got all six messages, the console just these two; even the notice, the highest level,
  // is not copied.
  EXPECT_EQ(console.TakeLines(), (std::vector<std::string>{"exception", "error"}));

  DebugLog::EnableConsole = false;
  DebugLog::Error("quiet");
  // TakeLines empties the capture, so the two earlier lines do not count here.
  EXPECT_TRUE(console.TakeLines().empty());
  EXPECT_EQ(printed.back().text, "quiet");
}

TEST_F(DebugLogTest, WithoutASinkEveryMessageIsAConsoleLine) {
  DebugLog::EnableStackTrace = false;
  DebugLog::EnableConsole = false;  // ignored without a sink
  CommonLang::ScopedConsoleCapture console;
  DebugLog::Log("a");
  DebugLog::Warning("b");
  DebugLog::ErrorFormat("c{0}", 1);
  EXPECT_EQ(console.TakeLines(), (std::vector<std::string>{"a", "b", "c1"}));
}

TEST_F(DebugLogTest, WithoutTheCallerDescriptionTheMessageIsPassedUnchanged) {
  DebugLog::EnableStackTrace = false;
  InstallSink();
  // Log does not treat its text as a format, so the braces come through as written.
  DebugLog::Log("plain text {0}");
  DebugLog::LogFormat("{0} of {1}", 3, "four");
  DebugLog::Notice(2, "layered");
  EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"plain text {0}", "3 of four", "layered"}));
}

TEST_F(DebugLogTest, TheCallerDescriptionNamesTheEntryPointAndTheCallingSite) {
  InstallSink();
  CommonLang::ScopedConsoleCapture console;
  // The expected texts contain the line numbers of the next two calls, so both must stay directly
  // below, in this order, with no line put between them.
  const int line = __LINE__ + 1;
  DebugLog::LogFormat("n={0}", 5);
  DebugLog::Error(1, "direct");
  ASSERT_EQ(printed.size(), 2u);
  const std::string site = "debug_log_test_" + std::to_string(line) + "_TestBody--";
  EXPECT_EQ(printed[0].text, "LogFormat_" + site + "n=5");
  EXPECT_EQ(printed[1].text, "Error_debug_log_test_" + std::to_string(line + 1) + "_TestBody--direct");
}

// Counts how often it is turned into text.
class CountingObject : public CommonLang::Object {
 public:
  CommonLang::Str ToString() const override {
    ++texts;
    return CommonLang::Str("counted");
  }
  // mutable because ToString is const and still has to count.
  mutable int texts = 0;
};

TEST_F(DebugLogTest, TheObjectFormsWriteTheObjectsText) {
  DebugLog::EnableStackTrace = false;
  InstallSink();
  CountingObject object;
  DebugLog::Info(object);
  EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"counted"}));
}

TEST_F(DebugLogTest, WhenDisabledNothingIsFormattedOrWritten) {
  InstallSink();
  CommonLang::ScopedConsoleCapture console;
  // Errors and exceptions pass the default level, so this switch alone is what stops the calls
  // below.
  DebugLog::Enable = false;
  CountingObject object;
  // A malformed format would throw if it were formatted.
  EXPECT_NO_THROW(DebugLog::ErrorFormat("{0", 1));
  DebugLog::Error(object);
  DebugLog::Error("error");
  DebugLog::Exception(1, "exception");
  // Zero shows that the object was not even asked for its text.
  EXPECT_EQ(object.texts, 0);
  EXPECT_TRUE(printed.empty());
  EXPECT_TRUE(console.TakeLines().empty());
}

TEST_F(DebugLogTest, AMessageBelowTheLevelIsNotFormatted) {
  DebugLog::SetLevel(LogLevel::Warning);
  InstallSink();
  EXPECT_NO_THROW(DebugLog::InfoFormat("{0", 1));
  EXPECT_TRUE(printed.empty());
  // The level itself is still written, so this format is parsed and throws. That also proves the
  // same broken format above passed because it was skipped.
  EXPECT_THROW(DebugLog::WarningFormat("{0", 1), CommonLang::FormatException);
}

TEST_F(DebugLogTest, BattlesOnSeveralThreadsMayLogAtOnce) {
  DebugLog::EnableStackTrace = false;
  std::atomic<int> received{0};
  DebugLog::SetOnPrint([&](const std::string&, LogLevel) { received.fetch_add(1); });
  std::vector<std::thread> battles;
  for (int t = 0; t < 4; ++t)
    battles.emplace_back([] {
      for (int i = 0; i < 200; ++i) DebugLog::LogFormat("frame {0}", i);
    });
  // Joining first means that all 4 x 200 = 800 messages are in before the count is read, and that
  // no thread still uses received when it goes out of scope.
  for (std::thread& b : battles) b.join();
  EXPECT_EQ(received.load(), 800);
}

}  // namespace
}  // namespace HalvoCommon
