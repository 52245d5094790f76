/*
 * Exercises the XML binding in both directions: objects to documents, documents to objects, and
 * clones. A filled Holder from MakeFull is compared with a stored document, and ReadHolder feeds
 * small hand-written documents to the reader and collects the console lines it prints. Reading
 * mostly reports a faulty member and carries on, while cyclic graphs, malformed text and null
 * arguments throw. The fixture registers the test types once, since the documents name classes in
 * their "type" attributes. The remaining tests cover files and streams, attribute and child
 * look-up, and binding on several threads.
 */
#include "base/binding/xml_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/binding_test_types.h"
#include "base/tests/support/temp_dir.h"

namespace BindingTest {
namespace {

// Binary mode keeps the bytes as stored, so line ends and a leading byte order mark can be
// compared exactly. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The record of binding_all_kinds.xml.
Ref<Holder> MakeFull() {
  // The unsigned values below lie beyond the signed range of their width, such as 4000000000
  // against the int32 limit of 2147483647, so a conversion through the signed type would show.
  auto h = New<Holder>();
  h->S8 = -8;
  h->U8 = 200;
  h->S16 = -16;
  h->U16 = 60000;
  h->S32 = -32;
  h->U32 = 4000000000u;
  h->S64 = -64;
  h->U64 = 18446744073709551615ull;
  h->F32 = 9.8f;
  h->F64 = 1.0 / 3;
  h->Flag = true;
  h->Letter = u'Z';
  h->Text = "";
  h->Paint = Color::Blue;
  // This one object is used three times, as Main, as an entry of Items and as an entry of
  // ItemArray. Its run-time type is more derived than the declared Item, so the writer has to
  // record the type.
  auto special = New<SpecialItem>();
  special->Id = 1;
  special->Label = "sword";
  special->Power = 2.5f;
  special->Inner = New<Item>();
  special->Inner->Id = 3;
  special->Inner->Label = "gem";
  h->Main = special;
  h->Numbers = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2, 3});
  auto plain = New<Item>();
  plain->Id = 2;
  h->Items = New<List<Ref<Item>>>();
  h->Items->Add(plain);
  h->Items->Add(special);
  // The null has to come right after the SpecialItem: the reading test relies on that order to
  // show which type an empty element takes.
  h->Items->Add(nullptr);
  h->Words = New<List<Str>>();
  h->Words->Add("a");
  h->Words->Add(Str());
  h->Scores = New<HashMap<Str, int32_t>>();
  h->Scores->Put("x", 1);
  h->Scores->Put("y", 2);
  h->ById = New<HashMap<int32_t, Ref<Item>>>();
  h->ById->Put(5, plain);
  h->Values = New<Array<int32_t>>(std::initializer_list<int32_t>{4, 5});
  // The flat index runs along the last dimension first. With 2 rows of 3, cell (1, 0) is flat
  // index 3 and holds 4, and cell (1, 2) is flat index 5 and holds 6.
  h->Grid = New<MdArray<int32_t, 2>>(std::array<int32_t, 2>{2, 3});
  for (int32_t i = 0; i < 6; ++i) h->Grid->Flat(i) = i + 1;
  // Only the first of the two slots is filled, so the array also carries a null record.
  h->ItemArray = New<Array<Ref<Item>>>(2);
  (*h->ItemArray)[0] = special;
  // Where and Price are set to values other than their defaults, so that a read which does not
  // restore them can be told from one that does. The same goes for Secret and Plain below.
  h->Where = Point{3, 4};
  h->Anything = Dyn(int32_t{5});
  h->Price = Decimal::Parse("1.5");
  h->SetEditorPath("ed/path");
  h->SetSerialNumber(99);
  h->SetSecret(5);
  h->SetPlain(6);
  return h;
}

// Each warning is one line: the message twice (text and failure).
std::string Warning(const std::string& message) {
  // Tests compare whole captured lines, so the separators and the closing "\r\n" are part of the
  // expected text.
  return "XmlUtil - " + message + " : " + message + "\r\n";
}

class XmlUtilTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. A plain TEST gets no such set-up and has to
  // register the types it needs itself.
  static void SetUpTestSuite() { RegisterBindingTestTypes(TypeRegistry::Global()); }

  // Passes no error callback, so the console is the only place where faults show up. The capture
  // lasts for this call alone, and the lines are handed out only if the caller asks for them.
  static Ref<Holder> ReadHolder(const std::string& xml,
                                std::vector<std::string>* warnings = nullptr) {
    ScopedConsoleCapture capture;
    auto h = XmlUtil::XmlToObject<Ref<Holder>>(XmlUtil::FromString(xml), nullptr);
    auto lines = capture.TakeLines();
    if (warnings != nullptr) *warnings = std::move(lines);
    return h;
  }
};

TEST_F(XmlUtilTest, WritesEveryMemberKindInTheBindingForm) {
  const std::string expected = ReadFile(TestData("base/xml/binding_all_kinds.xml"));
  // ReadFile returns an empty string for a missing file; stopping here separates a missing test
  // file from wrong output.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(XmlUtil::ToString(*XmlUtil::ObjectToXml(Dyn(MakeFull()))), expected);
}

TEST_F(XmlUtilTest, ReadsEveryMemberKind) {
  ScopedConsoleCapture capture;
  auto doc = XmlUtil::LoadXML(Str(TestData("base/xml/binding_all_kinds.xml")));
  ASSERT_NE(doc, nullptr);
  const Dyn value = XmlUtil::XmlToObject(doc, nullptr);  // the class comes from the root's "type"
  auto h = DynCast<Ref<Holder>>(value);
  ASSERT_NE(h, nullptr);
  // Everything that a full record contains must be read without a single warning, including the
  // members whose values are not restored.
  EXPECT_EQ(capture.TakeLines(), std::vector<std::string>{});

  EXPECT_EQ(h->S8, -8);
  EXPECT_EQ(h->U8, 200);
  EXPECT_EQ(h->S16, -16);
  EXPECT_EQ(h->U16, 60000);
  EXPECT_EQ(h->S32, -32);
  EXPECT_EQ(h->U32, 4000000000u);
  EXPECT_EQ(h->S64, -64);
  EXPECT_EQ(h->U64, 18446744073709551615ull);
  EXPECT_EQ(h->F32, 9.8f);
  EXPECT_EQ(h->F64, 0.33);  // written with two decimals
  EXPECT_TRUE(h->Flag);
  EXPECT_EQ(h->Letter, u'Z');
  EXPECT_EQ(h->Text, "");  // an empty element reads as the empty text
  EXPECT_EQ(h->Paint, Color::Blue);

  // A member declared by base type reads as its run-time type.
  auto main = std::dynamic_pointer_cast<SpecialItem>(h->Main);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Power, 2.5f);
  ASSERT_NE(main->Inner, nullptr);
  EXPECT_EQ(main->Inner->Label, "gem");

  EXPECT_EQ(std::vector<int32_t>(h->Numbers->begin(), h->Numbers->end()),
            (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(h->Items->Count(), 3);
  EXPECT_EQ(TypeOf(*(*h->Items)[0]).FullName(), "BindingTest.Item");
  EXPECT_EQ(TypeOf(*(*h->Items)[1]).FullName(), "BindingTest.SpecialItem");
  // The empty item follows one typed SpecialItem and is read as one.
  ASSERT_NE((*h->Items)[2], nullptr);
  EXPECT_EQ(TypeOf(*(*h->Items)[2]).FullName(), "BindingTest.SpecialItem");
  EXPECT_EQ((*h->Words)[1], "");

  std::vector<std::string> keys;
  for (const auto& e : *h->Scores) keys.push_back(e.Key.str() + "=" + std::to_string(e.Value));
  EXPECT_EQ(keys, (std::vector<std::string>{"x=1", "y=2"}));
  EXPECT_EQ(h->ById->Get(5)->Id, 2);
  // The written document holds no object identity. The entry under key 5 and the first list item
  // were one object in MakeFull, and each element now makes its own.
  EXPECT_NE(h->ById->Get(5), (*h->Items)[0]);  // an object reached twice reads as two copies

  EXPECT_EQ(h->Values->Length(), 2);
  EXPECT_EQ(h->Grid->GetLength(0), 2);
  EXPECT_EQ(h->Grid->GetLength(1), 3);
  EXPECT_EQ(h->Grid->At(1, 0), 4);
  EXPECT_EQ(h->Grid->At(1, 2), 6);
  EXPECT_NE(std::dynamic_pointer_cast<SpecialItem>((*h->ItemArray)[0]), nullptr);

  EXPECT_EQ(h->Where, Point{});  // value records are not restored
  EXPECT_EQ(h->Price, Decimal{});
  EXPECT_EQ(h->Anything.Text(), "5");  // the root object type reads text
  EXPECT_EQ(h->GetEditorPath(), "ed/path");
  EXPECT_EQ(h->GetSerialNumber(), 99);
  EXPECT_EQ(h->GetSecret(), 0);
  EXPECT_EQ(h->GetPlain(), 0);

  // A null record item is written as an empty element and reads back as a
  // new instance of the item type.
  ASSERT_NE((*h->ItemArray)[1], nullptr);
  EXPECT_EQ(TypeOf(*(*h->ItemArray)[1]).FullName(), "BindingTest.Item");
}

TEST_F(XmlUtilTest, NullMembersAreNotWrittenAndKeepConstructorValues) {
  auto bag = New<Bag>();
  // Clearing the name that the constructor set makes the writer leave the element out. The reader
  // then has nothing to assign, so the new Bag keeps "default": a null does not survive the round
  // trip.
  bag->Name = Str();
  const auto doc = XmlUtil::ObjectToXml(Dyn(bag));
  EXPECT_EQ(XmlUtil::ToString(*doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Bag type=\"BindingTest.Bag\" />\n");
  auto back = XmlUtil::XmlToObject<Ref<Bag>>(doc, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Name, "default");
  EXPECT_EQ(back->Thing, nullptr);

  auto h = ReadHolder("<Holder type='BindingTest.Holder'><S32>1</S32></Holder>");
  EXPECT_EQ(h->Text, "ctor");
}

TEST_F(XmlUtilTest, DataNeverReachesStaticFields) {
  // The counter is static and shared by all tests in the process, so it gets a known value before
  // the read tries to change it.
  Holder::Counter = 0;
  auto h = New<Holder>();
  const auto doc = XmlUtil::ObjectToXml(Dyn(h));
  EXPECT_FALSE(XmlUtil::FindChild(doc->document_element(), "Counter"));
  auto back =
      ReadHolder("<Holder type='BindingTest.Holder'><Counter>5</Counter><S8>1</S8></Holder>");
  EXPECT_EQ(Holder::Counter, 0);
  EXPECT_EQ(back->S8, 1);
}

TEST_F(XmlUtilTest, EnumValueWithoutNameWritesAnEmptyElement) {
  auto h = New<Holder>();
  // No enumerator of Color has the value 3, so there is no name to write. The empty element then
  // reads back without a warning and leaves Paint at Red, which means that the number is lost.
  h->Paint = static_cast<Color>(3);
  const auto doc = XmlUtil::ObjectToXml(Dyn(h), "h");
  const XmlNode paint = XmlUtil::FindChild(doc->document_element(), "Paint");
  ASSERT_TRUE(paint);
  EXPECT_FALSE(paint.first_child());
  std::vector<std::string> warnings;
  auto back = ReadHolder(XmlUtil::ToString(*doc), &warnings);
  EXPECT_EQ(back->Paint, Color::Red);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(XmlUtilTest, FaultyMembersWarnOnceEachAndTheRecordStillLoads) {
  // Reset first, so that the later check for 0 speaks of this read alone.
  Stranger::Constructed = 0;
  std::vector<std::string> errors;
  ScopedConsoleCapture capture;
  auto h = XmlUtil::XmlToObject<Ref<Holder>>(
      XmlUtil::LoadXML(Str(TestData("base/xml/binding_faults.xml"))),
      [&](const std::exception& e) { errors.push_back(e.what()); });
  // The callback and the console must report the same faults in the same order, one entry for
  // each. The two equal '#comment' entries are two separate faults, not a repeated report.
  const std::vector<std::string> expected = {
      "Input string was not in a correct format.",
      "Value was either too large or too small for uint8.",
      "A '#comment' node stands where an element is needed.",
      "A '#comment' node stands where an element is needed.",
      "The array has more items than its 2 slots.",
      "An item with the same key has already been added. Key: a",
      "The type 'BindingTest.Stranger' named by 'Main/@type' is not a 'BindingTest.Item'.",
      "CommonLangTest.BaseRecord",
      "A null item cannot be added to a list of int32.",
  };
  EXPECT_EQ(errors, expected);
  std::vector<std::string> lines;
  for (const auto& m : expected) lines.push_back(Warning(m));
  EXPECT_EQ(capture.TakeLines(), lines);

  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->S32, 0);
  EXPECT_EQ(h->U8, 0);
  EXPECT_EQ(h->S64, 64);
  EXPECT_EQ(h->Paint, Color::Red);  // an unknown name is no value, without a warning
  EXPECT_EQ(h->Text, "kept");
  ASSERT_NE(h->Values, nullptr);
  EXPECT_EQ(std::vector<int32_t>(h->Values->begin(), h->Values->end()),
            (std::vector<int32_t>{0, 1, 2}));
  // A collection that fails as a whole is dropped and its member stays null. Values above is
  // different: it keeps the items that could be read.
  EXPECT_EQ(h->Grid, nullptr);
  EXPECT_EQ(h->Scores, nullptr);
  EXPECT_EQ(h->Main, nullptr);
  EXPECT_EQ(Stranger::Constructed, 0);  // an unrelated class is never made
  EXPECT_EQ(h->Base, nullptr);
  EXPECT_EQ(h->Numbers, nullptr);
  EXPECT_EQ(h->Words->Count(), 1);
  EXPECT_EQ(h->GetSecret(), 0);  // NoSerialize is never read
  EXPECT_EQ(h->GetPlain(), 0);   // unmarked properties are never read
  EXPECT_EQ(h->GetEditorPath(), "ed/faults");
}

TEST_F(XmlUtilTest, CollectionsFailOnTheirOwnWork) {
  struct Case {
    const char* member;
    const char* warning;
  };
  // In the first case the array has slots 0 and 1. The comment uses up slot 0, the item 1 goes to
  // slot 1, and the item 2 finds no slot left, although there are only two real items.
  const Case cases[] = {
      // More children than slots, after a comment moved them on.
      {"<Values type='int32[]' element_type='int32' rank='1' "
       "ranges='2'><!--c--><element>1</element>"
       "<element>2</element></Values>",
       "The array has more items than its 2 slots."},
      // A huge array is refused before it is made.
      {"<Values type='int32[]' element_type='int32' rank='1' "
       "ranges='1000000000'><element>1</element></Values>",
       "The array asks for 1000000000 slots but holds 1 items."},
      {"<Values element_type='int32' ranges='2'><element>1</element></Values>",
       "The array element 'Values' has no \"rank\"."},
      {"<Values rank='1' ranges='1' element_type='No.Such'><element>1</element></Values>",
       "Unknown element_type 'No.Such'."},
      {"<Values rank='1' ranges='1' element_type='BindingTest.Item'><element>1</element></Values>",
       "The type 'BindingTest.Item[]' named by 'Values/@element_type' is not a 'int32[]'."},
      {"<Values rank='1' ranges='1' element_type='BindingTest.Bag'><element>1</element></Values>",
       "No array of rank 1 of BindingTest.Bag is known."},
      {"<Items element_type='BindingTest.Stranger'><element><Id>1</Id></element></Items>",
       "The type 'BindingTest.Stranger' named by 'Items/@element_type' is not a "
       "'BindingTest.Item'."},
      {"<ById key_type='int32' value_type='BindingTest.Item'><element><key "
       "/><value><Id>1</Id></value></element></ById>",
       "Value cannot be null."},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    // S32 stands before the faulty member in each document, so its value 7 shows that the record
    // itself was kept when the collection was dropped.
    auto h = ReadHolder(
        std::string("<Holder type='BindingTest.Holder'><S32>7</S32>") + c.member + "</Holder>",
        &warnings);
    ASSERT_NE(h, nullptr) << c.member;
    EXPECT_EQ(h->S32, 7);
    EXPECT_EQ(h->Values, nullptr);
    EXPECT_EQ(h->Items, nullptr);
    EXPECT_EQ(h->ById, nullptr);
    ASSERT_FALSE(warnings.empty()) << c.member;
    // Only the last line is compared, so a case may print other warnings before the one that ends
    // the collection.
    EXPECT_EQ(warnings.back(), Warning(c.warning)) << c.member;
  }
}

TEST_F(XmlUtilTest, ListItemsTakeTheRunningType) {
  auto h = ReadHolder(
      "<Holder type='BindingTest.Holder'><Items>"
      "<element><Id>1</Id></element>"  // no "element_type" and no "type" yet: no type
      "<element type='BindingTest.SpecialItem'><Id>2</Id></element>"
      "<element><Id>3</Id><Power>1.5</Power></element>"
      "<element type='BindingTest.Stranger'><Id>4</Id></element>"  // does not fit: null, type
                                                                   // unchanged
      "<element><Id>5</Id></element>"
      "</Items></Holder>");
  ASSERT_NE(h->Items, nullptr);
  ASSERT_EQ(h->Items->Count(), 5);
  EXPECT_EQ((*h->Items)[0], nullptr);
  // Power belongs to SpecialItem. The third element names no type, so a value of 1.5 here proves
  // that it was built with the type named by the second element.
  auto third = std::dynamic_pointer_cast<SpecialItem>((*h->Items)[2]);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Power, 1.5f);
  EXPECT_EQ((*h->Items)[3], nullptr);
  // The refused Stranger in between did not replace the running type, so the fifth element still
  // becomes a SpecialItem.
  EXPECT_NE(std::dynamic_pointer_cast<SpecialItem>((*h->Items)[4]), nullptr);
}

TEST_F(XmlUtilTest, RootTypeNamesDecideOnlyTheNonGenericRead) {
  auto doc = XmlUtil::FromString("<Item type='No.Such.Class'><Id>4</Id></Item>");
  // The template argument supplies the class here, so the unknown name in the root does no harm.
  // The call without a template argument further down has only that name to go by and returns a
  // null value.
  auto item = XmlUtil::XmlToObject<Ref<Item>>(doc, nullptr);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Id, 4);

  int calls = 0;
  ScopedConsoleCapture capture;
  EXPECT_TRUE(XmlUtil::XmlToObject(doc, [&](const std::exception&) { ++calls; }).IsNull());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(capture.TakeLines(),
            std::vector<std::string>{
                Warning("No type for element 'Item' (unknown type 'No.Such.Class').")});
  // A null document is a caller's mistake and throws, whereas faults in the data are reported and
  // leave a default value, such as 0 for the text "x" read as int32.
  EXPECT_THROW(XmlUtil::XmlToObject(Ref<XmlDocument>(), nullptr), ArgumentNullException);
  EXPECT_EQ(XmlUtil::XmlToObject<int32_t>(XmlUtil::FromString("<i>x</i>"), nullptr), 0);
}

TEST_F(XmlUtilTest, PropertyFlagsDecideWhatIsWrittenReadAndCloned) {
  auto h = New<Holder>();
  h->SetEditorPath("p");
  h->SetSerialNumber(42);
  h->SetSecret(3);
  const auto doc = XmlUtil::ObjectToXml(Dyn(h));
  const XmlNode root = doc->document_element();
  EXPECT_TRUE(XmlUtil::FindChild(root, "property.EditorPath"));
  EXPECT_TRUE(XmlUtil::FindChild(root, "property.SerialNumber"));
  EXPECT_FALSE(XmlUtil::FindChild(root, "property.Secret"));
  EXPECT_FALSE(XmlUtil::FindChild(root, "property.Plain"));
  EXPECT_EQ(XmlUtil::XmlToObject<Ref<Holder>>(doc, nullptr)->GetSerialNumber(), 42);

  // The last argument asks for the cloning form, which leaves out IgnoreClone properties. The
  // ordinary form above does write SerialNumber.
  const auto cloningDoc = XmlUtil::ObjectToXml(Dyn(h), "cloning", true);
  EXPECT_FALSE(XmlUtil::FindChild(cloningDoc->document_element(), "property.SerialNumber"));
  auto copy = XmlUtil::CloneObject(h);
  EXPECT_EQ(copy->GetEditorPath(), "p");
  EXPECT_EQ(copy->GetSerialNumber(), 7);  // what the constructor set
  EXPECT_EQ(copy->GetSecret(), 0);
  // A clone also skips an IgnoreClone element present in the document.
  const auto marked = XmlUtil::FromString(
      "<c type='BindingTest.Holder'><property.SerialNumber>5</property.SerialNumber></c>");
  // The flag works on the reading side as well: with cloning set to true, the 5 in the document is
  // passed over and the constructor's 7 stays.
  EXPECT_EQ(DynCast<Ref<Holder>>(XmlUtil::XmlToObject(&TypeOf<Holder>(), marked, true, nullptr))
                ->GetSerialNumber(),
            7);
}

TEST_F(XmlUtilTest, AnUnassignablePropertyLosesTheRecord) {
  std::vector<std::string> warnings;
  ScopedConsoleCapture capture;
  auto bag = XmlUtil::XmlToObject<Ref<Bag>>(
      XmlUtil::FromString(
          "<Bag type='BindingTest.Bag'><Name>n</Name><Thing type='BindingTest.Sealed'><Id>1</Id>"
          "<property.Fixed>2</property.Fixed></Thing></Bag>"),
      nullptr);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->Name, "n");
  EXPECT_EQ(bag->Thing, nullptr);
  // The class is refused before its contents are read, so the property that cannot be set adds no
  // second line.
  EXPECT_EQ(capture.TakeLines().size(), 1u);  // Sealed is no Item
  // As the root, Sealed is the requested type and its members are read. A property without a
  // setter then costs the whole object, unlike a badly formatted field, which costs only that
  // field.
  auto sealed = XmlUtil::XmlToObject<Ref<Sealed>>(
      XmlUtil::FromString(
          "<s type='BindingTest.Sealed'><Id>1</Id><property.Fixed>2</property.Fixed></s>"),
      nullptr);
  EXPECT_EQ(sealed, nullptr);
  EXPECT_EQ(capture.TakeLines(),
            std::vector<std::string>{Warning("Property set method not found.")});
}

TEST_F(XmlUtilTest, CloneCopiesDeeplyAndRoundsFloats) {
  EXPECT_EQ(XmlUtil::CloneObject(Str("text")), "text");
  EXPECT_EQ(XmlUtil::CloneObject(int32_t{5}), 5);
  EXPECT_EQ(XmlUtil::CloneObject(Color::Green), Color::Green);
  // A Point cloned on its own keeps its value, but as a member of a Holder it comes back as a
  // default Point, as the check on Where below shows.
  EXPECT_EQ(XmlUtil::CloneObject(Point{1, 2}), (Point{1, 2}));
  EXPECT_EQ(XmlUtil::CloneObject(Ref<Holder>()), nullptr);

  auto src = MakeFull();
  auto copy = XmlUtil::CloneObject(src);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, src);
  // Different pointers show that nested objects are copied too; changing the copy's Main or
  // Numbers leaves the source alone.
  EXPECT_NE(copy->Main, src->Main);
  EXPECT_NE(copy->Numbers, src->Numbers);
  EXPECT_EQ(copy->F64, 0.33);  // kept for result parity: 1/3 becomes 0.33
  EXPECT_EQ(copy->F32, 9.8f);
  EXPECT_EQ(copy->Where, Point{});
  EXPECT_EQ(copy->GetSerialNumber(), 7);
  EXPECT_EQ(std::dynamic_pointer_cast<SpecialItem>(copy->Main)->Inner->Label, "gem");

  auto list = New<List<int32_t>>(std::initializer_list<int32_t>{1, 2});
  auto listCopy = XmlUtil::CloneObject(list);
  EXPECT_NE(listCopy, list);
  EXPECT_EQ(listCopy->Count(), 2);
}

TEST_F(XmlUtilTest, CyclesAndDeepDocumentsFailCleanly) {
  auto a = New<Node>();
  auto b = New<Node>();
  a->Next = b;
  b->Next = a;
  // A cycle has no end to write, so writing and cloning both throw to the caller. Reading too deep
  // a document is milder: it prints warnings and keeps the upper levels.
  EXPECT_THROW(XmlUtil::ObjectToXml(Dyn(a)), InvalidOperationException);
  EXPECT_THROW(XmlUtil::CloneObject(a), InvalidOperationException);
  b->Next = nullptr;  // break the cycle so both are freed

  std::string deep;
  const int levels = 20000;
  // Each level takes 22 characters to open and 7 to close, 29 in all, so 40 per level is enough to
  // avoid growing the string again.
  deep.reserve(static_cast<size_t>(levels) * 40);
  for (int i = 0; i < levels; ++i) deep += "<Next><Value>1</Value>";
  for (int i = 0; i < levels; ++i) deep += "</Next>";
  ScopedConsoleCapture capture;
  auto root = XmlUtil::XmlToObject<Ref<Node>>(
      XmlUtil::FromString("<n type='BindingTest.Node'>" + deep + "</n>"), nullptr);
  ASSERT_NE(root, nullptr);
  int chain = 0;
  for (Node* n = root.get(); n != nullptr; n = n->Next.get()) ++chain;
  // The root comes on top of the kMaxDepth nested nodes, hence the extra one. The other levels of
  // the 20000 are cut off.
  EXPECT_EQ(chain, XmlUtil::kMaxDepth + 1);
  // Both children of the deepest node read (Value and Next) are refused.
  const std::string tooDeep = Warning("The object graph is too deep or cyclic to be bound as XML.");
  EXPECT_EQ(capture.TakeLines(), (std::vector<std::string>{tooDeep, tooDeep}));
  // Unlink iteratively: a long chain of shared pointers would free recursively.
  while (root != nullptr) root = std::exchange(root->Next, nullptr);
}

TEST_F(XmlUtilTest, ObjectFieldsFromElementAssignsEvenNull) {
  Item item;
  item.Id = 5;
  item.Label = "x";
  ScopedConsoleCapture capture;
  auto doc =
      XmlUtil::FromString("<e><Id>abc</Id><Label>y</Label><property.Label>z</property.Label></e>");
  // This call fills an object that already exists. The unreadable "abc" overwrites the old 5 with
  // 0 instead of leaving it, and the property form of Label is ignored without a warning.
  XmlUtil::ObjectFieldsFromXMLElement(doc->document_element(), item, false, nullptr);
  EXPECT_EQ(item.Id, 0);
  EXPECT_EQ(item.Label, "y");
  EXPECT_EQ(capture.TakeLines().size(), 1u);
}

TEST_F(XmlUtilTest, WritingNamesMustBeXmlNames) {
  auto list = New<List<int32_t>>(std::initializer_list<int32_t>{1});
  // Without a given name the root element is called after the type, and a backtick is not allowed
  // in an XML name. Generic types therefore need an explicit name, as in the next call.
  EXPECT_THROW(XmlUtil::ObjectToXml(Dyn(list)), XmlException);  // "List`1"
  const auto doc = XmlUtil::ObjectToXml(Dyn(list), "numbers");
  EXPECT_EQ(XmlUtil::ToString(*doc),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<numbers element_type=\"int32\">\n  "
            "<element>1</element>\n"
            "</numbers>\n");
  EXPECT_THROW(XmlUtil::ObjectToXml(Dyn()), ArgumentNullException);
}

TEST_F(XmlUtilTest, ParsesAndWritesDocuments) {
  EXPECT_THROW(XmlUtil::FromString("<a><b></a>"), XmlException);
  EXPECT_THROW(XmlUtil::FromString(""), XmlException);
  // A file that is not there gives null, while text that does not parse throws. Callers have to
  // handle both.
  EXPECT_EQ(XmlUtil::LoadXML(Str("no/such/file.xml")), nullptr);

  // The declared encoding does not lead to a conversion: the three bytes after the "t" come out as
  // they went in, and the declaration is rewritten to utf-8.
  auto doc = XmlUtil::FromString(
      "<?xml version=\"1.0\" encoding=\"gb2312\"?><!--top--><a x=\"1\">t\xe4\xb8\xad</a>");
  EXPECT_EQ(
      XmlUtil::ToString(*doc),
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!--top-->\n<a x=\"1\">t\xe4\xb8\xad</a>\n");

  CommonLang::testing::TempDir dir;
  const std::string file = dir.File("doc.xml");
  XmlUtil::SaveXML(file, *doc);
  const std::string saved = ReadFile(file);
  // SaveXML puts the UTF-8 byte order mark at the front, which ToString does not do. Loading the
  // file again has to cope with it.
  EXPECT_EQ(saved.substr(0, 3), "\xEF\xBB\xBF");
  auto back = XmlUtil::LoadXML(Str(file));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(XmlUtil::GetTextValue(back->document_element()), "t\xe4\xb8\xad");

  MemoryStream out;
  // The last argument tells whether to close the stream. It stays open here because the same
  // stream is read next, and the position must go back to 0 first, since writing left it at the
  // end.
  XmlUtil::SaveToXML(out, Dyn(New<Item>()), false);
  EXPECT_TRUE(out.CanWrite());
  out.SetPosition(0);
  auto item = XmlUtil::XmlToObject<Ref<Item>>(XmlUtil::LoadXML(out, true), nullptr);
  EXPECT_NE(item, nullptr);
  EXPECT_FALSE(out.CanRead());  // closed as asked

  const std::string bad = "<a>";
  MemoryStream broken(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
  EXPECT_THROW(XmlUtil::LoadXML(broken, true), XmlException);
  EXPECT_FALSE(broken.CanRead());  // closed on failure too
}

TEST_F(XmlUtilTest, LooksUpAttributesAndChildren) {
  auto doc = XmlUtil::FromString(
      "<a k='v' empty=''><!--c-->text<b/><c type='BindingTest.Item'/><b>2</b></a>");
  const XmlNode a = doc->document_element();
  Str value;
  EXPECT_TRUE(XmlUtil::TryGetAttribute(a, "k", value, true));
  EXPECT_EQ(value, "v");
  EXPECT_TRUE(XmlUtil::TryGetAttribute(a, "empty", value, false));
  EXPECT_EQ(value, "");
  // With the last argument true, an empty attribute counts as missing. A failed look-up also sets
  // the output to null, so the text of an earlier call does not linger.
  EXPECT_FALSE(XmlUtil::TryGetAttribute(a, "empty", value, true));
  EXPECT_TRUE(value.IsNull());
  EXPECT_FALSE(XmlUtil::TryGetAttribute(a, "none", value, false));
  EXPECT_TRUE(XmlUtil::GetAttribute(a, "none").IsNull());
  // The look-up returns the first match. The first b is followed by c, while the b that holds "2"
  // comes last and is not the one found.
  EXPECT_EQ(XmlUtil::FindChild(a, "b").next_sibling().name(), std::string("c"));
  EXPECT_EQ(XmlUtil::FindChild(a, "#comment").type(), pugi::node_comment);
  EXPECT_FALSE(XmlUtil::FindChild(a, "B"));
  EXPECT_TRUE(XmlUtil::GetTextValue(a).IsNull());  // the first child is a comment
  // From the comment, the four steps lead over the text, the first b and c to the last b.
  EXPECT_EQ(XmlUtil::GetTextValue(XmlUtil::FindChild(a, "#comment")
                                      .next_sibling()
                                      .next_sibling()
                                      .next_sibling()
                                      .next_sibling()),
            "2");
  EXPECT_EQ(XmlUtil::GetTypeFromAttribute(XmlUtil::FindChild(a, "c"), "type"), &TypeOf<Item>());
  // The text "v" names no known type, so the given default comes back.
  EXPECT_EQ(XmlUtil::GetTypeFromAttribute(a, "k", &TypeOf<Bag>()), &TypeOf<Bag>());
  XmlNode b = XmlUtil::FindChild(a, "b");
  // The name written for a generic type must lead the reader back to the very same type object, so
  // pointers are compared.
  XmlUtil::SetTypeToAttribute(b, "type", TypeOf<Ref<List<int32_t>>>());
  EXPECT_EQ(XmlUtil::GetTypeFromAttribute(b, "type"), &TypeOf<Ref<List<int32_t>>>());
}

TEST_F(XmlUtilTest, BindsOnManyThreadsAtOnce) {
  const auto src = MakeFull();
  // The expected text comes from a clone and not from the source, because cloning changes the
  // record: F64 becomes 0.33 and the null list item becomes an object.
  const auto once = XmlUtil::CloneObject(src);
  once->SetSerialNumber(99);
  const std::string expected = XmlUtil::ToString(*XmlUtil::ObjectToXml(Dyn(once)));
  // All six slots exist before the first thread starts. Each thread writes only its own slot, so
  // the vector needs no lock, and src is only read.
  std::vector<std::string> results(6);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t) {
    // The index is captured by value because the loop changes t while the threads run. The other
    // captured objects outlive the threads, which are joined below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 20; ++i) {
        const auto copy = XmlUtil::CloneObject(src);
        copy->SetSerialNumber(99);  // the one member a clone leaves out
        results[t] = XmlUtil::ToString(*XmlUtil::ObjectToXml(Dyn(copy)));
      }
    });
  }
  // The results may be read only after each thread has ended.
  for (auto& th : threads) th.join();
  for (const auto& r : results) EXPECT_EQ(r, expected);
}

TEST(XmlSerializableAttributeTest, FlagsAreBits) {
  EXPECT_FALSE(XmlSerializableAttribute(XmlSerializableProperty::Mark).IgnoreClone());
  EXPECT_TRUE(XmlSerializableAttribute(XmlSerializableProperty::IgnoreClone).IgnoreClone());
  EXPECT_FALSE(XmlSerializableAttribute(XmlSerializableProperty::IgnoreClone).NoSerialize());
  EXPECT_TRUE(XmlSerializableAttribute(XmlSerializableProperty::NoSerialize).NoSerialize());
  // The value 3 has both flag bits set, so each question must test its own bit and not compare the
  // whole value.
  const XmlSerializableAttribute both(static_cast<XmlSerializableProperty>(3));
  EXPECT_TRUE(both.IgnoreClone());
  EXPECT_TRUE(both.NoSerialize());
  // This test does not use the fixture, so it registers the library types itself before looking
  // one up by name.
  RegisterCommonLangTypes(TypeRegistry::Global());
  EXPECT_EQ(TypeRegistry::Global().FindType("CommonLang.XmlSerializableAttribute"),
            &TypeOf<XmlSerializableAttribute>());
  EXPECT_EQ(TypeOf<XmlSerializableProperty>().FullName(), "CommonLang.XmlSerializableProperty");
}

}  // namespace
}  // namespace BindingTest
