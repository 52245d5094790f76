/*
 * Feeds recorded zone events through a BattleReplay and checks the state its ZoneLayer, the
 * client's mirror of the zone, ends up in. Events are written by a BattleRecorder, turned into
 * bytes and read by a BattleRecordPlayer, which the replay starts and drives. Each step calls
 * BeginUpdate, where due entries arrive, and then Update. The last test records a live local
 * battle and compares the replayed mirror with the live one tick by tick.
 */
#include "zone_client/battle/battle_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/unit_events.h"
#include "zone/units/instance_unit.h"
#include "zone_client/battle/battle_local_play.h"
#include "zone_client/record/battle_recorder.h"
#include "zone_client/tests/zone_layer_fixture.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {
namespace {

using namespace testing_layer;  // NOLINT: the fixture's short names
using Zone::UnitFieldChangedEvent;

constexpr int32_t kReplayStepMS = 33;
constexpr int32_t kSceneID = 7;
constexpr int32_t kUnitTemplate = 101;

// Notes the scene files it is asked for.
class NotingRoot : public MemoryRoot {
 public:
  // Overriding one overload hides the base class's others, which is why the using line below
  // brings them back.
  Ref<Editor::SceneData> LoadScene(const Str& file, bool cache, bool clientData) override {
    asked.push_back(file.str() + (cache ? " cached" : ""));
    return MemoryRoot::LoadScene(file, cache, clientData);
  }
  using MemoryRoot::LoadScene;
  std::vector<std::string> asked;
};

class BattleReplayTest : public ::testing::Test {
 protected:
  // The records name scene 7 and unit template 101, so both must be in the root before a replay
  // asks for them.
  BattleReplayTest() : root(New<NotingRoot>()) {
    InstallClientMirror();
    root->AddScene(kSceneID);
    auto unit = New<Zone::UnitInfo>();
    unit->ID = kUnitTemplate;
    unit->Name = Str("Soldier");
    unit->BodySize = 1.0f;
    root->Templates().addUnit(unit);
  }

  // Goes first in every handmade record here: the layer counts as loaded once this event has
  // arrived.
  static Ref<Zone::Event> Enter() { return New<Zone::ClientEnterScene>(kSceneID, 10, Str("r1")); }
  static Ref<Zone::Event> AddUnit(uint32_t id, float x, float y) {
    auto add = New<Zone::AddUnitEvent>();
    add->Sync = New<Zone::SyncUnitInfo>();
    add->Sync->ObjectID = id;
    add->Sync->TemplateID = kUnitTemplate;
    add->Sync->x = x;
    add->Sync->y = y;
    return add;
  }
  // The mask names the fields the event carries. Both flags are set, so a single event brings the
  // health and its maximum.
  static Ref<Zone::Event> Health(uint32_t id, int64_t hp, int64_t maxHP) {
    auto change = New<UnitFieldChangedEvent>(id, UnitFieldChangedEvent::MASK_HP | UnitFieldChangedEvent::MASK_MAX_HP);
    change->currentHP = hp;
    change->maxHP = maxHP;
    return change;
  }

  // A player over the bytes a recorder wrote for `entries`.
  Ref<BattleRecordPlayer> Played(const std::vector<std::pair<int64_t, Ref<Zone::Event>>>& entries) {
    // Writes and reads through the same templates. Entries go in as listed, so a unit's AddUnit
    // must stand before its Health.
    BattleRecorder recorder(root->Templates(), kSceneID, Str("replay"));
    for (const auto& [at, evt] : entries) recorder.Record(evt, at);
    auto bytes = recorder.ToBinary();
    return New<BattleRecordPlayer>(root->Templates(),
                                   New<CommonLang::MemoryStream>(std::span<const uint8_t>(bytes->Span())));
  }

  // One frame of the replay. The clock moves in BeginUpdate, so that call has to come first.
  void Step(BattleReplay& replay) {
    replay.BeginUpdate(kReplayStepMS);
    replay.Update();
  }

  // Declared ahead of root, so it is built earlier and destroyed later.
  LoggerScope logs;
  Ref<NotingRoot> root;
};

TEST_F(BattleReplayTest, ARecordDueAtZeroArrivesInTheFirstBeginUpdate) {
  // Interval 0 shows that an entry stamped 0 needs no time to pass at all.
  for (const int32_t interval : {0, kReplayStepMS}) {
    SCOPED_TRACE(interval);
    // The root is shared by both passes, so without this the second would count two requests.
    root->asked.clear();
    auto replay = New<BattleReplay>(root, Played({{0, Enter()}}), true);
    ASSERT_NE(replay->Layer(), nullptr);
    // The recorded scene is asked for, to be cached, before its entry arrives.
    ASSERT_EQ(root->asked.size(), 1u);
    EXPECT_NE(root->asked[0].find("7.xml cached"), std::string::npos) << root->asked[0];
    EXPECT_EQ(replay->Layer()->ActorSyncMode(), Zone::SyncMode::ForceByServer);
    // The constructor has already started the player; the test makes no Start call. The layer
    // stays unloaded until the first BeginUpdate delivers the enter event.
    EXPECT_TRUE(replay->RecordPlayer()->IsRunning());
    EXPECT_FALSE(replay->Layer()->IsLoaded());

    replay->BeginUpdate(interval);
    EXPECT_TRUE(replay->Layer()->IsLoaded());
    EXPECT_EQ(replay->Layer()->SceneID(), kSceneID);
  }
}

TEST_F(BattleReplayTest, APlayedRecordGivesTheMirrorTheRecordedState) {
  auto replay = New<BattleReplay>(root,
                                  Played({
                                      {0, Enter()},
                                      {0, AddUnit(1, 2.0f, 3.0f)},
                                      {0, AddUnit(2, 5.0f, 5.0f)},
                                      {0, Health(1, 100, 100)},
                                      {30, Health(2, 80, 90)},
                                      {40, Health(1, 55, 100)},
                                      {66, New<Zone::RemoveObjectEvent>(2)},
                                      {90, Health(1, 10, 100)},
                                  }),
                                  true);
  // The replay keeps one layer throughout, so the reference stays good across the steps.
  ZoneLayer& layer = *replay->Layer();

  Step(*replay);  // 33 ms
  ASSERT_TRUE(layer.IsLoaded());
  ASSERT_EQ(layer.UnitsCount(), 2);
  ASSERT_NE(layer.GetUnit(1), nullptr);
  EXPECT_EQ(layer.GetUnit(1)->X(), 2.0f);
  EXPECT_EQ(layer.GetUnit(1)->Y(), 3.0f);
  EXPECT_EQ(layer.GetUnit(1)->HP(), 100);
  EXPECT_EQ(layer.GetUnit(2)->HP(), 80);
  EXPECT_EQ(layer.GetUnit(2)->MaxHP(), 90);

  // Takes the entries at 40 and 66, since a stamp equal to the play time is already due. The one
  // at 90 is left, so the player is not done.
  Step(*replay);  // 66 ms
  EXPECT_EQ(layer.GetUnit(1)->HP(), 55);
  EXPECT_EQ(layer.UnitsCount(), 1);
  EXPECT_EQ(layer.GetUnit(2), nullptr);
  EXPECT_FALSE(replay->RecordPlayer()->IsDone());

  Step(*replay);  // 99 ms: the last entry, and the end of the record
  EXPECT_EQ(layer.GetUnit(1)->HP(), 10);
  EXPECT_TRUE(replay->RecordPlayer()->IsDone());

  Step(*replay);  // an exhausted record leaves the mirror as it is
  EXPECT_EQ(layer.UnitsCount(), 1);
  EXPECT_EQ(layer.GetUnit(1)->HP(), 10);
  EXPECT_EQ(layer.GetUnit(1)->MaxHP(), 100);
}

TEST_F(BattleReplayTest, ActionsAreDroppedAndNothingIsCounted) {
  auto replay = New<BattleReplay>(root, Played({{0, Enter()}, {0, AddUnit(1, 0, 0)}}), true);
  // Loads the layer and adds unit 1 first, so the unit count below can show that the dropped
  // actions left the mirror alone.
  Step(*replay);
  replay->SendAction(New<Zone::UnitStopMoveAction>());
  replay->Layer()->SendAction(New<Zone::UnitStopMoveAction>());  // the layer's route ends here too
  EXPECT_FALSE(replay->IsNet());
  EXPECT_EQ(replay->CurrentPing(), 0);
  EXPECT_EQ(replay->RecvPackages(), 0);
  EXPECT_EQ(replay->SendPackages(), 0);
  EXPECT_EQ(replay->KickMessage(), nullptr);
  EXPECT_EQ(replay->Layer()->UnitsCount(), 1);
  // A replay needs a record player: null is refused in the constructor.
  EXPECT_THROW(New<BattleReplay>(root, nullptr, true), CommonLang::ArgumentNullException);
}

TEST_F(BattleReplayTest, DisposeEmptiesTheLayerAndDisposesThePlayer) {
  auto replay = New<BattleReplay>(root, Played({{0, Enter()}, {0, AddUnit(1, 0, 0)}, {50, AddUnit(2, 1, 1)}}), true);
  // Stops at 33 ms with the entry at 50 still waiting. Without the Dispose, the next step would
  // reach 66 ms and add unit 2.
  Step(*replay);
  ASSERT_EQ(replay->Layer()->UnitsCount(), 1);
  int ran = 0;
  // Queued and not yet run when the replay is disposed. The count stays 0 after a further step, so
  // disposal drops waiting tasks too.
  replay->QueueTask([&](AbstractBattle&) { ++ran; });

  replay->Dispose();
  // Null templates are the sign that the player was disposed along with the replay. Player and
  // layer can still be asked for afterwards.
  EXPECT_EQ(replay->RecordPlayer()->Templates(), nullptr);
  EXPECT_EQ(replay->Layer()->UnitsCount(), 0);
  Step(*replay);  // the entry at 50 is never handed over
  EXPECT_EQ(replay->Layer()->UnitsCount(), 0);
  EXPECT_EQ(ran, 0);
}

// A local battle that records every event its zone hands over, stamped
// with the zone's time.
class RecordedLocalPlay : public BattleLocalPlay {
 public:
  RecordedLocalPlay(Ref<Editor::EditorTemplates> root, Ref<Editor::SceneData> scene)
      : BattleLocalPlay(root, scene, true, 5), recorder(root->Templates(), scene->ID, Str("local")) {}
  void onEventHandler(const Ref<Zone::Event>& e) override {
    // Recorded before the base class handles the event, with the zone's own clock as the stamp and
    // not the client's.
    recorder.Record(e, Zone()->PassTimeMS());
    BattleLocalPlay::onEventHandler(e);
  }
  BattleRecorder recorder;
};

// A copy of a unit's values, so a tick's picture stays as it was while the layer moves on.
// Equality compares every field exactly, positions included.
struct UnitView {
  uint32_t id;
  int64_t hp;
  int64_t maxHP;
  float x;
  float y;
  friend bool operator==(const UnitView&, const UnitView&) = default;
};

// Keeps the layer's own unit order. Comparing two results therefore also requires both mirrors to
// list their units alike.
std::vector<UnitView> ViewOf(const ZoneLayer& layer) {
  std::vector<UnitView> out;
  for (const ZoneUnit* u : layer.Units()) out.push_back({u->ObjectID(), u->HP(), u->MaxHP(), u->X(), u->Y()});
  return out;
}

TEST_F(BattleReplayTest, ARecordedLocalBattleReplaysToTheSameMirror) {
  auto scene = root->scenes[0];
  auto play = New<RecordedLocalPlay>(root, scene);
  constexpr int32_t kTicks = 12;
  std::vector<std::vector<UnitView>> seen;
  Zone::Instance::InstanceUnit* a = nullptr;
  Zone::Instance::InstanceUnit* b = nullptr;
  for (int32_t tick = 0; tick < kTicks; ++tick) {
    play->BeginUpdate(kReplayStepMS);
    // Tick 0 runs without units, so the enter event and the unit additions get different stamps.
    if (tick == 1) {
      a = play->Zone()->AddUnit(kUnitTemplate, Str("a"), 0, 1, 2.0f, 3.0f, 0.0f);
      b = play->Zone()->AddUnit(kUnitTemplate, Str("b"), 1, 1, 6.0f, 3.0f, 0.0f);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(b, nullptr);
    }
    if (tick == 3) a->AddHP(-30);
    if (tick == 5) {
      a->AddHP(-25);
      b->AddHP(-40);
    }
    // Runs after this tick's changes, so the zone has them in hand when it updates. The picture is
    // taken last, once the client has updated too.
    play->Zone()->Update(kReplayStepMS);
    play->Update();
    seen.push_back(ViewOf(*play->Layer()));
  }
  ASSERT_EQ(seen.back().size(), 2u);
  // The hits are 30 + 25 on a and 40 on b, leaving 45 and 60 from 100 each. Summing makes the
  // check independent of the order of the units.
  EXPECT_EQ(seen.back()[0].hp + seen.back()[1].hp, 45 + 60);  // the local mirror saw the hits

  // The replay is built from the encoded bytes alone and shares no event objects with the live
  // battle.
  auto bytes = play->recorder.ToBinary();
  auto replay = New<BattleReplay>(
      root, New<BattleRecordPlayer>(root->Templates(), New<CommonLang::MemoryStream>(std::span<const uint8_t>(bytes->Span()))),
      true);
  // The zone stamps a tick's events with its time at the tick's start and
  // the player counts a step's interval before it delivers, so the replay
  // shows each tick one step early.
  for (size_t tick = 1; tick < seen.size(); ++tick) {
    // The first step reaches 33 ms and takes tick 0's entries at 0 together with tick 1's at 33,
    // so the loop starts at 1. The eleventh reaches 363 ms, the start of tick 11.
    Step(*replay);
    EXPECT_EQ(ViewOf(*replay->Layer()), seen[tick]) << "tick " << tick;
  }
  // One step past the last tick: the record must be used up and the mirror unchanged.
  Step(*replay);
  EXPECT_TRUE(replay->RecordPlayer()->IsDone());
  EXPECT_EQ(ViewOf(*replay->Layer()), seen.back());
}

}  // namespace
}  // namespace CommonAIClient
