/*
 * Lends out key frame lists and hit-interval timers through two pools of different reach. The
 * lists come from the calling thread's own pool, so one put back on another thread joins that
 * thread's pool. The timers come from a single pool, built on first use and shared by all threads,
 * and the idle count is read from that one.
 */
#include "zone_client/spell/zone_spell_pools.h"

#include <utility>

#include "base/pools/per_thread.h"
#include "base/time/time_pools.h"

namespace CommonAIClient {

namespace {

CommonAI::Zone::Instance::PopupKeyFramsPool<CommonAI::Zone::SpellTemplate::KeyFrame>& KeyFramePool() {
  return CommonLang::PerThread<CommonAI::Zone::Instance::PopupKeyFramsPool<CommonAI::Zone::SpellTemplate::KeyFrame>>::Mine();
}

CommonLang::TimeIntervalPool<CommonLang::Ref<CommonAI::Zone::SpellTemplate::KeyFrame>>& IntervalPool() {
  static CommonLang::TimeIntervalPool<CommonLang::Ref<CommonAI::Zone::SpellTemplate::KeyFrame>> pool;
  return pool;
}

}  // namespace

std::unique_ptr<ZoneSpellKeyFramePool::KeyFrames> ZoneSpellKeyFramePool::Get() { return KeyFramePool().Get(); }

void ZoneSpellKeyFramePool::Put(std::unique_ptr<KeyFrames> frames) { KeyFramePool().Put(std::move(frames)); }

CommonLang::Ref<ZoneSpellTimeIntervalPool::HitInterval> ZoneSpellTimeIntervalPool::Get(
    const CommonLang::Ref<CommonAI::Zone::SpellTemplate::KeyFrame>& frame, int32_t intervalMS) {
  return IntervalPool().Get(frame, intervalMS);
}

// A timer that is already idle keeps its tag as it is. The call still goes on to the pool, for
// null and for a second return alike.
void ZoneSpellTimeIntervalPool::Put(const CommonLang::Ref<HitInterval>& interval) {
  // The tag would keep the template's frame alive while the timer idles.
  if (interval && !interval->PoolState().IsIdle()) interval->Tag = nullptr;
  IntervalPool().Put(interval);
}

int32_t ZoneSpellTimeIntervalPool::Count() { return IntervalPool().Count(); }

}  // namespace CommonAIClient
