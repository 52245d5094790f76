#pragma once

// The pools every spell mirror borrows from: its list of key frames still
// to come and its hit-interval timer. A destroyed mirror hands both back,
// so a long battle allocates neither once warm.
//
// Threading: safe from any thread; mirrors of layers stepped on different
// threads share the pools.

#include <cstdint>
#include <memory>

#include "base/lang/object.h"
#include "base/time/time_interval.h"
#include "zone/data/spell_template.h"
#include "zone/instance/instance_spell.h"

namespace CommonAIClient {

class ZoneSpellKeyFramePool {
 public:
  using KeyFrames = CommonAI::Zone::Instance::PopupKeyFrames<CommonAI::Zone::SpellTemplate::KeyFrame>;

  ZoneSpellKeyFramePool() = delete;

  // Returns an empty list.
  static std::unique_ptr<KeyFrames> Get();
  // Empties `frames` and keeps it; null is ignored.
  static void Put(std::unique_ptr<KeyFrames> frames);
};

class ZoneSpellTimeIntervalPool {
 public:
  using HitInterval = CommonLang::TimeInterval<CommonLang::Ref<CommonAI::Zone::SpellTemplate::KeyFrame>>;

  ZoneSpellTimeIntervalPool() = delete;

  // Returns a fresh timer of `intervalMS` tagged with `frame`.
  static CommonLang::Ref<HitInterval> Get(const CommonLang::Ref<CommonAI::Zone::SpellTemplate::KeyFrame>& frame,
                                          int32_t intervalMS);
  // Resets `interval` and keeps it; null and a repeated return are ignored.
  static void Put(const CommonLang::Ref<HitInterval>& interval);
  // Returns the number of idle timers.
  static int32_t Count();
};

}  // namespace CommonAIClient
