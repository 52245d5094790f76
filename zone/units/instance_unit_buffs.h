#pragma once

// The buffs of a unit: one running buff (InstanceUnit::BuffState) and the
// map that holds a unit's buffs by template and sender (InstanceUnit::BuffMap).
//
// A state is held by its owner's map from its add until a remove, started
// once right after the add, updated once per owner tick while held and
// ended exactly once right after it leaves the map.
//
// Threading: a unit's buffs belong to its zone's thread; the pools the
// states take their parts from are shared by every zone and locked.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/time/multi_time_line.h"
#include "base/time/time_expire.h"
#include "base/time/time_interval.h"
#include "zone/data/buff_template.h"
#include "zone/instance/instance_spell.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::BuffState : public CommonLang::Object {
 public:
  // End reasons handed to OnEnd and to the rules' end hook.
  static constexpr const char* EndResult_ByTimeUp = "time_up";
  static constexpr const char* EndResult_ByReplaced = "replaced";
  static constexpr const char* EndResult_ByClientRemoved = "client_removed";
  static constexpr const char* EndResult_ByCatgoryExclusive = "catgory_exclusive";
  static constexpr const char* EndResult_ByCode = "code";

  // A null `sender` counts as the owner.
  // REQUIRES: `sender` is null or held by a Ref.
  BuffState(CommonLang::Ref<BuffTemplate> data, InstanceUnit& unit, InstanceUnit* sender,
            uint8_t overlay_level, bool equip);
  ~BuffState() override;
  BuffState(const BuffState&) = delete;
  BuffState& operator=(const BuffState&) = delete;

  const CommonLang::Ref<BuffTemplate>& Data() const noexcept { return mData; }
  int32_t ID() const noexcept { return mData->ID; }
  InstanceUnit& Owner() const noexcept { return *mOwner; }
  InstanceZone& Zone() const noexcept { return mOwner->Parent(); }
  // The unit that gave the buff; null once it is gone.
  CommonLang::Ref<InstanceUnit> Sender() const { return sender.lock(); }
  // Kept after the sender is gone.
  uint32_t SenderID() const noexcept { return mSenderID; }
  int32_t LifeTimeMS() const noexcept { return total_time; }
  int32_t PassTimeMS() const noexcept { return passtime; }
  uint8_t OverlayLevel() const noexcept { return overlay_level; }
  int32_t LaunchSkillID() const noexcept { return launchSkillID; }
  uint32_t LinkTargetID() const noexcept { return linkTargetId; }
  // Equipment and passive sources keep such a buff; it does not run out.
  bool IsEquip() const noexcept { return mIsEquip; }
  void IsEquip(bool value) noexcept { mIsEquip = value; }
  // Free for the rules; the add hook gives the first value.
  const CommonLang::Ref<CommonLang::Object>& Tag() const noexcept { return mTag; }
  void Tag(CommonLang::Ref<CommonLang::Object> value) { mTag = std::move(value); }
  bool InTriggerCD() const noexcept;
  // Set once the state has ended.
  bool IsEnded() const noexcept { return mEnded; }

  // For the rules; not used here.
  int32_t CurrentLaunchCount = 0;

  void OnStart();
  void OnUpdate(InstanceZone& zone);
  // Ends the state; a second call does nothing.
  void OnEnd(const CommonLang::Str& result, bool replace);
  bool IsEnd() const;
  // Runs `keyFrame` now (null does nothing).
  void DoFrame(const CommonLang::Ref<BuffTemplate::KeyFrame>& keyFrame) { doKeyFrame(keyFrame); }
  // Lengthens the buff; status periods already set keep their length.
  void AddLifeTimeMS(int32_t timeMS);
  // Run key frames stay run; the periodic hit keeps its phase.
  void ResetPassTime();
  void ChangeIntervalMS(int32_t intervalMS);
  void SetTriggerCD(int32_t triggerCD);
  void StartTriggerCD();
  void SetLaunchSkillID(int32_t skillId) noexcept { launchSkillID = skillId; }

 private:
  void doKeyFrame(const CommonLang::Ref<BuffTemplate::KeyFrame>& kf);
  bool visibleEvents() const;

  CommonLang::Ref<BuffTemplate> mData;
  InstanceUnit* mOwner;
  CommonLang::WeakRef<InstanceUnit> sender;
  uint32_t mSenderID;
  CommonLang::TimeExpireHandle st_stun;
  CommonLang::TimeExpireHandle st_invisible;
  CommonLang::TimeExpireHandle st_invincible;
  CommonLang::TimeExpireHandle st_silent;
  uint32_t linkTargetId = 0;
  bool startTrigger = false;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> st_trigger;
  CommonLang::Ref<CommonLang::TimeInterval<CommonLang::Ref<BuffTemplate::KeyFrame>>> interval;
  std::unique_ptr<PopupKeyFrames<BuffTemplate::KeyFrame>> keyframes;
  int32_t total_time;
  int32_t passtime = 0;
  uint8_t overlay_level;
  int32_t launchSkillID = 0;
  bool mIsEquip;
  bool mEnded = false;
  CommonLang::Ref<CommonLang::Object> mTag;
};

// A unit's buffs by template id, then by sender.
class InstanceUnit::BuffMap {
 public:
  using StateRef = CommonLang::Ref<BuffState>;
  using StateList = std::vector<StateRef>;

  // The states of one template id.
  class BuffList {
   public:
    explicit BuffList(CommonLang::Ref<BuffTemplate> bufft) : bufft(std::move(bufft)) {}
    // Under the sender's unit id for a duplicating template, else under 0.
    void Add(StateRef bs);
    // The oldest state under 0 (not duplicating; the others stay), or the
    // newest state under `unit_id` (duplicating); null when none.
    StateRef Remove(uint32_t unit_id);
    // Takes out exactly `bs`; false when it is not held.
    bool Remove(const BuffState& bs);
    void Clear(StateList& cleared);
    BuffState* Get(uint32_t unit_id) const;
    int32_t Count() const noexcept { return static_cast<int32_t>(list.size()); }
    BuffState* Last() const noexcept { return last.get(); }
    const CommonLang::Ref<BuffTemplate>& Template() const noexcept { return bufft; }
    void AppendTo(StateList& ret) const;
    bool ForEach(const std::function<bool(BuffState&)>& action) const;

   private:
    uint32_t keyOf(uint32_t senderID) const noexcept;
    // After `removed` left: the newest state of the first remaining list.
    void relast(const BuffState* removed);

    CommonLang::Ref<BuffTemplate> bufft;
    std::map<uint32_t, StateList> list;
    StateRef last;
  };

  // Template entries once added, emptied ones included.
  int32_t Count() const noexcept { return static_cast<int32_t>(mObjects.size()); }
  BuffState* GetObject(int32_t id) const;
  BuffState* GetObject(int32_t buff_id, uint32_t unit_id) const;
  void GetObjects(int32_t id, StateList& ret) const;
  void AddObject(StateRef obj);
  // Takes out exactly `bs`; false when it is not held.
  bool RemoveObject(const BuffState& bs);
  StateRef RemoveObject(int32_t buffID, uint32_t unit_id);
  void RemoveObjects(int32_t buffID, StateList& removed);
  const StateList& Refresh();
  void ToList(StateList& ret) const;
  // Stops at the first action that answers true; the action must not add
  // or remove buffs.
  void ForEachRead(const std::function<bool(BuffState&)>& action) const;
  // Over a copy: the action may add and remove buffs.
  void ForEachWrite(const std::function<bool(BuffState&)>& action) const;
  void Update(InstanceZone& zone);

 private:
  std::map<int32_t, BuffList> mObjects;
  StateList mObjectsList;
  bool dirty = true;
};

}  // namespace CommonAI::Zone::Instance
