// The standalone chat bridge: what a received frame reaches, in which
// order handlers run, and what a send writes or keeps.

#include "im/standalone/im_message_bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/game_frame.h"
#include "net/testing/memory_net_stream.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/pb_registry.h"

namespace {

// Feeds an IMMessageBridge with frames by AddData and checks which handlers Update runs and what
// Send writes to a memory stream. AddData parses a frame and queues it; handlers do not run until
// Update walks them for each queued message. Send starts waiting for a reply once its frame is
// written, and keeps the request in a list while there is no connection. Handlers note their runs
// in seen, so its order is the order of the walk.
int32_t ChatId(const google::protobuf::Message& message) {
  return PbRegistry::Get(PbNamespace::impb).IdOf(message.GetDescriptor()->name());
}

impb::IMLoginRep LoginRep(int64_t imUserId) {
  impb::IMLoginRep rep;
  rep.set_imuserid(imUserId);
  return rep;
}

class IMMessageBridgeTest : public ::testing::Test {
 protected:
  // The stream is set before the flag, because a send that sees the flag writes at once. Without
  // this call sends are queued.
  void Connect() {
    bridge.SetStream(stream);
    bridge.connected = true;
  }
  // Goes through the id and the bytes, as a frame from the network does, so the class lookup and
  // the parse take part.
  void Receive(const google::protobuf::Message& message) { bridge.AddData(ChatId(message), message.SerializeAsString()); }

  IMMessageBridge bridge{"impb"};
  std::shared_ptr<NetTesting::MemoryNetStream> stream = std::make_shared<NetTesting::MemoryNetStream>();
  std::vector<std::string> seen;
};

TEST_F(IMMessageBridgeTest, DropsFramesWithoutAClassOrABody) {
  // The last body is a lone protobuf varint tag whose value is cut off, so its id is known but
  // parsing fails.
  const struct {
    const char* name;
    int32_t id;
    std::string body;
  } cases[] = {
      {"id 0", 0, ""},
      {"id outside the chat table", 12345, ""},
      {"a game id", 1407, ""},
      {"a body that does not parse", ChatId(impb::IMLoginRep()), std::string("\x10", 1)},
  };
  for (const auto& c : cases) {
    bridge.AddData(c.id, c.body);
    EXPECT_EQ(bridge.QueuedCount(), 0u) << c.name;
  }
  // A good frame counts as one, which shows that the zeros above come from dropping. It stays
  // queued because Update is not called.
  Receive(LoginRep(7));
  EXPECT_EQ(bridge.QueuedCount(), 1u);
  EXPECT_EQ(IMMessageBridge("gamepb").GetEnumType(), nullptr);
  EXPECT_NE(bridge.GetEnumType(), nullptr);
}

// Untyped replies are matched by type name and used up together: message 5 runs both, the later
// one first, and message 6 finds neither left.
TEST_F(IMMessageBridgeTest, UntypedRepliesAllReceiveTheNextReplyNewestFirst) {
  Connect();
  impb::IMLoginReq request;
  bridge.Send(request, "impb.IMLoginRep", [&](const IMMessageBridge::MessagePtr& m) {
    seen.push_back("first " + std::to_string(static_cast<const impb::IMLoginRep&>(*m).imuserid()));
  });
  bridge.Send(request, "impb.IMLoginRep", [&](const IMMessageBridge::MessagePtr& m) {
    seen.push_back("second " + std::to_string(static_cast<const impb::IMLoginRep&>(*m).imuserid()));
  });
  bridge.Send(request, "impb.IMGetUserRep", [&](const IMMessageBridge::MessagePtr&) { seen.push_back("other"); });
  Receive(LoginRep(5));
  Receive(LoginRep(6));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"second 5", "first 5"}));
  EXPECT_EQ(bridge.RepCallbackCount(), 1u);  // the other type still waits
}

// The walk goes in order of registration. Message 1 runs the first catch and then the reply, which
// is removed and ends the walk before "late". For message 2 the reply is gone, so both catches
// run.
TEST_F(IMMessageBridgeTest, APersistentHandlerGoesOnAndAOneShotEndsTheWalk) {
  Connect();
  bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep& m) { seen.push_back("catch " + std::to_string(m.imuserid())); });
  bridge.Send<impb::IMLoginRep>(impb::IMLoginReq(),
                                [&](const impb::IMLoginRep& m) { seen.push_back("reply " + std::to_string(m.imuserid())); });
  bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep& m) { seen.push_back("late " + std::to_string(m.imuserid())); });
  Receive(LoginRep(1));
  Receive(LoginRep(2));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"catch 1", "reply 1", "catch 2", "late 2"}));
}

// Handlers added during a walk must not see the message being walked, or a request would be
// answered by a reply that came before it. Message 2 then reaches the typed handler first and the
// untyped one after it.
TEST_F(IMMessageBridgeTest, ARequestSentFromAHandlerWaitsForTheNextReply) {
  Connect();
  bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep& m) {
    seen.push_back("catch " + std::to_string(m.imuserid()));
    // Without this return message 2 would send again and leave two more handlers waiting.
    if (m.imuserid() != 1) return;
    bridge.Send<impb::IMLoginRep>(impb::IMLoginReq(), [&](const impb::IMLoginRep& r) {
      seen.push_back("typed " + std::to_string(r.imuserid()));
    });
    bridge.Send(impb::IMLoginReq(), "impb.IMLoginRep", [&](const IMMessageBridge::MessagePtr& r) {
      seen.push_back("untyped " + std::to_string(static_cast<const impb::IMLoginRep&>(*r).imuserid()));
    });
  });
  Receive(LoginRep(1));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"catch 1"}));
  Receive(LoginRep(2));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"catch 1", "catch 2", "typed 2", "untyped 2"}));
}

// An exception is logged and the walk moves to the next handler, but a handler that releases
// itself ends the walk for that message. So message 1 stops before "after" and the script, and
// message 2, with the released one gone, reaches "after".
TEST_F(IMMessageBridgeTest, AFailingHandlerIsLoggedAndTheWalkGoesOnButARelease) {
  const Platform::Engine::LogCapture log;
  // Declared before the handler that captures it by reference. Catch fills it in before Update can
  // run the handler, so the release uses the right id.
  IMMessageBridge::CallId self = 0;
  bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep&) {
    seen.push_back("throws");
    throw std::runtime_error("handler broke");
  });
  self = bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep&) {
    seen.push_back("releases itself");
    bridge.Release<impb::IMLoginRep>(self);
  });
  bridge.Catch<impb::IMLoginRep>([&](const impb::IMLoginRep&) { seen.push_back("after"); });
  auto script = std::make_shared<MsgPackage>();
  script->type = impb::IMLoginRep::descriptor();
  script->repCallback = [&](const IMMessageBridge::MessagePtr&) { seen.push_back("script"); };
  bridge.CatchByLua(script);

  Receive(LoginRep(1));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"throws", "releases itself"}));
  seen.clear();
  // The script handler was not reached by message 1 and is taken out before message 2, so "script"
  // never shows up in seen.
  bridge.ReleaseByLua(script);
  Receive(LoginRep(2));
  bridge.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"throws", "after"}));
  bool logged = false;
  for (const auto& entry : log.Entries())
    logged = logged || (entry.type == Platform::Engine::LogType::Error && entry.text.find("handler broke") != std::string::npos);
  EXPECT_TRUE(logged);
}

// A request ends in one of three ways: written with a handler waiting, queued with no handler
// waiting yet, or gone. A failed write and a class without a chat id leave nothing behind, so no
// handler waits for an answer that cannot come.
TEST_F(IMMessageBridgeTest, ASendWritesOneFrameOrKeepsNothing) {
  impb::IMLoginReq request;
  request.set_accountid(42);
  const std::string frame = GameFrame::EncodeFrame(static_cast<uint32_t>(ChatId(request)), request.SerializeAsString());
  const struct {
    const char* name;
    bool connected;
    bool failWrites;
    bool gameMessage;
    std::string written;
    size_t queued;
    size_t waiting;
  } cases[] = {
      {"connected", true, false, false, frame, 0, 1},
      {"not connected: queued", false, false, false, "", 1, 0},
      {"the write fails", true, true, false, "", 0, 0},
      {"a class without a chat id", true, false, true, "", 0, 0},
  };
  for (const auto& c : cases) {
    // A new bridge and stream for each case keep the counts from adding up.
    IMMessageBridge fresh("impb");
    auto out = std::make_shared<NetTesting::MemoryNetStream>();
    if (c.failWrites) out->FailWrites(std::make_pair(NetIoException::Kind::Io, std::string(kNetWriteFailedText)));
    fresh.SetStream(out);
    fresh.connected = c.connected;
    const auto reply = [](const impb::IMLoginRep&) {};
    if (c.gameMessage)
      fresh.Send<impb::IMLoginRep>(gamepb::UserDetailInfoReq(), reply);
    else
      fresh.Send<impb::IMLoginRep>(request, reply);
    EXPECT_EQ(out->Written(), c.written) << c.name;
    EXPECT_EQ(fresh.SendListCount(), c.queued) << c.name;
    EXPECT_EQ(fresh.CallCount(), c.waiting) << c.name;
  }
}

// No Update runs here, so the fourth send itself has to write the three waiting requests before
// its own frame. Otherwise account 4 would overtake 1, 2 and 3.
TEST_F(IMMessageBridgeTest, QueuedSendsDrainInOrderBeforeALaterOne) {
  for (int64_t account : {1, 2, 3}) {
    impb::IMLoginReq request;
    request.set_accountid(account);
    bridge.Send<impb::IMLoginRep>(request);
  }
  EXPECT_EQ(stream->Written(), "");
  Connect();
  impb::IMLoginReq later;
  later.set_accountid(4);
  bridge.Send<impb::IMLoginRep>(later);  // connected, queue not yet drained: goes last
  std::string expected;
  for (int64_t account : {1, 2, 3, 4}) {
    impb::IMLoginReq request;
    request.set_accountid(account);
    expected += GameFrame::EncodeFrame(static_cast<uint32_t>(ChatId(request)), request.SerializeAsString());
  }
  EXPECT_EQ(stream->Written(), expected);
  EXPECT_EQ(bridge.SendListCount(), 0u);
}

}  // namespace
