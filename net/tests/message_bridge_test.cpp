// The message bridge: dispatch order, the received queue's bound, the reply
// time-out and the heartbeat over frame time, and sending (queueing,
// failures, refused classes), over an in-memory stream.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_utils/fun.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/tests/net_test_support.h"
#include "net/testing/memory_net_stream.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/common_types.pb.h"
#include "protocol/gamepb/gateway_heartbeat.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/pb_registry.h"

namespace {

using NetTesting::MemoryNetStream;

// A bridge on an in-memory connection, with the states it raises and the
// log lines it writes (every level shown).
class BridgeTestFixture : public ::testing::Test {
 protected:
  // The state callback is set before the bridge connects, so a state raised while connecting is
  // recorded as well.
  void SetUp() override {
    Fun::NoticeLv.store(0);
    MessageBridge::SetNetStateChanged([this](NetStateEnum state) { states.push_back(state); });
    bridge->SetStream(stream);
    bridge->OnConnected();
  }
  void TearDown() override {
    // The callback belongs to the class and not to one bridge, and it holds `this`. Left in place,
    // it would write into a destroyed fixture when a later bridge raises a state. The notice level
    // is shared in the same way and is set back too.
    MessageBridge::SetNetStateChanged(nullptr);
    Fun::NoticeLv.store(4);
  }

  // The message takes the path of received data: it is encoded, given its id and put in the queue.
  // No handler sees it before the next Update.
  void Queue(const google::protobuf::Message& message) {
    bridge->AddData(static_cast<int32_t>(IdOf(message)), message.SerializeAsString());
  }
  // The id comes from the gamepb table, so messages of other namespaces can't be queued through
  // this helper.
  static uint32_t IdOf(const google::protobuf::Message& message) {
    return static_cast<uint32_t>(PbRegistry::Get(PbNamespace::gamepb).IdOf(*message.GetDescriptor()));
  }
  bool Logged(const std::string& part) const { return NetTestSupport::Logged(logs, part); }
  // Frames written so far, as (id, body) pairs.
  std::vector<std::pair<uint32_t, std::string>> Frames() const {
    std::vector<std::pair<uint32_t, std::string>> frames;
    const std::string bytes = stream->Written();
    size_t at = 0;
    // Each header tells how long its body is, so the next frame starts at kHeaderSize plus that
    // length. The loop ends when fewer bytes are left than a header needs.
    while (at + GameFrame::kHeaderSize <= bytes.size()) {
      const auto header = GameFrame::DecodeHeader(std::string_view(bytes).substr(at));
      frames.emplace_back(header.id, bytes.substr(at + GameFrame::kHeaderSize, header.length));
      at += GameFrame::kHeaderSize + header.length;
    }
    return frames;
  }

  // Members are destroyed from the last to the first, so the log capture outlives the runtime, the
  // stream and the bridge. `states` goes before the bridge, which is harmless because TearDown has
  // already removed the callback that writes to it.
  Platform::Engine::LogCapture logs;
  Platform::Engine::Runtime runtime;
  std::shared_ptr<MemoryNetStream> stream = std::make_shared<MemoryNetStream>();
  std::shared_ptr<MessageBridge> bridge = std::make_shared<MessageBridge>("gamepb", true);
  std::vector<NetStateEnum> states;
};

// --- Dispatch order ---

struct DispatchCase {
  const char* name;
  // Registers the case's handlers; each appends its name to `calls`.
  std::function<void(MessageBridge&, std::vector<std::string>& calls)> setup;
  int messages;  // EnterQXGameRep messages queued and dispatched in one Update
  // This is the order of calls over all messages of the case, not per message.
  std::vector<std::string> expected;
  // Counts the entries left among program replies, push handlers and script push entries. Script
  // replies are kept apart and counted by the next field.
  size_t callsLeft;
  size_t repCallbacksLeft;
};

using RepType = gamepb::EnterQXGameRep;

// `answer` decides what happens after the call: true uses up both the message and the handler,
// while false keeps the handler and passes the message to the next entry. `calls` is held by
// reference, so it must outlive each dispatch that can reach the handler.
void DispatchReply(MessageBridge& b, std::vector<std::string>& calls, std::string name, bool answer) {
  b.Send<RepType>(gamepb::EnterQXGameReq(), [&calls, name, answer](const RepType&) {
    calls.push_back(name);
    return answer;
  });
}
// The reply type is given by name here, which puts the handler in the list of script replies. The
// name is recorded before the throw, so a failing handler still shows up in the order.
void DispatchScriptReply(MessageBridge& b, std::vector<std::string>& calls, std::string name, bool answer,
                         bool throws = false) {
  b.Send(std::make_shared<gamepb::EnterQXGameReq>(), "gamepb.EnterQXGameRep",
         MessageBridge::RepCallback([&calls, name, answer, throws](const MessageBridge::MessagePtr&) {
           calls.push_back(name);
           if (throws) throw std::runtime_error("script failed");
           return answer;
         }));
}
// A push handler has no answer to give: when it returns normally it has taken the message, and it
// stays registered. With `top` it goes in front of the entries already there.
void DispatchCatch(MessageBridge& b, std::vector<std::string>& calls, std::string name, bool top = false) {
  b.Catch<RepType>([&calls, name](const RepType&) { calls.push_back(name); }, top);
}

TEST_F(BridgeTestFixture, DispatchFollowsTheOrderOfTheHandlerLists) {
  const DispatchCase cases[] = {
      {"a type nobody registered is dropped",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         b.Catch<gamepb::CreatePlayerRep>([&calls](const gamepb::CreatePlayerRep&) { calls.push_back("other"); });
       },
       1, {}, 1, 0},
      {"program replies: the older first, false passes the message on",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // The first message goes to p1, which passes it on, and then to p2, which takes it and is
         // removed. The second finds just p1, whose false leaves it registered, so one entry
         // remains.
         DispatchReply(b, calls, "p1", false);
         DispatchReply(b, calls, "p2", true);
       },
       2, {"p1", "p2", "p1"}, 1, 0},
      {"script replies: the newer first",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // s2 was added last and is asked first. Its true removes it, so the second message
         // reaches s1 and both lists end empty.
         DispatchScriptReply(b, calls, "s1", true);
         DispatchScriptReply(b, calls, "s2", true);
       },
       2, {"s2", "s1"}, 0, 0},
      {"a persistent handler hides a later reply handler",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // c1 takes both messages because it is ahead in the list, so p1 is never reached and both
         // entries are still there at the end.
         DispatchCatch(b, calls, "c1");
         DispatchReply(b, calls, "p1", true);
       },
       2, {"c1", "c1"}, 2, 0},
      {"a script reply goes before an earlier program reply",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // Script replies are tried before the other list whatever the order of registration, so
         // s1 gets the first message and p1 the second.
         DispatchReply(b, calls, "p1", true);
         DispatchScriptReply(b, calls, "s1", true);
       },
       2, {"s1", "p1"}, 0, 0},
      {"the insert-first push handler receives the pushes",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         DispatchCatch(b, calls, "c1");
         DispatchCatch(b, calls, "c2", true);
       },
       1, {"c2"}, 2, 0},
      {"a throwing one-shot is removed and the next entry gets the message",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // The exception counts neither as taking the message nor as keeping the handler. Message
         // one goes on to p1, which takes it, and message two finds no entry.
         b.Send<RepType>(gamepb::EnterQXGameReq(), [&calls](const RepType&) -> bool {
           calls.push_back("t1");
           throw std::runtime_error("handler failed");
         });
         DispatchReply(b, calls, "p1", true);
       },
       2, {"t1", "p1"}, 0, 0},
      {"a throwing persistent handler stays and dispatch goes on",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // The same first message reaches p1 after the throw and removes it. c1 is persistent, so
         // it is called and throws again for the second message.
         b.Catch<RepType>([&calls](const RepType&) {
           calls.push_back("c1");
           throw std::runtime_error("push failed");
         });
         DispatchReply(b, calls, "p1", true);
       },
       2, {"c1", "p1", "c1"}, 1, 0},
      {"a throwing script reply stays inert in its list",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // s2 is the newer and runs once, then throws. Its entry still counts as one afterwards
         // but is not called again, and s1 gets its own call.
         DispatchScriptReply(b, calls, "s1", true);
         DispatchScriptReply(b, calls, "s2", true, true);
       },
       2, {"s2", "s1"}, 0, 1},
      {"Release of a type drops its reply and script entries too, not script replies",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // Three kinds of entry for the type are removed by Release: the program reply, the push
         // handler and the script push entry. s1 is in the other list, receives the message,
         // answers false and so remains.
         DispatchReply(b, calls, "p1", true);
         DispatchCatch(b, calls, "c1");
         b.CatchByLua(std::make_shared<MessageBridge::MsgPackage>(
             RepType::descriptor(),
             MessageBridge::RepCallback([&calls](const MessageBridge::MessagePtr&) {
               calls.push_back("l1");
               return false;
             }),
             true));
         DispatchScriptReply(b, calls, "s1", false);
         b.Release<RepType>();
       },
       1, {"s1"}, 0, 1},
      {"an entry registered by a handler applies from the next message",
       [](MessageBridge& b, std::vector<std::string>& calls) {
         // p1 answers false, yet the entry it has just put in front does not get the same message.
         // For the second message c-late comes first and hides p1, which leaves two entries.
         b.Send<RepType>(gamepb::EnterQXGameReq(), [&b, &calls](const RepType&) {
           calls.push_back("p1");
           DispatchCatch(b, calls, "c-late", true);
           return false;
         });
       },
       2, {"p1", "c-late"}, 2, 0},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The handlers of the case before hold a reference to that case's `calls`, which no longer
    // exists. They have to be dropped before anything is dispatched again.
    bridge->Reset();
    std::vector<std::string> calls;
    c.setup(*bridge, calls);
    // The messages are all queued before the one Update, so a handler's change to the lists is
    // tested between messages of the same call.
    for (int i = 0; i < c.messages; ++i) Queue(RepType());
    bridge->Update();
    EXPECT_EQ(calls, c.expected);
    EXPECT_EQ(bridge->CallCount(), c.callsLeft);
    EXPECT_EQ(bridge->RepCallbackCount(), c.repCallbacksLeft);
    EXPECT_EQ(bridge->QueuedCount(), 0u);
  }
  EXPECT_TRUE(Logged("Do Recv:  gamepb.EnterQXGameRep"));
  EXPECT_TRUE(Logged("handler failed"));
  // Several handlers threw, and none of that may be reported as trouble with the connection.
  EXPECT_TRUE(states.empty());
}

TEST_F(BridgeTestFixture, OwnerCanHideTheReceiveTrace) {
  // This switch is shared by all bridges, so it is set back right after the Update and before any
  // check.
  MessageBridge::hideS2CMsgLog = true;
  Queue(RepType());
  bridge->Update();
  MessageBridge::hideS2CMsgLog = false;
  EXPECT_FALSE(Logged("Do Recv:"));
  Queue(RepType());
  bridge->Update();
  EXPECT_TRUE(Logged("Do Recv:  gamepb.EnterQXGameRep"));
}

TEST_F(BridgeTestFixture, ScriptEntriesReleaseByEntryAndByEqualCallback) {
  int calls = 0;
  const int target = 0;
  // The comma expression counts the call and then answers false.
  auto counted = [&calls](const MessageBridge::MessagePtr&) { return ++calls, false; };
  // The callback's identity is the address of `target` together with the key 7. The value stored
  // in `target` plays no part.
  auto byTarget = std::make_shared<MessageBridge::MsgPackage>(
      RepType::descriptor(), MessageBridge::RepCallback(counted, &target, 7), true);
  auto byEntry = std::make_shared<MessageBridge::MsgPackage>(
      RepType::descriptor(), MessageBridge::RepCallback(counted), true);
  bridge->CatchByLua(byTarget);
  bridge->CatchByLua(byEntry);
  // A callback without identity is equal to none; another key is another callback.
  bridge->ReleaseByLua(RepType::descriptor(), MessageBridge::RepCallback(counted));
  // Same target, but key 8, so nothing may be removed. The count of 2 below covers this call and
  // the one without an identity.
  bridge->ReleaseByLua(RepType::descriptor(), MessageBridge::RepCallback(counted, &target, 8));
  EXPECT_EQ(bridge->CallCount(), 2u);
  bridge->ReleaseByLua(RepType::descriptor(), MessageBridge::RepCallback(counted, &target, 7));
  EXPECT_EQ(bridge->CallCount(), 1u);
  EXPECT_EQ(byTarget->type, nullptr);  // cleared: never matches again
  bridge->ReleaseByLua(byEntry);
  EXPECT_EQ(bridge->CallCount(), 0u);
  // The empty count alone would not show that the callbacks are unreachable, so a message of the
  // type is sent through as well.
  Queue(RepType());
  bridge->Update();
  EXPECT_EQ(calls, 0);
}

TEST_F(BridgeTestFixture, QueuedMessagesWaitForAConnectionAndSurviveReset) {
  // While this is false Update leaves the queue alone, so the message is neither dispatched nor
  // lost.
  bridge->connected = false;
  Queue(RepType());
  int seen = 0;
  std::vector<std::string> before;
  DispatchCatch(*bridge, before, "before the reset");
  bridge->Update();
  EXPECT_EQ(bridge->QueuedCount(), 1u);
  // Handlers go with the reset; the queued message stays for the next
  // connection (and pairs with whatever waits for its type there).
  bridge->Reset();
  EXPECT_EQ(bridge->CallCount(), 0u);
  EXPECT_EQ(bridge->QueuedCount(), 1u);
  // The message was queued before this handler existed. It still gets it after the reconnect,
  // while the handler from before the reset must stay silent.
  bridge->Catch<RepType>([&seen](const RepType&) { ++seen; });
  bridge->OnConnected();
  bridge->Update();
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(before.empty());
}

TEST_F(BridgeTestFixture, TheReceivedQueueRefusesPastItsBoundUntilFramesTakeTheMessages) {
  bridge->connected = false;  // nothing is dispatched meanwhile
  const std::string body = RepType().SerializeAsString();
  // The assertion ends the test at the first refusal, so the queue is exactly full when the loop
  // is done.
  for (size_t i = 0; i < MessageBridge::kMaxQueued; ++i) ASSERT_TRUE(bridge->AddData(1410, body));
  // A full queue answers false and leaves its size as it was, so the caller can tell that the
  // message was not taken.
  EXPECT_FALSE(bridge->AddData(1410, body));
  EXPECT_EQ(bridge->QueuedCount(), MessageBridge::kMaxQueued);
  // Ids the table does not know cost nothing and are no flood.
  EXPECT_TRUE(bridge->AddData(123456789, body));
  bridge->OnConnected();
  // One Update empties the whole queue, however long it is, and after that new data is accepted
  // again.
  bridge->Update();
  EXPECT_EQ(bridge->QueuedCount(), 0u);
  EXPECT_TRUE(bridge->AddData(1410, body));
}

// --- Reply time-out ---

struct ReplyWaitCase {
  const char* name;
  // Sends the case's requests; `ran` counts reply handlers that ran.
  std::function<void(MessageBridge&, int& ran)> send;
  float replyAt;  // an EnterQXGameRep arrives right after this time; < 0: none
  // The frame times at which a connection state was raised, in seconds since the case began.
  std::vector<float> lost;
  int ran;
};

TEST_F(BridgeTestFixture, ARequestWaitsForItsReplyTypeUntilTheTimeOutThenTheConnectionIsLost) {
  const auto typed = [](MessageBridge& b, int& ran) {
    b.Send<RepType>(gamepb::EnterQXGameReq(), [&ran](const RepType&) { return ++ran, true; });
  };
  const auto script = [](MessageBridge& b, int& ran, const char* repType) {
    b.Send(std::make_shared<gamepb::EnterQXGameReq>(), repType,
           MessageBridge::RepCallback([&ran](const MessageBridge::MessagePtr&) { return ++ran, true; }));
  };
  const ReplyWaitCase cases[] = {
      {"a reply in time", typed, 3.0f, {}, 1},
      {"no reply: one loss for every request that waits", [&](MessageBridge& b, int& ran) { typed(b, ran), typed(b, ran); },
       -1, {5.0f}, 0},
      {"a script request with no reply", [&](MessageBridge& b, int& ran) { script(b, ran, "gamepb.EnterQXGameRep"); },
       -1, {5.0f}, 0},
      {"a push handler hides the reply: the server did answer",
       [&](MessageBridge& b, int& ran) {
         // The push handler takes the reply, so `ran` stays 0 although a reply came. The wait is
         // tied to the type arriving and not to the request's own handler being called.
         b.Catch<RepType>([](const RepType&) {});
         typed(b, ran);
       },
       3.0f, {}, 0},
      {"a handler released before its time waits for nothing",
       [&](MessageBridge& b, int& ran) {
         // Releasing the handler must also end the wait that was started with it, or the
         // connection would be given up at 5 s for an answer nobody wants.
         typed(b, ran);
         b.Release<RepType>();
       },
       -1, {}, 0},
      {"a reply type nothing carries waits for nothing",
       [&](MessageBridge& b, int& ran) { script(b, ran, "gamepb.NoSuchRep"); }, -1, {}, 0},
      {"a send without a handler waits for nothing",
       [](MessageBridge& b, int&) { b.Send<RepType>(gamepb::EnterQXGameReq()); }, -1, {}, 0},
  };
  // The limit is shared by all bridges, so it is put back to kReplyTimeout after the loop.
  MessageBridge::replyTimeout = 5.0f;
  for (const ReplyWaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    bridge->Reset();
    bridge->OnConnected();
    states.clear();
    int ran = 0;
    c.send(*bridge, ran);
    std::vector<float> lost;
    // Forty steps of 0.25 s make 10 s. That is twice the limit, so a repeated loss would show, and
    // still short of the 20 s at which unanswered heartbeats would raise a loss of their own.
    for (int i = 1; i <= 40; ++i) {
      runtime.Step(0.25f);
      bridge->Update();
      const float now = static_cast<float>(i) * 0.25f;
      // One time is added per step at most. If two states were raised at 5 s, the second would be
      // added at 5.25 s and the comparison would fail, so two waiting requests must give one loss.
      if (states.size() > lost.size()) lost.push_back(now);
      // Comparing floats with == works because multiples of 0.25 are exact in binary. A replyAt of
      // -1 never matches, since the first time is 0.25.
      if (now == c.replyAt) Queue(RepType());
    }
    EXPECT_EQ(lost, c.lost);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(bridge->WaitingCount(), 0u);
    for (NetStateEnum state : states) EXPECT_EQ(state, NetStateEnum::CONNECT_LOST);
    if (!c.lost.empty()) {
      EXPECT_EQ(bridge->CallCount() + bridge->RepCallbackCount(), 0u);  // dropped unrun
      EXPECT_TRUE(Logged("gamepb.EnterQXGameReq got no gamepb.EnterQXGameRep within 5 s"));
    }
  }
  MessageBridge::replyTimeout = MessageBridge::kReplyTimeout;
}

// --- Heartbeat ---

struct HeartCase {
  const char* name;
  float dt;
  float until;
  // The times must fall on a multiple of `dt`, as they are matched exactly.
  std::vector<float> framesAt;  // a frame arrives right after these times
  bool answerPings;             // a reply arrives right after each ping
  std::vector<float> pings;
  std::vector<float> lost;
  float timeScale = 1.0f;  // the heartbeat runs on scaled frame time
};

TEST_F(BridgeTestFixture, HeartbeatPingsOnFrameTimeAndLosesOnTheFourthUnansweredPing) {
  // In silence a ping goes out each 5 s, and the fourth one, at 20 s, raises the loss; pings go on
  // after it. A frame at 12 s restarts both the wait and the count, giving pings at 17, 22, 27 and
  // 32 and the loss at 32. With a time scale of 2 a step of 0.25 s counts as 0.5 s, so pings come
  // each 2.5 s.
  const HeartCase cases[] = {
      {"silence at 1/4 s", 0.25f, 26.0f, {}, false, {5, 10, 15, 20, 25}, {20}},
      {"silence at 1/32 s", 1.0f / 32, 21.0f, {}, false, {5, 10, 15, 20}, {20}},
      {"a frame at 12 s restarts the count", 0.25f, 33.0f, {12}, false, {5, 10, 17, 22, 27, 32}, {32}},
      {"answered pings never lose", 0.25f, 60.0f, {}, true,
       {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60}, {}},
      {"a time scale of 2 halves the waits", 0.25f, 11.0f, {}, false, {2.5f, 5, 7.5f, 10}, {10}, 2.0f},
  };
  for (const HeartCase& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.SetTimeScale(c.timeScale);
    bridge->Reset();
    bridge->OnConnected();
    // Pings are found by the number of frames in the stream growing, so the frames of the previous
    // case have to be gone before `framesSeen` starts at 0.
    stream->ClearWritten();
    states.clear();
    std::vector<float> pings;
    std::vector<float> lost;
    size_t framesSeen = 0;
    // Both step sizes are powers of two, so the division has no rounding: 26 / 0.25 is 104 steps.
    const int steps = static_cast<int>(c.until / c.dt);
    for (int i = 1; i <= steps; ++i) {
      runtime.Step(c.dt);
      bridge->Update();
      const float now = static_cast<float>(i) * c.dt;
      const size_t written = Frames().size();
      if (written > framesSeen) {
        framesSeen = written;
        pings.push_back(now);
        EXPECT_EQ(Frames().back().first, static_cast<uint32_t>(GameFrame::PingId));
        // The answer comes in the same step as the ping, before time moves on, so the count of
        // unanswered pings never builds up.
        if (c.answerPings) bridge->Pong();
      }
      if (states.size() > lost.size()) lost.push_back(now);
      for (float at : c.framesAt)
        if (at == now) bridge->Pong();
    }
    EXPECT_EQ(pings, c.pings);
    EXPECT_EQ(lost, c.lost);
    for (NetStateEnum state : states) EXPECT_EQ(state, NetStateEnum::CONNECT_LOST);
  }
}

TEST_F(BridgeTestFixture, HeartbeatIsStillWithoutAConnectionOrOnOtherBridges) {
  // This bridge is connected but was made with false as its second argument, while the fixture's
  // bridge has true but no connection. Each lacks one of the two things a heartbeat needs.
  auto chat = std::make_shared<MessageBridge>("impb", false);
  chat->SetStream(stream);
  chat->OnConnected();
  bridge->connected = false;
  // The loop covers 25 s, more than the 20 s after which a running heartbeat would have raised a
  // loss. Both bridges write to the same stream, so one look at it serves for both.
  for (int i = 0; i < 100; ++i) {
    runtime.Step(0.25f);
    bridge->Update();
    chat->Update();
  }
  EXPECT_TRUE(stream->Written().empty());
  EXPECT_TRUE(states.empty());
}

// --- Sending ---

TEST_F(BridgeTestFixture, SendWritesOneFrameAndTracesNoFields) {
  gamepb::EnterQXGameReq request;
  // The fields are filled so that the log has something it could give away. The body must carry
  // them while no log line may contain the token.
  request.set_playerid(77);
  request.set_token("tok-secret-1");
  bool replied = false;
  // The assignment is also the return value, so the handler answers true and is used up by the
  // first reply.
  bridge->Send<RepType>(request, [&replied](const RepType&) { return replied = true; });
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].first, 1409u);
  EXPECT_EQ(frames[0].second, request.SerializeAsString());
  // Without a flush a buffered stream could hold the frame back, so at least one is expected with
  // the send.
  EXPECT_GE(stream->Flushes(), 1);
  EXPECT_TRUE(Logged("Send:  gamepb.EnterQXGameReq  ID:  1409  ,Size:  " + std::to_string(request.ByteSizeLong()) +
                     "  ,Time:"));
  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find("tok-secret-1"), std::string::npos) << line;
  Queue(RepType());
  bridge->Update();
  EXPECT_TRUE(replied);
}

TEST_F(BridgeTestFixture, SendWithoutAConnectionDropsAndKeepsNothing) {
  // These are two separate ways to be without a connection: the flag is off while the stream is
  // there, or the stream is missing while the flag was on.
  const std::function<void()> cuts[] = {[this] { bridge->connected = false; },
                                        [this] { bridge->SetStream(nullptr); }};
  for (const auto& cut : cuts) {
    cut();
    bridge->Send<RepType>(gamepb::EnterQXGameReq(), [](const RepType&) { return true; });
    EXPECT_EQ(bridge->SendListCount(), 0u);
    EXPECT_EQ(bridge->CallCount(), 0u);
    // The connection is restored after each cut so that the next one is tested by itself. It also
    // gives a request that was secretly kept the chance to go out, which the empty stream below
    // rules out.
    bridge->SetStream(stream);
    bridge->OnConnected();
  }
  EXPECT_TRUE(stream->Written().empty());
  EXPECT_TRUE(states.empty());
}

TEST_F(BridgeTestFixture, ClassWithoutAnIdIsRefusedLocally) {
  struct Refused {
    std::shared_ptr<google::protobuf::Message> message;
    const char* line;
  };
  // Item is in the bridge's own namespace but has no id, so its id is 0. The second message
  // belongs to impb, whose messages a gamepb bridge does not know.
  const Refused cases[] = {
      {std::make_shared<gamepb::Item>(), "Send Error id = 0 MsgType = gamepb.Item"},
      {std::make_shared<impb::IMFriendListRep>(), "Send Error : "},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.line);
    // Each message is tried through the typed call and the script call, since both have to refuse
    // it and neither may leave a handler behind.
    bridge->SendCall(*c.message, RepType::descriptor(), [](const google::protobuf::Message&) { return true; });
    bridge->Send(c.message, "gamepb.EnterQXGameRep",
                 MessageBridge::RepCallback([](const MessageBridge::MessagePtr&) { return true; }));
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(bridge->SendListCount(), 0u);
    EXPECT_EQ(bridge->CallCount() + bridge->RepCallbackCount(), 0u);
  }
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(stream->Written().empty());
  // Later sends are not blocked.
  bridge->Send<RepType>(gamepb::EnterQXGameReq());
  EXPECT_EQ(Frames().size(), 1u);
}

// A stream whose first write sends again through the bridge: the second
// send meets a write in progress.
class BridgeReentrantStream final : public NetStream {
 public:
  explicit BridgeReentrantStream(std::shared_ptr<MemoryNetStream> inner) : mInner(std::move(inner)) {}
  // Runs at the start of the next write and is used up by it.
  std::function<void()> duringWrite;
  void Write(std::span<const std::byte> bytes) override {
    // The hook is taken out before it is called. If it stayed set, a write made from within it
    // would start it again without end. It runs ahead of the inner write, so the first frame is
    // not yet in the stream when the second send begins.
    if (auto hook = std::exchange(duringWrite, nullptr)) hook();
    mInner->Write(bytes);
  }
  void Flush() override { mInner->Flush(); }
  size_t Read(std::span<std::byte> into) override { return mInner->Read(into); }
  void Close() noexcept override { mInner->Close(); }

 private:
  std::shared_ptr<MemoryNetStream> mInner;
};

TEST_F(BridgeTestFixture, BusySendIsQueuedWithoutAStateAndGoesOutNext) {
  auto reentrant = std::make_shared<BridgeReentrantStream>(stream);
  bridge->SetStream(reentrant);
  gamepb::CreatePlayerReq second;
  reentrant->duringWrite = [&] {
    // The bridge is still inside the first send here, so this one can't be written and is put in
    // the list.
    bridge->Send<gamepb::CreatePlayerRep>(second);
    EXPECT_EQ(bridge->SendListCount(), 1u);
  };
  bridge->Send<RepType>(gamepb::EnterQXGameReq());
  const auto frames = Frames();
  // Both frames are out when the first send returns, in the order of the calls, with no ReSend
  // needed. The outer send takes care of what was queued during its write.
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].first, 1409u);
  EXPECT_EQ(frames[1].first, 1411u);
  EXPECT_EQ(bridge->SendListCount(), 0u);
  EXPECT_TRUE(states.empty());
}

TEST_F(BridgeTestFixture, FailedWritesWaitInTheQueueUntilReset) {
  struct Failure {
    const char* name;
    std::function<void()> fail;  // makes the next write fail
    std::function<void()> send;
    // The states the failure must raise. They depend on the error's text as well as its kind: the
    // first two cases are both Io failures, but only the one that starts with kNetWriteFailedText
    // raises a state.
    std::vector<NetStateEnum> states;
    const char* line;
  };
  const Failure cases[] = {
      {"peer gone",
       [this] { stream->FailWrites({{NetIoException::Kind::Io, std::string(kNetWriteFailedText) + ": Broken pipe"}}); },
       [this] { bridge->Send<RepType>(gamepb::EnterQXGameReq(), [](const RepType&) { return true; }); },
       {NetStateEnum::CONNECT_MY_ERROR}, "Unable to write data to the transport connection"},
      {"another read-write failure",
       [this] { stream->FailWrites({{NetIoException::Kind::Io, "Connection timed out"}}); },
       [this] { bridge->Send<RepType>(gamepb::EnterQXGameReq(), [](const RepType&) { return true; }); },
       {}, "Connection timed out"},
      {"a script send without a stream",
       [this] { bridge->SetStream(nullptr); },
       [this] {
         // A script send without a stream is kept in the queue and raises a state, whereas the
         // typed send in the earlier test is dropped in silence.
         bridge->Send(std::make_shared<gamepb::EnterQXGameReq>(), "gamepb.EnterQXGameRep",
                      MessageBridge::RepCallback([](const MessageBridge::MessagePtr&) { return true; }));
       },
       {NetStateEnum::CONNECT_MY_ERROR}, "Send Error : "},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have left a failing or missing stream, so all of it is undone first.
    // The log is cleared too, or a line from an earlier case could satisfy the checks below.
    bridge->Reset();
    bridge->SetStream(stream);
    stream->FailWrites(std::nullopt);
    stream->ClearWritten();
    states.clear();
    logs.Clear();
    c.fail();
    c.send();
    EXPECT_EQ(states, c.states);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_TRUE(Logged("SendMessage is In sendState type = gamepb.EnterQXGameRep"));
    // The request is kept for a later ReSend, but its reply handler is not, so a reply after the
    // resend would find no handler from this call.
    EXPECT_EQ(bridge->SendListCount(), 1u);
    EXPECT_EQ(bridge->CallCount() + bridge->RepCallbackCount(), 0u);  // no handler for an unsent request
    // Healed: later sends queue behind the failed one, nothing is written.
    bridge->SetStream(stream);
    stream->FailWrites(std::nullopt);
    // Although the stream works again, the new request waits behind the older one, so requests
    // can't overtake each other. A good stream alone does not empty the queue.
    bridge->Send<RepType>(gamepb::EnterQXGameReq());
    EXPECT_EQ(bridge->SendListCount(), 2u);
    bridge->ReSend();  // the oldest goes out, then the rest
    EXPECT_EQ(Frames().size(), 2u);
    EXPECT_EQ(bridge->SendListCount(), 0u);
  }
  stream->FailWrites({{NetIoException::Kind::Io, "down"}});
  bridge->Send<RepType>(gamepb::EnterQXGameReq());
  // Reset gives up the unsent requests, unlike the received messages, which stay queued through
  // it.
  bridge->Reset();
  EXPECT_EQ(bridge->SendListCount(), 0u);
}

}  // namespace
