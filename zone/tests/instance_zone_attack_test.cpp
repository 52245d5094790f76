// Attacks: who may be hit, how deliveries hand an attack source to units
// and back to its pool, which units an attack shape holds, and which unit
// a seeking spell picks.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/pools/list_object_pool.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/config.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_pet.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Formula::AttackSource;
using Helper::AttackRangeHelper;
using Helper::AttackReason;
using Helper::AttackShape;
using CastTarget = SkillTemplate::CastTarget;
using SeekingExpect = SpellTemplate::SeekingExpect;


// A unit (in the zone under `id`, see TestUnit) that answers visibility
// and invincibility as the test sets them and counts the hits it takes.
template <class Base>
class Fighter : public AnswerKind<Base> {
 public:
  // A null `info` becomes a plain template from the builder, so a test passes its own only when
  // the template itself matters, as with the unit that refuses targeting.
  Fighter(InstanceUnit::CreateKey key, InstanceZone& zone, uint32_t id, uint8_t force,
          const Ref<UnitInfo>& info = nullptr)
      : AnswerKind<Base>(key, zone, info != nullptr ? info : Zone::testing::UnitBuilder().Build(), "fighter",
                       force, 1) {
    // Id and added flag are written straight into the unit, because the tests put it in the
    // registry by hand or leave it out altogether.
    this->mID = id;
    this->mAdded = true;
  }
  bool IsVisible() const override { return visible; }
  bool IsInvincible() const override { return invincible; }
  // The result tells the delivery who holds the source afterwards: true means this unit is done
  // with it, false means it keeps it and the source must not go back to the pool. A throwing hit
  // leaves before the count, so `hits` and `lastAttacker` stay as they were.
  bool doHitAttack(InstanceUnit& attacker, AttackSource&) override {
    if (throws) throw std::runtime_error("hit");
    ++hits;
    lastAttacker = &attacker;
    return !keepsSource;
  }
  // Sets the flag alone; the unit stays wherever it is registered, so a test can offer a unit that
  // is marked but still reachable.
  void MarkRemoved() { this->mMarkRemoved = true; }

  bool visible = true;
  bool invincible = false;
  bool keepsSource = false;
  bool throws = false;
  int32_t hits = 0;
  InstanceUnit* lastAttacker = nullptr;
};
using Unit = Fighter<InstanceUnit>;
using Pet = Fighter<InstancePet>;

// The registry holds its own reference, so callers may drop the returned one and keep a bare
// pointer. Units are visited in the order they are added here, and several tests compare results
// in that order.
Ref<Unit> AddUnit(InstanceZone& zone, uint32_t id, uint8_t force, float x = 0, float y = 0,
                  float hit = 0.5f) {
  auto u = MakeUnit<Unit>(zone, id, force);
  u->Place(x, y);
  // Both sizes get the same value, so a reach can be worked out from one number: distance minus
  // `hit` against the edge of the shape.
  u->SetBodySizes(hit, hit);
  zone.Registry().AddObject(u);
  return u;
}

// --- Attackability ---

TEST(InstanceZoneAttackTest, CastTargetDecidesAmongSelfAllyEnemyAndMaster) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto self = AddUnit(zone, 1, 1);
  auto ally = AddUnit(zone, 2, 1);
  auto enemy = AddUnit(zone, 3, 2);
  // The pet has the same force as self and ally, so force cannot explain the later PetForMaster
  // answers; the master link set below has to.
  auto pet = MakeUnit<Pet>(zone, 4, 1);
  zone.Registry().AddObject(pet);
  pet->Master(self.get());
  struct Case {
    CastTarget expect;
    bool self, ally, enemy;
  };
  // Self and ally share force 1 and the enemy has force 2. Alias leaves out the source itself, so
  // it answers like AlliesExcludeSelf here. PetForMaster is false in all three columns because the
  // source is no pet, and 42, cast in from a bare number, must match nobody rather than fall
  // through to everyone.
  const Case cases[] = {
      {CastTarget::Enemy, false, false, true},
      {CastTarget::Alias, false, true, false},
      {CastTarget::Self, true, false, false},
      {CastTarget::PetForMaster, false, false, false},
      {CastTarget::EveryOne, true, true, true},
      {CastTarget::NA, false, false, false},
      {CastTarget::AlliesExcludeSelf, false, true, false},
      {CastTarget::AlliesIncludeSelf, true, true, false},
      {CastTarget::EveryOneExcludeSelf, false, true, true},
      {CastTarget::SceneValidArea, false, false, false},
      {static_cast<CastTarget>(42), false, false, false},
  };
  for (const Case& c : cases) {
    // The number of the enum value labels a failure, which would otherwise not show the row of the
    // table it came from.
    const auto name = std::to_string(static_cast<int>(c.expect));
    EXPECT_EQ(zone.IsAttackable(*self, self.get(), c.expect, AttackReason::Attack, nullptr),
              c.self)
        << name;
    EXPECT_EQ(zone.IsAttackable(*self, ally.get(), c.expect, AttackReason::Attack, nullptr),
              c.ally)
        << name;
    EXPECT_EQ(zone.IsAttackable(*self, enemy.get(), c.expect, AttackReason::Attack, nullptr),
              c.enemy)
        << name;
  }
  // Only a pet, and only towards its own master.
  EXPECT_TRUE(
      zone.IsAttackable(*pet, self.get(), CastTarget::PetForMaster, AttackReason::Look, nullptr));
  EXPECT_FALSE(
      zone.IsAttackable(*pet, ally.get(), CastTarget::PetForMaster, AttackReason::Look, nullptr));
  EXPECT_FALSE(
      zone.IsAttackable(*ally, self.get(), CastTarget::PetForMaster, AttackReason::Look, nullptr));
}

// Every case asks with EveryOne, which accepts any force, so a refusal can come only from the
// state of the target.
TEST(InstanceZoneAttackTest, TheTargetsStateComesBeforeTheCastTarget) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto src = AddUnit(zone, 1, 1);
  auto untargetable = New<UnitInfo>();
  untargetable->IsCanBeTarget = false;
  struct Case {
    const char* name;
    bool dead, removed, invisible, invincible, noTarget;
    bool attackable;
  };
  const Case cases[] = {
      {"alive", false, false, false, false, false, true},
      {"dead", true, false, false, false, false, false},
      {"removed", false, true, false, false, false, false},
      {"invisible", false, false, true, false, false, false},
      {"invincible", false, false, false, true, false, false},
      {"template refuses targeting", false, false, false, false, true, false},
  };
  uint32_t id = 10;
  for (const Case& c : cases) {
    // The target is not put in the registry: IsAttackable judges the pointer it is given. Ids run
    // from 11 to 16, clear of the source at 1 and the hidden unit at 50.
    auto t = MakeUnit<Unit>(zone, ++id, 2, c.noTarget ? untargetable : nullptr);
    if (c.dead) t->CurrentHP(0);
    if (c.removed) t->MarkRemoved();
    t->visible = !c.invisible;
    t->invincible = c.invincible;
    EXPECT_EQ(zone.IsAttackable(*src, t.get(), CastTarget::EveryOne, AttackReason::Attack, nullptr),
              c.attackable)
        << c.name;
  }
  // A null target is refused even for EveryOne, while the visibility test below answers true for
  // null. A caller therefore cannot use visibility as its null check.
  EXPECT_FALSE(zone.IsAttackable(*src, nullptr, CastTarget::EveryOne, AttackReason::Attack, nullptr));
  // Only a unit can be out of sight.
  auto hidden = AddUnit(zone, 50, 2);
  hidden->visible = false;
  auto thing = New<StubObject>(zone, 51);
  EXPECT_TRUE(zone.IsVisibleAOI(src.get(), nullptr));
  EXPECT_TRUE(zone.IsVisibleAOI(src.get(), thing.get()));
  EXPECT_FALSE(zone.IsVisibleAOI(src.get(), hidden.get()));
}

TEST(InstanceZoneAttackTest, ADeadBodyMayBeHitWhileTheRulesAllowIt) {
  // Dead bodies may be hit for the template's dead time after the death.
  auto templates = New<TemplateManager>();
  auto cfg = New<Config>();
  // The permission needs this switch in the zone's config as well as a dead time in the unit's
  // template. Both zones receive the same `body` template, so the differing answers come from the
  // zones.
  cfg->UNIT_CAN_WHIPLASH_BODY = true;
  templates->CFG(cfg);
  auto whiplashZone = New<InstanceZone>(templates.get(), nullptr, nullptr, 1, 100, 7);
  auto plainZone = MakeTestZone();
  auto body = Zone::testing::UnitBuilder().DeadTime(1000).Build();
  struct Case {
    const char* name;
    bool rulesAllow, removed;
    bool attackable;
  };
  const Case cases[] = {
      {"dead body that may be hit", true, false, true},
      {"dead body hit allowed but removed", true, true, false},
      {"dead body the rules do not allow", false, false, false},
  };
  uint32_t id = 0;
  for (const Case& c : cases) {
    InstanceZone& zone = c.rulesAllow ? *whiplashZone : *plainZone;
    auto src = AddUnit(zone, ++id, 1);
    auto t = MakeUnit<Unit>(zone, ++id, 2, body);
    // No update runs between the death and the question, so the dead time of 1000 has not begun to
    // run out.
    t->CurrentHP(0);
    if (c.removed) t->MarkRemoved();
    // Checked apart from attackability: in the removed case this is still true, which shows that
    // the refusal comes from the removal mark and not from the dead body rule.
    EXPECT_EQ(t->CanWhiplashDeadBody(), c.rulesAllow) << c.name;
    EXPECT_EQ(zone.IsAttackable(*src, t.get(), CastTarget::EveryOne, AttackReason::Attack, nullptr),
              c.attackable)
        << c.name;
  }
}

// The list is filtered in place. Of [a, b, null, c] the ally b and the null entry go, and a and c
// close up without changing their order.
TEST(InstanceZoneAttackTest, GetAttackableUnitsKeepsTheAttackableInOrder) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto src = AddUnit(zone, 1, 1);
  auto a = AddUnit(zone, 2, 2);
  auto b = AddUnit(zone, 3, 1);
  auto c = AddUnit(zone, 4, 2);
  List<InstanceUnit*> list;
  for (InstanceUnit* u : std::vector<InstanceUnit*>{a.get(), b.get(), nullptr, c.get()}) list.Add(u);
  zone.getAttackableUnits(*src, list, CastTarget::Enemy, AttackReason::Look, nullptr);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], a.get());
  EXPECT_EQ(list[1], c.get());
}

// --- InstanceZoneAttackDeliveries ---

class InstanceZoneAttackDeliveries : public ::testing::Test {
 protected:
  // All units lie on the x axis with bodies of 0.5. The second enemy stands at 50, out of reach of
  // the round and fan attacks, so only tests that list it by hand can hit it.
  void SetUp() override {
    src = AddUnit(zone, 1, 1);
    ally = AddUnit(zone, 2, 1, 1, 0);
    enemy = AddUnit(zone, 3, 2, 2, 0);
    enemy2 = AddUnit(zone, 4, 2, 50, 0);
  }
  // A fresh source and the pool size once it was taken.
  Ref<AttackSource> Take() {
    // The count is read after the source is taken, so the baseline holds whether the source came
    // out of the pool or was newly made. From 3 pooled, taking one leaves 2, and its return makes
    // 3 again.
    auto s = AttackSource::Get(Ref<SkillTemplate>(), nullptr);
    taken = AttackSource::PoolCount();
    return s;
  }
  // An exact match, so a source given back twice fails as well as one never given back. It speaks
  // only for the latest Take, since each Take overwrites the baseline.
  bool Returned() const { return AttackSource::PoolCount() == taken + 1; }

  // Must stay declared before `zone`, which binds to the object this creates; members are
  // initialised in declaration order. For the same reason the units' references are released
  // before this one.
  Ref<RandomTestZone> zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  Ref<Unit> src, ally, enemy, enemy2;
  int32_t taken = 0;
};

// The caller's own list is the output: after the call it holds just the units that passed the
// test, and the returned number is the hits.
TEST_F(InstanceZoneAttackDeliveries, UnitAttackHitsTheAttackableAndDropsTheRestFromTheList) {
  List<InstanceUnit*> list;
  list.Add(ally.get());
  list.Add(enemy.get());
  auto s = Take();
  EXPECT_EQ(zone.unitAttack(*src, s, list, CastTarget::Enemy), 1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], enemy.get());
  EXPECT_EQ(ally->hits, 0);
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_EQ(enemy->lastAttacker, src.get());
  EXPECT_TRUE(Returned());
}

TEST_F(InstanceZoneAttackDeliveries, TheSourceStaysOutWhileAHitKeepsIt) {
  struct Case {
    const char* name;
    bool keeps;
    bool empty;
    bool returned;
  };
  const Case cases[] = {
      {"every hit lets go", false, false, true},
      {"a hit keeps the source", true, false, false},
      {"an empty list", false, true, true},
  };
  for (const Case& c : cases) {
    // Only the first enemy is told to keep the source while the second lets go, so one keeper
    // among several hits must be enough to hold it back. The flag is set anew for each case,
    // because the units live through the whole loop.
    enemy->keepsSource = c.keeps;
    // Both forms of delivery must follow the same rule. The list is rebuilt for each, since
    // unitAttack may drop entries from it, and an empty list must still give the source back
    // although no unit ever sees it.
    for (int form = 0; form < 2; ++form) {
      List<InstanceUnit*> list;
      if (!c.empty) {
        list.Add(enemy.get());
        list.Add(enemy2.get());
      }
      auto s = Take();
      if (form == 0) zone.unitAttack(*src, s, list, CastTarget::Enemy);
      if (form == 1) zone.unitAttackDirect(*src, s, list);
      EXPECT_EQ(Returned(), c.returned) << c.name << " form " << form;
    }
  }
}

// False leaves the source with the caller, who may offer it again, as the third call does with the
// same `s`. After true the delivery has dealt with it, so the next attack takes a new one.
TEST_F(InstanceZoneAttackDeliveries, UnitAttackSingleLeavesARefusedSourceWithTheCaller) {
  auto s = Take();
  EXPECT_FALSE(zone.unitAttackSingle(*src, s, ally.get(), CastTarget::Enemy));
  EXPECT_FALSE(zone.unitAttackSingle(*src, s, nullptr, CastTarget::Enemy));
  EXPECT_EQ(AttackSource::PoolCount(), taken);
  EXPECT_TRUE(zone.unitAttackSingle(*src, s, enemy.get(), CastTarget::Enemy));
  EXPECT_EQ(enemy->hits, 1);
  EXPECT_TRUE(Returned());
  enemy->keepsSource = true;
  auto kept = Take();
  // True reports the hit, not what became of the source: the enemy keeps it, so the call succeeds
  // and yet nothing returns to the pool.
  EXPECT_TRUE(zone.unitAttackSingle(*src, kept, enemy.get(), CastTarget::Enemy));
  EXPECT_FALSE(Returned());
}

// There is no cast target to pass, so the ally and even the attacker itself are hit. Choosing
// suitable units is left to whoever builds the list.
TEST_F(InstanceZoneAttackDeliveries, UnitAttackDirectHitsEveryUnitUntested) {
  List<InstanceUnit*> list;
  list.Add(ally.get());
  list.Add(src.get());
  auto s = Take();
  EXPECT_EQ(zone.unitAttackDirect(*src, s, list), 2);
  EXPECT_EQ(ally->hits, 1);
  EXPECT_EQ(src->hits, 1);
}

TEST_F(InstanceZoneAttackDeliveries, RoundAndFanHitTheEnemiesInReach) {
  // Without a grid the round query visits every unit; the fan walks the
  // unit list. Bodies 0.5: 1.5 reaches (2, 0), 2.5 also (-3, 0), not (4, 0).
  auto far = AddUnit(zone, 5, 2, 4, 0);
  auto behind = AddUnit(zone, 6, 2, -3, 0);
  // Touching counts as reached: 1.5 plus the body of 0.5 is exactly the enemy's distance of 2.
  // With 2.5 the limit is 3, which just takes in the unit at -3 and leaves out the one at 4. The
  // ally at 1 is near enough both times but is no enemy.
  EXPECT_EQ(zone.unitAttackRound(*src, Take(), 1.5f, CastTarget::Enemy), 1);
  EXPECT_EQ(zone.unitAttackRound(*src, Take(), 2.5f, CastTarget::Enemy), 2);
  EXPECT_EQ(enemy->hits, 2);
  EXPECT_EQ(behind->hits, 1);
  EXPECT_EQ(far->hits, 0);
  // Facing +x, a quarter turn wide: the unit behind is outside the angle.
  EXPECT_EQ(zone.unitAttackFan(*src, Take(), 0.0f, 4.0f, 1.5707964f, CastTarget::Enemy), 2);
  // Hits add up over the three attacks: two rounds and one fan make 3 for the enemy. The unit at
  // -3 keeps its single hit from the second round, as it lies half a turn from the facing while
  // the fan opens an eighth of a turn to each side.
  EXPECT_EQ(enemy->hits, 3);
  EXPECT_EQ(far->hits, 1);
  EXPECT_EQ(behind->hits, 1);
}

TEST_F(InstanceZoneAttackDeliveries, TheRoundAttacksScratchListGoesBackWhenAHitThrows) {
  const auto& pool = CommonLang::ListObjectPool<InstanceUnit*>::Pool();
  // Compared with the count before the attacks rather than with zero, so lists lent out elsewhere
  // do not disturb the result.
  const int64_t lent = pool.countActive();
  // The enemy at (2, 0) lies within both attacks, so each throws in the middle of a delivery,
  // while the borrowed list is in use. The exception must reach the caller, and the list must go
  // back on that way out too.
  enemy->throws = true;
  EXPECT_THROW(zone.unitAttackRound(*src, Take(), 5.0f, CastTarget::Enemy), std::runtime_error);
  EXPECT_THROW(zone.unitAttackFan(*src, Take(), 0.0f, 5.0f, 1.0f, CastTarget::Enemy),
               std::runtime_error);
  EXPECT_EQ(pool.countActive(), lent);
}

// --- Attack shapes ---

struct Spot {
  // Positions are relative to the shape, which is placed at the origin. `hit` is the body radius;
  // 0 makes the unit a bare point.
  float x, y, hit;
  bool inside;
};

struct ShapeCase {
  const char* name;
  AttackShape shape;
  // What a field means depends on the shape. For the ring `bodySize` is the outer radius and
  // `stripWide` the thickness, so 5 and 2 leave a hollow of radius 3. For strips `distance` is
  // measured along the facing and `stripWide` across it.
  float bodySize, fanAngle, direction, distance, stripWide;
  std::vector<Spot> spots;
};

// The spots mostly sit in pairs just inside and just outside an edge. For the round shape of 2 and
// bodies of 0.5 the limit is 2.5, so 2.4 is held and 2.6 is not.
TEST(InstanceZoneAttackTest, EachShapeHoldsWhatItsGeometrySays) {
  const float kPi = 3.14159265f;
  // `stripWide` is the full width, so 1 gives 0.5 to each side. The strip ray runs from 0 to 4
  // with round ends of 0.5; a body of 0.5 is held up to 1 behind the start, so -0.9 is in and -1.1
  // out. The square strip has a corner at (2, 0.5), about 0.57 from (2.4, 0.9), too far for that
  // body, whereas the round end holds it. In the ring a body of 3.5 at -0.5 stretches to 4, past
  // the hollow of 3, and is held.
  const std::vector<ShapeCase> cases = {
      {"round", AttackShape::Round, 2, 0, 0, 0, 0, {{2.4f, 0, 0.5f, true}, {2.6f, 0, 0.5f, false}}},
      {"fan",
       AttackShape::Fan,
       3,
       kPi / 2,
       0,
       0,
       0,
       {{2, 0, 0.5f, true}, {2, 1.5f, 0.5f, true}, {0, 2, 0.5f, false}, {3.6f, 0, 0.5f, false}}},
      {"strip: round ends on both sides",
       AttackShape::Strip,
       0,
       0,
       0,
       4,
       1,
       {{-2.6f, 0, 0.5f, true}, {2.4f, 0.9f, 0.5f, true}, {0, 1.1f, 0.0f, false},
        {3.1f, 0, 0.0f, false}}},
      {"strip ray: from the centre on",
       AttackShape::StripRay,
       0,
       0,
       0,
       4,
       1,
       {{-0.9f, 0, 0.5f, true}, {-1.1f, 0, 0.5f, false}, {4.9f, 0, 0.5f, true},
        {2, 1.1f, 0.0f, false}}},
      {"rect strip: square ends",
       AttackShape::RectStrip,
       0,
       0,
       0,
       4,
       1,
       {{-2.6f, 0, 0.5f, false}, {2.4f, 0.9f, 0.5f, false}, {-2.4f, 0, 0.5f, true},
        {0, 0.9f, 0.5f, true}}},
      {"rect strip ray",
       AttackShape::RectStripRay,
       0,
       0,
       0,
       4,
       1,
       {{-0.4f, 0, 0.5f, true}, {-0.6f, 0, 0.5f, false}, {4.4f, 0, 0.5f, true},
        {2, 1.1f, 0.5f, false}}},
      {"wide strip: across the facing",
       AttackShape::WideStrip,
       0,
       0,
       0,
       1,
       4,
       {{0.9f, 0, 0.5f, true}, {1.1f, 0, 0.5f, false}, {0, 2.4f, 0.5f, true},
        {0, 2.6f, 0.5f, false}}},
      {"circle ring 5/2",
       AttackShape::Circle,
       5,
       0,
       0,
       0,
       2,
       {{0, 0, 0.1f, false}, {4, 0, 0.1f, true}, {0, 2, 0.1f, false}, {0, -2.95f, 0.1f, true},
        {-0.5f, 0, 3.5f, true}, {5.2f, 0, 0.1f, false}}},
      {"circle as a disc", AttackShape::Circle, 5, 0, 0, 0, 5, {{0, 0, 0.1f, true}, {4, 0, 0.1f, true}}},
      {"line to target collects nothing", AttackShape::LineToTarget, 5, 0, 0, 5, 5, {{0, 0, 1, false}}},
      {"line to start collects nothing", AttackShape::LineToStart, 5, 0, 0, 5, 5, {{0, 0, 1, false}}},
      {"single collects nothing", AttackShape::Single, 5, 0, 0, 5, 5, {{0, 0, 1, false}}},
      {"an unknown shape is round",
       static_cast<AttackShape>(99),
       2,
       0,
       0,
       0,
       0,
       {{2.4f, 0, 0.5f, true}, {2.6f, 0, 0.5f, false}}},
  };
  // Each case gets a zone of its own, or the units of earlier cases would turn up in later
  // results.
  for (const ShapeCase& c : cases) {
    auto zoneRef = New<RandomTestZone>();
    RandomTestZone& zone = *zoneRef;
    // Far from every shape; an ally in the middle is never listed.
    auto launcher = AddUnit(zone, 1, 1, 100, 100);
    AddUnit(zone, 2, 1, 0, 0, 1.0f);
    std::vector<InstanceUnit*> expected;
    uint32_t id = 10;
    for (const Spot& s : c.spots) {
      auto u = AddUnit(zone, ++id, 2, s.x, s.y, s.hit);
      // Filled in the order of registration, so the comparison at the end checks the order of the
      // result as well as its contents.
      if (s.inside) expected.push_back(u.get());
    }
    AttackRangeHelper helper(*launcher);
    helper.Shape = c.shape;
    helper.ExpectTarget = CastTarget::Enemy;
    helper.BodySize = c.bodySize;
    helper.FanAngle = c.fanAngle;
    helper.Direction = c.direction;
    helper.Distance = c.distance;
    helper.StripWide = c.stripWide;
    List<InstanceUnit*> list;
    // The shape lies where these coordinates put it, not at the launcher, which stands at (100,
    // 100). The last 0 means no cap on the number of units.
    helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, 0);
    std::vector<InstanceUnit*> got;
    for (int32_t i = 0; i < list.Count(); ++i) got.push_back(list[i]);
    EXPECT_EQ(got, expected) << c.name;
  }
}

TEST(InstanceZoneAttackTest, ShapesTurnWithTheirDirection) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto launcher = AddUnit(zone, 1, 1, 100, 100);
  auto up = AddUnit(zone, 2, 2, 0, 3);
  auto right = AddUnit(zone, 3, 2, 3, 0);
  AttackRangeHelper helper(*launcher);
  helper.Shape = AttackShape::StripRay;
  // A quarter turn points the ray along +y, from (0, 0) to (0, 4). It holds the unit at (0, 3),
  // while the one at (3, 0) is 3 away from a strip that is only 0.5 to each side.
  helper.Direction = 1.5707964f;
  helper.Distance = 4;
  helper.StripWide = 1;
  List<InstanceUnit*> list;
  helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], up.get());
  // The sideways strip now lies along x.
  helper.Shape = AttackShape::WideStrip;
  // Now 1 deep along the facing and 8 across it, so it covers x from -4 to 4 but y only from -0.5
  // to 0.5: the two units change places.
  helper.Distance = 1;
  helper.StripWide = 8;
  // The query appends to the list it is given, so the earlier result has to be cleared first.
  list.Clear();
  helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, 0);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0], right.get());
}

TEST(InstanceZoneAttackTest, StripRayTouchEndKeepsOnlyTheNearest) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto launcher = AddUnit(zone, 1, 1, 100, 100);
  // Registered out of distance order.
  AddUnit(zone, 2, 2, 3, 0);
  auto nearest = AddUnit(zone, 3, 2, 1, 0);
  AddUnit(zone, 4, 2, 2, 0);
  auto earlier = AddUnit(zone, 5, 1, 50, 50);
  AttackRangeHelper helper(*launcher);
  helper.Shape = AttackShape::StripRayTouchEnd;
  helper.Distance = 5;
  helper.StripWide = 1;
  List<InstanceUnit*> list;
  // An ally far outside the strip, put in before the query. It must survive at the front, because
  // the narrowing to the nearest unit looks only at what this call added.
  list.Add(earlier.get());
  helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, 0);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], earlier.get());
  EXPECT_EQ(list[1], nearest.get());
}

TEST(InstanceZoneAttackTest, MaxAffectShufflesTheWholeListThenCutsItsEnd) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto launcher = AddUnit(zone, 1, 1, 100, 100);
  std::vector<InstanceUnit*> u;
  // Only bare pointers are kept here; the registry keeps the units alive. They stand at x = 0 to
  // 3, all within the radius of 10 set below.
  for (uint32_t i = 0; i < 4; ++i) u.push_back(AddUnit(zone, 2 + i, 2, float(i), 0).get());
  auto earlier = AddUnit(zone, 9, 1, 50, 50);
  AttackRangeHelper helper(*launcher);
  helper.BodySize = 10;
  // An entry made before the query takes part: [e, u0, u1, u2, u3].
  // Draws for n = 4..0: 1, 3, 0, 2, 4 give [u0, e, u3, u2, u1].
  auto random = New<ScriptedRandom>();
  // Each step swaps place n with the drawn place. 4 with 1 gives [e, u3, u1, u2, u0], 3 with 3
  // changes nothing, 2 with 0 gives [u1, u3, e, u2, u0], 1 with 2 gives [u1, e, u3, u2, u0], and 0
  // with 4 brings u0 to the front. The cap of 2 then keeps u0 and e.
  random->QueueInts({1, 3, 0, 2, 4});
  zone.UseRandom(random);
  List<InstanceUnit*> list;
  list.Add(earlier.get());
  helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, 2);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], u[0]);
  EXPECT_EQ(list[1], earlier.get());
  // Every draw covers the whole list, places already dealt with included, and there is one for
  // each entry. Changing the range or the number of draws would change every scripted result.
  EXPECT_EQ(random->Calls(), std::vector<RandomCall>(5, RandomCall::Range(0, 5)));
  // No cap, or a list already short enough: no draw.
  for (int32_t cap : {0, 4}) {
    // Without clearing, the 4 units would be appended to the 2 left over, and the cap of 4 would
    // set off a shuffle.
    list.Clear();
    helper.GetShapeAttackable(list, AttackReason::Attack, nullptr, 0, 0, 0, 0, cap);
    EXPECT_EQ(list.Count(), 4) << cap;
  }
  EXPECT_EQ(random->Calls().size(), 5u);
}

TEST(InstanceZoneAttackTest, ShapesSkipUntargetableTemplatesAndPassReasonAndWeapon) {
  class Recording : public RandomTestZone {
   public:
    bool IsAttackable(InstanceUnit& src, InstanceUnit* target, CastTarget expect,
                      AttackReason reason, ITemplateData* weapon) override {
      // Noted before the real rule is asked, so units that are then refused appear in the record
      // too.
      asked.push_back(target);
      reasons.push_back(reason);
      weapons.push_back(weapon);
      return InstanceZone::IsAttackable(src, target, expect, reason, weapon);
    }
    std::vector<InstanceUnit*> asked;
    std::vector<AttackReason> reasons;
    std::vector<ITemplateData*> weapons;
  };
  auto zoneRef = New<Recording>();
  Recording& zone = *zoneRef;
  auto launcher = AddUnit(zone, 1, 1, 100, 100);
  auto info = New<UnitInfo>();
  info->IsCanBeTarget = false;
  auto ghost = MakeUnit<Unit>(zone, 2, 2, info);
  zone.Registry().AddObject(ghost);
  // A body of 0.1 at the centre of a ring whose hollow has radius 3: attackable, but not touched
  // by the ring.
  auto ring = AddUnit(zone, 3, 2, 0, 0, 0.1f);
  auto weapon = New<SpellTemplate>();
  AttackRangeHelper helper(*launcher);
  helper.Shape = AttackShape::Circle;
  helper.BodySize = 5;
  helper.StripWide = 2;
  List<InstanceUnit*> list;
  helper.GetShapeAttackable(list, AttackReason::Tracing, weapon.get(), 0, 0, 0, 0, 0);
  // The ring's centre unit is asked (attackability comes before the hollow
  // test) and then refused; the untargetable one is never asked.
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(zone.asked, std::vector<InstanceUnit*>{ring.get()});
  EXPECT_EQ(zone.reasons, std::vector<AttackReason>{AttackReason::Tracing});
  EXPECT_EQ(zone.weapons, std::vector<ITemplateData*>{weapon.get()});
  EXPECT_EQ(helper.CircleInR(), 3.0f);
}

// --- Seeking ---

TEST(InstanceZoneAttackTest, SeekingChoosesByExpectationAndChain) {
  auto zoneRef = New<RandomTestZone>();
  RandomTestZone& zone = *zoneRef;
  auto launcher = AddUnit(zone, 1, 1, 100, 100);
  // Unit list order: d, a, b, c, e, then an ally.
  auto d = AddUnit(zone, 2, 2, 6, 0);  // fresh
  auto a = AddUnit(zone, 3, 2, 1, 0);  // in the chain
  auto b = AddUnit(zone, 4, 2, 2, 0);  // the chain's last target
  auto c = AddUnit(zone, 5, 2, 3, 0);  // fresh
  auto e = AddUnit(zone, 6, 2, 8, 0);  // in the chain
  // Nearest of all at 0.5, so a seek that forgot the cast target would choose it instead of a.
  AddUnit(zone, 7, 1, 0.5f, 0);
  auto chain = New<SpellChainLevelInfo>(1, 3);
  // The order matters: b is added last and thereby becomes the one target that even the plain
  // rules refuse. The others in the chain are refused only by the IgnoreInChain rules.
  chain->AddTarget(*a);
  chain->AddTarget(*e);
  chain->AddTarget(*b);
  auto aimed = New<InstanceSpell>(zone, New<SpellTemplate>(), nullptr, launcher.get(), launcher.get());
  InstanceSpell& spell = *aimed;
  spell.setTarget(c.get());
  struct Case {
    SeekingExpect expect;
    InstanceUnit* chosen;
  };
  // The radius of 10 takes in all five enemies. Nearest may go back to a at 1, since only b is
  // barred; ignoring the chain leaves c at 3 and d at 6, so the nearest becomes c. Farthest takes
  // e at 8, or d once e is barred as well.
  const Case cases[] = {
      // The default rules pick nobody, so the spell's own target stands.
      {SeekingExpect::Random, c.get()},
      {SeekingExpect::RandomIgnoreInChain, c.get()},
      {SeekingExpect::Nearest, a.get()},
      {SeekingExpect::NearestIgnoreInChain, c.get()},
      {SeekingExpect::Farthest, e.get()},
      {SeekingExpect::FarthestIgnoreInChain, d.get()},
      {SeekingExpect::CustomTargetSelect, d.get()},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(zone.SeekSpellAttackable(spell, 0, 0, 10, CastTarget::Enemy, k.expect, chain.get()),
              k.chosen)
        << static_cast<int>(k.expect);
  }
  // Without a chain nothing is refused for having been hit.
  EXPECT_EQ(zone.SeekSpellAttackable(spell, 0, 0, 10, CastTarget::Enemy, SeekingExpect::Nearest,
                                     nullptr),
            a.get());
  // The search circle meets the hit circles: with 1.5 it touches b's body
  // at 2, not c's at 3.
  EXPECT_EQ(zone.SeekSpellAttackable(spell, 0, 0, 1.5f, CastTarget::Enemy,
                                     SeekingExpect::FarthestIgnoreInChain, nullptr),
            b.get());
  // No candidate: null, even with a target of its own.
  EXPECT_EQ(zone.SeekSpellAttackable(spell, -50, -50, 1, CastTarget::Enemy, SeekingExpect::Random,
                                     chain.get()),
            nullptr);
  // The same unit test the seek relies on, asked directly: b fails as the last target, and a
  // passes or fails depending on whether the rule bars the whole chain.
  EXPECT_FALSE(zone.IsSeekAttackable(spell, *b, chain.get(), CastTarget::Enemy,
                                     SeekingExpect::Nearest, 0, 0, 10));
  EXPECT_TRUE(zone.IsSeekAttackable(spell, *a, chain.get(), CastTarget::Enemy,
                                    SeekingExpect::Nearest, 0, 0, 10));
  EXPECT_FALSE(zone.IsSeekAttackable(spell, *a, chain.get(), CastTarget::Enemy,
                                     SeekingExpect::NearestIgnoreInChain, 0, 0, 10));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
