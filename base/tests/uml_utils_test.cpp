// The balancer of UmlUtils: two objects of one class made alike in shape.

#include "base/binding/uml_utils.h"

#include <gtest/gtest.h>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/list.h"
#include "base/lang/md_array.h"

namespace UmlBalancerTest {

using namespace CommonLang;
using Balancer = UmlUtils::UmlBalancer;

// A small class with one number and one string, so a deep copy can be told from a shared reference
// and checked by value as well.
class Part : public Object {
  CL_REFLECT(Part)
  int32_t V = 0;
  Str Label;
};

// Gives the balancer one field of each shape it meets: a list, a flat array, a two-dimensional
// array, a plain object, a map, a nested object and a bare number. Inner has the class's own type,
// which lets the tests build both nesting and cycles.
class Body : public Object {
  CL_REFLECT(Body)
  Ref<List<Ref<Part>>> Parts;
  Ref<Array<int32_t>> Ints;
  Ref<MdArray<int32_t, 2>> Grid;
  Ref<Part> Head;
  Ref<HashMap<int32_t, Ref<Part>>> Map;
  Ref<Body> Inner;
  int32_t Level = 0;
};

// Has a Head field of the same name and type as the one in Body, so when the pair is refused it is
// because the classes differ and not for want of a field to match.
class Stranger : public Object {
  CL_REFLECT(Stranger)
  Ref<Part> Head;
};

CL_TYPE(Part, "UmlBalancerTest.Part") {
  CL_FIELDS(t, V, Label);
}
CL_TYPE(Body, "UmlBalancerTest.Body") {
  CL_FIELDS(t, Parts, Ints, Grid, Head, Map, Inner, Level);
}
CL_TYPE(Stranger, "UmlBalancerTest.Stranger") {
  CL_FIELDS(t, Head);
}

Ref<Part> MakePart(int32_t v, const char* label) {
  auto p = New<Part>();
  p->V = v;
  p->Label = label;
  return p;
}

class UmlBalancerTest : public ::testing::Test {
 protected:
  // Deep copies go through the XML binding, which builds classes by name.
  static void SetUpTestSuite() {
    TypeRegistry::Global().AddModule("UmlBalancerTest").Add<Part, Body, Stranger>();
  }
};

TEST_F(UmlBalancerTest, ShorterListGetsDeepCopiesOfTheLongersItems) {
  auto a = New<Body>();
  a->Parts = New<List<Ref<Part>>>(std::initializer_list<Ref<Part>>{MakePart(1, "a")});
  auto b = New<Body>();
  b->Parts = New<List<Ref<Part>>>(
      std::initializer_list<Ref<Part>>{MakePart(10, "x"), MakePart(20, "y"), MakePart(30, "z")});
  // True reports that something was changed. The list that grows is in the first argument here;
  // other tests put the poorer side second, and either side can be filled.
  EXPECT_TRUE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  ASSERT_EQ(a->Parts->Count(), 3);
  ASSERT_EQ(b->Parts->Count(), 3);
  EXPECT_EQ((*a->Parts)[0]->V, 1);  // its own item stays
  // Starts at 1 because item 0 was there before. Items 1 and 2 are the appended ones, so they must
  // differ from the originals by identity and agree in both fields.
  for (int i = 1; i < 3; ++i) {
    EXPECT_NE((*a->Parts)[i], (*b->Parts)[i]) << "a copy, not a share";
    EXPECT_EQ((*a->Parts)[i]->V, (*b->Parts)[i]->V);
    EXPECT_EQ((*a->Parts)[i]->Label, (*b->Parts)[i]->Label);
  }
  // Alike now: nothing more to do.
  EXPECT_FALSE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  // One object against itself and null against null both count as already alike, so they return
  // false and do not throw.
  EXPECT_FALSE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(a)));
  EXPECT_FALSE(UmlUtils::StructEquationBalancer(Dyn(), Dyn()));
}

TEST_F(UmlBalancerTest, ShorterArrayIsReplacedByOneOfTheLongersLength) {
  auto a = New<Body>();
  a->Ints = New<Array<int32_t>>(std::initializer_list<int32_t>{1, 2});
  auto b = New<Body>();
  auto longer = New<Array<int32_t>>(std::initializer_list<int32_t>{7, 8, 9, 10});
  b->Ints = longer;
  // Keeps the old array alive after the field lets go of it. That allows the identity check below
  // and the later check that its length is still 2.
  const auto shorter = a->Ints;
  EXPECT_TRUE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  EXPECT_EQ(b->Ints, longer);
  ASSERT_NE(a->Ints, shorter);
  ASSERT_EQ(a->Ints->Length(), 4);
  // Positions the shorter array had keep their values, and the rest come from the same positions
  // of the longer one: {1, 2} against {7, 8, 9, 10} gives 1, 2, then 9, 10. The 7 and 8 are
  // dropped.
  EXPECT_EQ(std::vector<int32_t>(a->Ints->begin(), a->Ints->end()),
            (std::vector<int32_t>{1, 2, 9, 10}));
  EXPECT_EQ(shorter->Length(), 2);  // the old array is left as it was
}

// A 1x2 grid meets a 2x3 grid and becomes 2x3. Values are carried by flat position: cells 0 and 1
// keep 1 and 2, while cells 2 to 5 take 12 to 15 from the larger grid.
TEST_F(UmlBalancerTest, MultiDimensionalArraysTakeTheLongersDimensions) {
  auto a = New<Body>();
  a->Grid = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{1, 2});
  a->Grid->At(0, 0) = 1;
  a->Grid->At(0, 1) = 2;
  auto b = New<Body>();
  b->Grid = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 3});
  for (int32_t i = 0; i < 6; ++i) b->Grid->Flat(i) = 10 + i;
  EXPECT_TRUE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  ASSERT_EQ(a->Grid->GetLength(0), 2);
  ASSERT_EQ(a->Grid->GetLength(1), 3);
  std::vector<int32_t> cells;
  for (int32_t i = 0; i < 6; ++i) cells.push_back(a->Grid->Flat(i));
  EXPECT_EQ(cells, (std::vector<int32_t>{1, 2, 12, 13, 14, 15}));
}

// Here the second argument is the poorer one, so the copies run from the first to the second. A
// null field is filled whole, with an object or array of its own.
TEST_F(UmlBalancerTest, NullSideOfAFieldReceivesADeepCopy) {
  auto a = New<Body>();
  a->Head = MakePart(5, "h");
  a->Ints = New<Array<int32_t>>(std::initializer_list<int32_t>{3});
  auto b = New<Body>();
  EXPECT_TRUE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  ASSERT_NE(b->Head, nullptr);
  EXPECT_NE(b->Head, a->Head);
  EXPECT_EQ(b->Head->V, 5);
  EXPECT_EQ(b->Head->Label, "h");
  ASSERT_NE(b->Ints, nullptr);
  EXPECT_NE(b->Ints, a->Ints);
  EXPECT_EQ((*b->Ints)[0], 3);
  EXPECT_EQ(b->Parts, nullptr);  // null on both sides: nothing
  EXPECT_EQ(b->Level, 0);        // numbers are not balanced
}

// The true result comes from the Head missing inside Inner, which shows that the walk goes down
// into nested objects. The maps hold one entry and none, and they stay that way.
TEST_F(UmlBalancerTest, NestedObjectsAreBalancedAndMapsLeftAlone) {
  auto a = New<Body>();
  a->Inner = New<Body>();
  a->Inner->Head = MakePart(1, "deep");
  a->Map = New<HashMap<int32_t, Ref<Part>>>();
  a->Map->Put(1, MakePart(1, "m"));
  auto b = New<Body>();
  b->Inner = New<Body>();
  b->Map = New<HashMap<int32_t, Ref<Part>>>();
  EXPECT_TRUE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)));
  ASSERT_NE(b->Inner->Head, nullptr);
  EXPECT_EQ(b->Inner->Head->Label, "deep");
  EXPECT_EQ(b->Map->Count(), 0);
  EXPECT_FALSE(Balancer::BalanceMap(Dyn(a->Map), Dyn(b->Map)));
}

TEST_F(UmlBalancerTest, ObjectsOfTwoClassesAreNotBalanced) {
  auto a = New<Body>();
  a->Head = MakePart(1, "x");
  auto s = New<Stranger>();
  EXPECT_FALSE(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(s)));
  EXPECT_EQ(s->Head, nullptr);
}

// Both lists have one item, so nothing is appended and the items at index 0 are balanced as a
// pair. A null there throws, unlike a null field, which is filled. An object facing null at the
// top level throws as well.
TEST_F(UmlBalancerTest, ANullItemFacingAnObjectFails) {
  auto a = New<Body>();
  a->Parts = New<List<Ref<Part>>>(std::initializer_list<Ref<Part>>{nullptr});
  auto b = New<Body>();
  b->Parts = New<List<Ref<Part>>>(std::initializer_list<Ref<Part>>{MakePart(1, "x")});
  EXPECT_THROW(UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b)), ArgumentNullException);
  EXPECT_THROW(UmlUtils::StructEquationBalancer(Dyn(a), Dyn()), ArgumentNullException);
}

TEST_F(UmlBalancerTest, ArraysAndListsDirectly) {
  Dyn none;
  Dyn some = Dyn(New<Array<int32_t>>(std::initializer_list<int32_t>{4, 5}));
  EXPECT_FALSE(Balancer::BalanceArray(none, none));
  // A null side cannot be extended in place, so the call stores a new array in the variable
  // itself. The variable must then hold its own copy, not the other side's array.
  EXPECT_TRUE(Balancer::BalanceArray(none, some));
  ASSERT_FALSE(none.IsNull());
  EXPECT_NE(none.ObjectRef(), some.ObjectRef());
  EXPECT_EQ(DynCast<Ref<Array<int32_t>>>(none)->Length(), 2);

  auto x = New<List<int32_t>>(std::initializer_list<int32_t>{1});
  auto y = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  // Lists grow in place: the Dyn arguments are temporaries, yet x itself has three items
  // afterwards. The second call finds equal counts and returns false.
  EXPECT_TRUE(Balancer::BalanceList(Dyn(y), Dyn(x)));
  EXPECT_EQ(x->Count(), 3);
  EXPECT_EQ((*x)[2], 3);
  EXPECT_FALSE(Balancer::BalanceList(Dyn(y), Dyn(x)));

  // FillArray: the k-th item of `less` lands at flat position k.
  List<Dyn> more{Dyn(int32_t{1}), Dyn(int32_t{2}), Dyn(int32_t{3}), Dyn(int32_t{4})};
  // One item against four: the call also extends this list from the other, to 9, 2, 3, 4. With
  // row-major order in a 2x2 array, flat position 1 is (0, 1) and position 3 is (1, 1).
  List<Dyn> less{Dyn(int32_t{9})};
  auto ret = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 2});
  // Repeats the lengths of the two dimensions of ret; the two must agree for flat positions to
  // land in the right cells.
  const int32_t ranges[] = {2, 2};
  Balancer::FillArray(more, less, *ret, ranges);
  EXPECT_EQ(less.Count(), 4);
  EXPECT_EQ(ret->At(0, 0), 9);
  EXPECT_EQ(ret->At(0, 1), 2);
  EXPECT_EQ(ret->At(1, 1), 4);
}

TEST_F(UmlBalancerTest, CyclicGraphsFailAtTheDepthLimit) {
  auto a = New<Body>();
  // Each object is its own Inner, so going down one level meets the same pair again and the walk
  // has no natural end. Only the depth limit stops it, with an exception in place of a stack
  // overflow.
  a->Inner = a;
  auto b = New<Body>();
  b->Inner = b;
  try {
    UmlUtils::StructEquationBalancer(Dyn(a), Dyn(b));
    FAIL() << "no failure";
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Object graph is too deep or cyclic.");
  }
  a->Inner = nullptr;  // break the cycles for the leak checker
  b->Inner = nullptr;
}

}  // namespace UmlBalancerTest
