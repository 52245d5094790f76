#pragma once

// PlayEffectByStepHelper: plays a configured list of effects one after
// another (each step's completion starts the next) and calls back a fixed
// `finishTime` after the start whatever the steps do. A step without
// effect name, path or parent is logged and stops the chain there.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Transform;
}

// Held by std::shared_ptr: its timers keep only a weak link to it.
class PlayEffectByStepInfo : public std::enable_shared_from_this<PlayEffectByStepInfo> {
 public:
  using Action = std::function<void()>;

  bool playStep = true;
  std::string effectPath;
  std::string effectName;
  bool isLoop = false;
  float waitTime = 0;
  float scale = 1;
  int32_t aniType = 0;  // AnimationTypeEnum
  Platform::Engine::Handle<Platform::Engine::Transform> parentTrans;
  float playTime = 0;
  float deleteTime = 0;
  EffectCompHandle clientEffectComp;
  Action finishCallback;

  void Play(Action callback);

 private:
  void Complete();
  void StartEffect(const std::weak_ptr<PlayEffectByStepInfo>& weak, int32_t generation);
  // Counts plays, so a wait of an earlier play does not act on a new one.
  int32_t mPlayGeneration = 0;
};

class PlayEffectByStepHelper : public Platform::Engine::Behaviour {
 public:
  using Action = std::function<void()>;

  float finishTime = 0;
  std::vector<std::shared_ptr<PlayEffectByStepInfo>> playSteps;
  int32_t curStep = 0;
  int32_t totalStep = 0;

  void PlayEffect(Action callback);

 private:
  void PlayStep();
};
