#include "base/tests/support/binding_test_types.h"

#include <cstdlib>
#include "tolvane_paths.h"

namespace BindingTest {

std::string TestData(const std::string& relative) {
  const char* env = std::getenv("TOLVANE_TESTDATA");
  return std::string(env != nullptr && *env != '\0' ? env : TOLVANE_TESTDATA) + "/" + relative;
}

int32_t Holder::Counter = 0;
int32_t Settings::Port = 80;
Str Settings::Host = "localhost";
float Settings::Ratio = 1;
bool Settings::Verbose = false;
Color Settings::Paint = Color::Red;

CL_TYPE(Item, "BindingTest.Item") {
  CL_FIELDS(t, Id, Label);
}

CL_TYPE(SpecialItem, "BindingTest.SpecialItem", Item) {
  CL_FIELDS(t, Power, Inner);
}

CL_TYPE(Stranger, "BindingTest.Stranger") {
  CL_FIELDS(t, Id);
}

CL_TYPE(Bag, "BindingTest.Bag") {
  CL_FIELDS(t, Name, Thing, Nums);
}

CL_TYPE(Sealed, "BindingTest.Sealed") {
  CL_FIELDS(t, Id);
  t.Property("Fixed", &Sealed::GetFixed)
      .Attr<XmlSerializableAttribute>(XmlSerializableProperty::Mark);
}

CL_TYPE(Holder, "BindingTest.Holder") {
  CL_FIELDS(t, S8, U8, S16, U16, S32, U32, S64, U64, F32, F64, Flag, Letter, Text, Paint, Main,
            Base, Numbers, Items, Words, Scores, ById, Values, Grid, ItemArray, Where, Anything,
            Price);
  t.StaticField("Counter", &Holder::Counter);
  t.Property("EditorPath", &Holder::GetEditorPath, &Holder::SetEditorPath)
      .Attr<XmlSerializableAttribute>(XmlSerializableProperty::Mark);
  t.Property("SerialNumber", &Holder::GetSerialNumber, &Holder::SetSerialNumber)
      .Attr<XmlSerializableAttribute>(XmlSerializableProperty::IgnoreClone);
  t.Property("Secret", &Holder::GetSecret, &Holder::SetSecret)
      .Attr<XmlSerializableAttribute>(XmlSerializableProperty::NoSerialize);
  t.Property("Plain", &Holder::GetPlain, &Holder::SetPlain);
}

CL_TYPE(Node, "BindingTest.Node") {
  CL_FIELDS(t, Value, Next);
}

CL_TYPE(Pair, "BindingTest.Pair") {
  CL_FIELDS(t, a, b);
}

CL_TYPE(CsvRecord, "BindingTest.CsvRecord") {
  CL_FIELDS(t, id, name, tags, pairs, notes, paint, table);
}

CL_TYPE(Config, "BindingTest.Config") {
  CL_FIELDS(t, count, name, ratio, paint, levels);
}

CL_TYPE(Settings, "BindingTest.Settings") {
  t.StaticField("Port", &Settings::Port);
  t.StaticField("Host", &Settings::Host);
  t.StaticField("Ratio", &Settings::Ratio);
  t.StaticField("Verbose", &Settings::Verbose);
  t.StaticField("Paint", &Settings::Paint);
  t.Const("Limit", int32_t{99});
}

void RegisterBindingTestTypes(TypeRegistry& registry) {
  CommonLangTest::RegisterTestTypes(registry);
  registry.AddModule("BindingTest")
      .Add<Item, SpecialItem, Stranger, Bag, Sealed, Holder, Node, Config, Settings, Pair,
           CsvRecord>();
}

}  // namespace BindingTest
