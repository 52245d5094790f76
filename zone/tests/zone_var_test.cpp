/*
 * Checks ZoneVar's stored form in two ways, against golden bytes and by writing one object and
 * reading the bytes into another. Reading must replace whatever value the target already held.
 */
#include "zone/data/zone_var.h"

#include <gtest/gtest.h>

#include "zone/tests/scene_test_util.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::Dyn;
using testing::BytesOf;
using testing::ReadInto;
using testing::SceneGolden;

TEST(ZoneVarTest, NoValueIsTheNullBlock) {
  ZoneVar var;
  var.Key = "hp";
  var.SyncToClient = true;
  EXPECT_EQ(BytesOf(var), SceneGolden("zone_var_no_value"));

  ZoneVar read;
  // The preset 3 shows that reading the null block clears an old value instead of leaving it in
  // place.
  read.Value = Dyn(int32_t{3});
  EXPECT_EQ(ReadInto(read, SceneGolden("zone_var_no_value")), 0);
  EXPECT_EQ(read.Key, "hp");
  EXPECT_TRUE(read.SyncToClient);
  EXPECT_TRUE(read.Value.IsNull());
  EXPECT_EQ(read.ToString(), "环境变量[hp]");
}

TEST(ZoneVarTest, EmptyBlockReadsAsNoValue) {
  ZoneVar read;
  read.Value = Dyn(Str("x"));
  EXPECT_EQ(ReadInto(read, SceneGolden("zone_var_empty_block")), 0);
  EXPECT_EQ(read.Key, "");
  EXPECT_TRUE(read.Value.IsNull());
}

TEST(ZoneVarTest, ValuesRoundTripThroughTheirXmlText) {
  // One value each of integer, non-ASCII text, boolean and float; 2.5 is exact in binary, so plain
  // equality is enough.
  const Dyn values[] = {Dyn(int32_t{-12}), Dyn(Str("北门")), Dyn(true), Dyn(2.5f)};
  for (const Dyn& value : values) {
    ZoneVar var;
    var.Key = "k";
    var.Value = value;
    ZoneVar read;
    EXPECT_EQ(ReadInto(read, BytesOf(var)), 0);
    EXPECT_TRUE(read.Value.Equals(value)) << value.ToString();
    EXPECT_EQ(read.ValueDesc(), nullptr);
    EXPECT_EQ(read.BaseDesc(), nullptr);  // plain values belong to no value family
    EXPECT_EQ(read.ToString(), "环境变量[k]");
  }
}

}  // namespace
}  // namespace CommonAI::Zone
