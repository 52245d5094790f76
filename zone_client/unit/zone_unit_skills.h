#pragma once

// The skills of a unit mirror: the ordered skill map, each skill's mirrored
// cool-down and combo step, and the playing of one launch (its action
// queue, key frames and control flags).
//
// Cool-downs and skill actions advance only by the intervals the mirror
// hands them; nothing reads a clock. Key-frame lists come from a
// class-wide pool and go back when their owner is released.
//
// Threading: the thread that steps the layer; the pool locks.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/array.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/bit_set.h"
#include "zone/data/action_control_flags.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/instance_spell.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/player_events.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/unit_events.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {

// The unit's skills by template id, and in the order they were put.
class ZoneUnit::SkillMap {
 public:
  int32_t Count() const noexcept { return static_cast<int32_t>(For.size()); }
  std::vector<int32_t> Keys() const;
  // The states in order.
  const std::vector<CommonLang::Ref<SkillState>>& Skills() const noexcept { return For; }
  std::vector<CommonLang::Ref<SkillState>> SkillsArray() const { return For; }
  // REQUIRES: 0 <= index < Count().
  SkillState* GetAt(int32_t index) const;
  SkillState* Get(int32_t skillID) const;
  // Replaces a state of the same id, which then moves to the end.
  void Put(const CommonLang::Ref<SkillState>& state);
  // Returns the removed state, or null.
  CommonLang::Ref<SkillState> RemoveByKey(int32_t skillID);
  bool ContainsKey(int32_t skillID) const { return Map.ContainsKey(skillID); }
  void Clear();

 private:
  CommonLang::HashMap<int32_t, CommonLang::Ref<SkillState>> Map;
  std::vector<CommonLang::Ref<SkillState>> For;
};

// One skill of a unit mirror and its mirrored cool-down.
class ZoneUnit::SkillState : public CommonLang::Object {
 public:
  using SkillActiveState = CommonAI::Zone::SkillActiveState;

  // A skill with FirstCoolDown starts with that share of its cool-down
  // still to run; without it, ready.
  SkillState(const CommonLang::Ref<SkillTemplate>& data, ZoneUnit& owner);

  const CommonLang::Ref<SkillTemplate>& Data() const noexcept { return mData; }
  ZoneUnit& Owner() const noexcept { return *mOwner; }
  int32_t ID() const { return mData->ID; }

  // Active or ActiveAndHide.
  bool IsActive() const noexcept;
  bool IsPauseOnDeactive() const noexcept { return current_state == SkillActiveState::DeactiveAndPause; }
  SkillActiveState ActiveState() const noexcept { return current_state; }
  void SetActive(SkillActiveState state) noexcept { current_state = state; }

  // Never while the cool-down follows the actions.
  bool IsCD() const;
  // 1 while the cool-down follows the actions.
  float CDPercent() const;
  int32_t FullCDTimeMS() const noexcept { return total_cd_time_ms; }
  int32_t PassTimeMS() const noexcept { return pass_time_ms; }
  int32_t StopTimeMS() const noexcept { return stop_time_ms; }
  float ActionSpeed() const noexcept { return action_speed; }
  int32_t Level() const noexcept { return mLevel; }
  void Level(int32_t value) noexcept { mLevel = value; }
  int32_t CurrentActionID() const noexcept { return mCurrentActionID; }
  void CurrentActionID(int32_t value) noexcept { mCurrentActionID = value; }

  // Active, affordable by the owner's MP and HP, and not cooling down.
  bool TryLaunch(const CommonAI::Zone::UnitLaunchSkillAction& action) const;
  // Restarts the cool-down for this launch.
  void Launch(const CommonAI::Zone::UnitLaunchSkillEvent& e);
  // The full cool-down a launch starts.
  int32_t ToFullTimeCD() const;
  // The combo step the next launch should use.
  uint8_t NextAction() const;
  void ChangeAction(int32_t step) noexcept { mCurrentActionID = step; }

  // These three leave the percent until the next update.
  void ClearCD() noexcept { pass_time_ms = total_cd_time_ms; }
  void DecreaseCD(int32_t ms) noexcept;
  void DecreaseCD_Pct(float fraction) noexcept;

  void PlayerStop(const CommonAI::Zone::PlayerSkillStopEvent& e) noexcept;
  void Sync(const CommonAI::Zone::ClientStruct::UnitSkillStatus& status);
  void TimeChange(const CommonAI::Zone::PlayerSkillTimeChangedEvent& e);
  void SetPassTime(int32_t ms);
  // Advances the cool-down unless the skill is paused.
  void Update(int32_t intervalMS);

 private:
  void UpdatePercent();
  // The time of action `index` of the queue; 0 outside it.
  int32_t ActionTimeMS(int32_t index) const;

  CommonLang::Ref<SkillTemplate> mData;
  ZoneUnit* mOwner;  // the owner holds its skills
  SkillActiveState current_state = SkillActiveState::Active;
  int32_t all_action_time_ms = 0;
  int32_t pass_time_ms = 0;
  int32_t stop_time_ms = 0;
  float percent = 1.0f;
  float action_speed = 1.0f;
  int32_t total_cd_time_ms = 0;
  int32_t mLevel = 0;
  int32_t mCurrentActionID = 0;
};

// The playing of one launch: which action runs, how far, and its control
// flags.
class ZoneUnit::ISkillAction : public CommonLang::Object, public CommonAI::Zone::ActionControlFlags {
 public:
  ~ISkillAction() override = default;

  virtual CommonLang::Ref<SkillTemplate> SkillData() const = 0;
  virtual CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent> LaunchEvent() const = 0;
  virtual bool IsDone() const = 0;
  virtual float ActionSpeed() const = 0;
  virtual int32_t ActionStepIndex() const = 0;
  virtual const std::vector<int32_t>& ActionTimeArray() const = 0;
  virtual int32_t TotalTimeMS() const = 0;
  virtual int32_t CurrentActionIndex() const = 0;
  virtual CommonLang::Str CurrentActionName() const = 0;
  virtual CommonLang::Ref<CommonAI::Zone::UnitActionData> CurrentAction() const = 0;
  virtual float ExpirePercent() const = 0;
  virtual void onLaunch(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e) = 0;
  virtual void onUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) = 0;
  virtual void onUpdate(int32_t intervalMS) = 0;
  virtual void onStop() = 0;

 protected:
  using ActionQueue = std::deque<CommonLang::Ref<CommonAI::Zone::UnitActionData>>;

  // Action `index` of the skill's queue, or null outside it.
  static CommonLang::Ref<CommonAI::Zone::UnitActionData> QueueAt(const SkillTemplate& skill, int32_t index);
  // The actions a launch plays: the one at `index` for a single-action
  // skill, else the whole queue.
  static void FillActionQueue(const SkillTemplate& skill, int32_t index, ActionQueue& queue);
  // Whether the launch carries its own action times.
  static bool HasEventTimes(const CommonAI::Zone::UnitLaunchSkillEvent* e);
  // A launch's whole time and per-action times: the launch's own, else
  // those of the action at `index` (single-action skills) or of the queue.
  static void LaunchTimes(const SkillTemplate& skill, const CommonAI::Zone::UnitLaunchSkillEvent& e, int32_t index,
                          int32_t& totalTimeMS, std::vector<int32_t>& times);
  // The length of action `index` as the launch times it; `previous` stays
  // beyond the launch's own times.
  static int32_t ActionTimeMS(const SkillTemplate& skill, const CommonAI::Zone::UnitLaunchSkillEvent* e,
                              const CommonAI::Zone::UnitActionData& action, int32_t index,
                              const std::vector<int32_t>& times, int32_t previous);
};

// The playing every unit mirror uses.
class ZoneUnit::UnitSkillAction : public ISkillAction {
 public:
  using KeyFrame = CommonAI::Zone::UnitActionData::KeyFrame;

  UnitSkillAction(ZoneUnit& owner, const CommonLang::Ref<SkillTemplate>& skill);
  ~UnitSkillAction() override;

  static CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>& UnitActionKeyFramePool();

  ZoneLayer& Parent() const;
  CommonLang::Ref<SkillTemplate> SkillData() const override { return skill; }
  CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent> LaunchEvent() const override { return launch_event; }
  bool IsDone() const override { return is_done; }
  // 1 before the launch.
  float ActionSpeed() const override;
  // 0 before the launch.
  int32_t ActionStepIndex() const override;
  const std::vector<int32_t>& ActionTimeArray() const override { return action_time_array; }
  int32_t TotalTimeMS() const override { return total_time_ms; }
  int32_t CurrentActionIndex() const override { return current_action_index; }
  CommonLang::Str CurrentActionName() const override;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> CurrentAction() const override { return current_action; }
  float ExpirePercent() const override;
  int32_t CurrentPassTimeMS() const noexcept { return current_pass_time; }
  int32_t TotalPassTimeMS() const noexcept { return total_pass_time; }

  void onLaunch(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e) override;
  // Steps on to the event's action; past the last one the playing is done.
  void onUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) override;
  void onUpdate(int32_t intervalMS) override;
  void onStop() override;

 private:
  // Takes the next queued action as action `index`; false when none is
  // left.
  bool nextAction(int32_t index);
  void finish();

  ZoneUnit* ownerUnit;  // the owner holds its skill action
  CommonLang::Ref<SkillTemplate> skill;
  CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent> launch_event;
  int32_t current_pass_time = 0;
  int32_t total_pass_time = 0;
  int32_t total_time_ms = 0;
  bool is_done = false;
  std::deque<CommonLang::Ref<CommonAI::Zone::UnitActionData>> action_queue;
  int32_t current_action_index = 0;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> current_action;
  std::unique_ptr<CommonAI::Zone::Instance::PopupKeyFrames<KeyFrame>> current_frames;
  int32_t current_action_total_time = 0;
  std::vector<int32_t> action_time_array;
  // The frames due in one update; kept to reuse its storage.
  std::vector<CommonLang::Ref<KeyFrame>> mDueFrames;
};

}  // namespace CommonAIClient
