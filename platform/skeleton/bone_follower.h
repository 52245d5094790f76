#pragma once

// BoneFollower: an engine component that keeps its object on one bone of
// a SkeletonAnimation. Its position is the bone's world position plus
// `offset`, both in the skeleton's space, carried through the skeleton
// object's transform; with `followBoneRotation` its rotation is the
// skeleton object's rotation turned by the bone's world angle about z.
//
// The follower is placed in its LateUpdate, so poses made by whoever
// advances the skeleton during the frame (on any thread) are picked up the
// same frame; Follow places it at once. It reads the skeleton under the
// animation's lock.
//
// A follower whose bone is missing is not initialised and stays where it
// is; so does one whose skeleton is gone or destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {
class ComponentRegistry;
}

namespace Platform::Skeleton {

class SkeletonAnimation;
class SkeletonData;
class Skeleton;
struct Bone;

class BoneFollower : public Engine::Behaviour {
 public:
  Engine::Handle<SkeletonAnimation> skeletonRenderer;
  std::string boneName;
  bool followBoneRotation = true;
  Engine::Vector3 offset;

  BoneFollower() = default;

  // Looks `boneName` up on the renderer's skeleton and places the object
  // there; false (not initialised) when the renderer, its skeleton or the
  // bone is missing.
  bool Initialize();
  bool IsValid() const noexcept { return mValid; }
  // True when the renderer's skeleton has `boneName`.
  bool HasBone() const;
  // Places the object on the bone now; nothing unless initialised.
  void Follow();

 protected:
  void LateUpdate() override;

 private:
  // The bone found last (the name's index in that data), so a frame asks
  // no lookup while the skeleton's data and the name stay.
  const Bone* FindBone(const Skeleton& skeleton);

  bool mValid = false;
  std::shared_ptr<const SkeletonData> mFoundIn;  // held: its address names it
  std::string mFoundName;
  int32_t mFoundIndex = -1;
};

// Registers BoneFollower ("Skeleton.BoneFollower") unless registered.
void RegisterBoneFollowerType(Engine::ComponentRegistry& registry);

}  // namespace Platform::Skeleton
