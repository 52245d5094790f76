// The proxy frame against the generator's bytes
// (testdata/zone_client/proxy_frames.txt): battle-server frames decode to
// their messages and encode back to the same bytes, frames of another type
// are read whole and yield nothing, and the 3-byte length holds at most
// 0xFFFFFF body bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "netlib/net_exception.h"
#include "zone/data/template_manager.h"
#include "zone/messages/battle_codec.h"
#include "zone/zone_types.h"
#include "zone_client/battle/battle_client_proxy.h"
#include "zone_client/room/bs_server_messages.h"
#include "zone_client/tests/room_types_fixture.h"
#include "zone_client/zone_client_types.h"

namespace CommonAIClient {
namespace {

using CommonLang::MemoryStream;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using RoomService::Net::BsServer::EnterRoomRequestC2B;
using RoomService::Net::BsServer::KickedByServerNotifyB2C;
using RoomService::Net::BsServer::LeaveRoomRequestC2B;

// Tests look up golden cases in this file by name, so a case renamed there must be renamed in the
// tests too.
const char* const kProxyFrames = "zone_client/proxy_frames.txt";

// The proxy session's frame coder over a codec the test picks.
class ProxyFrameTestSession : public BattleProxyNetSession {
 public:
  // The codec is kept as a plain pointer and not freed here, so it must outlive the session. The
  // default types 1 and 2 are the ones the golden frames are decoded under.
  explicit ProxyFrameTestSession(CommonLang::INetPackageCodec& codec, uint8_t gs = 1, uint8_t bs = 2)
      : BattleProxyNetSession(gs, bs), mTestCodec(&codec) {}
  CommonLang::INetPackageCodec* Codec() const override { return mTestCodec; }
  using ProxyNetSession::doDecode;
  using ProxyNetSession::doEncode;

 private:
  CommonLang::INetPackageCodec* mTestCodec;
};

// Writes a body of `size` zero bytes for any message, or refuses.
class SizedBodyCodec : public CommonLang::INetPackageCodec {
 public:
  // A negative size marks a refusal; zero or more is the exact body length to write, whatever the
  // message holds. That lets a small message stand in for a body of 16 MB.
  explicit SizedBodyCodec(int32_t size) : mSize(size) {}
  bool doDecode(CommonLang::Stream&, Ref<Object>&) override { return false; }
  bool doEncode(CommonLang::Stream& output, const Ref<Object>&) override {
    // Tested before the cast below, since -1 turned into size_t would ask for an enormous vector
    // instead of refusing.
    if (mSize < 0) return false;
    output.Write(std::vector<uint8_t>(static_cast<size_t>(mSize)));
    return true;
  }

 private:
  int32_t mSize;
};

class ProxyNetSessionTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. Decoding finds a class by its type id, so the
  // types have to be registered by then.
  static void SetUpTestSuite() { RegisterRoomTypesForTests(); }

  // Each frame of `bytes` in turn: the message's class name ("-" for
  // none) and the bytes the frame took.
  std::vector<std::pair<std::string, int32_t>> DecodeAll(const std::vector<uint8_t>& bytes) {
    ProxyFrameTestSession session(codec);
    MemoryStream in{std::span<const uint8_t>(bytes)};
    std::vector<std::pair<std::string, int32_t>> out;
    // Ends when the last frame is used up, so it relies on doDecode moving past a frame it does
    // not deliver. For gs_then_bs the position goes 0, 8, 39.
    while (in.Position() < in.Length()) {
      Ref<Object> msg;
      // No frame can take -1 bytes, so a count that doDecode left unset would show up in the
      // result.
      int32_t readBytes = -1;
      const bool delivered = session.doDecode(in, msg, readBytes);
      EXPECT_EQ(delivered, msg != nullptr);
      out.emplace_back(msg != nullptr ? msg->GetTypeMeta().FullName() : "-", readBytes);
    }
    return out;
  }

  CommonAI::Zone::TemplateManager templates;
  // Built from a reference to templates, so it must be declared after it: members are constructed
  // in declaration order and destroyed in reverse.
  CommonAI::Zone::SynchronizedBattleCodec codec{templates};
};

TEST_F(ProxyNetSessionTest, GoldenFramesDecodeOneByOneAndOtherTypesYieldNothing) {
  using Frames = std::vector<std::pair<std::string, int32_t>>;
  const std::string leave = "RoomService.Net.BsServer.LeaveRoomRequestC2B";
  // The count covers three length bytes, one type byte and the body. A leave request takes 8 for
  // its 4-byte body, and a frame with no body still takes 4.
  const std::vector<std::pair<const char*, Frames>> table = {
      {"leave_room_bs", {{leave, 8}}},
      {"enter_room_bs", {{"RoomService.Net.BsServer.EnterRoomRequestC2B", 101}}},
      {"unknown_type_then_bs", {{"-", 7}, {leave, 8}}},
      {"gs_then_bs", {{"-", 8}, {"RoomService.Net.BsServer.KickedByServerNotifyB2C", 31}}},
      {"empty_gs_then_bs", {{"-", 4}, {leave, 8}}},
  };
  for (const auto& [name, frames] : table)
    EXPECT_EQ(DecodeAll(CommonLang::testing::GoldenIn(kProxyFrames, name)), frames) << name;

  // DecodeAll keeps only class names and sizes, so checking field values needs a decode of its
  // own.
  ProxyFrameTestSession session(codec);
  MemoryStream in{std::span<const uint8_t>(CommonLang::testing::GoldenIn(kProxyFrames, "enter_room_bs"))};
  Ref<Object> msg;
  int32_t readBytes = 0;
  ASSERT_TRUE(session.doDecode(in, msg, readBytes));
  // A borrowed pointer: msg owns the object and must stay alive while enter is used.
  const auto* enter = dynamic_cast<EnterRoomRequestC2B*>(msg.get());
  ASSERT_NE(enter, nullptr);
  EXPECT_EQ(enter->PlayerUUID.str(), "p-7");
  EXPECT_EQ(enter->RoomID.str(), "room-9");
}

TEST_F(ProxyNetSessionTest, BattleServerMessagesEncodeToTheGoldenFrames) {
  for (const char* name : {"leave_room_bs", "enter_room_bs"}) {
    const std::vector<uint8_t> golden = CommonLang::testing::GoldenIn(kProxyFrames, name);
    ProxyFrameTestSession session(codec);
    MemoryStream in{std::span<const uint8_t>(golden)};
    Ref<Object> msg;
    int32_t readBytes = 0;
    ASSERT_TRUE(session.doDecode(in, msg, readBytes)) << name;
    MemoryStream out;
    int32_t sendBytes = 0;
    ASSERT_TRUE(session.doEncode(out, msg, sendBytes)) << name;
    // The sent count includes the 4 header bytes, so it equals the whole golden frame and not just
    // its body.
    EXPECT_EQ(sendBytes, static_cast<int32_t>(golden.size())) << name;
    const auto bytes = out.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), golden) << name;
  }
}

TEST_F(ProxyNetSessionTest, TheLargestBodyIsFramedAndOneByteMoreOverflowsWritingNothing) {
  const std::vector<uint8_t> header = CommonLang::testing::GoldenIn(kProxyFrames, "max_body_header");
  {
    // 0xFFFFFF, or 16777215, is the largest value three bytes hold. With the header the frame
    // comes to 16777219 bytes.
    SizedBodyCodec largest(0xFFFFFF);
    ProxyFrameTestSession session(largest);
    MemoryStream out;
    int32_t sendBytes = 0;
    ASSERT_TRUE(session.doEncode(out, New<LeaveRoomRequestC2B>(), sendBytes));
    EXPECT_EQ(sendBytes, 0xFFFFFF + 4);
    // Fatal on failure, because the next line reads the first four bytes of the output.
    ASSERT_EQ(out.Length(), 0xFFFFFF + 4);
    EXPECT_EQ(std::vector<uint8_t>(out.Bytes().begin(), out.Bytes().begin() + 4), header);
  }
  // 0x1000000 is the first length that would need a fourth byte.
  SizedBodyCodec tooLarge(0xFFFFFF + 1);
  ProxyFrameTestSession session(tooLarge);
  MemoryStream out;
  // Starts at -1 so that the 0 expected at the end shows doEncode set the count even though it
  // threw.
  int32_t sendBytes = -1;
  // A try block is used instead of EXPECT_THROW so that the text of the exception can be checked
  // as well.
  try {
    session.doEncode(out, New<LeaveRoomRequestC2B>(), sendBytes);
    ADD_FAILURE() << "no overflow";
  } catch (const CommonNetWork::NetException& e) {
    EXPECT_EQ(std::string(e.what()), "Size Overflow");
  }
  EXPECT_EQ(out.Length(), 0);
  EXPECT_EQ(sendBytes, 0);
}

TEST_F(ProxyNetSessionTest, WhatCannotBeFramedWritesNothing) {
  SizedBodyCodec refusing(-1);
  // Unlike an oversized body, each of these cases gives false and a count of 0 without throwing.
  // The codec pointers refer to a local and to the fixture's member, both of which outlive the
  // table.
  struct Case {
    const char* what;
    CommonLang::INetPackageCodec* codec;
    Ref<Object> message;
  };
  const std::vector<Case> table = {
      {"a codec refusal", &refusing, New<LeaveRoomRequestC2B>()},
      {"no protocol message", &codec, New<CommonLang::ByteArray>(3)},
      {"no message at all", &codec, nullptr},
  };
  for (const auto& c : table) {
    ProxyFrameTestSession session(*c.codec);
    MemoryStream out;
    int32_t sendBytes = -1;
    EXPECT_FALSE(session.doEncode(out, c.message, sendBytes)) << c.what;
    EXPECT_EQ(sendBytes, 0) << c.what;
    EXPECT_EQ(out.Length(), 0) << c.what;
  }
}

TEST_F(ProxyNetSessionTest, TheConstructorsFrameTypesDecideWhatIsBattleServerTraffic) {
  ProxyFrameTestSession custom(codec, 5, 6);
  EXPECT_EQ(custom.TYPE_GS, 5);
  EXPECT_EQ(custom.TYPE_BS, 6);
  MemoryStream out;
  int32_t sendBytes = 0;
  ASSERT_TRUE(custom.doEncode(out, New<KickedByServerNotifyB2C>(), sendBytes));
  const auto bytes = out.Bytes();
  const std::vector<uint8_t> frame(bytes.begin(), bytes.end());
  // The type byte follows the three length bytes, hence index 3.
  EXPECT_EQ(frame[3], 6);
  // Under the default types 6 is neither kind: read whole, nothing given.
  EXPECT_EQ(DecodeAll(frame), (std::vector<std::pair<std::string, int32_t>>{{"-", sendBytes}}));
}

TEST_F(ProxyNetSessionTest, AFrameCutShortIsAReadFailure) {
  std::vector<uint8_t> cut = CommonLang::testing::GoldenIn(kProxyFrames, "enter_room_bs");
  // The cuts fall inside the length, right after the header with no body, and one byte short of
  // the end: 2, 4 and 100 of the 101 bytes.
  for (size_t keep : {size_t{2}, size_t{4}, cut.size() - 1}) {
    ProxyFrameTestSession session(codec);
    MemoryStream in{std::span<const uint8_t>(cut.data(), keep)};
    Ref<Object> msg;
    int32_t readBytes = 0;
    EXPECT_THROW(session.doDecode(in, msg, readBytes), CommonLang::Exception) << keep;
    // The exception must not leave a half-read message with the caller.
    EXPECT_EQ(msg, nullptr) << keep;
  }
}

}  // namespace
}  // namespace CommonAIClient
