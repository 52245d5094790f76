/*
 * Checks which concrete classes the zone factory hands out and how it turns scene data into a
 * scene. The creator tests compare runtime types, by type record or by dynamic_cast, since the
 * results are used through base types. The scene tests go from ChooseScene, which settles seed and
 * kind, to CreateEditorScene, which builds the scene, and end with the data that both reject.
 * Scenes that a test makes directly with New are disposed at its end.
 */
#include "battle_rules/scenes/halvo_zone_factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/binding/type_of.h"
#include "base/lang/exceptions.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_item_prop.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_spell_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit_trigger_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_random.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "battle_rules/tests/kit/test_battle_scene.h"
#include "zone/data/template_manager.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/instance/simple_properties.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::TemplateManager;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::TypeMeta;
using CommonLang::TypeOf;
using Testing::MakeBattleSceneData;
using SceneKind = HalvoZoneFactory::SceneKind;

// Gives the type record of the object itself, not of the declared T, for comparison by address
// with &TypeOf<X>(). A null result maps to nullptr, so a creator that makes nothing fails its
// comparison instead of being dereferenced.
template <class T>
const TypeMeta* ClassOf(const Ref<T>& made) {
  return made != nullptr ? &dynamic_cast<const CommonLang::Object&>(*made).GetTypeMeta() : nullptr;
}

class ZoneFactoryTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees a factory that another one
  // used.
  Ref<HalvoZoneFactory> factory =
      CommonAI::Zone::Instance::InstanceZoneFactory::Create<HalvoZoneFactory>();
};

TEST_F(ZoneFactoryTest, TheBattleTestsRunUnderTheGamesFactory) {
  // This asks for the installed factory, not the fixture's own. The pointer form of dynamic_cast
  // yields null for another class, so a wrong factory is a plain failure and not an exception.
  EXPECT_NE(dynamic_cast<HalvoZoneFactory*>(&TemplateManager::Factory()), nullptr);
  // Records that nest a target selection take theirs from it.
  EXPECT_NE(New<HalvoBuffProp>()->LinkTypeTargetSelectProp, nullptr);
  EXPECT_NE(New<HalvoSkillProp>()->TargetProperties, nullptr);
}

TEST_F(ZoneFactoryTest, EachCreatorMakesTheGamesClass) {
  // The lambdas delay creation until the loop below runs them. The names serve only as failure
  // messages.
  const std::vector<std::pair<const char*, std::function<const TypeMeta*()>>> slots = {
      {"CommonCFG", [&] { return ClassOf(factory->CreateCommonCFG()); }},
      {"UnitProperties", [&] { return ClassOf(factory->CreateUnitProperties()); }},
      {"SkillProperties", [&] { return ClassOf(factory->CreateSkillProperties()); }},
      {"SpellProperties", [&] { return ClassOf(factory->CreateSpellProperties()); }},
      {"BuffProperties", [&] { return ClassOf(factory->CreateBuffProperties()); }},
      {"ItemProperties", [&] { return ClassOf(factory->CreateItemProperties()); }},
      {"TriggerProperties", [&] { return ClassOf(factory->CreateTriggerProperties()); }},
      {"SceneProperties", [&] { return ClassOf(factory->CreateSceneProperties()); }},
      {"AttackProperties", [&] { return ClassOf(factory->CreateAttackProperties()); }},
      {"TargetProterties", [&] { return ClassOf(factory->CreateTargetProterties()); }},
  };
  // Paired with slots by position: entry i is the class that slots[i] must make, so a creator
  // added above needs its class at the same index here.
  const std::vector<const TypeMeta*> expected = {
      &TypeOf<HalvoConfigProp>(), &TypeOf<HalvoActorProp>(),
      &TypeOf<HalvoSkillProp>(),       &TypeOf<HalvoSpellProp>(),
      &TypeOf<HalvoBuffProp>(),        &TypeOf<HalvoItemProp>(),
      &TypeOf<HalvoUnitTriggerProp>(), &TypeOf<HalvoSceneProp>(),
      &TypeOf<HalvoAttackProp>(),      &TypeOf<HalvoTargetSelectProp>(),
  };
  // Must stop the test on a mismatch, because the loop indexes expected by the size of slots.
  ASSERT_EQ(slots.size(), expected.size());
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(slots[i].second(), expected[i]) << slots[i].first;

  // Each call makes a new record.
  EXPECT_NE(factory->CreateUnitProperties(), factory->CreateUnitProperties());
  // The classes recorded when the factory was made.
  EXPECT_EQ(factory->UnitPropertiesType, &TypeOf<HalvoActorProp>());
  EXPECT_EQ(factory->ScenePropertiesType, &TypeOf<HalvoSceneProp>());
  EXPECT_EQ(factory->TargetPropertiesType, &TypeOf<HalvoTargetSelectProp>());

  // Pins the first NextSeed value of a generator made with seed 0, so a change to its algorithm or
  // seeding shows up here.
  auto random = factory->CreateRandom(0);
  auto* halvo = dynamic_cast<HalvoRandom*>(random.get());
  ASSERT_NE(halvo, nullptr);
  EXPECT_EQ(halvo->NextSeed(), 1013904223u);

  EXPECT_NE(dynamic_cast<GameFormula*>(&factory->Formula()), nullptr);
  // Unlike the record creators, Formula returns the same object on repeated calls.
  EXPECT_EQ(&factory->Formula(), &factory->Formula());

  auto scene = New<Testing::TestBattleScene>();
  // Quest adapters come from the engine's simple class; there is no game class for this slot.
  EXPECT_EQ(ClassOf(factory->CreateQuestAdapter(*scene)),
            &TypeOf<CommonAI::Zone::Instance::SimpleQuestAdapter>());
  scene->Dispose();
}

TEST_F(ZoneFactoryTest, EveryGameUnitGetsTheGamesVirtualUnit) {
  auto scene = New<Testing::GameUnitScene>();
  HalvoUnit* unit = scene->AddGameUnit(1001, 0, 0);
  ASSERT_NE(unit, nullptr);
  // Fatal, because the next line dereferences the result.
  ASSERT_NE(unit->UnitVirtual(), nullptr);
  EXPECT_EQ(unit->UnitVirtual()->Unit, unit);
  // A direct call makes a second virtual unit for the same unit, and it must be a different object
  // from the one the unit already holds.
  auto made = factory->CreateUnitVirtual(*unit);
  EXPECT_NE(dynamic_cast<HalvoUnitVirtual*>(made.get()), nullptr);
  EXPECT_NE(made.get(), unit->Virtual());
  scene->Dispose();
}

TEST_F(ZoneFactoryTest, SeedAndKindOfAScene) {
  auto withSeed = New<HalvoSceneProp>();
  withSeed->randomSeed = 4321;
  auto map = New<HalvoSceneProp>();
  map->MapFileName = "map_01";
  auto emptyMap = New<HalvoSceneProp>();
  emptyMap->MapFileName = "";
  // One row: seed is the argument passed to ChooseScene, while chosenSeed and kind are the
  // expected answer.
  struct Case {
    const char* name;
    Ref<HalvoSceneProp> prop;
    int32_t seed;
    int32_t chosenSeed;
    SceneKind kind;
  };
  // An argument of 0 defers to the record's randomSeed, so 0 with 4321 gives 4321, and an
  // untouched record gives 10000. A nonzero argument wins even when negative: -5 over 4321 stays
  // -5. The kind depends on the map file name and not on the seed.
  for (const Case& c : std::vector<Case>{
           {"default seed", New<HalvoSceneProp>(), 0, 10000, SceneKind::Formation},
           {"property seed", withSeed, 0, 4321, SceneKind::Formation},
           {"given seed", withSeed, 77, 77, SceneKind::Formation},
           {"negative seed", withSeed, -5, -5, SceneKind::Formation},
           {"empty map file", emptyMap, 1, 1, SceneKind::Formation},
           {"named map file", map, 0, 10000, SceneKind::Map},
       }) {
    // Adds the row's name to a failure, as the expectations in the loop share the same source
    // lines.
    SCOPED_TRACE(c.name);
    const auto choice = HalvoZoneFactory::ChooseScene(*MakeBattleSceneData(9001, c.prop), c.seed);
    EXPECT_EQ(choice.seed, c.chosenSeed);
    EXPECT_EQ(choice.kind, c.kind);
  }
}

TEST_F(ZoneFactoryTest, AFormationSceneOrAMapSceneIsMadeByTheSceneProperties) {
  TemplateManager templates;
  auto scene = factory->CreateEditorScene(templates, nullptr, MakeBattleSceneData(9001), 0);
  EXPECT_NE(dynamic_cast<NormalBattleScene*>(scene.get()), nullptr);
  auto map = New<HalvoSceneProp>();
  map->MapFileName = "map_01";
  auto mapScene = factory->CreateEditorScene(templates, nullptr, MakeBattleSceneData(9001, map), 0);
  EXPECT_NE(dynamic_cast<MapBattleScene*>(mapScene.get()), nullptr);
  // The two scene classes must stay distinct: a map scene that also passed as a formation scene
  // would make the first check of this test meaningless.
  EXPECT_EQ(dynamic_cast<NormalBattleScene*>(mapScene.get()), nullptr);
}

TEST_F(ZoneFactoryTest, SceneDataWithoutTheGamesPropertiesIsRefused) {
  TemplateManager templates;
  auto data = MakeBattleSceneData();
  data->Properties = New<CommonAI::Zone::Instance::SimpleSceneProperties>();
  // Written out instead of EXPECT_THROW because the message is checked too: it must name the
  // properties class that was wanted. ADD_FAILURE is reached only when nothing was thrown.
  try {
    factory->CreateEditorScene(templates, nullptr, data, 5);
    ADD_FAILURE() << "no exception";
  } catch (const CommonLang::NotSupportedException& e) {
    EXPECT_NE(std::string(e.what()).find("HalvoSceneProp"), std::string::npos) << e.what();
  }
  // Absent properties are refused with the same exception as properties of the wrong class, here
  // already by ChooseScene, before any scene is made.
  data->Properties = nullptr;
  EXPECT_THROW(HalvoZoneFactory::ChooseScene(*data, 0), CommonLang::NotSupportedException);
}

}  // namespace
}  // namespace HalvoCommon
