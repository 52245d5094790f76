// Summoning: units made by spells, by units using items and by the game,
// on the summoner's side, optionally for a limited life.

#include <vector>

#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "base/math/random.h"
#include "base/time/time_task_ms.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/zone_events.h"
#include "zone/units/i_summoned_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::CMath;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// The spell's chosen target unit.
InstanceUnit* SpellTargetOf(InstanceSpell& spell) {
  return spell.Target();
}

// A null answer from AddUnit comes back as a null reference, so each caller has to test it before
// using the unit. The counted reference is what lets AddLifeTask hold on to the unit.
Ref<InstanceUnit> AddSummonedUnit(InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
                                  uint8_t force, int32_t level, float x, float y, float direction,
                                  InstanceUnit* summoner) {
  InstanceUnit* unit = zone.AddUnit(info, name, force, level, x, y, direction, nullptr, summoner);
  return unit != nullptr ? CommonLang::RefOf(unit) : nullptr;
}

// Kills `unit` `lifeTimeMS` after now, with no killer; the task holds it.
void AddLifeTask(InstanceZone& zone, const Ref<InstanceUnit>& unit, int32_t lifeTimeMS) {
  // The lambda copies the reference, so the object outlives an earlier removal from the zone and
  // the pointer is still valid when the timer fires.
  zone.AddTimeDelayMS(lifeTimeMS, [unit](CommonLang::TimeTaskMS&) {
    unit->kill(nullptr, true, nullptr);
  });
}

// Does nothing without an effect or while CloseQueueEvent() is true. Callers queue the effect
// before they make the unit, so it is sent even for a unit that AddUnit then refuses.
void QueueSummonEffect(InstanceZone& zone, float x, float y, float direction,
                       const Ref<LaunchEffect>& effect) {
  if (zone.CloseQueueEvent() || effect == nullptr) return;
  zone.queueEvent(New<AddEffectEvent>(x, y, direction, effect));
}

}  // namespace

void InstanceZone::spellSummonUnit(InstanceSpell& summoner, SummonUnit& summon) {
  InstanceUnit* launcher = summoner.Launcher();
  // The hooks and the side need the launcher.
  if (launcher == nullptr) return;
  Formula::IFormula& formula = *mFormula;
  // Runs before Count and UnitTemplateID are read, so a change the hook makes to `summon` decides
  // how many units of which template are made.
  formula.TryLaunchSummonSpell(*launcher, summon);
  if (summon.Count == 0) return;
  Ref<UnitInfo> stored =
      mTemplates != nullptr ? mTemplates->getUnit(summon.UnitTemplateID) : nullptr;
  if (stored == nullptr) return;
  // The next hook works on this copy, not on the record held by the catalogue, so what it alters
  // is meant for this summon alone. It also fills in `name`.
  Ref<UnitInfo> info = stored->CloneUnitInfo();
  Str name;
  if (!formula.TrySummonUnit(*launcher, summon, info, name)) return;
  InstanceZoneObject* around = nullptr;
  // The first flag set wins: with both IsAroundLauncher and IsAroundTarget set, the target is
  // ignored. IsAroundLauncher centres on the spell object itself, while IsAroundSpellLauncher
  // centres on the unit that cast it.
  if (summon.IsAroundLauncher) {
    around = &summoner;
  } else if (summon.IsAroundTarget) {
    InstanceUnit* target = SpellTargetOf(summoner);
    // A spell without a target falls back to its own position instead of giving up the summon.
    around = target != nullptr ? static_cast<InstanceZoneObject*>(target) : &summoner;
  } else if (summon.IsAroundSpellLauncher) {
    around = launcher;
  } else {
    // With no flag set, the spell is both the target and the spot, so SummonDefault finds a zero
    // offset and uses direction 0.
    SummonDefault(info, summoner, summon, summoner, name, summoner.X(), summoner.Y());
    return;
  }
  // The ring is widened by the spell's own body size, whichever object was chosen as the centre.
  SummonAroundObject(info, summoner, summon, *around, name, around->X(), around->Y(),
                     summoner.BodyBlockSize());
}

void InstanceZone::SummonAroundObject(const Ref<UnitInfo>& info, InstanceSpell& summoner,
                                      SummonUnit& summon, InstanceZoneObject& target,
                                      const Str& name, float x, float y, float radius) {
  InstanceUnit* launcher = summoner.Launcher();
  if (launcher == nullptr || info == nullptr) return;
  float baseAngle;
  if (summon.UseLauncherDirection) {
    // Takes the facing of the centre object, which may be the spell, its target or the launcher,
    // depending on the caller's choice.
    baseAngle = target.Direction();
  } else {
    // Only facings from 0 to a quarter turn counter-clockwise count as
    // facing right; kept for result parity.
    const float facing = CMath::OpitimizeRadians(summoner.Direction());
    baseAngle = facing <= CMath::kHalfPi ? 0.0f : -CMath::kPi;
  }
  const int32_t count = summon.Count;
  // Units stand on both ends of the arc, hence count - 1 gaps: Count 3 and Angle 1.2 give a step
  // of 0.6 and offsets of 0, 0.6 and 1.2 from the start. A count below 2 would divide by zero or
  // less, so it takes step 0.
  const float step = count < 2 ? 0.0f : summon.Angle / static_cast<float>(count - 1);
  const float ring = ViewCoordinateValue(summon.AroundRadio) + radius;
  std::vector<Ref<InstanceUnit>> created;
  for (int32_t i = 0; i < count; ++i) {
    float distance;
    float angle;
    if (summon.RandomAround) {
      // The angle is drawn before the distance; swapping the draws would give other positions from
      // the same random sequence. The distance scales linearly with r2, so units gather more
      // densely near the centre than near the ring.
      const double r1 = random->NextDouble();
      const double r2 = random->NextDouble();
      distance = ring * static_cast<float>(r2);
      angle = static_cast<float>(r1) * CMath::kTwoPi;
    } else {
      distance = ring;
      angle = step * static_cast<float>(i) + (baseAngle + summon.StartAngle);
    }
    const float px = x + distance * CommonLang::MathCosF(angle);
    const float py = y + distance * CommonLang::MathSinF(angle);
    // Points from the new spot back to the centre, so the units look inward: one standing 2 to the
    // right of the centre gets atan2(0, -2), which is pi.
    const float direction = CommonLang::MathAtan2F(target.Y() - py, target.X() - px);
    QueueSummonEffect(*this, px, py, direction, summon.Effect);
    Ref<InstanceUnit> unit = AddSummonedUnit(*this, info, name, launcher->Force(), summon.UnitLevel,
                                             px, py, direction, launcher);
    if (unit == nullptr) continue;
    created.push_back(unit);
    unit->faceTo(target.X(), target.Y());
    if (summon.IsTargetSelectFromLauncher) unit->targetUnit = SpellTargetOf(summoner);
    // A lifetime of 0 or less means no time limit: no task is added and the unit stays until
    // something else ends it.
    if (info->LifeTimeMS >= 1) AddLifeTask(*this, unit, info->LifeTimeMS);
  }
  // Buffs are bound only after the loop, when the whole group has been made. Units that AddUnit
  // refused never entered `created`, so the references here are not null.
  if (summon.BindBuffList != nullptr && summon.BindBuffList->Count() > 0) {
    Formula::IFormula& formula = *mFormula;
    for (const Ref<InstanceUnit>& unit : created)
      formula.BindSummonUnitBuff(*launcher, *unit, summon);
  }
}

void InstanceZone::SummonDefault(const Ref<UnitInfo>& info, InstanceSpell& summoner,
                                 SummonUnit& summon, InstanceZoneObject& target, const Str& name,
                                 float x, float y) {
  InstanceUnit* launcher = summoner.Launcher();
  if (launcher == nullptr || info == nullptr) return;
  const float dx = target.X() - x;
  const float dy = target.Y() - y;
  // When the target stands on the spot there is no direction to take, so 0 is used. Otherwise it
  // is the angle from the spot to the target: dx 0 and dy 3 give half pi.
  const float direction = dx == 0.0f && dy == 0.0f ? 0.0f : CommonLang::MathAtan2F(dy, dx);
  for (int32_t i = 0; i < summon.Count; ++i) {
    QueueSummonEffect(*this, x, y, direction, summon.Effect);
    Ref<InstanceUnit> unit = AddSummonedUnit(*this, info, name, launcher->Force(), summon.UnitLevel,
                                             x, y, direction, launcher);
    if (unit == nullptr) continue;
    unit->faceTo(target.X(), target.Y());
    if (summon.IsTargetSelectFromLauncher) unit->targetUnit = SpellTargetOf(summoner);
    if (info->LifeTimeMS > 0) AddLifeTask(*this, unit, info->LifeTimeMS);
  }
}

void InstanceZone::unitSummonUnit(InstanceUnit& summoner, SummonUnit& summon) {
  const float r = summoner.BodyBlockSize();
  const float ahead = 4.0f * r;
  const float cx =
      summoner.X() + static_cast<float>(CommonLang::MathCos(summoner.Direction()) * ahead);
  const float cy =
      summoner.Y() + static_cast<float>(CommonLang::MathSin(summoner.Direction()) * ahead);
  Formula::IFormula& formula = *mFormula;
  formula.TryLaunchSummonSpell(summoner, summon);
  // The stored template itself, not a copy: each unit keeps its own copy.
  Ref<UnitInfo> info = mTemplates != nullptr ? mTemplates->getUnit(summon.UnitTemplateID) : nullptr;
  if (info == nullptr) return;
  Str name;
  if (!formula.TrySummonUnit(summoner, summon, info, name)) return;
  // The hook receives `info` by reference and may clear it, so it is tested again before the loop
  // reads it.
  if (info == nullptr) return;
  for (int32_t i = 0; i < summon.Count; ++i) {
    // Each unit takes three draws in a fixed order: angle, distance, facing. Adding, dropping or
    // reordering a draw changes the results of later users of the zone's random source.
    const double r1 = random->NextDouble();
    const double r2 = random->NextDouble();
    const float angle = static_cast<float>(r1) * CMath::kTwoPi;
    const float distance = (r + r) * static_cast<float>(r2);
    const float px = cx + CommonLang::MathCosF(angle) * distance;
    const float py = cy + CommonLang::MathSinF(angle) * distance;
    const double r3 = random->NextDouble();
    const float direction = static_cast<float>(r3) * CMath::kTwoPi;
    QueueSummonEffect(*this, px, py, direction, summon.Effect);
    Ref<InstanceUnit> unit = AddSummonedUnit(*this, info, name, summoner.Force(), summon.UnitLevel,
                                             px, py, direction, &summoner);
    if (unit != nullptr && info->LifeTimeMS > 0) AddLifeTask(*this, unit, info->LifeTimeMS);
  }
}

// For callers that already hold the template, name and place: it runs no formula hook and queues
// no effect. The summoner supplies the side and is recorded through AddUnit. The result is null
// when `info` is null or the zone refuses the unit.
Ref<InstanceUnit> InstanceZone::summonUnit(InstanceUnit& summoner, const Ref<UnitInfo>& info,
                                           const Str& name, int32_t level, float x, float y,
                                           float direction) {
  if (info == nullptr) return nullptr;
  Ref<InstanceUnit> unit =
      AddSummonedUnit(*this, info, name, summoner.Force(), level, x, y, direction, &summoner);
  if (unit != nullptr && info->LifeTimeMS > 0) AddLifeTask(*this, unit, info->LifeTimeMS);
  return unit;
}

}  // namespace CommonAI::Zone::Instance
