/*
 * Checks how config records compare and hash by value: Equals goes through the fields, GetHashCode
 * adds up their hashes, and the two must agree so that equal records hash alike. The cases cover
 * null and empty texts, signed zeros and NaN, 64-bit halves and overflow of the sum. Containers do
 * not use this value equality for references to records; they compare the objects' identity. The
 * last test covers the comparer that lets hash maps use enums, integers and texts as keys.
 */
#include "config/config_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "base/containers/hash_map.h"
#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "config/enum_comparer.h"

namespace {

// Num, Pro and Weight are the same in each record, so two records from here can differ only in the
// ID and the text.
IdNumStruct RecordsIdNum(int32_t id, CommonLang::Str str) {
  IdNumStruct r;
  r.ID = id;
  r.Num = 2;
  r.Str = std::move(str);
  r.Pro = 3;
  r.Weight = 4;
  return r;
}

// Numbers start at 0, flags at false and texts at null. The loaders rely on this for keys a row
// leaves out, such as an ID that reads as 0.
TEST(ConfigRecordsTest, StartWithNothingSet) {
  const IdNumStruct idNum;
  EXPECT_EQ(idNum.ID, 0);
  EXPECT_TRUE(idNum.Str.IsNull());
  const TaskParameterStruct task;
  EXPECT_EQ(task.TP_TaskNum, 0.0);
  EXPECT_EQ(static_cast<int32_t>(task.TP_TaskTarget), 0);
  const StageEventResTypeStruct res;
  EXPECT_FALSE(res.DubbleRes);
}

// Texts compare exactly: case counts, and null differs from empty. Each pair is compared in both
// directions, since Equals has to be symmetric.
TEST(ConfigRecordsTest, EqualsComparesEveryFieldExactly) {
  struct Case {
    const char* name;
    IdNumStruct a, b;
    bool equal;
  };
  const Case cases[] = {
      {"same fields", RecordsIdNum(1, "Gold"), RecordsIdNum(1, "Gold"), true},
      {"texts differing only in case", RecordsIdNum(1, "Gold"), RecordsIdNum(1, "gold"), false},
      {"an absent and an empty text", RecordsIdNum(1, nullptr), RecordsIdNum(1, ""), false},
      {"two absent texts", RecordsIdNum(1, nullptr), RecordsIdNum(1, nullptr), true},
      {"another id", RecordsIdNum(1, "Gold"), RecordsIdNum(2, "Gold"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Equals(c.b), c.equal);
    EXPECT_EQ(c.b.Equals(c.a), c.equal);
    // Hashes are compared only for equal records. Unequal ones may collide, so nothing is asked of
    // them.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
    }
  }
}

// The records agree until the last field is changed, so an Equals that stopped early would still
// call them equal.
TEST(ConfigRecordsTest, EqualsReadsTheLastFieldOfTheLongestRecord) {
  ConditionFinishTypeStruct a;
  a.ConditionFinishType_Condition = static_cast<TaskTargetEnum>(4);
  a.ConditionFinishType_Funciton = static_cast<FunctionEnum>(200041001);
  ConditionFinishTypeStruct b = a;
  EXPECT_TRUE(a.Equals(b));
  b.ConditionFinishType_DataSource = static_cast<TaskDataSourceEnum>(1);
  EXPECT_FALSE(a.Equals(b));
  EXPECT_FALSE(b.Equals(a));
}

// Doubles differ here from the C++ operator ==, under which NaN is unequal to itself. Equals
// treats two NaNs as equal, whatever their sign, and the hash folds both zeros and all NaNs so
// that it agrees.
TEST(ConfigRecordsTest, DoubleFieldEqualityAndHash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double a, b;
    bool equal, sameHash;
  };
  const Case cases[] = {
      {"0.0 and -0.0", 0.0, -0.0, true, true},
      {"NaN and NaN", nan, -nan, true, true},
      {"NaN hashes as positive infinity", nan, inf, false, true},
      {"1.5 and 2.5", 1.5, 2.5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskParameterStruct x, y;
    // The other fields are equal, so only TP_TaskNum decides the result.
    x.TP_Type = y.TP_Type = 7;
    x.TP_TaskNum = c.a;
    y.TP_TaskNum = c.b;
    EXPECT_EQ(x.Equals(y), c.equal);
    EXPECT_EQ(x.GetHashCode() == y.GetHashCode(), c.sameHash);
  }
  TaskParameterStruct zero;
  EXPECT_EQ(zero.GetHashCode(), 0);
  zero.TP_TaskNum = -0.0;
  EXPECT_EQ(zero.GetHashCode(), 0);
  zero.TP_TaskNum = nan;
  // Infinity has the high half 0x7FF00000 and the low half 0; their XOR is 0x7FF00000, and NaN is
  // given the same hash.
  EXPECT_EQ(zero.GetHashCode(), 0x7FF00000);
}

// A record's hash is the plain sum of its field hashes, cut to 32 bits.
TEST(ConfigRecordsTest, HashAddsFieldHashesWithWrapAround) {
  HeroAttrTypeStruct attr;
  attr.HAT_HeroAttr = static_cast<HeroAttrEnum>(5);
  attr.HAT_Num = (int64_t{1} << 32) | 2;
  attr.HAT_Per = 10;
  // The 64-bit field gives its low half XOR its high half, 2 ^ 1 = 3, so the sum is 5 + 3 + 10 =
  // 18.
  EXPECT_EQ(attr.GetHashCode(), 5 + (2 ^ 1) + 10);

  attr.HAT_Num = -1;  // both halves all ones: they cancel
  EXPECT_EQ(attr.GetHashCode(), 15);

  IdNumStruct wrap;
  wrap.ID = std::numeric_limits<int32_t>::max();
  wrap.Num = 1;
  // The largest int plus 1 wraps to the smallest. The null text adds 0, or the sum would be off.
  EXPECT_EQ(wrap.GetHashCode(), std::numeric_limits<int32_t>::min());

  StageEventResTypeStruct res;
  res.HeroID = 40;
  res.DubbleRes = true;
  // A true flag counts as 1, so 40 + 1 = 41.
  EXPECT_EQ(res.GetHashCode(), 41);

  UnionSinglePropStruct one;
  one.SinglePoint = -9;
  EXPECT_EQ(one.GetHashCode(), -9);
}

// Two records with equal contents are still two elements to a container. If references compared by
// value, changing a record's field could lose it inside a map.
TEST(ConfigRecordsTest, ContainersKeepComparingRecordsByIdentity) {
  auto a = std::make_shared<IdNumStruct>(RecordsIdNum(1, "x"));
  auto b = std::make_shared<IdNumStruct>(RecordsIdNum(1, "x"));
  ASSERT_TRUE(a->Equals(*b));
  const CommonLang::EqualityComparer<CommonLang::Ref<IdNumStruct>> identity;
  EXPECT_FALSE(identity.Equals(a, b));
  EXPECT_TRUE(identity.Equals(a, a));
}

// One comparer serves three kinds of key. Enums and integers hash to their own value, texts
// compare exactly. A null text may be compared, but asking for its hash throws, so it can't be a
// map key.
TEST(ConfigRecordsTest, EnumComparerAnswersKeysByValue) {
  const EnumComparer comparer;
  const auto q3 = static_cast<QualityEnum>(3);
  EXPECT_EQ(comparer.GetHashCode(q3), 3);
  EXPECT_EQ(comparer.GetHashCode(static_cast<QualityEnum>(-4)), -4);
  EXPECT_TRUE(comparer.Equals(q3, static_cast<QualityEnum>(3)));
  EXPECT_FALSE(comparer.Equals(q3, static_cast<QualityEnum>(4)));
  EXPECT_EQ(comparer.GetHashCode(-17), -17);
  EXPECT_TRUE(comparer.Equals(5, 5));

  const CommonLang::Str gold("Gold");
  EXPECT_TRUE(comparer.Equals(gold, CommonLang::Str("Gold")));
  EXPECT_FALSE(comparer.Equals(gold, CommonLang::Str("gold")));
  EXPECT_TRUE(comparer.Equals(CommonLang::Str(), CommonLang::Str()));
  EXPECT_FALSE(comparer.Equals(CommonLang::Str(), CommonLang::Str("")));
  // The two texts are built differently, so the hash has to come from the characters and not from
  // the storage.
  EXPECT_EQ(comparer.GetHashCode(gold), comparer.GetHashCode(CommonLang::Str(std::string("Gold"))));
  EXPECT_THROW(comparer.GetHashCode(CommonLang::Str()), CommonLang::ArgumentNullException);

  CommonLang::HashMap<QualityEnum, int32_t, EnumComparer> byQuality(comparer);
  byQuality.Add(q3, 30);
  byQuality.Add(static_cast<QualityEnum>(99), 990);  // a value that names no member is a key too
  int32_t value = 0;
  ASSERT_TRUE(byQuality.TryGetValue(static_cast<QualityEnum>(99), value));
  EXPECT_EQ(value, 990);
  EXPECT_FALSE(byQuality.ContainsKey(static_cast<QualityEnum>(4)));

  CommonLang::HashMap<CommonLang::Str, int32_t, EnumComparer> byText(comparer);
  byText.Add("Gold", 1);
  EXPECT_TRUE(byText.ContainsKey("Gold"));
  EXPECT_FALSE(byText.ContainsKey("GOLD"));
}

}  // namespace
