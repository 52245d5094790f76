// A record's elements are matched to fields in the order the writer puts
// them, with a look-up by name for anything else. Whatever the order, a
// name binds to the field GetField finds: a derived field hides a base
// field of its name, a static field hides an inherited instance field and
// is never written, and a repeated element is assigned again.

#include <gtest/gtest.h>

#include <string>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/console.h"

namespace XmlOrderTest {
namespace {

using namespace CommonLang;

class Base : public Object {
  CL_REFLECT(Base)
  int32_t A = 0;
  int32_t Hidden = 0;
  int32_t Shared = 0;
};

class Derived : public Base {
  CL_REFLECT(Derived)
  int32_t Shared = 0;
  int32_t Z = 0;
  static inline int32_t HiddenCount = 0;
};

CL_TYPE(Base, "XmlOrderTest.Base") {
  CL_FIELDS(t, A, Hidden, Shared);
}
CL_TYPE(Derived, "XmlOrderTest.Derived", Base) {
  CL_FIELDS(t, Shared, Z);
  t.StaticField("Hidden", &Derived::HiddenCount);
}

struct Bound {
  int32_t a, baseHidden, derivedShared, baseShared, z;
};

Bound Read(const std::string& members) {
  static const bool registered = [] {
    TypeRegistry::Global().AddModule("XmlOrderTest").Add<Base, Derived>();
    return true;
  }();
  (void)registered;
  ScopedConsoleCapture quiet;
  const auto d = XmlUtil::XmlToObject<Ref<Derived>>(
      XmlUtil::FromString("<Derived type='XmlOrderTest.Derived'>" + members + "</Derived>"),
      nullptr);
  EXPECT_NE(d, nullptr);
  if (d == nullptr) return {};
  const Base& b = *d;
  return {b.A, b.Hidden, d->Shared, b.Shared, d->Z};
}

TEST(XmlUtilMemberOrderTest, NamesBindAsLookedUpInAnyOrder) {
  struct Case {
    const char* members;
    Bound want;
  } cases[] = {
      // The writer's order: both "Shared" elements reach the derived field.
      {"<A>1</A><Hidden>2</Hidden><Shared>3</Shared><Shared>4</Shared><Z>5</Z>", {1, 0, 4, 0, 5}},
      {"<Z>5</Z><Shared>4</Shared><Shared>3</Shared><Hidden>2</Hidden><A>1</A>", {1, 0, 3, 0, 5}},
      {"<A>1</A><A>7</A><Z>5</Z><A>8</A>", {8, 0, 0, 0, 5}},
      // Unknown names, property forms and non-elements between fields.
      {"<A>1</A><Nope>9</Nope><property.A>7</property.A><!--c--><Shared>3</Shared><Z>5</Z>",
       {1, 0, 3, 0, 5}},
      {"<a>1</a><SHARED>3</SHARED><Z>5</Z>", {0, 0, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    const Bound got = Read(c.members);
    EXPECT_EQ(got.a, c.want.a);
    EXPECT_EQ(got.baseHidden, c.want.baseHidden);
    EXPECT_EQ(got.derivedShared, c.want.derivedShared);
    EXPECT_EQ(got.baseShared, c.want.baseShared);
    EXPECT_EQ(got.z, c.want.z);
  }
  EXPECT_EQ(Derived::HiddenCount, 0);
}

TEST(XmlUtilMemberOrderTest, InstanceFieldsByNameLeavesOutHiddenFields) {
  Read("");
  std::string names;
  for (const MemberMeta* f : TypeOf<Derived>().InstanceFieldsByName()) {
    names += f->Name() + "@" + f->DeclaringType().Name() + " ";
  }
  EXPECT_EQ(names, "A@Base Shared@Derived Z@Derived ");
}

}  // namespace
}  // namespace XmlOrderTest
