// A value node with very many children. A 100-byte XML record can ask for
// an array of 65535 numbers; putting each element node in its place in
// name order as it came took minutes for such a tree.

#include <gtest/gtest.h>

#include <string>

#include "base/binding/name_order.h"
#include "base/binding/uml_document.h"
#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

TEST(UmlDocumentWideTest, ManyElementsAreShownInNameOrder) {
  constexpr int32_t kCount = 100000;
  auto h = New<Holder>();
  h->Values = New<Array<int32_t>>(kCount);
  for (int32_t i = 0; i < kCount; ++i) (*h->Values)[i] = i;

  const UmlDocument doc{Dyn(h)};
  const auto values = doc.DocumentElement->GetChild("Values");
  ASSERT_NE(values, nullptr);
  const auto& children = values->ChildNodes();
  ASSERT_EQ(children.Count(), kCount);
  EXPECT_EQ(children[0]->Name, "0");
  EXPECT_EQ(children[1]->Name, "1");
  EXPECT_EQ(children[2]->Name, "10");
  EXPECT_EQ(children[3]->Name, "100");
  EXPECT_EQ(children[kCount - 1]->Name, "99999");
  for (int32_t i = 1; i < kCount; ++i)
    ASSERT_LT(CompareNames(children[i - 1]->Name, children[i]->Name), 0) << i;
  EXPECT_EQ(values->GetChild("54321")->ParentNode(), values.get());
}

}  // namespace
}  // namespace BindingTest
