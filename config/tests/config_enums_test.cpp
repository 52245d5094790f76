// The config enums are table data: files store the integer values and
// scripts look members up by exact name, so every value, spelling and the
// declaration order are pinned here against the generated types and their
// member tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/config_enums.h"
#include "config/config_tables.h"

namespace {

// The member tables hold values as 32-bit integers, so a different underlying type could make the
// casts below lose or change a value.
static_assert(std::is_same_v<std::underlying_type_t<FunctionEnum>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<LvLimitEnum>, std::int32_t>);

// Looks an enum up by name for the tests. An unknown name records a failure and yields an enum
// with no members, so the caller's loops run zero times instead of following a null pointer. The
// fallback is static because the function returns a reference to it.
const ConfigEnumInfo& CfgEnumsInfo(std::string_view name) {
  const ConfigEnumInfo* info = FindConfigEnum(name);
  if (info == nullptr) ADD_FAILURE() << "no enum " << name;
  static const ConfigEnumInfo kCfgEnumsNone{"", nullptr, 0};
  return info != nullptr ? *info : kCfgEnumsNone;
}

// Index of `member` in declaration order, or -1.
int CfgEnumsIndexOf(const ConfigEnumInfo& info, std::string_view member) {
  // Comparing through the string_view compares the characters, exact case included, and not the
  // pointers.
  for (std::int32_t i = 0; i < info.count; ++i)
    if (member == info.members[i].name) return i;
  return -1;
}

// Scans the whole table because members are not sorted by value. For an enum with no members the
// answer is false, which would satisfy the gap test, but the failure recorded by CfgEnumsInfo
// still fails that test.
bool CfgEnumsHasValue(const ConfigEnumInfo& info, std::int32_t value) {
  for (std::int32_t i = 0; i < info.count; ++i)
    if (info.members[i].value == value) return true;
  return false;
}

// One member seen from two sides: the enumerator as compiled and the name as looked up in the
// table. Both are held against the number written in the case.
struct CfgEnumsValueCase {
  const char* enumName;
  const char* member;
  std::int32_t typed;  // the generated enumerator's value
  std::int32_t expected;
};

// Uses each name both as code and as text, so a misspelled enum or member does not compile, and
// the string used for the lookup cannot drift from the enumerator.
#define CFG_ENUMS_CASE(E, M, V) \
  CfgEnumsValueCase { #E, #M, static_cast<std::int32_t>(E::M), V }

// The tree numbers can be followed through the cases: F_HomeGold is 102, its child F_HomeGoldProd
// is 102 * 1000 + 1 = 102001, and F_GoldMine_Accelerate below that is 102001 * 1000 + 1 =
// 102001001. The odd one is F_Kitchen_BaitAccelerate, 20004 * 10000 + 1001 = 200041001.
TEST(ConfigEnumsTest, MembersHoldTheirValues) {
  const CfgEnumsValueCase cases[] = {
      // The function tree: parent times 1000 plus the index, with one
      // member built on times 10000.
      CFG_ENUMS_CASE(FunctionEnum, F_Home, 1),
      CFG_ENUMS_CASE(FunctionEnum, F_Union, 2),
      CFG_ENUMS_CASE(FunctionEnum, F_Bag, 5),
      CFG_ENUMS_CASE(FunctionEnum, F_Kitchen, 20),
      CFG_ENUMS_CASE(FunctionEnum, F_HomeGold, 102),
      CFG_ENUMS_CASE(FunctionEnum, F_BuildList, 1001),
      CFG_ENUMS_CASE(FunctionEnum, F_HomeGoldProd, 102001),
      CFG_ENUMS_CASE(FunctionEnum, F_GoldMine_Accelerate, 102001001),
      CFG_ENUMS_CASE(FunctionEnum, F_Kitchen_Bait, 20004),
      CFG_ENUMS_CASE(FunctionEnum, F_Kitchen_BaitAccelerate, 200041001),
      CFG_ENUMS_CASE(FunctionEnum, F_HomeAttrInfo, 1010002),
      CFG_ENUMS_CASE(FunctionEnum, F_Empty, 200),
      // Declared after a larger value.
      CFG_ENUMS_CASE(HeroAttrEnum, APDamUpRate, 22),
      CFG_ENUMS_CASE(HeroAttrEnum, ADDamRedRate, 21),
      CFG_ENUMS_CASE(EquipGemPosTypeEnum, EquipGemPosType_Normal_5, 5),
      CFG_ENUMS_CASE(ChestTypeEnum, GoldenChest, 101),
      CFG_ENUMS_CASE(TaskTargetEnum, TaskTarget_CatWorkerLvMax, 29),
      CFG_ENUMS_CASE(PlayerAttrEnum, PlayerAttr_TravelMerchantFreeCount, 25),
      CFG_ENUMS_CASE(RankListEnum, RankList_Arena, 10),
      CFG_ENUMS_CASE(MoneyIDTypeEnum, MoneyHomeProsperityPoint, 1901),
      // Negative and zero members; a range that does not start at 1.
      CFG_ENUMS_CASE(LvLimitEnum, Min, -1),
      CFG_ENUMS_CASE(LvLimitEnum, NoLimit, 0),
      CFG_ENUMS_CASE(LvLimitEnum, Max, 1),
      CFG_ENUMS_CASE(MailSmallTagEnum, Mall, 0),
      CFG_ENUMS_CASE(UnionMemRankEnum, R4, 1),
      CFG_ENUMS_CASE(UnionMemRankEnum, R5, 5),
      // After a gap.
      CFG_ENUMS_CASE(ItemEffectEnum, ItUnionGiftPoint, 16),
      CFG_ENUMS_CASE(ItemEffectEnum, ItemEffect_ChargingOrder, 114),
      CFG_ENUMS_CASE(BuildingSubEnum, BS_VicePlay, 17),
      CFG_ENUMS_CASE(UnionShopTypeEnum, UnionShOther, 3),
      CFG_ENUMS_CASE(TaskTargetEnum, TaskTarget_FirstOccupyStageBuilding, 5501),
      CFG_ENUMS_CASE(TaskTargetEnum, TaskTarget_ActivityOpen, 9000),
      CFG_ENUMS_CASE(PlayerAttrEnum, PlayerAttr_ResVillageTimeRed, 204),
      CFG_ENUMS_CASE(RedPointTargetEnum, RedPointTarget_PersonInfoChatBubble, 15001103),
      // Spellings that files and scripts depend on.
      CFG_ENUMS_CASE(ActiveNameTypeEnum, ActBreakThroungh, 2),
      CFG_ENUMS_CASE(PerActionTypeEnum, Deafult, 1),
      CFG_ENUMS_CASE(TiggerEventsEnum, TE_Time, 1),
      CFG_ENUMS_CASE(ChestTypeEnum, ChestType_OverlordGfit, 301),
      CFG_ENUMS_CASE(FunctionEnum, FB_BattleEevnt, 40),
      CFG_ENUMS_CASE(PayFunctionEnuEnum, CitySupplyDepot, 5),
  };
  for (const CfgEnumsValueCase& c : cases) {
    SCOPED_TRACE(std::string(c.enumName) + "::" + c.member);
    // The compiled value and the table value are checked separately, so a failure shows which of
    // the two has moved.
    EXPECT_EQ(c.typed, c.expected);
    const ConfigEnumMember* found = CfgEnumsInfo(c.enumName).Find(c.member);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value, c.expected);
  }
  // The lookup by type and the lookup by name must give the same object, not merely equal
  // contents.
  EXPECT_EQ(&ConfigEnumOf<FunctionEnum>(), FindConfigEnum("FunctionEnum"));
}

#undef CFG_ENUMS_CASE

// Order is checked apart from value because the two differ: APDamUpRate is 22 and stands before
// ADDamRedRate, which is 21. Sorting a declaration by value would keep all the numbers right and
// still break this test.
TEST(ConfigEnumsTest, MemberTablesKeepTheDeclarationOrder) {
  struct Case {
    const char* enumName;
    const char* earlier;
    const char* next;  // declared right after `earlier`
  };
  const Case cases[] = {
      {"HeroAttrEnum", "APDamRedRate", "APDamUpRate"},
      {"HeroAttrEnum", "APDamUpRate", "ADDamRedRate"},
      {"HeroAttrEnum", "ADDamRedRate", "ADDamUpRate"},
      {"FunctionEnum", "F_BuildEdit", "F_Cattery"},
      {"FunctionEnum", "F_Kitchen_Bait", "F_Kitchen_BaitAccelerate"},
      {"FunctionEnum", "F_Act_FirstPacks", "F_Act_DiamondShop"},
      {"EquipGemPosTypeEnum", "EquipGemPosType_Special", "EquipGemPosType_Normal_5"},
      {"ChestTypeEnum", "ChestType_BigWheel", "GoldenChest"},
      {"LimitPackConditionEnum", "GreatHeroLv", "RareHeroLv"},
      {"TaskTargetEnum", "TaskTarget_OpenBoxCnt", "TaskTarget_CatWorkerLvMax"},
      {"PlayerAttrEnum", "PlayerAttr_AllProduceUp", "PlayerAttr_FoodProdTimeRed"},
      {"RankListEnum", "RankList_WeaponPower", "RankList_Arena"},
      {"UnionPrivilegeEnum", "UnionInvite", "UnionExtingFire"},
      {"MoneyIDTypeEnum", "MoneyAchPoint", "MoneyHomeProsperityPoint"},
      {"UnionMemRankEnum", "R1", "R5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enumName) + ": " + c.earlier + ", " + c.next);
    const ConfigEnumInfo& info = CfgEnumsInfo(c.enumName);
    const int at = CfgEnumsIndexOf(info, c.earlier);
    // Without this stop a missing earlier member would give -1, and a next member standing first
    // in the table would then pass as index 0.
    ASSERT_GE(at, 0);
    EXPECT_EQ(CfgEnumsIndexOf(info, c.next), at + 1);
  }
  const ConfigEnumInfo& hero = CfgEnumsInfo("HeroAttrEnum");
  // Indexes count from 0, so in strict value order the member with value 21 would sit at index 20.
  // It sits at 21 because the member with value 22 comes before it.
  EXPECT_EQ(CfgEnumsIndexOf(hero, "ADDamRedRate"), 21);
  const ConfigEnumInfo& function = CfgEnumsInfo("FunctionEnum");
  // Guards the two accesses below, since an empty table has neither a first nor a last member.
  ASSERT_GT(function.count, 0);
  EXPECT_STREQ(function.members[0].name, "F_Home");
  EXPECT_STREQ(function.members[function.count - 1].name, "F_Empty");
}

// Guards against members slipping into numbers that are meant to stay free, both between used
// values and just outside a range, such as -2 and 2 around LvLimitEnum.
TEST(ConfigEnumsTest, ValuesInGapsNameNoMember) {
  struct Case {
    const char* enumName;
    std::int32_t value;
  };
  // 0 is what a row that leaves out an enum field holds.
  const Case cases[] = {
      {"AchiveTypeEnum", 0},   {"FunctionEnum", 0},        {"TaskTargetEnum", 0},
      {"FunctionEnum", 1006},  {"FunctionEnum", 20004001}, {"ItemEffectEnum", 12},
      {"ItemEffectEnum", 15},  {"BuildingSubEnum", 16},    {"UnionShopTypeEnum", 2},
      {"MonsterDiffTypeEnum", 4}, {"LvLimitEnum", -2},     {"LvLimitEnum", 2},
      {"MailTypeEnum", 8},     {"RankListEnum", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enumName) + " " + std::to_string(c.value));
    EXPECT_FALSE(CfgEnumsHasValue(CfgEnumsInfo(c.enumName), c.value));
  }
}

// Count and range together show how dense an enum is. HeroAttrEnum has 47 members from 1 to 47, so
// with distinct values it has no gaps, while ItemEffectEnum has 110 members from 1 to 114 and
// leaves four numbers unused.
TEST(ConfigEnumsTest, SizesAndRangesOfTheLargeEnums) {
  struct Case {
    const char* enumName;
    std::int32_t count;
    std::int32_t min;
    std::int32_t max;
  };
  const Case cases[] = {
      {"FunctionEnum", 235, 1, 200041001}, {"HeroAttrEnum", 47, 1, 47},
      {"ItemEffectEnum", 110, 1, 114},     {"TaskTargetEnum", 123, 1, 9000},
      {"PlayerAttrEnum", 81, 1, 204},      {"RankListEnum", 66, 1, 73},
      {"RedPointTargetEnum", 93, 1, 15001103}, {"LvLimitEnum", 3, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enumName);
    const ConfigEnumInfo& info = CfgEnumsInfo(c.enumName);
    // This must be fatal: for an empty table minmax_element returns the end pointer, which may not
    // be read below.
    ASSERT_EQ(info.count, c.count);
    const auto [lo, hi] = std::minmax_element(info.members, info.members + info.count,
                                              [](const ConfigEnumMember& a, const ConfigEnumMember& b) {
                                                // The smallest and largest must be searched for by
                                                // value, since the first and last declared members
                                                // need not hold them.
                                                return a.value < b.value;
                                              });
    EXPECT_EQ(lo->value, c.min);
    EXPECT_EQ(hi->value, c.max);
  }
}

// Every member of the function and red-dot trees below 1000 is a root; any
// other member's parent, its value divided by 1000, is a member too.
TEST(ConfigEnumsTest, TreeEnumsHaveTheirParents) {
  for (const char* name : {"FunctionEnum", "RedPointTargetEnum"}) {
    const ConfigEnumInfo& info = CfgEnumsInfo(name);
    // Without this check an empty table would pass, because the loop below would have nothing to
    // test.
    ASSERT_GT(info.count, 0) << name;
    for (std::int32_t i = 0; i < info.count; ++i) {
      // For F_Kitchen_BaitAccelerate, 200041001 / 1000 would give 200041, while / 10000 gives
      // 20004, the value of F_Kitchen_Bait. For the others the integer division drops the index,
      // as in 102001001 / 1000 = 102001.
      const ConfigEnumMember& m = info.members[i];
      if (m.value < 1000) continue;
      // The one member built on times 10000.
      const std::int32_t parent =
          std::string_view(m.name) == "F_Kitchen_BaitAccelerate" ? m.value / 10000 : m.value / 1000;
      // Checking one level is enough for the whole path: the parent is itself a member, so its own
      // turn in the loop checks the level above it, down to a root.
      EXPECT_TRUE(CfgEnumsHasValue(info, parent)) << name << "::" << m.name;
    }
  }
}

// Each enum is a map key and a lookup by name: two members sharing a value
// or a name would make one of them unreachable.
TEST(ConfigEnumsTest, AllEnumsHaveDistinctMembersAndTheDeclaredTotals) {
  std::int32_t enums = 0, members = 0, enumsAtoL = 0, membersAtoL = 0;
  std::string previous;
  for (const ConfigEnumInfo* info : ConfigEnums()) {
    SCOPED_TRACE(info->name);
    const std::string name = info->name;
    // The first name is compared with an empty string and so passes. The comparison is strict, so
    // a repeated enum name fails as well as a misplaced one.
    EXPECT_LT(previous, name);  // byte order of the names
    previous = name;
    ++enums;
    members += info->count;
    // Splits the enums by first letter, with L in the first half, so that a wrong total can be
    // narrowed to one half of the alphabet.
    if (name[0] <= 'L') {
      ++enumsAtoL;
      membersAtoL += info->count;
    }
    EXPECT_GT(info->count, 0);
    // The sets are new for each enum, because different enums may share values and member names.
    // An insert reports false when the entry is already there, which is how a duplicate shows.
    std::set<std::int32_t> values;
    std::set<std::string_view> names;
    for (std::int32_t i = 0; i < info->count; ++i) {
      EXPECT_TRUE(values.insert(info->members[i].value).second) << info->members[i].name;
      EXPECT_TRUE(names.insert(info->members[i].name).second) << info->members[i].name;
    }
  }
  // Any added or removed enum or member changes these totals, so they have to be updated with it.
  // The halves must add up to the whole: 74 + 86 = 160 enums and 802 + 880 = 1682 members.
  EXPECT_EQ(enums, 160);
  EXPECT_EQ(members, 1682);
  EXPECT_EQ(enumsAtoL, 74);
  EXPECT_EQ(membersAtoL, 802);
  EXPECT_EQ(enums - enumsAtoL, 86);
  EXPECT_EQ(members - membersAtoL, 880);
}

}  // namespace
