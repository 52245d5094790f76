/*
 * Feeds hand-filled ConstantConfig records to the ConstantReaders functions and pins what comes
 * back. The config stores plain integers, id lists and ranges; the readers turn them into
 * fractions, seconds, paths and yes-or-no answers. The small builders at the top make the shared
 * list entries, so a test sets just the fields it needs and leaves the rest at their defaults.
 * Where a reader falls back because an element is absent, a LogCapture opened before the first
 * call counts the error lines as well as the value returned.
 */
#include "config/constant_readers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "config/constant_config.h"
#include "platform/engine/engine_log.h"

namespace {

using IdList = CommonLang::List<CommonLang::Ref<IdNumStruct>>;

// Makes a fresh entry per call. Pro matters to the size lookup alone, so the text lookups leave it
// at 0.
CommonLang::Ref<IdNumStruct> CrtId(int32_t id, const char* str, int32_t pro = 0) {
  auto item = std::make_shared<IdNumStruct>();
  item->ID = id;
  item->Str = CommonLang::Str(str);
  item->Pro = pro;
  return item;
}

CommonLang::Ref<RangeDataStruct> CrtRange(int32_t min, int32_t max) {
  auto range = std::make_shared<RangeDataStruct>();
  range->Minimum = min;
  range->Maximum = max;
  return range;
}

// Wraps the values in a shared list because the config fields are references: a field that was
// never set is null, which is a different case from an empty list.
CommonLang::Ref<CommonLang::List<int32_t>> CrtInts(std::initializer_list<int32_t> values) {
  return std::make_shared<CommonLang::List<int32_t>>(values);
}

// Each field has its own unit. Volumes and statue speed are hundredths (80 gives 0.8), times are
// milliseconds (300 gives 0.3 s), the bag and home scales are ten-thousandths (7500 gives 0.75)
// and the worker job speed is thousandths (2500 gives 2.5).
TEST(ConstantReaders, UnitsOfTheDataFile) {
  ConstantConfig c;
  c.BackgroundVolume = 80;
  c.SoundVolume = 45;
  c.RewardToBagScaleTime = 5000;  // the scale
  c.RewardToBagStartScale = 300;  // the time
  c.WaveEffectIntervalTime = 40;
  c.HomeStatueShowActionSpeed = 150;
  c.LeisureWorkerMoveSpd = 3;
  c.MapHeroMoveSpeed = 2500;
  c.HomeResSizeScale = 7500;

  EXPECT_FLOAT_EQ(ConstantReaders::DefaultMusicVolume(c), 0.8f);
  EXPECT_FLOAT_EQ(ConstantReaders::DefaultAudioVolume(c), 0.45f);
  EXPECT_FLOAT_EQ(ConstantReaders::RewardToBagScale(c), 0.5f);
  EXPECT_FLOAT_EQ(ConstantReaders::RewardToBagScaleSeconds(c), 0.3f);
  // The delay counts from one, not zero: letter 0 already waits 1 × 40 ms, and letter 2 waits 3 ×
  // 40 = 120 ms.
  EXPECT_FLOAT_EQ(ConstantReaders::WaveLetterDelaySeconds(c, 0), 0.04f);
  EXPECT_FLOAT_EQ(ConstantReaders::WaveLetterDelaySeconds(c, 2), 0.12f);
  EXPECT_FLOAT_EQ(ConstantReaders::StatueAttackSeconds(c, 2.0f), 3.0f);
  // 3 × 1.5 is 4.5, yet 4.0 is expected, so the speed comes out as a whole number. This value
  // alone does not tell cutting off from rounding to even.
  EXPECT_FLOAT_EQ(ConstantReaders::LeisureWorkerMoveSpeed(c, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(ConstantReaders::LeisureWorkerMoveSpeed(c, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(ConstantReaders::WorkerJobMoveSpeed(c), 2.5f);
  EXPECT_FLOAT_EQ(ConstantReaders::HomeBuildingScale(std::make_shared<ConstantConfig>(c)), 0.75f);
  // Unlike the readers that take the config by reference, this one accepts a null pointer and
  // answers a fixed 0.1.
  EXPECT_FLOAT_EQ(ConstantReaders::HomeBuildingScale(nullptr), 0.1f);
}

TEST(ConstantReaders, BattleSpeedStepsAndTheirFallback) {
  Platform::Engine::LogCapture log;
  ConstantConfig c;
  // Elements are percentages picked by position: step 1 is 200 and gives 2.0, and the pause speed
  // is element 2, 50, giving 0.5. No element is 100, so the 1.0 of RoleModelTimeScale is not
  // simply one of them divided by 100.
  c.BattleSpeedValue = CrtInts({120, 200, 50});
  EXPECT_FLOAT_EQ(ConstantReaders::BattleTimeScale(c, 1), 2.0f);
  EXPECT_FLOAT_EQ(ConstantReaders::PauseTimeScale(c), 0.5f);
  EXPECT_FLOAT_EQ(ConstantReaders::RoleModelTimeScale(c), 1.0f);
  EXPECT_TRUE(log.Lines().empty());

  // A step the file leaves out plays at normal speed, with one error line.
  EXPECT_FLOAT_EQ(ConstantReaders::BattleTimeScale(c, 3), 1.0f);
  EXPECT_FLOAT_EQ(ConstantReaders::BattleTimeScale(c, -1), 1.0f);
  c.BattleSpeedValue = nullptr;
  EXPECT_FLOAT_EQ(ConstantReaders::PauseTimeScale(c), 1.0f);
  EXPECT_FLOAT_EQ(ConstantReaders::RoleModelTimeScale(c), 1.0f);
  // The interval list was never set, so it is null here. Its fallback is 0, not the 1.0 used for
  // speeds.
  EXPECT_EQ(ConstantReaders::MagicLampCoolTime(c), 0);
  // One line for each of the five failed readings since the capture began, in call order; a null
  // list is reported in the same words as an index past the end.
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_EQ(log.Lines()[0], "Error: Constant.BattleSpeedValue has no element 3");
  EXPECT_EQ(log.Lines()[4], "Error: Constant.MagicLampSkillInterval has no element 0");

  // Element 0 alone is the cool time, and it is returned in the file's own unit, without scaling.
  c.MagicLampSkillInterval = CrtInts({8000, 1});
  EXPECT_EQ(ConstantReaders::MagicLampCoolTime(c), 8000);
}

TEST(ConstantReaders, SkipCountdownRoundsUp) {
  struct Case {
    int32_t remaining;
    int32_t seconds;
  };
  // Milliseconds go up to the next whole second, so 1 still shows 1 and 1001 shows 2, while zero
  // and negative times show 0. The INT32_MAX row guards the rounding: adding 999 in 32 bits would
  // overflow before the division.
  for (const Case& k : std::vector<Case>{{0, 0}, {-5, 0}, {1, 1}, {1000, 1}, {1001, 2}, {2999, 3}, {INT32_MAX, 2147484}})
    EXPECT_EQ(ConstantReaders::SkipCountdownSeconds(k.remaining), k.seconds) << k.remaining;
}

TEST(ConstantReaders, LookupsById) {
  ConstantConfig c;
  c.HeroStarRes = std::make_shared<IdList>(std::initializer_list<CommonLang::Ref<IdNumStruct>>{
      CrtId(1, "Star/One"), CrtId(6, "Star/Six")});
  // The star number is not matched to an ID exactly: 7 and 6 both take entry 6, 3 falls back to
  // entry 1, and 0 gets a built-in path that is not in the list.
  EXPECT_EQ(ConstantReaders::HeroStarPath(c, 7), CommonLang::Str("Star/Six"));
  EXPECT_EQ(ConstantReaders::HeroStarPath(c, 6), CommonLang::Str("Star/Six"));
  EXPECT_EQ(ConstantReaders::HeroStarPath(c, 3), CommonLang::Str("Star/One"));
  EXPECT_EQ(ConstantReaders::HeroStarPath(c, 0), CommonLang::Str("UIAtlas/CommonUI/Common_Img_YellowStar"));

  // ID 2 appears twice on purpose, since StrById stops at the first match and LastStrById takes
  // the last. An unknown id or a null list gives a null Str.
  const auto sounds = std::make_shared<IdList>(std::initializer_list<CommonLang::Ref<IdNumStruct>>{
      CrtId(2, "first"), CrtId(3, "other"), CrtId(2, "last")});
  EXPECT_EQ(ConstantReaders::StrById(sounds, 2), CommonLang::Str("first"));
  EXPECT_EQ(ConstantReaders::LastStrById(sounds, 2), CommonLang::Str("last"));
  EXPECT_TRUE(ConstantReaders::LastStrById(sounds, 9).IsNull());
  EXPECT_TRUE(ConstantReaders::StrById(nullptr, 2).IsNull());

  c.ItemSizeType = std::make_shared<IdList>(std::initializer_list<CommonLang::Ref<IdNumStruct>>{
      CrtId(1, "", 80), CrtId(2, "", 125)});
  // The size is the entry's Pro in hundredths, so 125 gives 1.25. An id that is not listed leaves
  // the item at its normal size, 1.0.
  EXPECT_FLOAT_EQ(ConstantReaders::ItemSizeScale(c, 2), 1.25f);
  EXPECT_FLOAT_EQ(ConstantReaders::ItemSizeScale(c, 5), 1.0f);
}

TEST(ConstantReaders, ZoomRangesAndMoodLevels) {
  Platform::Engine::LogCapture log;
  ConstantConfig c;
  c.InfiniteScaleLayer = std::make_shared<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>(
      std::initializer_list<CommonLang::Ref<RangeDataStruct>>{CrtRange(5000, 20000)});
  // The range is in ten-thousandths of the base zoom passed in: 5000 gives 0.5 × 2.0 = 1.0 and
  // 20000 gives 2 × 2.0 = 4.0.
  const auto zoom = ConstantReaders::ViewLayerZoomRange(c, 0, 2.0f);
  EXPECT_FLOAT_EQ(zoom.first, 1.0f);
  EXPECT_FLOAT_EQ(zoom.second, 4.0f);
  // Layer 1 has no entry, so the range starts at the unscaled base zoom and one error is logged.
  const auto missing = ConstantReaders::ViewLayerZoomRange(c, 1, 2.0f);
  EXPECT_FLOAT_EQ(missing.first, 2.0f);
  EXPECT_EQ(log.Lines().size(), 1u);

  const auto a = CrtRange(1, 2);
  const auto b = CrtRange(3, 4);
  const auto t = CrtRange(5, 6);
  c.WokerChatPer = std::make_shared<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>(
      std::initializer_list<CommonLang::Ref<RangeDataStruct>>{a, b});
  c.WokerChatTime = std::make_shared<CommonLang::List<CommonLang::Ref<RangeDataStruct>>>(
      std::initializer_list<CommonLang::Ref<RangeDataStruct>>{t});
  // Levels run against the list order: with two elements, index 0 becomes level 2 and index 1
  // level 1. The time list is one shorter, so level 1 keeps its chatPer, gets a null chatTime and
  // adds the second error line.
  const auto levels = ConstantReaders::WorkerMoodRanges(c);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels.at(2).chatPer, a);  // element 0 is the top level
  EXPECT_EQ(levels.at(2).chatTime, t);
  EXPECT_EQ(levels.at(1).chatPer, b);
  EXPECT_EQ(levels.at(1).chatTime, nullptr);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(ConstantReaders, HomeRules) {
  ConstantConfig c;
  c.HomeWorkerMaxLv = 4;
  c.OneKeyBuildingLimitLv = 20;
  // Levels from 1 up to one below the maximum count, so with a maximum of 4 both 0 and 4 are
  // refused.
  EXPECT_FALSE(ConstantReaders::IsMergeShownWorkerLevel(c, 0));
  EXPECT_TRUE(ConstantReaders::IsMergeShownWorkerLevel(c, 1));
  EXPECT_TRUE(ConstantReaders::IsMergeShownWorkerLevel(c, 3));
  EXPECT_FALSE(ConstantReaders::IsMergeShownWorkerLevel(c, 4));
  // Reaching the limit level is enough (20 passes, 19 does not), and a true flag lets even level 1
  // through.
  EXPECT_FALSE(ConstantReaders::CanOneKeyCompose(c, 19, false));
  EXPECT_TRUE(ConstantReaders::CanOneKeyCompose(c, 20, false));
  EXPECT_TRUE(ConstantReaders::CanOneKeyCompose(c, 1, true));
}

TEST(ConstantReaders, ChatAndMail) {
  Platform::Engine::LogCapture log;
  ConstantConfig c;
  c.MessageMaxCharacters = 10;
  // The length so far plus the new characters may equal the limit: 9 + 1 = 10 fits, 9 + 2 = 11
  // does not.
  EXPECT_TRUE(ConstantReaders::AcceptsTypedCharacter(c, 9, 1));
  EXPECT_FALSE(ConstantReaders::AcceptsTypedCharacter(c, 9, 2));

  EXPECT_TRUE(ConstantReaders::FriendChannelKey(c).IsNull());
  // The friend key is taken by position, element 3, not by its ID of 4. The log check below still
  // finds the single line from the earlier call on the null list.
  c.ChannelDataType = std::make_shared<IdList>(std::initializer_list<CommonLang::Ref<IdNumStruct>>{
      CrtId(1, "world"), CrtId(2, "union"), CrtId(3, "private"), CrtId(4, "friend")});
  EXPECT_EQ(ConstantReaders::FriendChannelKey(c), CommonLang::Str("friend"));
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Error: Constant.ChannelDataType has no element 3"});

  // Kept until receive + lifetime; expired only after it. A 30-day lifetime
  // in milliseconds is past the int range.
  c.MailReserveTime = 30 * 86400;
  const int64_t received = 1'700'000'000'000;
  // 30 × 86400 = 2592000 seconds fits in 32 bits, but times 1000 it is 2592000000, above
  // 2147483647. The int64_t factor comes first so that the whole product is computed in 64 bits.
  const int64_t end = received + int64_t{30} * 86400 * 1000;
  EXPECT_EQ(ConstantReaders::MailOutSaveTime(c, received), end);
  EXPECT_FALSE(ConstantReaders::IsMailExpired(c, received, end));
  EXPECT_TRUE(ConstantReaders::IsMailExpired(c, received, end + 1));
}

}  // namespace
