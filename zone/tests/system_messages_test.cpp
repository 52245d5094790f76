// System messages: ping and pong times, the pack's hooks and its read
// failures, and the process figures of the status report.

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "base/ext/c_utils.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "zone/messages/system_messages.h"
#include "zone/tests/client_message_frames.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using testing::DecodeFrameAs;

// A message box that records the hooks it receives.
class RecordingBox : public TestMessageBox {
  CL_REFLECT(RecordingBox)
  RecordingBox() = default;
  // The log is borrowed: it must outlive the box, and the hooks may run just on boxes built with
  // one, as the default constructor leaves the pointer null.
  RecordingBox(Str name, std::vector<std::string>* log) : TestMessageBox(std::move(name)), mLog(log) {}
  void BeforeWrite(TemplateManager&) override { mLog->push_back("before " + msg.str()); }
  void EndRead(TemplateManager&) override { mLog->push_back("end " + msg.str()); }

 private:
  std::vector<std::string>* mLog = nullptr;
};

CL_TYPE(RecordingBox, "CommonAI.Zone.Tests.RecordingBox", TestMessageBox) {}

TEST(PingTest, TakesTheClockCutTo32Bits) {
  const auto before = static_cast<uint32_t>(CommonLang::CUtils::CurrentTimeMS());
  Ping ping;
  const auto after = static_cast<uint32_t>(CommonLang::CUtils::CurrentTimeMS());
  // Modular, so a wrap of the 32-bit time between the readings is fine.
  EXPECT_LE(static_cast<uint32_t>(ping.DayOfMS - before), static_cast<uint32_t>(after - before));

  ping.DayOfMS = 5;
  // Begin takes the clock again, replacing the 5 set by hand, so one ping object can be sent
  // repeatedly with a fresh time.
  ping.Begin();
  EXPECT_NE(ping.DayOfMS, 5u);
  // The pong echoes the ping's own time, which lets the sender measure the round trip against its
  // own clock.
  EXPECT_EQ(Pong(ping).ClientTimeDayOfMS, ping.DayOfMS);
}

TEST(PackEventTest, HooksReachEveryMessageInOrder) {
  std::vector<std::string> log;
  PackEvent pack;
  pack.events->Add(New<RecordingBox>("1", &log));
  // A null entry is skipped by both hooks, which is why the log below has four lines for three
  // entries.
  pack.events->Add(nullptr);
  pack.events->Add(New<RecordingBox>("2", &log));
  TemplateManager templates;
  pack.BeforeWrite(templates);
  pack.EndRead(templates);
  EXPECT_EQ(log, (std::vector<std::string>{"before 1", "before 2", "end 1", "end 2"}));
  pack.sequenceNo = 42;
  EXPECT_EQ(pack.ToString(), "PackEvent: no=42");
}

TEST(PackEventTest, ReadFailureIsWrittenToTheConsoleAndPassedOn) {
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &TemplateManager::MessageCodec());
  // The frame is put together by hand, because a record with an unregistered id cannot come from
  // the normal writer. A good record goes first, so the failure falls in the middle of the pack.
  out.PutS32(0x8602);
  out.PutVS32(1);
  out.PutVS32(2);
  out.PutExt(New<TestMessageBox>("fine"));
  out.PutS32(0x7777);  // no class has this id

  // The capture must be in place before the decode, since the lines are written while the
  // exception passes through.
  CommonLang::ScopedConsoleCapture console;
  EXPECT_THROW(testing::DecodeFrame(CommonLang::testing::BytesOf(buffer)), CommonLang::IOException);
  const auto lines = console.TakeLines();
  // One failure gives two lines: the bare message, then the same message behind the exception's
  // type name.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(lines[0].empty());
  EXPECT_NE(lines[1].find(lines[0]), std::string::npos);
  // rfind with position 0 can match at the start alone, so this is a prefix test.
  EXPECT_EQ(lines[1].rfind("IOException: ", 0), 0u) << lines[1];
}

TEST(ServerStatusTest, UpdateTakesTheProcessFigures) {
  ServerStatusB2C status;
  // Set beforehand to show that Update leaves figures outside the process status as they are.
  status.ActiveGameObjectCount = 5;
  status.Update(ProcessStatus{77, 1 << 20});
  EXPECT_EQ(status.PID, 77);
  EXPECT_EQ(status.PrivateMemorySize64, 1 << 20);
  EXPECT_EQ(status.ActiveGameObjectCount, 5);

  const ProcessStatus self = ProcessStatus::GetCurrentProcess();
  EXPECT_EQ(self.Id, static_cast<int32_t>(::getpid()));
  EXPECT_GT(self.PrivateMemorySize64, 0);  // /proc is readable here
  // The memory figure is a byte count in whole units of 1024.
  EXPECT_EQ(self.PrivateMemorySize64 % 1024, 0);
}

}  // namespace
}  // namespace CommonAI::Zone
