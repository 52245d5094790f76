/*
 * Exercises the logger from its settings to its output. A call passes the enable switch and the
 * level filter, is formatted, may gain a prefix that names its caller, and then goes to the
 * callback, the console or both. These settings are shared by the whole process, so the fixture
 * saves them, sets a known state and puts them back after each test. The last test checks on its
 * own how a compiler's function name is split into class and method.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/debuger.h"
#include "base/log/debuger_internal.h"

namespace CommonLang {
namespace {

using Lines = std::vector<std::string>;

// Saves and restores the process-wide settings, captures the console, and
// records what reaches the callback.
class DebugerTest : public ::testing::Test {
 protected:
  // Caller prefixes start switched off so that printed lines hold the bare message; tests of the
  // prefix turn them on themselves. Level Log lets all six operations through.
  void SetUp() override {
    mEnable = Debuger::Enable;
    mConsole = Debuger::EnableConsole;
    mTrace = Debuger::EnableStackTrace;
    mLevel = Debuger::level;
    mPrint = Debuger::OnPrint();
    Debuger::Enable = true;
    Debuger::EnableConsole = true;
    Debuger::EnableStackTrace = false;
    Debuger::SetLevel(Debuger::LogLevel::Log);
    Debuger::SetPrint(Recorder());
  }
  // Putting the old callback back also removes the recorder, which holds a pointer to this
  // fixture. Left in place, a later log call would write into a destroyed object.
  void TearDown() override {
    Debuger::Enable = mEnable;
    Debuger::EnableConsole = mConsole;
    Debuger::EnableStackTrace = mTrace;
    Debuger::level = mLevel;
    Debuger::SetPrint(mPrint);
  }

  Debuger::PrintCallback Recorder() {
    return [this](const Str& text) { printed.push_back(text.str()); };
  }

  Lines printed;
  ScopedConsoleCapture console;

 private:
  bool mEnable = true;
  bool mConsole = true;
  bool mTrace = true;
  int32_t mLevel = 0;
  Debuger::PrintCallback mPrint;
};

// Calls from a known class and method, remembering the line of each call;
// each call and its __LINE__ must share a line.
// clang-format off
class GameApp {
 public:
  int line = 0;
  void Start() {
    Debuger::Info("x"); line = __LINE__;
  }
  void StartFormat() {
    Debuger::Warning("{0}+{1}", 1, "b"); line = __LINE__;
  }
  void StartLayer() {
    // The leading number is not part of the message: the printed text is "deep" alone. In Print
    // the number comes after the text instead.
    Debuger::Error(5, "deep"); line = __LINE__;
  }
  void StartPrint() {
    Debuger::Print(Debuger::LogLevel::Notice, "p", 1); line = __LINE__;
  }
};
// clang-format on

// Returns the expected caller prefix of a call from GameApp.
std::string Described(const char* operation, int line, const char* method) {
  const char* cls = DebugerCaller::kKnowsClass ? "GameApp" : "";
  return std::string(operation) + "_" + cls + "_" + std::to_string(line) + "_" + method + "--";
}

TEST_F(DebugerTest, CallerDescriptionNamesOperationClassLineAndMethod) {
  Debuger::EnableStackTrace = true;
  GameApp app;
  app.Start();
  // Each call overwrites app.line, so the expected text has to be built before the next call is
  // made.
  const std::string start = Described("Info", app.line, "Start") + "x";
  app.StartFormat();
  const std::string format = Described("Warning", app.line, "StartFormat") + "1+b";
  app.StartLayer();
  const std::string layer = Described("Error", app.line, "StartLayer") + "deep";
  app.StartPrint();
  const std::string print = Described("Notice", app.line, "StartPrint") + "p";
  const Lines expected{start, format, layer, print};
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(console.TakeLines(), expected);
}

TEST_F(DebugerTest, EveryOperationNamesItself) {
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Log", [] { Debuger::Log("m"); }},         {"Info", [] { Debuger::Info("m"); }},
      {"Warning", [] { Debuger::Warning("m"); }}, {"Exception", [] { Debuger::Exception("m"); }},
      {"Error", [] { Debuger::Error("m"); }},     {"Notice", [] { Debuger::Notice("m"); }},
  };
  Debuger::EnableStackTrace = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printed.clear();
    c.call();
    ASSERT_EQ(printed.size(), 1u);
    // Only the start and the end of the line are checked, because the part between them depends on
    // where the call stands in this file.
    EXPECT_EQ(printed[0].substr(0, std::string(c.name).size() + 1), std::string(c.name) + "_");
    EXPECT_TRUE(printed[0].ends_with("--m"));
  }
}

TEST_F(DebugerTest, LevelThreeDropsBelowException) {
  struct Case {
    const char* name;
    std::function<void()> call;
    bool passes;
  };
  // The filter compares the level of the operation with the set level and lets equal ones through:
  // at 3, Exception passes and Warning does not. The extra number has no say in this, so Error(2,
  // "m") passes although 2 is below 3.
  const Case cases[] = {
      {"Log", [] { Debuger::Log("m"); }, false},
      {"Info", [] { Debuger::Info(1, "m"); }, false},
      {"Warning", [] { Debuger::Warning("m{0}", 1); }, false},
      {"Exception", [] { Debuger::Exception("m"); }, true},
      {"Error", [] { Debuger::Error(2, "m"); }, true},
      {"Notice", [] { Debuger::Notice("m{0}", 1); }, true},
      {"Print Warning", [] { Debuger::Print(Debuger::LogLevel::Warning, "m", 1); }, false},
      {"Print 4", [] { Debuger::Print(4, "m", 1); }, true},
  };
  Debuger::SetLevel(3);
  EXPECT_EQ(Debuger::level.load(), 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printed.clear();
    c.call();
    EXPECT_EQ(printed.size(), c.passes ? 1u : 0u);
  }
}

TEST_F(DebugerTest, MessageForms) {
  Debuger::Info(Str("text"));
  Debuger::Info(std::string("std"));
  // A number on its own is the message, while a number followed by text, as in the layered call
  // below, is left out of the output.
  Debuger::Info(42);
  Debuger::Info(false);
  // A null text still produces a line, an empty one.
  Debuger::Info(Str());
  Debuger::Info(3, "layered");
  // 255 in four hex digits gives "00FF", the null argument gives nothing, and the doubled braces
  // come out as "{}".
  Debuger::Info("{0:X4}|{1}|{{}}", 255, nullptr);
  // With no arguments the text is not treated as a format, so its braces survive and cannot throw.
  Debuger::Info("{0} unchanged without arguments");
  EXPECT_EQ(printed, (Lines{"text", "std", "42", "False", "", "layered", "00FF||{}",
                            "{0} unchanged without arguments"}));
}

TEST_F(DebugerTest, MalformedFormatThrowsToCallerOnlyWhenPrinted) {
  EXPECT_THROW(Debuger::Info("a{", 1), FormatException);
  // The level is checked before the text is formatted, so a malformed format in a dropped call
  // goes unnoticed until the level lets it through.
  Debuger::SetLevel(Debuger::LogLevel::Notice);
  EXPECT_NO_THROW(Debuger::Info("a{", 1));
  EXPECT_TRUE(printed.empty());
}

TEST_F(DebugerTest, PrintOutsideTheSixLevelsPrintsNothing) {
  // The valid levels run from 0 to 5. 6 is dropped although it lies above the set level, so the
  // range is checked apart from the filter.
  Debuger::Print(6, "m", 1);
  Debuger::Print(-1, "m", 1);
  EXPECT_TRUE(printed.empty());
  Debuger::Print(0, "m", 1);
  EXPECT_EQ(printed, (Lines{"m"}));
}

TEST_F(DebugerTest, DisabledDropsEverythingEvenTheInitLine) {
  Debuger::Enable = false;
  Lines other;
  Debuger::Init([&other](const Str& t) { other.push_back(t.str()); }, 2);
  // Notice is above the level 2 just set, so it is the switch, not the filter, that drops these
  // two calls.
  Debuger::Notice("n");
  Debuger::Print(5, "n", 1);
  EXPECT_TRUE(other.empty());
  EXPECT_TRUE(console.TakeLines().empty());
  EXPECT_EQ(Debuger::level.load(), 2);  // the settings still change
}

TEST_F(DebugerTest, InitSetsCallbackAndLevelThenLogsAtInfo) {
  Lines other;
  // The new callback and level are in force before Init logs its own line: the line reaches the
  // new callback, the fixture's recorder gets nothing, and level 1 still lets Info through.
  Debuger::Init([&other](const Str& t) { other.push_back(t.str()); }, 1);
  EXPECT_EQ(Debuger::level.load(), 1);
  EXPECT_EQ(other, (Lines{"Debger Init . LogLevel=1"}));
  EXPECT_TRUE(printed.empty());

  other.clear();
  Debuger::EnableStackTrace = true;
  Debuger::Init([&other](const Str& t) { other.push_back(t.str()); }, 0);
  ASSERT_EQ(other.size(), 1u);
  // The caller named is Init itself, not this test. The line number between the two checked ends
  // is left open.
  EXPECT_TRUE(other[0].starts_with(DebugerCaller::kKnowsClass ? "Info_Debuger_" : "Info__"))
      << other[0];
  EXPECT_TRUE(other[0].ends_with("_Init--Debger Init . LogLevel=0")) << other[0];

  // At a level above Info the Init line itself is dropped.
  other.clear();
  Debuger::Init([&other](const Str& t) { other.push_back(t.str()); }, 2);
  EXPECT_TRUE(other.empty());
}

TEST_F(DebugerTest, ConsoleGetsLinesAsTheSettingsSay) {
  struct Case {
    const char* name;
    bool callback;
    bool enableConsole;
    size_t callbackLines;
    size_t consoleLines;
  };
  // With no callback the console is the fallback and gets the line even when EnableConsole is
  // false, so an enabled message is not lost. EnableConsole matters only while a callback is set.
  const Case cases[] = {
      {"callback and console", true, true, 1, 1},
      {"callback only", true, false, 1, 0},
      {"no callback, console on", false, true, 0, 1},
      {"no callback, console off", false, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printed.clear();
    Debuger::SetPrint(c.callback ? Recorder() : nullptr);
    Debuger::EnableConsole = c.enableConsole;
    Debuger::Error("e");
    EXPECT_EQ(printed.size(), c.callbackLines);
    const Lines lines = console.TakeLines();
    EXPECT_EQ(lines.size(), c.consoleLines);
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], "e");
    }
  }
}

TEST_F(DebugerTest, CallbackMayReplaceItselfWhilePrinting) {
  int calls = 0;
  Debuger::SetPrint([&calls](const Str&) {
    ++calls;
    Debuger::SetPrint(nullptr);  // would deadlock if called under the lock
  });
  // The first message reaches the callback, which removes itself, so the second goes to the
  // console alone. The count stays at 1 while the console sees both.
  Debuger::Info("a");
  Debuger::Info("b");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(console.TakeLines(), (Lines{"a", "b"}));
}

TEST_F(DebugerTest, GetClassMethodDesFormatsAGivenCaller) {
  // A caller passed in by hand makes the result independent of this file's layout. The namespace
  // Game is dropped, and a line of 0 is printed as it is.
  const DebugerCaller caller{"void Game::Hud::Draw(int)", 0};
  EXPECT_EQ(Debuger::GetClassMethodDes(1, Debuger::LogLevel::Notice, caller),
            "Notice_Hud_0_Draw--");
  const DebugerCaller bare{"Start", 12};
  EXPECT_EQ(Debuger::GetClassMethodDes(1, Debuger::LogLevel::Info, bare), "Info__12_Start--");
}

TEST(DebugerCallerNameTest, SplitsCompilerFunctionNames) {
  struct Case {
    const char* function;
    const char* className;
    const char* method;
  };
  // The method is the last name before the parameters, and the class is the one segment in front
  // of it. Return types, outer namespaces, template arguments and trailing qualifiers fall away,
  // even where they contain "::" or parentheses of their own. A lambda is credited to the method
  // that encloses it, and operator names are kept whole. The last rows show that malformed input
  // still gives a result: "((((" becomes the method name as it stands.
  const Case cases[] = {
      {"void GameApp::Start()", "GameApp", "Start"},
      {"static void CommonLang::Debuger::Init(std::function<void(const CommonLang::Str&)>, "
       "int32_t)",
       "Debuger", "Init"},
      {"virtual void CommonLang::{anonymous}::Foo_Test::TestBody()", "Foo_Test", "TestBody"},
      {"N::GameApp::Start()::<lambda()>", "GameApp", "Start"},
      {"auto N::GameApp::Start()::(anonymous class)::operator()() const", "GameApp", "Start"},
      {"void (anonymous namespace)::Hud::Draw(int) const", "Hud", "Draw"},
      {"std::map<int, std::string> N::Cache<T>::Load(const K&) [with T = int]", "Cache", "Load"},
      {"T N::Box<T>::Get<U>() [with U = float]", "Box", "Get"},
      {"bool N::Vec::operator==(const N::Vec&) const", "Vec", "operator=="},
      {"bool N::Vec::operator<(const N::Vec&) const", "Vec", "operator<"},
      {"int N::Call::operator()(int)", "Call", "operator()"},
      {"N::Vec::operator bool() const", "Vec", "operator bool"},
      {"int main()", "", "main"},
      {"Start", "", "Start"},
      {"operator()", "", "operator()"},
      {"", "", ""},
      {"((((", "", "(((("},
      {"a::<", "a", "<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    const auto name = debuger_internal::ParseCallerName(c.function);
    EXPECT_EQ(name.className, c.className);
    EXPECT_EQ(name.methodName, c.method);
  }
}

}  // namespace
}  // namespace CommonLang
