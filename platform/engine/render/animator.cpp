#include "platform/engine/render/animator.h"

namespace Platform::Engine {

void Animator::Play(std::string_view stateName) {
  mLastState.assign(stateName);
  ++mPlayCount;
}

void Animator::CloneInto(Component& copy) const {
  static_cast<Animator&>(copy).mSpeed = mSpeed;
}

}  // namespace Platform::Engine
