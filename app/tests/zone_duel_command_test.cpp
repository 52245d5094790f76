#include "app/cli/zone_duel_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_templates.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"

namespace tolvane {
namespace {

class DuelTypesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& registry = CommonLang::TypeRegistry::Global();
    CommonLang::RegisterCommonLangTypes(registry);
    CommonAI::RegisterZoneTypes(registry);
    using namespace CommonAI::Zone;
    TemplateManager::setFactory(
        Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>());
  }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DuelTypesEnvironment);

const std::filesystem::path kRoot = std::filesystem::path(TOLVANE_TESTDATA) / "zone" / "duel";

ZoneDuelOptions Options(int32_t seed, int32_t frames = 10000) {
  ZoneDuelOptions o;
  o.seed = seed;
  o.frames = frames;
  return o;
}

TEST(ZoneDuelTest, TheRootsUnitTriggerReachesTheCatalogue) {
  const XmlRootScene loaded = LoadDuelRoot(kRoot, 1);
  const auto trigger = loaded.loader->Templates().getUnitTrigger(5101);
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->Triggers->Count(), 1);
  const auto* low =
      dynamic_cast<const CommonAI::Zone::OnDamageHpPctChanged*>((*trigger->Triggers)[0].get());
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->ExpectHP_Pct, 40.0f);
  ASSERT_NE(trigger->DoBuff, nullptr);
  EXPECT_EQ(trigger->DoBuff->BuffID, 4102);
  EXPECT_EQ(loaded.scene->Units->Count(), 2);
}

TEST(ZoneDuelTest, EqualSeedsGiveEqualDigestsOnEitherThread) {
  const ZoneDuelResult main1 = RunZoneDuel(kRoot, Options(5));
  const ZoneDuelResult worker = RunZoneDuelOnWorker(kRoot, Options(5));
  EXPECT_EQ(worker.events, main1.events);
  EXPECT_EQ(worker.digest, main1.digest);
  EXPECT_EQ(RunZoneDuel(kRoot, Options(5)).digest, main1.digest);
}

TEST(ZoneDuelTest, BadInputIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    ZoneDuelOptions options;
  };
  ZoneDuelOptions noFrames = Options(1, 0);
  ZoneDuelOptions noInterval = Options(1);
  noInterval.intervalMS = 0;
  ZoneDuelOptions noScene = Options(1);
  noScene.scene = 99;
  for (const Case& c : {Case{"--frames must be at least 1", noFrames},
                        Case{"--interval must be at least 1 ms", noInterval},
                        Case{"scene 99 not found", noScene}}) {
    try {
      RunZoneDuel(kRoot, c.options);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(ZoneDuelTest, AListedTriggerThatIsNoTriggerIsRefused) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "duel_bad_trigger";
  std::filesystem::remove_all(root);
  std::filesystem::copy(kRoot, root, std::filesystem::copy_options::recursive);
  // A skill file where the list promises a trigger.
  std::filesystem::copy_file(kRoot / "skills" / "2101.xml", root / "unit_triggers" / "5101.xml",
                             std::filesystem::copy_options::overwrite_existing);
  try {
    LoadDuelRoot(root, 1);
    ADD_FAILURE() << "a skill was taken for a trigger";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("5101.xml"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tolvane
