/*
 * Drives the base battle scene through unit counting, battle results, the feature queue, random
 * helpers, formation entry and reuse after disposal. Scene creates SceneUnits and turns the army
 * and formation callbacks into text lines in `said`, so one comparison checks which callbacks ran,
 * with what number and in what order. Views placed by formations are read from `placed`, and
 * outgoing events from the scene's sending queue. The fixture initialises the scene with a fake
 * Lua state before units join and disposes it at the end; tests that build further scenes dispose
 * those themselves.
 */
#include "battle_rules/scenes/halvo_base_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lang/routine.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_formation_event.h"
#include "battle_rules/scenes/halvo_random.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/test_battle_scene.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_spell.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::testing::UnitBuilder;
using CommonLang::New;
using CommonLang::Ref;
using Lines = std::vector<std::string>;

// A game unit that logs its feature show (and pauses itself for it, as
// the full unit does) and lets a test deliver the death blow.
class SceneUnit : public HalvoUnit {
 public:
  using HalvoUnit::HalvoUnit;
  using HalvoUnit::onDead;

  void StartFeature() override {
    record->push_back("start " + std::string(Name().view()));
    // StopFeature below does not lift this pause, so a unit that runs again after its feature was
    // resumed by the scene.
    Pause(true, 0);
  }
  void StopFeature() override { record->push_back("stop " + std::string(Name().view())); }

  // Borrowed pointer to the owning scene's `said`. CreateUnit sets it, and both feature methods
  // use it without a null check, so it must be set before a feature can start.
  Lines* record = nullptr;
};

// Says what sort of unit Add should make. The first three flags go to the unit's SyncProp, the
// last one to its template.
struct Kind {
  bool pet = false;
  bool trigger = false;
  bool summon = false;
  bool realSummon = false;  // the template's SummonIsRealyUnit
};

// A scene whose units are SceneUnits; the flags a unit needs are set
// before it joins, and every handler writes to `said`.
class Scene : public Testing::TestBattleScene {
 public:
  using TestBattleScene::TestBattleScene;

  // AddUnit has no parameter for the flags, so they arrive through `next`. They have to be on the
  // unit before this returns, because the scene decides while the unit joins whether it is
  // counted.
  Ref<InstanceUnit> CreateUnit(const Ref<CommonAI::Zone::UnitInfo>& info,
                               const CommonLang::Str& name, uint8_t force,
                               int32_t level) override {
    auto unit = InstanceUnit::Create<SceneUnit>(*this, info, name, force, level);
    unit->SyncProp->IsPet = next.pet;
    unit->SyncProp->IsTrigger = next.trigger;
    unit->SyncProp->IsSummon = next.summon;
    unit->record = &said;
    // Flags serve one unit only. Without the reset, a unit made by another route, such as
    // AddNeutralityUnit, would inherit those of the last Add.
    next = {};
    return unit;
  }

  // Adds a unit through the scene's normal AddUnit, so arrival counting and its callbacks run
  // before this returns. An hp of 0 makes a unit that joins dead. All units use template id 1 and
  // differ by name, force and slot.
  SceneUnit* Add(const char* name, uint8_t force, int32_t hp = 100, Kind kind = {},
                 int32_t formationIndex = 0) {
    next = kind;
    auto info = UnitBuilder(1).Name(name).HP(hp).Build();
    info->SummonIsRealyUnit = kind.realSummon;
    auto* unit = dynamic_cast<SceneUnit*>(AddUnit(info, name, force, 1, 0, 0, 0));
    // The slot is set only after the unit has joined, so callbacks raised during AddUnit run
    // before it is in place.
    if (unit != nullptr) unit->FormationIndex(formationIndex);
    return unit;
  }

  void LogHandlers() {
    // Builds a handler that writes its label and the number it receives, for example "homeKill 1".
    // The label is kept as a pointer, which is fine for the string literals passed below.
    const auto to = [this](const char* what) {
      return [this, what](int32_t n) { said.push_back(std::string(what) + " " + std::to_string(n)); };
    };
    OnHomeArmyKillUnit = to("homeKill");
    OnVisitArmyKillUnit = to("visitKill");
    OnHomeArmyDeadUnit = to("homeDead");
    OnVisitArmyDeadUnit = to("visitDead");
    OnHomeArmyAliveCountChange = to("homeAlive");
    OnVisitArmyAliveCountChange = to("visitAlive");
    OnPassHomeArmyFormation = to("homePass");
    OnPassVisitArmyFormation = to("visitPass");
    // The enter handlers also say how many views were placed before them.
    OnEnterHomeArmyFormation = [this](int32_t i) {
      said.push_back("homeEnter " + std::to_string(i) + " @" + std::to_string(placed.size()));
    };
    OnEnterVisitArmyFormation = [this](int32_t i) {
      said.push_back("visitEnter " + std::to_string(i) + " @" + std::to_string(placed.size()));
    };
  }

  // The cast is unchecked and relies on the scene's generator being a HalvoRandom; tests need it
  // to read State().
  HalvoRandom& Random() { return static_cast<HalvoRandom&>(*RandomN()); }
  int32_t RSeed() const { return rSeed; }
  int32_t RStep() const { return rStep; }
  int32_t SetSeed() const { return setSeed; }

  // Picks the events of type T out of the sending queue, in queue order. The pointers are borrowed
  // from the queue and do not keep the events alive.
  template <class T>
  std::vector<T*> Queued() {
    std::vector<T*> out;
    for (const auto& e : SendingEvents())
      if (auto* t = dynamic_cast<T*>(e.get())) out.push_back(t);
    return out;
  }

  // Flags for the next unit to be created; consumed and reset by CreateUnit.
  Kind next;
  Lines said;
};

class BaseSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = New<Scene>();
    scene->OnInitScene(lua);
    // Scenes that a test makes with New<Scene>() do not pass through here, so they call
    // LogHandlers themselves when they need `said`.
    scene->LogHandlers();
  }
  void TearDown() override { scene->Dispose(); }

  // An army's counters in the order alive, dead, kills, so {1, 0, 2} is one living unit, no losses
  // and two kills.
  struct Counts {
    int32_t alive, dead, kills;
    bool operator==(const Counts&) const = default;
  };
  static Counts Of(const BattleArmy* army) {
    return {army->unitAliveCount, army->unitDeadCount, army->totalKillCount};
  }

  // Kept by the fixture so that a test can still define script functions after the scene has been
  // initialised with it.
  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<Scene> scene;
};

TEST_F(BaseSceneTest, TheStepwiseInitStoresTheStateAndYieldsOnce) {
  auto other = std::make_shared<Testing::FakeLuaState>();
  CommonLang::CoRoutine init = scene->OnInitSceneAsync(other);
  // RunToEnd gives the number of yields, so 1 means a caller has to resume the routine once more
  // before it is finished.
  EXPECT_EQ(CommonLang::RunToEnd(init), 1);
  EXPECT_EQ(scene->LuaState(), other);
}

// --- Counting living and dead units ---

TEST_F(BaseSceneTest, ArrivalsAreCountedOnTheirSideOrNotAtAll) {
  struct Case {
    const char* name;
    uint8_t force;
    Kind kind;
    Lines said;
  };
  const Case cases[] = {
      {"home", 0, {}, {"homeAlive 1"}},
      {"visiting", 1, {}, {"visitAlive 1"}},
      {"neutral", 2, {}, {}},
      {"pet", 0, {.pet = true}, {}},
      {"trigger", 1, {.trigger = true}, {}},
      {"summon", 1, {.summon = true}, {}},
      {"real summon", 1, {.summon = true, .realSummon = true}, {"visitAlive 1"}},
  };
  for (const auto& c : cases) {
    // A fresh scene per case starts the counters at zero, which is why each counted arrival
    // reports 1.
    auto s = New<Scene>();
    s->LogHandlers();
    ASSERT_NE(s->Add(c.name, c.force, 100, c.kind), nullptr) << c.name;
    EXPECT_EQ(s->said, c.said) << c.name;
    EXPECT_EQ(s->HomeArmy()->unitDeadCount + s->VisitArmy()->unitDeadCount, 0) << c.name;
    s->Dispose();
  }
}

TEST_F(BaseSceneTest, AUnitThatJoinsDeadCountsAsKilledNotAlive) {
  scene->Add("v", 1, 0);
  // The home callback comes first whichever side lost the unit: a visiting death gives homeKill
  // then visitDead, a home death homeDead then visitKill. No alive line appears, because a unit
  // with 0 hp never entered the living count.
  EXPECT_EQ(scene->said, (Lines{"homeKill 1", "visitDead 1"}));
  scene->said.clear();
  scene->Add("h", 0, 0);
  EXPECT_EQ(scene->said, (Lines{"homeDead 1", "visitKill 1"}));
  EXPECT_EQ(Of(scene->HomeArmy()), (Counts{0, 1, 1}));
  EXPECT_EQ(Of(scene->VisitArmy()), (Counts{0, 1, 1}));
}

TEST_F(BaseSceneTest, ADeathReportedTwiceLeavesTheLivingOnce) {
  SceneUnit* v = scene->Add("v", 1);
  SceneUnit* h = scene->Add("h", 0);
  scene->said.clear();
  // The death blow reaches the scene through the unit.
  v->onDead(h, nullptr);
  EXPECT_EQ(scene->said, (Lines{"homeKill 1", "visitDead 1", "visitAlive 0"}));
  scene->said.clear();
  // The second report raises kills and deaths again, to 2, but v has already left the living, so
  // the alive count stays at 0 and its callback is silent.
  scene->AddDeadUnit(*v);
  EXPECT_EQ(scene->said, (Lines{"homeKill 2", "visitDead 2"}));
  EXPECT_EQ(Of(scene->VisitArmy()), (Counts{0, 2, 0}));
  EXPECT_EQ(Of(scene->HomeArmy()), (Counts{1, 0, 2}));

  scene->said.clear();
  // Reporting h directly, without onDead, still lowers the living count, so that step belongs to
  // AddDeadUnit and not to the unit's own death code.
  scene->AddDeadUnit(*h);
  EXPECT_EQ(scene->said, (Lines{"homeDead 1", "visitKill 1", "homeAlive 0"}));
}

TEST_F(BaseSceneTest, PetsTriggersAndSummonsDieWithoutLeavingTheLiving) {
  struct Case {
    const char* name;
    uint8_t force;
    Kind kind;
    Lines said;
  };
  // Any side but home dies on the visiting side, neutral units too.
  const Case cases[] = {
      {"pet", 0, {.pet = true}, {"homeDead 1", "visitKill 1"}},
      {"trigger", 1, {.trigger = true}, {"homeKill 1", "visitDead 1"}},
      {"summon", 1, {.summon = true}, {"homeKill 1", "visitDead 1"}},
      {"real summon", 1, {.summon = true, .realSummon = true},
       {"homeKill 1", "visitDead 1", "visitAlive 0"}},
      {"neutral", 2, {}, {"homeKill 1", "visitDead 1", "visitAlive -1"}},
  };
  for (const auto& c : cases) {
    auto s = New<Scene>();
    s->LogHandlers();
    SceneUnit* u = s->Add(c.name, c.force, 100, c.kind);
    // Drops the arrival lines, so that only what the death itself reports is compared.
    s->said.clear();
    s->AddDeadUnit(*u);
    EXPECT_EQ(s->said, c.said) << c.name;
    s->Dispose();
  }
}

TEST_F(BaseSceneTest, OnlyVisitingArrivalsReachTheSceneBuffsButEveryCountedDeathDoes) {
  // Scene buff 7 is served by the script "Buff/7", whose functions carry the buff id as a suffix.
  // The fake state records their calls.
  auto& file = lua->File("Buff/7");
  auto alive = file.Define("OnUnitAlive_7");
  auto dead = file.Define("OnUnitDead_7");
  scene->AppendSceneBuff(7, 1);
  SceneUnit* h = scene->Add("h", 0);
  SceneUnit* v = scene->Add("v", 1);
  SceneUnit* pet = scene->Add("pet", 1, 100, {.pet = true});
  // Three units arrived but one call was made, for v: h is on the home side and the pet is not
  // counted.
  EXPECT_EQ(alive->calls.size(), 1u);
  scene->AddDeadUnit(*h);
  scene->AddDeadUnit(*v);
  scene->AddDeadUnit(*pet);
  // h and v reach the script, the pet does not, although a pet's death does raise the armies' dead
  // and kill numbers.
  EXPECT_EQ(dead->calls.size(), 2u);
}

TEST_F(BaseSceneTest, NeutralUnitsJoinOnForceTwoAndAreKept) {
  // Template 55 is not registered yet, so the call adds nothing, and the neutral list stays null
  // instead of becoming an empty list.
  scene->AddNeutralityUnit(55, 1, 2);
  EXPECT_EQ(scene->AllNeutralityUnits(), nullptr);
  EXPECT_EQ(scene->AllUnitsCount(), 0);

  scene->Templates().addUnit(UnitBuilder(55).Name("rock").HP(10));
  scene->AddNeutralityUnit(55, 3, 4);
  ASSERT_NE(scene->AllNeutralityUnits(), nullptr);
  ASSERT_EQ(scene->AllNeutralityUnits()->Count(), 1);
  const auto& u = (*scene->AllNeutralityUnits())[0];
  EXPECT_EQ(u->Force(), 2);
  EXPECT_EQ(u->Level(), 1);
  EXPECT_EQ(u->Name(), CommonLang::Str("rock"));
  EXPECT_FLOAT_EQ(u->X(), 3);
  EXPECT_FLOAT_EQ(u->Y(), 4);
  // Neutral arrivals belong to neither army, so no alive callback runs.
  EXPECT_TRUE(scene->said.empty());
}

TEST_F(BaseSceneTest, UnitsAreFoundBySideAndSlot) {
  // All three units use slot 2. a is on the other side and must not be found for force 0; b joined
  // before c, so b is the answer for the shared slot.
  scene->Add("a", 1, 100, {}, 2);
  SceneUnit* b = scene->Add("b", 0, 100, {}, 2);
  SceneUnit* c = scene->Add("c", 0, 100, {}, 2);
  EXPECT_EQ(scene->GetUnitByEnterIndex(0, 2), b);
  EXPECT_NE(scene->GetUnitByEnterIndex(0, 2), c);
  EXPECT_EQ(scene->GetUnitByEnterIndex(0, 3), nullptr);
  ASSERT_NE(b->UnitVirtual(), nullptr);
  EXPECT_EQ(scene->GetUnitVirtual(0, 2), b->UnitVirtual());
  EXPECT_EQ(scene->GetUnitVirtual(1, 3), nullptr);
}

// --- Battle over ---

// A formation whose views are linked to units of `force`, `alive` of them
// living and `dead` dead.
Ref<Formation> Lineup(Scene& scene, uint8_t force, int32_t alive, int32_t dead) {
  auto f = New<Formation>();
  for (int32_t i = 0; i < alive + dead; ++i) {
    auto view = New<HalvoUnitView>();
    view->Index = i;
    // The first `alive` views get living units and the rest get units with 0 hp. With alive 2 and
    // dead 1, slots 0 and 1 live and slot 2 joins dead. The units really join the scene, so the
    // army counters move as well.
    auto* u = scene.Add("u", force, i < alive ? 100 : 0, {}, i);
    // Add returns a raw pointer while the view holds a Ref, so the owning reference is recovered
    // first. The static cast holds because Scene::CreateUnit makes only SceneUnits, which derive
    // from HalvoUnit.
    view->unit = std::static_pointer_cast<HalvoUnit>(CommonLang::RefOf<InstanceUnit>(u));
    f->addUnit(view);
  }
  return f;
}

TEST_F(BaseSceneTest, TheResultComparesTheSurvivorsOfBothFirstFormations) {
  struct Case {
    int32_t home, visit;
    uint8_t winType;
    bool isWin;
  };
  // winType is 2 when both sides keep equally many units, 0 when exactly one side has none left,
  // and 1 when both have survivors but in different numbers. isWin is true only if home keeps
  // more: 3 v 1 gives type 1 and a win, 1 v 3 gives type 1 and a loss, and 0 v 0 is type 2 without
  // a win.
  const Case cases[] = {{2, 2, 2, false}, {3, 1, 1, true}, {2, 0, 0, true},
                        {0, 2, 0, false}, {1, 3, 1, false}, {0, 0, 2, false}};
  for (const auto& c : cases) {
    auto s = New<Scene>();
    s->HomeArmy()->SetFirstFormation(Lineup(*s, 0, c.home, 1));
    s->VisitArmy()->SetFirstFormation(Lineup(*s, 1, c.visit, 0));
    s->SendGameOverEvent();
    const auto& r = s->Result();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->winType, c.winType) << c.home << " v " << c.visit;
    EXPECT_EQ(r->isWin, c.isWin) << c.home << " v " << c.visit;
    EXPECT_EQ(r->remainCount, c.home);
    // The statistics list the fallen too: the home lineup was built with one dead unit, so its
    // list is one longer than remainCount.
    EXPECT_EQ(r->ourStatistic->Count(), c.home + 1);
    EXPECT_EQ(r->enemyStatistic->Count(), c.visit);
    ASSERT_EQ(s->Queued<HalvoBattleOverEvent>().size(), 1u);
    // The queued event is the same object as Result(), not a copy.
    EXPECT_EQ(s->Queued<HalvoBattleOverEvent>()[0], r.get());
    s->Dispose();
  }
}

TEST_F(BaseSceneTest, ASuppressedResultIsKeptButNotQueued) {
  scene->HomeArmy()->SetFirstFormation(Lineup(*scene, 0, 1, 0));
  scene->VisitArmy()->SetFirstFormation(Lineup(*scene, 1, 0, 0));
  // Closing the queue holds back only the event. The result is still worked out and can be read
  // through Result().
  scene->CloseQueueEvent(true);
  scene->SendGameOverEvent();
  ASSERT_NE(scene->Result(), nullptr);
  EXPECT_TRUE(scene->Result()->isWin);
  EXPECT_TRUE(scene->Queued<HalvoBattleOverEvent>().empty());
}

TEST_F(BaseSceneTest, EachUpdateCountsOneFrame) {
  scene->Update(33);
  scene->Update(33);
  // Frames count calls, not time: two updates of 33 give 2.
  EXPECT_EQ(scene->Frame(), 2);
}

TEST_F(BaseSceneTest, TimeOutIsOnlyMarkedHere) {
  EXPECT_FALSE(scene->IsDealTimeOut());
  scene->TimeOut();
  EXPECT_TRUE(scene->IsDealTimeOut());
  // The flag alone produces no result, so ending the battle after a timeout is left to other code.
  EXPECT_EQ(scene->Result(), nullptr);
}

// --- Big-skill feature queue ---

class FeatureTest : public BaseSceneTest {
 protected:
  void SetUp() override {
    // Must run first, since it creates the scene that the units and spells are added to.
    BaseSceneTest::SetUp();
    a = scene->Add("a", 0);
    b = scene->Add("b", 0);
    c = scene->Add("c", 1);
    bSpell = Launch(b);
    cSpell = Launch(c);
    // Removes the arrival lines, leaving `said` to the feature starts and stops.
    scene->said.clear();
  }
  CommonAI::Zone::Instance::InstanceSpell* Launch(InstanceUnit* launcher) {
    return scene->AddSpell(New<CommonAI::Zone::SpellTemplate>(),
                           New<CommonAI::Zone::LaunchSpell>(), launcher, launcher, 0, nullptr, 0,
                           0, 0, nullptr);
  }
  // Which of a, b, c, b's spell and c's spell are paused.
  std::string Paused() const {
    const std::vector<const CommonAI::Zone::Instance::InstanceZoneObject*> all = {a, b, c, bSpell,
                                                                                 cSpell};
    std::string s;
    for (const auto* o : all) s += o->IsPaused() ? 'P' : '-';
    return s;
  }

  SceneUnit* a = nullptr;
  SceneUnit* b = nullptr;
  SceneUnit* c = nullptr;
  CommonAI::Zone::Instance::InstanceSpell* bSpell = nullptr;
  CommonAI::Zone::Instance::InstanceSpell* cSpell = nullptr;
};

TEST_F(FeatureTest, TheSecondFeatureWaitsAndEverythingElseStaysPausedUntilTheQueueEmpties) {
  ASSERT_NE(bSpell, nullptr);
  ASSERT_NE(cSpell, nullptr);
  // Nothing is showing, so a starts at once. The whole scene is paused, a included, because its
  // own StartFeature pauses it.
  scene->FreshFeature(a->ID(), true);
  EXPECT_EQ(scene->CurrentFeatureUnitId(), a->ID());
  EXPECT_EQ(Paused(), "PPPPP");

  scene->FreshFeature(b->ID(), true);
  // Asking twice for the same unit keeps one entry. The request only waits, so no "start b" is
  // written yet.
  scene->FreshFeature(b->ID(), true);
  EXPECT_EQ(scene->FeatureList(), std::vector<uint32_t>{b->ID()});
  EXPECT_EQ(scene->said, (Lines{"start a"}));

  // Ending the current feature stops a before it takes b from the queue and starts it. The scene
  // is not released in between, as the next unit is already waiting.
  scene->FreshFeature(a->ID(), false);
  EXPECT_EQ(scene->said, (Lines{"start a", "stop a", "start b"}));
  EXPECT_EQ(scene->CurrentFeatureUnitId(), b->ID());
  EXPECT_TRUE(scene->FeatureList().empty());
  // b's own spell plays on; the unit keeps the pause of its feature.
  EXPECT_EQ(Paused(), "PPP-P");

  // With the queue empty the current id returns to 0 and every unit and spell runs again.
  scene->FreshFeature(b->ID(), false);
  EXPECT_EQ(scene->said, (Lines{"start a", "stop a", "start b", "stop b"}));
  EXPECT_EQ(scene->CurrentFeatureUnitId(), 0u);
  EXPECT_EQ(Paused(), "-----");
}

TEST_F(FeatureTest, AWaitingFeatureThatEndsLeavesTheQueue) {
  scene->FreshFeature(a->ID(), true);
  scene->FreshFeature(b->ID(), true);
  scene->FreshFeature(c->ID(), true);
  // b never started, so it is only taken out of the list: no stop is called on it, and a goes on
  // showing.
  scene->FreshFeature(b->ID(), false);
  EXPECT_EQ(scene->FeatureList(), std::vector<uint32_t>{c->ID()});
  EXPECT_EQ(scene->CurrentFeatureUnitId(), a->ID());
  EXPECT_EQ(scene->said, (Lines{"start a"}));
}

TEST_F(FeatureTest, WithoutFeatureDisplayNothingHappens) {
  // The switch is checked before any state changes, so neither the current id nor a pause is
  // touched.
  scene->featureDisplay = false;
  scene->FreshFeature(a->ID(), true);
  EXPECT_EQ(scene->CurrentFeatureUnitId(), 0u);
  EXPECT_TRUE(scene->said.empty());
  EXPECT_EQ(Paused(), "-----");
}

TEST_F(FeatureTest, PauseAllAndClearAllSpell) {
  scene->PauseAll(true);
  EXPECT_EQ(Paused(), "PPPPP");
  scene->PauseAll(false);
  EXPECT_EQ(Paused(), "-----");
  // The spells are gone at once, without an Update, and the units stay. Paused() must not be used
  // after this, since it reads bSpell and cSpell.
  scene->ClearAllSpell();
  EXPECT_EQ(scene->AllSpellsCount(), 0);
  EXPECT_EQ(scene->AllUnitsCount(), 3);
}

// --- Random helpers ---

TEST_F(BaseSceneTest, EmptyRangesDrawNothingAndANegativeMaxDrawsBelowZero) {
  const uint32_t before = scene->Random().State();
  // Unlike HalvoRandom itself, which throws for Next(5, 4) and takes a step for Next(0), these
  // helpers answer 0 and leave the state alone. Later draws therefore do not shift when a range is
  // empty.
  EXPECT_EQ(scene->RandomNextInt(5, 4), 0);
  EXPECT_EQ(scene->RandomNex(0), 0);
  EXPECT_EQ(scene->Random().State(), before);
  for (int i = 0; i < 200; ++i) {
    const uint32_t was = scene->Random().State();
    // A negative maximum mirrors the range: -3 gives -3, -2 or -1, never 0, and costs a step.
    const int32_t v = scene->RandomNex(-3);
    EXPECT_GE(v, -3);
    EXPECT_LE(v, -1);
    EXPECT_NE(scene->Random().State(), was);
  }
}

TEST_F(BaseSceneTest, SetRandomReseedsAndDrawsTwice) {
  const auto old = scene->RandomN();
  // Zero and negative seeds are ignored, so the generator object stays the same.
  scene->SetRandom(0);
  scene->SetRandom(-5);
  EXPECT_EQ(scene->RandomN(), old);

  scene->SetRandom(77);
  HalvoRandom expected(77);
  // The order of the two draws matters: the first gives rSeed, which is also stored as setSeed,
  // and the second gives rStep. Equal end states show that SetRandom makes no further draw.
  const int32_t rSeed = expected.Next(600000000, 1800000000);
  const int32_t rStep = expected.Next(1001, 40000);
  EXPECT_NE(scene->RandomN(), old);
  EXPECT_EQ(scene->RSeed(), rSeed);
  EXPECT_EQ(scene->RStep(), rStep);
  EXPECT_EQ(scene->SetSeed(), rSeed);
  EXPECT_EQ(scene->Random().State(), expected.State());
}

TEST_F(BaseSceneTest, ARandomScenePositionComesFromTheSideTheCampPicks) {
  using CastTarget = HalvoBaseScene::CastTarget;
  // One slot per side leaves the slot draw a single outcome, so the X value tells which side was
  // picked: 1 for home, 9 for visiting.
  scene->SetHomeMaxStationCount(1);
  scene->SetVisitMaxStationCount(1);
  scene->AddHomeStationPos(0, 1, 1);
  scene->AddVisitStationPos(0, 9, 9);
  SceneUnit* v = scene->Add("v", 1);
  EXPECT_FLOAT_EQ(scene->GetScenePosByRandom(*v, CastTarget::Enemy)->X(), 1);
  EXPECT_FLOAT_EQ(scene->GetScenePosByRandom(*v, CastTarget::Alias)->X(), 9);
  SceneUnit* n = scene->Add("n", 2);
  // Force 2 is handled like home here: its enemies stand on the visiting side and its own position
  // is on the home side.
  EXPECT_FLOAT_EQ(scene->GetScenePosByRandom(*n, CastTarget::Enemy)->X(), 9);
  EXPECT_FLOAT_EQ(scene->GetScenePosByRandom(*n, CastTarget::Self)->X(), 1);

  // EveryOne draws the side first, then the slot.
  HalvoRandom mirror(scene->Random().State());
  // The mirror is seeded with the scene's current state, so its first draw equals the one the
  // scene is about to make. A draw of 5000 picks the visiting side, 5001 the home side.
  const bool visiting = 5000 >= mirror.Next(0, 10000);
  EXPECT_FLOAT_EQ(scene->GetScenePosByRandom(*v, CastTarget::EveryOne)->X(), visiting ? 9 : 1);
}

// --- Formations in ---

Ref<HalvoUnitView> View(int32_t index, int32_t templateId) {
  auto v = New<HalvoUnitView>();
  v->Index = index;
  v->TemplateID = templateId;
  return v;
}

// Units 1.., pets 10.., triggers 20.. (template ids) of one formation.
Ref<Formation> Formed(int32_t index, int32_t units, int32_t pets, int32_t triggers, int32_t base) {
  // `base` keeps the two sides apart: with 100, two units get ids 101 and 102, the first pet 110
  // and the first trigger 120. More than nine units would run into the pet ids. Slot numbers start
  // at 0 again for each kind.
  auto f = New<Formation>();
  f->Index = index;
  for (int32_t i = 0; i < units; ++i) f->addUnit(View(i, base + 1 + i));
  for (int32_t i = 0; i < pets; ++i) f->addPet(View(i, base + 10 + i));
  for (int32_t i = 0; i < triggers; ++i) f->addTrigger(View(i, base + 20 + i));
  return f;
}

// Writes each placement as kind, force and template id, so "u0:101 " is a home unit made from
// template 101.
std::string Placements(const Scene& scene) {
  std::string s;
  for (const auto& p : scene.placed)
    s += std::string(1, p.kind) + std::to_string(p.force) + ":" +
         std::to_string(p.view->TemplateID) + " ";
  return s;
}

TEST_F(BaseSceneTest, FirstFormationsEnterAtOnceHomeFirst) {
  scene->InitFirstFormations(Formed(3, 2, 1, 1, 100), Formed(4, 1, 0, 1, 200), false, true);
  // Within a side the order is units, pets, triggers, and home is complete before the visitors
  // begin. Each enter callback runs before its own side is placed, hence @0 for home and @4 after
  // home's four views.
  EXPECT_EQ(Placements(*scene), "u0:101 u0:102 p0:110 t0:120 u1:201 t1:220 ");
  EXPECT_EQ(scene->said, (Lines{"homeEnter 3 @0", "visitEnter 4 @4"}));
  EXPECT_FALSE(scene->Switch().IsOurAuto);
  EXPECT_TRUE(scene->Switch().CanContinue);
  EXPECT_EQ(scene->reliefAppends, 1);
  const auto sent = scene->Queued<HalvoFormationEvent>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->sceneName, CommonLang::Str("test"));
  EXPECT_EQ(sent[0]->ourFormation, scene->HomeArmy()->firstFormation);
  EXPECT_EQ(sent[0]->enemyFormation, scene->VisitArmy()->firstFormation);
}

TEST_F(BaseSceneTest, StepwiseFirstFormationsPlaceOneViewPerStepThenAnnounce) {
  CommonLang::CoRoutine routine =
      scene->SetFirstFormations(Formed(0, 2, 1, 0, 100), Formed(1, 1, 0, 0, 200), true, false);
  // Creating the routine runs none of its body; the first MoveNext does.
  EXPECT_TRUE(scene->said.empty());
  ASSERT_TRUE(routine.MoveNext());
  EXPECT_EQ(scene->said, (Lines{"visitPass -1", "homePass -1"}));
  EXPECT_EQ(scene->reliefAppends, 1);
  EXPECT_TRUE(scene->placed.empty());
  // The first step yields a nested routine that does the placing. It is driven by hand here so
  // that `placed` can be read after each step.
  const auto nested = routine.Current().nested;
  ASSERT_NE(nested, nullptr);

  std::vector<size_t> placedPerStep;
  while (nested->MoveNext()) placedPerStep.push_back(scene->placed.size());
  EXPECT_EQ(placedPerStep, (std::vector<size_t>{1, 2, 3, 4}));
  // The announcement belongs to the outer routine, so it is queued only when that is resumed after
  // the nested one has finished.
  EXPECT_TRUE(scene->Queued<HalvoFormationEvent>().empty());

  EXPECT_FALSE(routine.MoveNext());
  EXPECT_EQ(Placements(*scene), "u0:101 u0:102 p0:110 u1:201 ");
  EXPECT_EQ(scene->said,
            (Lines{"visitPass -1", "homePass -1", "homeEnter 0 @0", "visitEnter 1 @3"}));
  EXPECT_EQ(scene->Queued<HalvoFormationEvent>().size(), 1u);
}

TEST_F(BaseSceneTest, TheNextStageSkipsHomeSlotsWhoseUnitIsGone) {
  scene->InitFirstFormations(Formed(0, 3, 0, 0, 100), Formed(0, 1, 0, 0, 200), true, true);
  // The units of home slots 0 and 2 are still in the zone.
  scene->Add("h0", 0, 100, {}, 0);
  scene->Add("h2", 0, 100, {}, 2);
  // A visiting unit in slot 1 must not make home slot 1 count as present, so the lookup has to
  // compare the side as well as the slot.
  scene->Add("v1", 1, 100, {}, 1);
  scene->placed.clear();
  scene->said.clear();
  // Set by hand to show that SetNextBattleFormation clears it.
  scene->IsBattleOver = true;

  const auto next = Formed(1, 2, 0, 0, 300);
  scene->SetNextBattleFormation(next, false, false);
  // Home slot 1, template 102, is skipped because no home unit stands there. The visitors are new
  // and are not filtered: 301 is placed although no visiting unit holds slot 0.
  EXPECT_EQ(Placements(*scene), "u0:101 u0:103 u1:301 u1:302 ");
  EXPECT_EQ(scene->said, (Lines{"homeEnter 0 @0", "visitEnter 1 @2"}));
  EXPECT_FALSE(scene->IsBattleOver);
  EXPECT_EQ(scene->VisitArmy()->firstFormation, next);
  // This is the Index of the visiting formation that was replaced, not that of the new one, which
  // is 1.
  EXPECT_EQ(scene->VisitArmy()->defeatedFormationIndex, 0);
  EXPECT_FALSE(scene->Switch().IsOurAuto);
  EXPECT_FALSE(scene->Switch().CanContinue);
  // Still 1 from the first formations, so the next stage does not append the relief again.
  EXPECT_EQ(scene->reliefAppends, 1);
  EXPECT_EQ(scene->Queued<HalvoFormationEvent>().size(), 2u);

  // Stepwise, a skipped home slot still takes its step.
  scene->placed.clear();
  CommonLang::CoRoutine steps = scene->AddBattleFormateUnits(false);
  // Three home slots and two visiting views make five steps, though only four views are placed.
  EXPECT_EQ(CommonLang::RunToEnd(steps), 5);
  EXPECT_EQ(Placements(*scene), "u0:101 u0:103 u1:301 u1:302 ");
}

// --- Reuse ---

TEST_F(BaseSceneTest, ADisposedSceneIsSetAgainWithNewPartsAndProperties) {
  scene->Add("n", 2);
  scene->Templates().addUnit(UnitBuilder(55).Name("rock").HP(10));
  scene->AddNeutralityUnit(55, 0, 0);
  scene->Dispose();
  EXPECT_EQ(scene->HomeArmy(), nullptr);
  EXPECT_EQ(scene->AllNeutralityUnits(), nullptr);

  auto prop = New<HalvoSceneProp>();
  prop->sceneName = "again";
  // The same object is used again with other scene data. The templates and recorder are still
  // reachable after Dispose and are passed back in, while armies and stations are built anew.
  // TearDown later disposes the scene a second time.
  scene->Set(&scene->Templates(), &scene->Recorder(), Testing::MakeBattleSceneData(9002, prop), 7,
             5);
  EXPECT_EQ(scene->TemplateID(), 9002);
  EXPECT_EQ(scene->Prop(), prop);
  EXPECT_EQ(scene->SpaceDivSize(), 1);
  ASSERT_NE(scene->HomeArmy(), nullptr);
  ASSERT_NE(scene->VisitStation(), nullptr);
  EXPECT_EQ(scene->VisitArmy()->force, 1);
  EXPECT_EQ(scene->VisitStation()->force, 1);
}

}  // namespace
}  // namespace HalvoCommon
