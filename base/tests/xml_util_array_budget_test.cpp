// Array slots that a document asks for beyond the items it gives are
// counted over the whole read: each array may ask for at most 65535 such
// slots, and all of them together no more. Many small arrays asking for
// empty slots turned 16 KB of scene XML into gigabytes before.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/lang/console.h"
#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

Ref<Holder> Read(const std::string& members, std::vector<std::string>& errors) {
  ScopedConsoleCapture quiet;
  return XmlUtil::XmlToObject<Ref<Holder>>(
      XmlUtil::FromString("<Holder type='BindingTest.Holder'>" + members + "</Holder>"),
      [&](const std::exception& e) { errors.push_back(e.what()); });
}

TEST(XmlUtilArrayBudgetTest, EmptySlotsAreCountedOverTheWholeRead) {
  RegisterBindingTestTypes(TypeRegistry::Global());
  const std::string all_empty =
      "<Values type='int32[]' element_type='int32' rank='1' ranges='65535' />";
  const std::string one_more =
      "<Grid type='int32[,]' element_type='int32' rank='2' ranges='2,2'>"
      "<element>1</element><element>2</element><element>3</element></Grid>";
  const std::string filled =
      "<ItemArray type='BindingTest.Item[]' element_type='BindingTest.Item' rank='1' ranges='1'>"
      "<element><Id>4</Id></element></ItemArray>";

  std::vector<std::string> errors;
  const auto h = Read(all_empty + one_more + filled, errors);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(h->Values, nullptr);
  EXPECT_EQ(h->Values->Length(), 65535);
  EXPECT_EQ(h->Grid, nullptr);  // one empty slot past the read's total
  ASSERT_NE(h->ItemArray, nullptr);
  EXPECT_EQ((*h->ItemArray)[0]->Id, 4);  // arrays that give every item still read
  EXPECT_EQ(errors, std::vector<std::string>{
                        "The arrays of the document ask for more than 65535 slots beyond their "
                        "items."});

  // The next read counts afresh.
  errors.clear();
  const auto again = Read(one_more, errors);
  ASSERT_NE(again->Grid, nullptr);
  EXPECT_EQ(again->Grid->At(1, 0), 3);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace BindingTest
