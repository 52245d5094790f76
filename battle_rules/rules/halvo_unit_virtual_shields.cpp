// The shield passes of a unit's hit: its shield buffs absorb damage in the
// order they began, and the ones used up go once the pass is over.

#include <vector>

#include "base/lang/numeric.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_events.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

void HalvoUnitVirtual::SendShieldEvent(int32_t value) {
  if (Unit == nullptr) return;
  Unit->queueEvent(CommonLang::New<HalvoShieldEvent>(Unit->ID(), value));
}

int32_t HalvoUnitVirtual::CalShield(int32_t damage, HalvoAttackType attackType) {
  if (damage < 1) return 0;
  // An all-shield used up in this call does not hand over to the others.
  if (IsAllShield) return CalAllShield(damage);
  switch (attackType) {
    case HalvoAttackType::Magic:
      return CalMagShield(damage);
    case HalvoAttackType::Physical:
      return CalPhyShield(damage);
    default:
      return damage;
  }
}

int32_t HalvoUnitVirtual::CalPhyShield(int32_t damage) {
  return ShieldPass(damage, IsPhyShield, BuffConType::PhyShield);
}

int32_t HalvoUnitVirtual::CalMagShield(int32_t damage) {
  return ShieldPass(damage, IsMagShield, BuffConType::MagShield);
}

int32_t HalvoUnitVirtual::CalAllShield(int32_t damage) {
  return ShieldPass(damage, IsAllShield, BuffConType::AllShield);
}

int32_t HalvoUnitVirtual::ShieldPass(int32_t damage, bool hasShield, BuffConType kind) {
  if (damage < 1) return 0;
  if (!hasShield) return damage;
  const bool quiet = Unit == nullptr || Unit->Parent().CloseQueueEvent();
  std::vector<int32_t> usedUp;
  // A snapshot: the shields' scripts must not change what this pass visits.
  const BuffList shields = buffList;
  for (const auto& buff : shields) {
    if (damage < 1) break;
    if (!buff->IsActive || buff->Prop == nullptr || buff->Prop->ConType != kind) continue;
    const int32_t left = buff->OnShield(damage);
    const int32_t absorbed = CommonLang::WrapSub(damage, left);
    if (absorbed > 0 && !quiet) SendShieldEvent(absorbed);
    if (!buff->IsActive) usedUp.push_back(buff->TemplateID());
    damage = left;
  }
  for (const int32_t id : usedUp) RemoveBuff(id);
  return damage;
}

}  // namespace HalvoCommon
