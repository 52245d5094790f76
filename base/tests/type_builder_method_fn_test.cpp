/*
 * Checks methods registered through MethodFn, where a callable that takes the object as its first
 * parameter stands in for a member function. The type block of Holder adapts members whose
 * signatures use a raw pointer, an out reference or an undescribed enum, so that callers deal in
 * plain values and Refs. The tests pick the resulting metadata by name and argument count, then
 * call it through Invoke with Dyn arguments. An exception thrown inside such a callable is
 * expected to arrive wrapped, with the original as its inner exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"

namespace CommonLangTest {
namespace {

using namespace CommonLang;

// Members scripts cannot take as they stand: a raw back link, an out
// reference, an enum class with no description.
enum class Mood : int32_t { Calm = 0, Angry = 3 };

class Holder : public Object {
  CL_REFLECT(Holder)
  Holder* parent = nullptr;
  Mood mood = Mood::Calm;
  int32_t total = 0;

  Holder* Parent() const { return parent; }
  void Split(int32_t value, int32_t& half) const { half = value / 2; }
  void SetMood(Mood m) { mood = m; }
  void Fail() { throw InvalidOperationException("holder broke"); }
};

CL_TYPE(Holder, "CommonLangTest.Holder") {
  // A back link that is null, or that points to an object no Ref holds, such as a local variable,
  // comes out as null.
  t.MethodFn("Parent", [](const Holder& h) { return RefIfHeld(h.Parent()); });
  t.MethodFn("Split", [](const Holder& h, int32_t v) {
    // The out parameter becomes the return value: 9 gives 4 by integer division.
    int32_t half = 0;
    h.Split(v, half);
    return half;
  });
  t.MethodFn("SetMood", [](Holder& h, int32_t m) { h.SetMood(static_cast<Mood>(m)); });
  // Overloads by argument count, one of them a plain function.
  t.MethodFn("Add", [](Holder& h, int32_t a) { return h.total += a; });
  // The unary plus converts the lambda to a function pointer, so this overload registers a plain
  // function.
  t.MethodFn("Add", +[](Holder& h, int32_t a, int32_t b) { return h.total += a * b; });
  t.MethodFn("Fail", [](Holder& h) { h.Fail(); });
}

// The name alone is ambiguous because Add is registered twice; gives null when no method matches
// both.
const MemberMeta* MethodOf(const char* name, int argc) {
  for (const MemberMeta* m : Holder::StaticType().Methods())
    if (m->Name() == name && m->ParameterCount() == argc) return m;
  return nullptr;
}

TEST(TypeBuilderMethodFnTest, AdaptersReachMembersThroughPlainValuesAndRefs) {
  auto parent = New<Holder>();
  auto child = New<Holder>();
  child->parent = parent.get();
  Holder loose;  // not held by a Ref

  const MemberMeta* parentOf = MethodOf("Parent", 0);
  ASSERT_NE(parentOf, nullptr);
  EXPECT_EQ(&parentOf->ValueType(), &Holder::StaticType());
  EXPECT_EQ(parentOf->Invoke(child.get(), {}).ObjectRef(), parent);
  EXPECT_TRUE(parentOf->Invoke(parent.get(), {}).IsNull());
  loose.parent = &loose;
  EXPECT_TRUE(parentOf->Invoke(&loose, {}).IsNull());

  const Dyn nine[] = {Dyn(9)};
  EXPECT_TRUE(MethodOf("Split", 1)->Invoke(child.get(), nine).Equals(Dyn(4)));
  const Dyn three[] = {Dyn(3)};
  EXPECT_TRUE(MethodOf("SetMood", 1)->Invoke(child.get(), three).IsNull());
  EXPECT_EQ(child->mood, Mood::Angry);

  const Dyn two[] = {Dyn(2), Dyn(5)};
  EXPECT_TRUE(MethodOf("Add", 1)->Invoke(child.get(), three).Equals(Dyn(3)));
  // The total is already 3 from the call before, so this gives 3 + 2 * 5 = 13; the two calls
  // cannot be swapped.
  EXPECT_TRUE(MethodOf("Add", 2)->Invoke(child.get(), two).Equals(Dyn(13)));
  EXPECT_THROW(MethodOf("Add", 1)->Invoke(child.get(), {}), ArgumentException);
  std::vector<std::string> params;
  for (const TypeMeta* p : MethodOf("Add", 2)->ParameterTypes()) params.push_back(p->FullName());
  EXPECT_EQ(params, (std::vector<std::string>{"int32", "int32"}));
}

TEST(TypeBuilderMethodFnTest, AFailureInsideKeepsItsCause) {
  auto h = New<Holder>();
  try {
    MethodOf("Fail", 0)->Invoke(h.get(), {});
    FAIL() << "no failure";
  } catch (const detail::TargetInvocationException& e) {
    try {
      std::rethrow_exception(e.InnerException());
    } catch (const InvalidOperationException& inner) {
      EXPECT_STREQ(inner.what(), "holder broke");
    }
  }
}

}  // namespace
}  // namespace CommonLangTest
