// The registry of value families: its ten descriptions in table order,
// the family of a kind (or of none), the editor's default expression of
// exactly a family, the family name an environment variable shows, and a
// value's general form outside any firing.

#include "zone/triggers/abstract_value_type_map.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/math/vector2.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/zone_var.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/i_editor_value_adapter.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/buff_template_value.h"
#include "zone/triggers/values/flag_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/item_template_value.h"
#include "zone/triggers/values/item_value.h"
#include "zone/triggers/values/position_value.h"
#include "zone/triggers/values/real_value.h"
#include "zone/triggers/values/skill_template_value.h"
#include "zone/triggers/values/spell_template_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/triggers/values/template_kinds.h"
#include "zone/triggers/values/unit_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::TypeMeta;
using Zone::testing::CatalogueZone;
using Zone::testing::KitFactoryScope;
using SceneAdapter = Zone::testing::ValueAdapter;

// Turns a missing family into the text "null", so families and their absence can be compared in
// one table and failures read plainly.
std::string DescOf(const TypeMeta& type) {
  const auto desc = AbstractValueTypeMap::GetBaseValueType(type);
  return desc == nullptr ? "null" : desc->ToString().str();
}

TEST(ValueTypeMapTest, DescTypesAreTheTenFamiliesInTableOrder) {
  // The order counts as much as the content, because the entries are compared index by index.
  const std::vector<std::pair<const TypeMeta*, std::string>> expected = {
      {&StringValue::StaticType(), "字符串"},
      {&IntegerValue::StaticType(), "整形"},
      {&RealValue::StaticType(), "小数点型"},
      {&BooleanValue::StaticType(), "布尔型"},
      {&UnitValue::StaticType(), "单位 - 某个单位"},
      {&ItemValue::StaticType(), "场景物品"},
      {&FlagValue::StaticType(), "Flag"},
      {&PositionValue::StaticType(), "地图坐标"},
      {&ItemTemplateValue::StaticType(), "物品模板"},
      {&BuffTemplateValue::StaticType(), "BUFF模板"},
  };
  const auto& descs = AbstractValueTypeMap::DescTypes();
  // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
  ASSERT_EQ(descs.size(), expected.size());
  for (size_t i = 0; i < descs.size(); ++i) {
    SCOPED_TRACE(i);
    // Types are compared by the address of their TypeMeta, of which each type has one.
    EXPECT_EQ(descs[i]->DataType, expected[i].first);
    ASSERT_NE(descs[i]->Desc, nullptr);
    EXPECT_EQ(descs[i]->Desc->Desc().str(), expected[i].second);
  }
}

TEST(ValueTypeMapTest, DescTypesAreBuiltOnceForEveryThread) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so the slots do not move and each thread writes to its own
  // without a lock.
  std::vector<const void*> seen(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&seen, i] { seen[i] = AbstractValueTypeMap::DescTypes()[4].get(); });
  // All threads must be done before their slots are read.
  for (auto& t : threads) t.join();
  for (const void* p : seen) EXPECT_EQ(p, AbstractValueTypeMap::DescTypes()[4].get());
}

// A kind belongs to the family it derives from, so UnitTemplateID counts as an integer. Skill and
// spell template values are not among the ten families and give null, as do the common base
// IEditorValue and a plain int32_t, which is no value expression.
TEST(ValueTypeMapTest, BaseValueTypeIsTheFirstFamilyOfTheType) {
  const std::vector<std::pair<const TypeMeta*, std::string>> cases = {
      {&UnitValue::Trigging::StaticType(), "单位 - 某个单位"},
      {&UnitValue::StaticType(), "单位 - 某个单位"},
      {&IntegerValue::VALUE::StaticType(), "整形"},
      {&UnitTemplateID::StaticType(), "整形"},
      {&ValueSpellTemplateID::StaticType(), "整形"},
      {&BuffTemplateComparison::StaticType(), "布尔型"},
      {&ItemTemplateValue::LastUsedItem::StaticType(), "物品模板"},
      {&BuffTemplateValue::Template::StaticType(), "BUFF模板"},
      {&SkillTemplateValue::Template::StaticType(), "null"},
      {&SkillTemplateValue::StaticType(), "null"},
      {&SpellTemplateValue::Trigging::StaticType(), "null"},
      {&IEditorValue::StaticType(), "null"},
      {&CommonLang::TypeOf<int32_t>(), "null"},
  };
  for (const auto& [type, desc] : cases) EXPECT_EQ(DescOf(*type), desc) << type->FullName();
}

// Members are built in the order scope, zone, api: the factory scope must stand before the zone is
// made, and the adapter needs the finished zone.
class ValueTypeMapEval : public ::testing::Test {
 protected:
  ValueTypeMapEval() : zone(New<CatalogueZone>()), api(zone.get()) {}
  // Disposes the zone while the adapter and the factory scope still exist.
  ~ValueTypeMapEval() override { zone->Dispose(); }

  // The value of `made` when it is a kind of family V.
  template <class V>
  typename V::ValueType ValueOf(const Ref<Object>& made) {
    // Gives null for an empty reference as well as for a kind of another family.
    const auto kind = std::dynamic_pointer_cast<V>(made);
    EXPECT_NE(kind, nullptr);
    // After a failed check a zero value is returned, so the test goes on without using a null
    // pointer. The empty EventArguments mean that no firing is under way.
    return kind != nullptr ? kind->GetValue(api, EventArguments()) : typename V::ValueType{};
  }

  KitFactoryScope scope;
  Ref<CatalogueZone> zone;
  SceneAdapter api;
};

TEST_F(ValueTypeMapEval, MakeDefaultMakesTheDefaultOfExactlyAFamily) {
  using Map = AbstractValueTypeMap;
  // The family itself is abstract to the editor; what comes back is its constant kind, here an
  // IntegerValue::VALUE holding 10.
  const auto integer = Map::MakeDefault(IntegerValue::StaticType());
  ASSERT_NE(integer, nullptr);
  EXPECT_EQ(&integer->GetTypeMeta(), &IntegerValue::VALUE::StaticType());
  EXPECT_EQ(ValueOf<IntegerValue>(integer), 10);
  EXPECT_NE(Map::MakeDefault(IntegerValue::StaticType()), integer) << "a new one each time";
  EXPECT_TRUE(ValueOf<BooleanValue>(Map::MakeDefault(BooleanValue::StaticType())));
  EXPECT_EQ(ValueOf<StringValue>(Map::MakeDefault(StringValue::StaticType())).str(), "");
  EXPECT_EQ(ValueOf<RealValue>(Map::MakeDefault(RealValue::StaticType())), 20.0f);

  // For these families the kind that is made gets checked, not its value.
  const std::vector<std::pair<const TypeMeta*, const TypeMeta*>> kinds = {
      {&UnitValue::StaticType(), &UnitValue::NA::StaticType()},
      {&ItemValue::StaticType(), &ItemValue::NA::StaticType()},
      {&FlagValue::StaticType(), &FlagValue::NA::StaticType()},
      {&PositionValue::StaticType(), &PositionValue::VALUE::StaticType()},
      {&ItemTemplateValue::StaticType(), &ItemTemplateValue::Template::StaticType()},
  };
  for (const auto& [family, kind] : kinds) {
    const auto made = Map::MakeDefault(*family);
    ASSERT_NE(made, nullptr) << family->FullName();
    EXPECT_EQ(&made->GetTypeMeta(), kind);
  }
  const auto itemTemplate = Map::MakeDefault(ItemTemplateValue::StaticType());
  // The text shows the id a new template expression starts with, 0.
  EXPECT_EQ(itemTemplate->ToString().str(), "物品模板:0");

  // The match is exact, unlike GetBaseValueType: IntegerValue::VALUE and UnitValue::Trigging have
  // a family but are not one themselves. BuffTemplateValue is one of the ten and still has no
  // default.
  for (const TypeMeta* none :
       {&BuffTemplateValue::StaticType(), &SkillTemplateValue::StaticType(),
        &SpellTemplateValue::StaticType(), &IntegerValue::VALUE::StaticType(),
        &UnitValue::Trigging::StaticType(), &IEditorValue::StaticType()})
    EXPECT_EQ(Map::MakeDefault(*none), nullptr) << none->FullName();
}

TEST_F(ValueTypeMapEval, EnvValueOutsideAFiringHasNoTriggeringObjects) {
  // Without a firing there is no triggering unit, so the general form is null.
  EXPECT_TRUE(New<UnitValue::Trigging>()->GetEnvValue(api).IsNull());
  // A boolean that needs a triggering object is a boxed false.
  auto needsTrigging = New<BuffTemplateComparison>();
  // This side of the comparison is complete, with buff 3 in the catalogue, so the false below
  // comes from the missing triggering object and not from an unknown buff.
  needsTrigging->Value2 = New<BuffTemplateValue::Template>();
  zone->Catalogue().addBuff(Zone::testing::BuffBuilder(3).Build());
  std::static_pointer_cast<BuffTemplateValue::Template>(needsTrigging->Value2)->BuffTemplateID = 3;
  const Dyn b = needsTrigging->GetEnvValue(api);
  // A boolean stays a boolean here: the result is false and not null, unlike the unit above.
  ASSERT_TRUE(b.IsPrimitive());
  EXPECT_EQ(b.Primitive(), CommonLang::PrimitiveId::Bool);
  EXPECT_FALSE(b.Bool());
}

TEST(ValueTypeMapTest, EnvironmentVariableShowsTheFamilyOfItsValue) {
  ZoneVar var;
  var.Key = "k";
  // The variable holds an expression and not a plain number, and its text names the family of that
  // expression.
  var.Value = Dyn(Ref<Object>(New<IntegerValue::VALUE>(3)));
  EXPECT_EQ(var.ToString().str(), "环境变量[k] as 整形");
  var.Value = Dyn(Ref<Object>(New<UnitValue::Trigging>()));
  EXPECT_EQ(var.ToString().str(), "环境变量[k] as 单位 - 某个单位");
  var.Value = Dyn(Ref<Object>(New<SkillTemplateValue::Trigging>()));
  // A skill template value has no family in the table, so the "as" part is left out.
  EXPECT_EQ(var.ToString().str(), "环境变量[k]");
  var.Value = Dyn(int32_t{3});
  // A bare number is no expression, so it has no family to show either.
  EXPECT_EQ(var.ToString().str(), "环境变量[k]");
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
