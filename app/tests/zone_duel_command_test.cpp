/*
 * Runs whole duels over the data root in testdata/zone/duel and checks the outcome, the event log
 * and the digest. The default scene is fought until one side falls; scene 2 carries an event
 * script that ends the game earlier, and SuddenDeath chooses it on top of DuelOptions. Many checks
 * count log lines that contain a piece of text, so they depend on the exact wording of those
 * lines. The zone types have to be registered before a root is loaded, which the test program's
 * environment does.
 */
#include "app/cli/zone_duel_command.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/binding/type_registry.h"
#include "base/tests/support/temp_dir.h"
#include "zone/data/template_manager.h"
#include "zone/data/trigger_events.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/editor/zone_event.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"
#include "zone/zone_types.h"
#include "app/tests/support/lines.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

const std::filesystem::path kDuelRoot = std::filesystem::path(TOLVANE_TESTDATA) / "zone" / "duel";

// The frame count is a ceiling, not a length: a duel stops by itself, and the tests expect that to
// happen below 10000.
ZoneDuelOptions DuelOptions(int32_t seed, int32_t frames = 10000) {
  ZoneDuelOptions o;
  o.seed = seed;
  o.frames = frames;
  return o;
}

TEST(ZoneDuelTest, TheRootsUnitTriggerReachesTheCatalogue) {
  const XmlRootScene loaded = LoadDuelRoot(kDuelRoot, 1);
  const auto trigger = loaded.loader->Templates().getUnitTrigger(5101);
  ASSERT_NE(trigger, nullptr);
  ASSERT_EQ(trigger->Triggers->Count(), 1);
  const auto* low =
      dynamic_cast<const CommonAI::Zone::OnDamageHpPctChanged*>((*trigger->Triggers)[0].get());
  // A dynamic_cast to a pointer gives null for another trigger type, so this stops the test before
  // the field is read.
  ASSERT_NE(low, nullptr);
  EXPECT_EQ(low->ExpectHP_Pct, 40.0f);
  ASSERT_NE(trigger->DoBuff, nullptr);
  EXPECT_EQ(trigger->DoBuff->BuffID, 4102);
  EXPECT_EQ(loaded.scene->Units->Count(), 2);
}

int32_t Count(const ZoneDuelResult& r, const std::string& type) {
  // Looks the type up without inserting it: the map is const here, and a type that never occurred
  // counts as 0.
  const auto it = r.eventCounts.find(type);
  return it != r.eventCounts.end() ? it->second : 0;
}

using testing::CountContaining;

TEST(ZoneDuelTest, EachDuelEndsWithOneFallenFighterWithinTheLimit) {
  for (const int32_t seed : {1, 4, 9}) {
    SCOPED_TRACE(seed);
    const ZoneDuelResult r = RunZoneDuel(kDuelRoot, DuelOptions(seed));
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.gameOver);  // the scene has no scripts
    EXPECT_LT(r.frames, 10000);
    // Each frame advances the zone by the default interval of 33 ms, so 300 frames give 9900 ms.
    // The product is taken in 64 bits.
    EXPECT_EQ(r.zoneTimeMS, int64_t{r.frames} * 33);
    ASSERT_EQ(r.fighters.size(), 2u);
    // The loop tells winner from loser by comparing sides with this number, so a negative one is
    // ruled out first.
    ASSERT_GE(r.winner, 0);
    for (const DuelFighter& f : r.fighters) {
      EXPECT_GT(f.launches, 0) << f.name;
      if (f.side == r.winner) {
        EXPECT_GT(f.hp, 0) << f.name;
      } else {
        EXPECT_EQ(f.hp, 0) << f.name;
      }
    }
    // One fall is checked twice, by the counter of its event class and by the text of the log.
    EXPECT_EQ(Count(r, "UnitDeadEvent"), 1);
    EXPECT_EQ(CountContaining(r.events, " dead"), 1);
    // The ranged skill chants, and its bolts fly and hit.
    EXPECT_GT(CountContaining(r.events, "UnitChantSkillEvent obj=1 skill=2102 chant=600"), 0);
    EXPECT_GT(CountContaining(r.events, "AddSpellEvent"), 0);
    EXPECT_GT(CountContaining(r.events, "hp=14"), 0);
    // The melee default skill strikes.
    EXPECT_GT(CountContaining(r.events, "UnitLaunchSkillEvent obj=1 skill=2101 target=2"), 0);
    EXPECT_GT(CountContaining(r.events, "hp=18"), 0);
    // A bolt may poison: a venom tick takes 6.
    EXPECT_GT(CountContaining(r.events, "UnitLaunchBuffEvent obj=2 buff=4101 from=1"), 0);
    EXPECT_GT(CountContaining(r.events, "hp=6"), 0);
    // Below 40 % the trigger gave each a second wind, which heals 10 a
    // second.
    EXPECT_GT(CountContaining(r.events, "UnitLaunchBuffEvent obj=1 buff=4102 from=1"), 0);
    EXPECT_GT(CountContaining(r.events, "UnitLaunchBuffEvent obj=2 buff=4102 from=2"), 0);
    // A heal is logged as a negative loss of hit points, hence the minus sign.
    EXPECT_GT(CountContaining(r.events, "hp=-10"), 0);
  }
}

ZoneDuelOptions SuddenDeath(int32_t seed) {
  ZoneDuelOptions o = DuelOptions(seed);
  o.scene = 2;
  return o;
}

TEST(ZoneDuelTest, TheSuddenDeathScriptIsReadFromTheScene) {
  const XmlRootScene loaded = LoadDuelRoot(kDuelRoot, 2);
  // The count is asserted before the first element is taken, here and below, so a root without its
  // script fails the test instead of indexing an empty list.
  ASSERT_EQ(loaded.scene->Events->Count(), 1);
  const auto& event = *(*loaded.scene->Events)[0];
  EXPECT_EQ(event.Name, "sudden death");
  ASSERT_EQ(event.Triggers->Datas->Count(), 1);
  EXPECT_NE(dynamic_cast<const CommonAI::Zone::ZoneEditor::EventTrigger::GenericUnitDamaged*>(
                (*event.Triggers->Datas)[0].get()),
            nullptr);
  EXPECT_EQ(event.Conditions->Datas->Count(), 1);
  ASSERT_EQ(event.Actions->Datas->Count(), 1);
  EXPECT_NE(dynamic_cast<const CommonAI::Zone::ZoneEditor::EventTrigger::GameOverActionVar*>(
                (*event.Actions->Datas)[0].get()),
            nullptr);
}

TEST(ZoneDuelTest, TheScenesScriptEndsTheDuelByGameOverBeforeAnyoneFalls) {
  for (const int32_t seed : {1, 3, 9}) {
    SCOPED_TRACE(seed);
    const ZoneDuelResult r = RunZoneDuel(kDuelRoot, SuddenDeath(seed));
    ASSERT_TRUE(r.ended);
    ASSERT_TRUE(r.gameOver);
    EXPECT_EQ(r.gameOverMessage, "sudden death");
    ASSERT_TRUE(r.winner == 0 || r.winner == 1) << r.winner;
    EXPECT_EQ(Count(r, "UnitDeadEvent"), 0);
    ASSERT_EQ(r.fighters.size(), 2u);
    for (const DuelFighter& f : r.fighters) {
      EXPECT_GT(f.hp, 0) << f.name;
      // The loser is the one the script saw below half its hit points.
      if (f.side != r.winner) {
        // Doubling avoids a rounded half. With 121 hit points at most, 60 left gives 120 < 121 and
        // passes, while a comparison with 121 / 2 = 60 would reject it.
        EXPECT_LT(f.hp * 2, f.maxHP) << f.name;
      }
    }
    // The first game over names the winner, and the duel stops in the tick
    // that delivered it (each line starts with its tick).
    const auto first = std::find_if(r.events.begin(), r.events.end(), [](const std::string& l) {
      return l.find("GameOverEvent") != std::string::npos;
    });
    // The iterator is followed below, so the search must have found a line.
    ASSERT_NE(first, r.events.end());
    EXPECT_NE(first->find(fmt::format("GameOverEvent win={} message=sudden death", r.winner)),
              std::string::npos)
        << *first;
    // Compares the tick at the head of the first game over line with that of the last line; a
    // later tick would mean that the zone was stepped on after the game ended.
    EXPECT_EQ(first->substr(0, 5), r.events.back().substr(0, 5));
  }
  // Without the script the same seed fights on to a fall.
  EXPECT_FALSE(RunZoneDuel(kDuelRoot, DuelOptions(1)).gameOver);
}

TEST(ZoneDuelTest, TheScriptedDuelGivesOneDigestOnEitherThread) {
  // This run is the reference. The worker run shows that the thread does not matter, and the third
  // run that the earlier ones left nothing behind that changes the fight.
  const ZoneDuelResult main1 = RunZoneDuel(kDuelRoot, SuddenDeath(4));
  EXPECT_EQ(RunZoneDuelOnWorker(kDuelRoot, SuddenDeath(4)).digest, main1.digest);
  EXPECT_EQ(RunZoneDuel(kDuelRoot, SuddenDeath(4)).digest, main1.digest);
}

TEST(ZoneDuelTest, EqualSeedsGiveEqualDigestsOnEitherThread) {
  const ZoneDuelResult main1 = RunZoneDuel(kDuelRoot, DuelOptions(5));
  const ZoneDuelResult worker = RunZoneDuelOnWorker(kDuelRoot, DuelOptions(5));
  // The events are compared as well as the digest, because a mismatch there shows which lines
  // differ.
  EXPECT_EQ(worker.events, main1.events);
  EXPECT_EQ(worker.digest, main1.digest);
  EXPECT_EQ(RunZoneDuel(kDuelRoot, DuelOptions(5)).digest, main1.digest);
}

TEST(ZoneDuelTest, AnotherSeedFightsAnotherDuel) {
  // The bolt's poison is a roll on the zone's generator.
  EXPECT_NE(RunZoneDuel(kDuelRoot, DuelOptions(1)).digest, RunZoneDuel(kDuelRoot, DuelOptions(2)).digest);
}

TEST(ZoneDuelTest, BadInputIsRefusedWithItsReason) {
  struct Case {
    // A piece of the expected message, searched for in what the exception says.
    const char* what;
    ZoneDuelOptions options;
  };
  // Each set of options breaks one rule and is otherwise valid, so the message can only come from
  // that rule. 0 frames lies just below the accepted range.
  ZoneDuelOptions noFrames = DuelOptions(1, 0);
  ZoneDuelOptions noInterval = DuelOptions(1);
  noInterval.intervalMS = 0;
  ZoneDuelOptions noScene = DuelOptions(1);
  noScene.scene = 99;
  for (const Case& c : {Case{"--frames must be a whole number from 1 to 100000, 0", noFrames},
                        Case{"--interval must be at least 1 ms", noInterval},
                        Case{"scene 99 not found", noScene}}) {
    try {
      RunZoneDuel(kDuelRoot, c.options);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

TEST(ZoneDuelTest, AListedTriggerThatIsNoTriggerIsRefused) {
  const CommonLang::testing::TempDir temp;
  const auto root = temp.Path() / "duel_bad_trigger";
  // The root is copied first, so the bundled data stays as it is for the other tests.
  std::filesystem::copy(kDuelRoot, root, std::filesystem::copy_options::recursive);
  // A skill file where the list promises a trigger.
  std::filesystem::copy_file(kDuelRoot / "skills" / "2101.xml", root / "unit_triggers" / "5101.xml",
                             std::filesystem::copy_options::overwrite_existing);
  try {
    LoadDuelRoot(root, 1);
    ADD_FAILURE() << "a skill was taken for a trigger";
  } catch (const std::exception& e) {
    // The message has to name the file, as a root holds many.
    EXPECT_NE(std::string(e.what()).find("5101.xml"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace tolvane
