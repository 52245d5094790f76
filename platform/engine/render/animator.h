#pragma once

// Animator: the animation controller of an object. Nothing is animated
// here; Play records the state asked for and counts the calls, so callers
// can see what would play.
//
// A copy made by Runtime::Instantiate takes the speed (and, as every
// behaviour, the enabled switch); it has played nothing yet.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace Platform::Engine {

class Animator final : public Behaviour {
 public:
  // Starts the state `stateName` (recorded, also while disabled).
  void Play(std::string_view stateName);
  // The state played last; empty before any.
  const std::string& GetLastPlayedState() const noexcept { return mLastState; }
  int32_t PlayCount() const noexcept { return mPlayCount; }

  // 1 by default.
  float GetSpeed() const noexcept { return mSpeed; }
  void SetSpeed(float speed) noexcept { mSpeed = speed; }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::string mLastState;
  int32_t mPlayCount = 0;
  float mSpeed = 1;
};

}  // namespace Platform::Engine
