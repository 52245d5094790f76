#pragma once

// The skill book of a unit: one SkillState per skill the unit may use
// (its own template copy, cool-down clock, combo step and availability)
// and the SkillMap that keeps them by id and in the order they were added.
//
// Threading: the zone's thread only.

#include <cstdint>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "zone/messages/player_events.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::SkillState : public CommonLang::Object {
 public:
  // Ready at once unless the template asks for a first cool-down.
  SkillState(const CommonLang::Ref<SkillTemplate>& data, CommonLang::Ref<Zone::LaunchSkill> skill,
             InstanceUnit& owner);

  // The unit's private copy of the template.
  CommonLang::Ref<SkillTemplate> Data;
  // The launch entry the skill was added with.
  CommonLang::Ref<Zone::LaunchSkill> LaunchSkill;
  InstanceUnit* Owner;
  // Stored and reported only; the battle rules give them meaning.
  int32_t Level = 0;
  CommonLang::Ref<CommonLang::Object> Tag;

  int32_t ID() const;
  SkillActiveState ActiveState() const noexcept { return current_state; }
  bool IsActive() const noexcept;
  bool IsPauseOnDeactive() const noexcept { return current_state == SkillActiveState::DeactiveAndPause; }
  bool IsCD() const noexcept { return is_cd; }
  bool IsDone() const;
  int32_t PassTime() const noexcept { return pass_time; }
  int32_t TotalCDTime() const noexcept { return total_cd_time; }
  float ActionSpeed() const noexcept { return action_speed; }
  uint8_t ActionIndex() const noexcept { return action_step; }
  StateSkill* State() const noexcept { return state; }

  void Update(int32_t intervalMS);
  // Availability, MP, HP, then done; costs are paid only when a launch
  // begins.
  bool TryLaunch() const;
  // The launch of `s` begins (after any chant).
  void Launch(StateSkill& s, const LaunchSkillParam& param);
  void Stop(StateSkill& s);
  // Advances the combo step of a single-action skill; returns the step.
  uint8_t NextAction();
  // A length below 1 takes the full cool-down length.
  void StartCD(int32_t total_time);
  // Launchable from the next update on.
  void ClearCD();
  void DecreaseSkillCD(int32_t timeMS);
  void DecreaseSkillCD_Pct(float percent);
  void SetPassTime(int32_t passtime);
  void SetDecreaseTotalTimeMS(int32_t timeMS) noexcept { decrease_total_timems = timeMS; }
  int32_t GetDecreaseTotalTimeMS() const noexcept { return decrease_total_timems; }
  void SetFastActionRate(float rate);
  void SetActionIndex(uint8_t step) noexcept { action_step = step; }
  void ClearActionIndex() noexcept { action_step = 0; }
  void SetAutoIncreaseActionIndex(bool at) noexcept { auto_increase_action_step = at; }
  // True when the state changed; marks the owner for an availability sync.
  bool TrySetActive(SkillActiveState s);
  // Fan skills and skills that need no range always pass.
  bool checkTargetRange(InstanceUnit* targetUnit) const;

  // The current cool-down length: fast-cast shortened, less the decrease.
  int32_t CoolDownLength() const;

 private:
  float BaseActionSpeed() const;

  SkillActiveState current_state = SkillActiveState::Active;
  int32_t total_cd_time = 0;
  int32_t decrease_total_timems = 0;
  int32_t pass_time = 1073741823;
  int32_t stop_time = 0;
  uint8_t action_step = 0;
  bool auto_increase_action_step = true;
  bool is_cd = false;
  StateSkill* state = nullptr;
  float action_speed = 0.0f;
};

// A unit's skills by template id and in the order they were added; every
// enumeration uses the added order.
class InstanceUnit::SkillMap {
 public:
  int32_t Count() const noexcept { return static_cast<int32_t>(For.size()); }
  const std::vector<CommonLang::Ref<SkillState>>& Skills() const noexcept { return For; }
  std::vector<CommonLang::Ref<SkillState>> SkillsArray() const { return For; }
  const CommonLang::Ref<SkillState>& GetAt(int32_t i) const { return For.at(static_cast<size_t>(i)); }
  // Null when absent.
  CommonLang::Ref<SkillState> Get(int32_t id) const;
  // Keyed by the id of the state's template; nothing when the id is held.
  void Add(const CommonLang::Ref<SkillState>& state);
  // The removed state, or null.
  CommonLang::Ref<SkillState> RemoveByKey(int32_t id);
  bool ContainsKey(int32_t id) const { return Map.ContainsKey(id); }
  void Clear();

 private:
  CommonLang::HashMap<int32_t, CommonLang::Ref<SkillState>> Map;
  std::vector<CommonLang::Ref<SkillState>> For;
};

}  // namespace CommonAI::Zone::Instance
