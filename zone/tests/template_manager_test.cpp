/*
 * Checks the catalogue that stores templates by id, indexes records by serial number and makes
 * property blocks through an installed factory. Templates go in through the add methods and come
 * out as the stored objects, except buffs, which come out as copies. Serial lookups use an index
 * per exact type and one for the current scene. The factory is shared by all catalogues in the
 * process, so tests that install one restore the default at their end.
 */
#include "zone/data/template_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "base/binding/message_type_attribute.h"
#include "base/binding/type_registry.h"
#include "base/binding/xml_util.h"
#include "base/lang/exceptions.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/instance/simple_properties.h"

namespace CommonAI::Zone {
namespace {

using CommonLang::New;
using CommonLang::ToDyn;

// Turns a record into XML text, so two records can be compared by content and not by pointer.
std::string XmlOf(const Ref<CommonLang::Object>& o) {
  return CommonLang::XmlUtil::ToString(*CommonLang::XmlUtil::ObjectToXml(ToDyn(o)));
}

Ref<UnitInfo> Unit(int32_t id, const char* name) {
  auto unit = New<UnitInfo>();
  unit->ID = id;
  unit->Name = name;
  return unit;
}

TEST(TemplateManagerTest, RegistriesReplaceRefuseIdZeroAndSnapshot) {
  TemplateManager templates;
  auto skill = New<SkillTemplate>();
  // Id 0 is refused with an exception, and the skill must not be left in the registry by the
  // failed call, as the count below checks.
  skill->ID = 0;
  try {
    templates.addSkill(skill);
    FAIL() << "id 0 accepted";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message().rfind("ID=0不是一个有效的ID:", 0), 0u) << e.Message();
  }
  EXPECT_EQ(templates.getAllSkills()->Count(), 0);

  templates.addUnit(Unit(5, "first"));
  // Adding under a used id replaces the earlier unit without an error.
  templates.addUnit(Unit(5, "second"));
  templates.addUnit(Unit(7, "seven"));
  EXPECT_EQ(templates.getUnit(5)->Name, "second");
  EXPECT_EQ(templates.getUnit(5), templates.getUnit(5));  // shared, not copied
  EXPECT_EQ(templates.getUnit(99), nullptr);

  const auto all = templates.getAllUnits();
  // Added after the list was taken: the list is a snapshot and keeps its two units.
  templates.addUnit(Unit(8, "later"));
  ASSERT_EQ(all->Count(), 2);
  EXPECT_EQ((*all)[0]->ID, 5);  // the replaced unit keeps its slot
  EXPECT_EQ((*all)[1]->ID, 7);

  // The repeated 5 gives one entry and the unknown 9 gives none, so three requested ids return one
  // unit.
  const auto some = templates.getUnits(CommonLang::List<int32_t>{5, 5, 9});
  EXPECT_EQ(some->Count(), 1);
  EXPECT_TRUE(some->ContainsKey(5));
}

// Templates are handed out as the stored objects themselves, on any
// thread, and a template handed out stays alive after its catalogue is
// gone (the thread's holder owns the stored reference).
TEST(TemplateManagerTest, TemplatesHandedOutAreTheStoredOnesAndOutliveTheCatalogue) {
  // Held by pointer so that the catalogue can be destroyed in the middle of the test.
  auto templates = std::make_unique<TemplateManager>();
  auto skill = New<SkillTemplate>();
  skill->ID = 7;
  templates->addSkill(skill);
  // The weak pointer watches the stored skill without keeping it alive. The test's own reference
  // is dropped next, so what follows depends on the references handed out.
  std::weak_ptr<SkillTemplate> stored = skill;
  skill.reset();
  Ref<SkillTemplate> here = templates->getSkill(7);
  EXPECT_EQ(here.get(), stored.lock().get());
  EXPECT_EQ(templates->getSkill(7), here);
  Ref<SkillTemplate> there;
  // join makes the thread's write to there visible before it is compared.
  std::thread([&] { there = templates->getSkill(7); }).join();
  EXPECT_EQ(there, here);
  EXPECT_EQ(templates->getSkill(8), nullptr);
  // With the catalogue and the other thread's reference gone, the skill must still be alive for
  // the holder of here.
  templates.reset();
  there.reset();
  ASSERT_FALSE(stored.expired());
  EXPECT_EQ(here->ID, 7);
}

TEST(TemplateManagerTest, BuffsAreHandedOutAsCopies) {
  TemplateManager templates;
  auto buff = New<BuffTemplate>();
  buff->ID = 5;
  buff->Name = "Burn";
  templates.addBuff(buff);
  const auto a = templates.getBuff(5);
  const auto b = templates.getBuff(5);
  ASSERT_NE(a, nullptr);
  // Each call gives a new copy, equal in content, so a caller may change its buff without touching
  // the catalogue or another caller's copy.
  EXPECT_NE(a, b);
  EXPECT_NE(a, buff);
  EXPECT_EQ(XmlOf(a), XmlOf(b));
  a->Name = "changed";
  EXPECT_EQ(templates.getBuff(5)->Name, "Burn");
  // The lookup of several buffs copies as well and does not hand out the stored object.
  EXPECT_NE(templates.getBuffs(CommonLang::List<int32_t>{5})->Get(5), buff);
}

// Makes an effect with a chosen serial number, so that the tests can provoke repeats on purpose.
Ref<LaunchEffect> Effect(uint32_t sn) {
  auto e = New<LaunchEffect>();
  e->SerialNumber(sn);
  return e;
}

// A record class deriving from an indexed one: found only through the
// current scene's index.
class SceneOnlyEffect : public LaunchEffect {
  CL_REFLECT(SceneOnlyEffect)
};
CL_TYPE(SceneOnlyEffect, "CommonAITest.SceneOnlyEffect", LaunchEffect) {}

TEST(TemplateManagerTest, RehashRefusesRepeatedSerialsPerType) {
  TemplateManager templates;
  auto list = New<CommonLang::List<Ref<LaunchEffect>>>();
  list->Add(Effect(700001));
  list->Add(Effect(700002));
  // Rehash returns the number of records it indexed.
  EXPECT_EQ(templates.Rehash(ToDyn(list)), 2);
  EXPECT_EQ(templates.GetSnData<LaunchEffect>(700002), (*list)[1]);

  auto again = New<CommonLang::List<Ref<LaunchEffect>>>();
  again->Add(Effect(700003));
  // The repeat stands second on purpose: 700003 is indexed before the exception and is still found
  // afterwards.
  again->Add(Effect(700001));
  try {
    templates.Rehash(ToDyn(again));
    FAIL() << "repeated serial accepted";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message().rfind("SerialNumber 700001 already in use ! ", 0), 0u) << e.Message();
  }
  // Records before the repeated one stay indexed.
  EXPECT_NE(templates.GetSnData<LaunchEffect>(700003), nullptr);

  // The same record reached twice is a repeat as well.
  TemplateManager other;
  auto twice = New<CommonLang::List<Ref<LaunchEffect>>>();
  twice->Add((*list)[0]);
  twice->Add((*list)[0]);
  EXPECT_THROW(other.Rehash(ToDyn(twice)), CommonLang::Exception);

  // RehashAll clears first, so it can run twice.
  TemplateManager empty;
  // A catalogue without templates has nothing to index, so both runs return 0.
  EXPECT_EQ(empty.RehashAll(), 0);
  EXPECT_EQ(empty.RehashAll(), 0);
}

TEST(TemplateManagerTest, SceneIndexFollowsTheLastSceneAndExactTypes) {
  TemplateManager templates;
  auto derived = New<SceneOnlyEffect>();
  derived->SerialNumber(710001);
  auto plain = Effect(710002);
  auto scene = New<CommonLang::List<Ref<LaunchEffect>>>();
  scene->Add(derived);
  scene->Add(plain);
  templates.Rehash(ToDyn(scene));  // indexed under their exact types
  EXPECT_EQ(templates.GetSnData<LaunchEffect>(710002), plain);
  // The derived effect was indexed under SceneOnlyEffect, so asking for LaunchEffect does not find
  // it.
  EXPECT_EQ(templates.GetSnData<LaunchEffect>(710001), nullptr);

  // Both serials are already in the main index, yet this is no repeat: the scene index is checked
  // on its own.
  EXPECT_EQ(templates.RehashScene(ToDyn(scene)), 2);
  // The scene index finds a record by serial under a base type too, which the main index does not.
  EXPECT_EQ(templates.GetSnData<LaunchEffect>(710001), derived);

  auto next = New<CommonLang::List<Ref<LaunchEffect>>>();
  next->Add(Effect(710003));
  // A new scene replaces the index of the last one, so 710001 is gone and 710003 takes its place.
  templates.RehashScene(ToDyn(next));
  EXPECT_EQ(templates.GetSnData<LaunchEffect>(710001), nullptr);
  EXPECT_NE(templates.GetSnData<LaunchEffect>(710003), nullptr);

  auto repeated = New<CommonLang::List<Ref<LaunchEffect>>>();
  repeated->Add(plain);
  repeated->Add(plain);
  try {
    templates.RehashScene(ToDyn(repeated));
    FAIL() << "repeated serial accepted";
  } catch (const CommonLang::Exception& e) {
    // A repeat within a scene is refused as well, with a message that contains " @ ".
    EXPECT_NE(e.Message().find(" @ "), std::string::npos) << e.Message();
  }
}

// A game factory with a block class of its own.
class GameUnitProperties : public Instance::SimpleUnitProperties {
  CL_REFLECT(GameUnitProperties)
};
// The block gets a message id of its own, separate from the 0x4600 of the simple block it derives
// from.
CL_TYPE(GameUnitProperties, "CommonAITest.GameUnitProperties", Instance::SimpleUnitProperties) {
  t.Attr<CommonLang::MessageTypeAttribute>(0x7f00);
}

class GameCFG : public Instance::SimpleCFG {
  CL_REFLECT(GameCFG)
};
CL_TYPE(GameCFG, "CommonAITest.GameCFG", Instance::SimpleCFG) {}

// Replaces the unit block and the common configuration; the other blocks still come from the
// simple factory, which the skill check below relies on.
class GameFactory : public Instance::SimpleInstanceZoneFactory {
  CL_REFLECT(GameFactory)
  Ref<IUnitProperties> CreateUnitProperties() override { return New<GameUnitProperties>(); }
  Ref<ICommonConfig> CreateCommonCFG() override { return New<GameCFG>(); }
};
CL_TYPE(GameFactory, "CommonAITest.GameFactory", Instance::SimpleInstanceZoneFactory) {}

// Puts the engine's default factory back after a test installed its own.
class FactoryScope {
 public:
  // Runs at the end of the test even when an ASSERT returns early, so a game factory does not leak
  // into later tests.
  ~FactoryScope() {
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  }
};

TEST(TemplateManagerTest, InstalledFactorySuppliesBlocksAndRegistersMessages) {
  FactoryScope restore;
  // Built before the game factory is installed, to show which parts of a catalogue are fixed at
  // construction.
  TemplateManager before;
  TemplateManager::setFactory(Instance::InstanceZoneFactory::Create<GameFactory>());
  TemplateManager after;

  // A catalogue keeps the configuration of the factory that was installed when it was built. The
  // later install changes neither its object nor its type.
  EXPECT_EQ(&dynamic_cast<CommonLang::Object&>(*before.ExtConfig()).GetTypeMeta(),
            &Instance::SimpleCFG::StaticType());
  EXPECT_EQ(&dynamic_cast<CommonLang::Object&>(*after.ExtConfig()).GetTypeMeta(), &GameCFG::StaticType());
  EXPECT_EQ(TemplateManager::Factory().UnitPropertiesType, &GameUnitProperties::StaticType());
  EXPECT_EQ(TemplateManager::Factory().SkillPropertiesType, &Instance::SimpleSkillProperties::StaticType());
  EXPECT_EQ(TemplateManager::MessageCodec().GetTypeID(UnitInfo::StaticType()), 0x4002);
  // The simple unit block stays known to the codec under its id, even while the factory makes game
  // blocks.
  EXPECT_EQ(TemplateManager::MessageCodec().GetType(0x4600), &Instance::SimpleUnitProperties::StaticType());

  auto unit = New<UnitInfo>();
  // A record built now takes its property block from the installed factory, so the factory must be
  // in place before templates are created or loaded.
  EXPECT_NE(std::dynamic_pointer_cast<GameUnitProperties>(unit->Properties), nullptr);
}

// Makes the test classes findable by name. The static flag limits this to one registration per
// process, however many tests call it.
void RegisterGameFactory() {
  static const bool registered = [] {
    CommonLang::TypeRegistry::Global().AddModule("CommonAITest").Add<GameUnitProperties, GameCFG, GameFactory>();
    return true;
  }();
  (void)registered;
}

TEST(TemplateManagerTest, LoadFactoryChecksTheNamedClassFirst) {
  RegisterGameFactory();
  FactoryScope restore;
  Instance::InstanceZoneFactory* installed = &TemplateManager::Factory();
  EXPECT_THROW(TemplateManager::LoadFactory("No.Such.Factory"), CommonLang::Exception);
  // The class exists but is not a factory, so the failure is a cast error and not an unknown name.
  EXPECT_THROW(TemplateManager::LoadFactory("CommonAI.Zone.UnitInfo"), CommonLang::InvalidCastException);
  // Both failures must come before the install, leaving the earlier factory in use.
  EXPECT_EQ(&TemplateManager::Factory(), installed);

  // The name is given in lower case although the class is registered in mixed case, so the lookup
  // ignores case.
  auto loaded = TemplateManager::LoadFactory("commonaitest.gamefactory");
  EXPECT_EQ(&TemplateManager::Factory(), loaded.get());
  EXPECT_EQ(loaded->UnitPropertiesType, &GameUnitProperties::StaticType());
}

TEST(TemplateManagerTest, SetFactoryAsyncInstallsThenRegisters) {
  FactoryScope restore;
  auto factory = Instance::InstanceZoneFactory::Create<GameFactory>();
  auto routine = TemplateManager::SetFactoryAsync(factory);
  // The first step installs the factory, so it is already in use before the registration is run.
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_EQ(&TemplateManager::Factory(), factory.get());
  // The registry's own stepwise registration comes next; this process has
  // registered its modules already, so it is not run again here.
  ASSERT_NE(routine.Current().nested, nullptr);
  // The routine runs forward once; starting over needs a new one from SetFactoryAsync.
  EXPECT_THROW(routine.Reset(), CommonLang::NotSupportedException);
}

}  // namespace
}  // namespace CommonAI::Zone
