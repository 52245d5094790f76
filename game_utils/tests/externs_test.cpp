// Map conversions: the rounding of world to map, block floors, keys and
// distances; travel times against a set server clock, including a path too
// long for 32-bit products; numeric child order (also three equal names)
// and copying.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/lang/array.h"
#include "game_utils/externs.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/wall_clock.h"
#include "protocol/gamepb/common_types.pb.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Int2 = Externs::Int2;

// Compares Externs results with exact values, mostly from tables of rows whose failure message
// names the input. The conversion tests are plain calls without setup. The travel-time tests use a
// fixture that pins the wall clock and sets a zero server offset, so the expected times can be
// written as sums on kExternsNow. The sorting and copying tests use a second fixture whose Runtime
// creates the objects; there the children's handles are taken before the call and compared with
// their sibling positions after it.
TEST(ExternsTest, WorldToMapMultipliesInSinglePrecisionAndRoundsHalvesToEven) {
  struct Row {
    float world;
    int32_t map;
  };
  // 1.2345f times 1000 is 1234.5 in single precision, a tie that goes to the even 1234; a double
  // product would be about 1234.50005 and give 1235. The other ties go 3.5 to 4 and -2.5 to -2.
  const Row rows[] = {{1.2345f, 1234}, {0.0035f, 4},   {-0.0025f, -2},
                      {1.5f, 1500},    {-3.0f, -3000}, {0.0f, 0}};
  for (const Row& r : rows) {
    // The height 7 must not reach the result, and the negated z shows that both axes round alike.
    EXPECT_EQ(Externs::ToInt2(Vector3{r.world, 7, -r.world}), (Int2{r.map, -r.map})) << r.world;
    EXPECT_EQ(Externs::ToInt2(r.world, 7, r.world), (Int2{r.map, r.map})) << r.world;
    EXPECT_EQ(Externs::ToVector2i(Vector3{r.world, 0, 0}).x, r.map) << r.world;
  }
  // A product of 1e15 is far outside int32, so the result stops at the nearest limit instead of
  // wrapping.
  EXPECT_EQ(Externs::ToInt2(Vector3{1e12f, 0, -1e12f}), (Int2{INT32_MAX, INT32_MIN}));
}

TEST(ExternsTest, TheThreeMapFormsCarryTheSameFields) {
  gamepb::Point p;
  p.set_x(-7);
  p.set_y(9);
  // -7 and 9 differ in sign and size, so swapped fields or a lost sign would show in each of these
  // forms.
  EXPECT_EQ(Externs::ToInt2(p), (Int2{-7, 9}));
  EXPECT_EQ(Externs::ToVector2i(p), (Platform::Engine::Vector2Int{-7, 9}));
  EXPECT_EQ(Externs::ToInt2(Platform::Engine::Vector2Int{-7, 9}), (Int2{-7, 9}));
  const gamepb::Point back = Externs::ToPoint(Int2{-7, 9});
  EXPECT_EQ(back.x(), -7);
  EXPECT_EQ(back.y(), 9);
  EXPECT_EQ(Externs::ToPoint(Platform::Engine::Vector2Int{3, 4}).y(), 4);
  // ToVector2 changes only the type: 1500 stays 1500, while ToVector3 and ToBigPos scale down to
  // world units.
  EXPECT_EQ(Externs::ToVector2(Int2{1500, -2}), (Platform::Engine::Vector2{1500, -2}));
  // XZ drops the height and X0Y puts 0 in its place, so going there and back loses the 2.
  EXPECT_EQ(Externs::XZ(Vector3{1, 2, 3}), (Platform::Engine::Vector2{1, 3}));
  EXPECT_EQ(Externs::X0Y(Platform::Engine::Vector2{1, 3}), (Vector3{1, 0, 3}));
}

TEST(ExternsTest, SmallBlocksFloorTowardMinusInfinity) {
  struct Row {
    int32_t map;
    int32_t block;
  };
  // A block is 3000 map units wide. Plain integer division would cut -1 / 3000 to 0 and merge the
  // blocks on both sides of zero; flooring gives -1, and -3001 already lies in block -2.
  for (const Row& r :
       {Row{2999, 0}, Row{3000, 1}, Row{-1, -1}, Row{-3000, -1}, Row{-3001, -2}, Row{0, 0}}) {
    EXPECT_EQ(Externs::ToSmallBlock(Int2{r.map, -r.map}).x, r.block) << r.map;
    EXPECT_EQ(Externs::ToSmallBlock(Platform::Engine::Vector2Int{0, r.map}).y, r.block) << r.map;
  }
  // World coordinates are scaled first: -0.5 becomes -500, in block -1, and 3.0 becomes 3000, the
  // first unit of block 1. The height 99 is ignored.
  EXPECT_EQ(Externs::ToSmallBlock(Vector3{-0.5f, 99, 3.0f}), (Int2{-1, 1}));
}

TEST(ExternsTest, MapToWorldDividesByAThousand) {
  // ToBigPos places the point at height 0.2, while ToVector3 leaves the height at 0; both scale x
  // and z the same way.
  EXPECT_EQ(Externs::ToBigPos(Int2{1500, -2500}), (Vector3{1.5f, 0.2f, -2.5f}));
  EXPECT_EQ(Externs::ToBigPos(1500.0f, -2500.0f), (Vector3{1.5f, 0.2f, -2.5f}));
  EXPECT_EQ(Externs::ToVector3(Int2{1500, -2500}), (Vector3{1.5f, 0, -2.5f}));
  EXPECT_EQ(Externs::ToVector3(Platform::Engine::Vector2Int{1500, -2500}),
            (Vector3{1.5f, 0, -2.5f}));
}

TEST(ExternsTest, PointKeyAndSquaredDistance) {
  // The three keys agree with x + y × 2^32, x keeping its sign: (1, 1) gives 4294967296 + 1. A
  // zero-extended x would turn (-1, 0) into 4294967295.
  EXPECT_EQ(Externs::PointKey(Int2{-1, 0}), -1);
  EXPECT_EQ(Externs::PointKey(Int2{1, 1}), 4294967297);
  EXPECT_EQ(Externs::PointKey(Int2{0, -1}), -4294967296);
  // 3000² + 4000² = 25,000,000; no root is taken, so limits compared with it must be squared too.
  EXPECT_EQ(Externs::DistanceSQ(Int2{0, 0}, Int2{3000, -4000}), 25000000.0);
}

// The server clock pinned at 10,000,000 ms.
constexpr int64_t kExternsNow = 10000000;

// Makes the server time equal kExternsNow: the wall clock is fixed and the offset to it is zero.
class ExternsPathTimeTest : public ::testing::Test {
 protected:
  ExternsPathTimeTest() {
    Platform::Engine::WallClock::SetFixed(kExternsNow);
    TimeHelper::SetServerTimeOffset(0);
  }
  ~ExternsPathTimeTest() override {
    // Both clocks are static state that outlives the fixture; left set, later tests in the same
    // program would run on the pinned time.
    TimeHelper::ClearServerTime();
    Platform::Engine::WallClock::UseReal();
  }
};

TEST_F(ExternsPathTimeTest, StartsBackByTheDistanceAndEndsAfterTheLength) {
  using T = Externs::PathTime;
  const std::vector<Int2> path = {{0, 0}, {3000, 4000}};
  // The speed is first cut to a multiple of ten, 1234 to 1230; uncut, the length of 5000 would
  // take 4051 ms.
  EXPECT_EQ(Externs::GetPathTime(path, 1234, 0),
            (T{kExternsNow, kExternsNow + 4065}));  // 5000 × 1000 ÷ 1230
  // 2460 units already covered at 1230 put the start 2460 × 1000 ÷ 1230 = 2000 ms back, and the
  // end is counted from that start, not from now.
  EXPECT_EQ(Externs::GetPathTime(path, 1230, 2460),
            (T{kExternsNow - 2000, kExternsNow - 2000 + 4065}));
  // Legs are truncated one by one: 1.41 + 1.41 counts 2.
  EXPECT_EQ(Externs::GetPathTime(std::vector<Int2>{{0, 0}, {1, 1}, {2, 2}}, 1000, 0),
            (T{kExternsNow, kExternsNow + 2}));
  // A speed below 10 rounds to 0: both at the server time.
  EXPECT_EQ(Externs::GetPathTime(path, 9, 100), (T{kExternsNow, kExternsNow}));
  // A single point or a path of zero length yields {0, 0}, unlike the speed that rounds to 0,
  // which yields the server time twice.
  EXPECT_EQ(Externs::GetPathTime(std::vector<Int2>{{5, 5}}, 1234, 0), (T{0, 0}));
  EXPECT_EQ(Externs::GetPathTime(std::vector<Int2>{{0, 0}, {0, 0}}, 1234, 0), (T{0, 0}));
}

TEST_F(ExternsPathTimeTest, ProtocolPathsGiveTheSameTimes) {
  google::protobuf::RepeatedPtrField<gamepb::Point> path;
  // The first point's y is left unset, which protobuf reads as 0, so the path equals the Int2 one
  // above.
  path.Add()->set_x(0);
  gamepb::Point* b = path.Add();
  b->set_x(3000);
  b->set_y(4000);
  EXPECT_EQ(Externs::GetPathTime(path, 1234, 0),
            (Externs::PathTime{kExternsNow, kExternsNow + 4065}));
}

TEST_F(ExternsPathTimeTest, LongPathsComputeIn64Bits) {
  // 4,000,000 units and a distance of 3,000,000: × 1000 is past the 32-bit
  // range, where 32-bit products would wrap.
  const std::vector<Int2> path = {{-2000000, 0}, {2000000, 0}};
  // At speed 1000 a unit takes one millisecond, so the start moves back by 3,000,000 and the end
  // lies 4,000,000 after it.
  EXPECT_EQ(Externs::GetPathTime(path, 1000, 3000000),
            (Externs::PathTime{kExternsNow - 3000000, kExternsNow - 3000000 + 4000000}));
}

class ExternsEngineTest : public ::testing::Test {
 protected:
  Handle<SceneObject> ParentWith(const std::vector<std::string>& names) {
    Handle<SceneObject> parent = mRuntime.CreateObject("Parent");
    // Children are created in list order, so a child's first sibling index is its index in names.
    for (const std::string& name : names) mRuntime.CreateObject(name, &parent->GetTransform());
    return parent;
  }
  // The original child indexes in sibling order.
  static std::vector<int32_t> Order(const std::vector<Handle<Transform>>& kids) {
    // Inverts the mapping: slot s receives the creation index of the child now at s. It needs kids
    // to hold the parent's complete set of children, so that each sibling index fits the vector
    // and fills one slot.
    std::vector<int32_t> order(kids.size());
    for (size_t i = 0; i < kids.size(); ++i)
      order[static_cast<size_t>(kids[i]->GetSiblingIndex())] = static_cast<int32_t>(i);
    return order;
  }
  static std::vector<Handle<Transform>> Kids(const Handle<SceneObject>& parent) {
    std::vector<Handle<Transform>> kids;
    for (int32_t i = 0; i < parent->GetTransform().ChildCount(); ++i)
      kids.push_back(parent->GetTransform().GetChild(i));
    return kids;
  }

  Platform::Engine::Runtime mRuntime;
};

TEST_F(ExternsEngineTest, SortPutsTheLargestNumberFirstAndCountsRepeatsUp) {
  struct Row {
    std::vector<std::string> names;
    std::vector<int32_t> order;  // original child indexes, new order
  };
  // Larger numbers come first, and a number already taken counts up until free. In the first row
  // the second "3" becomes 4, giving 10, 4, 3, and "x" counts as 0. In the last row "9a" and "+-9"
  // are no numbers either: 0 and, counted up, 1, so they stand between 7 and -1.
  const Row rows[] = {
      {{"3", "10", "x", "3"}, {1, 3, 0, 2}},
      {{"3", "3", "4"}, {2, 1, 0}},  // 3, 4, then 4 taken twice: 5
      {{"3", "3", "3"}, {2, 1, 0}},
      {{" 7", "+8", "-1", "9a", "+-9"}, {1, 0, 4, 3, 2}},
  };
  for (const Row& r : rows) {
    Handle<SceneObject> parent = ParentWith(r.names);
    // The handles must be collected before Sort, while index and creation order still agree.
    const std::vector<Handle<Transform>> kids = Kids(parent);
    Externs::Sort(&parent->GetTransform());
    EXPECT_EQ(Order(kids), r.order) << r.names[0] << "," << r.names[1];
  }
}

TEST_F(ExternsEngineTest, SortWithoutATransformLogsTheError) {
  // The capture has to exist before the call, since the log entry is the only sign that a null
  // transform was refused.
  Platform::Engine::LogCapture capture;
  Externs::Sort(nullptr);
  const std::vector<Platform::Engine::LogEntry> entries = capture.Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, Platform::Engine::LogType::Error);
  EXPECT_EQ(entries[0].text, "Sort找不到父节点");
}

TEST_F(ExternsEngineTest, CopyKeepsTheNameIsActiveAndSitsUnderTheParent) {
  Handle<SceneObject> root = mRuntime.CreateObject("Root");
  Handle<SceneObject> other = mRuntime.CreateObject("Other");
  Handle<SceneObject> panel = mRuntime.CreateObject("Panel", &root->GetTransform());
  panel->GetTransform().SetLocalPosition({1, 2, 3});
  // The source is switched off so that an active copy proves Copy activates it rather than
  // inheriting the state.
  panel->SetActive(false);

  Handle<SceneObject> copy = Externs::Copy(*panel);
  EXPECT_EQ(copy->GetName(), "Panel");
  EXPECT_TRUE(copy->ActiveSelf());
  EXPECT_EQ(copy->GetTransform().GetParent().Get(), &root->GetTransform());
  EXPECT_NE(copy.Get(), panel.Get());

  other->GetTransform().SetLocalPosition({10, 0, 0});
  // With a parent given, the copy goes there instead of under the source's own parent. Keeping the
  // world position would have made the local one (-9, 2, 3).
  Handle<SceneObject> moved = Externs::Copy(*panel, &other->GetTransform());
  EXPECT_EQ(moved->GetTransform().GetParent().Get(), &other->GetTransform());
  EXPECT_EQ(moved->GetTransform().GetLocalPosition(), (Vector3{1, 2, 3}));  // local kept, not world
}

TEST(ExternsTest, RangeAppendAndFindIdx) {
  // A fixed seed makes the 200 draws the same on each run.
  std::mt19937 random(5);
  for (int i = 0; i < 200; ++i) {
    const int32_t v = Externs::Range(random, -3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
  // The upper bound is exclusive, yet an empty range returns its lower bound instead of failing.
  EXPECT_EQ(Externs::Range(random, 6, 6), 6);
  EXPECT_EQ(Externs::Range(random, INT32_MIN, INT32_MIN + 1), INT32_MIN);

  auto grown = Externs::Append<int32_t>(
      CommonLang::New<CommonLang::Array<int32_t>>(std::initializer_list<int32_t>{1, 2}), 9);
  ASSERT_EQ(grown->Length(), 3);
  EXPECT_EQ((*grown)[2], 9);
  // A null array counts as an empty one, so the result holds just the new element.
  EXPECT_EQ(Externs::Append<int32_t>(nullptr, 4)->Length(), 1);

  const std::vector<int32_t> values = {4, 7, 7};
  // Both 7s match; the first index wins, and -1 stands for no match.
  EXPECT_EQ(Externs::FindIdx(std::span<const int32_t>(values), [](int32_t v) { return v == 7; }),
            1);
  EXPECT_EQ(Externs::FindIdx(std::span<const int32_t>(values), [](int32_t v) { return v == 0; }),
            -1);
}

}  // namespace
