#pragma once

// EditAnimationStep: one authored step of a bubble animation
// (EditAnimation_Bubble): what it does (EditAnimationType), for how long
// and by how much. A plain record, serialised in templates as an object of
// its field names; "Type" takes the number or the name, "targetEase" the
// ease number (EaseFromInt), "changeValue" [x, y, z].
//
// Threading: main thread only.

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace CommonLang {
class Random;
}

enum class EditAnimationType : int32_t {
  Wait = 0,
  Rotation = 1,
  Move = 2,
  Scale = 3,
  Cycle = 4,
  Alpha = 5,
};

struct EditAnimationStep {
  EditAnimationType Type = EditAnimationType::Wait;
  bool IsRadomTime = false;
  float Time_Min = 0;
  float Time_Max = 0;
  float time = 0;  // seconds, unless IsRadomTime
  Platform::Engine::Vector3 changeValue;
  bool changeLiner = false;  // apply targetEase
  Platform::Engine::Ease targetEase = Platform::Engine::kDefaultEase;
  float startValue = 0;  // alphas of an Alpha step
  float endValue = 0;

  // The step's length: drawn anew from `random` on each call, uniform
  // from Time_Min to Time_Max, when IsRadomTime; else `time`.
  float AniTime(CommonLang::Random& random) const;

  // Reads a step from its template form. Throws CommonLang::FormatException
  // for an unknown key, a value of the wrong kind or an unknown type.
  static EditAnimationStep FromJson(const nlohmann::json& json);
};
