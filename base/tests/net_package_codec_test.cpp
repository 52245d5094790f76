/*
 * Exercises SimpleExternalizableCodec, which writes a message as a four-byte type id followed by
 * its fields and reads it back. Ids come from the factory the codec was built over, so a test
 * decides what is known by what it registers. A type without an id and an unknown id in the body
 * are soft failures: the call returns false and logs one line. The other failures tested here
 * throw to the caller.
 */
#include "base/io/net_package_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/stream_records.h"
#include "base/tests/support/test_streams.h"

namespace CommonLangStreamTest {
namespace {

// Bytes 0 and 2 are both non-zero, so a wrong byte order or a shortened id would show in the
// encoded body.
constexpr int32_t kPingId = 0x10002;
constexpr int32_t kOtherId = 0x55;

using CommonLang::testing::BytesOf;

class NetPackageCodecTest : public ::testing::Test {
 protected:
  NetPackageCodecTest() : mCodec(&mFactory) {
    mFactory.Add(PingMessage::StaticType(), kPingId).Add(Other::StaticType(), kOtherId);
  }
  // Must stay declared before mCodec, which is given its address: members are built in this order
  // and destroyed in reverse.
  TestFactory mFactory;
  SimpleExternalizableCodec mCodec;
};

TEST_F(NetPackageCodecTest, BodyIsTheTypeIdThenTheFields) {
  auto ping = New<PingMessage>();
  ping->SetMessageID(3);
  ping->Text = "hi";
  MemoryStream body;
  EXPECT_TRUE(mCodec.doEncode(body, ping));
  // The id 0x00010002 comes out low byte first as 02 00 01 00. Then follow message id 3 in four
  // bytes, the text length 2 in two bytes and the two characters.
  EXPECT_EQ(BytesOf(body),
            (std::vector<uint8_t>{0x02, 0x00, 0x01, 0x00, 3, 0, 0, 0, 2, 0, 'h', 'i'}));

  // Encoding leaves the position at the end, so decoding needs a rewind.
  body.SetPosition(0);
  Ref<Object> message;
  EXPECT_TRUE(mCodec.doDecode(body, message));
  auto back = std::dynamic_pointer_cast<PingMessage>(message);
  ASSERT_NE(back, nullptr);
  EXPECT_NE(back, ping);
  EXPECT_EQ(back->MessageID(), 3);
  EXPECT_EQ(back->Text, "hi");
  EXPECT_EQ(mCodec.Factory(), &mFactory);
}

TEST_F(NetPackageCodecTest, MessageWithoutAnIdIsLoggedAndNotWritten) {
  TestFactory empty;
  SimpleExternalizableCodec codec(&empty);
  ScopedConsoleCapture capture;
  MemoryStream body;
  EXPECT_FALSE(codec.doEncode(body, New<PingMessage>()));
  EXPECT_EQ(body.Length(), 0);
  const auto lines = capture.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("SimpleExternalizableCodec"), std::string::npos);
  EXPECT_NE(lines[0].find("Unknow Protocol : >>>0x0<<< - CommonLangStreamTest.PingMessage"),
            std::string::npos)
      << lines[0];
}

TEST_F(NetPackageCodecTest, UnknownIdIsLoggedAndGivesNoMessage) {
  // The first four bytes, low byte first, make 0x3039, an id the fixture does not register.
  const std::vector<uint8_t> bytes = {0x39, 0x30, 0x00, 0x00, 1, 2, 3};
  MemoryStream body(bytes);
  ScopedConsoleCapture capture;
  // Starts out non-null so that the null check below proves the failed decode cleared it.
  Ref<Object> message = New<Other>();
  EXPECT_FALSE(mCodec.doDecode(body, message));
  EXPECT_EQ(message, nullptr);
  const auto lines = capture.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Unknow Protocol : >>>0x3039<<<"), std::string::npos) << lines[0];
}

TEST_F(NetPackageCodecTest, OtherFailuresReachTheCaller) {
  MemoryStream empty;
  Ref<Object> message;
  EXPECT_THROW(mCodec.doDecode(empty, message), EndOfStreamException);

  // The id is registered, so the lookup succeeds, but Other is not a message and the cast fails.
  // kOtherId fits in one byte, which lets it stand in this list.
  const std::vector<uint8_t> notAMessage = {kOtherId, 0, 0, 0, 1, 0, 0, 0};
  MemoryStream body(notAMessage);
  EXPECT_THROW(mCodec.doDecode(body, message), InvalidCastException);

  MemoryStream out;
  EXPECT_THROW(mCodec.doEncode(out, New<Other>()), InvalidCastException);
  EXPECT_THROW(mCodec.doEncode(out, nullptr), ArgumentNullException);
  // Both refusals come before the id is written, so the stream stays empty.
  EXPECT_EQ(out.Length(), 0);
}

TEST_F(NetPackageCodecTest, OneCodecServesSeveralThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kMessages = 500;
  // Each thread counts in its own element, so no lock is needed; the totals are read after the
  // joins.
  std::vector<int> good(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < kMessages; ++n) {
        auto ping = New<PingMessage>();
        // Numbers do not repeat across threads: thread 2, round 5 gives 1005. A message mixed up
        // between threads would therefore fail the comparison below.
        ping->SetMessageID(t * kMessages + n);
        ping->Text = Str("t" + std::to_string(t));
        MemoryStream body;
        // A failed round is skipped and shows up as a count below kMessages.
        if (!mCodec.doEncode(body, ping)) continue;
        body.SetPosition(0);
        Ref<Object> message;
        if (!mCodec.doDecode(body, message)) continue;
        auto back = std::dynamic_pointer_cast<PingMessage>(message);
        if (back != nullptr && back->MessageID() == ping->MessageID() && back->Text == ping->Text)
          ++good[t];
      }
    });
  }
  for (auto& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(good[t], kMessages) << t;
}

TEST(NetMessageTest, IsADescribedAbstractMessage) {
  const TypeMeta& type = NetMessage::StaticType();
  EXPECT_EQ(type.FullName(), "CommonLang.NetMessage");
  EXPECT_TRUE(type.IsAbstract());
  EXPECT_TRUE(IMessage::StaticType().IsAssignableFrom(PingMessage::StaticType()));
  EXPECT_TRUE(IExternalizable::StaticType().IsAssignableFrom(type));
  PingMessage ping;
  EXPECT_EQ(ping.MessageID(), 0);
}

}  // namespace
}  // namespace CommonLangStreamTest
