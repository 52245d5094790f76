// The text of a value element is read by the rules of Parser::StringToObject,
// whichever way the binding reaches it: the element alone, a record's
// member, a list item, with a "type" attribute or without. Edge cases of
// every primitive: signs, blanks, overflow, other bases, empty text, and
// the names of the special floating values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/convert.h"
#include "base/binding/parser.h"
#include "base/binding/reflection_util.h"
#include "base/binding/xml_util.h"
#include "base/lang/console.h"
#include "base/tests/support/binding_test_types.h"

namespace BindingTest {
namespace {

// One row of the table. The test tells values from failures by the text of `want`: a value always
// holds a colon, as in "int32:12", while a failure's kind such as "FormatException" holds none, so
// a new row must keep to that form.
struct Case {
  const char* member;  // of Holder
  const char* text;
  const char* want;  // "type:value", "null" or the failure's kind
};

// Rows that differ by a little mark the borders of the rules. Blanks around a number are dropped,
// yet a text of blanks alone is a FormatException, while an empty text is null. A comma is refused
// in "1,000" for S32 but accepted in "1,000.5" for F64. Too large a float overflows, and too small
// a one becomes 0. The no-break space is a literal of its own because a hex escape would otherwise
// take the following 5 as one more digit.
const Case kCases[] = {
    {"S32", "0", "int32:0"},
    {"S32", "-0", "int32:0"},
    {"S32", "+12", "int32:12"},
    {"S32", " \t12\r\n", "int32:12"},
    {"S32", "007", "int32:7"},
    {"S32", "2147483647", "int32:2147483647"},
    {"S32", "-2147483648", "int32:-2147483648"},
    {"S32", "2147483648", "OverflowException"},
    {"S32", "-2147483649", "OverflowException"},
    {"S32", "99999999999999999999", "OverflowException"},
    {"S32", "", "null"},
    {"S32", " ", "FormatException"},
    {"S32", "+", "FormatException"},
    {"S32", "+-1", "FormatException"},
    {"S32", "- 1", "FormatException"},
    {"S32", "1 2", "FormatException"},
    {"S32", "0x10", "FormatException"},
    {"S32", "1e3", "FormatException"},
    {"S32", "1.0", "FormatException"},
    {"S32", "1,000", "FormatException"},
    {"S32",
     "\xc2\xa0"
     "5",
     "FormatException"},
    {"S8", "-128", "int8:-128"},
    {"S8", "128", "OverflowException"},
    {"U8", "-0", "uint8:0"},
    {"U8", "-1", "OverflowException"},
    {"U8", "255", "uint8:255"},
    {"S16", "-32769", "OverflowException"},
    {"U16", "65535", "uint16:65535"},
    {"U32", "4294967296", "OverflowException"},
    {"S64", "-9223372036854775808", "int64:-9223372036854775808"},
    {"S64", "-9223372036854775809", "OverflowException"},
    {"U64", "18446744073709551615", "uint64:18446744073709551615"},
    {"U64", "18446744073709551616", "OverflowException"},
    {"Flag", "True", "bool:True"},
    {"Flag", " fALSE\n", "bool:False"},
    {"Flag", "1", "FormatException"},
    {"Flag", "yes", "FormatException"},
    {"Flag", "truex", "FormatException"},
    {"Letter", "x", "char16:x"},
    {"Letter", " ", "char16: "},
    {"Letter", "\xe4\xb8\xad", "char16:\xe4\xb8\xad"},
    {"Letter", "xy", "FormatException"},
    {"Letter", "\xf0\x9f\x98\x80", "FormatException"},
    {"F64", "1.5", "float64:1.5"},
    {"F64", "+1.5", "float64:1.5"},
    {"F64", " -.5 ", "float64:-0.5"},
    {"F64", "5.", "float64:5"},
    {"F64", "1E-3", "float64:0.001"},
    {"F64", "1,000.5", "float64:1000.5"},
    {"F64", ",5", "FormatException"},
    {"F64", "1e", "FormatException"},
    {"F64", "e5", "FormatException"},
    {"F64", "1.2.3", "FormatException"},
    {"F64", "0x1p3", "FormatException"},
    {"F64", "1.5f", "FormatException"},
    {"F64", "1e400", "OverflowException"},
    {"F64", "1e-400", "float64:0"},
    {"F64", "NaN", "float64:NaN"},
    {"F64", "nan", "float64:NaN"},
    {"F64", "-NaN", "FormatException"},
    {"F64", "-infinity", "float64:-Infinity"},
    {"F64", "+Infinity", "float64:Infinity"},
    {"F64", "inf", "FormatException"},
    {"F64", "", "null"},
    {"F64", "  ", "FormatException"},
    {"F32", "0.1", "float32:0.1"},
    {"F32", "3.4028235e38", "float32:3.4028235E+38"},
    {"F32", "1e39", "OverflowException"},
    {"F32", "1e-50", "float32:0"},
    {"F32", "INFINITY", "float32:Infinity"},
};

// Puts the type's name before the value, so a read that gives the right digits in the wrong type
// still fails: "int32:5" is not "int64:5". Null is answered before the type is asked for.
std::string Outcome(const Dyn& value) {
  if (value.IsNull()) return "null";
  return value.Type()->FullName() + ":" + value.ToString().str();
}

// The pointer form of dynamic_cast gives null, not a throw, for an exception outside the library's
// own Exception. Such a one becomes "std::exception", which no row wants, so it shows up as a
// mismatch.
std::string Failure(const std::exception& e) {
  const auto* known = dynamic_cast<const Exception*>(&e);
  return known != nullptr ? known->KindName() : "std::exception";
}

// Parser::StringToObject's outcome, and its message on a failure.
std::string Parsed(const Case& c, std::string& message) {
  // `message` is written only on a failure. On success it keeps the caller's empty string, which
  // the test then compares with the equally empty message of the bound read.
  try {
    return Outcome(
        Parser::StringToObject(Str(c.text), TypeOf<Holder>().GetField(c.member)->ValueType()));
  } catch (const std::exception& e) {
    message = e.what();
    return Failure(e);
  }
}

// The failure `read` reports (each one alike), else what it gives.
template <class ReadFn>
std::string Bound(ReadFn read, std::string& message) {
  // The handler only records and returns, so a read may go on after a bad text and report again. A
  // member given twice can therefore leave two entries here.
  std::vector<std::string> failures;
  std::vector<std::string> messages;
  const XmlUtil::ErrorHandler error = [&](const std::exception& e) {
    failures.push_back(Failure(e));
    messages.push_back(e.what());
  };
  // The read has to finish before the lists are looked at. Once anything was reported, what the
  // read returned is dropped and the first failure's kind stands in its place.
  const std::string got = read(error);
  if (failures.empty()) return got;
  for (const std::string& m : messages) EXPECT_EQ(m, messages.front());
  message = messages.front();
  return failures.front();
}

TEST(XmlUtilTextValuesTest, ValueTextsReadAsTheParserReadsThem) {
  RegisterBindingTestTypes(TypeRegistry::Global());
  ScopedConsoleCapture quiet;
  const TypeMeta& holderType = TypeOf<Holder>();
  // An untouched Holder supplies the value a member is expected to keep when its text reads as
  // null.
  const Ref<Holder> defaults = New<Holder>();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.member) + " <- '" + c.text + "'");
    const MemberMeta& member = *holderType.GetField(c.member);
    const TypeMeta& type = member.ValueType();
    std::string parsedMessage;
    const std::string parsed = Parsed(c, parsedMessage);
    EXPECT_EQ(parsed, c.want);
    // "char16: " counts as a value because of its colon, "OverflowException" as a failure, and
    // "null" as neither.
    const bool fails = parsed != "null" && parsed.find(':') == std::string::npos;

    // Built through the tree, so that blank texts stay as they are.
    XmlDocument doc;
    XmlNode holder = doc.append_child("Holder");
    holder.append_attribute("type").set_value(holderType.FullName().c_str());
    // The same text goes in twice, first without and then with a "type" attribute, so both forms
    // can be held against the one parser outcome.
    XmlNode plain = holder.append_child(c.member);
    plain.append_child(pugi::node_pcdata).set_value(c.text);
    XmlNode typed = holder.append_child(c.member);
    typed.append_attribute("type").set_value(type.FullName().c_str());
    typed.append_child(pugi::node_pcdata).set_value(c.text);
    XmlNode list = doc.append_child("List");
    list.append_attribute("element_type").set_value(type.FullName().c_str());
    XmlNode item = list.append_child("element");
    item.append_child(pugi::node_pcdata).set_value(c.text);

    // Each element is read alone with the member's type passed in. The messages are compared on
    // success too, where both are empty.
    for (const XmlNode& e : {plain, typed}) {
      std::string message;
      const std::string alone = Bound(
          [&](const XmlUtil::ErrorHandler& error) {
            return Outcome(XmlUtil::ObjectFromXmlElement(e, &type, false, error));
          },
          message);
      EXPECT_EQ(alone, parsed);
      EXPECT_EQ(message, parsedMessage);
    }

    // As a member: twice, so a failure leaves the value of the first.
    holder.remove_child(typed);
    holder.append_copy(plain);
    std::string message;
    const std::string asMember = Bound(
        [&](const XmlUtil::ErrorHandler& error) {
          // The whole record is read and then only the tested member is taken out of it, so the
          // comparison covers the way from element to field.
          const Dyn record = XmlUtil::ObjectFromXmlElement(holder, &holderType, false, error);
          return Outcome(member.GetValue(record.ObjectRef().get()));
        },
        message);
    if (fails) {
      EXPECT_EQ(asMember, parsed);
      EXPECT_EQ(message, parsedMessage);
    } else {
      // Empty text for S32 parses to null, which an int32 field cannot hold, so the expected
      // outcome is then the fresh Holder's S32.
      EXPECT_EQ(asMember, parsed == "null" ? Outcome(member.GetValue(defaults.get())) : parsed);
    }

    // The list type is looked up by name, for S32 "CommonLang.List`1[int32]". When there is none
    // the row ends here, so checks that every row needs belong above this point.
    const TypeMeta* listType =
        ReflectionUtil::GetType("CommonLang.List`1[" + type.FullName() + "]");
    if (listType == nullptr) continue;
    const std::string items = Bound(
        [&](const XmlUtil::ErrorHandler& error) {
          // A throw is caught inside the read, so Bound still gets to look at what was reported.
          // For "1 2" the reported FormatException wins over "refused"; for an empty text
          // "refused" is expected, which needs a throw with no report before it.
          try {
            const Dyn got = XmlUtil::ObjectFromXMLElementList(list, *listType, false, error);
            // The list was built with a single element, so index 0 is the item under test.
            const ListOps& ops = *listType->GetListOps();
            return Outcome(ops.get(*got.ObjectRef(), 0));
          } catch (const std::exception&) {
            return std::string("refused");  // a list of values takes no null item
          }
        },
        message);
    EXPECT_EQ(items, parsed == "null" ? "refused" : parsed);
  }
}

// A converter registered for a primitive type comes before the number
// rules in a bound element too.
class CountParser : public Parser::ParserAdapter {
 public:
  // The adapter is tied to uint16_t, which is why U16 is served by it and U8 is not.
  CountParser() : ParserAdapter(TypeOf<uint16_t>()) {}
  Dyn StringToObject(const Str& text) override {
    // The number rules cannot read "many", so a 9999 can only have come from this converter.
    return text == "many" ? Dyn(uint16_t{9999}) : Dyn();
  }
  Str ObjectToString(const Dyn&) override { return Str(); }
};

// The converter stays registered when this test ends, and the table test has a U16 row that
// expects the number rules. By default gtest runs the tests of a suite in the order they are
// defined, so this one belongs after the table.
TEST(XmlUtilTextValuesTest, RegisteredConvertersComeFirst) {
  RegisterBindingTestTypes(TypeRegistry::Global());
  Parser::RegistParser(New<CountParser>());
  ScopedConsoleCapture quiet;
  const auto h = XmlUtil::XmlToObject<Ref<Holder>>(
      XmlUtil::FromString(
          "<Holder type='BindingTest.Holder'><U16>many</U16><U8>many</U8><S32>5</S32></Holder>"),
      nullptr);
  // Stops the test on a null result, since the lines below dereference it.
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->U16, 9999);
  // "many" is no uint8 number, so U8 stays 0. S32 comes after it in the text and still reads 5,
  // which shows that one bad member does not end the record.
  EXPECT_EQ(h->U8, 0);
  EXPECT_EQ(h->S32, 5);
}

}  // namespace
}  // namespace BindingTest
