/*
 * Turns each bone's local values into world matrices and positions. The constructor sizes the bone
 * array from the shared data, copies the setup pose and works out the world values once. After
 * that, whoever changes local values must call UpdateWorldTransform before world values are read.
 * Bones share their index with the data's bone list, which is how parents and names are resolved.
 */
#include "platform/skeleton/skeleton.h"

#include <bit>
#include <cmath>

namespace Platform::Skeleton {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : mData(std::move(data)) {
  mBones.resize(mData->Bones().size());
  SetBonesToSetupPose();
  UpdateWorldTransform();
}

const Bone* Skeleton::FindBone(std::string_view name) const noexcept {
  const int32_t index = mData->FindBone(name);
  return index < 0 ? nullptr : &mBones[static_cast<size_t>(index)];
}

// Resets local values only; the world values stay as they were until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
  const std::vector<BoneData>& setup = mData->Bones();
  for (size_t i = 0; i < mBones.size(); ++i) {
    Bone& bone = mBones[i];
    bone.x = setup[i].x;
    bone.y = setup[i].y;
    bone.rotation = setup[i].rotation;
    bone.scaleX = setup[i].scaleX;
    bone.scaleY = setup[i].scaleY;
  }
}

void Skeleton::UpdateWorldTransform() {
  const std::vector<BoneData>& setup = mData->Bones();
  if (mTurns.size() != mBones.size()) mTurns.assign(mBones.size(), Turn{});
  for (size_t i = 0; i < mBones.size(); ++i) {
    Bone& bone = mBones[i];
    Turn& turn = mTurns[i];
    // Compared bit for bit: -0 and +0 have sines of their own sign.
    const uint32_t bits = std::bit_cast<uint32_t>(bone.rotation);
    if (!turn.known || turn.rotationBits != bits) {
      const double radians = static_cast<double>(bone.rotation) * 3.14159265358979323846 / 180.0;
      turn.cosR = static_cast<float>(std::cos(radians));
      turn.sinR = static_cast<float>(std::sin(radians));
      turn.rotationBits = bits;
      turn.known = true;
    }
    const float cosR = turn.cosR;
    const float sinR = turn.sinR;
    // The local matrix is the rotation with its columns scaled: 90 degrees with scaleX 2 and
    // scaleY 1 gives about la = 0, lb = -1, lc = 2, ld = 0.
    const float la = cosR * bone.scaleX, lb = -sinR * bone.scaleY;
    const float lc = sinR * bone.scaleX, ld = cosR * bone.scaleY;
    if (setup[i].parent < 0) {
      bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
      bone.worldX = bone.x, bone.worldY = bone.y;
      continue;
    }
    // Parents come first, so theirs is already up to date.
    const Bone& p = mBones[static_cast<size_t>(setup[i].parent)];
    // The local position goes through the parent's matrix: a parent at (10, 0) turned by 90
    // degrees puts a child with local (5, 0) at about (10, 5).
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    bone.a = p.a * la + p.b * lc;
    bone.b = p.a * lb + p.b * ld;
    bone.c = p.c * la + p.d * lc;
    bone.d = p.c * lb + p.d * ld;
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkinData* skin = mData->FindSkin(name);
  if (skin == nullptr) return false;
  // Points into mData, which this skeleton holds, so the skin lives as long as it is needed here.
  mSkin = skin;
  return true;
}

}  // namespace Platform::Skeleton
