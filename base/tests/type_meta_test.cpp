/*
 * Pins down the behaviour of type descriptions and of the registry that finds them by name. The
 * TypeMetaTest cases share types registered once in the global registry and go through TypeOf to
 * names, members, instance creation, enums and attributes, mostly passing values as Dyn. The
 * registry cases add modules of their own and look types up before anything else has used them, so
 * the order of statements inside them is part of what is tested. Two checks on wrongly described
 * classes are compiled only when NDEBUG is not defined.
 */
#include "base/binding/type_meta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/tests/support/test_types.h"

namespace CommonLangTest {
namespace {

class TypeMetaTest : public ::testing::Test {
 protected:
  // Runs once before the first test of this suite and fills the process-wide registry, so the
  // types stay registered for whatever runs later in the same process.
  static void SetUpTestSuite() { RegisterTestTypes(TypeRegistry::Global()); }

  static std::vector<std::string> Names(std::span<const MemberMeta* const> members) {
    std::vector<std::string> out;
    for (const auto* m : members) out.push_back(m->Name());
    return out;
  }
};

TEST_F(TypeMetaTest, NamesAndKinds) {
  const TypeMeta& derived = TypeOf<DerivedRecord>();
  EXPECT_EQ(derived.FullName(), "CommonLangTest.DerivedRecord");
  EXPECT_EQ(derived.Name(), "DerivedRecord");
  EXPECT_TRUE(derived.IsClass());
  EXPECT_FALSE(derived.IsAbstract());
  EXPECT_TRUE(derived.HasDefaultConstructor());
  EXPECT_EQ(derived.BaseType(), &TypeOf<BaseRecord>());
  EXPECT_EQ(TypeOf<BaseRecord>().BaseType(), &ObjectType());
  // The root type ends the base chain with null. Interfaces also report null rather than the root,
  // so a walk over BaseType has to stop on null and cannot wait to meet ObjectType.
  EXPECT_EQ(ObjectType().BaseType(), nullptr);

  EXPECT_TRUE(TypeOf<BaseRecord>().IsAbstract());
  EXPECT_FALSE(TypeOf<BaseRecord>().HasDefaultConstructor());
  EXPECT_TRUE(TypeOf<IShape>().IsInterface());
  EXPECT_TRUE(TypeOf<IShape>().IsAbstract());
  EXPECT_EQ(TypeOf<IShape>().BaseType(), nullptr);
  EXPECT_TRUE(TypeOf<Point>().IsValueType());
  EXPECT_FALSE(TypeOf<Point>().IsClass());
  EXPECT_TRUE(TypeOf<Color>().IsEnum());
  EXPECT_EQ(TypeOf<Color>().UnderlyingType(), &TypeOf<int32_t>());
  // A nested type is joined to its outer type by a plus sign in the full name, and Name keeps just
  // the part after it.
  EXPECT_EQ(TypeOf<DerivedRecord::Mode>().FullName(), "CommonLangTest.DerivedRecord+Mode");
  EXPECT_EQ(TypeOf<DerivedRecord::Mode>().Name(), "Mode");

  EXPECT_TRUE(TypeOf<int32_t>().IsPrimitive());
  EXPECT_FALSE(TypeOf<Str>().IsPrimitive());
  EXPECT_TRUE(TypeOf<Str>().IsString());
  // A string counts as a class and not as a primitive, so code that branches on IsClass has to
  // test IsString first if strings need other handling.
  EXPECT_TRUE(TypeOf<Str>().IsClass());
}

TEST_F(TypeMetaTest, FixedFullNamesOfBuiltinAndConstructedTypes) {
  const std::pair<const TypeMeta*, const char*> cases[] = {
      {&TypeOf<bool>(), "bool"},
      {&TypeOf<char16_t>(), "char16"},
      {&TypeOf<int8_t>(), "int8"},
      {&TypeOf<uint8_t>(), "uint8"},
      {&TypeOf<int16_t>(), "int16"},
      {&TypeOf<uint16_t>(), "uint16"},
      {&TypeOf<int32_t>(), "int32"},
      {&TypeOf<uint32_t>(), "uint32"},
      {&TypeOf<int64_t>(), "int64"},
      {&TypeOf<uint64_t>(), "uint64"},
      {&TypeOf<float>(), "float32"},
      {&TypeOf<double>(), "float64"},
      {&TypeOf<Str>(), "string"},
      {&TypeOf<Dyn>(), "object"},
      {&TypeOf<Ref<Object>>(), "object"},
      {&TypeOf<Ref<List<int32_t>>>(), "CommonLang.List`1[int32]"},
      {&TypeOf<List<Ref<BaseRecord>>>(), "CommonLang.List`1[CommonLangTest.BaseRecord]"},
      {&TypeOf<Ref<HashMap<int32_t, Str>>>(), "CommonLang.HashMap`2[int32,string]"},
      {&TypeOf<Array<int32_t>>(), "int32[]"},
      {&MdArray<int32_t, 2>::StaticType(), "int32[,]"},
      {&MdArray<float, 3>::StaticType(), "float32[,,]"},
  };
  // Each pair is checked in both directions: the type must give the name, and the name must lead
  // back to the very same TypeMeta object. Hence Dyn and Ref<Object>, both called "object", have
  // to share one description.
  for (const auto& [type, name] : cases) {
    EXPECT_EQ(type->FullName(), name);
    EXPECT_EQ(TypeRegistry::Global().FindType(name), type) << name;
  }
  using IntMap = HashMap<int32_t, Str>;
  using Grid = MdArray<int32_t, 2>;
  // Name drops the bracketed arguments but keeps the backquote and the argument count; the
  // arguments are read through GenericArguments.
  EXPECT_EQ(TypeOf<List<int32_t>>().Name(), "List`1");
  EXPECT_EQ(TypeOf<List<int32_t>>().GenericArguments()[0], &TypeOf<int32_t>());
  EXPECT_EQ(TypeOf<Grid>().ArrayRank(), 2);
  EXPECT_EQ(TypeOf<Grid>().ElementType(), &TypeOf<int32_t>());
  EXPECT_TRUE(TypeOf<Array<int32_t>>().IsArray());
  EXPECT_TRUE(TypeOf<Array<int32_t>>().IsList());
  EXPECT_TRUE(TypeOf<IntMap>().IsMap());
  EXPECT_TRUE(TypeOf<IntMap>().IsCollection());
  EXPECT_FALSE(TypeOf<DerivedRecord>().IsCollection());
}

TEST_F(TypeMetaTest, FindTypeIgnoresCaseAndMissesCleanly) {
  auto& registry = TypeRegistry::Global();
  // The case of the whole name is ignored, including the part after the plus sign. An unknown name
  // gives null and does not throw, so callers have to check the result.
  EXPECT_EQ(registry.FindType("commonlangtest.derivedrecord"), &TypeOf<DerivedRecord>());
  EXPECT_EQ(registry.FindType("COMMONLANGTEST.DERIVEDRECORD+MODE"), &TypeOf<DerivedRecord::Mode>());
  EXPECT_EQ(registry.FindType("Int32"), &TypeOf<int32_t>());
  EXPECT_EQ(registry.FindType("CommonLangTest.Nothing"), nullptr);
  EXPECT_THROW(registry.LoadModule("Plugins"), NotSupportedException);
}

TEST_F(TypeMetaTest, AssignabilityFollowsBasesAndInterfaces) {
  EXPECT_TRUE(TypeOf<BaseRecord>().IsAssignableFrom(TypeOf<DerivedRecord>()));
  EXPECT_TRUE(TypeOf<BaseRecord>().IsAssignableFrom(TypeOf<LeafRecord>()));
  EXPECT_TRUE(TypeOf<IShape>().IsAssignableFrom(TypeOf<LeafRecord>()));
  EXPECT_FALSE(TypeOf<DerivedRecord>().IsAssignableFrom(TypeOf<BaseRecord>()));
  EXPECT_FALSE(TypeOf<IShape>().IsAssignableFrom(TypeOf<NoDefault>()));
  // The root accepts interfaces and value types too, although an interface has no base type and so
  // never reaches the root through its BaseType chain.
  EXPECT_TRUE(ObjectType().IsAssignableFrom(TypeOf<IShape>()));
  EXPECT_TRUE(ObjectType().IsAssignableFrom(TypeOf<int32_t>()));

  auto leaf = New<LeafRecord>();
  EXPECT_EQ(&TypeOf(*leaf), &TypeOf<LeafRecord>());
  EXPECT_TRUE(TypeOf<BaseRecord>().IsInstance(Dyn(leaf)));
  // A null value is an instance of no class, even though a BaseRecord reference could hold it.
  EXPECT_FALSE(TypeOf<BaseRecord>().IsInstance(Dyn()));
}

TEST_F(TypeMetaTest, MemberOrderIsOwnThenInheritedStaticsOwnOnly) {
  EXPECT_EQ(Names(TypeOf<BaseRecord>().Fields()), (std::vector<std::string>{"ID", "Name"}));
  // Own fields come first, with the statics Counter and Limit among them, and the fields of
  // BaseRecord follow.
  EXPECT_EQ(Names(TypeOf<DerivedRecord>().Fields()),
            (std::vector<std::string>{"Size", "Numbers", "Names", "Values", "Grid", "Paint", "State", "Where",
                                      "Child", "Anything", "Counter", "Limit", "ID", "Name"}));
  // From the outside in: ID2 of the class itself, then what DerivedRecord declares without its
  // statics Counter and Limit, then ID and Name of BaseRecord.
  EXPECT_EQ(Names(TypeOf<LeafRecord>().Fields()),
            (std::vector<std::string>{"ID2", "Size", "Numbers", "Names", "Values", "Grid", "Paint", "State",
                                      "Where", "Child", "Anything", "ID", "Name"}));
  EXPECT_EQ(Names(TypeOf<LeafRecord>().Properties()), (std::vector<std::string>{"Level"}));
  EXPECT_EQ(Names(TypeOf<DerivedRecord>().Methods()), (std::vector<std::string>{"Twice", "Fail"}));

  const MemberMeta* counter = TypeOf<DerivedRecord>().GetField("Counter");
  ASSERT_NE(counter, nullptr);
  EXPECT_TRUE(counter->IsStatic());
  const MemberMeta* limit = TypeOf<DerivedRecord>().GetField("Limit");
  EXPECT_TRUE(limit->IsLiteral());
  EXPECT_EQ(TypeOf<LeafRecord>().GetField("Counter"), nullptr);
  // An inherited member still names the class that declared it, not the class it was looked up on.
  EXPECT_EQ(TypeOf<LeafRecord>().GetField("ID")->DeclaringType().FullName(), "CommonLangTest.BaseRecord");
  // Member lookup is case-sensitive, unlike FindType on the registry.
  EXPECT_EQ(TypeOf<LeafRecord>().GetField("id"), nullptr);  // exact names
}

TEST_F(TypeMetaTest, FieldValuesReadAndWriteByName) {
  auto r = New<DerivedRecord>();
  const TypeMeta& type = TypeOf<DerivedRecord>();
  // Both helpers look the field up by name on each call and dereference the result unchecked, so a
  // misspelt name crashes the test instead of failing it.
  const auto set = [&](const char* name, const Dyn& v) { type.GetField(name)->SetValue(r.get(), v); };
  const auto get = [&](const char* name) { return type.GetField(name)->GetValue(r.get()); };

  set("ID", 7);
  set("Name", "seven");
  set("Size", 1.5f);
  set("Paint", Dyn::Enum(TypeOf<Color>(), 4));
  set("Child", Dyn(New<LeafRecord>()));
  set("Anything", 12.5);
  set("Numbers", Dyn(New<List<int32_t>>(std::initializer_list<int32_t>{1, 2})));
  EXPECT_EQ(r->ID, 7);
  EXPECT_EQ(r->Name, "seven");
  EXPECT_EQ(r->Size, 1.5f);
  EXPECT_EQ(r->Paint, Color::Blue);
  EXPECT_EQ(&TypeOf(*r->Child), &TypeOf<LeafRecord>());
  EXPECT_EQ(r->Numbers->Count(), 2);

  EXPECT_TRUE(get("ID").Equals(Dyn(7)));
  EXPECT_EQ(get("Paint").ToString(), "Blue");
  // A field of dynamic type keeps the type of what was stored: 12.5 comes back as a double.
  EXPECT_EQ(get("Anything").Type(), &TypeOf<double>());
  EXPECT_TRUE(get("Name").Equals(Dyn("seven")));

  // Value records are copied in and out of boxes.
  Dyn where = get("Where");
  EXPECT_EQ(where.Type(), &TypeOf<Point>());
  // The box is an object of its own, so its address serves as the target for the field X of Point.
  // The record inside r takes the 3 when the box is stored back.
  TypeOf<Point>().GetField("X")->SetValue(where.ObjectRef().get(), 3);
  set("Where", where);
  EXPECT_EQ(r->Where.X, 3);

  // Null stores a value type's zero value and a reference's null.
  set("ID", Dyn());
  EXPECT_EQ(r->ID, 0);
  set("Name", Dyn());
  EXPECT_TRUE(r->Name.IsNull());
}

TEST_F(TypeMetaTest, SetValueRefusesValuesOfOtherTypes) {
  auto r = New<DerivedRecord>();
  const TypeMeta& type = TypeOf<DerivedRecord>();
  const std::pair<const char*, Dyn> cases[] = {
      {"ID", Dyn(int64_t{7})},  // no widening
      {"ID", Dyn("7")},
      {"Name", Dyn(7)},
      {"Paint", Dyn::Enum(TypeOf<Small>(), 1)},
      {"Child", Dyn(New<NoDefault>(1))},
      {"Numbers", Dyn(New<List<int64_t>>())},
  };
  // Width, kind, enum type, class and element type all have to fit. Child refuses a NoDefault here
  // but takes a LeafRecord in the test above, so the check is on assignability and not on one
  // exact class.
  for (const auto& [name, value] : cases) {
    EXPECT_THROW(type.GetField(name)->SetValue(r.get(), value), ArgumentException) << name;
  }
  // Writing a constant fails with a different exception than a value of the wrong type, so the two
  // cases can be told apart.
  EXPECT_THROW(type.GetField("Limit")->SetValue(r.get(), 1), InvalidOperationException);
  // A member of one class on an object of another.
  auto other = New<NoDefault>(1);
  // The target object is checked against the declaring class before the read; without that the
  // field would be read from unrelated memory.
  EXPECT_THROW(type.GetField("Size")->GetValue(other.get()), ArgumentException);
}

TEST_F(TypeMetaTest, PropertiesStaticsAndMethods) {
  auto r = New<DerivedRecord>();
  const TypeMeta& type = TypeOf<DerivedRecord>();
  const MemberMeta* level = type.GetProperty("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->HasGetter());
  EXPECT_TRUE(level->HasSetter());
  level->SetValue(r.get(), 5);
  EXPECT_EQ(r->GetLevel(), 5);
  EXPECT_TRUE(level->GetValue(r.get()).Equals(Dyn(5)));

  // Static members and constants ignore the target, so null is passed for it.
  type.GetField("Counter")->SetValue(nullptr, 11);
  EXPECT_EQ(DerivedRecord::Counter, 11);
  EXPECT_TRUE(type.GetField("Limit")->GetValue(nullptr).Equals(Dyn(99)));

  const MemberMeta* twice = type.GetMethod("Twice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->ParameterCount(), 1);
  const Dyn args[] = {Dyn(21)};
  EXPECT_TRUE(twice->Invoke(r.get(), args).Equals(Dyn(42)));
  // A wrong argument count is reported directly as ArgumentException. Only what the method itself
  // throws is wrapped, as the block below shows, so a caller can tell a bad call from a failing
  // method.
  EXPECT_THROW(twice->Invoke(r.get(), {}), ArgumentException);
  try {
    type.GetMethod("Fail")->Invoke(r.get(), {});
    FAIL() << "no failure";
  } catch (const detail::TargetInvocationException& e) {
    try {
      // The inner exception is kept as an exception pointer; rethrowing it is the way to get its
      // type and message back.
      std::rethrow_exception(e.InnerException());
    } catch (const InvalidOperationException& inner) {
      EXPECT_STREQ(inner.what(), "inside");
    }
  }
}

TEST_F(TypeMetaTest, CreatesInstancesArraysAndCollections) {
  Dyn made = TypeOf<LeafRecord>().CreateInstance();
  EXPECT_EQ(made.Type(), &TypeOf<LeafRecord>());
  // Two kinds of failure are kept apart: abstract classes and interfaces can never be created,
  // while NoDefault is a concrete class that merely lacks a constructor for an empty argument
  // list.
  EXPECT_THROW(TypeOf<BaseRecord>().CreateInstance(), MemberAccessException);
  EXPECT_THROW(TypeOf<IShape>().CreateInstance(), MemberAccessException);
  EXPECT_THROW(TypeOf<NoDefault>().CreateInstance(), MissingMethodException);

  const Dyn one[] = {Dyn(5)};
  // The arguments choose the constructor: one int sets value, and an int with a string also sets
  // text.
  auto nd = DynCast<Ref<NoDefault>>(TypeOf<NoDefault>().CreateInstance(one));
  EXPECT_EQ(nd->value, 5);
  const Dyn two[] = {Dyn(6), Dyn("six")};
  nd = DynCast<Ref<NoDefault>>(TypeOf<NoDefault>().CreateInstance(two));
  EXPECT_EQ(nd->text, "six");
  const Dyn wrong[] = {Dyn("x")};
  // One argument is the right count, but a string does not fit the int parameter, so this counts
  // as no matching constructor.
  EXPECT_THROW(TypeOf<NoDefault>().CreateInstance(wrong), MissingMethodException);

  EXPECT_TRUE(TypeOf<int32_t>().CreateInstance().Equals(Dyn(0)));
  // Without arguments an enum starts at zero even if no member has that value, as is the case for
  // Color.
  EXPECT_TRUE(TypeOf<Color>().CreateInstance().Equals(Dyn::Enum(TypeOf<Color>(), 0)));

  const int32_t lengths[] = {3, 4};
  // CreateArray is called on the element type, and the number of lengths sets the rank: {3, 4}
  // gives a two-dimensional array of 3 rows and 4 columns.
  auto grid = std::dynamic_pointer_cast<MdArray<int32_t, 2>>(TypeOf<int32_t>().CreateArray(lengths));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetLength(0), 3);
  EXPECT_EQ(grid->GetLength(1), 4);
  const ArrayOps* ops = MdArray<int32_t, 2>::StaticType().GetArrayOps();
  // The array operations take one flat index that runs through the rows in turn: with 4 columns, 5
  // = 1 * 4 + 1, which is the cell (1, 1) read below.
  ops->set(*grid, 5, Dyn(9));
  EXPECT_EQ(grid->At(1, 1), 9);
  EXPECT_THROW(grid->At(3, 0), IndexOutOfRangeException);

  const ListOps* list = TypeOf<List<Str>>().GetListOps();
  // The 2 does not create elements: after two adds the count is 2 and not 4.
  Ref<Object> names = list->create(2);
  list->add(*names, Dyn("a"));
  // A null Dyn is a legal element here, since strings can be null, and it reads back as null.
  list->add(*names, Dyn());
  EXPECT_EQ(list->count(*names), 2);
  EXPECT_TRUE(list->get(*names, 1).IsNull());
  // The list operations report a value of the wrong type as InvalidCastException, where SetValue
  // on a field gives ArgumentException.
  EXPECT_THROW(list->add(*names, Dyn(1)), InvalidCastException);

  const MapOps* map = HashMap<int32_t, Str>::StaticType().GetMapOps();
  Ref<Object> m = map->create(0);
  map->put(*m, Dyn(2), Dyn("b"));
  map->put(*m, Dyn(1), Dyn("a"));
  std::string seen;
  // Entries are visited in the order they were put, not by key: 2 went in first, which makes the
  // text "2b1a".
  map->forEach(*m, [&](const Dyn& k, const Dyn& v) { seen += k.ToString().str() + v.ToString().str(); });
  EXPECT_EQ(seen, "2b1a");
}

TEST_F(TypeMetaTest, EnumNamesValuesAndParsing) {
  const TypeMeta& color = TypeOf<Color>();
  EXPECT_EQ(color.EnumName(2), "Green");
  // A number without a member gives a null name and does not throw.
  EXPECT_TRUE(color.EnumName(3).IsNull());
  // Ascending unsigned order puts -1 last.
  EXPECT_EQ(color.EnumValues(), (std::vector<int64_t>{1, 2, 4, -1}));
  EXPECT_TRUE(color.IsEnumDefined(4));
  // 6 is Green (2) combined with Blue (4), yet it is not a member itself, so it is not defined.
  // EnumFromNumber still accepts it below, so a value made that way need not have a name.
  EXPECT_FALSE(color.IsEnumDefined(6));
  EXPECT_EQ(color.EnumFromNumber(6).Signed(), 6);
  // 456 - 256 = 200, and the result stays positive because the byte is unsigned.
  EXPECT_EQ(TypeOf<Small>().EnumFromNumber(456).Signed(), 200);  // truncated to the byte

  struct Case {
    const char* text;
    bool ignoreCase;
    int64_t expected;
  };
  const Case good[] = {
      {"Green", false, 2}, {"green", true, 2}, {" Blue ", false, 4}, {"Red, Blue", false, 5},
      {"3", false, 3},     {"-1", false, -1},  {"+4", false, 4},
  };
  // Spaces around a name are skipped, a comma combines members (Red 1 with Blue 4 gives 5), and a
  // number with or without a sign is taken even if it has no member, such as 3.
  for (const auto& c : good) EXPECT_EQ(color.ParseEnum(c.text, c.ignoreCase).Signed(), c.expected) << c.text;
  // Refused in turn are a name in the wrong case, an unknown name, empty text, a list with nothing
  // after its comma, and a number with a letter behind it.
  for (const char* bad : {"green", "Purple", "", "Red,", "1x"}) {
    EXPECT_THROW(color.ParseEnum(bad, false), ArgumentException) << bad;
  }
  ASSERT_EQ(color.EnumMembers()[1].attributes.size(), 1u);
}

TEST_F(TypeMetaTest, AttributesAreDeclaredPerTypeAndMember) {
  // The size is asserted first, because an ASSERT ends the test and so keeps the index below from
  // reading an empty list.
  ASSERT_EQ(TypeOf<BaseRecord>().Attributes().size(), 1u);
  auto tag = std::dynamic_pointer_cast<TagAttribute>(TypeOf<BaseRecord>().Attributes()[0]);
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->text, "base");
  ASSERT_EQ(TypeOf<DerivedRecord>().Attributes().size(), 1u);  // its own only
  EXPECT_EQ(TypeOf<BaseRecord>().GetField("ID")->Attributes().size(), 1u);
  EXPECT_TRUE(Attribute::StaticType().IsAssignableFrom(TypeOf<TagAttribute>()));
}

TEST_F(TypeMetaTest, DynamicValuesCompareByTypeAndValue) {
  EXPECT_TRUE(Dyn(7).Equals(Dyn(7)));
  // The type is part of equality: 7 as int32 and 7 as int64 differ, and no conversion is tried.
  EXPECT_FALSE(Dyn(7).Equals(Dyn(int64_t{7})));
  EXPECT_FALSE(Dyn(7).Equals(Dyn()));
  EXPECT_TRUE(Dyn().Equals(Dyn()));
  EXPECT_TRUE(Dyn("a").Equals(Dyn(std::string("a"))));
  // A null string makes a null Dyn, not a string value that happens to be null.
  EXPECT_TRUE(Dyn(Str()).IsNull());
  auto a = New<LeafRecord>();
  EXPECT_TRUE(Dyn(a).Equals(Dyn(a)));
  // Class objects are equal only when they are the same object, unlike strings, which compare by
  // content, and boxed value records, which the test for boxes further down covers.
  EXPECT_FALSE(Dyn(a).Equals(Dyn(New<LeafRecord>())));
  EXPECT_EQ(Dyn(true).ToString(), "True");
  EXPECT_EQ(Dyn(1.5f).ToString(), "1.5");
  // An enum value without a member prints as its number.
  EXPECT_EQ(Dyn::Enum(TypeOf<Color>(), 3).ToString(), "3");
  EXPECT_EQ(Dyn(a).ToString(), "CommonLangTest.LeafRecord");
}

#ifndef NDEBUG
class Misordered : public Object {
  CL_REFLECT(Misordered)
  int32_t A = 0;
  int32_t B = 0;
};
// The list names B before A, the reverse of the class, and that mismatch is what the test expects
// to be refused.
CL_TYPE(Misordered, "CommonLangTest.Misordered") { CL_FIELDS(t, B, A); }

TEST_F(TypeMetaTest, DebugBuildsRefuseFieldsOutOfDeclarationOrder) {
  EXPECT_THROW(TypeOf<Misordered>().Fields(), InvalidOperationException);
}
#endif

}  // namespace
}  // namespace CommonLangTest

namespace CommonLangTest {
namespace {

TEST(BoxTest, BoxedValueRecordsCompareByValue) {
  Point a{1, 2}, b{1, 2}, c{2, 1};
  EXPECT_TRUE(ToDyn(a).Equals(ToDyn(b)));
  EXPECT_FALSE(ToDyn(a).Equals(ToDyn(c)));
  // Boxes that are equal must have equal hash codes, or they could not serve as keys in a hash
  // map.
  EXPECT_EQ(ToDyn(a).GetHashCode(), ToDyn(b).GetHashCode());
}

}  // namespace
}  // namespace CommonLangTest

namespace CommonLangTest {
namespace {

TEST(TypeRegistryTest, CollectionsOfPrimitivesAreNamedAtRegistration) {
  // This suite has no shared set-up, so the test registers the types itself and does not depend on
  // another suite having run before it.
  RegisterCommonLangTypes(TypeRegistry::Global());
  for (const char* name : {"string[]", "bool[,]", "CommonLang.List`1[float64]", "uint16[]"}) {
    EXPECT_NE(TypeRegistry::Global().FindType(name), nullptr) << name;
  }
}

// Registered types are described on first use; a collection that only
// their fields name must still be found, by its name or as the array of
// its element, before any of them is used. Each case has types of its
// own, so the first lookup is the one that finds them undescribed.
class Cargo : public Object {
  CL_REFLECT(Cargo)
  int32_t Weight = 0;
};
class Crate : public Object {
  CL_REFLECT(Crate)
  Ref<List<Ref<Cargo>>> Items;
};
class Parcel : public Object {
  CL_REFLECT(Parcel)
  int32_t Weight = 0;
};
class Van : public Object {
  CL_REFLECT(Van)
  Ref<Array<Ref<Parcel>>> Load;
};

}  // namespace

CL_TYPE(Cargo, "CommonLangTest.Lazy.Cargo") { CL_FIELDS(t, Weight); }
CL_TYPE(Crate, "CommonLangTest.Lazy.Crate") { CL_FIELDS(t, Items); }
CL_TYPE(Parcel, "CommonLangTest.Lazy.Parcel") { CL_FIELDS(t, Weight); }
CL_TYPE(Van, "CommonLangTest.Lazy.Van") { CL_FIELDS(t, Load); }

namespace {

TEST(TypeRegistryTest, ACollectionOnlyAFieldNamesIsFoundByName) {
  TypeRegistry::Global().AddModule("LazyListTest").Add<Cargo, Crate>();
  // This lookup has to stay ahead of the GetField call below, which uses Crate and would describe
  // it. Its prefix is in lower case, so the name is matched without regard to case on this path as
  // well.
  const TypeMeta* list = TypeRegistry::Global().FindType("commonlang.list`1[CommonLangTest.Lazy.Cargo]");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GenericArguments()[0], &TypeOf<Cargo>());
  EXPECT_EQ(TypeOf<Crate>().GetField("Items")->ValueType().FullName(), list->FullName());
  // A name that nothing answers still ends in null after the search has gone through the types not
  // yet described.
  EXPECT_EQ(TypeRegistry::Global().FindType("CommonLangTest.Lazy.Nothing"), nullptr);
}

TEST(TypeRegistryTest, AnArrayOnlyAFieldNamesIsFoundFromItsElement) {
  TypeRegistry::Global().AddModule("LazyArrayTest").Add<Parcel, Van>();
  // Nothing but the field Load of Van names this array type, and Van has not been used yet, so
  // asking the element type has to lead to its description.
  const TypeMeta* array = TypeOf<Parcel>().ArrayTypeOf(1);
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(array->FullName(), "CommonLangTest.Lazy.Parcel[]");
  EXPECT_EQ(TypeOf<Parcel>().CreateArray(std::vector<int32_t>{3})->GetTypeMeta().FullName(), array->FullName());
  // No field or registration names a two-dimensional array of Parcel, so the result is null; the
  // type is not made up on request.
  EXPECT_EQ(TypeOf<Parcel>().ArrayTypeOf(2), nullptr);
}

// A family registered on first need joins its module before anyone could
// miss it: a lookup that nothing else answers, a listing of the modules,
// a later addition to its module (which then follows it, as if the
// family had been added first). Each case defers into a module of its own.
class Bolt : public Object {
  CL_REFLECT(Bolt)
  int32_t Size = 0;
};
class Nut : public Object {
  CL_REFLECT(Nut)
  int32_t Size = 0;
};
class Washer : public Object {
  CL_REFLECT(Washer)
  int32_t Size = 0;
};

}  // namespace

CL_TYPE(Bolt, "CommonLangTest.Deferred.Bolt") { CL_FIELDS(t, Size); }
CL_TYPE(Nut, "CommonLangTest.Deferred.Nut") { CL_FIELDS(t, Size); }
CL_TYPE(Washer, "CommonLangTest.Deferred.Washer") { CL_FIELDS(t, Size); }

namespace {

// Handed to the registry by address and called later with the module to fill. The test below
// defers it three times, so the same two types end up in three modules.
void AddFittings(CodeModule& module) { module.Add<Bolt, Nut>(); }

// Collects from every module of the given name, so a family that joined twice would show up as
// repeated names. The result is empty both for an absent module and for one without types.
std::vector<std::string> TypeNames(const std::vector<const CodeModule*>& modules, std::string_view module) {
  std::vector<std::string> out;
  for (const CodeModule* m : modules)
    if (m->FullName() == module)
      for (const TypeMeta* t : m->Types()) out.push_back(t->FullName());
  return out;
}

TEST(TypeRegistryTest, ADeferredFamilyJoinsItsModuleOnFirstNeed) {
  TypeRegistry& r = TypeRegistry::Global();
  const std::vector<std::string> fittings{"CommonLangTest.Deferred.Bolt", "CommonLangTest.Deferred.Nut"};

  r.AddDeferred("DeferredLookupTest", &AddFittings);
  // ModulesRegisteredSoFar reports without running what is deferred, which lets the test look
  // before and after. Modules, used further down, runs it first.
  EXPECT_TRUE(TypeNames(r.ModulesRegisteredSoFar(), "DeferredLookupTest").empty());
  // This case has to come first: once Nut is registered the name is answered at once, and the
  // lookup would no longer need a deferred family.
  EXPECT_EQ(r.FindType("commonlangtest.deferred.NUT"), &TypeOf<Nut>());
  EXPECT_EQ(TypeNames(r.ModulesRegisteredSoFar(), "DeferredLookupTest"), fittings);

  r.AddDeferred("DeferredListTest", &AddFittings);
  EXPECT_TRUE(TypeNames(r.ModulesRegisteredSoFar(), "DeferredListTest").empty());
  EXPECT_EQ(TypeNames(r.Modules(), "DeferredListTest"), fittings);

  r.AddDeferred("DeferredAddTest", &AddFittings);
  // Naming the module again makes the waiting family join before Washer is added, which gives the
  // order Bolt, Nut, Washer.
  r.AddModule("DeferredAddTest").Add<Washer>();
  std::vector<std::string> all = fittings;
  all.push_back("CommonLangTest.Deferred.Washer");
  EXPECT_EQ(TypeNames(r.ModulesRegisteredSoFar(), "DeferredAddTest"), all);
  EXPECT_EQ(TypeNames(r.Modules(), "DeferredAddTest"), all);  // joined once
}

}  // namespace
}  // namespace CommonLangTest

#ifndef NDEBUG
namespace CommonLangTest {
namespace {

// Has no CL_REFLECT of its own, so it inherits the static description of LeafRecord; unless
// refused, TypeOf would answer with the base class.
class Undescribed : public LeafRecord {};

TEST(TypeOfTest, DebugBuildsRefuseAClassThatPassesForItsBase) {
  EXPECT_THROW(TypeOf<Undescribed>(), InvalidOperationException);
}

}  // namespace
}  // namespace CommonLangTest
#endif
