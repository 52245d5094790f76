// Member field maps: MemberDescAttribute, FieldsMap and FieldManager.

#include "base/binding/fields_map.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/binding/field_manager.h"
#include "base/lang/console.h"

namespace FieldsMapTest {

using namespace CommonLang;

// The four members of the plain case.
class Basic : public Object {
  CL_REFLECT(Basic)
  int32_t Hp = 0;
  int16_t Level = 0;
  float Speed = 0;
  Str Name;
};

class DerivedBasic : public Basic {
  CL_REFLECT(DerivedBasic)
};

// Members of every kind and of the compatible types.
class Rich : public Object {
  CL_REFLECT(Rich)
  int32_t Hp = 0;
  uint32_t Gold = 0;
  int16_t Drift = 0;
  uint8_t Tier = 0;
  int64_t Huge = 0;  // not compatible with int32
  double Range = 0;
  Str Title;
  static int32_t Count;

  int32_t GetPower() const { return Hp * 2; }
  int32_t GetLevel() const { return 9; }
  int32_t Broken() const { throw InvalidOperationException("broken inside"); }
  int32_t Twice(int32_t v) const { return v * 2; }  // has a parameter: never taken
};
int32_t Rich::Count = 0;

CL_TYPE(Basic, "FieldsMapTest.Basic") {
  CL_FIELDS(t, Hp, Level, Speed, Name);
}
CL_TYPE(DerivedBasic, "FieldsMapTest.DerivedBasic", Basic) {}
CL_TYPE(Rich, "FieldsMapTest.Rich") {
  CL_FIELDS(t, Hp, Gold, Drift, Tier, Huge, Range, Title);
  t.StaticField("Count", &Rich::Count);
  t.Const("MaxHp", int32_t{999});
  t.Member("Hp").Attr<DescAttribute>("hit points");
  t.Property("Power", &Rich::GetPower);
  t.Method("GetLevel", &Rich::GetLevel).Attr<DescAttribute>("Lv");
  t.Method("Broken", &Rich::Broken);
  t.Method("Twice", &Rich::Twice);
}

const TypeMeta& S32() {
  return TypeOf<int32_t>();
}

// The integer table of the trigger fields: s32 with s8, s16, u8, u16, u32.
Ref<FieldsMap> IntTable(const TypeMeta& owner) {
  const TypeMeta* compatible[] = {&TypeOf<int8_t>(), &TypeOf<int16_t>(), &TypeOf<uint8_t>(),
                                  &TypeOf<uint16_t>(), &TypeOf<uint32_t>()};
  return New<FieldsMap>(owner, S32(), compatible);
}

Ref<FieldsMap> FloatTable(const TypeMeta& owner) {
  const TypeMeta* compatible[] = {&TypeOf<double>()};
  return New<FieldsMap>(owner, TypeOf<float>(), compatible);
}

std::vector<std::string> Names(const FieldsMap& map) {
  std::vector<std::string> out;
  for (const auto& d : map.ListFields) out.push_back(d->DataField->Name());
  return out;
}

TEST(FieldsMapTest, SplitsAClassIntoOneTablePerValueType) {
  const auto ints = IntTable(TypeOf<Basic>());
  EXPECT_EQ(Names(*ints), (std::vector<std::string>{"Hp", "Level"}));
  EXPECT_EQ(ints->CompatibilityTypes.size(), 6u);
  EXPECT_EQ(ints->CompatibilityTypes[0], &S32());
  EXPECT_EQ(Names(*FloatTable(TypeOf<Basic>())), (std::vector<std::string>{"Speed"}));
  EXPECT_EQ(Names(FieldsMap(TypeOf<Basic>(), TypeOf<Str>())), (std::vector<std::string>{"Name"}));
  EXPECT_TRUE(Names(FieldsMap(TypeOf<Basic>(), TypeOf<bool>())).empty());
}

TEST(FieldsMapTest, TakesFieldsPropertiesAndParameterlessMethodsOfExactTypes) {
  const auto ints = IntTable(TypeOf<Rich>());
  // Sorted by name; the static field and the constant too; not the s64
  // field, nor the method that takes a parameter.
  EXPECT_EQ(Names(*ints), (std::vector<std::string>{"Broken", "Count", "Drift", "GetLevel", "Gold",
                                                    "Hp", "MaxHp", "Power", "Tier"}));
  EXPECT_EQ(ints->GetFieldDesc("Huge"), nullptr);
  EXPECT_EQ(ints->GetFieldDesc("Twice"), nullptr);
  EXPECT_EQ(ints->GetFieldDesc("Power")->FieldType, &S32());
  EXPECT_EQ(ints->GetFieldDesc("Gold")->FieldType, &TypeOf<uint32_t>());
}

TEST(FieldsMapTest, ReadsConvertTheMemberValue) {
  auto r = New<Rich>();
  r->Hp = 21;
  r->Gold = 4'000'000'000u;
  r->Drift = -5;
  r->Tier = 200;
  r->Range = 0.1;
  Rich::Count = 3;
  const auto ints = IntTable(TypeOf<Rich>());
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Hp"), 21);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Drift"), -5);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Tier"), 200);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Power"), 42);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "GetLevel"), 9);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Count"), 3);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "MaxHp"), 999);
  EXPECT_THROW(ints->GetValue<int32_t>(r, "Gold"), OverflowException);
  r->Gold = 7;
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Gold"), 7);

  const float nearest = FloatTable(TypeOf<Rich>())->GetValue<float>(r, "Range");
  EXPECT_EQ(nearest, 0.1f);
  EXPECT_NE(static_cast<double>(nearest), 0.1);
}

TEST(FieldsMapTest, UnknownNamesAreNotErrors) {
  auto r = New<Rich>();
  const auto ints = IntTable(TypeOf<Rich>());
  ScopedConsoleCapture capture;
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Nope"), 0);
  EXPECT_EQ(ints->GetFieldDesc("Nope"), nullptr);
  ints->SetValue(r, "Nope", Dyn(int32_t{5}));
  EXPECT_EQ(FieldsMap(TypeOf<Rich>(), TypeOf<Str>()).GetValue<Str>(r, "Nope"), Str());
  EXPECT_TRUE(capture.TakeLines().empty());
}

TEST(FieldsMapTest, NullValuesAndFailedReads) {
  auto r = New<Rich>();
  const FieldsMap texts(TypeOf<Rich>(), TypeOf<Str>());
  EXPECT_TRUE(texts.GetValue<Str>(r, "Title").IsNull());  // null stays null for text
  r->Title = "Sir";
  EXPECT_EQ(texts.GetValue<Str>(r, "Title"), "Sir");

  // A member whose read fails logs one ERROR and reads as null, which a
  // number cannot take.
  const auto ints = IntTable(TypeOf<Rich>());
  ScopedConsoleCapture capture;
  EXPECT_THROW(ints->GetValue<int32_t>(r, "Broken"), InvalidCastException);
  const auto lines = capture.TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("PropertyUtil"), std::string::npos) << lines[0];
  // A null owner: the field read fails the same way.
  EXPECT_THROW(ints->GetValue<int32_t>(static_cast<Object*>(nullptr), "Hp"), InvalidCastException);
  EXPECT_EQ(capture.TakeLines().size(), 1u);
}

TEST(FieldsMapTest, WritesConvertToTheMembersOwnType) {
  auto r = New<Rich>();
  const auto ints = IntTable(TypeOf<Rich>());
  ints->SetValue(r, "Drift", Dyn(int32_t{-7}));
  EXPECT_EQ(r->Drift, -7);
  ints->SetValue(r, "Gold", Dyn(int32_t{12}));
  EXPECT_EQ(r->Gold, 12u);
  EXPECT_THROW(ints->SetValue(r, "Drift", Dyn(int32_t{40000})), OverflowException);
  EXPECT_EQ(r->Drift, -7);
  FloatTable(TypeOf<Rich>())->SetValue(r, "Range", Dyn(1.5f));
  EXPECT_EQ(r->Range, 1.5);
}

TEST(FieldsMapTest, WritingAReadOnlyMemberLogsOneErrorAndChangesNothing) {
  auto r = New<Rich>();
  r->Hp = 4;
  const auto ints = IntTable(TypeOf<Rich>());
  for (const char* member : {"Power", "GetLevel", "MaxHp"}) {
    SCOPED_TRACE(member);
    ScopedConsoleCapture capture;
    ints->SetValue(r, member, Dyn(int32_t{50}));
    const auto lines = capture.TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("PropertyUtil"), std::string::npos) << lines[0];
  }
  EXPECT_EQ(r->Hp, 4);
  EXPECT_EQ(ints->GetValue<int32_t>(r, "Power"), 8);
}

TEST(FieldsMapTest, MemberRecordsTextForms) {
  const auto ints = IntTable(TypeOf<Rich>());
  EXPECT_EQ(ints->GetFieldDesc("GetLevel")->ToString(), "GetLevel() [Lv]");
  EXPECT_EQ(ints->GetFieldDesc("Hp")->ToString(), "Hp [hit points]");
  EXPECT_EQ(ints->GetFieldDesc("Gold")->ToString(), "Gold ");
  EXPECT_EQ(ints->GetFieldDesc("Gold")->ToDescString(), "");
  EXPECT_EQ(ints->GetFieldDesc("Hp")->Desc->Desc(), "hit points");
  EXPECT_EQ(ints->GetFieldDesc("Gold")->Desc, nullptr);
  EXPECT_LT(ints->GetFieldDesc("Gold")->CompareTo(*ints->GetFieldDesc("Hp")), 0);
  EXPECT_THROW(MemberDescAttribute(nullptr), ArgumentException);
}

TEST(FieldManagerTest, LooksUpExactPairsAndKeepsTheLastTable) {
  FieldManager manager;
  const auto first = IntTable(TypeOf<Basic>());
  const auto second = IntTable(TypeOf<Basic>());
  const auto floats = FloatTable(TypeOf<Basic>());
  manager.AddFieldsMap(first);
  manager.AddFieldsMap(floats);
  manager.AddFieldsMap(second);
  EXPECT_EQ(manager.GetFields(TypeOf<Basic>(), S32()), second);
  EXPECT_EQ(manager.GetFields(TypeOf<Basic>(), TypeOf<float>()), floats);
  EXPECT_EQ(manager.GetFields(TypeOf<Basic>(), TypeOf<double>()),
            nullptr);  // no compatible-type search
  EXPECT_EQ(manager.GetFields(TypeOf<DerivedBasic>(), S32()), nullptr);  // no base-class search
  EXPECT_EQ(manager.GetFields(TypeOf<Rich>(), S32()), nullptr);
}

TEST(FieldManagerTest, ABuiltManagerIsReadFromManyThreadsAtOnce) {
  FieldManager manager;
  manager.AddFieldsMap(IntTable(TypeOf<Basic>()));
  manager.AddFieldsMap(IntTable(TypeOf<Rich>()));
  manager.AddFieldsMap(New<FieldsMap>(TypeOf<Basic>(), TypeOf<Str>()));
  const FieldManager& built = manager;

  constexpr int kThreads = 8;
  constexpr int kRounds = 2000;
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      auto basic = New<Basic>();  // each thread reads its own owner
      basic->Hp = t;
      basic->Level = static_cast<int16_t>(-t);
      basic->Name = Str(std::to_string(t));
      for (int i = 0; i < kRounds; ++i) {
        const auto ints = built.GetFields(TypeOf<Basic>(), S32());
        const auto texts = built.GetFields(TypeOf<Basic>(), TypeOf<Str>());
        if (ints->GetValue<int32_t>(basic, "Hp") != t ||
            ints->GetValue<int32_t>(basic, "Level") != -t ||
            texts->GetValue<Str>(basic, "Name") != Str(std::to_string(t)) ||
            built.GetFields(TypeOf<Rich>(), TypeOf<float>()) != nullptr)
          wrong.fetch_add(1);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace FieldsMapTest
