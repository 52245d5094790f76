// Armies and stations, alone and as the scene's station and relief
// operations; the test scene maps cell (col, row) to the point (col, row)
// and records what it is asked to place.

#include "battle_rules/scenes/battle_army.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/idle_queue.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/tests/kit/test_battle_scene.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using Testing::TestBattleScene;

// Sets nothing but the index, which is what the defeat records and the pass and enter callbacks
// report.
Ref<Formation> FormationOf(int32_t index) {
  auto f = New<Formation>();
  f->Index = index;
  return f;
}

// The template id is the mark by which Placed() tells the units apart.
Ref<HalvoUnitView> View(int32_t templateId) {
  auto v = New<HalvoUnitView>();
  v->TemplateID = templateId;
  return v;
}

// Makes a position comparable as a plain pair. A null one records a failure and yields (-1, -1),
// so the test goes on instead of reading through null.
std::pair<float, float> At(const Ref<Vector2>& v) {
  EXPECT_NE(v, nullptr);
  return v != nullptr ? std::pair{v->x, v->y} : std::pair{-1.0f, -1.0f};
}

// Gives each test a scene of its own; disposing it hands the armies and stations back to their
// pools.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { scene = New<TestBattleScene>(); }
  void TearDown() override { scene->Dispose(); }

  // Template ids of the placed units, with their force.
  std::vector<std::pair<int32_t, int>> Placed() const {
    // Keeps the order of placement, so comparing the result checks both which units entered and in
    // what sequence.
    std::vector<std::pair<int32_t, int>> out;
    for (const auto& p : scene->placed) out.emplace_back(p.view->TemplateID, p.force);
    return out;
  }

  Ref<TestBattleScene> scene;
};

// ---- BattleArmy ----

// A thread takes back the oldest object it gave back itself, ahead of
// older ones from other threads; a thread that gave back none takes the
// oldest of all. What a thread that has ended gave back is dropped.
TEST(BattlePoolsTest, AThreadTakesBackItsOwnFirstElseTheOldest) {
  IdleQueue<int> queue;
  const auto theirs = std::make_shared<int>(1), mine = std::make_shared<int>(2),
             mineLater = std::make_shared<int>(3);
  // Not const, unlike the others, so that it can be moved into the queue. A reference left here
  // would keep the object alive and endedSeen could never expire.
  auto ended = std::make_shared<int>(4);
  const std::weak_ptr<int> endedSeen = ended;
  // Joined at once: the thread has given its object and ended before anything else is queued, so 4
  // would be the oldest entry if it were kept.
  std::thread([&] { queue.Give(std::move(ended)); }).join();
  // The first latch makes sure 1 is queued before 2 and 3; the second keeps its giver alive until
  // another thread has taken it.
  std::latch given(1), done(1);
  std::thread alive([&] {  // stays alive while the others take
    queue.Give(theirs);
    given.count_down();
    done.wait();
  });
  given.wait();
  queue.Give(mine);
  queue.Give(mineLater);
  // Object 1 is older, but this thread gets its own back first, and 2 before 3.
  EXPECT_EQ(queue.Take(), mine);
  EXPECT_TRUE(endedSeen.expired());
  std::shared_ptr<int> takenThere;
  // This thread has given nothing, so it takes the oldest entry left, 1 and not 3.
  std::thread([&] { takenThere = queue.Take(); }).join();
  EXPECT_EQ(takenThere, theirs);
  // Must come before the join, which would otherwise wait forever for a thread that is itself
  // waiting on this latch.
  done.count_down();
  alive.join();
  EXPECT_EQ(queue.Take(), mineLater);
  // 1, 2 and 3 are out and 4 was dropped, so the queue is empty and answers null.
  EXPECT_EQ(queue.Take(), nullptr);
  // Giving null adds no entry, so a later null from Take still means an empty queue.
  queue.Give(nullptr);
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(BattleArmyTest, AReliefFormationReplacesTheCurrentOne) {
  BattleArmy army;
  auto first = FormationOf(3), relief = FormationOf(4);
  army.SetFirstFormation(first);
  army.AppendReliefFormation(relief);
  EXPECT_TRUE(army.HasReliefFormation());
  // The getter changes the army: it removes the relief from the queue, makes it current, adds it
  // to the entered formations and records the index of the one it replaced, here 3.
  EXPECT_EQ(army.GetReliefFormation(), relief);
  EXPECT_FALSE(army.HasReliefFormation());
  EXPECT_EQ(army.currentFormation, relief);
  // The first formation stays as set; only the current one moves on.
  EXPECT_EQ(army.firstFormation, first);
  EXPECT_EQ(army.GetLastEnterFormation(), relief);
  EXPECT_EQ(army.enterFormations->Count(), 2);
  EXPECT_EQ(army.defeatedFormationIndex, 3);
  EXPECT_EQ(army.GetReliefFormation(), nullptr);
}

// The defeated index is taken from the current formation at the moment of relief. With none there
// it keeps its starting value, -1, and the relief still becomes current.
TEST(BattleArmyTest, ReliefAfterTheCurrentFormationWasPassedRecordsNoDefeat) {
  BattleArmy army;
  army.SetFirstFormation(FormationOf(3));
  army.currentFormation = nullptr;  // passed without relief
  auto relief = FormationOf(4);
  army.AppendReliefFormation(relief);
  EXPECT_EQ(army.GetReliefFormation(), relief);
  EXPECT_EQ(army.defeatedFormationIndex, -1);
  EXPECT_EQ(army.currentFormation, relief);
}

// The result says whether the id was new: true for 7, false for 7 again, true for 8.
TEST(BattleArmyTest, ADeadUnitIsRecordedOnce) {
  BattleArmy army;
  EXPECT_TRUE(army.AppendDeadUnit(7));
  EXPECT_FALSE(army.AppendDeadUnit(7));
  EXPECT_TRUE(army.AppendDeadUnit(8));
}

// Fills the army's lists and counters first, so that a member forgotten by the reset would show.
TEST(BattleArmyTest, APooledArmyComesBackResetWithItsNewForce) {
  auto army = BattleArmy::Get(1);
  army->SetFirstFormation(FormationOf(1));
  army->AppendReliefFormation(FormationOf(2));
  army->AppendReliefUnit(View(5), 100);
  army->AppendDeadUnit(3);
  army->unitAliveCount = 4;
  army->defeatedFormationIndex = 2;
  // The reset happens here and not at the next Get: the reference kept by the test already reads
  // force 0, although the army was taken for force 1. The null passed next is accepted.
  BattleArmy::Put(army);
  BattleArmy::Put(nullptr);
  EXPECT_EQ(army->force, 0);
  EXPECT_EQ(army->firstFormation, nullptr);
  EXPECT_EQ(army->currentFormation, nullptr);
  EXPECT_EQ(army->enterFormations->Count(), 0);
  EXPECT_FALSE(army->HasReliefFormation());
  EXPECT_EQ(army->reliefUnits->Count(), 0);
  EXPECT_EQ(army->allDeadUnits->Count(), 0);
  EXPECT_EQ(army->unitAliveCount, 0);
  EXPECT_EQ(army->defeatedFormationIndex, -1);
}

// A unit may enter once the given time has reached its own. At 4000 the two units for 0 enter in
// the order they were added; at exactly 5000 the third does.
TEST_F(SceneTest, ReliefUnitsEnterWhenTheirTimeHasPassed) {
  auto& army = *scene->VisitArmy();
  army.AppendReliefUnit(View(1), 0);
  army.AppendReliefUnit(View(2), 0);
  army.AppendReliefUnit(View(3), 5000);
  scene->UpdateReliefUnitEnterScene(4000);
  EXPECT_EQ(Placed(), (std::vector<std::pair<int32_t, int>>{{1, 1}, {2, 1}}));
  scene->UpdateReliefUnitEnterScene(5000);
  EXPECT_EQ(Placed(), (std::vector<std::pair<int32_t, int>>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_EQ(army.reliefUnits->Count(), 0);
  // Entered units have left the waiting map, so a later update places none of them twice.
  scene->UpdateReliefUnitEnterScene(9000);
  EXPECT_EQ(scene->placed.size(), 3u);
}

TEST_F(SceneTest, ReliefGroupsEnterInTheMapsOrderWhichReusesFreedSlots) {
  auto& army = *scene->HomeArmy();
  // The template id equals the entry time, so the placed list shows which group came when. Keys go
  // in as 5000, 0, 3000.
  for (int32_t t : {5000, 0, 3000}) army.AppendReliefUnit(View(t), t);
  scene->UpdateReliefUnitEnterScene(0);
  // The new key takes the slot the removed one freed, ahead of 3000.
  army.AppendReliefUnit(View(1000), 1000);
  // All three groups are due, and they enter by slot and not by time: 5000 in the first, 1000 in
  // the middle one that 0 left free, then 3000.
  scene->UpdateReliefUnitEnterScene(6000);
  EXPECT_EQ(Placed(),
            (std::vector<std::pair<int32_t, int>>{{0, 0}, {5000, 0}, {1000, 0}, {3000, 0}}));
}

// ---- BattleStation ----

TEST_F(SceneTest, TheCentreIsTheMeanOfTheFilledSlots) {
  auto& station = *scene->HomeStation();
  station.SetMaxStationCount(5);
  station.AddStationPos(4, 9, 9);
  station.AddStationPos(4, 0, 0);  // replaces the slot
  // One filled slot of five. The first (9, 9) must be gone from the mean, or the centre would be
  // (4.5, 4.5).
  EXPECT_EQ(At(station.formationCenter), std::pair(0.0f, 0.0f));
  station.AddStationPos(1, 2, 4);
  // The mean of (0, 0) and (2, 4) is (1, 2). Dividing by all five slots would give (0.4, 0.8), so
  // empty slots do not count.
  EXPECT_EQ(At(station.formationCenter), std::pair(1.0f, 2.0f));
  station.AddStationPos(5, 50, 50);  // outside the slots: ignored
  station.AddStationPos(-1, 50, 50);
  EXPECT_EQ(At(station.formationCenter), std::pair(1.0f, 2.0f));
  EXPECT_EQ(station.GetStationPos(0), nullptr);  // an empty slot
  // Reading outside the slots throws, while adding outside them is ignored; null is kept for a
  // slot that exists but is empty.
  EXPECT_THROW(station.GetStationPos(5), CommonLang::IndexOutOfRangeException);
}

TEST_F(SceneTest, CopiesAndRandomPicksOfStationPositions) {
  auto& station = *scene->HomeStation();
  EXPECT_EQ(station.GetRandomStationPos(*scene), nullptr);  // no slots
  station.SetMaxStationCount(1);
  station.AddStationPos(0, 3, 4);
  auto copy = station.GetStationPos(0);
  // GetStationPos hands out a copy that a caller may change. The random pick below is the stored
  // object itself, so changing that one would move the slot.
  EXPECT_NE(copy, station.allStationPos[0]);
  EXPECT_EQ(At(copy), std::pair(3.0f, 4.0f));
  // With a single slot the random choice has one possible result, which makes it testable.
  EXPECT_EQ(station.GetRandomStationPos(*scene), station.allStationPos[0]);
}

TEST_F(SceneTest, PetSlotsAreMadeOnFirstUse) {
  auto& station = *scene->VisitStation();
  // The first call fixes the number of slots at three and fills slot 2; the next fills slot 0 and
  // does not grow the list to nine.
  station.AppendPetStationPos(3, 2, 7, 8);
  station.AppendPetStationPos(9, 0, 5, 6);  // the later count is ignored
  EXPECT_EQ(station.petStationPos.size(), 3u);
  EXPECT_EQ(At(station.GetPetStationPos(2)), std::pair(7.0f, 8.0f));
  EXPECT_EQ(At(station.GetPetStationPos(0)), std::pair(5.0f, 6.0f));
  // Index 3 is one past the last of three slots. Pet slots throw here, whereas the formation slots
  // ignore such an index.
  EXPECT_THROW(station.AppendPetStationPos(3, 3, 0, 0), CommonLang::IndexOutOfRangeException);
  Vector2 pos(0, 0);
  // This overload writes into the caller's vector instead of returning an object.
  station.GetPetStationPos(2, pos);
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(7.0f, 8.0f));
}

TEST(BattleStationTest, APooledStationComesBackEmpty) {
  TestBattleScene scene;
  auto station = BattleStation::Get(&scene, 1);
  EXPECT_EQ(station->scene, &scene);
  EXPECT_EQ(station->force, 1);
  station->SetMaxStationCount(2);
  station->AddStationPos(0, 4, 6);
  station->SetPetStationPos(1, 1);
  station->AppendTriggerStationPos(2, 2);
  // The checks that follow use the test's own reference: the scene pointer, the counts and all
  // three position lists are cleared when the station is given back.
  BattleStation::Put(station);
  EXPECT_EQ(station->scene, nullptr);
  EXPECT_EQ(station->force, 0);
  EXPECT_EQ(station->maxStationCount, 0);
  EXPECT_TRUE(station->allStationPos.empty());
  EXPECT_TRUE(station->petStationPos.empty());
  EXPECT_TRUE(station->triggerStationPos.empty());
  EXPECT_EQ(At(station->formationCenter), std::pair(0.0f, 0.0f));
  EXPECT_THROW(station->SetMaxStationCount(-1), CommonLang::ArgumentOutOfRangeException);
}

// ---- The scene's station and relief operations ----

// A scene with a border whose cells are points (col, row).
class BorderScene : public TestBattleScene {
 public:
  BorderScene() {
    // The handlers turn a column into the same x and a row into the same y, so the border's edges
    // can be read straight from the numbers passed in.
    sceneBorder = SceneBorder::Get(this);
    sceneBorder->RegistHandler([](int32_t col, int32_t) { return static_cast<float>(col); },
                               [](int32_t, int32_t row) { return static_cast<float>(row); });
  }
  // The border was taken from its pool by this class, so this class gives it back.
  ~BorderScene() override { SceneBorder::Put(sceneBorder); }
};

TEST(SceneStationTest, StationCountsThenTheBordersColumnsAndRows) {
  auto scene = New<BorderScene>();
  // The counts go to force 0 and force 1, then come first and last column and first and last row.
  // Column 0 and row 1 give the left top (0, 1); column 20 and row 19 give the opposite edges.
  scene->SetStationCountAndSceneBorder(5, 3, 0, 20, 1, 19);
  EXPECT_EQ(scene->GetStationCount(0), 5);
  EXPECT_EQ(scene->GetStationCount(1), 3);
  const SceneBorder& border = *scene->GetSceneBorder();
  EXPECT_EQ(border.x_lt, 0.0f);
  EXPECT_EQ(border.y_lt, 1.0f);
  EXPECT_EQ(border.x_rt, 20.0f);
  EXPECT_EQ(border.y_rb, 19.0f);
  scene->Dispose();

  // Without a border only the counts are set.
  auto plain = New<TestBattleScene>();
  plain->SetStationCountAndSceneBorder(2, 2, 0, 4, 0, 4);
  EXPECT_EQ(plain->GetStationCount(1), 2);
  plain->Dispose();
}

TEST_F(SceneTest, TheEnterIndexNamesTheSideBySign) {
  struct Case {
    uint8_t force;
    int32_t enterIndex;
    uint8_t side;
  };
  // Index 0 means the unit's own side, a positive index side 0 and a negative one side 1, whatever
  // the force. So force 1 with 2 gives 0, and force 0 with -3 gives 1.
  for (const Case& c :
       {Case{1, 0, 1}, Case{0, 0, 0}, Case{0, -3, 1}, Case{1, 2, 0}, Case{1, -1, 1}}) {
    SCOPED_TRACE(std::to_string(c.force) + " " + std::to_string(c.enterIndex));
    EXPECT_EQ(scene->GetEnterFormateIndexForce(c.force, c.enterIndex), c.side);
  }
}

TEST_F(SceneTest, EnterPositionsComeFromTheAddressedSlot) {
  scene->SetStationCountAndSceneBorder(4, 4, 0, 20, 0, 20);
  // Slot i lies at (1, i) for home and (10, i) for the visitors: x tells the side and y the slot.
  for (int32_t i = 0; i < 4; ++i) scene->SetStationPos(i, 1, i, 10, i);
  EXPECT_EQ(At(scene->GetEnterFormatePosition(1, 0)), std::pair(10.0f, 0.0f));
  EXPECT_EQ(At(scene->GetEnterFormatePosition(0, 0)), std::pair(1.0f, 0.0f));
  // The sign picks the visiting side and the remaining 3 is the slot, hence (10, 3).
  EXPECT_EQ(At(scene->GetEnterFormatePosition(0, -3)), std::pair(10.0f, 3.0f));
  EXPECT_EQ(At(scene->GetEnterFormatePosition(1, 2)), std::pair(1.0f, 2.0f));
  // The lookup by force does not read a side from the index: force 1 with slot 1 stays on the
  // visiting side at (10, 1).
  EXPECT_EQ(At(scene->GetFormationPositionByForce(1, 1)), std::pair(10.0f, 1.0f));
}

TEST_F(SceneTest, FormatePositionOfAPetUsesItsPetSlotAndKeepsTheForce) {
  scene->SetStationCountAndSceneBorder(3, 3, 0, 20, 0, 20);
  for (int32_t i = 0; i < 3; ++i) scene->SetStationPos(i, 1, i, 10, i);
  scene->AppendHomePetStationPos(2, 1, 4, 4);
  scene->AppendVisitPetStationPos(2, 1, 14, 4);
  using UnitType = CommonAI::Zone::UnitInfo::UnitType;

  Vector2 pos;
  // A value that is no side, so the check after the pet call can tell an untouched force from one
  // that was written.
  uint8_t force = 9;
  // A pet's index is a plain slot on the side given by the force argument: visiting slot 1, at
  // (14, 4).
  scene->GetFormatePosition(UnitType::TYPE_PET, 1, pos, 1, force);
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(14.0f, 4.0f));
  EXPECT_EQ(force, 9);

  // For other units the sign decides: -2 leads from force 0 to visiting slot 2, and the force
  // handed back becomes 1 to match.
  scene->GetFormatePosition(UnitType::TYPE_MONSTER, -2, pos, 0, force);
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(10.0f, 2.0f));
  EXPECT_EQ(force, 1);
  // Index 0 keeps the unit on its own side, so force 1 gets visiting slot 0.
  scene->GetFormatePosition(UnitType::TYPE_MONSTER, 0, pos, 1, force);
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(10.0f, 0.0f));
  EXPECT_EQ(force, 1);
  // A positive index leads to the home side, so a unit of force 1 gets (1, 1) and force 0 is
  // handed back.
  scene->GetFormatePosition(UnitType::TYPE_MONSTER, 1, pos, 1, force);
  EXPECT_EQ(std::pair(pos.x, pos.y), std::pair(1.0f, 1.0f));
  EXPECT_EQ(force, 0);
}

TEST_F(SceneTest, TriggerPositionsOfTheVisitingSideAreItsPetPositions) {
  scene->AppendTriggerStationPos(0, 2, 3);
  scene->AppendTriggerStationPos(1, 8, 8);
  // The first pair is the home pet position, the second the visitors'.
  scene->SetPetStationPos(5, 5, 15, 6);
  EXPECT_EQ(At(scene->GetTriggerPosition(0, 0)), std::pair(2.0f, 3.0f));
  // Gives the visiting pet position (15, 6), not the stored trigger (8, 8). That one is still
  // there and can be read from the station itself, as the last line shows.
  EXPECT_EQ(At(scene->GetTriggerPosition(1, 0)), std::pair(15.0f, 6.0f));
  EXPECT_EQ(At(scene->GetPetPosition(0, 0)), std::pair(5.0f, 5.0f));
  EXPECT_EQ(At(scene->VisitStation()->GetTriggerStationPos(0)), std::pair(8.0f, 8.0f));
}

TEST_F(SceneTest, PassingAFormationWithoutReliefThenTakingALateOne) {
  std::vector<std::string> calls;
  scene->OnPassVisitArmyFormation = [&](int32_t i) {
    calls.push_back("pass " + std::to_string(i));
  };
  scene->OnEnterVisitArmyFormation = [&](int32_t i) {
    calls.push_back("enter " + std::to_string(i));
  };
  auto& army = *scene->VisitArmy();
  army.SetFirstFormation(FormationOf(0));

  EXPECT_EQ(scene->GetVisitReliefFormation(), nullptr);
  // With no relief waiting, the check itself drops the current formation and records its index, 0,
  // as defeated.
  EXPECT_FALSE(scene->CheckVisitReliefFormation());
  EXPECT_EQ(army.currentFormation, nullptr);
  EXPECT_EQ(army.defeatedFormationIndex, 0);
  EXPECT_FALSE(scene->CheckVisitReliefFormation());  // nothing left to pass

  auto late = FormationOf(1);
  army.AppendReliefFormation(late);
  EXPECT_TRUE(scene->CheckVisitReliefFormation());
  EXPECT_EQ(scene->GetVisitReliefFormation(), late);
  EXPECT_EQ(army.currentFormation, late);
  // Still 0: the current formation was already null when the late one entered, so there was no new
  // index to record.
  EXPECT_EQ(army.defeatedFormationIndex, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"pass 0", "pass 0", "enter 1"}));
}

TEST_F(SceneTest, HomeReliefReportsTheDefeatedIndexFromBefore) {
  std::vector<std::string> calls;
  scene->OnPassHomeArmyFormation = [&](int32_t i) { calls.push_back("pass " + std::to_string(i)); };
  scene->OnEnterHomeArmyFormation = [&](int32_t i) {
    calls.push_back("enter " + std::to_string(i));
  };
  auto& army = *scene->HomeArmy();
  army.SetFirstFormation(FormationOf(0));
  army.AppendReliefFormation(FormationOf(1));
  army.AppendReliefFormation(FormationOf(2));
  // The check only looks when a relief is waiting; both reliefs are still there for the two
  // getters below.
  EXPECT_TRUE(scene->CheckHomeReliefFormation());
  EXPECT_EQ(scene->GetHomeReliefFormation()->Index, 1);
  EXPECT_EQ(scene->GetHomeReliefFormation()->Index, 2);
  // Each pass call carries the defeated index as it was before that relief: -1 at first, then 0.
  // Index 1 is recorded at the second relief but not reported, so it shows only in the field.
  EXPECT_EQ(calls, (std::vector<std::string>{"pass -1", "enter 1", "pass 0", "enter 2"}));
  EXPECT_EQ(army.defeatedFormationIndex, 1);
}

TEST(SceneArmiesTest, TheSceneTakesItsArmiesAndStationsAndReturnsThemWhenDisposed) {
  auto scene = New<TestBattleScene>();
  ASSERT_NE(scene->HomeArmy(), nullptr);
  EXPECT_EQ(scene->HomeArmy()->force, 0);
  EXPECT_EQ(scene->VisitArmy()->force, 1);
  EXPECT_EQ(scene->HomeStation()->force, 0);
  EXPECT_EQ(scene->VisitStation()->force, 1);
  EXPECT_EQ(scene->VisitStation()->scene, scene.get());
  // Holds its own reference, so the station can still be looked at after the scene has let go of
  // it.
  auto station = CommonLang::RefOf(scene->VisitStation());
  scene->Dispose();
  EXPECT_EQ(scene->HomeArmy(), nullptr);
  EXPECT_EQ(scene->VisitStation(), nullptr);
  EXPECT_EQ(station->scene, nullptr);  // reset by its pool
  // After disposal the accessors answer null, but an operation that needs a station throws.
  EXPECT_THROW(scene->GetStationCount(0), CommonLang::InvalidOperationException);
}

}  // namespace
}  // namespace HalvoCommon
