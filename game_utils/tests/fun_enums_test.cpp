/*
 * Pins down how Fun turns enum values into icon paths, names and integers, and how it sums amounts
 * per hero attribute. Most cases sit in tables that a loop walks, with the input streamed into
 * many of the checks so that a failure names its row. The dictionary test differs in that its
 * steps build on each other and must keep their order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_utils/fun.h"

namespace {

TEST(FunEnumsTest, TeamStatusIconsFollowTheTable) {
  // These two paths are named because several rows share them: wait serves 1 and 10, and garrison
  // serves seven inputs, among them -1.
  const std::string wait = "UIAtlas/PersonStageUI/PersonStage_View_Bg_Wait";
  const std::string garrison = "ArtAtlas/Army/MarchTeam_Garrison_icon_Friend";
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, garrison},
      {1, wait},
      {2, "UIAtlas/PersonStageUI/PersonStage_View_Bg_Explore"},
      {3, "UIAtlas/PersonStageUI/PersonStage_View_Bg_Battle"},
      {4, garrison},
      {5, garrison},
      {6, "ArtAtlas/Army/MarchTeam_Rally_icon_Friend"},
      {7, garrison},
      {8, garrison},
      {9, "ArtAtlas/Army/MarchTeam_Investigate_icon"},
      {10, wait},
      {11, garrison},
      {-1, garrison},
  };
  for (const auto& [status, path] : cases)
    EXPECT_EQ(Fun::GetTeamStatusPath(static_cast<UnitStatusEnum>(status)), path) << status;
}

TEST(FunEnumsTest, NamesGiveTheirValuesExactly) {
  const std::vector<std::pair<std::string, UnitStatusEnum>> cases = {
      {"None", UnitStatusEnum::None},
      {"HangUp", UnitStatusEnum::HangUp},
      {"AutoExplore", UnitStatusEnum::AutoExplore},
      {"BattleOver", UnitStatusEnum::BattleOver},
  };
  for (const auto& [name, value] : cases)
    EXPECT_EQ(Fun::StringToEnum<UnitStatusEnum>(name), value) << name;
  // Matching is exact: wrong case, a leading space, digits, a comma-joined pair and the empty
  // string all throw, with no trimming or numeric parsing.
  for (const char* bad : {"hangup", "HANGUP", "", "6", "Idle,Move", " Idle", "Unknown"})
    EXPECT_THROW(Fun::StringToEnum<UnitStatusEnum>(bad), CommonLang::ArgumentException) << bad;
  EXPECT_EQ(Fun::StringToEnum<RankListEnum>("RankList_Stage"), RankListEnum::RankList_Stage);
  EXPECT_EQ(Fun::StringToEnum<HeroAttrEnum>("ADDamRedRate"), HeroAttrEnum::ADDamRedRate);
}

TEST(FunEnumsTest, ValuesAndIntegersConvertBothWays) {
  EXPECT_EQ(Fun::GetEnumValue(UnitStatusEnum::Follow), 8);
  EXPECT_TRUE(Fun::CheckEnumCompare(UnitStatusEnum::Job, 7));
  EXPECT_FALSE(Fun::CheckEnumCompare(UnitStatusEnum::Job, 8));
  // -5 and 2147483647 show that the conversions neither clamp nor reject a number, but carry it
  // through unchanged.
  for (const int32_t n : {0, 3, -5, 2147483647}) {
    EXPECT_EQ(Fun::RankEnum2Int(Fun::Int2RankEnum(n)), n);
  }
}

TEST(FunEnumsTest, HeroAttrDictionaryAddsOrCreatesEntries) {
  const auto dic = Fun::CreateHeroAttrBuffDic();
  const auto atk = static_cast<HeroAttrEnum>(2);
  const auto def = static_cast<HeroAttrEnum>(3);
  // The first amount for a key creates its entry and later ones add to it: atk goes 5, 5 + 7 = 12,
  // 12 - 12 = 0, and def goes -4, then -4 + 2147483647 = 2147483643.
  const std::vector<std::tuple<HeroAttrEnum, int32_t, int32_t>> steps = {
      {atk, 5, 5}, {atk, 7, 12}, {def, -4, -4}, {atk, -12, 0}, {def, 2147483647, 2147483643},
  };
  for (const auto& [attr, amount, expected] : steps) {
    Fun::AddHeroAttrBuffDic(dic, attr, amount);
    EXPECT_EQ(dic->Get(attr), expected);
  }
  EXPECT_EQ(dic->Count(), 2);
  EXPECT_TRUE(dic->ContainsKey(atk));  // a sum of 0 keeps its entry
  // Comes after the count check because Power adds a third key.
  Fun::AddHeroAttrBuffDic(dic, HeroAttrEnum::Power, 2147483647);
  Fun::AddHeroAttrBuffDic(dic, HeroAttrEnum::Power, 1);
  // Written as a subtraction because 2147483648 does not fit in an int, so the minimum cannot be
  // spelled as one negated int literal.
  EXPECT_EQ(dic->Get(HeroAttrEnum::Power), -2147483647 - 1);  // wraps
  EXPECT_THROW(Fun::AddHeroAttrBuffDic(nullptr, atk, 1), CommonLang::ArgumentNullException);
}

}  // namespace
