/*
 * Checks the loggers from level mask to output: a level method tests its bit, turns the message
 * into text and passes it on to be written to the console, a stream, a text writer or an in-memory
 * list. Console output is caught by a ScopedConsoleCapture, whose TakeLines also empties it. The
 * current factory, ListLogger::EnableConsole and the ConsoleLogger pool are shared by the whole
 * process, so tests that change them put them back through a guard or drain the pool.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/io/file_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/text_writer.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/blank_logger.h"
#include "base/log/console_logger.h"
#include "base/log/file_stream_logger.h"
#include "base/log/list_logger.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"
#include "base/log/text_writer_logger.h"
#include "base/tests/support/temp_dir.h"

namespace CommonLang {
namespace {

using Lines = std::vector<std::string>;

// Copies the bytes by length, so later writes to the stream do not alter a text already taken.
std::string Text(const MemoryStream& ms) {
  const auto bytes = ms.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The count has to end the loop, since Get on an empty pool makes a new logger instead of
// returning null. Call it only while no other thread uses the pool.
void DrainPool() {
  while (ConsoleLogger::PoolCount() > 0) ConsoleLogger::Get();
}

// Restores the process-wide factory, whatever the test left in it.
class FactoryGuard {
 public:
  // Holding the reference keeps the old factory alive while another one is installed. The saved
  // value may be null, which SetFactory accepts.
  FactoryGuard() : mSaved(LoggerFactory::CurrentFactory()) {}
  ~FactoryGuard() { LoggerFactory::SetFactory(mSaved); }

 private:
  Ref<LoggerFactory> mSaved;
};

// Sets ListLogger::EnableConsole for one scope and puts the earlier value back at its end, also
// when an ASSERT leaves the test early.
class ListConsoleGuard {
 public:
  explicit ListConsoleGuard(bool on) : mSaved(ListLogger::EnableConsole.load()) {
    ListLogger::EnableConsole = on;
  }
  ~ListConsoleGuard() { ListLogger::EnableConsole = mSaved; }

 private:
  bool mSaved;
};

// Counts how often its text form is asked for.
class CountingObject : public Object {
 public:
  Str ToString() const override {
    ++calls;
    return Str("counted");
  }
  // Mutable because ToString is const.
  mutable int calls = 0;
};

// Leaves the base Print in place.
class PlainLogger : public Logger {};

// Builds an exception with a chosen stack text, so that the expected log line can be spelled out
// exactly.
InvalidOperationException WithTrace(std::string message, std::string trace) {
  InvalidOperationException e(std::move(message));
  e.SetStackTrace(std::move(trace));
  return e;
}

TEST(LoggerTest, FreshLoggerHasEveryLevelEnabledAndDefaultName) {
  ConsoleLogger logger;
  EXPECT_EQ(logger.Level(), 0xFFFFFFFFu);
  EXPECT_TRUE(logger.IsDebugEnabled());
  EXPECT_TRUE(logger.IsInfoEnabled());
  EXPECT_TRUE(logger.IsWarnEnabled());
  EXPECT_TRUE(logger.IsErrorEnabled());
  EXPECT_TRUE(logger.IsFatalEnabled());
  // Even the topmost bit passes: the fresh mask has all 32 bits set.
  EXPECT_TRUE(logger.IsLevelEnable(0x80000000u));
  // The default name already ends in a dash, and printing adds its own separator after it.
  EXPECT_EQ(logger.Name(), "Log - ");
}

// Runs each method under two masks. With only its own bit set it must print one line, and with
// every other bit set it must print nothing. A Warn that tested the Info bit, for example, would
// fail both halves.
TEST(LoggerTest, EachLevelMethodTestsItsOwnBit) {
  struct Case {
    const char* name;
    uint32_t bit;
    std::function<void(Logger&)> call;
  };
  // The lambdas capture this by reference, so it is declared ahead of the table and outlives it.
  const std::runtime_error err("e");
  const Case cases[] = {
      {"Fine", LoggerLevel::FINE, [](Logger& l) { l.Fine("m"); }},
      {"Trace", LoggerLevel::TRACE, [](Logger& l) { l.Trace("m"); }},
      {"Log", LoggerLevel::LOG, [](Logger& l) { l.Log("m"); }},
      {"Debug", LoggerLevel::DEBUG, [](Logger& l) { l.Debug("m"); }},
      {"Debug+err", LoggerLevel::DEBUG, [&](Logger& l) { l.Debug("m", err); }},
      {"DebugFormat", LoggerLevel::DEBUG, [](Logger& l) { l.DebugFormat("m{0}", 1); }},
      {"Info", LoggerLevel::INFO, [](Logger& l) { l.Info("m"); }},
      {"Info+err", LoggerLevel::INFO, [&](Logger& l) { l.Info("m", err); }},
      {"InfoFormat", LoggerLevel::INFO, [](Logger& l) { l.InfoFormat("m{0}", 1); }},
      {"Warn", LoggerLevel::WARNNING, [](Logger& l) { l.Warn("m"); }},
      {"Warn+err", LoggerLevel::WARNNING, [&](Logger& l) { l.Warn("m", err); }},
      {"WarnFormat", LoggerLevel::WARNNING, [](Logger& l) { l.WarnFormat("m{0}", 1); }},
      {"Error", LoggerLevel::ERROR, [](Logger& l) { l.Error("m"); }},
      {"Error+err", LoggerLevel::ERROR, [&](Logger& l) { l.Error("m", err); }},
      {"ErrorFormat", LoggerLevel::ERROR, [](Logger& l) { l.ErrorFormat("m{0}", 1); }},
      {"Fatal", LoggerLevel::FATAL, [](Logger& l) { l.Fatal("m"); }},
      {"Fatal+err", LoggerLevel::FATAL, [&](Logger& l) { l.Fatal("m", err); }},
      {"FatalFormat", LoggerLevel::FATAL, [](Logger& l) { l.FatalFormat("m{0}", 1); }},
  };
  ScopedConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleLogger logger;
    logger.SetLevel(c.bit);
    c.call(logger);
    // Taking the lines empties the capture, so the second half starts from nothing. A message with
    // an error contains a line break but still counts as one entry.
    EXPECT_EQ(capture.TakeLines().size(), 1u);
    logger.SetLevel(~c.bit);
    c.call(logger);
    EXPECT_TRUE(capture.TakeLines().empty());
  }
}

// The mask is a plain OR of level bits: here two bits that together make 0xC0, so of the three
// messages only the error gets through.
TEST(LoggerTest, ErrorAndFatalMaskSilencesInfoAndWarn) {
  ScopedConsoleCapture capture;
  ConsoleLogger logger;
  logger.SetName("Z");
  logger.SetLevel(LoggerLevel::ERROR | LoggerLevel::FATAL);
  EXPECT_EQ(logger.Level(), 0xC0u);
  EXPECT_FALSE(logger.IsInfoEnabled());
  EXPECT_FALSE(logger.IsWarnEnabled());
  EXPECT_TRUE(logger.IsErrorEnabled());
  logger.Info("i");
  logger.Warn("w");
  logger.Error("e");
  EXPECT_EQ(capture.TakeLines(), (Lines{"Z - e"}));
}

TEST(LoggerTest, ConsoleLoggerWritesNameDashTextAndFlushes) {
  ScopedConsoleCapture capture;
  auto logger = LoggerFactory::GetLogger("TemplateManager");
  logger->Warn("x");
  EXPECT_EQ(capture.TakeLines(), (Lines{"TemplateManager - x"}));
  // One message, one flush: the console logger flushes after the line.
  EXPECT_EQ(capture.Sink().FlushCount(), 1);
}

// A bare nullptr, a null Str and a null Ref print as null, while an empty Str prints as nothing
// after the separator. Booleans print capitalised, and objects go through ToString.
TEST(LoggerTest, MessageTextForms) {
  ScopedConsoleCapture capture;
  ConsoleLogger logger;
  logger.SetName("N");
  CountingObject object;
  Ref<CountingObject> nullRef;
  logger.Info(nullptr);
  logger.Info(Str());
  logger.Info(nullRef);
  logger.Info(Str(""));
  logger.Info(42);
  logger.Info(-1.5);
  logger.Info(true);
  logger.Info(object);
  logger.Info(std::string("s"));
  EXPECT_EQ(capture.TakeLines(), (Lines{"N - null", "N - null", "N - null", "N - ", "N - 42",
                                        "N - -1.5", "N - True", "N - counted", "N - s"}));
}

TEST(LoggerTest, FormatForms) {
  struct Case {
    const char* name;
    std::function<void(Logger&)> call;
    const char* expected;
  };
  // Without arguments the text is not parsed, so stray braces survive. With arguments, {{{0}}}
  // reads as an escaped brace, the value v and another escaped brace, giving {v}. A null argument
  // becomes empty text, but a null format skips formatting and logs null.
  const Case cases[] = {
      {"one argument", [](Logger& l) { l.InfoFormat("a{0}", 5); }, "a5"},
      {"no arguments keeps braces", [](Logger& l) { l.InfoFormat("a{0}}{ {x"); }, "a{0}}{ {x"},
      {"escaped braces", [](Logger& l) { l.InfoFormat("{{{0}}}", "v"); }, "{v}"},
      {"specifier", [](Logger& l) { l.WarnFormat("0x{0:X8}", 255); }, "0x000000FF"},
      {"two arguments reordered", [](Logger& l) { l.ErrorFormat("{1}-{0}", 1, "b"); }, "b-1"},
      {"null argument", [](Logger& l) { l.InfoFormat("[{0}]", nullptr); }, "[]"},
      {"null format with arguments", [](Logger& l) { l.InfoFormat(Str(), 1); }, "null"},
  };
  ScopedConsoleCapture capture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConsoleLogger logger;
    logger.SetName("F");
    c.call(logger);
    EXPECT_EQ(capture.TakeLines(), (Lines{std::string("F - ") + c.expected}));
  }
}

// Formatting errors reach the caller of the log method: the first text has an unclosed brace, the
// second asks for index 1 when only index 0 was passed. Formatting comes before printing, so
// nothing is written.
TEST(LoggerTest, MalformedFormatWithArgumentsThrowsToCaller) {
  ScopedConsoleCapture capture;
  ConsoleLogger logger;
  EXPECT_THROW(logger.InfoFormat("a{", 1), FormatException);
  EXPECT_THROW(logger.InfoFormat("{1}", 1), FormatException);
  EXPECT_TRUE(capture.TakeLines().empty());
}

TEST(LoggerTest, DisabledLevelNeitherConvertsNorFormats) {
  ScopedConsoleCapture capture;
  ConsoleLogger logger;
  logger.SetLevel(LoggerLevel::FATAL);
  CountingObject object;
  logger.Info(object);
  logger.InfoFormat("{0}", object);
  // The same text throws when the level is enabled; here the mask test comes first and the format
  // is never looked at.
  EXPECT_NO_THROW(logger.InfoFormat("a{", 1));
  EXPECT_EQ(object.calls, 0);
  EXPECT_TRUE(capture.TakeLines().empty());
  logger.Fatal(object);
  // The enabled call converts the object exactly once.
  EXPECT_EQ(object.calls, 1);
}

// An error adds " : ", its message, CR LF and its stack text. A std::runtime_error brings no stack
// text, so its line ends right after the CR LF.
TEST(LoggerTest, ErrorObjectAppendsMessageAndStackText) {
  ScopedConsoleCapture capture;
  auto logger = LoggerFactory::GetLogger("TemplateManager");
  logger->Error("x", WithTrace("boom", "  at A.B()"));
  logger->Warn(7, std::runtime_error("plain"));
  logger->ErrorFormat("{0}", "unused");  // no error form for format texts
  EXPECT_EQ(capture.TakeLines(),
            (Lines{"TemplateManager - x : boom\r\n  at A.B()", "TemplateManager - 7 : plain\r\n",
                   "TemplateManager - unused"}));
}

// The error is passed as a pointer, and null leaves out the whole suffix. The level argument
// leaves no trace in either line.
TEST(LoggerTest, LogLevelDoesNotPrintTheLevel) {
  ScopedConsoleCapture capture;
  ConsoleLogger logger;
  logger.SetName("L");
  logger.SetLevel(0);
  logger.LogLevel(LoggerLevel::FATAL, "direct", nullptr);  // the mask is LogLevelInternal's
  const std::runtime_error err("e");
  logger.LogLevel(LoggerLevel::INFO, "with", &err);
  EXPECT_EQ(capture.TakeLines(), (Lines{"L - direct", "L - with : e\r\n"}));
}

// The name, the separator and the flush are added by ConsoleLogger; a logger that keeps the base
// Print writes the message alone.
TEST(LoggerTest, BasePrintWritesBareTextWithoutFlush) {
  ScopedConsoleCapture capture;
  PlainLogger logger;
  logger.Info("x");
  EXPECT_EQ(capture.TakeLines(), (Lines{"x"}));
  EXPECT_EQ(capture.Sink().FlushCount(), 0);
}

// Reset does not bring back the default name of a fresh logger but sets an empty one. The IsNull
// check makes sure that it is empty text and not a null one.
TEST(LoggerTest, ResetRestoresMaskAndEmptiesName) {
  ConsoleLogger logger;
  logger.SetLevel(0);
  logger.SetName("a");
  logger.Reset();
  EXPECT_EQ(logger.Level(), 0xFFFFFFFFu);
  EXPECT_EQ(logger.Name(), "");
  EXPECT_FALSE(logger.Name().IsNull());
}

TEST(LoggerFactoryTest, BaseFactoryMakesANewConsoleLoggerPerCall) {
  // The pool count is compared with an absolute number below, so leftovers from earlier tests have
  // to go first.
  DrainPool();
  auto a = LoggerFactory::GetLogger("A");
  auto b = LoggerFactory::GetLogger("A");
  ASSERT_NE(std::dynamic_pointer_cast<ConsoleLogger>(a), nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Name(), "A");
  // The pool is not drawn from.
  LoggerFactory::PutLogger(b);
  // The pool now holds b, yet the factory makes another logger and the count stays at 1. Only
  // ConsoleLogger::Get takes loggers out.
  auto c = LoggerFactory::GetLogger("C");
  EXPECT_NE(c, b);
  EXPECT_EQ(ConsoleLogger::PoolCount(), 1);
  DrainPool();
}

// GetLogger obtains its loggers from the current factory's CreateLogger, so overriding this one
// method changes the kind of logger handed out.
class ListFactory : public LoggerFactory {
 public:
  Ref<Logger> CreateLogger(const Str& name) override { return New<ListLogger>(name); }
};

TEST(LoggerFactoryTest, ReplacedFactoryServesLaterLoggersOnly) {
  FactoryGuard guard;
  ScopedConsoleCapture capture;
  auto before = LoggerFactory::GetLogger("Before");
  auto factory = New<ListFactory>();
  LoggerFactory::SetFactory(factory);
  EXPECT_EQ(LoggerFactory::CurrentFactory(), factory);
  auto after = LoggerFactory::GetLogger("After");
  auto list = std::dynamic_pointer_cast<ListLogger>(after);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Name(), "After");
  before->Info("still console");
  // The flush shows that the earlier logger is still a console logger, as a ListLogger echoes to
  // the console without flushing.
  EXPECT_EQ(capture.Sink().FlushCount(), 1);
  EXPECT_EQ(capture.TakeLines(), (Lines{"Before - still console"}));
}

// The null is stored and reported as it is; the fallback happens when a logger is requested.
TEST(LoggerFactoryTest, NullFactoryFallsBackToConsoleLoggers) {
  FactoryGuard guard;
  LoggerFactory::SetFactory(nullptr);
  EXPECT_EQ(LoggerFactory::CurrentFactory(), nullptr);
  auto logger = LoggerFactory::GetLogger("N");
  ASSERT_NE(std::dynamic_pointer_cast<ConsoleLogger>(logger), nullptr);
  EXPECT_EQ(logger->Name(), "N");
}

// Each call returns a separate logger that neither writes nor flushes, even at the fatal level or
// with an error attached.
TEST(LoggerFactoryTest, DummyIsNewAndSilentOnEveryRead) {
  ScopedConsoleCapture capture;
  auto a = LoggerFactory::Dummy();
  auto b = LoggerFactory::Dummy();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  a->Fatal("x");
  a->Error("x", std::runtime_error("e"));
  BlankLogger blank;
  blank.Fatal("x");
  EXPECT_TRUE(capture.TakeLines().empty());
  EXPECT_EQ(capture.Sink().FlushCount(), 0);
}

// Four readers request loggers while a writer cycles through no factory, a list factory and the
// base one. Whichever is installed at that moment, each request must give a logger named T, making
// 4 × 2000 = 8000 in total.
TEST(LoggerFactoryTest, FactoryIsSafeToSwapWhileLoggersAreMade) {
  FactoryGuard guard;
  std::atomic<bool> stop{false};
  std::atomic<int> made{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        auto logger = LoggerFactory::GetLogger("T");
        // Successes are only counted here and checked once the threads have been joined.
        if (logger && logger->Name() == "T") made.fetch_add(1);
      }
    });
  }
  std::thread writer([&] {
    for (int i = 0; !stop.load(); ++i) {
      if (i % 3 == 0)
        LoggerFactory::SetFactory(nullptr);
      else if (i % 3 == 1)
        LoggerFactory::SetFactory(New<ListFactory>());
      else
        LoggerFactory::SetFactory(New<LoggerFactory>());
    }
  });
  for (auto& r : readers) r.join();
  // Set after the readers are done, so the writer keeps swapping for as long as they run. Without
  // it the writer's loop would not end and the join would hang.
  stop = true;
  writer.join();
  EXPECT_EQ(made.load(), 4 * 2000);
}

// The pool is shared by the whole process, so it is emptied before and after each of these tests;
// their absolute counts depend on that.
class ConsoleLoggerPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { DrainPool(); }
  void TearDown() override { DrainPool(); }
};

TEST_F(ConsoleLoggerPoolTest, PutLoggerIgnoresNullAndOtherKinds) {
  LoggerFactory::PutLogger(nullptr);
  auto list = New<ListLogger>("L");
  list->SetLevel(0);
  LoggerFactory::PutLogger(list);
  LoggerFactory::PutLogger(New<BlankLogger>());
  EXPECT_EQ(ConsoleLogger::PoolCount(), 0);
  // Loggers of other kinds are not even reset: the name and the mask set above survive.
  EXPECT_EQ(list->Name(), "L");
  EXPECT_EQ(list->Level(), 0u);
}

TEST_F(ConsoleLoggerPoolTest, PutResetsAndGetHandsTheSameLoggerBack) {
  ScopedConsoleCapture capture;
  auto logger = LoggerFactory::GetLogger("Zone");
  logger->SetLevel(LoggerLevel::ERROR);
  LoggerFactory::PutLogger(logger);
  // The test still holds a reference to the pooled logger and sees the reset through it. After a
  // Put the next borrower gets this same object, so the old holder should no longer use it.
  EXPECT_EQ(logger->Name(), "");
  EXPECT_EQ(logger->Level(), 0xFFFFFFFFu);
  EXPECT_EQ(ConsoleLogger::PoolCount(), 1);

  auto again = ConsoleLogger::Get();
  EXPECT_EQ(again, logger);
  // A reused logger arrives with an empty name, so its line starts with the bare separator until
  // the borrower calls SetName.
  again->Info("x");
  EXPECT_EQ(capture.TakeLines(), (Lines{" - x"}));
}

// A new logger from Get keeps the default name, unlike a reused one. That name ends in a space and
// the separator starts with one, hence the two spaces in the expected line.
TEST_F(ConsoleLoggerPoolTest, GetOnEmptyPoolNamesTheLoggerLogDash) {
  ScopedConsoleCapture capture;
  auto logger = ConsoleLogger::Get();
  EXPECT_EQ(logger->Name(), "Log - ");
  logger->Info("x");
  EXPECT_EQ(capture.TakeLines(), (Lines{"Log -  - x"}));
}

TEST_F(ConsoleLoggerPoolTest, ALoggerIsQueuedOnceAndThePoolIsBounded) {
  auto logger = New<ConsoleLogger>();
  ConsoleLogger::Put(logger);
  ConsoleLogger::Put(logger);
  EXPECT_EQ(ConsoleLogger::PoolCount(), 1);
  EXPECT_EQ(ConsoleLogger::Get(), logger);
  EXPECT_NE(ConsoleLogger::Get(), logger);  // not handed out twice

  ConsoleLogger::Put(nullptr);
  std::vector<Ref<ConsoleLogger>> many;
  // The pool is empty at this point, as the first Get above took out its only logger. The first
  // kMaxPooled loggers therefore fill it and the last 10 are dropped.
  for (int i = 0; i < ConsoleLogger::kMaxPooled + 10; ++i) {
    many.push_back(New<ConsoleLogger>());
    // Gives each logger a name, so that the reset done by Put can be seen.
    many.back()->SetName("n");
    ConsoleLogger::Put(many.back());
  }
  EXPECT_EQ(ConsoleLogger::PoolCount(), ConsoleLogger::kMaxPooled);
  EXPECT_EQ(many.back()->Name(), "");  // reset even when dropped
}

// Each thread puts a logger in before it takes one out, so Get always finds one and never has to
// make another. The loggers only change hands, and all kThreads of them must be in the pool at the
// end. This needs kMaxPooled to be at least kThreads.
TEST_F(ConsoleLoggerPoolTest, PutAndGetFromManyThreadsLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  std::vector<Ref<ConsoleLogger>> own;
  for (int t = 0; t < kThreads; ++t) own.push_back(New<ConsoleLogger>());
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&own, t] {
      Ref<ConsoleLogger> held = own[static_cast<size_t>(t)];
      for (int i = 0; i < kRounds; ++i) {
        ConsoleLogger::Put(held);
        // Another thread may have taken the logger just put in, so the one received can differ
        // from the one given.
        held = ConsoleLogger::Get();
        held->SetName("t");
      }
      ConsoleLogger::Put(held);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(ConsoleLogger::PoolCount(), kThreads);
}

// Both loggers write to the one stream given to the factory. The name is kept on the logger but
// not written. The stream is read right after each step, so text left in a buffer would make the
// comparison fail.
TEST(FileStreamLoggerTest, LinesHoldTheBareTextAndAreFlushedAtOnce) {
  auto ms = New<MemoryStream>();
  FileStreamLogFactory factory(ms);
  auto a = factory.CreateLogger("A");
  auto b = factory.CreateLogger("B");
  ASSERT_NE(std::dynamic_pointer_cast<FileStreamLogger>(a), nullptr);
  EXPECT_EQ(a->Name(), "A");
  a->Info("one");
  EXPECT_EQ(Text(*ms), "one\n");
  b->WarnFormat("two {0}", 2);
  a->Error("three", std::runtime_error("bad"));
  // The error line ends in CR LF from the error suffix, followed by the line's own newline.
  EXPECT_EQ(Text(*ms), "one\ntwo 2\nthree : bad\r\n\n");
}

TEST(FileStreamLoggerTest, WritesThroughToAFileOnDisk) {
  testing::TempDir dir;
  const std::string path = dir.File("log.txt");
  auto file = New<FileStream>(path, FileMode::Create, FileAccess::Write);
  FileStreamLogFactory factory(file);
  factory.CreateLogger("Z")->Info("h\xC3\xA9llo");
  // The writing stream is still open, so the text is found here only because the logger has
  // already pushed it through to the file. The two bytes C3 A9 are one UTF-8 character and must
  // arrive unchanged, with nothing written ahead of the text.
  FileStream in(path, FileMode::Open, FileAccess::Read);
  uint8_t buf[16] = {};
  const int32_t n = in.Read(buf);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), static_cast<size_t>(n)), "h\xC3\xA9llo\n");
}

// A missing destination is refused on construction, not at the first message.
TEST(FileStreamLoggerTest, RefusesNullDestinations) {
  EXPECT_THROW(FileStreamLogFactory(nullptr), ArgumentNullException);
  EXPECT_THROW(FileStreamLogger(nullptr), ArgumentNullException);
  EXPECT_THROW(TextWriterLogger(nullptr, "n"), ArgumentNullException);
}

// Every thread makes its own logger from the shared factory. The text is then cut at newlines, and
// each line must parse as one whole message.
TEST(FileStreamLoggerTest, LinesOfOneFactoryNeverInterleave) {
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  auto ms = New<MemoryStream>();
  FileStreamLogFactory factory(ms);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&factory, t] {
      auto logger = factory.CreateLogger("T");
      for (int i = 0; i < kLines; ++i) logger->InfoFormat("t{0}-{1}-end", t, i);
    });
  }
  // Joined before the first ASSERT: a failing ASSERT returns from the test, and destroying a
  // thread that is still joinable ends the program.
  for (auto& th : threads) th.join();

  std::vector<int> next(kThreads, 0);
  const std::string all = Text(*ms);
  size_t pos = 0;
  int lines = 0;
  while (pos < all.size()) {
    const size_t eol = all.find('\n', pos);
    ASSERT_NE(eol, std::string::npos);
    const std::string line = all.substr(pos, eol - pos);
    int t = -1;
    int i = -1;
    char tail[8] = {};
    // The width in %3s keeps the read within the tail buffer.
    ASSERT_EQ(std::sscanf(line.c_str(), "t%d-%d-%3s", &t, &i, tail), 3) << line;
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(std::string(tail), "end");
    // Lines of different threads may alternate, but each thread's own numbers must rise by one.
    // After t2-6-end, the next line of thread 2 has to be t2-7-end.
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++);
    pos = eol + 1;
    ++lines;
  }
  EXPECT_EQ(lines, kThreads * kLines);
}

// The constructor changes the caller's writer by turning on AutoFlush. This is why the text is in
// the stream right after each call.
TEST(TextWriterLoggerTest, SwitchesWriterToAutoFlushAndWritesNamedLines) {
  auto ms = New<MemoryStream>();
  auto writer = New<StreamWriter>(ms);
  ASSERT_FALSE(writer->AutoFlush());
  TextWriterLogger logger(writer, "Net");
  EXPECT_TRUE(writer->AutoFlush());
  EXPECT_EQ(logger.Name(), "Net");
  logger.Info("x");
  EXPECT_EQ(Text(*ms), "Net - x\n");
  logger.Error("y", WithTrace("m", "st"));
  EXPECT_EQ(Text(*ms), "Net - x\nNet - y : m\r\nst\n");
}

TEST(ListLoggerTest, PopLogsMovesTextsInOrderOnce) {
  ListConsoleGuard console(false);
  ScopedConsoleCapture capture;
  ListLogger logger("L");
  logger.Info("a");
  logger.WarnFormat("b{0}", 1);
  logger.Error("c");
  List<Str> into{Str("kept")};
  // PopLogs appends to the target without clearing it and removes the texts from the logger, so
  // the second call below adds nothing.
  logger.PopLogs(into);
  ASSERT_EQ(into.Count(), 4);
  EXPECT_EQ(into[0], "kept");
  EXPECT_EQ(into[1], "a");
  EXPECT_EQ(into[2], "b1");
  EXPECT_EQ(into[3], "c");
  logger.PopLogs(into);
  EXPECT_EQ(into.Count(), 4);
  EXPECT_TRUE(capture.TakeLines().empty());
}

// The echo carries the name and the separator, while the stored text does not.
TEST(ListLoggerTest, EchoesNamedLinesToConsoleWithoutFlushWhenEnabled) {
  ListConsoleGuard console(true);
  ScopedConsoleCapture capture;
  ListLogger logger("L");
  logger.Info("a");
  EXPECT_EQ(capture.TakeLines(), (Lines{"L - a"}));
  EXPECT_EQ(capture.Sink().FlushCount(), 0);
  List<Str> into;
  logger.PopLogs(into);
  ASSERT_EQ(into.Count(), 1);
  EXPECT_EQ(into[0], "a");  // the list keeps the bare text
}

TEST(ListLoggerTest, ConcurrentLoggingAndPoppingKeepsEveryLineInOrder) {
  ListConsoleGuard console(false);
  constexpr int kThreads = 4;
  constexpr int kLines = 500;
  ListLogger logger("L");
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) logger.InfoFormat("{0} {1}", t, i);
      // Raised only after the thread's last line, so once it reaches kThreads all lines have been
      // logged.
      done.fetch_add(1);
    });
  }
  List<Str> collected;
  while (done.load() < kThreads) logger.PopLogs(collected);
  for (auto& th : threads) th.join();
  // Lines logged after the loop's last pop are still in the logger and are fetched here. Without
  // this step the total could fall short of 4 × 500 = 2000.
  logger.PopLogs(collected);

  ASSERT_EQ(collected.Count(), kThreads * kLines);
  std::vector<int> next(kThreads, 0);
  for (const Str& s : collected) {
    int t = -1;
    int i = -1;
    ASSERT_EQ(std::sscanf(s.c_str(), "%d %d", &t, &i), 2);
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    // Pops may split the output anywhere, but each thread's numbers must still appear without a
    // gap or a repeat.
    EXPECT_EQ(i, next[static_cast<size_t>(t)]++);
  }
}

}  // namespace
}  // namespace CommonLang
