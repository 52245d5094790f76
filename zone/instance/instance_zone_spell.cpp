// Spell launching: the three ways a LaunchSpell record becomes spell
// objects (from a unit, from a spell, from an attack). Every placement
// draws from the zone's one random source in a fixed order, so a seeded
// battle places the same spells again.

#include <cmath>
#include <cstdint>

#include "base/ext/c_utils.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"
#include "base/math/c_math.h"
#include "base/math/math_vector.h"
#include "base/math/vector2.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/space/collider.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::MathVector;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Vector::Vector2;
using PosType = LaunchSpell::PosType;

namespace {

// 2π as a float where the formula is in float, and that float widened
// where a random double is scaled.
constexpr float kTwoPiF = 6.2831855f;
// This is the value of the float above, not a closer 2π (6.283185307...). More exact digits would
// change the last bits of random directions, and a seeded battle would no longer repeat them.
constexpr double kTwoPiD = 6.2831854820251465;

Ref<Vector2> PointAt(float x, float y) { return New<Vector2>(x, y); }

// Gives a launch a point it may write to. Some placements move their target point in place, and
// that must not reach the point the caller passed in. Null stays null.
Ref<Vector2> CopyOf(const Ref<Vector2>& p) {
  return p == nullptr ? nullptr : New<Vector2>(p->x, p->y);
}

// Fan directions: the step is Angle / Count, so the last spell stops one
// step short of the fan's far edge.
float FanDirection(const LaunchSpell& ls, float d, int32_t i) {
  // With d and StartAngle 0, Angle 1.2 and Count 4, the fan starts at -0.6 and steps by 0.3: -0.6,
  // -0.3, 0, 0.3. Count must be at least 1, which the launch methods check before they get here.
  return (ls.StartAngle + (d + ls.Angle * -0.5f)) + (ls.Angle / static_cast<float>(ls.Count)) *
                                                        static_cast<float>(i);
}

// Splits the full circle into Count equal steps: four spells leave at 0, 1.57, 3.14 and 4.71 from
// d + StartAngle. The sum is not wrapped back into one turn.
float CycleDirection(const LaunchSpell& ls, float d, int32_t i) {
  return (d + ls.StartAngle) + (kTwoPiF / static_cast<float>(ls.Count)) * static_cast<float>(i);
}

// Takes one draw per call, so calling it once per spell keeps the random sequence in step with
// Count. The product is formed in double and narrowed last.
float RandomDirection(CommonLang::Random& r) {
  return static_cast<float>(r.NextDouble() * kTwoPiD);
}

Formula::IFormula& Rules() { return TemplateManager::Formula(); }

Ref<CommonLang::Logger> SpellLog() {
  return CommonLang::LoggerFactory::GetLogger("InstanceZone");
}

}  // namespace

namespace {
// The scene's launcher-direction hook, on a shared point object.
void MovePoint(InstanceZone& zone, Vector2& p, float direction, float range) {
  // The hook works on a plain TVector2, so the coordinates go out and back by value while the
  // Vector2 object stays the same one. That matters because the spells of a launch share it.
  CommonLang::TVector2 v{p.x, p.y};
  zone.GetSpellLauncherDirectionPos(v, direction, range);
  p.x = v.x;
  p.y = v.y;
}
}  // namespace

// Keeps one copy per template and pair of limits, so repeated launches reuse it instead of cloning
// each time. Templates are matched by address, not by content or spell ID. The result refers into
// mLaunchCopies, where a later entry may move the elements, so callers store it in a Ref of their
// own at once.
const Ref<SpellTemplate>& InstanceZone::LaunchCopyOf(const Ref<SpellTemplate>& source,
                                                     int32_t lifeTimeMS, int32_t maxAffectUnit) {
  for (const LaunchCopy& c : mLaunchCopies) {
    if (c.source.get() == source.get() && c.lifeTimeMS == lifeTimeMS &&
        c.maxAffectUnit == maxAffectUnit)
      return c.copy;
  }
  mLaunchCopies.push_back({source, lifeTimeMS, maxAffectUnit, LimitedCopy(*source, lifeTimeMS, maxAffectUnit)});
  return mLaunchCopies.back().copy;
}

// A limit of 0 or less leaves the template's own value alone. Given a source with LifeTimeMS 5000
// and the arguments (3000, 0), the copy gets 3000 and keeps its MaxAffectUnit. The clone takes the
// writes, so the shared source is left as it was.
Ref<SpellTemplate> InstanceZone::LimitedCopy(const SpellTemplate& source, int32_t lifeTimeMS,
                                             int32_t maxAffectUnit) {
  Ref<SpellTemplate> copy = source.CloneSpellTemplate();
  if (lifeTimeMS > 0) copy->LifeTimeMS = lifeTimeMS;
  if (maxAffectUnit > 0) copy->MaxAffectUnit = maxAffectUnit;
  return copy;
}

// Each launch path ends here, one call per spell. Nothing is reported back, so a loop goes on to
// its next spell after a refusal.
void InstanceZone::launchOneSpell(const Ref<SpellTemplate>& spell, const Ref<LaunchSpell>& launch,
                                  InstanceZoneObject* sender, InstanceUnit* launcher,
                                  uint32_t targetID, const Ref<Vector2>& targetPos, float x,
                                  float y, float direction,
                                  const Ref<SpellChainLevelInfo>& chain) {
  // A refused spell (say, a binding one without target) is just not made.
  AddSpell(spell, launch, sender, launcher, targetID, targetPos, x, y, direction, chain);
}

// Places spells relative to the origin's position and facing. An angle of 0 sends them all along
// the facing; another angle spreads two or more evenly to both sides. The distance is the origin's
// body size or a random range, and kind picks between the slightly different rules of the three
// launch methods.
void InstanceZone::launchSpellsByLauncherDirection(
    SpellLaunchKind kind, const Ref<SpellTemplate>& spell, const Ref<LaunchSpell>& launch,
    InstanceZoneObject* sender, InstanceUnit* launcher, InstanceZoneObject& origin,
    uint32_t targetID, Ref<Vector2> point, const Ref<SpellChainLevelInfo>& chain) {
  const LaunchSpell& ls = *launch;
  const float d = origin.Direction();
  const float px = origin.X();
  const float py = origin.Y();
  const float b = origin.BodyBlockSize();
  // One point object for the whole launch: moved in place per spell, so
  // every spell ends up sharing where the last one started.
  if (point == nullptr) point = PointAt(px, py);
  auto resetPoint = [&] {
    point->x = px;
    point->y = py;
  };
  resetPoint();
  // The spread of the range in steps of 0.0001, because the random draw is an integer: 1.5 to 3.0
  // gives 15000. Adding 0.5 rounds instead of cutting off, and a difference below 0.00005 ends up
  // as 0.
  const int32_t span = static_cast<int32_t>(
      std::fabs(ls.LauncherDirectionRangeMax - ls.LauncherDirectionRangeMin) * 10000.0f + 0.5f);
  // Draws at the moment it is called, so call it once per spell and only where a random distance
  // is wanted. An extra call would shift the later placements of a seeded battle.
  auto randomRange = [&] {
    return GetRealRange(ls.LauncherDirectionRangeMin +
                        static_cast<float>(random->Next(span)) / 10000.0f);
  };
  auto launchHere = [&](float dir) {
    launchOneSpell(spell, launch, sender, launcher, targetID, point, point->x, point->y, dir,
                   chain);
  };
  const float a = ls.LauncherDirectionAngle;
  if (a == 0.0f) {
    // A unit launch uses the body size whenever the two ends of the range match; the other kinds
    // do so only when both are exactly 0. With both ends at 3, a unit launch places at the body
    // size, while a spell launch goes on to randomRange with a span of 0.
    const bool zeroCase = kind == SpellLaunchKind::Unit
                              ? span == 0
                              : (ls.LauncherDirectionRangeMin == 0.0f &&
                                 ls.LauncherDirectionRangeMax == 0.0f);
    if (zeroCase) {
      MovePoint(*this, *point, d, b);
      for (int32_t i = 0; i < ls.Count; ++i) {
        // For Unit and Attack the spells all start at the point moved once before the loop. For
        // Spell this reset undoes that move, so they start at the origin's own position.
        if (kind == SpellLaunchKind::Spell) resetPoint();
        launchHere(d);
      }
    } else {
      for (int32_t i = 0; i < ls.Count; ++i) {
        // The hook moves whatever point it is handed. Without the reset it would carry on from
        // where the last spell started, and the distances would add up.
        resetPoint();
        MovePoint(*this, *point, d, randomRange());
        launchHere(d);
      }
    }
  } else if (ls.Count >= 2) {
    // Unlike FanDirection, this reaches both edges. With d 1.0, angle 0.5 and Count 3, first is
    // 0.5 and step 0.5, giving 0.5, 1.0 and 1.5. The branch needs Count of at least 2, which keeps
    // the divisor Count - 1 above zero.
    const float first = d - a;
    const float step = ((d + a) - first) / static_cast<float>(ls.Count - 1);
    for (int32_t i = 0; i < ls.Count; ++i) {
      const float di = first + step * static_cast<float>(i);
      resetPoint();
      // With a span of 0 the body size is used and no random number is drawn, for each launch kind
      // alike.
      const float range = span != 0 ? randomRange() : b;
      MovePoint(*this, *point, di, range);
      launchHere(di);
    }
  } else {
    // A single spell has no spread to share, so the angle is left out and it goes straight along
    // the facing.
    resetPoint();
    const float range = span != 0 ? randomRange() : b;
    MovePoint(*this, *point, d, range);
    launchHere(d);
  }
}

// Scatters spells around (x, y) out to the body's size. Only the size comes from body; the centre
// is the caller's, and an attack passes the damaged unit's position with the size of the spell
// that hit. Distance is drawn evenly along the radius, so places crowd towards the centre.
void InstanceZone::launchSpellsInBody(const Ref<SpellTemplate>& spell,
                                      const Ref<LaunchSpell>& launch, InstanceZoneObject* sender,
                                      InstanceUnit* launcher, InstanceZoneObject& body, float x,
                                      float y, uint32_t targetID, const Ref<Vector2>& targetPos,
                                      const Ref<SpellChainLevelInfo>& chain) {
  for (int32_t i = 0; i < launch->Count; ++i) {
    // Three draws per spell, in the order distance, angle, facing. The distance comes first
    // although movePolar takes the angle first; swapping the draws would give other placements for
    // the same seed.
    const double r1 = random->NextDouble();
    const float bodySize = body.BodyBlockSize();
    const double r2 = random->NextDouble();
    const float theta = static_cast<float>(r2 * kTwoPiD);
    const float dist = static_cast<float>(r1 * bodySize);
    const double r3 = random->NextDouble();
    float sx = x;
    float sy = y;
    MathVector::movePolar(sx, sy, theta, dist);
    launchOneSpell(spell, launch, sender, launcher, targetID, targetPos, sx, sy,
                   static_cast<float>(r3 * kTwoPiD), chain);
  }
}

// Goes from the chance roll to the aim, the template, the rule hook, the launch's limits and then
// the placement. The roll comes before the template lookup, so a draw it makes is spent even when
// the spell ID turns out to be unknown.
void InstanceZone::unitLaunchSpell(InstanceUnit& launcher, const Ref<LaunchSpell>& launch,
                                   float startX, float startY, uint32_t targetUnitID,
                                   const Ref<Vector2>& targetPos) {
  if (launch == nullptr) return;
  const LaunchSpell& ls = *launch;
  if (!CommonLang::CUtils::RandomPercent(*random, ls.LaunchPercent)) return;
  // The launcher's facing stays in use when there is no target point or when it equals the start,
  // as two equal points have no direction between them.
  float d = launcher.Direction();
  if (targetPos != nullptr && (targetPos->x != startX || targetPos->y != startY))
    d = MathVector::getDegree(startX, startY, targetPos->x, targetPos->y);
  Ref<Vector2> tpos = CopyOf(targetPos);

  if (mTemplates == nullptr) return;
  const Ref<SpellTemplate> shared = mTemplates->getSpell(ls.SpellID);
  if (shared == nullptr) return;
  // The hook sees the copy without the launch's limits, as it always did;
  // like the spell and attack launches' hooks, it must not write it.
  const Ref<SpellTemplate> zoneCopy = LaunchCopyOf(shared, 0, 0);
  // The hook may put another template into spell. Keeping zoneCopy beside it lets the limit step
  // below tell a template the zone already holds from one the hook supplied.
  Ref<SpellTemplate> spell = zoneCopy;
  // Count is tested first, so an empty launch does not reach the hook. The null test comes after
  // it because the hook can accept and still leave spell empty.
  if (ls.Count < 1 || !Rules().TryLaunchSpell(launcher, spell) || spell == nullptr) return;
  // Negative limits mean the same as 0. Folding them to 0 keeps LaunchCopyOf from storing equal
  // copies under different keys.
  const int32_t life = ls.SpellLifeTimeMS > 0 ? ls.SpellLifeTimeMS : 0;
  const int32_t most = ls.MaxAffectUnit > 0 ? ls.MaxAffectUnit : 0;
  if (life != 0 || most != 0) {
    // A template the hook put in its place may be new at every launch:
    // it gets a copy of its own, which the zone does not keep.
    spell = spell == zoneCopy ? LaunchCopyOf(spell, life, most) : LimitedCopy(*spell, life, most);
  }
  // One chain object serves all spells of this launch. Without a positive ChainLevel it stays
  // null, which the target search below has to allow for.
  Ref<SpellChainLevelInfo> chain;
  if (ls.ChainLevel > 0) chain = New<SpellChainLevelInfo>(ls.SpellID, ls.ChainLevel);

  InstanceUnit* const self = &launcher;
  auto one = [&](uint32_t tid, const Ref<Vector2>& tp, float x, float y, float dir) {
    launchOneSpell(spell, launch, self, self, tid, tp, x, y, dir, chain);
  };
  // Fires from the start point towards the unit. Each spell gets its own point object, holding the
  // unit's position at the moment of launch.
  auto aimAt = [&](InstanceUnit& u) {
    one(u.ID(), PointAt(u.X(), u.Y()), startX, startY,
        MathVector::getDegree(startX, startY, u.X(), u.Y()) + ls.StartAngle);
  };

  switch (ls.PType) {
    // This placement scatters inside the body of a sending spell, which a unit launch does not
    // have, so it logs and makes nothing.
    case PosType::POS_TYPE_RANDOM_FOR_SPELL: {
      const Ref<UnitInfo>& info = launcher.Info();
      SpellLog()->ErrorFormat(
          "Can not launch [POS_TYPE_RANDOM_FOR_SPELL] spell from unitLaunchSpell: {0} {1}",
          spell->ToString(), info != nullptr ? info->ToString() : CommonLang::Str());
      return;
    }
    case PosType::POS_TYPE_CYCLE:
      for (int32_t i = 0; i < ls.Count; ++i)
        one(targetUnitID, tpos, startX, startY, CycleDirection(ls, d, i));
      return;
    case PosType::POS_TYPE_FAN:
      // A single spell goes down the middle. FanDirection would put it on the near edge: with
      // Angle 1.0, half a radian before d + StartAngle.
      if (ls.Count >= 2) {
        for (int32_t i = 0; i < ls.Count; ++i)
          one(targetUnitID, tpos, startX, startY, FanDirection(ls, d, i));
      } else {
        one(targetUnitID, tpos, startX, startY, d + ls.StartAngle);
      }
      return;
    case PosType::POS_TYPE_RANDOM_DIRECTION:
      for (int32_t i = 0; i < ls.Count; ++i)
        one(targetUnitID, tpos, startX, startY, RandomDirection(*random));
      return;
    case PosType::POS_TYPE_RANDOM_UNIT: {
      auto candidates = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
      const float range = ls.SeekingTargetRange;
      // The search circle is centred on the launcher, even when the spells start from another
      // point.
      const float qx = launcher.X();
      const float qy = launcher.Y();
      using SE = SpellTemplate::SeekingExpect;
      const bool ignoreInChain = ls.SeekingTargetExpect == SE::RandomIgnoreInChain ||
                                 ls.SeekingTargetExpect == SE::NearestIgnoreInChain ||
                                 ls.SeekingTargetExpect == SE::FarthestIgnoreInChain;
      auto found = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
      getObjectsRoundRange<InstanceUnit>(Helper::Collider::Object_HitBody_TouchRound, qx, qy,
                                         range, *found);
      for (int32_t i = 0; i < found->Count(); ++i) {
        InstanceUnit* u = (*found)[i];
        // The IgnoreInChain modes skip every target the chain contains; the others skip only its
        // last target, so a chain may come back to an earlier one.
        if (chain != nullptr) {
          if (ignoreInChain ? chain->ContainsTarget(*u) : chain->LastTarget().get() == u) continue;
        }
        if (!IsAttackable(launcher, u, spell->ExpectTarget, Helper::AttackReason::Look,
                          spell.get()))
          continue;
        if (!CommonLang::CMath::intersectRound(u->X(), u->Y(), u->BodyHitSize(), qx, qy, range))
          continue;
        candidates->Add(u);
      }
      // With more candidates than spells, the rule hook picks, and each pick is removed so no unit
      // is chosen twice. A null pick uses up its turn, so fewer than Count may launch. Otherwise
      // each candidate gets one spell: Count 5 with three candidates makes three spells and leaves
      // the hook unasked.
      if (ls.Count < candidates->Count()) {
        for (int32_t i = 0; i < ls.Count; ++i) {
          InstanceUnit* u = Rules().TryGetTargetForRandom(launcher, *candidates);
          if (u == nullptr) continue;
          candidates->Remove(u);
          aimAt(*u);
        }
      } else {
        for (int32_t i = 0; i < candidates->Count(); ++i) aimAt(*(*candidates)[i]);
      }
      return;
    }
    case PosType::POS_TYPE_TARGET_SELECT: {
      ITargetProperties* props = ls.TargetProperties.get();
      Ref<CommonLang::List<InstanceUnit*>> list = Rules().TryGetMoreTargetByTargetProperties(
          launcher, props, ls.Count, ModeSelectTargetEnum::ModeSpell);
      // An empty list and a null one mean different things. Empty falls back to the unit the
      // caller named, if it is still found; null means the properties may describe scene
      // positions, tried in the last branch with target ID 0.
      if (list != nullptr && list->Count() > 0) {
        for (int32_t i = 0; i < list->Count(); ++i) aimAt(*(*list)[i]);
      } else if (list != nullptr) {
        if (targetUnitID != 0) {
          if (InstanceUnit* u = getUnit(targetUnitID)) aimAt(*u);
        }
      } else if (Rules().IsTargetByScenePosByTargetProperties(props)) {
        for (int32_t i = 0; i < ls.Count; ++i) {
          Ref<Vector2> p = Rules().GetScenePosByTargetProperties(launcher, props);
          if (p == nullptr) continue;
          one(0, PointAt(p->x, p->y), startX, startY,
              MathVector::getDegree(startX, startY, p->x, p->y) + ls.StartAngle);
        }
      }
      return;
    }
    case PosType::POS_TYPE_IMMOVABILITY: {
      // Makes one spell whatever Count says. The target point is set to the start and then moved
      // by the same angle and radius as the spell, so the two coincide. tpos is a private copy,
      // which makes these writes harmless to the caller.
      if (tpos == nullptr) tpos = PointAt(startX, startY);
      tpos->x = startX;
      tpos->y = startY;
      float sx = startX;
      float sy = startY;
      if (ls.LaunchSpellRadius != 0.0f) {
        const float r = ViewCoordinateValue(ls.LaunchSpellRadius);
        MathVector::movePolar(sx, sy, d, r);
        MathVector::movePolar(*tpos, d, r);
      }
      one(targetUnitID, tpos, sx, sy, d);
      return;
    }
    case PosType::POS_TYPE_LAUNCHER_DIRECTION:
      launchSpellsByLauncherDirection(SpellLaunchKind::Unit, spell, launch, self, self, launcher,
                                      targetUnitID, tpos, chain);
      return;
    case PosType::POS_TYPE_SCENE_POS: {
      // These spells start at the scene points themselves, not at the launch start, and keep the
      // direction d without StartAngle.
      Ref<CommonLang::List<Vector2>> list = Rules().TryGetScenePosByTargetProperties(
          launcher, ls.TargetProperties.get(), ls.Count, ModeSelectTargetEnum::ModeSpell);
      if (list == nullptr) return;
      for (int32_t i = 0; i < list->Count(); ++i) {
        // The hook's list holds points by value: each spell keeps a point
        // object of its own at that element.
        const Vector2& p = (*list)[i];
        one(targetUnitID, PointAt(p.x, p.y), p.x, p.y, d);
      }
      return;
    }
    // All Count spells share the same start, direction and target point.
    default:
      for (int32_t i = 0; i < ls.Count; ++i)
        one(targetUnitID, tpos, startX, startY, d + ls.StartAngle);
      return;
  }
}

// Launches from a flying spell's place and facing, continuing the chain that spell belongs to
// instead of starting a new one.
void InstanceZone::spellLaunchSpell(InstanceSpell& sender, const Ref<LaunchSpell>& launch,
                                    float startX, float startY, uint32_t targetUnitID,
                                    const Ref<Vector2>& targetPos) {
  if (launch == nullptr) return;
  const LaunchSpell& ls = *launch;
  InstanceUnit* launcher = sender.Launcher();
  // Handing over before the chance roll matters: unitLaunchSpell rolls LaunchPercent itself, and a
  // second roll here would turn 50 percent into 25.
  if (ls.SenderUnit == LaunchSpell::LaunchSpllSenderUnit::Launcher) {
    if (launcher != nullptr)
      unitLaunchSpell(*launcher, launch, startX, startY, targetUnitID, targetPos);
    return;
  }
  if (!CommonLang::CUtils::RandomPercent(*random, ls.LaunchPercent)) return;
  // The chain is asked only after the chance roll has passed, so a missed roll does not reach
  // TryLaunch.
  const Ref<SpellChainLevelInfo>& chain = sender.ChainInfo();
  if (chain != nullptr && !chain->TryLaunch(ls.SpellID)) return;
  if (mTemplates == nullptr) return;
  // The catalogue's template itself: spell launches make no copy.
  Ref<SpellTemplate> spell = mTemplates->getSpell(ls.SpellID);
  if (spell == nullptr || ls.Count < 1) return;
  // The hooks need a launcher unit; a spell without one launches nothing.
  if (launcher == nullptr || !Rules().TryLaunchSpell(*launcher, spell) || spell == nullptr) return;
  float d = sender.Direction();
  Ref<Vector2> tpos;
  if (targetPos != nullptr) {
    d = MathVector::getDegree(startX, startY, targetPos->x, targetPos->y);
    tpos = CopyOf(targetPos);
  }
  auto one = [&](const Ref<Vector2>& tp, float x, float y, float dir) {
    launchOneSpell(spell, launch, &sender, launcher, targetUnitID, tp, x, y, dir, chain);
  };
  switch (ls.PType) {
    case PosType::POS_TYPE_RANDOM_FOR_SPELL:
      launchSpellsInBody(spell, launch, &sender, launcher, sender, startX, startY, targetUnitID,
                         tpos, chain);
      return;
    case PosType::POS_TYPE_CYCLE:
      for (int32_t i = 0; i < ls.Count; ++i) one(tpos, startX, startY, CycleDirection(ls, d, i));
      return;
    // Count 1 gets no special case here, unlike in a unit launch: the one spell leaves on the near
    // edge of the fan.
    case PosType::POS_TYPE_FAN:
      for (int32_t i = 0; i < ls.Count; ++i) one(tpos, startX, startY, FanDirection(ls, d, i));
      return;
    case PosType::POS_TYPE_RANDOM_DIRECTION:
      for (int32_t i = 0; i < ls.Count; ++i)
        one(tpos, startX, startY, RandomDirection(*random));
      return;
    case PosType::POS_TYPE_IMMOVABILITY:
      if (tpos == nullptr) tpos = PointAt(startX, startY);
      tpos->x = startX;
      tpos->y = startY;
      one(tpos, startX, startY, d);
      return;
    case PosType::POS_TYPE_LAUNCHER_DIRECTION:
      launchSpellsByLauncherDirection(SpellLaunchKind::Spell, spell, launch, &sender, launcher,
                                      sender, targetUnitID, tpos, chain);
      return;
    // One spell along d; Count and StartAngle are not used, unlike in the unit launch's default.
    default:
      one(tpos, startX, startY, d);
      return;
  }
}

// Launches the spell attached to an attack. Whoever the sender is, the damaged unit is the target
// and its position the usual start, while the facing comes from the sender. The attacker is passed
// on as launcher in each case.
void InstanceZone::attackLaunchSpell(InstanceUnit& attacker, InstanceUnit& damage,
                                     Formula::AttackSource& source) {
  if (source.Attack == nullptr || source.Attack->Spell == nullptr) return;
  const Ref<LaunchSpell>& launch = source.Attack->Spell;
  const LaunchSpell& ls = *launch;
  InstanceSpell* fromSpell = source.FromSpellUnit;
  InstanceZoneObject* sender;
  switch (ls.SenderUnit) {
    case LaunchSpell::LaunchSpllSenderUnit::DamagedUnit:
      sender = &damage;
      break;
    case LaunchSpell::LaunchSpllSenderUnit::Launcher:
      sender = &attacker;
      break;
    // The spell that dealt the hit sends if there is one, otherwise the attacker does. The cast
    // gives both arms of the choice a common pointer type.
    default:
      sender = fromSpell != nullptr ? static_cast<InstanceZoneObject*>(fromSpell) : &attacker;
      break;
  }
  if (!CommonLang::CUtils::RandomPercent(*random, ls.LaunchPercent)) return;
  if (mTemplates == nullptr) return;
  Ref<SpellTemplate> spell = mTemplates->getSpell(ls.SpellID);
  if (spell == nullptr || ls.Count < 1) return;
  if (!Rules().TryLaunchSpell(attacker, spell) || spell == nullptr) return;
  const float sx = damage.X();
  const float sy = damage.Y();
  Ref<SpellChainLevelInfo> chain;
  // A hit from a chained spell carries that chain on. Here the rule hook has already agreed before
  // TryLaunch is asked; spellLaunchSpell asks in the opposite order.
  if (fromSpell != nullptr && fromSpell->ChainInfo() != nullptr) {
    chain = fromSpell->ChainInfo();
    if (!chain->TryLaunch(ls.SpellID)) return;
  }
  const uint32_t tid = damage.ID();
  const float sd = sender->Direction();
  auto one = [&](const Ref<Vector2>& tp, float x, float y, float dir) {
    launchOneSpell(spell, launch, sender, &attacker, tid, tp, x, y, dir, chain);
  };
  switch (ls.PType) {
    case PosType::POS_TYPE_RANDOM_FOR_SPELL:
      if (fromSpell == nullptr) {
        SpellLog()->ErrorFormat(
            "Can not launch [POS_TYPE_RANDOM_FOR_SPELL] spell from Unit Attack : {0} {1}",
            spell->ToString(), source.ToString());
        return;
      }
      launchSpellsInBody(spell, launch, sender, &attacker, *fromSpell, sx, sy, tid, nullptr,
                         chain);
      return;
    case PosType::POS_TYPE_CYCLE:
      for (int32_t i = 0; i < ls.Count; ++i) one(nullptr, sx, sy, CycleDirection(ls, sd, i));
      return;
    case PosType::POS_TYPE_FAN:
      for (int32_t i = 0; i < ls.Count; ++i) one(nullptr, sx, sy, FanDirection(ls, sd, i));
      return;
    case PosType::POS_TYPE_RANDOM_DIRECTION:
      for (int32_t i = 0; i < ls.Count; ++i) one(nullptr, sx, sy, RandomDirection(*random));
      return;
    case PosType::POS_TYPE_LAUNCHER_DIRECTION: {
      // The helper moves this very object, and the extra spell after it shares it too. That spell
      // starts at the sender, but its target point lies where the helper's last spell began.
      Ref<Vector2> point = PointAt(sender->X(), sender->Y());
      launchSpellsByLauncherDirection(SpellLaunchKind::Attack, spell, launch, sender, &attacker,
                                      *sender, tid, point, chain);
      // One more at the sender itself: Count + 1 spells in all.
      one(point, sender->X(), sender->Y(), sd);
      return;
    }
    default:
      one(nullptr, sx, sy, sd);
      return;
  }
}

}  // namespace CommonAI::Zone::Instance
