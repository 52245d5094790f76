// The tutorial step bits: which bit each id takes, the words the enter-game
// reply brings, ids outside the set, and the update request as the loopback
// game server receives it, with a failure the server reports.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "account/game_guide_data.h"
#include "game_utils/fun.h"
#include "net/testing/loopback_game_server.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/personal_pet_quest.pb.h"

namespace {

using Words = std::vector<uint64_t>;

// Copies the five words into a vector so that they can be compared and printed as a whole.
Words WordsOf(const GameGuideData& data) { return Words(data.AllGuideStep().begin(), data.AllGuideStep().end()); }

// Looks for a part of a line, so text the logger puts around the message does not matter.
bool LoggedPart(const Platform::Engine::LogCapture& logs, const std::string& part) {
  for (const std::string& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

// Without a game server the sends are dropped; only the bits are looked at.
TEST(GameGuideDataTest, EachCompletedStepSetsItsOwnBitOnly) {
  struct Case {
    int32_t id;
    Words words;
  };
  // Step id / 64 picks the word and id % 64 the bit: 64 is bit 0 of word 1, and 319 = 4 * 64 + 63
  // is the top bit of word 4. Ids 40 and 63 need a 64-bit shift.
  const Case cases[] = {
      {31, {uint64_t{1} << 31, 0, 0, 0, 0}},
      {40, {uint64_t{1} << 40, 0, 0, 0, 0}},
      {63, {uint64_t{1} << 63, 0, 0, 0, 0}},
      {64, {0, 1, 0, 0, 0}},
      {319, {0, 0, 0, 0, uint64_t{1} << 63}},
  };
  for (const Case& c : cases) {
    GameGuideData data;
    data.SetCompletedGuide(c.id);
    EXPECT_EQ(WordsOf(data), c.words) << c.id;
    // Reads back all ids, so a step that also marked another one, for instance the same bit in a
    // different word, would be caught.
    for (int32_t id = 0; id < GameGuideData::MAX_STEPS; ++id)
      EXPECT_EQ(data.IsGuideCompleted(id), id == c.id) << c.id << " / " << id;
  }
}

TEST(GameGuideDataTest, TheRepliesWordsReplaceOnlyTheWordsGiven) {
  GameGuideData data;
  data.SetGameGuideStep(Words{1, 2, 3, 4, 5});
  // An empty list changes nothing; it does not clear the steps.
  data.SetGameGuideStep(Words{});
  EXPECT_EQ(WordsOf(data), (Words{1, 2, 3, 4, 5}));
  // A zero that was sent counts as given and overwrites word 1, while words 2 to 4 keep their
  // values. 0xF0 sets bits 4 to 7, hence step 4 is done and step 3 is not.
  data.SetGameGuideStep(Words{0xF0, 0});
  EXPECT_EQ(WordsOf(data), (Words{0xF0, 0, 3, 4, 5}));
  EXPECT_TRUE(data.IsGuideCompleted(4));
  EXPECT_FALSE(data.IsGuideCompleted(3));
  EXPECT_TRUE(data.IsGuideCompleted(128));  // word 2 holds 3
}

TEST(GameGuideDataTest, WordsPastTheFifthAreDroppedWithAWarning) {
  // Lowered for the warning and set back to 4 right after the call, as the level is global and
  // would carry over to other tests.
  Fun::NoticeLv = 3;
  Platform::Engine::LogCapture logs;
  GameGuideData data;
  data.SetGameGuideStep(Words{1, 2, 3, 4, 5, 6, 7});
  Fun::NoticeLv = 4;
  EXPECT_EQ(WordsOf(data), (Words{1, 2, 3, 4, 5}));
  EXPECT_TRUE(LoggedPart(logs, "words beyond the fifth dropped  7"));
}

TEST(GameGuideDataTest, ForEachVisitsTheIdsBelowTheCountWithTheirState) {
  GameGuideData data;
  // Bits 3 and 63 of word 0 and bits 0 and 5 of word 1 are steps 3, 63, 64 and 69, on both sides
  // of the word boundary and up to the last id below 70.
  data.SetGameGuideStep(Words{(uint64_t{1} << 3) | (uint64_t{1} << 63), 1 | (uint64_t{1} << 5)});
  std::vector<std::pair<int32_t, bool>> seen;
  data.ForEach(70, [&](int32_t id, bool completed) { seen.emplace_back(id, completed); });
  ASSERT_EQ(seen.size(), 70u);
  for (int32_t id = 0; id < 70; ++id) {
    EXPECT_EQ(seen[id].first, id);
    EXPECT_EQ(seen[id].second, id == 3 || id == 63 || id == 64 || id == 69) << id;
  }
  // A count above the set's size stops at MAX_STEPS, and a negative one makes no call, so the
  // total stays the same after it.
  int calls = 0;
  data.ForEach(1000, [&](int32_t, bool) { ++calls; });
  EXPECT_EQ(calls, GameGuideData::MAX_STEPS);
  data.ForEach(-1, [&](int32_t, bool) { ++calls; });
  EXPECT_EQ(calls, GameGuideData::MAX_STEPS);
}

TEST(GameGuideDataTest, IdsOutsideTheSetAreLoggedAndChangeNothing) {
  // Takes the nearest id on each side of the valid range 0 to 319 and two far ones. Setting and
  // reading both check the id, and each logs its own message.
  for (int32_t id : {-1, 320, 1 << 30, INT32_MIN}) {
    Platform::Engine::LogCapture logs;
    GameGuideData data;
    data.SetCompletedGuide(id);
    EXPECT_FALSE(data.IsGuideCompleted(id)) << id;
    EXPECT_EQ(WordsOf(data), Words(5, 0)) << id;
    EXPECT_TRUE(LoggedPart(logs, "SetCompletedGuide  step id out of range  " + std::to_string(id))) << id;
    EXPECT_TRUE(LoggedPart(logs, "IsGuideCompleted  step id out of range")) << id;
  }
}

class GameGuideRequestTest : public ::testing::Test {
 protected:
  FacadeTestWorld world;
  // Refers into world, so it must stay declared after it.
  NetTesting::LoopbackGameServer& loopback = world.loopback;
};

TEST_F(GameGuideRequestTest, ACompletedStepSendsAllFiveWords) {
  // Connected first, since a request made without a server is dropped.
  ASSERT_TRUE(world.Connect());
  GameGuideData data;
  // Only word 0 changes, yet the request carries the whole set. Its body is the tag 0x0A, the
  // length 9 and then 5 + 4 value bytes. The expected string is built with its length, because the
  // zero bytes would otherwise end it early.
  data.SetCompletedGuide(31);
  ASSERT_TRUE(loopback.WaitReceivedType("gamepb.NewGuideUpdateReq"));
  const auto frames = loopback.Received();
  const auto& frame = frames.back();
  EXPECT_EQ(frame.id, 1420u);
  // Field 1, packed: 2^31 as a five-byte varint, then four zero words.
  EXPECT_EQ(frame.body, std::string("\x0A\x09\x80\x80\x80\x80\x08\x00\x00\x00\x00", 11));
}

TEST_F(GameGuideRequestTest, AFailureTheServerReportsIsLoggedByNameAndTheBitStays) {
  gamepb::NewGuideUpdateRep failed;
  failed.set_err(gamepb::ResourceNotEnough);
  // The answer is set before the step is completed, so the request cannot arrive before it is
  // there.
  loopback.OnRequest(NetTesting::LoopbackGameServer::IdOf(gamepb::NewGuideUpdateReq()), failed);
  ASSERT_TRUE(world.Connect());
  Fun::NoticeLv = 2;
  Platform::Engine::LogCapture logs;
  GameGuideData data;
  data.SetCompletedGuide(64);
  // The request is still pending: its reply is handled while the world is stepped, not inside
  // SetCompletedGuide.
  ASSERT_EQ(world.server->Game().CallCount(), 1u);
  EXPECT_TRUE(world.StepUntil([&] { return LoggedPart(logs, "NewGuideUpdateReq  error ResourceNotEnough"); }));
  EXPECT_EQ(world.server->Game().CallCount(), 0u);  // the reply was consumed
  // The bit is set locally when the step is completed, and the server's refusal does not take it
  // back.
  EXPECT_TRUE(data.IsGuideCompleted(64));
}

}  // namespace
