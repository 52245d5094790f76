// The member maps of the factory's property classes. The registry is
// built once per process, at the first factory installation, so this
// process installs a game factory with readable blocks before anything
// else and checks what a later installation does (and does not) change.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/properties.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/instance/simple_properties.h"
#include "zone/tests/kit/test_zone.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/game_fields.h"
#include "zone/triggers/values/field_values.h"
#include "zone/units/instance_unit.h"
#include "zone/zone_types.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TypeMeta;
using CommonLang::TypeOf;
using Instance::InstanceUnit;
using Instance::InstanceZone;

// ---- The game's blocks ----

template <class Self, class Interface>
class Block : public Object, public Interface {
 public:
  // The downcast to Self makes the copy constructor of the concrete block run, so its fields are
  // copied too. It is valid only while Self derives from the Block that names it.
  Ref<Object> Clone() const override { return New<Self>(static_cast<const Self&>(*this)); }
  // Writes nothing, matching ReadExternal, which reads nothing, so the pair stays in step on a
  // stream. Field values do not survive such a round trip.
  void WriteExternal(CommonLang::IOutputStream&) override {}
  void ReadExternal(CommonLang::IInputStream&) override {}
};

// Carries one field for each value type the unit reads try, plus two getters that throw. The
// defaults are the expected values of the tests, so changing one here means changing it there.
class GameUnitProps : public Block<GameUnitProps, IUnitProperties> {
  CL_REFLECT(GameUnitProps)
  int32_t Power = 5;
  // Unsigned but small enough for a signed 32-bit integer, so an integer read gives 7.
  uint32_t Small = 7;
  // Above 2147483647, the largest signed 32-bit value, so an integer read has to overflow.
  uint32_t Big = 3000000000u;
  float Rate = 1.5f;
  // 0.25 is exact in both double and float, so the test can compare the narrowed value for
  // equality.
  double Precise = 0.25;
  Str Tag = Str("elite");
  bool Flag = true;
  // A 64-bit field is left out of the integer map, so a read of it gives the default 0 and not 9.
  int64_t Wide = 9;
  // Registered as a property, so the name is found and the failure happens during the read itself,
  // not in the lookup.
  int32_t Broken() const { throw CommonLang::InvalidOperationException("no power"); }
  Str BrokenText() const { throw CommonLang::InvalidOperationException("no text"); }
};
CL_TYPE(GameUnitProps, "FieldFactoryTest.GameUnitProps", IUnitProperties) {
  CL_FIELDS(t, Power, Small, Big, Rate, Precise, Tag, Flag, Wide);
  t.Property("Broken", &GameUnitProps::Broken);
  t.Property("BrokenText", &GameUnitProps::BrokenText);
}

// Power is 4 here, 5 on the unit block and 3 on the item block, so a read that reaches the wrong
// block shows up as a wrong number.
class GameSkillProps : public Block<GameSkillProps, ISkillProperties> {
  CL_REFLECT(GameSkillProps)
  bool IsUnitBaseSkill() const override { return false; }
  int32_t Power = 4;
};
CL_TYPE(GameSkillProps, "FieldFactoryTest.GameSkillProps", ISkillProperties) {
  CL_FIELDS(t, Power);
}

class GameSpellProps : public Block<GameSpellProps, ISpellProperties> {
  CL_REFLECT(GameSpellProps)
  bool Flag = true;
};
CL_TYPE(GameSpellProps, "FieldFactoryTest.GameSpellProps", ISpellProperties) {
  CL_FIELDS(t, Flag);
}

class GameBuffProps : public Block<GameBuffProps, IBuffProperties> {
  CL_REFLECT(GameBuffProps)
  float Rate = 2.5f;
};
CL_TYPE(GameBuffProps, "FieldFactoryTest.GameBuffProps", IBuffProperties) {
  CL_FIELDS(t, Rate);
}

// Tag serves the successful string read; Power and Tag are both asked for again on the item
// template that has no block.
class GameItemProps : public Block<GameItemProps, IItemProperties> {
  CL_REFLECT(GameItemProps)
  int32_t Power = 3;
  Str Tag = Str("rare");
};
CL_TYPE(GameItemProps, "FieldFactoryTest.GameItemProps", IItemProperties) {
  CL_FIELDS(t, Power, Tag);
}

// Has no fields at all, which lets FirstFactorysClassesAreMapped show that an empty class still
// gets its maps.
class GameTriggerProps : public Block<GameTriggerProps, IUnitTriggerProperties> {
  CL_REFLECT(GameTriggerProps)
};
CL_TYPE(GameTriggerProps, "FieldFactoryTest.GameTriggerProps", IUnitTriggerProperties) {}

// Reached through the scene adapter. Night is true so that it differs from the boolean default.
class GameSceneProps : public Block<GameSceneProps, ISceneProperties> {
  CL_REFLECT(GameSceneProps)
  void OnInit(InstanceZone&) override {}
  bool Night = true;
};
CL_TYPE(GameSceneProps, "FieldFactoryTest.GameSceneProps", ISceneProperties) {
  CL_FIELDS(t, Night);
}

// Derives from Object directly and not from Block, so it has none of the clone and stream
// overrides above.
class GameConfig : public Object, public ICommonConfig {
  CL_REFLECT(GameConfig)
  int32_t Difficulty = 11;
};
CL_TYPE(GameConfig, "FieldFactoryTest.GameConfig", ICommonConfig) {
  CL_FIELDS(t, Difficulty);
}

// Replaces the property classes and leaves the rest of the factory to its base. Each call makes a
// new block, so templates do not share one.
class GameFactory : public Instance::SimpleInstanceZoneFactory {
 public:
  Ref<ICommonConfig> CreateCommonCFG() override { return New<GameConfig>(); }
  Ref<IUnitProperties> CreateUnitProperties() override { return New<GameUnitProps>(); }
  Ref<ISkillProperties> CreateSkillProperties() override { return New<GameSkillProps>(); }
  Ref<ISpellProperties> CreateSpellProperties() override { return New<GameSpellProps>(); }
  Ref<IBuffProperties> CreateBuffProperties() override { return New<GameBuffProps>(); }
  Ref<IItemProperties> CreateItemProperties() override { return New<GameItemProps>(); }
  Ref<IUnitTriggerProperties> CreateTriggerProperties() override { return New<GameTriggerProps>(); }
  Ref<ISceneProperties> CreateSceneProperties() override { return New<GameSceneProps>(); }
};

// Used for the first installation and again by the Restore guard below. Each call creates a new
// factory object, but the property classes it hands out stay the same.
void InstallGameFactory() {
  TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<GameFactory>());
}

class GameFactoryEnvironment : public ::testing::Environment {
 public:
  // The types are registered before the factory goes in, because the first installation fixes the
  // field maps for the whole process.
  void SetUp() override {
    CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
    CommonAI::RegisterZoneTypes(CommonLang::TypeRegistry::Global());
    InstallGameFactory();
  }
};

// Initialized before main, so the environment is known when the tests start, and its SetUp runs
// ahead of the first test. GoogleTest takes ownership of the object; the variable is there to make
// the call happen.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameFactoryEnvironment);

// ---- A scene script's context over a zone with templates ----

using FieldAdapter = Zone::testing::ValueAdapter;

const std::string kNs = "CommonAI.Zone.ZoneEditor.EventTrigger.";

// Builds the XML of one field read: an element typed with the full kind name, a FieldName child,
// then whatever inner holds. The template-based kinds need inner to name their template; the other
// kinds leave it empty.
std::string Element(const std::string& kind, const std::string& name,
                    const std::string& inner = "") {
  return "<e type=\"" + kNs + kind + "\"><FieldName>" + name + "</FieldName>" + inner + "</e>";
}

// The plus sign in the type name marks a nested type. Template("Item", "ItemTemplateValue",
// "ItemTemplateID", 1) gives an Item element whose type ends in ItemTemplateValue+Template and
// whose ItemTemplateID child holds 1.
std::string Template(const char* field, const char* family, const char* idField, int32_t id) {
  return std::string("<") + field + " type=\"" + kNs + family + "+Template\"><" + idField + ">" +
         std::to_string(id) + "</" + idField + "></" + field + ">";
}

using Zone::testing::EvaluateAny;

// The templates and the zone are made while the game factory is
// installed, so every template carries the game's blocks.
class FieldValuesExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone = New<Zone::testing::CatalogueZone>();
    auto& catalogue = zone->Catalogue();
    auto item = New<ItemTemplate>();
    item->ID = 1;
    catalogue.addItem(item);
    auto bare = New<ItemTemplate>();
    bare->ID = 2;
    // Item 2 exists but its block is removed, so a read finds the template and then no owner
    // object. Item 1 keeps the block the factory gave it.
    bare->Properties = nullptr;
    catalogue.addItem(bare);
    auto skill = New<SkillTemplate>();
    skill->ID = 1;
    catalogue.addSkill(skill);
    auto spell = New<SpellTemplate>();
    spell->ID = 1;
    catalogue.addSpell(spell);
    auto buff = New<BuffTemplate>();
    buff->ID = 1;
    catalogue.addBuff(buff);
    auto info = New<UnitInfo>();
    info->ID = 1;
    info->HealthPoint = 10;
    unit = zone->AddUnit(info, Str("u"), 1, 1, 5.0f, 5.0f, 0.0f);
    // A fatal check, since the next line takes a reference to the unit.
    ASSERT_NE(unit, nullptr);
    // The unit reads name no unit in their XML; the arguments are how this unit reaches them.
    args.TriggingUnit = CommonLang::RefOf(unit);
    api = New<FieldAdapter>(zone.get());
    // A separate scene over the same catalogue, because the catalogue zone is not a scene and so
    // cannot serve the scene block reads.
    scene = New<EditorScene>(&catalogue, nullptr, New<SceneData>(), 1, 7);
    sceneApi = New<FieldAdapter>(scene.get());
  }

  // Parses the XML into a value object and evaluates it with the fixture's arguments, on the plain
  // zone unless another adapter is given. XML that yields no object is recorded with ADD_FAILURE,
  // which does not return from the function, so an empty Dyn can be handed back and the test goes
  // on.
  Dyn Read(const std::string& xml, IEditorValueAdapter* on = nullptr) {
    const Dyn made =
        CommonLang::XmlUtil::XmlToObject(CommonLang::XmlUtil::FromString(xml), nullptr);
    if (!made.IsObject()) {
      ADD_FAILURE() << "not made: " << xml;
      return Dyn();
    }
    return EvaluateAny(*made.ObjectRef(), on != nullptr ? *on : *api, args);
  }

  // The same reads serve two tests: expected is the result while the game factory is installed,
  // fallback the one after another factory has replaced it.
  struct Case {
    std::string xml;
    Dyn expected;
    Dyn fallback;  // the kind's default
    bool onScene = false;
  };
  // One read of each extension family.
  std::vector<Case> ExtensionCases() const {
    // In each row expected differs from fallback, for example 11 against 0 or "rare" against null,
    // so neither test can pass with the other's results.
    return {
        {Element("ExtConfigFieldIntegerValue", "Difficulty"), Dyn(11), Dyn(0)},
        {Element("ZonePropertiesFieldBoolValue", "Night"), Dyn(true), Dyn(false), true},
        {Element("UnitPropertiesFieldIntegerValue", "Power"), Dyn(5), Dyn(0)},
        {Element("ItemPropertiesFieldStringValue", "Tag",
                 Template("Item", "ItemTemplateValue", "ItemTemplateID", 1)),
         Dyn(Str("rare")), Dyn()},
        {Element("SkillPropertiesFieldIntegerValue", "Power",
                 Template("Skill", "SkillTemplateValue", "SkillTemplateID", 1)),
         Dyn(4), Dyn(0)},
        {Element("SpellPropertiesFieldBoolValue", "Flag",
                 Template("Spell", "SpellTemplateValue", "SpellTemplateID", 1)),
         Dyn(true), Dyn(false)},
        {Element("BuffPropertiesFieldRealValue", "Rate",
                 Template("Buff", "BuffTemplateValue", "BuffTemplateID", 1)),
         Dyn(2.5f), Dyn(0.0f)},
    };
  }

  Ref<Zone::testing::CatalogueZone> zone;
  Ref<EditorScene> scene;
  // A plain pointer into the zone; args.TriggingUnit holds the counted reference.
  InstanceUnit* unit = nullptr;
  EventArguments args;
  Ref<FieldAdapter> api;
  Ref<FieldAdapter> sceneApi;
};

TEST_F(FieldValuesExtensionTest, ReadsTheInstalledFactorysBlocks) {
  for (const Case& c : ExtensionCases()) {
    SCOPED_TRACE(c.xml);
    const Dyn got = Read(c.xml, c.onScene ? sceneApi.get() : nullptr);
    EXPECT_TRUE(got.Equals(c.expected)) << got.ToString().str();
  }
  // Covers the conversions on one block, including two that must end in the default: a 64-bit
  // field, and a string field asked for as an integer.
  const struct {
    const char* kind;
    const char* name;
    Dyn expected;
  } unitReads[] = {
      {"UnitPropertiesFieldIntegerValue", "Small", Dyn(7)},  // u32 within range
      {"UnitPropertiesFieldRealValue", "Rate", Dyn(1.5f)},
      {"UnitPropertiesFieldRealValue", "Precise", Dyn(0.25f)},  // f64 rounds to f32
      {"UnitPropertiesFieldStringValue", "Tag", Dyn(Str("elite"))},
      {"UnitPropertiesFieldBoolValue", "Flag", Dyn(true)},
      {"UnitPropertiesFieldIntegerValue", "Wide", Dyn(0)},  // s64 is not listed
      {"UnitPropertiesFieldIntegerValue", "Tag", Dyn(0)},
  };
  for (const auto& r : unitReads) {
    SCOPED_TRACE(std::string(r.kind) + " " + r.name);
    EXPECT_TRUE(Read(Element(r.kind, r.name)).Equals(r.expected));
  }
}

// OwnerType is asked of freshly made kinds with no adapter or arguments, so it has to follow from
// the installed factory alone.
TEST_F(FieldValuesExtensionTest, OwnerTypeIsTheInstalledFactorysClass) {
  EXPECT_EQ(New<UnitPropertiesFieldIntegerValue>()->OwnerType(), &GameUnitProps::StaticType());
  EXPECT_EQ(New<ZonePropertiesFieldBoolValue>()->OwnerType(), &GameSceneProps::StaticType());
  EXPECT_EQ(New<ExtConfigFieldStringValue>()->OwnerType(), &GameConfig::StaticType());
  EXPECT_EQ(New<BuffPropertiesFieldRealValue>()->OwnerType(), &GameBuffProps::StaticType());
}

// 3000000000 must raise an exception; wrapping it to 32 bits would silently give -1294967296.
TEST_F(FieldValuesExtensionTest, UnsignedBeyondTheIntegerRangeOverflows) {
  EXPECT_THROW(Read(Element("UnitPropertiesFieldIntegerValue", "Big")),
               CommonLang::OverflowException);
}

// Tells a failed read from an unknown name. On the same template without a block, Power is a known
// field and throws, while Nope is not found and gives 0, so the name is looked up before a missing
// owner matters.
TEST_F(FieldValuesExtensionTest, FailedReadIsNothing) {
  // The getter throws: logged, then nothing, which a number cannot be.
  EXPECT_THROW(Read(Element("UnitPropertiesFieldIntegerValue", "Broken")),
               CommonLang::InvalidCastException);
  // The same kind of failure does not throw here, because a string result can be null.
  EXPECT_TRUE(Read(Element("UnitPropertiesFieldStringValue", "BrokenText")).IsNull());
  // A template without a block: the owner object itself is missing.
  const std::string bare = Template("Item", "ItemTemplateValue", "ItemTemplateID", 2);
  EXPECT_THROW(Read(Element("ItemPropertiesFieldIntegerValue", "Power", bare)),
               CommonLang::InvalidCastException);
  EXPECT_TRUE(Read(Element("ItemPropertiesFieldStringValue", "Tag", bare)).IsNull());
  // A zone that is not a scene has no scene block.
  EXPECT_THROW(Read(Element("ZonePropertiesFieldBoolValue", "Night")),
               CommonLang::InvalidCastException);
  // An unknown name is not a read at all.
  EXPECT_TRUE(Read(Element("ItemPropertiesFieldIntegerValue", "Nope", bare)).Equals(Dyn(0)));
}

TEST(GameFieldsFactoryTest, FirstFactorysClassesAreMapped) {
  const auto manager = GameFields::Manager();
  ASSERT_NE(manager, nullptr);
  for (const TypeMeta* type :
       {&GameConfig::StaticType(), &GameUnitProps::StaticType(), &GameSkillProps::StaticType(),
        &GameSpellProps::StaticType(), &GameItemProps::StaticType(), &GameBuffProps::StaticType(),
        &GameSceneProps::StaticType(), &GameTriggerProps::StaticType()}) {
    SCOPED_TRACE(type->FullName());
    // The trigger block has no fields, so a non-null result means that the class was mapped, not
    // that something is in the map.
    EXPECT_NE(manager->GetFields(*type, TypeOf<int32_t>()), nullptr);
    EXPECT_NE(manager->GetFields(*type, TypeOf<bool>()), nullptr);
  }
  // The engine's default blocks were never the installed classes here.
  EXPECT_EQ(manager->GetFields(Instance::SimpleUnitProperties::StaticType(), TypeOf<int32_t>()),
            nullptr);
}

TEST(GameFieldsFactoryTest, AddObjectTypeAddsAndReplacesMaps) {
  const auto manager = GameFields::Manager();
  // Kept for a pointer comparison: adding a class that is already mapped must put a different map
  // object in place, not extend the old one.
  const auto before = manager->GetFields(GameUnitProps::StaticType(), TypeOf<int32_t>());
  GameFields::AddObjectType(GameUnitProps::StaticType());
  const auto after = manager->GetFields(GameUnitProps::StaticType(), TypeOf<int32_t>());
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  // The replacement is filled again from the class, so Power can still be found.
  EXPECT_NE(after->GetFieldDesc("Power"), nullptr);

  // Checks the starting state, without which the loop below would prove nothing. The registry
  // lasts as long as the process, so this holds only until AddObjectType has been called for the
  // class.
  ASSERT_EQ(manager->GetFields(Instance::SimpleAttackProperties::StaticType(), TypeOf<Str>()),
            nullptr);
  GameFields::AddObjectType(Instance::SimpleAttackProperties::StaticType());
  // One call must create the maps of all four value types.
  for (const TypeMeta* value :
       {&TypeOf<int32_t>(), &TypeOf<float>(), &TypeOf<Str>(), &TypeOf<bool>()})
    EXPECT_NE(manager->GetFields(Instance::SimpleAttackProperties::StaticType(), *value), nullptr);
}

// Another factory with other property classes: the registry stays as the
// first installation built it, so the extension kinds find no map for the
// classes installed now and give their defaults.
TEST_F(FieldValuesExtensionTest, SecondFactoryKeepsTheFirstMaps) {
  const auto manager = GameFields::Manager();
  struct Restore {
    // Puts the game factory back even if an exception leaves the test early; the other tests need
    // its classes. The guard is declared before the replacement so that it is already armed.
    ~Restore() { InstallGameFactory(); }
  } restore;
  TemplateManager::setFactory(
      Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  // The manager itself must be the same object, not an equal one built anew.
  EXPECT_EQ(GameFields::Manager(), manager);
  EXPECT_EQ(manager->GetFields(Instance::SimpleUnitProperties::StaticType(), TypeOf<int32_t>()),
            nullptr);
  EXPECT_NE(manager->GetFields(GameUnitProps::StaticType(), TypeOf<int32_t>()), nullptr);

  // SetUp ran under the game factory, so the templates and the zone still carry the game's blocks.
  // The values are there to be read, and the defaults come from the lookup by the newly installed
  // classes.
  for (const Case& c : ExtensionCases()) {
    SCOPED_TRACE(c.xml);
    const Dyn got = Read(c.xml, c.onScene ? sceneApi.get() : nullptr);
    // The string kind falls back to null, so nullness is compared first and Equals is reached only
    // for a result that is not null.
    EXPECT_EQ(got.IsNull(), c.fallback.IsNull());
    EXPECT_TRUE(got.IsNull() || got.Equals(c.fallback)) << got.ToString().str();
  }
  // Even a block whose getter throws is not read any more.
  EXPECT_TRUE(Read(Element("UnitPropertiesFieldIntegerValue", "Broken")).Equals(Dyn(0)));
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
