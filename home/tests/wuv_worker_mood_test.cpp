// The mood bubble: which draws it makes from the engine random, when it
// shows, hides and tries again, and the income cycle.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "home/tests/wuv_fixture.h"
#include "home/view/worker_mood_comp.h"
#include "platform/engine/render/renderer.h"

namespace {

using Draws = std::vector<std::pair<int32_t, int32_t>>;

// The two fields play different parts by list. In the time lists both are the bounds of a draw in
// milliseconds. In the chance list Minimum is the threshold and Maximum the upper bound of a draw
// starting at 1, so MoodRange(50, 100) asks for {1, 100} and passes below 50.
CommonLang::Ref<RangeDataStruct> MoodRange(int32_t min, int32_t max) {
  auto r = std::make_shared<RangeDataStruct>();
  r->Minimum = min;
  r->Maximum = max;
  return r;
}

using RangeList = CommonLang::List<CommonLang::Ref<RangeDataStruct>>;

// Replaces the bubble's random source, its emoji path hook and the global constants for one test,
// so each draw is scripted and each threshold is known. All three are static state shared with
// other tests, which is why the destructor has to undo them.
class WuvMoodTest : public WuvTesting::WuvTest {
 protected:
  WuvMoodTest() {
    auto c = std::make_shared<ConstantConfig>();
    // Entry i belongs to mood 4 - i: happy, unhappy, angry, hungry.
    c->WokerChatPer = std::make_shared<RangeList>(std::initializer_list<CommonLang::Ref<RangeDataStruct>>{
        MoodRange(50, 100), MoodRange(30, 100), MoodRange(1, 100), MoodRange(100, 101)});
    c->WokerChatTime = std::make_shared<RangeList>(std::initializer_list<CommonLang::Ref<RangeDataStruct>>{
        MoodRange(4000, 4100), MoodRange(3000, 3100), MoodRange(2000, 2100), MoodRange(1000, 1100)});
    c->WokerChatKeepTime = std::make_shared<RangeList>(std::initializer_list<CommonLang::Ref<RangeDataStruct>>{
        MoodRange(400, 500), MoodRange(300, 400), MoodRange(200, 300), MoodRange(100, 200)});
    c->WokerUnHappyKeepTime = 3000;
    c->WokerStageChatPer = MoodRange(20, 100);
    c->WokerStageRndTime = MoodRange(1000, 2000);
    c->WokerStageKeepTime = 1500;
    savedConstant = ConfigMain::constant;
    ConfigMain::constant = c;
    WorkerMoodComp::SetRandom(&random);
    // The hook captures this fixture, so it must not outlive it; the destructor clears it.
    WorkerMoodComp::GetWorkerMoodPathKey = [this](int32_t mood) {
      return mood == emptyKeyMood ? std::string() : "Mood_" + std::to_string(mood);
    };
    bubble = WorkerMoodComp::CreateWorkerMood(nullptr, "MapSorting", 320, 9, nullptr).Get();
  }
  ~WuvMoodTest() override {
    WorkerMoodComp::SetRandom(nullptr);
    WorkerMoodComp::GetWorkerMoodPathKey = nullptr;
    ConfigMain::constant = savedConstant;
  }

  // Feeds the next draws and clears the record.
  void Queue(std::vector<int32_t> values) {
    // Assigning replaces whatever an earlier step left unused, so a leftover value can't slip into
    // the next one.
    random.values.assign(values.begin(), values.end());
    random.draws.clear();
  }
  std::string Emoji() const { return bubble->MoodSprite()->GetSprite(); }

  CommonLang::Ref<ConstantConfig> savedConstant;
  WuvTesting::QueuedRandom random;
  // No test sets mood -1, so by default every mood gets a path key; a test picks one mood to lose
  // its key.
  int32_t emptyKeyMood = -1;
  WorkerMoodComp* bubble = nullptr;
};

TEST_F(WuvMoodTest, CreationSetsLayersAndOrder) {
  EXPECT_EQ(bubble->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(bubble->MoodSprite()->GetSceneObject().GetLayer(), 9);
  EXPECT_EQ(bubble->MoodSprite()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(bubble->MoodSprite()->GetSortingOrder(), 320);
  EXPECT_EQ(bubble->MoodBGSprite()->GetSprite(), WorkerMoodComp::kBgSprite);
  EXPECT_TRUE(bubble->IsShown());
}

// Each row starts from a fresh bubble, optionally puts it in an earlier mood, then checks one
// SetMoodShow call. The draws come in a fixed order: keep time, chance, and a wait time only when
// the chance fails. The world is never stepped here, so no timer fires between the two calls.
TEST_F(WuvMoodTest, MoodTable) {
  struct Row {
    const char* name;
    int32_t before;  // mood set first (0: none), with no draws left over
    std::vector<int32_t> beforeDraws;
    int32_t mood;
    std::vector<int32_t> values;
    Draws draws;
    bool shown;
    std::string emoji;  // "" : unchanged from before
    float showTime;
    bool pending;
  };
  const std::vector<Row> rows = {
      {"turning unhappy shows for the keep time without a check", 4, {450, 80, 4050}, 3, {}, {}, true,
       "UIAtlas/ChatEmoji/Mood_3", 3.0f, true},
      {"unhappy again goes through the chance check", 3, {}, 3, {350, 10}, {{300, 400}, {1, 100}}, true,
       "UIAtlas/ChatEmoji/Mood_3", 0.35f, true},
      {"failed check hides and waits", 0, {}, 4, {450, 50, 4050}, {{400, 500}, {1, 100}, {4000, 4100}}, false, "",
       0.45f, true},
      {"chance minimum 1 fails on the smallest draw", 0, {}, 2, {250, 1, 2050}, {{200, 300}, {1, 100}, {2000, 2100}},
       false, "", 0.25f, true},
      {"hungry passes below its chance minimum", 0, {}, 1, {150, 99}, {{100, 200}, {1, 101}}, true,
       "UIAtlas/ChatEmoji/Mood_1", 0.15f, true},
      {"mood 0 only cancels", 4, {450, 80, 4050}, 0, {}, {}, false, "", 0.45f, false},
      {"mood above 5 only cancels", 4, {450, 10}, 6, {}, {}, true, "UIAtlas/ChatEmoji/Mood_4", 0.45f, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    bubble = WorkerMoodComp::CreateWorkerMood(nullptr, "MapSorting", 320, 9, nullptr).Get();
    if (row.before != 0) {
      Queue(row.beforeDraws);
      bubble->SetMoodShow(row.before);
      // A leftover value would mean the first mood took another path than the row intends, which
      // would make its starting state wrong.
      ASSERT_TRUE(random.values.empty());
    }
    const std::string emojiBefore = Emoji();
    Queue(row.values);
    bubble->SetMoodShow(row.mood);
    // Comparing the bounds as well as the results catches a draw made from another mood's range,
    // even when the outcome happens to be the same.
    EXPECT_EQ(random.draws, row.draws);
    EXPECT_TRUE(random.values.empty());
    EXPECT_EQ(bubble->IsShown(), row.shown);
    EXPECT_EQ(Emoji(), row.emoji.empty() ? emojiBefore : row.emoji);
    // The show time is the drawn keep time in seconds, and it is set even when the check fails: a
    // draw of 450 gives 0.45 on a hidden bubble.
    EXPECT_FLOAT_EQ(bubble->CurShowTime(), row.showTime);
    EXPECT_EQ(bubble->HasPendingCall(), row.pending);
  }
}

// Draw 10 is below happy's 50, so the check passes and the status becomes 1; without a path key
// there is nothing to draw, so the bubble is hidden all the same.
TEST_F(WuvMoodTest, EmptyEmojiKeyHidesAfterAPassedCheck) {
  emptyKeyMood = 4;
  Queue({450, 10});
  bubble->SetMoodShow(4);
  EXPECT_EQ(bubble->CheckShowStatus(), 1);
  EXPECT_FALSE(bubble->IsShown());
}

// Times turn into frames at 32 a second, so the steps stop one frame short of each deadline and
// then cross it. That pins both the moment of a change and the absence of early draws.
TEST_F(WuvMoodTest, TimelineShowHideWaitAndRetry) {
  // Unhappy from happy: 3 s shown, then hidden with a wait of 3.05 s, then
  // a chance check again.
  Queue({450, 80, 4050});
  bubble->SetMoodShow(4);
  Queue({3050});
  bubble->SetMoodShow(3);
  // The 3 s keep time is 96 frames: after 95 nothing has changed, and the next one hides the
  // bubble and draws the wait.
  world.Step(95);
  EXPECT_TRUE(bubble->IsShown());
  EXPECT_TRUE(random.draws.empty());
  world.Step();
  EXPECT_FALSE(bubble->IsShown());
  EXPECT_EQ(random.draws, (Draws{{3000, 3100}}));

  Queue({350, 10});
  world.Step(97);  // 3.05 s = 97.6 frames
  EXPECT_TRUE(random.draws.empty());
  world.Step();
  EXPECT_EQ(random.draws, (Draws{{300, 400}, {1, 100}}));
  EXPECT_TRUE(bubble->IsShown());
  EXPECT_EQ(bubble->CheckShowStatus(), 1);

  // Hungry and angry stay shown once their show time is over.
  Queue({150, 99});
  bubble->SetMoodShow(1);
  // The 150 ms show time is 4.8 frames, so 10 frames are well past its end.
  world.Step(10);
  EXPECT_TRUE(bubble->IsShown());
  EXPECT_FALSE(bubble->HasPendingCall());

  // A mood change cancels the pending hide.
  Queue({450, 10});
  bubble->SetMoodShow(4);
  // Clears the record, so a draw made by a hide that was not cancelled would show up below.
  Queue({});
  bubble->SetMoodShow(0);
  // The cancelled hide was due after 0.45 s, or 14.4 frames; 40 frames leave ample room for it to
  // fire by mistake.
  world.Step(40);
  EXPECT_FALSE(bubble->HasPendingCall());
  EXPECT_TRUE(bubble->IsShown());
  EXPECT_TRUE(random.draws.empty());
}

// Status 0 is a mood whose check failed, 2 the income cycle. The income check passes on its
// threshold, unlike the mood check, which needs a draw below it.
TEST_F(WuvMoodTest, IncomeCycle) {
  Queue({450, 80, 4050});
  bubble->SetMoodShow(4);
  ASSERT_EQ(bubble->CheckShowStatus(), 0);
  // Chance 21 misses the income bubble (it needs a draw of 20 or less).
  Queue({21});
  bubble->CheckShowMood_Incomd();
  EXPECT_EQ(bubble->CheckShowStatus(), 0);
  // A draw of 20 meets the threshold; 1000 is then the delay of one second before the income
  // bubble appears.
  Queue({20, 1000});
  bubble->CheckShowMood_Incomd();
  EXPECT_EQ(random.draws, (Draws{{1, 100}, {1000, 2000}}));
  EXPECT_EQ(bubble->CheckShowStatus(), 2);
  // The 1000 ms delay is exactly 32 frames, after which mood 5's emoji is up for the fixed 1.5 s.
  world.Step(32);
  EXPECT_TRUE(bubble->IsShown());
  EXPECT_EQ(Emoji(), "UIAtlas/ChatEmoji/Mood_5");
  EXPECT_FLOAT_EQ(bubble->CurShowTime(), 1.5f);
  // When the income show ends, the income chance is tried again.
  Queue({99});
  // 1.5 s is 48 frames. The retry draws 99, a miss, so no second delay is drawn and the record
  // holds the chance alone.
  world.Step(48);
  EXPECT_EQ(random.draws, (Draws{{1, 100}}));
  // Leaving the cycle starts the mood over.
  Queue({450, 80, 4050});
  // The bubble still remembers mood 4, so its whole check runs again: 80 is not below 50, which
  // gives a wait draw and status 0.
  bubble->StopMood_Income();
  EXPECT_EQ(random.draws, (Draws{{400, 500}, {1, 100}, {4000, 4100}}));
  EXPECT_EQ(bubble->CheckShowStatus(), 0);
}

// Dropping the queued source puts the bubble back on the engine random, where reseeding must
// reproduce the same show times.
TEST_F(WuvMoodTest, SeededEngineRandomRepeats) {
  WorkerMoodComp::SetRandom(nullptr);
  auto run = [this] {
    WorkerMoodComp::SeedRandom(11);
    std::vector<float> times;
    for (int32_t i = 0; i < 6; ++i) {
      // The moods run 1, 2, 3, 4, 1, 2. Both runs reach mood 3 from mood 2, so the fixed unhappy
      // keep time falls at the same place in each and the draws stay aligned.
      bubble->SetMoodShow(1 + i % 4);
      times.push_back(bubble->CurShowTime());
    }
    return times;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
