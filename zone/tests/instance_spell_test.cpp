// The spell object: motion kinds, when sweeping and ranged spells hit,
// key-frame timing, life and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zone/data/launch_effect.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/support/spell_test_zone.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using testing::MakeLaunch;
using testing::MakeSpell;
using testing::SpellTestZone;
using MT = SpellTemplate::MotionType;
using PT = LaunchSpell::PosType;
using KeyFrame = SpellTemplate::KeyFrame;

constexpr int32_t kSpell = 8001;

// A key frame that shows one effect; each firing queues one effect event.
Ref<KeyFrame> EffectFrame(int32_t frameMS, const Ref<LaunchEffect>& effect) {
  auto kf = New<KeyFrame>();
  kf->FrameMS = frameMS;
  kf->Effects = New<CommonLang::List<Ref<LaunchEffect>>>();
  kf->Effects->Add(effect);
  return kf;
}

// Launches one spell from a launcher at (0, 0) facing 0 and records the
// effect events it sends.
struct OneSpell {
  explicit OneSpell(const Ref<SpellTemplate>& t) : z({t}) {
    launcher = z.AddUnit(0, 0, 0);
  }
  Ref<InstanceSpell> Launch(float sx = 0, float sy = 0,
                            const Ref<CommonLang::Vector::Vector2>& target = nullptr,
                            uint32_t targetID = 0) {
    const size_t before = z.Spells().size();
    z.zone->unitLaunchSpell(*launcher,
                            MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1),
                            sx, sy, targetID, target);
    auto spells = z.Spells();
    if (spells.size() == before) return nullptr;
    Ref<InstanceSpell> s = spells.back();
    s->OnObjectSendingEvent().Add([this](InstanceZoneObject&, Ref<ObjectEvent>& evt) {
      if (auto e = std::dynamic_pointer_cast<UnitEffectEvent>(evt)) effects.push_back(e->effect);
    });
    return s;
  }
  bool Alive(const Ref<InstanceSpell>& s) { return z.zone->GetObject(s->ID()) == s.get(); }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) z.zone->Update(33);
  }

  SpellTestZone z;
  Ref<testing::SidedUnit> launcher;
  std::vector<Ref<LaunchEffect>> effects;
};

Ref<SpellTemplate> Straight(float speed, int32_t hitIntervalMS, bool penetrate) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Straight;
  t->MSpeedSEC = speed;
  t->BodySize = 0.5f;
  t->HitIntervalMS = hitIntervalMS;
  t->StraightPenetrate = penetrate;
  t->LifeTimeMS = 100000;
  t->HitIntervalKeyFrame = EffectFrame(0, New<LaunchEffect>());
  return t;
}

TEST(InstanceSpellTest, StraightWithoutPenetrateHitsEveryoneTouchedThenEnds) {
  OneSpell o(Straight(0, 0, false));
  o.z.AddUnit(0.2f, 0);
  o.z.AddUnit(0, 0.2f);
  auto s = o.Launch();
  o.Tick();
  EXPECT_EQ(o.effects.size(), 2u);
  EXPECT_FALSE(o.Alive(s));
}

TEST(InstanceSpellTest, SweepingHitTimingByHitInterval) {
  struct Case {
    MT type;
    int32_t intervalMS;
    int ticks;
    size_t hits;
  };
  // A penetrating spell standing on a unit: interval 0 hits once for
  // good; interval 300 at 33 ms hits again once the cool-down has counted
  // down to 0, ten ticks after the first hit.
  const Case cases[] = {
      {MT::Straight, 0, 30, 1}, {MT::Straight, 300, 10, 1}, {MT::Straight, 300, 11, 2},
      {MT::Straight, 300, 21, 3}, {MT::Yoyo, 0, 30, 1},     {MT::Rebound, 300, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 1000 + c.intervalMS + c.ticks * 100000);
    auto t = Straight(0, c.intervalMS, true);
    t->MType = c.type;
    OneSpell o(t);
    o.z.AddUnit(0.1f, 0);
    auto s = o.Launch();
    o.Tick(c.ticks);
    EXPECT_EQ(o.effects.size(), c.hits);
    EXPECT_TRUE(o.Alive(s));
  }
}

TEST(InstanceSpellTest, ReboundKeepsItsCourseWhereNoBorderTurnsIt) {
  auto t = Straight(10, 0, true);
  t->MType = MT::Rebound;
  OneSpell o(t);
  o.launcher->faceTo(1.0f);
  auto s = o.Launch();
  ASSERT_NE(s, nullptr);
  const float d = s->Direction();
  o.Tick(3);
  EXPECT_EQ(s->Direction(), d);
  EXPECT_GT(s->Y(), 0.0f);  // still flying along its own course, not along +x
}

TEST(InstanceSpellTest, FastSpellHitsWhatItJumpsOver) {
  // 1000 per second: 33 units per tick, far more than the body.
  OneSpell o(Straight(1000, 0, true));
  o.z.AddUnit(16, 0);
  auto s = o.Launch();
  o.Tick();
  EXPECT_NEAR(s->X(), 33.0f, 1e-3);
  EXPECT_EQ(o.effects.size(), 1u);
}

TEST(InstanceSpellTest, StraightSkipsUnitsItMayNotAttack) {
  OneSpell o(Straight(0, 0, false));
  o.z.AddUnit(0.1f, 0, 0);  // the launcher's own side
  auto s = o.Launch();
  o.Tick();
  EXPECT_TRUE(o.effects.empty());
  EXPECT_TRUE(o.Alive(s));
}

TEST(InstanceSpellTest, YoyoFliesOutStandsAndComesBack) {
  // 60 per second (the template caps speeds at 100): 1.98 per tick.
  auto t = Straight(60, 0, true);
  t->MType = MT::Yoyo;
  t->TimeMSYoyoForward = 500;
  t->TimeMSYoyoWait = 200;
  OneSpell o(t);
  auto s = o.Launch();
  std::vector<float> xs;
  for (int i = 0; i < 30; ++i) {
    o.Tick();
    xs.push_back(s->X());
  }
  // Out while the flown time is below 500 (ticks 1..15), standing up to
  // and including 700 (ticks 16..21), back after that.
  EXPECT_NEAR(xs[14], 15 * 1.98f, 1e-3);
  EXPECT_FLOAT_EQ(xs[15], xs[14]);
  EXPECT_FLOAT_EQ(xs[20], xs[14]);
  EXPECT_NEAR(xs[21], 14 * 1.98f, 1e-3);
}

TEST(InstanceSpellTest, LifeEndsAtLifeTime) {
  struct Case {
    int32_t lifeMS;
    int aliveTicks;
  };
  // Passed time is read before it grows: 0, 33, 66, 99, 132, ...
  const Case cases[] = {{0, 0}, {33, 1}, {100, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lifeMS);
    auto t = MakeSpell(kSpell);
    t->MType = MT::Immovability;
    t->LifeTimeMS = c.lifeMS;
    OneSpell o(t);
    auto s = o.Launch();
    for (int i = 0; i < c.aliveTicks; ++i) {
      o.Tick();
      EXPECT_TRUE(o.Alive(s)) << "tick " << i + 1;
    }
    o.Tick();
    EXPECT_FALSE(o.Alive(s));
    EXPECT_FALSE(s->Enable());
  }
}

TEST(InstanceSpellTest, AddLifeExtendsTheLife) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 0;
  OneSpell o(t);
  auto s = o.Launch();
  s->AddLifeMS(40);
  o.Tick(2);
  EXPECT_TRUE(o.Alive(s));
  o.Tick();
  EXPECT_FALSE(o.Alive(s));
}

TEST(InstanceSpellTest, FirstIntervalHitIsSkippedPerSpellNotPerTemplate) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 100000;
  t->BodySize = 2;
  t->HitIntervalMS = 500;
  t->FirstHitEnabled = false;
  t->HitIntervalKeyFrame = EffectFrame(0, New<LaunchEffect>());
  OneSpell o(t);
  o.z.AddUnit(0.5f, 0);
  auto first = o.Launch();
  o.Tick();  // the interval fires at once, but the first trigger is skipped
  EXPECT_TRUE(o.effects.empty());
  // The catalogue's template is never written from a battle.
  EXPECT_FALSE(t->FirstHitEnabled);
  auto second = o.Launch();
  o.Tick();  // the second spell skips its own first trigger too
  EXPECT_TRUE(o.effects.empty());
  o.Tick(16);  // 500 ms after its first trigger each spell fires
  EXPECT_EQ(o.effects.size(), 2u);
  EXPECT_FALSE(t->FirstHitEnabled);
}

TEST(InstanceSpellTest, KeyFramesFireInTimeOrderOnTheRangedPath) {
  auto a = New<LaunchEffect>();
  auto b = New<LaunchEffect>();
  auto c = New<LaunchEffect>();
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 100000;
  t->HitIntervalMS = 1000;  // no interval trigger in this test
  t->KeyFrames = New<CommonLang::List<Ref<KeyFrame>>>();
  t->KeyFrames->Add(EffectFrame(40, c));
  t->KeyFrames->Add(EffectFrame(0, a));
  t->KeyFrames->Add(EffectFrame(30, b));
  OneSpell o(t);
  o.Launch();
  o.Tick();  // passed time 0: the frame at 0
  ASSERT_EQ(o.effects.size(), 1u);
  // Unit launches work on a copy of the template: compare the records.
  EXPECT_EQ(o.effects[0]->SerialNumber(), a->SerialNumber());
  o.Tick();  // passed time 33: the frame at 30
  o.Tick();  // passed time 66: the frame at 40
  ASSERT_EQ(o.effects.size(), 3u);
  EXPECT_EQ(o.effects[1]->SerialNumber(), b->SerialNumber());
  EXPECT_EQ(o.effects[2]->SerialNumber(), c->SerialNumber());
}

TEST(InstanceSpellTest, PopupKeyFramesPopDueFramesInAscendingTime) {
  PopupKeyFrames<KeyFrame> frames;
  CommonLang::List<Ref<KeyFrame>> list;
  auto e = New<LaunchEffect>();
  for (int32_t ms : {50, 10, 10, 30}) list.Add(EffectFrame(ms, e));
  frames.AddRange(list);
  std::vector<Ref<KeyFrame>> out;
  EXPECT_EQ(frames.PopKeyFrames(30, &out), 3);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], list[1]);  // equal times keep the given order
  EXPECT_EQ(out[1], list[2]);
  EXPECT_EQ(out[2], list[3]);
  EXPECT_EQ(frames.PopKeyFrames(49, nullptr), 0);
  EXPECT_EQ(frames.PopKeyFrames(50, nullptr), 1);
  EXPECT_EQ(frames.Count(), 0);
}

TEST(InstanceSpellTest, PopupKeyFramesKeepTheGivenOrderOfEqualTimesShortAndLong) {
  for (const int32_t count : {5, 40}) {
    SCOPED_TRACE(count);
    PopupKeyFrames<KeyFrame> frames;
    CommonLang::List<Ref<KeyFrame>> list;
    auto e = New<LaunchEffect>();
    for (int32_t i = 0; i < count; ++i) list.Add(EffectFrame((i * 7) % 3 * 10, e));
    frames.AddRange(list);
    std::vector<Ref<KeyFrame>> out;
    EXPECT_EQ(frames.PopKeyFrames(40, &out), count);
    std::vector<Ref<KeyFrame>> expected;
    for (int32_t ms = 0; ms <= 40; ms += 10)
      for (const auto& frame : list)
        if (frame->FrameMS == ms) expected.push_back(frame);
    EXPECT_EQ(out, expected);
  }
}

TEST(InstanceSpellTest, MissileOnANonAttackableTargetEndsWithoutHitting) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Missile;
  t->MSpeedSEC = 30;
  t->BodySize = 0.5f;
  t->LifeTimeMS = 100000;
  t->HitIntervalKeyFrame = EffectFrame(0, New<LaunchEffect>());
  for (uint8_t force : {uint8_t{1}, uint8_t{0}}) {
    SCOPED_TRACE(force);
    OneSpell o(t);
    auto target = o.z.AddUnit(5, 0, force);
    auto s = o.Launch(0, 0, nullptr, target->ID());
    ASSERT_EQ(s->Target(), target.get());
    o.Tick(3);  // about 3 units out
    EXPECT_TRUE(o.Alive(s));
    o.Tick(2);
    EXPECT_FALSE(o.Alive(s));
    EXPECT_EQ(o.effects.size(), force == 1 ? 1u : 0u);
  }
}

TEST(InstanceSpellTest, SineAreaSwellsAndShrinksOverItsLife) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::AOE;
  t->AOEMType = SpellTemplate::AoeMotionType::Sine;
  t->BodyShape = SpellTemplate::Shape::Round;
  t->BodySize = 4;
  t->LifeTimeMS = 660;
  OneSpell o(t);
  auto target = New<CommonLang::Vector::Vector2>(0.0f, 0.0f);
  auto s = o.Launch(0, 0, target);
  o.Tick();
  EXPECT_NEAR(s->BodyHitSize(), 0.0f, 1e-5);  // born at 0
  o.Tick(10);                                  // passed time 330: half the life
  EXPECT_NEAR(s->BodyHitSize(), 4.0f, 1e-4);
}

TEST(InstanceSpellTest, EndFrameLaunchesItsSpellWithoutTarget) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 0;
  auto follow = MakeSpell(kSpell + 1);
  follow->MType = MT::Immovability;
  follow->LifeTimeMS = 100000;
  t->EndIntervalKeyFrame = New<KeyFrame>();
  t->EndIntervalKeyFrame->Spell = MakeLaunch(kSpell + 1, PT::POS_TYPE_DEFAULT_SINGLE, 1);
  OneSpell o(t);
  o.z.templates->addSpell(follow);
  auto s = o.Launch(3, 4);
  o.Tick();
  EXPECT_FALSE(o.Alive(s));
  auto spells = o.z.Spells();
  ASSERT_EQ(spells.size(), 1u);
  EXPECT_EQ(spells[0]->Info(), follow);
  EXPECT_EQ(spells[0]->TargetID(), 0u);
  EXPECT_EQ(spells[0]->Sender(), s.get());
  EXPECT_FLOAT_EQ(spells[0]->X(), 3);
  EXPECT_FLOAT_EQ(spells[0]->Y(), 4);
}

TEST(InstanceSpellTest, RangedAreaWithoutIntervalFiresWhileAnyUnitIsInRange) {
  // Units already hit are left out of the attack, but the frame itself
  // (its effects) fires again every tick that finds anyone in range.
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 100000;
  t->BodySize = 2;
  t->HitIntervalKeyFrame = EffectFrame(0, New<LaunchEffect>());
  OneSpell o(t);
  auto s = o.Launch();
  o.Tick(2);
  EXPECT_TRUE(o.effects.empty());
  o.z.AddUnit(1, 0);
  o.z.AddUnit(0, 1);
  o.Tick(3);
  EXPECT_EQ(o.effects.size(), 3u);
  EXPECT_TRUE(o.Alive(s));
}

TEST(InstanceSpellTest, RangedExplosionEndsTheSpellOnItsFirstHit) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->LifeTimeMS = 100000;
  t->BodySize = 2;
  t->HitOnExplosion = true;
  t->HitOnExplosionKeyFrame = EffectFrame(0, New<LaunchEffect>());
  OneSpell o(t);
  auto s = o.Launch();
  o.Tick(2);  // nobody in range: nothing fires
  EXPECT_TRUE(o.Alive(s));
  EXPECT_TRUE(o.effects.empty());
  o.z.AddUnit(1, 0);
  o.Tick();
  EXPECT_EQ(o.effects.size(), 1u);
  EXPECT_FALSE(o.Alive(s));
}

TEST(InstanceSpellTest, CannonExplodesOnArrivalAtItsTargetPosition) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Cannon;
  t->MSpeedSEC = 60;  // 1.98 per tick
  t->BodySize = 1;
  t->LifeTimeMS = 100000;
  t->HitOnExplosionKeyFrame = EffectFrame(0, New<LaunchEffect>());
  OneSpell o(t);
  o.z.AddUnit(4, 0.5f);
  auto s = o.Launch(0, 0, New<CommonLang::Vector::Vector2>(4.0f, 0.0f));
  o.Tick(2);  // 3.96: not there yet
  EXPECT_TRUE(o.Alive(s));
  EXPECT_FALSE(s->IsFinish());
  EXPECT_TRUE(o.effects.empty());
  o.Tick();
  EXPECT_TRUE(s->IsFinish());
  EXPECT_FLOAT_EQ(s->X(), 4.0f);
  EXPECT_EQ(o.effects.size(), 1u);
  EXPECT_FALSE(o.Alive(s));
}

TEST(InstanceSpellTest, BoundSpellFollowsItsSenderAndEndsWithIt) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Binding;
  t->LifeTimeMS = 100000;
  t->IsBindingOrbit = true;
  t->OrbitDistance = 2;
  OneSpell o(t);
  auto s = o.Launch();
  o.launcher->Place(5, 5);
  o.Tick();
  EXPECT_FLOAT_EQ(s->X(), 7.0f);  // facing 0: the orbit point east of it
  EXPECT_FLOAT_EQ(s->Y(), 5.0f);
  o.launcher->MarkRemoved();
  o.Tick();
  EXPECT_FALSE(o.Alive(s));
}

TEST(InstanceSpellTest, PropertiesFollowTheTemplate) {
  auto t = MakeSpell(kSpell);
  t->MType = MT::Immovability;
  t->BodySize = 1.25f;
  t->ClientVisible = false;
  OneSpell o(t);
  auto s = o.Launch();
  EXPECT_FALSE(s->IntersectMap());
  EXPECT_FALSE(s->IntersectObj());
  EXPECT_TRUE(s->Moveable());
  EXPECT_FLOAT_EQ(s->BodyBlockSize(), 1.25f);
  EXPECT_FALSE(s->ClientVisible());
  EXPECT_EQ(s->LauncherID(), o.launcher->ID());
  EXPECT_EQ(s->SenderID(), o.launcher->ID());
  auto sync = s->GenSyncSpellInfo(false);
  EXPECT_EQ(sync->ObjectID, s->ID());
  EXPECT_EQ(sync->TemplateID, kSpell);
  EXPECT_FALSE(sync->HasSpeed());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
