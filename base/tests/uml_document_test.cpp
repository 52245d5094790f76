// The value-model tree: building, naming and order, in-place writes,
// listings and structural comparison.

#include "base/binding/uml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/binding/uml_array_node.h"
#include "base/binding/uml_fields_value_node.h"
#include "base/binding/uml_leaf_value_node.h"
#include "base/binding/uml_list_node.h"
#include "base/binding/uml_map_node.h"
#include "base/binding/uml_utils.h"
#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/md_array.h"

namespace UmlTest {

using namespace CommonLang;

enum class Paint : int32_t { Red = 1, Blue = 2 };
CL_ENUM_DECLARE(Paint);

class Template : public Object {
  CL_REFLECT(Template)
  Str Name;
  int32_t ID = 0;
  Str desc;
};

class Shape : public Object {
  CL_REFLECT(Shape)
  int32_t Corners = 0;
};

class Square : public Shape {
  CL_REFLECT(Square)
  Square() { Corners = 4; }
  // Together with the inherited Corners this gives a Square node two children, a number the counts
  // further down rely on.
  int32_t Side = 0;
};

// A key whose text form is the same for every instance.
class Tag : public Object {
  CL_REFLECT(Tag)
  Str ToString() const override { return "same"; }
};

// Has a field for each kind of node the tree can contain. Main and Empty are declared as the
// abstract Shape, so the tests can tell the declared type from the type of the value.
class Holder : public Object {
  CL_REFLECT(Holder)
  Ref<Shape> Main;
  Ref<Shape> Empty;
  Ref<List<Str>> Texts;
  Ref<Array<int32_t>> Numbers;
  Ref<HashMap<int32_t, Ref<Square>>> ByKey;
  Ref<MdArray<int32_t, 2>> Grid;
  Paint Color = Paint::Red;
  Dyn Anything;
  static int32_t Shared;
};
int32_t Holder::Shared = 0;

class Named : public Object {
  CL_REFLECT(Named)
  Ref<HashMap<Str, Ref<Square>>> ByName;
};

class Tagged : public Object {
  CL_REFLECT(Tagged)
  Ref<HashMap<Ref<Tag>, Str>> ByTag;
};

class Loop : public Object {
  CL_REFLECT(Loop)
  Ref<Loop> Next;
};

CL_ENUM(Paint, "UmlTest.Paint", Red, Blue) {}
CL_TYPE(Template, "UmlTest.Template") {
  CL_FIELDS(t, Name, ID, desc);
  // The name given here is what PrimaryKey on the description of the document returns.
  t.Attr<TableClassAttribute>("ID");
  t.Member("Name").Attr<DescAttribute>("the name");
}
CL_ABSTRACT_TYPE(Shape, "UmlTest.Shape") {
  CL_FIELDS(t, Corners);
}
CL_TYPE(Square, "UmlTest.Square", Shape) {
  CL_FIELDS(t, Side);
}
CL_TYPE(Tag, "UmlTest.Tag") {}
CL_TYPE(Holder, "UmlTest.Holder") {
  CL_FIELDS(t, Main, Empty, Texts, Numbers, ByKey, Grid, Color, Anything);
  t.StaticField("Shared", &Holder::Shared);
  // The element type given here comes back through ListDesc on the node. Numbers has no such
  // attribute, so its ListDesc is null.
  t.Member("Texts").Attr<ListAttribute>(&TypeOf<Str>());
}
CL_TYPE(Named, "UmlTest.Named") {
  CL_FIELDS(t, ByName);
}
CL_TYPE(Tagged, "UmlTest.Tagged") {
  CL_FIELDS(t, ByTag);
}
CL_TYPE(Loop, "UmlTest.Loop") {
  CL_FIELDS(t, Next);
}

std::vector<std::string> ChildNames(const UmlNode& node) {
  std::vector<std::string> out;
  for (const auto& c : node.ChildNodes()) out.push_back(c->Name.str());
  return out;
}

// Gives null when there is no child of that name, and also when the child is a plain UmlNode and
// not a value node.
Ref<UmlValueNode> Child(const UmlNode& node, const char* name) {
  return std::dynamic_pointer_cast<UmlValueNode>(node.GetChild(name));
}

Ref<Template> MakeTemplate() {
  auto t = New<Template>();
  t->Name = "Orc";
  t->ID = 7;
  t->desc = "green";
  return t;
}

// Twelve texts are needed so that the names "10" and "11" exist and show that the order is by text
// and not by number. Key 6 has a null value and so gets no node. Empty and Anything stay unset.
Ref<Holder> MakeHolder() {
  auto h = New<Holder>();
  auto sq = New<Square>();
  sq->Side = 3;
  h->Main = sq;
  h->Texts = New<List<Str>>();
  for (int i = 0; i < 12; ++i) h->Texts->Add(Str("t" + std::to_string(i)));
  h->Numbers = New<Array<int32_t>>(std::initializer_list<int32_t>{10, 20});
  h->ByKey = New<HashMap<int32_t, Ref<Square>>>();
  h->ByKey->Put(5, New<Square>());
  h->ByKey->Put(6, nullptr);
  h->Grid = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 2});
  return h;
}

TEST(UmlDocumentTest, TopValueNodeSitsUnderADocumentNamedAfterTheClass) {
  auto t = MakeTemplate();
  UmlDocument doc{Dyn(t)};
  EXPECT_EQ(doc.Name, "Template");
  EXPECT_EQ(doc.DataTypeDesc()->PrimaryKey(), "ID");
  EXPECT_TRUE(doc.Data.Equals(Dyn(t)));
  const auto& top = doc.DocumentElement;
  EXPECT_EQ(top->Name, "Document");
  EXPECT_EQ(top->ParentNode(), &doc);
  EXPECT_EQ(ChildNames(doc), (std::vector<std::string>{"Document"}));
  // The fields are declared as Name, ID, desc but listed by name without regard to case; a plain
  // byte comparison would put desc last.
  EXPECT_EQ(ChildNames(*top), (std::vector<std::string>{"desc", "ID", "Name"}));

  EXPECT_TRUE(top->IsRoot());
  // The top node has the document as its parent node but no value node above it. That is what
  // makes it a root, and it is why it has no owner or index to store through.
  EXPECT_EQ(top->ParentValueNode(), nullptr);
  EXPECT_TRUE(top->OwnerIndexer().IsNull());
  const auto name = Child(*top, "Name");
  EXPECT_FALSE(name->IsRoot());
  EXPECT_TRUE(name->IsLeaf());
  EXPECT_NE(std::dynamic_pointer_cast<UmlLeafValueNode>(name), nullptr);
  EXPECT_EQ(name->ParentValueNode(), top.get());
  EXPECT_EQ(name->OwnerObject().ObjectRef(), t);
  // The indexer of a field node holds the very description object of the field, so pointers can be
  // compared.
  EXPECT_EQ(name->OwnerIndexer().Field(), TypeOf<Template>().GetField("Name"));
  EXPECT_EQ(name->Value().Text(), "Orc");
  EXPECT_EQ(name->FieldDesc()->Desc(), "the name");
  EXPECT_EQ(Child(*top, "ID")->FieldDesc(), nullptr);
  // A null value has no class to name the document after, and it is refused.
  EXPECT_THROW(UmlDocument{Dyn()}, ArgumentNullException);
}

TEST(UmlDocumentTest, ElementChildrenAreNamedByIndexInNameOrder) {
  auto h = MakeHolder();
  (*h->Texts)[3] = Str();
  UmlDocument doc{Dyn(h)};
  const auto texts = std::dynamic_pointer_cast<UmlListNode>(Child(*doc.DocumentElement, "Texts"));
  ASSERT_NE(texts, nullptr);
  // The entry set to null at index 3 has no node, and the others keep their own index as name, so
  // the names have a gap and are not renumbered.
  EXPECT_EQ(ChildNames(*texts),
            (std::vector<std::string>{"0", "1", "10", "11", "2", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(texts->GenericElementType, &TypeOf<Str>());
  EXPECT_EQ(texts->ListDesc()->ElementTypes(), (std::vector<const TypeMeta*>{&TypeOf<Str>()}));
  // The index is the position in the list, not among the children: "10" is the third child here
  // but still writes to element 10.
  EXPECT_EQ(Child(*texts, "10")->OwnerIndexer().Index(), 10);
  EXPECT_EQ(Child(*texts, "10")->Value().Text(), "t10");

  const auto numbers =
      std::dynamic_pointer_cast<UmlArrayNode>(Child(*doc.DocumentElement, "Numbers"));
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->ElementType, &TypeOf<int32_t>());
  EXPECT_EQ(numbers->Rank, 1);
  EXPECT_EQ(numbers->ListDesc(), nullptr);
  EXPECT_EQ(ChildNames(*numbers), (std::vector<std::string>{"0", "1"}));

  // A map shows its non-null entries by the keys' text forms.
  const auto byKey = std::dynamic_pointer_cast<UmlMapNode>(Child(*doc.DocumentElement, "ByKey"));
  ASSERT_NE(byKey, nullptr);
  EXPECT_EQ(byKey->GenericKeyType, &TypeOf<int32_t>());
  EXPECT_EQ(byKey->GenericValueType, &TypeOf<Square>());
  EXPECT_EQ(ChildNames(*byKey), (std::vector<std::string>{"5"}));
  // The key is kept in its own type next to the node name, so a write uses the int 5 and never
  // parses the text "5".
  EXPECT_TRUE(Child(*byKey, "5")->OwnerIndexer().Key().Equals(Dyn(int32_t{5})));

  const auto grid = std::dynamic_pointer_cast<UmlArrayNode>(Child(*doc.DocumentElement, "Grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Rank, 2);
  // The cells of a two-dimensional array are numbered straight through: 2 by 2 gives 0 to 3.
  EXPECT_EQ(ChildNames(*grid), (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(UmlDocumentTest, NodesTakeTheKindOfTheRunTimeValue) {
  auto h = MakeHolder();
  h->Anything = Dyn(New<Square>());
  UmlDocument doc{Dyn(h)};
  const auto& top = *doc.DocumentElement;
  // Members of the holder only: the static field is not shown.
  EXPECT_EQ(ChildNames(top), (std::vector<std::string>{"Anything", "ByKey", "Color", "Empty",
                                                       "Grid", "Main", "Numbers", "Texts"}));

  const auto main = Child(top, "Main");
  EXPECT_NE(std::dynamic_pointer_cast<UmlFieldsValueNode>(main), nullptr);
  // The field is declared as Shape, but the node goes by the Square it holds and so shows Side as
  // well as Corners.
  EXPECT_EQ(main->ValueType(), &TypeOf<Square>());
  EXPECT_EQ(ChildNames(*main), (std::vector<std::string>{"Corners", "Side"}));

  const auto empty = Child(top, "Empty");
  EXPECT_NE(std::dynamic_pointer_cast<UmlFieldsValueNode>(empty), nullptr);
  // With no value to go by, the node falls back on the declared type and has no children, yet it
  // remains a fields node.
  EXPECT_EQ(empty->ValueType(), &TypeOf<Shape>());
  EXPECT_TRUE(empty->ChildNodes().Count() == 0);

  EXPECT_NE(std::dynamic_pointer_cast<UmlLeafValueNode>(Child(top, "Color")), nullptr);
  EXPECT_EQ(Child(top, "Anything")->ValueType(), &TypeOf<Square>());
  EXPECT_EQ(ChildNames(*Child(top, "Anything")), (std::vector<std::string>{"Corners", "Side"}));

  h->Anything = Dyn();
  // A new document is built because the change to the holder bypassed the nodes of the first one.
  // An unset dynamic field has no class to go by, so it becomes a leaf, unlike the empty Shape
  // field above.
  UmlDocument unset{Dyn(h)};
  EXPECT_NE(std::dynamic_pointer_cast<UmlLeafValueNode>(Child(*unset.DocumentElement, "Anything")),
            nullptr);
}

TEST(UmlDocumentTest, SetValueStoresIntoTheOwnerAndRebindsTheNode) {
  auto t = MakeTemplate();
  UmlDocument doc{Dyn(t)};
  const auto name = Child(*doc.DocumentElement, "Name");
  name->SetValue(Dyn("Troll"));
  EXPECT_EQ(t->Name, "Troll");
  EXPECT_EQ(name->Value().Text(), "Troll");
  // Callers may keep a node across SetValue, since the write does not replace it in its parent.
  EXPECT_EQ(Child(*doc.DocumentElement, "Name"), name);  // the same node, rebound

  // A value the field cannot hold fails and leaves the binding.
  EXPECT_THROW(name->SetValue(Dyn(int32_t{3})), ArgumentException);
  EXPECT_EQ(t->Name, "Troll");
  // The store into the object has to succeed before the node takes the new value; otherwise the
  // tree would show 3 while the object still says "Troll".
  EXPECT_EQ(name->Value().Text(), "Troll");
  // The top value node has no value-node parent: nothing happens.
  doc.DocumentElement->SetValue(Dyn(MakeTemplate()));
  EXPECT_EQ(doc.DocumentElement->Value().ObjectRef(), t);
}

TEST(UmlDocumentTest, SetValueReachesElementsAndEntries) {
  auto h = MakeHolder();
  UmlDocument doc{Dyn(h)};
  const auto& top = *doc.DocumentElement;

  const auto number = Child(*Child(top, "Numbers"), "1");
  number->SetValue(Dyn(int32_t{42}));
  EXPECT_EQ((*h->Numbers)[1], 42);
  EXPECT_TRUE(number->Value().Equals(Dyn(int32_t{42})));
  // An array element of the wrong type fails with InvalidCastException, where a field in the test
  // above gives ArgumentException.
  EXPECT_THROW(number->SetValue(Dyn("x")), InvalidCastException);
  EXPECT_EQ((*h->Numbers)[1], 42);

  Child(*Child(top, "Texts"), "0")->SetValue(Dyn("zero"));
  EXPECT_EQ((*h->Texts)[0], "zero");

  auto bigger = New<Square>();
  bigger->Side = 9;
  const auto entry = Child(*Child(top, "ByKey"), "5");
  entry->SetValue(Dyn(bigger));
  EXPECT_EQ(h->ByKey->Get(5), bigger);
  // Storing another object rebuilds the nodes below the entry, so Side reads 9 from the new Square
  // and not 0 from the old one.
  EXPECT_TRUE(Child(*entry, "Side")->Value().Equals(Dyn(int32_t{9})));

  // One index cannot address a cell of a two-dimensional array.
  EXPECT_THROW(Child(*Child(top, "Grid"), "3")->SetValue(Dyn(int32_t{1})), ArgumentException);

  // A nested field, through its own parent.
  Child(*Child(top, "Main"), "Side")->SetValue(Dyn(int32_t{11}));
  EXPECT_EQ(std::static_pointer_cast<Square>(h->Main)->Side, 11);
}

TEST(UmlUtilsTest, ListElementsIsPreOrderFromTheTopValueNode) {
  UmlDocument doc{Dyn(MakeTemplate())};
  const auto list = UmlUtils::ListElements(doc);
  std::vector<std::string> names;
  for (const auto& n : *list) names.push_back(n->Name.str());
  EXPECT_EQ(names, (std::vector<std::string>{"Document", "desc", "ID", "Name"}));

  UmlDocument holder{Dyn(MakeHolder())};
  const auto all = UmlUtils::ListElements(holder);
  EXPECT_EQ((*all)[0], holder.DocumentElement);
  // Each node comes after its parent, and everything between the two lies
  // in the parent's subtree.
  const auto isUnder = [](const UmlNode* node, const UmlNode* ancestor) {
    for (; node != nullptr; node = node->ParentNode())
      if (node == ancestor) return true;
    return false;
  };
  // Starts at 1 because the top value node comes first and its parent, the document, is not in the
  // list.
  for (int32_t i = 1; i < all->Count(); ++i) {
    const UmlNode* parent = (*all)[i]->ParentNode();
    int32_t p = i - 1;
    // Walks back until the parent is met. For a list Document, desc, ID, the step from ID passes
    // desc, which lies under Document, and stops at index 0. If p falls to -1, the parent is
    // absent or comes too late.
    while (p >= 0 && (*all)[p].get() != parent) {
      EXPECT_TRUE(isUnder((*all)[p].get(), parent)) << (*all)[p]->Name;
      --p;
    }
    EXPECT_GE(p, 0) << (*all)[i]->Name;
  }
  // The sum is 32: the top node, its 8 fields, and what lies below them. The fields Empty, Color
  // and Anything add nothing, and neither does the null entry under key 6.
  EXPECT_EQ(all->Count(),
            1 + 8 + 2 /*Main*/ + 12 /*Texts*/ + 2 /*Numbers*/ + 1 + 2 /*ByKey 5*/ + 4 /*Grid*/);
}

TEST(UmlUtilsTest, StructEqualsMatchesFieldsButNeverElementNodesOfTwoTrees) {
  auto t = MakeTemplate();
  UmlDocument a{Dyn(t)};
  UmlDocument b{Dyn(t)};
  EXPECT_TRUE(UmlUtils::StructEquals(*UmlUtils::ListElements(a), *UmlUtils::ListElements(b)));

  auto h = MakeHolder();
  UmlDocument c{Dyn(h)};
  UmlDocument d{Dyn(h)};
  const auto lc = UmlUtils::ListElements(c);
  // Both trees show the same holder, and still its list and array elements do not match across
  // them. Only field nodes are matched by what they stand for, as the Template case above shows.
  EXPECT_FALSE(UmlUtils::StructEquals(*lc, *UmlUtils::ListElements(d)));
  EXPECT_TRUE(UmlUtils::StructEquals(*lc, *lc));  // the very same nodes

  // One element is enough.
  auto one = New<Holder>();
  one->Numbers = New<Array<int32_t>>(1);
  // The temporary documents live until the end of the full expression, so their nodes are still in
  // place while the lists are compared.
  EXPECT_FALSE(UmlUtils::StructEquals(*UmlUtils::ListElements(UmlDocument{Dyn(one)}),
                                      *UmlUtils::ListElements(UmlDocument{Dyn(one)})));
  // With length 0 there are no element nodes left, and the field nodes alone match again.
  one->Numbers = New<Array<int32_t>>(0);
  EXPECT_TRUE(UmlUtils::StructEquals(*UmlUtils::ListElements(UmlDocument{Dyn(one)}),
                                     *UmlUtils::ListElements(UmlDocument{Dyn(one)})));

  // Text keys of one map match; a different length never does.
  auto named = New<Named>();
  named->ByName = New<HashMap<Str, Ref<Square>>>();
  named->ByName->Put("a", New<Square>());
  EXPECT_TRUE(UmlUtils::StructEquals(*UmlUtils::ListElements(UmlDocument{Dyn(named)}),
                                     *UmlUtils::ListElements(UmlDocument{Dyn(named)})));
  // The lists have 4 and 32 nodes, so the difference in length already decides.
  EXPECT_FALSE(UmlUtils::StructEquals(*UmlUtils::ListElements(a), *lc));
}

TEST(UmlNodeTest, ARefusedChildLeavesTheTreeAsItWas) {
  auto root = New<UmlNode>("root");
  auto first = New<UmlNode>("a");
  root->AppendChild(first);
  auto again = New<UmlNode>("a");
  EXPECT_THROW(root->AppendChild(again), DuplicateKeyException);
  // The refused node must not keep a parent it was never added to, or it could not be appended
  // anywhere else later.
  EXPECT_EQ(again->ParentNode(), nullptr);
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"a"}));
  EXPECT_EQ(root->GetChild("a"), first);
  // Still usable.
  root->AppendChild(New<UmlNode>("B"));
  root->AppendChild(New<UmlNode>("b"));
  // Names that differ only in case are two children. They sort next to each other with the
  // lower-case one first, although "B" was added before "b".
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"a", "b", "B"}));

  auto other = New<UmlNode>("other");
  try {
    // A node has one parent at a time and is not moved silently; it has to be released by its
    // parent first.
    other->AppendChild(first);
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Child already have a parent : child=a parent=root");
  }
  EXPECT_EQ(first->ParentNode(), root.get());

  // A node never goes under itself or its own subtree.
  EXPECT_THROW(root->AppendChild(root), InvalidOperationException);
  // The node root is the parent of first, so this would close a ring, and a walk up the parents
  // would never end.
  EXPECT_THROW(first->AppendChild(root), InvalidOperationException);
  EXPECT_EQ(root->ParentNode(), nullptr);
  // Clearing releases first, which makes the reversed link legal in the next step.
  root->ClearChilds();
  first->AppendChild(root);  // no longer its ancestor
  EXPECT_EQ(root->ParentNode(), first.get());
}

TEST(UmlNodeTest, ChildrenForgetAParentThatClearsThemOrGoesAway) {
  auto child = New<UmlNode>("c");
  {
    auto parent = New<UmlNode>("p");
    parent->AppendChild(child);
    EXPECT_EQ(child->ParentNode(), parent.get());
    parent->ClearChilds();
    EXPECT_EQ(child->ParentNode(), nullptr);
    EXPECT_EQ(parent->GetChild("c"), nullptr);
    parent->AppendChild(child);
  }
  // ParentNode is a plain pointer and does not keep the parent alive, so a parent that goes away
  // has to reset it in its children; otherwise it would dangle here.
  EXPECT_EQ(child->ParentNode(), nullptr);
  EXPECT_TRUE(child->Attributes->Count() == 0);
}

TEST(UmlDocumentTest, TwoKeysWithOneTextFormFailTheBuild) {
  auto tagged = New<Tagged>();
  tagged->ByTag = New<HashMap<Ref<Tag>, Str>>();
  tagged->ByTag->Put(New<Tag>(), "x");
  // The map holds both Tag objects as separate keys, but each prints as "same", so the build asks
  // for two siblings of one name. The puts stand outside the expectation: only building the
  // document may throw.
  tagged->ByTag->Put(New<Tag>(), "y");
  EXPECT_THROW(UmlDocument{Dyn(tagged)}, DuplicateKeyException);
}

TEST(UmlDocumentTest, ACyclicGraphFailsInsteadOfOverflowingTheStack) {
  auto loop = New<Loop>();
  // The object refers to itself, so following Next would never reach an end; the build has to stop
  // at a depth limit of its own.
  loop->Next = loop;
  try {
    UmlDocument doc{Dyn(loop)};
    FAIL() << "no failure";
  } catch (const InvalidOperationException& e) {
    EXPECT_EQ(e.Message(), "Object graph is too deep or cyclic.");
  }
  loop->Next = nullptr;  // break the cycle for the leak checker

  // A deep but finite chain within the limit is fine.
  auto head = New<Loop>();
  Ref<Loop> tail = head;
  for (int i = 0; i < 100; ++i) {
    tail->Next = New<Loop>();
    tail = tail->Next;
  }
  UmlDocument deep{Dyn(head)};
  // 101 objects in the chain give one node each, with the head as the top node, and the null Next
  // of the last one adds another: 102.
  EXPECT_EQ(UmlUtils::ListElements(deep)->Count(), 102);
}

}  // namespace UmlTest
