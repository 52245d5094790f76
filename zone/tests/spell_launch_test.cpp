// Spell placement: how many spells each pattern makes, where they start,
// where they point, and how many random draws the launch takes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "zone/data/attack_prop.h"
#include "zone/formula/attack_source.h"
#include "zone/tests/kit/scripted_formula.h"
#include "zone/tests/support/spell_test_zone.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using testing::MakeLaunch;
using testing::MakeSpell;
using testing::SpellTestZone;
using PT = LaunchSpell::PosType;

constexpr float kPi = 3.14159265f;
constexpr int32_t kSpell = 7001;

// Selects the zone call under test: unitLaunchSpell, spellLaunchSpell or attackLaunchSpell. The
// same pattern can place spells differently on each.
enum class Path { Unit, Spell, Attack };

// Start position and direction in radians of one spell, listed in the order the spells are made.
struct Expected {
  float x, y, dir;
};

// One row of the placement table. An empty `tune` leaves the launch as MakeLaunch built it.
struct PlacementCase {
  std::string name;
  Path path;
  PT type;
  int32_t count;
  std::function<void(LaunchSpell&)> tune;
  // Random units near the launcher (force 1, inside the seeking range).
  int32_t nearUnits;
  std::vector<Expected> spells;
  // Draws of the tested launch alone, with the chance draw included, so a pattern without
  // randomness of its own has 1.
  int32_t draws;
};

// The launcher stands at (0, 0) facing 0 with block size 1.5; a sender
// spell (spell path) stands at (4, 0) facing 0 with body size 0.5; the
// attack path hits a unit at (10, 0).
void RunCase(const PlacementCase& c) {
  SCOPED_TRACE(c.name);
  auto spell = MakeSpell(kSpell);
  spell->BodySize = 0.5f;
  auto senderSpell = MakeSpell(kSpell + 1);
  senderSpell->BodySize = 0.5f;
  SpellTestZone z({spell, senderSpell});
  auto launcher = z.AddUnit(0, 0, 0);
  launcher->SetBodySizes(1.5f, 1.5f);
  // The units stand at (1, 1), (2, 1) and so on, which gives the angles expected by the
  // random-unit cases.
  for (int32_t i = 0; i < c.nearUnits; ++i) z.AddUnit(1.0f + static_cast<float>(i), 1.0f);
  auto launch = MakeLaunch(kSpell, c.type, c.count);
  if (c.tune) c.tune(*launch);

  int32_t before = 0;
  size_t skip = 0;
  if (c.path == Path::Unit) {
    z.zone->unitLaunchSpell(*launcher, launch, 0, 0, 0, nullptr);
  } else if (c.path == Path::Spell) {
    // The sender has to exist before it can launch. It is made with a template of its own and
    // stays in the zone's spell list as its first entry.
    auto first = MakeLaunch(kSpell + 1, PT::POS_TYPE_DEFAULT_SINGLE, 1);
    z.zone->unitLaunchSpell(*launcher, first, 4, 0, 0, nullptr);
    auto spells = z.Spells();
    ASSERT_EQ(spells.size(), 1u);
    // Taken after the sender's launch, so the draws of that launch are left out of the result.
    before = z.DrawsUsed();
    // Steps over the sender itself when the new spells are counted and compared.
    skip = 1;
    z.zone->spellLaunchSpell(*spells[0], launch, 4, 0, 0, nullptr);
  } else {
    // The attack path starts from the unit that was hit, so a cycle is expected at (10, 0) and not
    // at the launcher.
    auto hit = z.AddUnit(10, 0);
    auto source = New<Formula::AttackSource>();
    source->Attack = New<AttackProp>();
    source->Attack->Spell = launch;
    z.zone->attackLaunchSpell(*launcher, *hit, *source);
  }
  // DrawsUsed takes one more draw itself, so the spell path's baseline
  // counts that draw too.
  const int32_t draws = c.path == Path::Spell ? z.DrawsUsed() - before - 1 : z.DrawsUsed();
  auto spells = z.Spells();
  // Stops this case on a wrong count, because the loop below indexes the list.
  ASSERT_EQ(spells.size() - skip, c.spells.size());
  for (size_t i = 0; i < c.spells.size(); ++i) {
    const InstanceSpell& s = *spells[i + skip];
    EXPECT_NEAR(s.X(), c.spells[i].x, 1e-4) << "spell " << i;
    EXPECT_NEAR(s.Y(), c.spells[i].y, 1e-4) << "spell " << i;
    EXPECT_NEAR(s.Direction(), c.spells[i].dir, 1e-5) << "spell " << i;
  }
  EXPECT_EQ(draws, c.draws);
}

// The directions of `n` random-direction spells after the chance draw.
std::vector<Expected> RandomDirections(int n) {
  // Replays the zone's generator from the same seed to predict the directions.
  CommonLang::Random r(SpellTestZone::kSeed);
  // Throws away the first value, which the launch spends on its chance; without this each
  // direction would be off by one draw.
  r.NextDouble();
  std::vector<Expected> ret;
  for (int i = 0; i < n; ++i)
    ret.push_back({0, 0, static_cast<float>(r.NextDouble() * 6.2831854820251465)});
  return ret;
}

// Each row fixes one pattern on one path, including the places where the paths differ. A fan
// divides its angle by the count: pi/2 over 3 gives steps of pi/6 from -pi/4, so the far edge is
// not reached. A launcher direction with an angle does reach both ends: 0.5 over 3 spells gives
// -0.5, 0 and 0.5. A cycle divides the full turn, so 4 spells stand pi/2 apart.
TEST(SpellLaunchTest, PlacementByPatternAndPath) {
  const std::vector<PlacementCase> cases = {
      {"fan of 3 over a quarter turn",
       Path::Unit,
       PT::POS_TYPE_FAN,
       3,
       [](LaunchSpell& l) { l.Angle = kPi / 2; },
       0,
       {{0, 0, -kPi / 4}, {0, 0, -kPi / 12}, {0, 0, kPi / 12}},
       1},
      {"fan of 1 from a unit points at d + StartAngle",
       Path::Unit,
       PT::POS_TYPE_FAN,
       1,
       [](LaunchSpell& l) {
         // Has no effect on a single spell from a unit: the result is 0 + 0.25.
         l.Angle = 1.0f;
         l.StartAngle = 0.25f;
       },
       0,
       {{0, 0, 0.25f}},
       1},
      {"fan of 1 from a spell starts at the fan's edge",
       Path::Spell,
       PT::POS_TYPE_FAN,
       1,
       [](LaunchSpell& l) {
         // From a spell the single shot keeps the fan's edge, half the angle back: 0 - 0.5 + 0.25
         // = -0.25.
         l.Angle = 1.0f;
         l.StartAngle = 0.25f;
       },
       0,
       {{4, 0, -0.25f}},
       1},
      {"cycle of 4",
       Path::Unit,
       PT::POS_TYPE_CYCLE,
       4,
       nullptr,
       0,
       {{0, 0, 0}, {0, 0, kPi / 2}, {0, 0, kPi}, {0, 0, 3 * kPi / 2}},
       1},
      {"immovable makes one spell whatever the count",
       Path::Unit,
       PT::POS_TYPE_IMMOVABILITY,
       5,
       [](LaunchSpell& l) {
         // The radius counts twice, 0 + 2 + 2 = 4, and the launcher's body size of 1.5 has no part
         // in it.
         l.LaunchSpellRadius = 2.0f;
         l.FromUnitBody = false;
       },
       0,
       // Moved by the launch radius when placed, and once more by the
       // spell's own start rule (with the launch's radius, not the
       // launcher's template's).
       {{4, 0, 0}},
       1},
      {"default from a unit: Count spells at d + StartAngle",
       Path::Unit,
       PT::POS_TYPE_DEFAULT_SINGLE,
       2,
       [](LaunchSpell& l) { l.StartAngle = 0.3f; },
       0,
       {{0, 0, 0.3f}, {0, 0, 0.3f}},
       1},
      {"default from a spell: one spell, no StartAngle",
       Path::Spell,
       PT::POS_TYPE_DEFAULT_SINGLE,
       3,
       [](LaunchSpell& l) { l.StartAngle = 0.3f; },
       0,
       {{4, 0, 0}},
       1},
      {"random directions take one draw each",
       Path::Unit,
       PT::POS_TYPE_RANDOM_DIRECTION,
       3,
       nullptr,
       0,
       RandomDirections(3),
       4},
      {"random units: 2 candidates and Count 3 hit each once",
       Path::Unit,
       PT::POS_TYPE_RANDOM_UNIT,
       3,
       nullptr,
       2,
       // Candidates come from the object walk, last registered first.
       {{0, 0, std::atan2(1.0f, 2.0f)}, {0, 0, std::atan2(1.0f, 1.0f)}},
       1},
      {"random units: 5 candidates and Count 3 ask the rules, which pick none",
       Path::Unit,
       PT::POS_TYPE_RANDOM_UNIT,
       3,
       nullptr,
       5,
       {},
       1},
      {"launcher direction from a unit with equal bounds uses the body size",
       Path::Unit,
       PT::POS_TYPE_LAUNCHER_DIRECTION,
       2,
       [](LaunchSpell& l) {
         // Equal bounds are an empty range here: the spells start at the body size of 1.5, and no
         // draw is taken beyond the chance.
         l.LauncherDirectionRangeMin = 3;
         l.LauncherDirectionRangeMax = 3;
       },
       0,
       {{1.5f, 0, 0}, {1.5f, 0, 0}},
       1},
      {"launcher direction from a spell with equal bounds draws Next(0)",
       Path::Spell,
       PT::POS_TYPE_LAUNCHER_DIRECTION,
       2,
       [](LaunchSpell& l) {
         // From a spell the same bounds are used, 4 + 3 = 7, and each of the two spells takes a
         // draw although there is nothing to choose: 1 + 2 = 3.
         l.LauncherDirectionRangeMin = 3;
         l.LauncherDirectionRangeMax = 3;
       },
       0,
       {{7, 0, 0}, {7, 0, 0}},
       3},
      {"launcher direction from a spell without range stays on the sender",
       Path::Spell,
       PT::POS_TYPE_LAUNCHER_DIRECTION,
       2,
       nullptr,
       0,
       {{4, 0, 0}, {4, 0, 0}},
       1},
      {"launcher direction from an attack: Count ahead, then one at the sender",
       Path::Attack,
       PT::POS_TYPE_LAUNCHER_DIRECTION,
       2,
       nullptr,
       0,
       {{1.5f, 0, 0}, {1.5f, 0, 0}, {0, 0, 0}},
       1},
      {"launcher direction with an angle spreads d - a to d + a",
       Path::Unit,
       PT::POS_TYPE_LAUNCHER_DIRECTION,
       3,
       [](LaunchSpell& l) { l.LauncherDirectionAngle = 0.5f; },
       0,
       {{1.5f * std::cos(-0.5f), 1.5f * std::sin(-0.5f), -0.5f},
        {1.5f, 0, 0},
        {1.5f * std::cos(0.5f), 1.5f * std::sin(0.5f), 0.5f}},
       1},
      {"cycle from an attack turns from the sender's facing",
       Path::Attack,
       PT::POS_TYPE_CYCLE,
       2,
       nullptr,
       0,
       {{10, 0, 0}, {10, 0, kPi}},
       1},
      {"a failed chance draws once and places nothing",
       Path::Unit,
       PT::POS_TYPE_CYCLE,
       4,
       [](LaunchSpell& l) { l.LaunchPercent = 0; },
       0,
       {},
       1},
      {"random-for-spell from a unit is refused",
       Path::Unit,
       PT::POS_TYPE_RANDOM_FOR_SPELL,
       2,
       nullptr,
       0,
       {},
       1},
      {"random-for-spell from an attack without a spell is refused",
       Path::Attack,
       PT::POS_TYPE_RANDOM_FOR_SPELL,
       2,
       nullptr,
       0,
       {},
       1},
  };
  // RunCase builds a new zone for each row, so neither spells nor draws carry over from one case
  // to the next.
  for (const auto& c : cases) RunCase(c);
}

TEST(SpellLaunchTest, RandomDirectionsAndScatterFollowTheDraws) {
  // A spell scattering spells inside its body draws three times per spell.
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1), 0, 0, 0,
                          nullptr);
  auto sender = z.Spells()[0];
  // Reading the counter takes a draw as well, hence the extra 1 subtracted below.
  const int32_t before = z.DrawsUsed();
  z.zone->spellLaunchSpell(*sender, MakeLaunch(kSpell, PT::POS_TYPE_RANDOM_FOR_SPELL, 2), 0, 0,
                           0, nullptr);
  // One chance draw plus three for each of the two spells, 7 in all.
  EXPECT_EQ(z.DrawsUsed() - before - 1, 1 + 2 * 3);
  auto spells = z.Spells();
  ASSERT_EQ(spells.size(), 3u);
  // Starts at 1 to pass over the sender. It stands at the origin, so the distance from the origin
  // is the distance from its centre.
  for (size_t i = 1; i < spells.size(); ++i)
    EXPECT_LE(std::hypot(spells[i]->X(), spells[i]->Y()), spell->BodySize + 1e-5);
}

// The launches append to one list, which is read by index: 0 and 1 come from the first unit
// launch, 2 and 3 from the spell launch, 4 and 5 from the repeated unit launch, 6 from the longer
// one and 7 from the one without limits.
TEST(SpellLaunchTest, UnitLaunchUsesTheZonesTemplateCopyPerLimits) {
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  auto launch = MakeLaunch(kSpell, PT::POS_TYPE_CYCLE, 2);
  launch->SpellLifeTimeMS = 250;
  launch->MaxAffectUnit = 3;
  z.zone->unitLaunchSpell(*launcher, launch, 0, 0, 0, nullptr);
  auto spells = z.Spells();
  ASSERT_EQ(spells.size(), 2u);
  // Both spells of a launch share one copy, so the copy belongs to the limits and not to the
  // single spell.
  EXPECT_EQ(spells[0]->Info(), spells[1]->Info());
  EXPECT_NE(spells[0]->Info(), spell);
  EXPECT_EQ(spells[0]->Info()->LifeTimeMS, 250);
  EXPECT_EQ(spells[0]->Info()->MaxAffectUnit, 3);
  EXPECT_EQ(spell->LifeTimeMS, 1000);  // the catalogue's template is untouched

  // A spell launch shares the catalogue's template and applies no override.
  z.zone->spellLaunchSpell(*spells[0], launch, 0, 0, 0, nullptr);
  auto after = z.Spells();
  ASSERT_EQ(after.size(), 4u);
  // Pointer equality with the catalogue's template: the launch still carries 250 ms and 3 units,
  // but on this path they are not applied.
  EXPECT_EQ(after[2]->Info(), spell);

  // Another launch with the same limits takes the same copy; other limits,
  // or none, another copy each, and none of them is the catalogue's.
  z.zone->unitLaunchSpell(*launcher, launch, 0, 0, 0, nullptr);
  auto longer = MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1);
  longer->SpellLifeTimeMS = 600;
  z.zone->unitLaunchSpell(*launcher, longer, 0, 0, 0, nullptr);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1), 0, 0, 0,
                          nullptr);
  auto all = z.Spells();
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(all[4]->Info(), spells[0]->Info());
  EXPECT_EQ(all[5]->Info(), spells[0]->Info());
  EXPECT_EQ(all[6]->Info()->LifeTimeMS, 600);
  // The limit of 3 from the earlier launch must not leak into a copy made for other limits.
  EXPECT_EQ(all[6]->Info()->MaxAffectUnit, 0);
  // Without limits the copy keeps the catalogue's life time.
  EXPECT_EQ(all[7]->Info()->LifeTimeMS, 1000);
  EXPECT_NE(all[7]->Info(), spell);
  EXPECT_NE(all[7]->Info(), all[6]->Info());
  // Later launches must not write to a copy already in use by flying spells.
  EXPECT_EQ(spells[0]->Info()->LifeTimeMS, 250);
  EXPECT_EQ(spell->LifeTimeMS, 1000);
}

TEST(SpellLaunchTest, ATemplateTheHookPutsInPlaceGetsItsOwnLimitedCopy) {
  auto spell = MakeSpell(kSpell);
  spell->LifeTimeMS = 1000;
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  // Holds the scripted rules for the rest of the test, so all three launches pass through the hook
  // below.
  Zone::testing::FormulaScope rules;
  // Keeps each replaced template alive. That also keeps its address from being used again, which
  // the pointer comparisons below depend on.
  std::vector<Ref<SpellTemplate>> given;
  // Takes the template by reference, so assigning to it changes which template the launch goes on
  // with.
  rules.formula->replaceSpell = [&](Ref<SpellTemplate>& s) {
    s = s->CloneSpellTemplate();  // new at every launch
    s->LifeTimeMS = 300;
    given.push_back(s);
  };
  auto limited = MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1);
  limited->SpellLifeTimeMS = 600;
  z.zone->unitLaunchSpell(*launcher, limited, 0, 0, 0, nullptr);
  z.zone->unitLaunchSpell(*launcher, limited, 0, 0, 0, nullptr);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1), 0, 0, 0, nullptr);
  auto all = z.Spells();
  ASSERT_EQ(all.size(), 3u);
  ASSERT_EQ(given.size(), 3u);
  // Covers the two limited launches: the launch's 600 ms wins over the hook's 300, and it is
  // written to a further copy.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(all[i]->Info()->LifeTimeMS, 600);
    EXPECT_NE(all[i]->Info(), given[i]);
    EXPECT_EQ(given[i]->LifeTimeMS, 300);  // the hook's template is not written
  }
  // The limits are the same but the hook's templates are not, so the copy of the first launch must
  // not be reused for the second.
  EXPECT_NE(all[0]->Info(), all[1]->Info());
  EXPECT_EQ(all[2]->Info(), given[2]);  // no limits: the hook's own template
  EXPECT_EQ(spell->LifeTimeMS, 1000);
}

TEST(SpellLaunchTest, LaunchDirectionShareOneTargetPoint) {
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  auto launch = MakeLaunch(kSpell, PT::POS_TYPE_LAUNCHER_DIRECTION, 3);
  // Spreads the three spells, so their start points differ and the shared point can be matched to
  // one of them.
  launch->LauncherDirectionAngle = 0.5f;
  z.zone->unitLaunchSpell(*launcher, launch, 0, 0, 0, nullptr);
  auto spells = z.Spells();
  ASSERT_EQ(spells.size(), 3u);
  ASSERT_NE(spells[0]->TargetPos(), nullptr);
  // The same object, not merely equal coordinates: a change made through one spell is seen by the
  // others.
  EXPECT_EQ(spells[0]->TargetPos(), spells[2]->TargetPos());
  // The shared point stands where the last spell started.
  EXPECT_FLOAT_EQ(spells[0]->TargetPos()->x, spells[2]->X());
  EXPECT_FLOAT_EQ(spells[0]->TargetPos()->y, spells[2]->Y());
}

TEST(SpellLaunchTest, TargetPositionSetsTheDirectionAndIsCopied) {
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  // Straight along +Y from the launcher, so the direction must become atan2(5, 0) = pi/2 in place
  // of the launcher's facing of 0.
  auto target = New<CommonLang::Vector::Vector2>(0.0f, 5.0f);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1), 0, 0, 0,
                          target);
  auto spells = z.Spells();
  ASSERT_EQ(spells.size(), 1u);
  EXPECT_NEAR(spells[0]->Direction(), kPi / 2, 1e-6);
  ASSERT_NE(spells[0]->TargetPos(), nullptr);
  // The spell holds a point of its own, so moving the caller's object later does not move the
  // spell's target.
  EXPECT_NE(spells[0]->TargetPos(), target);
}

TEST(SpellLaunchTest, ChainSpendsLevelsOnTheSameSpellOnly) {
  // Spell 5 with 2 levels. The calls below take it from 2 to 1, to 0 and to -1. A call succeeds
  // while the level after it is not negative, and the refused call is charged too.
  SpellChainLevelInfo chain(5, 2);
  EXPECT_TRUE(chain.TryLaunch(5));
  EXPECT_TRUE(chain.TryLaunch(5));
  EXPECT_FALSE(chain.TryLaunch(5));
  EXPECT_EQ(chain.Level(), -1);
  EXPECT_TRUE(chain.TryLaunch(6));  // another spell switches for free
  // The switch to spell 6 succeeds although the levels are spent, and it leaves the level as it
  // was.
  EXPECT_EQ(chain.Level(), -1);
}

TEST(SpellLaunchTest, ChainedSpellsCarryTheChainAndStopWhenSpent) {
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  auto launch = MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 1);
  // One level allows one chained launch. The unit's own launch takes nothing, the first spell
  // launch goes from 1 to 0, and the next reaches -1 and is refused.
  launch->ChainLevel = 1;
  z.zone->unitLaunchSpell(*launcher, launch, 0, 0, 0, nullptr);
  auto first = z.Spells()[0];
  ASSERT_NE(first->ChainInfo(), nullptr);
  z.zone->spellLaunchSpell(*first, launch, 0, 0, 0, nullptr);
  ASSERT_EQ(z.Spells().size(), 2u);
  // Shared rather than copied, so all spells of a chain draw on the same levels.
  EXPECT_EQ(z.Spells()[1]->ChainInfo(), first->ChainInfo());
  z.zone->spellLaunchSpell(*first, launch, 0, 0, 0, nullptr);
  EXPECT_EQ(z.Spells().size(), 2u);
  // A launch that names the launcher as sender starts a chain of its own.
  launch->SenderUnit = LaunchSpell::LaunchSpllSenderUnit::Launcher;
  // Succeeds although the chain of `first` is spent, because the launch no longer draws on it.
  z.zone->spellLaunchSpell(*first, launch, 0, 0, 0, nullptr);
  ASSERT_EQ(z.Spells().size(), 3u);
  EXPECT_NE(z.Spells()[2]->ChainInfo(), first->ChainInfo());
  EXPECT_EQ(z.Spells()[2]->Sender(), launcher.get());
}

// Covers an id the zone has no template for, and a count of zero.
TEST(SpellLaunchTest, MissingTemplateOrCountLaunchesNothing) {
  auto spell = MakeSpell(kSpell);
  SpellTestZone z({spell});
  auto launcher = z.AddUnit(0, 0, 0);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(9999, PT::POS_TYPE_DEFAULT_SINGLE, 1), 0, 0, 0,
                          nullptr);
  z.zone->unitLaunchSpell(*launcher, MakeLaunch(kSpell, PT::POS_TYPE_DEFAULT_SINGLE, 0), 0, 0, 0,
                          nullptr);
  EXPECT_TRUE(z.Spells().empty());
  // The chance is drawn before either condition ends the launch, so even a launch that makes
  // nothing moves the random sequence on. Checking earlier would shift the results of later draws.
  EXPECT_EQ(z.DrawsUsed(), 2);  // one chance draw each
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
