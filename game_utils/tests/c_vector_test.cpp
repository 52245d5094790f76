// The pooled vectors: planar distances and directions, the range test,
// equality across the three classes, the setters that keep fields, and
// the pools lending zeroed vectors.

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "base/lang/equality.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "game_utils/app_quit_state.h"
#include "game_utils/c_vector.h"
#include "platform/engine/placement.h"

namespace {

using CommonLang::New;
using EngineVector3 = Platform::Engine::Vector3;

// One computed number and the number it must equal. got is worked out while the table is built, so
// all calls are done before the first comparison.
struct CVectorFloatRow {
  const char* name;
  float got;
  float want;
};

// Compares exactly, without a tolerance, so the rows need results that float can hold or that
// match the float constant bit for bit. A failing row is reported by name and the rest are still
// checked.
void ExpectCVectorRows(const std::vector<CVectorFloatRow>& rows) {
  for (const CVectorFloatRow& row : rows) EXPECT_EQ(row.got, row.want) << row.name;
}

// Nearly every row is a 3-4-5 triangle in x and y, so the square root is exact. The z values are
// there to spoil the result if they were used: from a to b they differ by 12, and a distance in
// space would be 13 instead of 5. The instance call on (100, 100) gives 5 as well, because it
// measures between its two arguments and ignores the vector it is called on.
TEST(CVectorTest, DistancesUseTheMapPlaneOnly) {
  const CVector2 v2(0, 0);
  const CVector3 a(0, 0, 5), b(3, 4, -7);
  const CVector4 v4(0, 0, 1, 1);
  ExpectCVectorRows({
      {"CVector3 to CVector3, z differs", a.Distance(b), 5},
      {"CVector3 to CVector2", b.Distance(CVector2(0, 0)), 5},
      {"CVector3 to engine vector", a.Distance(EngineVector3{3, 4, 100}), 5},
      {"CVector3 to point", a.Distance(-3, -4), 5},
      {"CVector2 to CVector3", v2.Distance(b), 5},
      {"CVector2 to CVector2", v2.Distance(CVector2(-3, 4)), 5},
      {"CVector2 to engine vector", v2.Distance(EngineVector3{3, -4, 2}), 5},
      {"CVector2 two given points", CVector2::Distance(1, 1, 4, 5), 5},
      {"CVector2 two points, instance call", CVector2(100, 100).Distance(1, 1, 4, 5), 5},
      {"CVector3::GetDistance", CVector3::GetDistance(1, 1, 4, 5), 5},
      {"CVector4 to CVector4, z and w differ", v4.Distance(CVector4(3, 4, 8, 9)), 5},
      {"CVector4 to CVector3", v4.Distance(b), 5},
      {"CVector4 to CVector2", v4.Distance(CVector2(3, 4)), 5},
      {"CVector4 to engine vector", v4.Distance(EngineVector3{3, 4, 0}), 5},
      {"CVector4 to point", v4.Distance(3, 4), 5},
      {"same place", b.Distance(CVector3(3, 4, 0)), 0},
  });
}

// Angles are in radians, measured from the x axis. Direction takes this minus the other: from (1,
// 0) to the origin is (-1, 0), so pi. DirectionTo takes the other minus this, which is (1, 0), so
// 0. For a point above, the same two give -pi / 2 and pi / 2.
TEST(CVectorTest, DirectionPointsFromTheOtherAndDirectionToTowardsIt) {
  // The float form is needed because the rows are compared exactly, in float.
  constexpr float kPi = std::numbers::pi_v<float>;
  const CVector2 origin(0, 0);
  // The nonzero z here and w below must not change an angle.
  const CVector3 o3(0, 0, 9);
  const CVector4 o4(0, 0, 9, 9);
  ExpectCVectorRows({
      {"CVector2 from (1, 0)", origin.Direction(1, 0), kPi},
      {"CVector2 to (1, 0)", origin.DirectionTo(1, 0), 0},
      {"CVector2 from CVector2 above", origin.Direction(CVector2(0, 1)), -kPi / 2},
      {"CVector2 to CVector3 above", origin.DirectionTo(CVector3(0, 1, -3)), kPi / 2},
      {"CVector2 from engine vector", origin.Direction(EngineVector3{1, 0, 5}), kPi},
      {"CVector3 from CVector3", o3.Direction(CVector3(1, 0, 0)), kPi},
      {"CVector3 to CVector2", o3.DirectionTo(CVector2(1, 0)), 0},
      {"CVector3 to engine vector", o3.DirectionTo(EngineVector3{0, -1, 0}), -kPi / 2},
      {"CVector4 from CVector4", o4.Direction(CVector4(1, 0, 0, 0)), kPi},
      {"CVector4 to CVector4", o4.DirectionTo(CVector4(1, 0, 0, 0)), 0},
      {"CVector4 from CVector3", o4.Direction(CVector3(0, 1, 0)), -kPi / 2},
      {"CVector4 to point", o4.DirectionTo(0, 1), kPi / 2},
  });
}

// A point is inside when its distance from the centre is less than halfW in x and less than halfH
// in y, both strictly. Around (10, -5) with 2 and 3, the point (11.5, -7.5) is 1.5 and 2.5 away
// and inside, while (12, -5) is exactly 2 away and outside.
TEST(CVectorTest, IsInRangeLeavesTheBorderOutside) {
  // cx and cy are the centre, x and y the point tested; halfW and halfH reach from the centre to
  // the border, so the full range is twice as wide and high.
  struct RangeCase {
    float cx, cy, x, y, halfW, halfH;
    bool inside;
  };
  const RangeCase cases[] = {
      {0, 0, 1, 0, 1, 1, false},        {0, 0, 0.5f, -0.5f, 1, 1, true},
      {0, 0, -1, 0, 1, 1, false},       {0, 0, 0, 1, 1, 1, false},
      {0, 0, 0, -1, 1, 1, false},       {0, 0, 0.99f, 0.99f, 1, 1, true},
      {10, -5, 11.5f, -7.5f, 2, 3, true}, {10, -5, 12, -5, 2, 3, false},
      {10, -5, 10, -8, 2, 3, false},    {10, -5, 0, 0, 2, 3, false},
  };
  for (const RangeCase& c : cases) {
    const std::string row = "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ") around (" +
                            std::to_string(c.cx) + ", " + std::to_string(c.cy) + ")";
    EXPECT_EQ(CVector2(c.cx, c.cy).IsInRange(c.x, c.y, c.halfW, c.halfH), c.inside) << row;
    // Runs the same table with a z of 50, which must make no difference.
    EXPECT_EQ(CVector3(c.cx, c.cy, 50).IsInRange(c.x, c.y, c.halfW, c.halfH), c.inside) << row;
  }
}

// The answer depends on the class of the receiver and on the form of the argument. CVector2
// accepts a CVector3 object and compares x and y, but CVector3 refuses a CVector2 object, so
// Equals is not symmetric across classes. CVector4 with a CVector3 reference compares x, y and z,
// yet the same vector passed as a pointer is refused.
TEST(CVectorTest, EqualsComparesTheFieldsEachFormNames) {
  // The three vectors agree in each field they share, so a false between them comes from the class
  // and not from a number.
  const auto v2 = New<CVector2>(1, 2);
  const auto v3 = New<CVector3>(1, 2, 9);
  const auto v4 = New<CVector4>(1, 2, 9, 4);
  // Calls through the base type must reach the override of CVector2 and give the same answer as a
  // direct call.
  const CommonLang::Object& asObject = *v2;
  struct EqualsRow {
    const char* name;
    bool got, want;
  };
  const EqualsRow rows[] = {
      {"CVector3 (3, 4, -7) with numbers (3, 4)", CVector3(3, 4, -7).Equals(3, 4), true},
      {"CVector3 (3, 4, -7) with numbers (3, 4, -7)", CVector3(3, 4, -7).Equals(3, 4, -7), true},
      {"CVector3 (3, 4, -7) with numbers (3, 4, 7)", CVector3(3, 4, -7).Equals(3, 4, 7), false},
      {"CVector3 (0, 0, 5) with (3, 4, -7)", CVector3(0, 0, 5).Equals(CVector3(3, 4, -7)), false},
      {"CVector2 with CVector3 object", v2->Equals(v3.get()), true},
      {"CVector2 with CVector3", v2->Equals(*v3), true},
      {"CVector2 with CVector2 object", v2->Equals(New<CVector2>(1, 2).get()), true},
      {"CVector2 with CVector4 object", v2->Equals(v4.get()), false},
      {"CVector2 with absent object", v2->Equals(nullptr), false},
      {"CVector2 with engine vector", v2->Equals(EngineVector3{1, 2, 7}), true},
      {"CVector2 with engine 2D vector as floats", v2->Equals(1, 2), true},
      {"CVector2 with CVector2 (1, 3)", v2->Equals(CVector2(1, 3)), false},
      {"CVector2 through the base object", asObject.Equals(*v3), true},
      {"CVector3 with CVector2 object", v3->Equals(v2.get()), false},
      {"CVector3 with CVector3 object", v3->Equals(New<CVector3>(1, 2, 9).get()), true},
      {"CVector3 with CVector4 object", v3->Equals(v4.get()), false},
      {"CVector4 with CVector3 (x, y, z)", v4->Equals(*v3), true},
      {"CVector4 with CVector3 object", v4->Equals(v3.get()), false},
      {"CVector4 with CVector4 object", v4->Equals(New<CVector4>(1, 2, 9, 4).get()), true},
      {"CVector4 with CVector4, w differs", v4->Equals(CVector4(1, 2, 9, 5)), false},
      {"CVector4 with absent object", v4->Equals(nullptr), false},
      {"-0 equals 0", CVector2(-0.0f, 0).Equals(CVector2(0, 0)), true},
  };
  for (const EqualsRow& row : rows) EXPECT_EQ(row.got, row.want) << row.name;
}

// Exclusive or ignores the order of the fields, so (1, 2) and (2, 1) share a hash, and two equal
// fields cancel out: (1, 1) gives 0. Equal vectors have equal hashes, but the reverse does not
// hold.
TEST(CVectorTest, HashCodeIsTheExclusiveOrOfEveryFieldsHash) {
  const CommonLang::EqualityComparer<float> h;
  EXPECT_EQ(CVector2(1.5f, -2).GetHashCode(), h.GetHashCode(1.5f) ^ h.GetHashCode(-2.0f));
  EXPECT_EQ(CVector3(1, 2, 3).GetHashCode(), h.GetHashCode(1.0f) ^ h.GetHashCode(2.0f) ^ h.GetHashCode(3.0f));
  EXPECT_EQ(CVector4(1, 2, 3, 4).GetHashCode(),
            h.GetHashCode(1.0f) ^ h.GetHashCode(2.0f) ^ h.GetHashCode(3.0f) ^ h.GetHashCode(4.0f));
  EXPECT_NE(CVector3(1, 2, 3).GetHashCode(), CVector3(1, 2, 4).GetHashCode());  // z takes part
  // The two zeros count as equal in Equals, so their hashes must agree too, or a hashed lookup
  // could miss an equal vector.
  EXPECT_EQ(CVector2(-0.0f, 0).GetHashCode(), CVector2(0, 0).GetHashCode());
}

// The checks on v4 form one chain, each starting from the fields the previous call left. Inserting
// or moving a call changes the numbers expected after it.
TEST(CVectorTest, SettersCopyTheNamedFieldsAndKeepTheRest) {
  CVector4 v4(1, 2, 3, 4);
  // Writes x and y; the 3 and 4 from the constructor remain. The forms with three numbers or a
  // CVector3 reach z as well and still leave w at 4.
  v4.Set(5, 6);
  EXPECT_TRUE(v4.Equals(CVector4(5, 6, 3, 4)));
  v4.Set(7, 8, 9);
  EXPECT_TRUE(v4.Equals(CVector4(7, 8, 9, 4)));
  v4.Set(CVector3(1, 1, 1));
  EXPECT_TRUE(v4.Equals(CVector4(1, 1, 1, 4)));
  v4.Set(CVector2(2, 2));
  EXPECT_TRUE(v4.Equals(CVector4(2, 2, 1, 4)));
  v4.Set(EngineVector3{3, 3, 3});
  EXPECT_TRUE(v4.Equals(CVector4(3, 3, 3, 4)));
  v4.Set(CVector4(0, 1, 2, 3));
  EXPECT_TRUE(v4.Equals(CVector4(0, 1, 2, 3)));
  // The three forms add up on (0, 1, 2, 3): x and y grow by 3, z by 2 and w by 1, which gives (3,
  // 4, 4, 4).
  v4.Add(1, 1);
  v4.Add(1, 1, 1);
  v4.Add(1, 1, 1, 1);
  EXPECT_TRUE(v4.Equals(CVector4(3, 4, 4, 4)));
  // Constructors given fewer than four values fill the remaining fields with 0, unlike Set, which
  // keeps what was there.
  EXPECT_TRUE(CVector4(EngineVector3{1, 2, 3}).Equals(CVector4(1, 2, 3, 0)));
  EXPECT_TRUE(CVector4(1, 2, 3).Equals(CVector4(1, 2, 3, 0)));
  EXPECT_TRUE(CVector4(1, 2).Equals(CVector4(1, 2, 0, 0)));

  // The 9 is a marker: CVector2 has no z, so copying it must leave this field alone. The copy from
  // CVector4 then overwrites it with 6 and drops w.
  CVector3 v3(0, 0, 9);
  CVector2(1, 2).CopyTo(v3);
  EXPECT_TRUE(v3.Equals(1, 2, 9));
  CVector4(4, 5, 6, 7).CopyTo(v3);
  EXPECT_TRUE(v3.Equals(4, 5, 6));
  CVector2 v2;
  CVector4(4, 5, 6, 7).CopyTo(v2);
  EXPECT_TRUE(v2.Equals(4, 5));
  v2.Set(CVector3(8, 9, 10));
  EXPECT_TRUE(v2.Equals(8, 9));
  v2.Set(EngineVector3{1, 3, 5});
  EXPECT_TRUE(v2.Equals(1, 3));
  CVector4 into(0, 0, 0, 0);
  CVector4(1, 2, 3, 4).CopyTo(into);
  EXPECT_TRUE(into.Equals(CVector4(1, 2, 3, 4)));
  v3.Set(EngineVector3{7, 8, 9});
  CVector3 copy;
  v3.CopyTo(copy);
  EXPECT_TRUE(copy.Equals(7, 8, 9));
  EXPECT_TRUE(CVector3(EngineVector3{1, 2, 3}).Equals(1, 2, 3));

  // A conversion to a wider type fills in 0 and one to a narrower type drops the last fields.
  // ToColor passes x, y, z and w through in that order and unscaled.
  EXPECT_EQ(CVector2(1, 2).ToVector3(), (EngineVector3{1, 2, 0}));
  EXPECT_EQ(CVector3(1, 2, 3).ToVector3(), (EngineVector3{1, 2, 3}));
  EXPECT_EQ(CVector4(1, 2, 3, 4).ToVector3(), (EngineVector3{1, 2, 3}));
  EXPECT_EQ(CVector4(1, 2, 3, 4).ToVector2(), (std::array<float, 2>{1, 2}));
  EXPECT_EQ(CVector4(1, 2, 3, 4).ToVector4(), (std::array<float, 4>{1, 2, 3, 4}));
  EXPECT_EQ(CVector4(0.25f, 0.5f, 0.75f, 1).ToColor(), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1}));
  v4.Clear();
  EXPECT_TRUE(v4.Equals(CVector4()));
}

// The pools are process-wide: every test starts them empty.
class CVectorPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearCVectorPools(); }
  void TearDown() override {
    // One test raises this flag. TearDown also runs after a failed check, so the flag cannot stay
    // up and make the pools of later tests refuse vectors.
    GameUtils::AppQuitState::Flag = false;
    ClearCVectorPools();
  }
  static void ClearCVectorPools() {
    CVector2::pool().Clear();
    CVector3::pool().Clear();
    CVector4::pool().Clear();
  }
};

TEST_F(CVectorPoolTest, AVectorPutBackIsLentAgainReadingZero) {
  // The pool is empty here, so this vector is newly made, and the Get after Put can return the
  // same object only by way of the pool.
  const auto v3 = CVector3::Get();
  v3->Set(1, 2, 3);
  CVector3::Put(v3);
  // Read through the kept reference before anything is lent again, which shows that the zeroing
  // happens in Put and not in the next Get.
  EXPECT_TRUE(v3->Equals(0, 0, 0));
  EXPECT_EQ(CVector3::Get(), v3);

  const auto v2 = CVector2::Get();
  v2->Set(4, 5);
  CVector2::Put(v2);
  EXPECT_EQ(CVector2::Get(), v2);
  EXPECT_TRUE(v2->Equals(0, 0));

  const auto v4 = CVector4::Get();
  v4->Set(1, 2, 3, 4);
  CVector4::Put(v4);
  EXPECT_EQ(CVector4::Get(), v4);
  EXPECT_TRUE(v4->Equals(CVector4()));
  // Get removes a vector from the idle ones, so after one Put and two Gets for each class nothing
  // is left.
  EXPECT_EQ(CVector3::pool().IdleCount() + CVector2::pool().IdleCount() + CVector4::pool().IdleCount(), 0);
}

TEST_F(CVectorPoolTest, EachClassHasItsOwnPool) {
  // The pool also takes a vector that was created outside it.
  CVector3::Put(New<CVector3>(1, 1, 1));
  EXPECT_EQ(CVector3::pool().IdleCount(), 1);
  EXPECT_EQ(CVector2::pool().IdleCount(), 0);
  EXPECT_EQ(CVector4::pool().IdleCount(), 0);
  EXPECT_TRUE(CVector2::Get()->Equals(0, 0));  // made new
  EXPECT_EQ(CVector3::pool().IdleCount(), 1);
}

// Calls the handlers directly first, then the cases in which Put leaves the idle count as it was:
// null, a vector that is already idle, and any vector while the application is quitting.
TEST_F(CVectorPoolTest, HandlersAndRefusedGiveBacks) {
  EXPECT_TRUE(CVector3::Create()->Equals(0, 0, 0));
  EXPECT_TRUE(CVector3::IsValid(New<CVector3>()));
  EXPECT_FALSE(CVector3::IsValid(nullptr));
  const auto v = New<CVector2>(3, 3);
  CVector2::Reset(v);
  EXPECT_TRUE(v->Equals(0, 0));
  CVector2::Destroy(v);

  CVector2::Put(nullptr);
  EXPECT_EQ(CVector2::pool().IdleCount(), 0);
  CVector2::Put(v);
  // If this were accepted, two later Gets would lend the same object to two users at once.
  CVector2::Put(v);  // idle already: refused
  EXPECT_EQ(CVector2::pool().IdleCount(), 1);

  GameUtils::AppQuitState::Flag = true;
  const auto late = New<CVector2>(5, 5);
  CVector2::Put(late);  // quitting: not taken back, not reset
  EXPECT_EQ(CVector2::pool().IdleCount(), 1);
  // Keeping 5, 5 shows that the quit check comes before the reset.
  EXPECT_TRUE(late->Equals(5, 5));
}

TEST_F(CVectorPoolTest, ArithmeticResultsComeFromThePool) {
  // Placed in the pool so that the sum has an idle vector to use. Its nines are zeroed by Put and
  // then overwritten by the result.
  const auto spare = New<CVector3>(9, 9, 9);
  CVector3::Put(spare);
  const CVector3 a(1, 2, 3), b(10, 20, 30);
  const auto sum = CVector3::AddCVector3(a, b);
  EXPECT_EQ(sum, spare);  // the idle vector, not a new one
  EXPECT_TRUE(sum->Equals(11, 22, 33));
  // The sum took the one idle vector, so this result and the product are newly made. The sign
  // shows the order: a minus b, 1 - 10 = -9.
  const auto difference = CVector3::MinusCVector3(a, b);
  EXPECT_TRUE(difference->Equals(-9, -18, -27));
  const auto product = CVector3::RideCVector3(a, 2.5f);
  EXPECT_TRUE(product->Equals(2.5f, 5, 7.5f));
  // Whoever asked for a result gives it back. The sum is still held, so two vectors are idle and
  // not three.
  CVector3::Put(difference);
  CVector3::Put(product);
  EXPECT_EQ(CVector3::pool().IdleCount(), 2);
}

TEST(CVectorListTest, ListToArrayKeepsOrderAndAbsence) {
  // No list gives no array, while the empty list below gives an array of length 0; callers can
  // tell the two apart.
  EXPECT_EQ(CVector3::CVector3ListToVector3Array(nullptr), nullptr);
  const auto list = CVector3::CreateCVector3List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 0);
  const auto empty = CVector3::CVector3ListToVector3Array(list);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Length(), 0);

  list->Add(New<CVector3>(1, 2, 3));
  list->Add(New<CVector3>(4, 5, 6));
  const auto array = CVector3::CVector3ListToVector3Array(list);
  ASSERT_EQ(array->Length(), 2);
  EXPECT_EQ((*array)[0], (EngineVector3{1, 2, 3}));
  EXPECT_EQ((*array)[1], (EngineVector3{4, 5, 6}));

  list->Add(nullptr);
  // An absent element stops the whole conversion; it is neither skipped nor turned into a zero
  // vector.
  EXPECT_THROW(CVector3::CVector3ListToVector3Array(list), CommonLang::ArgumentNullException);
}

TEST(CVectorListTest, ScriptPropertiesReadAndWriteTheFields) {
  CVector4 v;
  v.SetX(1);
  v.SetY(2);
  v.SetZ(3);
  v.SetW(4);
  EXPECT_EQ(v.X() + v.Y() + v.Z() + v.W(), 10);
  // The sum of 10 would hide two swapped fields, so the vector is also compared field by field.
  EXPECT_TRUE(v.Equals(CVector4(1, 2, 3, 4)));
  CVector3 v3;
  v3.SetZ(5);
  EXPECT_EQ(v3.Z(), 5);
  // The property and the public field are the same storage, so a write through one is seen through
  // the other.
  EXPECT_EQ(v3.z, 5);
}

}  // namespace
