// Targeting by formation slot: the fixed-slot searches, the moving order
// position with its one-pass give-up, the scene points of slots, the
// front-line list, the formation battle's distance chooser and the
// factory's choice of targeting object.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_hate_system.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_unit_hate_system.h"
#include "battle_rules/scenes/halvo_zone_factory.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/fake_lua_state.h"
#include "battle_rules/tests/kit/game_unit_scene.h"
#include "battle_rules/tests/kit/hate_kit.h"
#include "zone/data/template_manager.h"
#include "zone/tests/kit/counting_random.h"
#include "zone/tests/kit/templates.h"

namespace HalvoCommon {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using CommonLang::testing::RandomDraw;
using CastTarget = CommonAI::Zone::SkillTemplate::CastTarget;
using UnitList = HalvoBaseHateSystem::UnitList;
using Mode = CommonAI::Zone::ModeSelectTargetEnum;

// A scene whose slot points are (100 × force + slot, 0) and whose scene
// point for a selection is the selection's (ScenePosX, ScenePosY); both
// record what they were asked.
class SlotScene : public Testing::GameUnitScene {
 public:
  Ref<Vector2> GetFormationPositionByForce(uint8_t force, int32_t formationIndex) override {
    // The force is widened from uint8_t to int32_t, so the pair compares as two plain numbers.
    // Force 1 with slot 2 is answered with x = 102, which lets a test read both parts back from
    // one coordinate.
    slotAsks.emplace_back(force, formationIndex);
    return New<Vector2>(static_cast<float>(100 * force + formationIndex), 0.0f);
  }
  Ref<Vector2> GetScenePosBySelectProp(CommonAI::Zone::Instance::InstanceUnit& asker,
                                       const HalvoTargetSelectProp& selectProp) override {
    sceneAskers.push_back(asker.ID());
    return New<Vector2>(selectProp.ScenePosX, selectProp.ScenePosY);
  }
  // The reference is shared, so a test can install a scripted source here and still read its
  // recorded calls through its own reference afterwards.
  void UseRandom(const Ref<CommonLang::Random>& source) { random = source; }

  std::vector<std::pair<int32_t, int32_t>> slotAsks;
  std::vector<uint32_t> sceneAskers;
};

class SlotKit {
 public:
  // Both members have default initializers, so the scene and the Lua state already exist when this
  // body runs. The formula object is needed only for the call that fills the shared data root and
  // goes away with the constructor.
  SlotKit() {
    GameFormula formula;
    formula.InitPluginsData(Testing::BuffDataRoot());
    scene->OnInitScene(lua);
  }
  // The body runs before the members are released, so the scene is disposed while the Lua state it
  // was initialised with still exists.
  ~SlotKit() { scene->Dispose(); }
  // A copy would hold the same scene reference, and the scene would then be disposed once for each
  // kit.
  SlotKit(const SlotKit&) = delete;
  SlotKit& operator=(const SlotKit&) = delete;

  // A started unit in formation slot `slot` at (x, 0).
  HalvoUnit* Add(uint8_t force, int32_t slot = 0, float x = 0) {
    auto info = CommonAI::Zone::testing::UnitBuilder(1001).Name("unit").HP(100).Build();
    auto* u = dynamic_cast<HalvoUnit*>(scene->AddUnit(info, "unit", force, 1, x, 0, 0));
    Testing::StartFighting(u);
    if (u != nullptr) u->FormationIndex(slot);
    return u;
  }
  // A list of units standing in `slots`, in that order.
  UnitList Standing(const std::vector<int32_t>& slots) {
    UnitList list;
    // All of these units belong to force 1 and stand at x = 0, so only the slot and the place in
    // the list tell them apart. Slots may repeat or lie outside 0..9.
    for (int32_t s : slots) list.Add(CommonLang::RefOf(Add(1, s)));
    return list;
  }

  // Declared before the scene because members are destroyed in reverse order: the kit lets go of
  // the scene first and of the Lua state last.
  std::shared_ptr<Testing::FakeLuaState> lua = std::make_shared<Testing::FakeLuaState>();
  Ref<SlotScene> scene = New<SlotScene>();
};

Ref<HalvoTargetSelectProp> Select(TargetType type, bool heroOrder = false,
                                  bool absolutely = false, CastTarget camp = CastTarget::Enemy) {
  auto p = Testing::HateKit::Select(camp, type);
  p->OnlyHeroFormateOrder = heroOrder;
  p->AbsolutelyFormateUnit = absolutely;
  return p;
}

// The slot of the pick, or -1 for none.
int32_t SlotOf(const Ref<HalvoUnit>& u) { return u == nullptr ? -1 : u->FormationIndex(); }

// ---- Fixed-slot searches ----

TEST(FormationSlotTest, FixedSearchesTakeTheFirstUnitOfTheFirstSlotFound) {
  struct Case {
    const char* name;
    TargetType type;
    // Matters only to the FromIndex rows, which search upward from this slot to 9 and then
    // downward from the slot below it.
    int32_t from;
    std::vector<int32_t> slots;  // the candidates' slots, in list order
    int32_t pickAt;              // position in the list, -1: none
  };
  // In "from: then downward" slots 4 to 9 are vacant, so the search turns to 3, which is at list
  // position 1. Starting from 12 there is no upward part, and the downward part begins at 11, so
  // the unit in slot 11 wins although another stands in slot 12 itself.
  const std::vector<Case> cases = {
      {"first", TargetType::FormationIndexFirst, 0, {4, 2, 7}, 1},
      {"first tie goes to the earlier", TargetType::FormationIndexFirst, 0, {5, 3, 3}, 1},
      {"first skips slots outside 0..9", TargetType::FormationIndexFirst, 0, {-1, 10, 6}, 2},
      {"last", TargetType::FormationIndexLast, 0, {4, 9, 7, 9}, 1},
      {"from: upward first", TargetType::FormationIndexFromIndex, 4, {2, 7}, 1},
      {"from: its own slot", TargetType::FormationIndexFromIndex, 4, {5, 4}, 1},
      {"from: then downward", TargetType::FormationIndexFromIndex, 4, {1, 3, 2}, 1},
      {"from above 9: only downward", TargetType::FormationIndexFromIndex, 12, {11, 3, 12}, 0},
      {"from: nobody in range", TargetType::FormationIndexFromIndex, 4, {10, -2}, -1},
      {"random is not chosen here", TargetType::FormationIndexRandom, 0, {0, 1}, -1},
      {"other types", TargetType::Nearest, 0, {0}, -1},
      {"empty", TargetType::FormationIndexFirst, 0, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    // The targeting object is never given any units here. ComFormation searches just the list
    // passed to it, and the owner, in force 0, is not part of that list.
    HalvoHateSystem hate(*kit.Add(0));
    UnitList list = kit.Standing(c.slots);
    // Taken before the search, because a successful pick is removed from the list and the later
    // positions then shift down.
    const Ref<HalvoUnit> expected = c.pickAt >= 0 ? list[c.pickAt] : nullptr;
    auto prop = Select(c.type);
    prop->fromFormateIndex = c.from;
    EXPECT_EQ(hate.ComFormation(list, *prop), expected);
    // A hit shortens the list by exactly one, and a miss must leave it as it was.
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.slots.size()) - (c.pickAt >= 0 ? 1 : 0));
  }
}

TEST(FormationSlotTest, APickStaysAmongTheCandidatesOnlyWhenRepeatsAreAllowed) {
  SlotKit kit;
  HalvoHateSystem hate(*kit.Add(0));
  UnitList list = kit.Standing({3, 1});
  auto prop = Select(TargetType::FormationIndexFirst);
  prop->CanRepeated = true;
  EXPECT_EQ(SlotOf(hate.ComFormation(list, *prop)), 1);
  EXPECT_EQ(SlotOf(hate.ComFormation(list, *prop)), 1);
  prop->CanRepeated = false;
  // Slot 1 is still there because the two calls before did not remove it. This call returns it
  // once more and takes it out, which leaves slot 3 for the last call.
  EXPECT_EQ(SlotOf(hate.ComFormation(list, *prop)), 1);
  EXPECT_EQ(SlotOf(hate.ComFormation(list, *prop)), 3);
  EXPECT_EQ(list.Count(), 0);
}

// ---- The moving order position ----

TEST(FormationOrderTest, SuccessiveRequestsWalkTheOrderFromWhereTheLastStopped) {
  struct Case {
    const char* name;
    TargetType type;
    bool heroOrder;
    // When set, one call goes on past vacant positions until it finds a unit. When clear, a call
    // looks at a single position, and a vacant one gives no pick but still moves the order on.
    bool absolutely;
    std::vector<int32_t> slots;
    std::vector<int32_t> picks;  // slot picked by each call, -1: none
    // Where the next request would begin. It is a position in the chosen order, which equals the
    // slot number only when the order covers all ten slots.
    int32_t finalPosition;
  };
  const std::vector<int32_t> everySlot = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The hero order is slots 1, 3, 5, 7, 9 at positions 0 to 4. In "asc wraps to the start" the
  // first call passes slot 1 and takes 3, the second passes 5 and 7 and takes 9, and the third
  // wraps round, passes 1 and takes 3 again, which leaves position 2. Downward, the hero order
  // goes from position 0 to position 4, so the picks are 1, 9, 7.
  const std::vector<Case> cases = {
      {"asc, must find: slot 1 skipped", TargetType::FormationIndexAsc, false, true, {2, 0}, {0, 2}, 3},
      {"asc, may miss", TargetType::FormationIndexAsc, false, false, {2, 0}, {0, -1, 2}, 3},
      {"asc wraps to the start", TargetType::FormationIndexAsc, true, true, {9, 3}, {3, 9, 3}, 2},
      {"des: first position, then the last", TargetType::FormationIndexDes, false, false, everySlot,
       {0, 9, 8}, 7},
      {"des over heroes", TargetType::FormationIndexDes, true, false, everySlot, {1, 9, 7}, 2},
      {"des, must find", TargetType::FormationIndexDes, true, true, {5}, {5, 5}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    HalvoHateSystem hate(*kit.Add(0));
    UnitList list = kit.Standing(c.slots);
    auto prop = Select(c.type, c.heroOrder, c.absolutely);
    // Keeping the picks in the list makes the result depend on the order position alone. The rows
    // that pick slot 3 or slot 5 twice need this.
    prop->CanRepeated = true;
    std::vector<int32_t> picks;
    // One targeting object serves all calls of a row, since the position under test lives in that
    // object.
    for (size_t i = 0; i < c.picks.size(); ++i) picks.push_back(SlotOf(hate.ComFormation(list, *prop)));
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(hate.lastSelectFormateIndex, c.finalPosition);
  }
}

TEST(FormationOrderTest, TheOrderPositionAnswersAPlaceInTheCandidateList) {
  SlotKit kit;
  HalvoHateSystem hate(*kit.Add(0));
  UnitList list = kit.Standing({4, 0, 0});
  auto prop = Select(TargetType::FormationIndexAsc, false, true);
  // The answer is an index into the list, not a slot: position 0 asks for slot 0, whose first unit
  // is at index 1. The order position then stands at 1.
  EXPECT_EQ(hate.GetTargetUnitByFormateOrder(list, *prop), 1);  // the first in slot 0
  // Both methods move the same position. This call starts at 1, passes the vacant slots 1, 2 and
  // 3, finds slot 4 at index 0 and leaves the position at 5.
  EXPECT_EQ(hate.GetTargetByFormateOrder(list, *prop), 0);      // slot 4
  EXPECT_EQ(hate.lastSelectFormateIndex, 5);
}

TEST(FormationOrderTest, AMustFindSearchGivesUpAfterOnePassOverTheOrder) {
  struct Case {
    const char* name;
    TargetType type;
    bool heroOrder;
    std::vector<int32_t> slots;
    int32_t start;
  };
  // The units of the last two rows do exist but stand where their order never looks: even slots
  // for the hero order, and slots 10 and -1 for the order of 0 to 9.
  const std::vector<Case> cases = {
      {"no candidates", TargetType::FormationIndexAsc, false, {}, 0},
      {"nobody in a hero slot", TargetType::FormationIndexAsc, true, {0, 2, 4, 6, 8}, 3},
      {"downward", TargetType::FormationIndexDes, false, {10, -1}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    HalvoHateSystem hate(*kit.Add(0));
    UnitList list = kit.Standing(c.slots);
    // Starting in the middle shows that the search is limited by the number of steps and not by
    // reaching an end. Downward from 6 it visits 6 to 0 and then 9 to 7, ten steps that finish at
    // 6 again.
    hate.lastSelectFormateIndex = c.start;
    auto prop = Select(c.type, c.heroOrder, true);
    EXPECT_EQ(hate.GetTargetUnitByFormateOrder(list, *prop), -1);
    EXPECT_EQ(hate.lastSelectFormateIndex, c.start);  // a whole pass comes back round
    // This makes a second full pass from the same position. The -1 must turn into a null pick
    // without being used as a list index, so no candidate is lost.
    EXPECT_EQ(hate.ComFormation(list, *prop), nullptr);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.slots.size()));
  }
}

TEST(FormationOrderTest, APositionPastTheHeroOrderStartsItFromItsFirstSlot) {
  SlotKit kit;
  HalvoHateSystem hate(*kit.Add(0));
  // Slot 7 is occupied on purpose: if the old position were taken for a slot number, the pick
  // would be 7 and not 1.
  UnitList list = kit.Standing({1, 3, 7});
  // Position 7 is valid among ten slots but lies beyond the five positions of the hero order. The
  // search falls back to position 0, takes slot 1 and moves on to position 1.
  hate.lastSelectFormateIndex = 7;  // left there by the order of all slots
  auto prop = Select(TargetType::FormationIndexAsc, true);
  prop->CanRepeated = true;
  EXPECT_EQ(SlotOf(hate.ComFormation(list, *prop)), 1);
  EXPECT_EQ(hate.lastSelectFormateIndex, 1);
}

TEST(FormationOrderTest, EachTargetingObjectWalksItsOwnPosition) {
  SlotKit kit;
  HalvoUnit* a = kit.Add(0, 0);
  HalvoUnit* b = kit.Add(0, 1);
  HalvoUnit* foe0 = kit.Add(1, 0);
  HalvoUnit* foe1 = kit.Add(1, 1);
  auto hateA = New<BattleUnitHateSystem>(*a);
  auto hateB = New<BattleUnitHateSystem>(*b);
  // Each targeting object keeps its own candidates, so both foes have to be added to both objects.
  for (auto* hate : {hateA.get(), hateB.get()}) {
    hate->AddUnit(*foe0);
    hate->AddUnit(*foe1);
  }
  auto prop = Select(TargetType::FormationIndexAsc, false, true);
  EXPECT_EQ(hateA->GetSelectTarget(*prop, Mode::ModeSkill).get(), foe0);
  EXPECT_EQ(hateA->GetSelectTarget(*prop, Mode::ModeSkill).get(), foe1);
  EXPECT_EQ(hateB->GetSelectTarget(*prop, Mode::ModeSkill).get(), foe0);
  // These two positions are what prove the separation. With one shared position, hateB would start
  // at 2, wrap round to foe0 all the same and leave 1 for both objects.
  EXPECT_EQ(hateA->lastSelectFormateIndex, 2);
  EXPECT_EQ(hateB->lastSelectFormateIndex, 1);
}

// ---- Scene points ----

TEST(FormationScenePosTest, SlotPointsComeFromTheCampsSideAtTheRequestsOrderPosition) {
  struct Case {
    const char* name;
    TargetType type;
    bool heroOrder;
    CastTarget camp;
    uint8_t ownerForce;
    int32_t position;
    std::optional<std::pair<int32_t, int32_t>> asked;  // (force, slot); none: no point
  };
  // The point belongs to the slot one step back for asc and one step on for des, which undoes the
  // step a pick makes after itself. Asc at position 3 therefore asks for slot 2, and asc at 0
  // wraps to the last hero slot, 9. The enemy camp asks for the other force, and the allied camps
  // ask for the owner's own.
  const std::vector<Case> cases = {
      {"asc: the position the last asc used", TargetType::FormationIndexAsc, false, CastTarget::Enemy, 0, 3, {{1, 2}}},
      {"asc at the start: the last position", TargetType::FormationIndexAsc, true, CastTarget::Enemy, 1, 0, {{0, 9}}},
      {"des: one on", TargetType::FormationIndexDes, true, CastTarget::Alias, 0, 2, {{0, 7}}},
      {"des at the end: the first", TargetType::FormationIndexDes, false, CastTarget::AlliesExcludeSelf, 1, 9, {{1, 0}}},
      {"include self", TargetType::FormationIndexDes, false, CastTarget::AlliesIncludeSelf, 0, 0, {{0, 1}}},
      {"other camps", TargetType::FormationIndexAsc, false, CastTarget::EveryOne, 0, 3, std::nullopt},
      {"other types", TargetType::Nearest, false, CastTarget::Enemy, 0, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    HalvoHateSystem hate(*kit.Add(c.ownerForce));
    hate.lastSelectFormateIndex = c.position;
    auto prop = Select(c.type, c.heroOrder, false, c.camp);
    Ref<Vector2> point = hate.GetScenePos(prop.get());
    if (c.asked) {
      ASSERT_NE(point, nullptr);
      EXPECT_EQ(point->X(), static_cast<float>(100 * c.asked->first + c.asked->second));
      // Comparing the whole record also proves that the scene was asked exactly once.
      EXPECT_EQ(kit.scene->slotAsks, (std::vector<std::pair<int32_t, int32_t>>{*c.asked}));
    } else {
      EXPECT_EQ(point, nullptr);
      EXPECT_TRUE(kit.scene->slotAsks.empty());
    }
    EXPECT_EQ(hate.lastSelectFormateIndex, c.position);  // asking moves nothing
  }
}

TEST(FormationScenePosTest, ARandomSlotIsOneDrawOverAHundredPerSlot) {
  SlotKit kit;
  HalvoHateSystem hate(*kit.Add(0));
  // The script holds a single draw that yields 299. The bounds really asked for are read from
  // Calls() further down.
  auto draws = CountingRandom::Replaying({{RandomCall::Range(0, 0), 299, 0}});
  // The source has to be in place before the request, because the slot is drawn from the scene's
  // random source.
  kit.scene->UseRandom(draws);
  auto prop = Select(TargetType::FormationIndexRandom, true);
  Ref<Vector2> point = hate.GetPosByFormateOrder(*prop);
  ASSERT_NE(point, nullptr);
  // Five hero slots at a hundred each give the range 0 to 500. The draw 299 divided by 100 is 2,
  // and position 2 of the hero order is slot 5, on the enemy's force 1.
  EXPECT_EQ(draws->Calls(), (std::vector<RandomCall>{RandomCall::Range(0, 500)}));
  EXPECT_EQ(kit.scene->slotAsks, (std::vector<std::pair<int32_t, int32_t>>{{1, 5}}));
  // A random slot neither uses nor moves the walking position.
  EXPECT_EQ(hate.lastSelectFormateIndex, 0);
}

TEST(FormationScenePosTest, AScenePointIsTheScenesAnswerForTheOwner) {
  SlotKit kit;
  HalvoUnit* me = kit.Add(0);
  BattleUnitHateSystem hate(*me);
  auto prop = Select(TargetType::ScenePos);
  prop->ScenePosX = 3.5f;
  prop->ScenePosY = -2.0f;
  Ref<Vector2> point = hate.GetScenePos(prop.get());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->X(), 3.5f);
  EXPECT_EQ(point->Y(), -2.0f);
  // One entry holding the owner's ID: the scene is asked once, and on behalf of the unit that owns
  // the targeting object.
  EXPECT_EQ(kit.scene->sceneAskers, std::vector<uint32_t>{me->ID()});
  EXPECT_EQ(hate.GetScenePos(nullptr), nullptr);
  // The temporary request lives until the end of the full expression, so the raw pointer stays
  // valid during the call.
  EXPECT_EQ(hate.GetScenePos(Select(TargetType::RandomScenePos).get()), nullptr);
}

// ---- Front line ----

TEST(ForeFrontTest, TheFrontIsTheSmallestXForEnemiesAndTheLargestForAllies) {
  struct Case {
    const char* name;
    CastTarget camp;
    // Charm swaps the sides and the direction together: a charmed owner's enemies are its own
    // force, taken from the largest X, and its allies are the other force, taken from the
    // smallest.
    bool charmed;
    int32_t count;
    std::vector<float> foeX;     // force 1, added in order
    std::vector<float> friendX;  // force 0, added after the owner
    std::vector<int32_t> picks;  // indexes into foes (0..) or friends (100..)
  };
  // In "allies" the X values 1, 7, 4 with a count of 2 give 7 and then 4, so friends 101 and 102.
  // When fewer units exist than were asked for, nothing is sorted: 5, 1, 3 with a count of 4 comes
  // back in list order.
  const std::vector<Case> cases = {
      {"enemies, ties to the earliest", CastTarget::Enemy, false, 2, {5, 1, 1}, {}, {1, 2}},
      {"allies", CastTarget::AlliesExcludeSelf, false, 2, {}, {1, 7, 4}, {101, 102}},
      {"charmed: enemies from the largest X", CastTarget::Enemy, true, 1, {}, {1, 7, 4}, {101}},
      {"charmed: allies from the smallest X", CastTarget::AlliesExcludeSelf, true, 2, {5, 1, 3}, {}, {1, 2}},
      {"fewer than asked: all in list order", CastTarget::Enemy, false, 4, {5, 1, 3}, {}, {0, 1, 2}},
      {"one left: that one", CastTarget::Enemy, false, 3, {5}, {}, {0}},
      {"count below 1", CastTarget::Enemy, false, -1, {5, 1}, {}, {}},
      {"other camps", CastTarget::EveryOne, false, 1, {5, 1}, {2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    // The owner stands at X 3 and is not added to its own candidates, so it never appears among
    // the picks.
    HalvoUnit* me = kit.Add(0, 0, 3);
    HalvoHateSystem hate(*me);
    std::vector<HalvoUnit*> foes, friends;
    for (float x : c.foeX) foes.push_back(kit.Add(1, 0, x));
    for (float x : c.friendX) friends.push_back(kit.Add(0, 0, x));
    // Units are added in creation order, because ties and the unsorted answers follow the order of
    // the candidate list.
    for (HalvoUnit* u : foes) hate.AddUnit(*u);
    for (HalvoUnit* u : friends) hate.AddUnit(*u);
    Testing::HateKit::V(me).IsCharm = c.charmed;
    std::vector<uint32_t> expected;
    // Values from 100 upward point into friends and smaller ones into foes, so 101 is friends[1].
    for (int32_t p : c.picks) expected.push_back(p >= 100 ? friends[p - 100]->ID() : foes[p]->ID());
    Ref<UnitList> front = hate.GetForeFrontUnitList(c.camp, c.count, 0);
    // A negative count and an unsupported camp still answer with a list, only an empty one. A
    // count of zero is the case that answers null.
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(Testing::HateKit::Ids(front), expected);
  }
}

TEST(ForeFrontTest, UnusableAndExcludedUnitsAreLeftOutAndCountZeroGivesNone) {
  SlotKit kit;
  HalvoUnit* me = kit.Add(0);
  HalvoHateSystem hate(*me);
  // With the smallest X of all, this unit would lead each answer if hidden units were not left
  // out.
  HalvoUnit* hidden = kit.Add(1, 0, 0);
  HalvoUnit* marked = kit.Add(1, 0, 1);
  HalvoUnit* a = kit.Add(1, 0, 4);
  HalvoUnit* b = kit.Add(1, 0, 2);
  for (HalvoUnit* u : {hidden, marked, a, b}) hate.AddUnit(*u);
  Testing::HateKit::V(hidden).IsHide = true;
  auto buff = CommonAI::Zone::testing::BuffBuilder(7001).LifeTime(10000).Build();
  // The template is registered both with the scene and with the shared data root before the buff
  // is added to a unit.
  kit.scene->Templates().addBuff(buff);
  Testing::BuffDataRoot().Templates().addBuff(buff);
  ASSERT_TRUE(marked->addBuff(buff, nullptr, nullptr, false, 0));

  EXPECT_EQ(hate.GetForeFrontUnitList(CastTarget::Enemy, 0, 0), nullptr);
  // Excluding buff 7001 drops the unit at X 1, which leaves b at 2 and a at 4. Exactly as many
  // units remain as were asked for, and they are still sorted, since a was added before b.
  EXPECT_EQ(Testing::HateKit::Ids(hate.GetForeFrontUnitList(CastTarget::Enemy, 2, 7001)),
            (std::vector<uint32_t>{b->ID(), a->ID()}));
  // A buff id of 0 excludes nobody, so the marked unit returns and leads with X 1.
  EXPECT_EQ(Testing::HateKit::Ids(hate.GetForeFrontUnitList(CastTarget::Enemy, 3, 0)),
            (std::vector<uint32_t>{marked->ID(), b->ID(), a->ID()}));
}

// ---- The formation battle's distance chooser ----

TEST(BattleUnitDistanceTest, KeysAreTruncatedTenThousandthsAndTiesGoToTheEarliest) {
  struct Case {
    const char* name;
    TargetType type;
    std::vector<float> x;  // candidates at (x, 0), the owner at the origin
    int32_t pickAt;
  };
  // Scaled by 10000, the first row's distances are 10000.4 and 10000.1. Both are cut to 10000, so
  // the earlier candidate wins although the second is slightly nearer. In "farest", -4 and 4 are
  // equally far away and the earlier one is taken. A lone candidate is returned whatever the type.
  const std::vector<Case> cases = {
      {"equal keys after truncation", TargetType::Nearest, {1.00004f, 1.00001f}, 0},
      {"nearest", TargetType::Nearest, {3, -2, 2.5f}, 1},
      {"farest", TargetType::Farest, {3, -4, 4}, 1},
      {"one candidate, any type", TargetType::MaxHP, {9}, 0},
      {"other types", TargetType::MaxHP, {1, 2}, -1},
      {"empty", TargetType::Nearest, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotKit kit;
    BattleUnitHateSystem hate(*kit.Add(0));
    UnitList list;
    for (float x : c.x) list.Add(CommonLang::RefOf(kit.Add(1, 0, x)));
    const Ref<HalvoUnit> expected = c.pickAt >= 0 ? list[c.pickAt] : nullptr;
    EXPECT_EQ(hate.ComDis(list, c.type, false), expected);
    EXPECT_EQ(list.Count(), static_cast<int32_t>(c.x.size()) - (c.pickAt >= 0 ? 1 : 0));
  }
}

TEST(BattleUnitDistanceTest, ARepeatablePickStaysAmongTheCandidates) {
  SlotKit kit;
  BattleUnitHateSystem hate(*kit.Add(0));
  UnitList list;
  for (float x : {2.0f, 1.0f}) list.Add(CommonLang::RefOf(kit.Add(1, 0, x)));
  // The list keeps its pick, so list[1] names the same unit whether it is read before or after the
  // call.
  EXPECT_EQ(hate.ComDis(list, TargetType::Nearest, true), list[1]);
  EXPECT_EQ(list.Count(), 2);
}

// ---- The factory ----

TEST(FormationTargetingFactoryTest, EveryUnitGetsTheFormationBattlesTargeting) {
  SlotKit kit;
  HalvoUnit* unit = kit.Add(0);
  auto made = CommonAI::Zone::TemplateManager::Factory().CreateHateSystem(*unit);
  ASSERT_NE(std::dynamic_pointer_cast<BattleUnitHateSystem>(made), nullptr);
  // Addresses are compared, so the object must refer to this very unit and not to an equal one.
  EXPECT_EQ(&made->Owner(), unit);
  // The plain game unit keeps only the formation-order kind; the battle
  // kinds install the factory's object themselves.
  EXPECT_EQ(unit->HateSystem, nullptr);

  // From here on the unit is used as AddUnit returns it, without a cast to HalvoUnit, and the
  // factory must still answer with the formation battle's targeting.
  kit.scene->plainUnits = true;
  auto* plain = kit.scene->AddUnit(CommonAI::Zone::testing::UnitBuilder(1002).Name("p").HP(10).Build(),
                                   "p", 1, 1, 0, 0, 0);
  ASSERT_NE(plain, nullptr);
  auto hate = CommonAI::Zone::TemplateManager::Factory().CreateHateSystem(*plain);
  EXPECT_NE(std::dynamic_pointer_cast<BattleUnitHateSystem>(hate), nullptr);
}

}  // namespace
}  // namespace HalvoCommon
