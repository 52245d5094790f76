/*
 * Tests helpers that work on type metadata: finding attributes, sorting members, walking an object
 * graph, reading members by name and creating instances. The small classes at the top supply the
 * cases, and the CL_TYPE blocks describe their fields, bases and attributes to the registry. The
 * fixture registers them as the module "PropTest", which the lookups by name and by module depend
 * on. Node::Shared is static state, so the test that fills it clears it again.
 */
#include "base/binding/property_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/reflection_util.h"
#include "base/lang/console.h"
#include "base/tests/support/test_types.h"

namespace PropTest {

using namespace CommonLang;
using CommonLangTest::BaseRecord;
using CommonLangTest::TagAttribute;

// Stands outside the Object hierarchy. Leaf is the one class here that implements it, which gives
// searches by interface a single answer.
class IFirst {
  CL_REFLECT_STATIC(IFirst)
  virtual ~IFirst() = default;
};

// Carries no data; what the tests look for is its presence on a field.
class Marker : public Attribute {
  CL_REFLECT(Marker)
};

class Leaf : public Object, public IFirst {
  CL_REFLECT(Leaf)
  explicit Leaf(int32_t v = 0) : V(v) {}
  int32_t V;
};

// Offers the graph walk different kinds of slots: a nested node, two direct references, a map, a
// list, a value record and a static field.
class Node : public Object {
  CL_REFLECT(Node)
  Ref<Node> Inner;
  Ref<Leaf> A;
  Ref<Leaf> B;
  Ref<HashMap<Ref<Leaf>, Ref<Leaf>>> Map;
  Ref<List<Ref<Leaf>>> Items;
  CommonLangTest::Point P;
  static Ref<Leaf> Shared;
};
Ref<Leaf> Node::Shared;

// WithMark and NullMark get the Marker attribute in the CL_TYPE block further down, and Deep has
// none. Together they separate a marked field with a value, a marked field holding null and an
// unmarked one.
class Marked : public Object {
  CL_REFLECT(Marked)
  Ref<Leaf> WithMark;
  Ref<Leaf> NullMark;
  Ref<Node> Deep;
};

// Re-declares a field of its base under the same name, without attributes.
class Hider : public BaseRecord {
  CL_REFLECT(Hider)
  int32_t Kind() const override { return 2; }
  int32_t ID = 0;
};

// Has its own tag, which hides the base's.
class OwnTag : public BaseRecord {
  CL_REFLECT(OwnTag)
  int32_t Kind() const override { return 3; }
};

class Texty : public Object {
  CL_REFLECT(Texty)
  Str Value;
  // A method, so looking up its value by name has to call it.
  Str Level() const { return Str("high"); }
};

CL_INTERFACE_TYPE(IFirst, "PropTest.IFirst") {}
CL_TYPE(Marker, "PropTest.Marker", Attribute) {}
CL_TYPE(Leaf, "PropTest.Leaf", IFirst) { CL_FIELDS(t, V); }
CL_TYPE(Node, "PropTest.Node") {
  // The order given here shows in the walk results: Inner is listed first, so the leaves below it
  // come before the node's own.
  CL_FIELDS(t, Inner, A, B, Map, Items, P);
  t.StaticField("Shared", &Node::Shared);
}
CL_TYPE(Marked, "PropTest.Marked") {
  CL_FIELDS(t, WithMark, NullMark, Deep);
  // Refers to a field by name, after the line above has registered it.
  t.Member("WithMark").Attr<Marker>();
  t.Member("NullMark").Attr<Marker>();
}
CL_TYPE(Hider, "PropTest.Hider", BaseRecord) { CL_FIELDS(t, ID); }
CL_TYPE(OwnTag, "PropTest.OwnTag", BaseRecord) { t.Attr<TagAttribute>("own"); }
CL_TYPE(Texty, "PropTest.Texty") {
  CL_FIELDS(t, Value);
  t.Method("Level", &Texty::Level);
}

namespace {

class PropertyUtilTest : public ::testing::Test {
 protected:
  // Runs once before the tests of this suite. The shared test types are included because Hider and
  // OwnTag derive from BaseRecord.
  static void SetUpTestSuite() {
    auto& r = TypeRegistry::Global();
    CommonLangTest::RegisterTestTypes(r);
    r.AddModule("PropTest").Add<IFirst, Marker, Leaf, Node, Marked, Hider, OwnTag, Texty>();
  }

  static std::vector<std::string> FullNames(const std::vector<const TypeMeta*>& types) {
    std::vector<std::string> out;
    for (const auto* t : types) out.push_back(t->FullName());
    return out;
  }
};

TEST_F(PropertyUtilTest, TypeAttributesAreFoundThroughBasesNearestFirst) {
  EXPECT_EQ(PropertyUtil::GetAttribute<TagAttribute>(TypeOf<CommonLangTest::LeafRecord>())->text, "base");
  EXPECT_EQ(PropertyUtil::GetAttribute<TagAttribute>(TypeOf<OwnTag>())->text, "own");
  EXPECT_EQ(PropertyUtil::GetAttribute<TagAttribute>(TypeOf<Leaf>()), nullptr);
  // An attribute is a T when its class derives from T.
  EXPECT_NE(PropertyUtil::GetAttribute<Attribute>(TypeOf<OwnTag>()), nullptr);
}

TEST_F(PropertyUtilTest, MemberAttributesAreNotInherited) {
  EXPECT_EQ(PropertyUtil::GetAttribute<TagAttribute>(*TypeOf<BaseRecord>().GetField("ID"))->text, "id");
  EXPECT_EQ(PropertyUtil::GetAttribute<TagAttribute>(*TypeOf<Hider>().GetField("ID")), nullptr);
  EXPECT_NE(PropertyUtil::GetAttributeByType(*TypeOf<Marked>().GetField("WithMark"), TypeOf<Marker>()), nullptr);
  EXPECT_EQ(PropertyUtil::GetAttributeByType(*TypeOf<Marked>().GetField("Deep"), TypeOf<Marker>()), nullptr);
}

TEST_F(PropertyUtilTest, EnumMemberAttributes) {
  using CommonLangTest::Color;
  EXPECT_EQ(PropertyUtil::GetEnumAttribute<TagAttribute>(ToDyn(Color::Green))->text, "grass");
  EXPECT_EQ(PropertyUtil::GetEnumAttribute<TagAttribute>(ToDyn(Color::Red)), nullptr);
  // The value 3 belongs to no member, which gives null and not an exception.
  EXPECT_EQ(PropertyUtil::GetEnumAttribute<TagAttribute>(ToDyn(static_cast<Color>(3))), nullptr);
}

TEST_F(PropertyUtilTest, SortsMembersByName) {
  // Letters are compared without case first, and lower case wins a tie, so "a" comes before "A"
  // and both before "b". An underscore precedes digits and digits precede letters. Digits are
  // compared one by one, which puts "10" before "2".
  const std::vector<std::vector<std::string>> cases[] = {
      {{"b", "A", "a"}, {"a", "A", "b"}},
      {{"Item2", "item", "Item"}, {"item", "Item", "Item2"}},
      {{"2", "10", "_x", "x"}, {"_x", "10", "2", "x"}},
      {{"Banana", "apple"}, {"apple", "Banana"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> names = c[0];
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return CompareNames(a, b) < 0; });
    EXPECT_EQ(names, c[1]);
  }
  // A null name sorts before an empty one.
  EXPECT_LT(CompareNames(Str(), Str("")), 0);

  PropertyUtil::MemberList fields(TypeOf<Node>().Fields().begin(), TypeOf<Node>().Fields().end());
  std::vector<std::string> sorted;
  for (const auto* f : PropertyUtil::SortFields(fields)) sorted.push_back(f->Name());
  // Fields() includes the static Shared, so code that wants instance values has to skip it, as the
  // collecting below does.
  EXPECT_EQ(sorted, (std::vector<std::string>{"A", "B", "Inner", "Items", "Map", "P", "Shared"}));
}

TEST_F(PropertyUtilTest, CollectsTypedValuesAlongEveryPath) {
  auto shared = New<Leaf>(1);
  auto node = New<Node>();
  node->A = shared;
  node->B = shared;  // reachable twice: collected twice
  node->Inner = New<Node>();
  node->Inner->A = New<Leaf>(2);
  node->Map = New<HashMap<Ref<Leaf>, Ref<Leaf>>>();
  node->Map->Put(New<Leaf>(99), New<Leaf>(3));  // the key is not walked
  node->Items = New<List<Ref<Leaf>>>();
  node->Items->Add(New<Leaf>(4));
  node->Items->Add(nullptr);
  Node::Shared = New<Leaf>(100);  // statics are not read

  List<Ref<Leaf>> leaves;
  PropertyUtil::CollectFieldTypeValues<Leaf>(Dyn(node), leaves);
  std::vector<int32_t> seen;
  for (const auto& l : leaves) seen.push_back(l->V);
  // Leaf 2 comes from Inner, the two 1s from A and B, 3 is the map's value and 4 the list item.
  // The null item adds nothing, and the map key 99 and the static 100 are absent.
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 1, 3, 4}));

  List<Ref<Node>> nodes;
  PropertyUtil::CollectFieldTypeValues<Node>(Dyn(node), nodes);
  // The starting object counts as a match itself, next to its Inner.
  ASSERT_EQ(nodes.Count(), 2);
  EXPECT_EQ(nodes[0], node);  // outer first
  Node::Shared = nullptr;
}

TEST_F(PropertyUtilTest, CyclicGraphsFailInsteadOfOverflowingTheStack) {
  auto a = New<Node>();
  // The node refers to itself, so a walk without a limit or a check would not end.
  a->Inner = a;
  List<Ref<Leaf>> leaves;
  EXPECT_THROW(PropertyUtil::CollectFieldTypeValues<Leaf>(Dyn(a), leaves), InvalidOperationException);
  // Breaks the cycle. Ref counts its owners, so a node that holds itself would not be freed.
  a->Inner = nullptr;
}

TEST_F(PropertyUtilTest, CollectsAttributedFieldsWithValues) {
  auto m = New<Marked>();
  m->WithMark = New<Leaf>(1);
  m->Deep = New<Node>();
  auto inner = New<Marked>();
  inner->WithMark = New<Leaf>(2);
  m->Deep->Items = New<List<Ref<Leaf>>>();  // walked, no attributes inside

  List<Ref<FieldAttributeValue>> found;
  PropertyUtil::CollectFieldAttributeValues(Dyn(m), TypeOf<Marker>(), found);
  ASSERT_EQ(found.Count(), 1);  // NullMark holds null: skipped
  EXPECT_EQ(found[0]->Field->Name(), "WithMark");
  // The owner is the object that holds the field, not the value stored in it.
  EXPECT_EQ(found[0]->FieldOwner, m);

  // The generic form hands over the value with its own type, so V can be read without a cast.
  List<Ref<TFieldAttributeValue<Marker, Ref<Leaf>>>> typed;
  PropertyUtil::CollectFieldAttributeValuesGeneric<Marker, Ref<Leaf>>(Dyn(m), typed);
  ASSERT_EQ(typed.Count(), 1);
  EXPECT_EQ(typed[0]->FieldValue->V, 1);
}

TEST_F(PropertyUtilTest, TypeDefineStrings) {
  // Namespaces and the Ref wrapper do not appear in these strings, and type arguments are written
  // the same way at any depth shown here.
  EXPECT_EQ(PropertyUtil::ToTypeDefineString(TypeOf<Leaf>()), "Leaf");
  EXPECT_EQ(PropertyUtil::ToTypeDefineString(TypeOf<HashMap<Ref<Leaf>, Ref<Node>>>()), "HashMap<Leaf, Node>");
  EXPECT_EQ(PropertyUtil::ToTypeDefineString(TypeOf<HashMap<int32_t, int32_t>>()), "HashMap<int32, int32>");
  EXPECT_EQ(PropertyUtil::ToTypeDefineString(TypeOf<List<Ref<List<Str>>>>()), "List<List<string>>");
}

TEST_F(PropertyUtilTest, ReadsNamedMembersAndLogsWrongTypes) {
  auto t = New<Texty>();
  t->Value = "seven";
  EXPECT_EQ(PropertyUtil::GetFieldOrPropertyOrMethodValue<Str>(t, "Value"), "seven");
  EXPECT_EQ(PropertyUtil::GetFieldOrPropertyOrMethodValue<Str>(t, "Level"), "high");
  // The capture begins after the two successful reads, so the one line expected below belongs to
  // the failed cast.
  ScopedConsoleCapture capture;
  EXPECT_EQ(PropertyUtil::GetFieldOrPropertyOrMethodValue<int32_t>(t, "Value"), 0);
  const auto lines = capture.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 tests for a prefix; whatever follows on the line is left open.
  EXPECT_EQ(lines[0].rfind("PropertyUtil - Specified cast is not valid. : Specified cast is not valid.", 0), 0u)
      << lines[0];
  // An unknown name gives the default silently, unlike a wrong type, which is logged. TakeLines
  // had emptied the capture, so any new line would show.
  EXPECT_EQ(PropertyUtil::GetFieldOrPropertyOrMethodValue<int32_t>(t, "Nothing"), 0);
  EXPECT_TRUE(capture.TakeLines().empty());

  EXPECT_TRUE(PropertyUtil::GetMemberValue(nullptr, t.get()).IsNull());
  // GetMemberValue does not call methods and returns null for one, while the lookup by name above
  // does call Level.
  EXPECT_TRUE(PropertyUtil::GetMemberValue(TypeOf<Texty>().GetMethod("Level"), t.get()).IsNull());
  PropertyUtil::SetMemberValue(TypeOf<Texty>().GetField("Value"), t.get(), Dyn("eight"));
  EXPECT_EQ(t->Value, "eight");
}

TEST_F(PropertyUtilTest, CreatesInstancesAndArraysWithTheirNameOnFailure) {
  const TypeMeta* grid = &MdArray<int32_t, 2>::StaticType();
  // The arguments are the lengths of the dimensions. Missing ones count as 0, so {3} alone gives a
  // grid of 3 by 0.
  const Dyn threeFour[] = {Dyn(3), Dyn(4)};
  auto a = DynCast<Ref<MdArray<int32_t, 2>>>(ReflectionUtil::CreateInstance(grid, threeFour));
  EXPECT_EQ(a->GetLength(0), 3);
  EXPECT_EQ(a->GetLength(1), 4);
  const Dyn three[] = {Dyn(3)};
  a = DynCast<Ref<MdArray<int32_t, 2>>>(ReflectionUtil::CreateInstance(grid, three));
  EXPECT_EQ(a->GetLength(1), 0);
  a = DynCast<Ref<MdArray<int32_t, 2>>>(ReflectionUtil::CreateInstance(grid));
  EXPECT_EQ(a->Length(), 0);

  try {
    ReflectionUtil::CreateInstance(&TypeOf<BaseRecord>());
    FAIL();
  } catch (const Exception& e) {
    // The outer exception carries the name of the type that could not be created, and the cause is
    // kept as the inner exception.
    EXPECT_EQ(e.Message(), "CommonLangTest.BaseRecord");
    EXPECT_NE(e.InnerException(), nullptr);
  }
  EXPECT_THROW(ReflectionUtil::CreateInstance(nullptr), Exception);
  // The type name is matched without regard to case, in contrast to the module name in
  // ExistAssembly further down.
  EXPECT_EQ(ReflectionUtil::CreateInterface<IFirst>("proptest.leaf") != nullptr, true);
  // Node exists but does not implement IFirst, so the cast fails. A name that is not registered is
  // reported as a general Exception.
  EXPECT_THROW(ReflectionUtil::CreateInterface<IFirst>("PropTest.Node"), InvalidCastException);
  EXPECT_THROW(ReflectionUtil::CreateInterface<IFirst>("PropTest.Missing"), Exception);
}

TEST_F(PropertyUtilTest, SubTypeListsAndModuleSearch) {
  // The result includes the class asked for and reaches across modules.
  EXPECT_EQ(FullNames(ReflectionUtil::GetSubTypes(TypeOf<BaseRecord>())),
            (std::vector<std::string>{"CommonLangTest.BaseRecord", "CommonLangTest.DerivedRecord",
                                      "CommonLangTest.LeafRecord", "PropTest.Hider", "PropTest.OwnTag"}));
  // BaseRecord itself drops out here; it is the class whose creation fails in the test above.
  EXPECT_EQ(FullNames(ReflectionUtil::GetNoneVirtualSubTypes(TypeOf<BaseRecord>())),
            (std::vector<std::string>{"CommonLangTest.DerivedRecord", "CommonLangTest.LeafRecord", "PropTest.Hider",
                                      "PropTest.OwnTag"}));
  EXPECT_EQ(FullNames(ReflectionUtil::GetNoneVirtualSubTypes(TypeOf<Leaf>())),
            (std::vector<std::string>{"PropTest.Leaf"}));  // a concrete base lists itself
  // An interface does not list itself, unlike the classes above.
  EXPECT_EQ(FullNames(ReflectionUtil::GetSubTypes(TypeOf<IFirst>())), (std::vector<std::string>{"PropTest.Leaf"}));

  // Stays null when no module has that name, and the assertion then stops the test before the
  // pointer is used.
  const CodeModule* module = nullptr;
  for (const auto* m : TypeRegistry::Global().Modules())
    if (m->FullName() == "PropTest") module = m;
  ASSERT_NE(module, nullptr);
  // The search returns the interface itself and not Leaf, which implements it.
  EXPECT_EQ(ReflectionUtil::FindTypeFromAssembly(*module, TypeOf<IFirst>()), &TypeOf<IFirst>());
  EXPECT_EQ(ReflectionUtil::FindTypeFromAssembly(*module, TypeOf<Node>()), &TypeOf<Node>());
  EXPECT_TRUE(ReflectionUtil::ExistAssembly("PropTest"));
  EXPECT_FALSE(ReflectionUtil::ExistAssembly("proptest"));
  EXPECT_THROW(ReflectionUtil::LoadTypeFromDLL(TypeOf<IFirst>(), "x.so"), NotSupportedException);
}

}  // namespace
}  // namespace PropTest
