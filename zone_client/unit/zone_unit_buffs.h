#pragma once

// The buffs of a unit mirror: one list per template, one buff per sender
// for duplicating templates (else one per template), and each buff's
// elapsed time with the effects its key frames and hit interval show.
//
// A buff is never removed by its own time; only the zone's stop event or
// the unit's disposal removes it. Walks go from the last made list to the
// first and, in each list, from the last added buff to the first.
//
// Key-frame lists and interval timers come from class-wide pools and go
// back when the buff is released.
//
// Threading: the thread that steps the layer; the pools lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/time/time_interval.h"
#include "base/time/time_pools.h"
#include "zone/data/buff_template.h"
#include "zone/instance/instance_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {

class ZoneUnit::BuffMap {
 public:
  class BuffList;
  using Action = std::function<void(BuffState&)>;

  BuffMap();
  ~BuffMap();

  BuffState* Get(int32_t buffID, uint32_t senderID) const;
  // Files `state` under its template, making the template's list when new.
  void Put(const CommonLang::Ref<BuffState>& state);
  // Returns the removed buff, or null; an emptied list goes too.
  CommonLang::Ref<BuffState> RemoveByKey(int32_t buffID, uint32_t senderID);
  void Clear();
  // Visits every buff in walk order; `action` may add or remove buffs.
  void ForEach(const Action& action) const;

 private:
  CommonLang::HashMap<int32_t, CommonLang::Ref<BuffList>> Map;
  std::vector<CommonLang::Ref<BuffList>> For;  // in order of creation
};

// The buffs of one template.
class ZoneUnit::BuffMap::BuffList : public CommonLang::Object {
 public:
  explicit BuffList(const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& data) : Data(data) {}

  // Sender 0 of a duplicating template stands for any sender (the first in
  // map order); a template that does not duplicate has one buff.
  BuffState* Get(uint32_t senderID) const;
  void Add(const CommonLang::Ref<BuffState>& state);
  CommonLang::Ref<BuffState> Remove(uint32_t senderID);
  int32_t Count() const noexcept { return static_cast<int32_t>(For.size()); }
  void ForEach(const Action& action) const;

  const CommonLang::Ref<CommonAI::Zone::BuffTemplate> Data;

 private:
  uint32_t KeyOf(uint32_t senderID) const;

  CommonLang::HashMap<uint32_t, CommonLang::Ref<BuffState>> Map;
  std::vector<CommonLang::Ref<BuffState>> For;  // in order of adding
};

// One buff on a unit mirror.
class ZoneUnit::BuffState : public CommonLang::Object {
 public:
  using KeyFrame = CommonAI::Zone::BuffTemplate::KeyFrame;
  using HitTimer = CommonLang::TimeInterval<CommonLang::Ref<KeyFrame>>;

  // Pass 0 and percent 1 until the first Sync.
  BuffState(const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& data, ZoneUnit& owner, uint32_t senderID,
            bool isEquip);
  ~BuffState() override;

  static CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>& BuffStateKeyFramePool();
  static CommonLang::TimeIntervalPool<CommonLang::Ref<KeyFrame>>& BuffTimeIntervalPool();

  // Takes the zone's times: a first sync or a lower pass time restarts
  // the buff; frames due before the given pass time are skipped unshown.
  void Sync(uint8_t overlayLevel, int32_t totalTime, int32_t passTime);
  // Shows the frames now due and the hit interval, then adds the time.
  void OnUpdate(int32_t intervalMS);
  // Shows the template's end frame.
  void OnEnd();

  const CommonLang::Ref<CommonAI::Zone::BuffTemplate>& Data() const noexcept { return mData; }
  ZoneUnit& Owner() const noexcept { return *mOwner; }
  int32_t BuffID() const { return mData->ID; }
  uint32_t SenderID() const noexcept { return mSenderID; }
  bool IsEquip() const noexcept { return isEquip; }
  uint8_t OverlayLevel() const noexcept { return overlay_level; }
  int32_t TotalTime() const noexcept { return total_time; }
  int32_t PassTime() const noexcept { return pass_time; }
  float CDPercent() const noexcept { return percent; }
  // An equipment buff never is.
  bool IsDone() const noexcept { return !isEquip && percent >= 1.0f; }

 private:
  void SendEffects(const KeyFrame& frame);
  void ReleaseTimers();

  CommonLang::Ref<CommonAI::Zone::BuffTemplate> mData;
  bool isEquip;
  ZoneUnit* mOwner;  // the owner holds its buffs
  uint32_t mSenderID;
  uint8_t overlay_level = 0;
  int32_t total_time = 0;
  int32_t pass_time = 0;
  float percent = 1.0f;
  CommonLang::Ref<HitTimer> interval;
  std::unique_ptr<CommonAI::Zone::Instance::PopupKeyFrames<KeyFrame>> keyframes;
  // The frames due in one update; kept to reuse its storage.
  std::vector<CommonLang::Ref<KeyFrame>> mDueFrames;
};

}  // namespace CommonAIClient
