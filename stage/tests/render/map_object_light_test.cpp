// The pooled map light record: its fields, where it counts, the pool.

#include <gtest/gtest.h>

#include <memory>

#include "map_view/map_object_light.h"

namespace {

using Platform::Engine::Vector4;

// Checks the light record and the static pool that recycles it. Get hands out a record as a shared
// pointer, Set fills it, and Put resets it and queues it for a later Get. The pool is shared by
// the whole process, so the fixture resets it before and after each test; records left over would
// change the next test's counts and pointers.
class MapObjectLightTest : public ::testing::Test {
 protected:
  void SetUp() override { MapObjectLight::ResetForTests(); }
  void TearDown() override { MapObjectLight::ResetForTests(); }
};

TEST_F(MapObjectLightTest, UsageFlagsByValue) {
  struct Case {
    uint8_t used;
    bool normal;
    bool cloud;
  };
  for (const Case& c : {Case{0, false, false}, Case{MapObjectLight::Used_Normal, true, false},
                        Case{MapObjectLight::Used_Cloud, false, true}, Case{MapObjectLight::Used_All, true, true},
                        Case{4, false, false}}) {
    MapObjectLight light;
    light.Used = c.used;
    EXPECT_EQ(light.IsUsedNormal(), c.normal) << int{c.used};
    EXPECT_EQ(light.IsUsedCloud(), c.cloud) << int{c.used};
  }
}

TEST_F(MapObjectLightTest, SetFillsEverythingAndCopyTakesOnlyThePosition) {
  MapObjectLight light;
  light.Set(42, MapObjectLight::Used_Cloud, 1.5f, -2, 8, 3);
  EXPECT_EQ(light.LightID, 42);
  EXPECT_EQ(light.Used, MapObjectLight::Used_Cloud);
  EXPECT_EQ(light.mapPos, (Vector4{1.5f, -2, 8, 3}));

  MapObjectLight other;
  other.Set(7, MapObjectLight::Used_Normal, 9, 9, 9, 1);
  light.Copy(other);
  EXPECT_EQ(light.LightID, 42);
  EXPECT_EQ(light.Used, MapObjectLight::Used_Cloud);
  EXPECT_EQ(light.mapPos, other.mapPos);
}

TEST_F(MapObjectLightTest, PutResetsAndQueuesInOrderAndIgnoresNull) {
  MapObjectLight::Put(nullptr);
  EXPECT_EQ(MapObjectLight::PoolCount(), 0);

  std::shared_ptr<MapObjectLight> a = MapObjectLight::Get();
  std::shared_ptr<MapObjectLight> b = MapObjectLight::Get();
  EXPECT_NE(a, b);
  a->Set(1, MapObjectLight::Used_All, 1, 2, 3, 4);
  b->Set(2, MapObjectLight::Used_Normal, 5, 6, 7, 8);
  // The moves below give up both shared pointers, so plain addresses are kept to recognise the
  // records, which the pool keeps alive.
  MapObjectLight* first = a.get();
  MapObjectLight* second = b.get();
  MapObjectLight::Put(std::move(a));
  MapObjectLight::Put(std::move(b));
  EXPECT_EQ(MapObjectLight::PoolCount(), 2);

  const std::shared_ptr<MapObjectLight> again = MapObjectLight::Get();
  EXPECT_EQ(again.get(), first);  // first in, first out
  EXPECT_EQ(again->LightID, 0);
  EXPECT_EQ(again->Used, 0);
  EXPECT_EQ(again->mapPos, Vector4{});
  // The returned pointer is dropped at the end of this statement, and the count still falls to 0:
  // a record comes back to the pool only through Put.
  EXPECT_EQ(MapObjectLight::Get().get(), second);
  EXPECT_EQ(MapObjectLight::PoolCount(), 0);
}

}  // namespace
