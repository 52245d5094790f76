#include "base/tests/support/test_types.h"

namespace CommonLangTest {

int32_t DerivedRecord::Counter = 0;

CL_ENUM(Color, "CommonLangTest.Color", Red, Green, Blue, Minus) {
  e.Member("Green").Attr<TagAttribute>("grass");
}

CL_ENUM(Small, "CommonLangTest.Small", Zero, One, Big) {}

CL_ENUM(DerivedRecord::Mode, "CommonLangTest.DerivedRecord+Mode", Off, On) {}

CL_TYPE(TagAttribute, "CommonLangTest.TagAttribute", Attribute) { CL_FIELDS(t, text); }

CL_TYPE(OtherAttribute, "CommonLangTest.OtherAttribute", Attribute) {}

CL_STRUCT_TYPE(Point, "CommonLangTest.Point") { CL_FIELDS(t, X, Y); }

CL_INTERFACE_TYPE(IShape, "CommonLangTest.IShape") {}

CL_TYPE(BaseRecord, "CommonLangTest.BaseRecord") {
  t.Attr<TagAttribute>("base");
  CL_FIELDS(t, ID, Name);
  t.Member("ID").Attr<TagAttribute>("id");
}

CL_TYPE(DerivedRecord, "CommonLangTest.DerivedRecord", BaseRecord, IShape) {
  t.Attr<OtherAttribute>();
  CL_FIELDS(t, Size, Numbers, Names, Values, Grid, Paint, State, Where, Child, Anything);
  t.StaticField("Counter", &DerivedRecord::Counter);
  t.Const("Limit", int32_t{99});
  t.Property("Level", &DerivedRecord::GetLevel, &DerivedRecord::SetLevel);
  t.Method("Twice", &DerivedRecord::Twice);
  t.Method("Fail", &DerivedRecord::Fail);
}

CL_TYPE(LeafRecord, "CommonLangTest.LeafRecord", DerivedRecord) { CL_FIELDS(t, ID2); }

CL_TYPE(NoDefault, "CommonLangTest.NoDefault") {
  CL_FIELDS(t, value, text);
  t.Constructor<int32_t>();
  t.Constructor<int32_t, Str>();
}

void RegisterTestTypes(TypeRegistry& registry) {
  RegisterCommonLangTypes(registry);
  registry.AddModule("CommonLangTest")
      .Add<Color, Small, DerivedRecord::Mode, TagAttribute, OtherAttribute, Point, IShape, BaseRecord,
           DerivedRecord, LeafRecord, NoDefault>();
}

}  // namespace CommonLangTest
