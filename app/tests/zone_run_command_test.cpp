/*
 * Steps the scene in testdata/zone/editor_min for a set number of frames and checks the events and
 * digests that come out. Equal options must give equal logs on either thread, while the seeds 7
 * and 8 must give different ones.
 */
#include "app/cli/zone_run_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/cli/data_folder.h"
#include "base/binding/type_registry.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/instance/simple_instance_zone_factory.h"
#include "zone/zone_types.h"
#include "app/tests/support/lines.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

const std::filesystem::path kEditorRoot = std::filesystem::path(TOLVANE_TESTDATA) / "zone" / "editor_min";

// The first test relies on the default of 200 frames, since it expects 200 position batches, one
// for each.
ZoneRunOptions RunOptions(int32_t seed, int32_t frames = 200) {
  ZoneRunOptions o;
  o.seed = seed;
  o.frames = frames;
  return o;
}

using testing::CountContaining;

TEST(ZoneRunTest, SceneUnitsCastAndTheirBoltsHit) {
  const ZoneRunResult r = RunZoneScene(kEditorRoot, RunOptions(7));
  EXPECT_EQ(r.units, 2);
  EXPECT_GT(r.spellsLaunched, 0);
  EXPECT_EQ(CountContaining(r.events, "AddUnitEvent"), 2);
  EXPECT_NE(CountContaining(r.events, "alias=Boss"), 0);
  // Bolts fly, hit and take hit points (20 a hit, from the goblin's 120).
  EXPECT_GT(CountContaining(r.events, "AddSpellEvent"), 0);
  EXPECT_GT(CountContaining(r.events, "UnitHitEvent obj=2 from=1 hp=20"), 0);
  // One position batch per tick.
  EXPECT_EQ(CountContaining(r.events, "SyncPosEvent"), 200);
}

TEST(ZoneRunTest, TheGoblinFallsAfterSixHits) {
  const ZoneRunResult r = RunZoneScene(kEditorRoot, RunOptions(11, 300));
  // The goblin's 120 hit points at 20 a hit last exactly six hits: 120 - 6 x 20 = 0. The sixth is
  // the one marked dead, and no hit follows it.
  EXPECT_EQ(CountContaining(r.events, "UnitHitEvent obj=2"), 6);
  EXPECT_EQ(CountContaining(r.events, "UnitHitEvent obj=2 from=1 hp=20 dead"), 1);
  EXPECT_EQ(r.unitsAlive, 1);
}

TEST(ZoneRunTest, EqualSeedsGiveEqualDigestsOnEitherThread) {
  const ZoneRunResult main1 = RunZoneScene(kEditorRoot, RunOptions(7));
  const ZoneRunResult worker = RunZoneSceneOnWorker(kEditorRoot, RunOptions(7));
  const ZoneRunResult main2 = RunZoneScene(kEditorRoot, RunOptions(7));
  EXPECT_EQ(worker.events, main1.events);
  EXPECT_EQ(worker.digest, main1.digest);
  EXPECT_EQ(main2.digest, main1.digest);
  // The seed decides when each caster first fires.
  EXPECT_NE(RunZoneScene(kEditorRoot, RunOptions(8)).digest, main1.digest);
}

TEST(ZoneRunTest, BadInputIsRefusedWithItsReason) {
  ZoneRunOptions o = RunOptions(7);
  o.scene = 99;
  EXPECT_THROW(RunZoneScene(kEditorRoot, o), std::runtime_error);
  o = RunOptions(7, -1);
  EXPECT_THROW(RunZoneScene(kEditorRoot, o), std::invalid_argument);
  // A digest is always sixteen digits long. The leading zero is part of it; without padding this
  // one would have fifteen.
  EXPECT_EQ(DigestText(0x0123456789abcdefull), "0123456789abcdef");
}

}  // namespace
}  // namespace tolvane
