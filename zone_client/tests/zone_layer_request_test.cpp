/*
 * Follows requests sent through a zone layer from their numbering to their end, which is a
 * matching response, an expiry or disposal, and checks the ping measured from a pong. Two times
 * matter: the fixture's clock decides whether a request is overdue, while layer time, fed by
 * BeginUpdate, decides when Update looks for overdue ones. An overdue request can therefore wait
 * for the next check. Callbacks write to a trace, which the tests compare.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "zone/messages/system_messages.h"
#include "zone_client/tests/zone_layer_fixture.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;

class ZoneLayerRequestTest : public LayerTest {
 protected:
  // Both callbacks hold the trace by reference, so it has to outlive the request. An entry is the
  // outcome and the message id, such as "timeout 1".
  Ref<ZoneLayer::Request> Ask(int32_t timeOutMS, std::vector<std::string>& trace) {
    return layer->SendRequest(
        New<Zone::ActorRequest>(5),
        [&trace](ZoneLayer::Request& r) { trace.push_back("response " + std::to_string(r.MessageID())); },
        [&trace](ZoneLayer::Request& r) { trace.push_back("timeout " + std::to_string(r.MessageID())); },
        timeOutMS);
  }
  static Ref<Zone::ActorResponse> Answer(int32_t id) {
    auto response = New<Zone::ActorResponse>(5);
    response->SetMessageID(id);
    return response;
  }
  // Steps until the 2 s check has run again; answers the steps taken.
  int StepUntilChecked(std::vector<std::string>& trace) {
    // A check shows itself through a new trace entry, so a request must already be overdue on the
    // clock, which these steps do not move. The 100 steps cover 3300 ms of layer time, more than
    // one interval; -1 means no entry appeared.
    const size_t before = trace.size();
    for (int step = 1; step <= 100; ++step) {
      layer->BeginUpdate(33);
      layer->Update();
      if (trace.size() != before) return step;
    }
    return -1;
  }
};

TEST_F(ZoneLayerRequestTest, RequestsAreNumberedFromOneAndSentThroughTheClient) {
  std::vector<std::string> trace;
  auto first = Ask(100, trace);
  auto second = Ask(100, trace);
  EXPECT_EQ(first->MessageID(), 1);
  EXPECT_EQ(second->MessageID(), 2);
  EXPECT_EQ(first->RequestMessage()->MessageID(), 1);
  // The clock starts at 1000, and the end is the send time plus the time-out: 1000 + 100.
  EXPECT_EQ(first->SendTime(), 1000);
  EXPECT_EQ(first->EndTime(), 1100);
  ASSERT_EQ(client.actions.size(), 2u);
  EXPECT_EQ(client.actions[1], second->RequestMessage());
  EXPECT_EQ(layer->PendingRequestCount(), 2);
}

TEST_F(ZoneLayerRequestTest, AResponseCompletesItsRequestOnce) {
  std::vector<std::string> trace;
  auto request = Ask(100, trace);
  auto response = Answer(1);
  Send(response);
  EXPECT_EQ(trace, std::vector<std::string>{"response 1"});
  EXPECT_EQ(request->ResponseMessage(), response);
  EXPECT_EQ(layer->PendingRequestCount(), 0);
  Send(Answer(1));  // nobody waits any more
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(ZoneLayerRequestTest, ATimeOutOfZeroExpiresAtTheFirstCheckAMillisecondLater) {
  std::vector<std::string> trace;
  Ask(0, trace);
  layer->BeginUpdate(33);
  layer->Update();  // the first check runs at once, in the same millisecond
  EXPECT_TRUE(trace.empty());
  // The request ends at 1000, the moment it was sent. It expires once the clock is past its end,
  // so 1001 is the first value that counts.
  clock.AdvanceMS(1);
  const int steps = StepUntilChecked(trace);
  EXPECT_EQ(trace, std::vector<std::string>{"timeout 1"});
  // 60 steps make 1980 ms and 61 make 2013 ms.
  EXPECT_EQ(steps, 61);  // the next check, once 2 s of layer time have passed
  EXPECT_EQ(layer->PendingRequestCount(), 0);
}

TEST_F(ZoneLayerRequestTest, ALateResponseFindsNothingButStillReachesItsObject) {
  std::vector<std::string> trace;
  Ask(10, trace);
  clock.AdvanceMS(11);
  layer->Update();
  ASSERT_EQ(trace, std::vector<std::string>{"timeout 1"});

  Enter();
  Send(AddUnit(5, 0, 0));
  int received = 0;
  layer->MessageReceived.Add([&](ZoneLayer&, const ZoneLayer::Message&) { ++received; });
  int done = 0;
  layer->GetUnit(5)->AddOnDoEvent([&](ZoneObject&, const Zone::ObjectEvent&) { ++done; });
  // Request 1 is gone, so no callback runs, but the message still takes the ordinary path for
  // object 5: the layer's MessageReceived and the unit's event handler run once each.
  Send(Answer(1));
  EXPECT_EQ(trace.size(), 1u);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(done, 1);
}

TEST_F(ZoneLayerRequestTest, ATimeOutCallbackMaySendAgain) {
  std::vector<int32_t> expired;
  std::function<void(ZoneLayer::Request&)> retry = [&](ZoneLayer::Request& r) {
    expired.push_back(r.MessageID());
    // The size guard ends the chain at the second expiry. The new request ends at the current
    // clock value, so it is not overdue within this update and waits for a later one. The lambda
    // refers to itself through retry, which must outlive the requests.
    if (expired.size() < 2) layer->SendRequest(New<Zone::ActorRequest>(5), nullptr, retry, 0);
  };
  layer->SendRequest(New<Zone::ActorRequest>(5), nullptr, retry, 0);
  clock.AdvanceMS(1);
  layer->Update();
  EXPECT_EQ(expired, std::vector<int32_t>{1});
  EXPECT_EQ(layer->PendingRequestCount(), 1);  // the retry
  clock.AdvanceMS(1);
  layer->Update();  // interval 0: every update checks
  EXPECT_EQ(expired, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(layer->PendingRequestCount(), 0);
}

TEST_F(ZoneLayerRequestTest, ExpiredRequestsAreCalledInCollectionOrderAndAFailingCallbackIsLogged) {
  std::vector<std::string> trace;
  // Message 1 throws when it expires. The error is logged, the request still counts as finished,
  // and message 2 gets its callback, which leaves message 3, due at 6000.
  layer->SendRequest(New<Zone::ActorRequest>(5), nullptr,
                     [](ZoneLayer::Request&) { throw std::runtime_error("broken"); }, 0);
  Ask(0, trace);
  Ask(5000, trace);  // not yet due
  clock.AdvanceMS(1);
  layer->Update();
  EXPECT_EQ(trace, std::vector<std::string>{"timeout 2"});
  EXPECT_EQ(layer->PendingRequestCount(), 1);
  EXPECT_EQ(logs.loggers->Lines("ZoneLayer.Request"), std::vector<std::string>{"broken"});
}

TEST_F(ZoneLayerRequestTest, DisposalDropsPendingRequestsUncalled) {
  std::vector<std::string> trace;
  Ask(0, trace);
  // Request 1 would be overdue at the update below and is answered after that, yet neither
  // callback runs once it has been dropped.
  layer->Dispose();
  EXPECT_EQ(layer->PendingRequestCount(), 0);
  clock.AdvanceMS(10);
  layer->Update();
  Send(Answer(1));
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(Ask(0, trace)->MessageID(), 2);  // the id source goes on
}

TEST_F(ZoneLayerRequestTest, PingsAreStampedAndPongsGiveThePing) {
  // The low 32 bits of this clock value are 5, which is what the ping carries. After 40 ms the
  // pong brings the 5 back, and 45 - 5 gives the round trip.
  clock.SetMS(int64_t{0x100000005});  // kept to 32 bits
  auto ping = New<Zone::Ping>();
  layer->SendAction(ping);
  EXPECT_EQ(ping->DayOfMS, 5u);
  ASSERT_EQ(client.actions.size(), 1u);
  clock.AdvanceMS(40);
  auto pong = New<Zone::Pong>();
  pong->ClientTimeDayOfMS = ping->DayOfMS;
  Send(pong);
  EXPECT_EQ(layer->CurrentPing(), 40);
}

}  // namespace
}  // namespace CommonAIClient
