// Field values read engine members by name through the GameFields maps.
// This process installs the engine's default factory at start-up, so the
// registry here holds the engine's owner classes and the default (empty)
// property blocks; the factory-dependent cases run in their own process
// (zone/triggers/tests).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <utility>

#include "base/binding/desc_attributes.h"
#include "base/binding/property_util.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/config.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_attributes.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_item.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/game_fields.h"
#include "zone/triggers/values/field_values.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::FieldsMap;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeMeta;
using CommonLang::TypeOf;
using CommonLang::XmlUtil;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Zone::testing::CatalogueZone;
using Zone::testing::UnitBuilder;

// A game's scene with a member of its own and an override.
class GameScene : public EditorScene {
  CL_REFLECT(GameScene)
  using EditorScene::EditorScene;
  bool IsBossScene() const { return true; }
};

// Registers IsBossScene with reflection under GameScene, with EditorScene as the base class. The
// member is therefore known by name, and a read that misses it does so because of the map that is
// searched, not for want of a registration.
CL_TYPE(GameScene, "FieldValuesTest.GameScene", EditorScene) {
  t.Property("IsBossScene", &GameScene::IsBossScene);
}

using FieldAdapter = Zone::testing::ValueAdapter;

const std::string kNs = "CommonAI.Zone.ZoneEditor.EventTrigger.";

// Gives nullptr when the XML does not yield an object, so a caller that may pass an unknown or
// abstract type has to check the result, as Read does.
Ref<Object> KindFromXml(const std::string& xml) {
  const Dyn made = XmlUtil::XmlToObject(XmlUtil::FromString(xml), nullptr);
  return made.IsObject() ? made.ObjectRef() : nullptr;
}

// "<Kind>" with FieldName `name` and optional inner elements.
std::string Element(const std::string& kind, const std::string& name,
                    const std::string& inner = "") {
  // Every element is called e, so the class comes from the type attribute alone: kNs followed by
  // kind. The inner text lands beside FieldName and is where an owner expression goes, such as a
  // Unit or Item element. Nothing is escaped, so name and inner must already be valid XML content.
  return "<e type=\"" + kNs + kind + "\"><FieldName>" + name + "</FieldName>" + inner + "</e>";
}

using Zone::testing::EvaluateAny;

// Fixture with one zone, one placed unit and one item template. The values differ between template
// and unit so that a read from the wrong owner shows: the template is called orc with 80 HP and 40
// MP, the unit placed from it is called grunt with force 3 and level 7.
class FieldValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = New<CatalogueZone>();
    item = New<ItemTemplate>();
    item->ID = 31;
    item->Name = Str("potion");
    // Puts the template into the zone's catalogue, where an owner expression with ItemTemplateID
    // 31 finds it.
    zone->Catalogue().addItem(item);
    info = UnitBuilder(5).Name(Str("orc")).HP(80).MP(40).Speed(2.5f).Build();
    unit = zone->AddUnit(info, Str("grunt"), 3, 7, 10.0f, 10.0f, 0.0f);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use unit without
    // checking it.
    ASSERT_NE(unit, nullptr);
    // The kinds whose XML names no other unit read this one as their owner. Without it the unit
    // rows would give defaults, as the row with UnitValue+NA does.
    args.TriggingUnit = CommonLang::RefOf(unit);
    api = New<FieldAdapter>(zone.get());
  }

  // Makes the kind and evaluates it with the fixture's adapter and arguments. The ASSERT macros
  // need a function returning void, so a kind that cannot be made is reported with ADD_FAILURE and
  // an empty Dyn is returned; the caller then carries on with its next row.
  Dyn Read(const std::string& xml) {
    const Ref<Object> kind = KindFromXml(xml);
    if (kind == nullptr) {
      ADD_FAILURE() << "not made: " << xml;
      return Dyn();
    }
    return EvaluateAny(*kind, *api, args);
  }

  // Declared first and so destroyed last: unit is a plain pointer obtained from this zone, and api
  // is constructed from a plain pointer to it.
  Ref<CatalogueZone> zone;
  Ref<ItemTemplate> item;
  Ref<UnitInfo> info;
  InstanceUnit* unit = nullptr;
  EventArguments args;
  Ref<FieldAdapter> api;
};

TEST_F(FieldValuesTest, ReadsListedMembersAndDefaultsTheRest) {
  // Owner expression for the item rows. Without it the item template kinds find no template and
  // give their defaults; with it they reach the item added in SetUp and read potion and 31.
  const std::string itemOwner =
      "<Item type=\"" + kNs +
      "ItemTemplateValue+Template\"><ItemTemplateID>31</ItemTemplateID></Item>";
  // Each row pairs the XML of one kind with the value it must give. Members that are not listed
  // give the default of the kind, not an error. CurrentHP shows this: the unit comes from a
  // template with 80 HP, yet both the integer and the real kind read zero. A row expecting 0 can
  // also mean a member that holds 0, so the maps themselves are checked in
  // MapsListMembersOfExactlyTheirTypes.
  const struct {
    std::string xml;
    Dyn expected;
  } cases[] = {
      {Element("ConfigFieldIntegerValue", "SYSTEM_FPS"), Dyn(30)},
      {Element("ConfigFieldRealValue", "GLOBAL_GRAVITY"), Dyn(9.8f)},
      // A real member is not in the integer map, nor an integer in the real one.
      {Element("ConfigFieldIntegerValue", "GLOBAL_GRAVITY"), Dyn(0)},
      {Element("ConfigFieldRealValue", "SYSTEM_FPS"), Dyn(0.0f)},
      // u32 members are read as integers.
      {Element("ConfigFieldIntegerValue", "GLOBAL_MOVE_IMPACT_DEPTH"), Dyn(10)},
      {Element("ConfigFieldBoolValue", "PLAYER_NONE_TOUCH"), Dyn(true)},
      // An s64 property is not listed; the s32 level is, also as its getter
      // and as the script accessor; the u8 force reads as an integer.
      {Element("UnitFieldIntegerValue", "CurrentHP"), Dyn(0)},
      {Element("UnitFieldRealValue", "CurrentHP"), Dyn(0.0f)},
      {Element("UnitFieldIntegerValue", "Level"), Dyn(7)},
      {Element("UnitFieldIntegerValue", "get_Level"), Dyn(7)},
      {Element("UnitFieldIntegerValue", "get_level"), Dyn(7)},
      {Element("UnitFieldIntegerValue", "Force"), Dyn(3)},
      {Element("UnitFieldIntegerValue", "CurrentActionStatus"), Dyn(0)},
      {Element("UnitFieldIntegerValue", "MaxMP"), Dyn(40)},
      {Element("UnitFieldRealValue", "X"), Dyn(10.0f)},
      {Element("UnitFieldRealValue", "MoveSpeedSEC"), Dyn(2.5f)},
      {Element("UnitFieldStringValue", "Name"), Dyn(Str("grunt"))},
      {Element("UnitFieldStringValue", "Level"), Dyn(Str())},
      {Element("UnitFieldBoolValue", "IsActive"), Dyn(true)},
      {Element("UnitFieldBoolValue", "IsDead"), Dyn(false)},
      // An enumeration of the template is not listed.
      {Element("UnitTemplateFieldIntegerValue", "UType"), Dyn(0)},
      {Element("UnitTemplateFieldIntegerValue", "HealthPoint"), Dyn(80)},
      {Element("UnitTemplateFieldStringValue", "Name"), Dyn(Str("orc"))},
      // No unit, no item, no template: the default, nothing looked up.
      {Element("UnitFieldIntegerValue", "Level", "<Unit type=\"" + kNs + "UnitValue+NA\" />"),
       Dyn(0)},
      {Element("ItemFieldIntegerValue", "Force"), Dyn(0)},
      {Element("ItemFieldStringValue", "Name"), Dyn(Str())},
      {Element("ItemTemplateFieldStringValue", "Name"), Dyn(Str())},
      {Element("ItemTemplateFieldStringValue", "Name", itemOwner), Dyn(Str("potion"))},
      {Element("ItemTemplateFieldIntegerValue", "ID", itemOwner), Dyn(31)},
      // Members the zone class itself declares are read on any zone.
      {Element("ZoneFieldIntegerValue", "MaxUnitCount"), Dyn(100)},
      {Element("ZoneFieldIntegerValue", "get_MaxUnitCount"), Dyn(100)},
      // The default property blocks have no members.
      {Element("UnitPropertiesFieldIntegerValue", "ID"), Dyn(0)},
      {Element("ExtConfigFieldBoolValue", "Anything"), Dyn(false)},
      {Element("ItemPropertiesFieldStringValue", "Name", itemOwner), Dyn(Str())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    const Dyn got = Read(c.xml);
    EXPECT_TRUE(got.Equals(c.expected)) << got.ToString().str();
    // Pins the null state separately, so that the result does not rest on how Equals treats a null
    // against an empty value.
    EXPECT_EQ(got.IsNull(), c.expected.IsNull());
  }
}

TEST_F(FieldValuesTest, ToStringIsTheUnitsOwnTextForm) {
  // ToString is a method and not a property, yet it can be read as a field because the text map
  // lists it too.
  const Dyn text = Read(Element("UnitFieldStringValue", "ToString"));
  ASSERT_TRUE(text.IsText());
  EXPECT_EQ(text.Text(), unit->ToString());
  // Without this check the comparison above would also pass if both sides were empty.
  EXPECT_FALSE(text.Text().IsNullOrEmpty());
}

TEST_F(FieldValuesTest, EmptyFieldNameGivesTheDefaultOfEveryKind) {
  // Each suffix is joined to each prefix below, giving 28 type names such as ZoneFieldRealValue.
  // The default for text is null, while the numbers and the flag have real values: 0, 0.0 and
  // false.
  const std::pair<const char*, Dyn> suffixes[] = {{"StringValue", Dyn()},
                                                  {"IntegerValue", Dyn(0)},
                                                  {"RealValue", Dyn(0.0f)},
                                                  {"BoolValue", Dyn(false)}};
  for (const char* prefix : {"ConfigField", "ZoneField", "UnitField", "UnitTemplateField",
                             "ItemTemplateField", "ExtConfigField", "UnitPropertiesField"}) {
    for (const auto& [suffix, expected] : suffixes) {
      SCOPED_TRACE(std::string(prefix) + suffix);
      // Looked up by registered name, so that the loop can reach kinds of different C++ types. A
      // name that is not registered ends the whole test, since the next line needs the type.
      const TypeMeta* type = CommonLang::TypeRegistry::Global().FindType(kNs + prefix + suffix);
      ASSERT_NE(type, nullptr);
      // The instance is used just as it was created: no FieldName is set, which is the case under
      // test.
      const Ref<Object> made = type->CreateInstance().ObjectRef();
      const Dyn got = EvaluateAny(*made, *api, args);
      EXPECT_TRUE(got.Equals(expected)) << got.ToString().str();
      EXPECT_EQ(got.IsNull(), expected.IsNull());
    }
  }
}

TEST_F(FieldValuesTest, SceneMembersReadOnlyOnAScene) {
  // A plain zone is not a scene: the scene's own member cannot be read on
  // it; the read is logged and reads as nothing, an error for a number.
  EXPECT_THROW(Read(Element("ZoneFieldBoolValue", "IsLogicFrame")),
               CommonLang::InvalidCastException);
  // FrameScale is in the scene class's map, as the read of 4 further down shows. The lookup
  // therefore succeeds and it is the read on a plain zone that fails. A name missing from the map
  // would give 0 without throwing.
  EXPECT_THROW(Read(Element("ZoneFieldIntegerValue", "FrameScale")),
               CommonLang::InvalidCastException);

  // Uses the catalogue of the fixture's zone by address, so the scene has to go before that zone
  // does; as a local variable it does.
  auto scene = New<GameScene>(&zone->Catalogue(), nullptr, New<SceneData>(), 1, 7);
  // Any value but 0 would do: a result of 4 cannot be mistaken for the integer default.
  scene->SetFrameScale(4);
  // The zone kinds take their owner from the adapter they are given, so the kind that threw with
  // the fixture's adapter reads a value through this one.
  FieldAdapter sceneApi(scene.get());
  const Ref<Object> frameScale = KindFromXml(Element("ZoneFieldIntegerValue", "FrameScale"));
  EXPECT_TRUE(EvaluateAny(*frameScale, sceneApi, args).Equals(Dyn(4)));
  // Only the scene class's map is used: the subclass's own member is not
  // in it.
  const Ref<Object> boss = KindFromXml(Element("ZoneFieldBoolValue", "IsBossScene"));
  EXPECT_TRUE(EvaluateAny(*boss, sceneApi, args).Equals(Dyn(false)));
  // Shows that the scene itself answers true. The false read above is thus the default for an
  // unlisted name and not the member's value.
  EXPECT_TRUE(scene->IsBossScene());
}

TEST_F(FieldValuesTest, DisplayTextsDescriptionsAndStoredFields) {
  // The text is built from the owner's text, then .模板 for a template or .扩展 for an extension
  // block, then the field name. UType on the triggering unit's template gives (触发的单位).模板.UType.
  // Nothing is evaluated, so names such as Tag and Rate appear although the default property
  // blocks have no members.
  const struct {
    std::string xml;
    std::string text;
  } shown[] = {
      {Element("ConfigFieldRealValue", "GLOBAL_GRAVITY"), "(配置).GLOBAL_GRAVITY"},
      {Element("ZoneFieldBoolValue", "IsSyncZ"), "(场景).IsSyncZ"},
      {Element("UnitTemplateFieldIntegerValue", "UType"), "(触发的单位).模板.UType"},
      {Element("UnitPropertiesFieldStringValue", "Tag"), "(触发的单位).扩展.Tag"},
      {Element("ItemFieldIntegerValue", "Force"), "(没有物品).Force"},
      {Element("BuffPropertiesFieldRealValue", "Rate"), "(BUFF模板:0).扩展.Rate"},
      {Element("ZonePropertiesFieldBoolValue", "On"), "(场景扩展).On"},
  };
  for (const auto& c : shown) EXPECT_EQ(KindFromXml(c.xml)->ToString().str(), c.text) << c.xml;

  const TypeMeta& real = UnitPropertiesFieldRealValue::StaticType();
  const auto desc = CommonLang::PropertyUtil::GetAttribute<CommonLang::DescAttribute>(real);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->Desc().str(), "单位扩展字段(float)");
  EXPECT_EQ(desc->Category().str(), "扩展字段 - 单位模板");
  EXPECT_TRUE(RealValue::StaticType().IsAssignableFrom(real));
  EXPECT_TRUE(IFieldMemberValue::StaticType().IsAssignableFrom(real));
  // Of the two unit kinds compared here, the extension kind has the interface and the plain one
  // does not. This goes with the attribute checks below, where the plain kind names its owner
  // class and the extension kind leaves it null.
  EXPECT_FALSE(IFieldMemberValue::StaticType().IsAssignableFrom(UnitFieldRealValue::StaticType()));

  std::vector<std::string> fields;
  for (const auto* f : real.Fields()) fields.push_back(f->Name());
  // The vectors are compared in order, so FieldName has to stay ahead of the owner expression.
  // Unit is the stored name of that expression, the one the XML elements use.
  EXPECT_EQ(fields, (std::vector<std::string>{"FieldName", "Unit"}));
  // Emptied for reuse; otherwise the names of the previous kind would still be in front.
  fields.clear();
  for (const auto* f : ConfigFieldBoolValue::StaticType().Fields()) fields.push_back(f->Name());
  // A config kind stores no owner expression, which leaves the name as its single field.
  EXPECT_EQ(fields, (std::vector<std::string>{"FieldName"}));

  // The editor offers members of the owner class with the value type; the
  // extension kinds name only the type and answer the owner class.
  const auto named = [](const TypeMeta& type) {
    // The type passed in must have a field called FieldName, because the result of GetField is
    // dereferenced.
    return CommonLang::PropertyUtil::GetAttribute<ObjectMemberNameAttribute>(
        *type.GetField("FieldName"));
  };
  // Type descriptions are compared by address throughout, here and in the registry tests.
  EXPECT_EQ(named(UnitFieldIntegerValue::StaticType())->ObjectType, &InstanceUnit::StaticType());
  EXPECT_EQ(named(UnitFieldIntegerValue::StaticType())->FieldType, &TypeOf<int32_t>());
  EXPECT_EQ(named(UnitPropertiesFieldRealValue::StaticType())->ObjectType, nullptr);
  EXPECT_EQ(named(UnitPropertiesFieldRealValue::StaticType())->FieldType, &TypeOf<float>());
  // The classes of the extension blocks come from the installed factory, so OwnerType is compared
  // with the factory's current entry and not with a fixed class.
  EXPECT_EQ(New<UnitPropertiesFieldRealValue>()->OwnerType(),
            TemplateManager::Factory().UnitPropertiesType);
  EXPECT_EQ(New<ExtConfigFieldStringValue>()->OwnerType(),
            TemplateManager::Factory().ExtConfigType);
}

TEST_F(FieldValuesTest, MissingOwnerExpressionIsAScriptError) {
  auto kind = New<UnitFieldIntegerValue>();
  kind->FieldName = Str("Level");
  // A missing expression differs from an expression that finds no unit: UnitValue+NA gives the
  // default 0, while a null Owner throws. Level is a listed member, so the exception cannot come
  // from the name.
  kind->Owner = nullptr;
  EXPECT_THROW(kind->GetValue(*api, args), EventScriptException);
}

// ---- The registry ----

TEST(GameFieldsTest, CompatibleTypesInTheirOrder) {
  // Order is checked as well as content, with the exact type first. There is no 64-bit type in the
  // list, which is why CurrentHP cannot be read as an integer.
  EXPECT_EQ(
      GameFields::s32_types(),
      (std::vector<const TypeMeta*>{&TypeOf<int32_t>(), &TypeOf<int8_t>(), &TypeOf<int16_t>(),
                                    &TypeOf<uint8_t>(), &TypeOf<uint16_t>(), &TypeOf<uint32_t>()}));
  EXPECT_EQ(GameFields::f32_types(),
            (std::vector<const TypeMeta*>{&TypeOf<float>(), &TypeOf<double>()}));
}

TEST(GameFieldsTest, BuiltOnceWithFourMapsPerOwnerClass) {
  // Taken before InitFiledManager is called in this test: the registry must already exist, and the
  // call below must not replace it.
  const auto manager = GameFields::Manager();
  ASSERT_NE(manager, nullptr);
  GameFields::InitFiledManager();
  EXPECT_EQ(GameFields::Manager(), manager);
  const auto& factory = TemplateManager::Factory();
  // Ten engine classes followed by the eight property classes of the installed factory. Taking
  // those from the factory keeps the test in step with whatever classes it supplies.
  const TypeMeta* owners[] = {&Config::StaticType(),        &InstanceUnit::StaticType(),
                              &UnitInfo::StaticType(),      &Instance::InstanceItem::StaticType(),
                              &ItemTemplate::StaticType(),  &SkillTemplate::StaticType(),
                              &SpellTemplate::StaticType(), &BuffTemplate::StaticType(),
                              &EditorScene::StaticType(),   &UnitTriggerTemplate::StaticType(),
                              factory.ExtConfigType,        factory.UnitPropertiesType,
                              factory.SkillPropertiesType,  factory.SpellPropertiesType,
                              factory.ItemPropertiesType,   factory.BuffPropertiesType,
                              factory.ScenePropertiesType,  factory.UnitTriggerPropertiesType};
  for (const TypeMeta* owner : owners) {
    ASSERT_NE(owner, nullptr);
    SCOPED_TRACE(owner->FullName());
    for (const TypeMeta* value :
         {&TypeOf<int32_t>(), &TypeOf<float>(), &TypeOf<Str>(), &TypeOf<bool>()})
      EXPECT_NE(manager->GetFields(*owner, *value), nullptr);
    // Four value types serve as keys. Narrower integers are filed under int32_t, as the u8 Force
    // is, but int64_t has no map of its own, so the lookup gives nullptr and not an empty map.
    EXPECT_EQ(manager->GetFields(*owner, TypeOf<int64_t>()), nullptr);
  }
  // Classes are mapped exactly: a base or another class has no map.
  EXPECT_EQ(manager->GetFields(Instance::InstanceZone::StaticType(), TypeOf<int32_t>()), nullptr);
}

TEST(GameFieldsTest, MapsListMembersOfExactlyTheirTypes) {
  const auto manager = GameFields::Manager();
  // Dereferences the map without a check, so it may be called just for pairs that have one, such
  // as those covered by BuiltOnceWithFourMapsPerOwnerClass.
  const auto names = [&](const TypeMeta& owner, const TypeMeta& value) {
    std::vector<std::string> list;
    for (const auto& d : manager->GetFields(owner, value)->ListFields)
      list.push_back(d->DataField->Name());
    return list;
  };
  const auto has = [](const std::vector<std::string>& list, const char* name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  // One value can be listed under several names: Level is there as the property, as its getter and
  // as the script accessor. Methods such as GetHashCode are listed as well.
  const auto unitInts = names(InstanceUnit::StaticType(), TypeOf<int32_t>());
  for (const char* in :
       {"Level", "get_Level", "get_level", "Force", "ID", "CurrentMP", "PassTimeMS", "GetHashCode"})
    EXPECT_TRUE(has(unitInts, in)) << in;
  // These belong to the unit but not to this map. CurrentHP is 64 bits wide, X is read as a real
  // and IsDead as a flag.
  for (const char* out :
       {"CurrentHP", "MaxHP", "LastDeadTimeMS", "CurrentActionStatus", "X", "IsDead"})
    EXPECT_FALSE(has(unitInts, out)) << out;
  const auto unitTexts = names(InstanceUnit::StaticType(), TypeOf<Str>());
  for (const char* in : {"Name", "Alias", "UnitTag", "ToString", "get_name"})
    EXPECT_TRUE(has(unitTexts, in)) << in;
  const auto unitBools = names(InstanceUnit::StaticType(), TypeOf<bool>());
  for (const char* in : {"IsDead", "IsActive", "Enable", "IsAffectNearChange", "is_dead"})
    EXPECT_TRUE(has(unitBools, in)) << in;
  const auto configReals = names(Config::StaticType(), TypeOf<float>());
  EXPECT_TRUE(has(configReals, "GLOBAL_GRAVITY"));
  // SYSTEM_FPS is read as 30 through the integer map, so finding it here would mean that integers
  // leak into the real map.
  EXPECT_FALSE(has(configReals, "SYSTEM_FPS"));
}

TEST(GameFieldsTest, GetValueDefaultsWithoutMapOrName) {
  auto cfg = New<Config>();
  // The map is picked by owner class and by the requested type. SYSTEM_FPS gives 30 as int32_t,
  // but as float the same name is not found and 0.0 comes back; the integer is not converted.
  EXPECT_EQ(GameFields::GetValue<int32_t>(cfg.get(), &Config::StaticType(), Str("SYSTEM_FPS")), 30);
  EXPECT_EQ(GameFields::GetValue<float>(cfg.get(), &Config::StaticType(), Str("SYSTEM_FPS")), 0.0f);
  EXPECT_TRUE(
      GameFields::GetValue<Str>(cfg.get(), &Config::StaticType(), Str("NOT_A_MEMBER")).IsNull());
  EXPECT_FALSE(GameFields::GetValue<bool>(cfg.get(), &Config::StaticType(), Str()));
  // With no owner class, or with one that has no map, the result is the default even though cfg
  // does have the member.
  EXPECT_EQ(GameFields::GetValue<int32_t>(cfg.get(), nullptr, Str("SYSTEM_FPS")), 0);
  EXPECT_EQ(GameFields::GetValue<int32_t>(cfg.get(), &Instance::InstanceZone::StaticType(),
                                          Str("SYSTEM_FPS")),
            0);
  // A missing owner fails the read of an instance member.
  EXPECT_TRUE(GameFields::GetValue<Str>(nullptr, &UnitInfo::StaticType(), Str("Name")).IsNull());
  // The name is found, so the read is attempted on a null owner and yields nothing. Str can hold
  // that null, as in the check above, but int32_t cannot, so the cast throws.
  EXPECT_THROW(GameFields::GetValue<int32_t>(nullptr, &Config::StaticType(), Str("SYSTEM_FPS")),
               CommonLang::InvalidCastException);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
