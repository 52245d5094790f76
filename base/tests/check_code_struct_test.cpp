#include "base/binding/check_code_struct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"

namespace CodeTest {

using namespace CommonLang;

class ISpin {
  CL_REFLECT_STATIC(ISpin)
  virtual ~ISpin() = default;
};
class Gear : public Object {
  CL_REFLECT(Gear)
};
class BigGear : public Gear {
  CL_REFLECT(BigGear)
};
class Spinner : public Object, public ISpin {
  CL_REFLECT(Spinner)
};

class Machine : public Object {
  CL_REFLECT(Machine)
  int32_t Weight = 0;
};
class Engine : public Machine {
  CL_REFLECT(Engine)
  Ref<Gear> Main;
  Str Label;
  Ref<Gear> Spare;
};
class Wheel : public Machine {
  CL_REFLECT(Wheel)
  Ref<BigGear> Big;
  Ref<Spinner> GetRotor() const { return nullptr; }
  int32_t GetSize() const { return 0; }
};

CL_INTERFACE_TYPE(ISpin, "CodeTest.ISpin") {}
CL_TYPE(Gear, "CodeTest.Gear") {}
CL_TYPE(BigGear, "CodeTest.BigGear", Gear) {}
CL_TYPE(Spinner, "CodeTest.Spinner", ISpin) {}
CL_TYPE(Machine, "CodeTest.Machine") { CL_FIELDS(t, Weight); }
CL_TYPE(Engine, "CodeTest.Engine", Machine) { CL_FIELDS(t, Main, Label, Spare); }
CL_TYPE(Wheel, "CodeTest.Wheel", Machine) {
  CL_FIELDS(t, Big);
  t.Property("Rotor", &Wheel::GetRotor);
  t.Property("Size", &Wheel::GetSize);
}

namespace {

class CheckCodeStructTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TypeRegistry::Global().AddModule("CodeTest").Add<ISpin, Gear, BigGear, Spinner, Machine, Engine, Wheel>();
  }
};

TEST_F(CheckCodeStructTest, EmptyListFindsNothing) {
  const CheckCodeStruct report(TypeOf<Machine>(), {});
  EXPECT_TRUE(report.StructNodes().empty());
  EXPECT_EQ(report.GenInfo(), "");
}

TEST_F(CheckCodeStructTest, ClassWithTwoMatchingFieldsIsNamedTwice) {
  const CheckCodeStruct report(TypeOf<Engine>(), {&TypeOf<Gear>()});
  EXPECT_EQ(report.GenInfo(),
            "CodeTest.Engine\n"
            "\tMain : Gear\n"
            "CodeTest.Engine\n"
            "\tSpare : Gear\n");
}

TEST_F(CheckCodeStructTest, FindsSubclassTypedFieldsAndInterfaceTypedProperties) {
  const CheckCodeStruct report(TypeOf<Machine>(), {&TypeOf<Gear>(), &TypeOf<ISpin>()});
  EXPECT_EQ(report.GenInfo(),
            "CodeTest.Engine\n"
            "\tMain : Gear\n"
            "CodeTest.Engine\n"
            "\tSpare : Gear\n"
            "CodeTest.Wheel\n"
            "\tBig : BigGear\n"
            "CodeTest.Wheel\n"
            "\tRotor : Spinner\n");
  ASSERT_EQ(report.StructNodes().size(), 4u);
  const auto& rotor = report.StructNodes()[3];
  EXPECT_EQ(rotor.OwnerType, &TypeOf<Wheel>());
  EXPECT_TRUE(rotor.Member->IsProperty());
  EXPECT_EQ(rotor.MemberType(), &TypeOf<Spinner>());
  EXPECT_EQ(report.BaseType(), &TypeOf<Machine>());
  EXPECT_EQ(report.DeclaredTypes().size(), 2u);
}

TEST_F(CheckCodeStructTest, InheritedFieldsAreReportedForEachSubclass) {
  const CheckCodeStruct report(TypeOf<Machine>(), {&TypeOf<int32_t>()});
  EXPECT_EQ(report.GenInfo(),
            "CodeTest.Engine\n"
            "\tWeight : int32\n"
            "CodeTest.Machine\n"
            "\tWeight : int32\n"
            "CodeTest.Wheel\n"
            "\tWeight : int32\n"
            "CodeTest.Wheel\n"
            "\tSize : int32\n");
}

TEST_F(CheckCodeStructTest, DeclaredTypeTest) {
  CheckCodeStruct report(TypeOf<Machine>(), {&TypeOf<Gear>(), &TypeOf<ISpin>()});
  struct Case {
    const TypeMeta* type;
    bool expected;
  };
  const Case cases[] = {
      {&TypeOf<Gear>(), true},  {&TypeOf<BigGear>(), true}, {&TypeOf<Spinner>(), true},
      {&TypeOf<ISpin>(), true}, {&TypeOf<Engine>(), false}, {&StringType(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(report.IsDeclaredType(*c.type), c.expected) << c.type->FullName();
  report.SetDeclaredTypes({&TypeOf<Engine>()});
  EXPECT_TRUE(report.IsDeclaredType(TypeOf<Engine>()));
  EXPECT_FALSE(report.IsDeclaredType(TypeOf<Gear>()));
  EXPECT_EQ(report.StructNodes().size(), 4u);  // findings stay as made
}

}  // namespace
}  // namespace CodeTest
