#pragma once

// Skeleton: one object's pose over shared SkeletonData — bone local
// values and world transforms, the skin, the tint colour.
//
// World transforms: a bone's world matrix is its parent's times its local
// (translate, rotate in degrees, scale); the root's parent is the
// skeleton's own space.
//
// Threading: one thread at a time (the owner's lock, skeleton_animation.h).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace Platform::Skeleton {

struct Bone {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;   // world
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& Data() const noexcept { return mData; }
  std::vector<Bone>& Bones() noexcept { return mBones; }
  const std::vector<Bone>& Bones() const noexcept { return mBones; }
  // Null when the data has no bone of that name.
  const Bone* FindBone(std::string_view name) const noexcept;

  // Bones back to the data's setup values.
  void SetBonesToSetupPose();
  void SetToSetupPose() { SetBonesToSetupPose(); }
  void UpdateWorldTransform();

  // The skin by name; false (skin kept) when the data has none of it.
  bool SetSkin(std::string_view name);
  void SetSkin(const SkinData* skin) noexcept { mSkin = skin; }
  const SkinData* Skin() const noexcept { return mSkin; }

  float R = 1, G = 1, B = 1, A = 1;  // tint

 private:
  std::shared_ptr<const SkeletonData> mData;
  std::vector<Bone> mBones;
  // Each bone's cosine and sine for the rotation they were worked out at:
  // most bones hold their angle from frame to frame.
  struct Turn {
    uint32_t rotationBits = 0;
    bool known = false;
    float cosR = 1, sinR = 0;
  };
  std::vector<Turn> mTurns;
  const SkinData* mSkin = nullptr;
};

}  // namespace Platform::Skeleton
