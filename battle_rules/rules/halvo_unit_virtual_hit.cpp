// The target's part of a hit: where the damage comes from and what may
// change it before the engine takes it.

#include <exception>
#include <memory>
#include <string>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/debug_log.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {

uint64_t HalvoUnitVirtual::AddFatalHit(FatalHitHandler handler) {
  // An empty handler is not stored and gives 0. It must not get into the list, since OnHit calls
  // each entry without testing it.
  if (!handler) return 0;
  std::lock_guard guard(mFatalHitLock);
  const uint64_t token = mNextFatalHitToken++;
  mFatalHit.emplace_back(token, std::move(handler));
  return token;
}

void HalvoUnitVirtual::RemoveFatalHit(uint64_t token) {
  std::lock_guard guard(mFatalHitLock);
  for (auto it = mFatalHit.begin(); it != mFatalHit.end(); ++it)
    if (it->first == token) {
      // The erase invalidates the iterator, so the search returns at once. An unknown token
      // changes nothing.
      mFatalHit.erase(it);
      return;
    }
}

int32_t HalvoUnitVirtual::OnHit(HalvoUnitVirtual* attacker, AttackSource& source) {
  if (Unit == nullptr || Unit->IsPetOrTrigger()) return 0;
  // The script call comes first, because it gets the attack source and may change it before the
  // damage is worked out.
  ExtraAttack(attacker, source);
  const HalvoAttackProp* attack = HalvoAttackProp::Of(&source);
  if (attack != nullptr && !attack->IsDamage) return 0;
  const auto& config = GameFormula::Config();
  if (config != nullptr && !config->IsUseLua) return GameFormula::GetNormalSkillDmg(attacker, this, source);

  // Exactly one of the two roads supplies the result, and a source that names a buff never reaches
  // the skill road.
  const int32_t r = source.FromBuff != nullptr ? ParseFromBuff(attacker, source)
                                               : ParseFromSkill(attacker, source);
  // The attacker's buffs hear of the critical hit before the checks below, so they are told even
  // when locked HP or a fatal hit handler turns the damage into 0.
  if (source.OutIsCritical && attacker != nullptr) attacker->OnCrit(this, &source);
  // Zero and negative results, which include cures, skip the HP lock, the fatal hit handlers and
  // the waking.
  if (r <= 0) return r;
  if (IsLockHP) {
    SendFlyWordEvent(FlyWordType::LockHP, 0);
    return 0;
  }
  // Fatal means that the hit would use up all HP. At 100 HP a result of 100 calls the handlers and
  // one of 99 does not.
  if (r >= Unit->CurrentHP()) {
    std::vector<FatalHitHandler> handlers;
    {
      // The handlers are copied under the lock and called after it is released, so that a handler
      // may add or remove handlers itself.
      std::lock_guard guard(mFatalHitLock);
      for (const auto& [token, h] : mFatalHit) handlers.push_back(h);
    }
    if (!handlers.empty()) {
      // If there is any handler, all of them run and the hit deals 0; what else happens to the
      // unit is up to them.
      for (const auto& h : handlers) h(attacker, this, source);
      return 0;
    }
  }
  // A damaging hit wakes a sleeper.
  if (IsSleep) RemoveConBuff(BuffConType::Sleep);
  return r;
}

void HalvoUnitVirtual::ExtraAttack(HalvoUnitVirtual* attacker, AttackSource& source) {
  const HalvoAttackProp* attack = HalvoAttackProp::Of(&source);
  if (attack == nullptr || attack->IsNoLua() || attacker == nullptr || attacker->Unit == nullptr) return;
  HalvoSkill* skill = attacker->Unit->GetSkill(attack->FromSkill);
  if (skill == nullptr) return;
  std::shared_ptr<ILuaFunction> fn = skill->GetFunction(std::string(attack->RealFunName().view()));
  if (fn == nullptr) return;
  try {
    fn->Call({LuaObject(attacker), LuaObject(this), LuaObject(&source), skill->Level});
  } catch (const std::exception& e) {
    DebugLog::Error(std::string("lua脚本调用其函数出错") + e.what() + ".");
  }
}

int32_t HalvoUnitVirtual::ParseFromSkill(HalvoUnitVirtual* attacker, AttackSource& source) {
  // A hit that names no skill template at all deals nothing.
  if (source.FromSkill == nullptr) return 0;
  const int32_t skillID = source.FromSkill->ID;
  // Skill id 0 stands for an attack without a skill of its own and takes the normal formula.
  if (skillID == 0) return GameFormula::GetNormalSkillDmg(attacker, this, source);
  HalvoSkill* skill = attacker != nullptr && attacker->Unit != nullptr
                          ? attacker->Unit->GetSkill(skillID)
                          : nullptr;
  if (skill != nullptr) return skill->OnHit(this, source);
  // Clears the damage mark, so a hit by a skill the attacker does not have is not reported as
  // damage.
  source.OutIsDamage = false;
  DebugLog::ErrorFormat("{0}找不到技能 {1}", attacker != nullptr ? attacker->DesName() : CommonLang::Str(""),
                        skillID);
  return 0;
}

int32_t HalvoUnitVirtual::ParseFromBuff(HalvoUnitVirtual* attacker, AttackSource& source) {
  // Found by the engine's state. If the buff has already left the list, the hit deals nothing.
  for (const auto& buff : buffList)
    if (buff->State == source.FromBuffState) return buff->OnHit(attacker, this, &source);
  return 0;
}

}  // namespace HalvoCommon
