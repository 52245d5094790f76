#pragma once

// Seam between the zone's attacks and the units' own combat rules, which
// land later. The zone asks a unit whether it can be seen, whether it is
// invincible, whether its dead body may still be hit, whether it can be
// attacked, and hands it the hit. A unit kind answers by also deriving from
// the interface below. Without it the answers are: visible, not invincible,
// no dead body to hit, attackable while enabled, and a hit that changes
// nothing and keeps no reference to the attack source.
//
// When the units' rules land, these questions become their own members
// and this header goes away; the zone calls nothing else of it.

namespace CommonAI::Zone::Formula {
class AttackSource;
}

namespace CommonAI::Zone::Instance {

class InstanceUnit;

class IUnitAttackAnswers {
 public:
  virtual ~IUnitAttackAnswers() = default;
  virtual bool IsVisible() const = 0;
  virtual bool IsInvincible() const = 0;
  // Dead bodies may be hit and this one's time has not run out.
  virtual bool CanWhiplashDeadBody() const = 0;
  // Used instead of IsActive while the dead body may be hit.
  virtual bool IsAttackable() const = 0;
  // Applies one hit; true when the unit keeps no reference to `source`.
  virtual bool doHitAttack(InstanceUnit& attacker, Formula::AttackSource& source) = 0;
};

namespace UnitAttackSeam {
bool IsVisible(const InstanceUnit& u);
bool IsInvincible(const InstanceUnit& u);
bool CanWhiplashDeadBody(const InstanceUnit& u);
bool IsAttackable(const InstanceUnit& u);
bool doHitAttack(InstanceUnit& target, InstanceUnit& attacker, Formula::AttackSource& source);
}  // namespace UnitAttackSeam

}  // namespace CommonAI::Zone::Instance
