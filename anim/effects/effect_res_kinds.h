#pragma once

// The three kinds of effect resource (see a_client_effect_res.h).
//
// Shared assets: the first particle or line component of a resource
// registers its materials and textures (and a particle effect's timeline)
// with GameUsedResComp::Current(), once each; DestroyRes releases each
// once. An animator resource registers each sprite texture once, when a
// component first records it, and releases it once in DestroyRes; its
// components add no texture uses.
//
// Threading: main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "anim/effects/a_client_effect_res.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
struct AnimationClip;
struct AnimatorController;
}  // namespace Platform::Engine

using AnimationClipPtr = std::shared_ptr<Platform::Engine::AnimationClip>;
using AnimatorControllerPtr = std::shared_ptr<Platform::Engine::AnimatorController>;

class AnimatorEffectRes final : public AClientEffectRes {
 public:
  AnimatorEffectRes(ClientEffectResPool* pool, std::string name)
      : AClientEffectRes(pool, std::move(name), AnimationTypeEnum::Animator) {}

  void DestroyRes(AssetLoader& assetLoader) override;
  EffectCompHandle PlayEffect(const std::string& rootPath, AssetLoader& assetLoader, const Parent& parent,
                              bool isLoop) override;
  EffectCompHandle PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                         const Parent& parent, bool isLoop) override;
  void ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader, const Parent& parent,
                                  bool isLoop, CompCallback callback) override;

  // The controller's clips; null before a controller is recorded.
  const std::optional<std::vector<AnimationClipPtr>>& AnimClips() const noexcept { return animClips; }
  const AnimatorControllerPtr& AnimCtrl() const noexcept { return animCtrl; }
  // The first clip named `clipName`; null when none (or no controller).
  AnimationClipPtr GetAnimationClip(const std::string& clipName) const;
  // The identity of that clip as a 64-bit value; 0 when there is none.
  int64_t GetClipHash(const std::string& name) const;
  // Its length in seconds; 0 when there is none.
  float animationTimeLength(const std::string& clipName) const;
  // Records `texture` once by name and registers it once.
  void AppendTexture(const std::shared_ptr<Platform::Assets::Texture>& texture);
  const std::optional<std::vector<std::string>>& AnimTextures() const noexcept { return animTextures; }

 private:
  EffectCompHandle Attach(Platform::Engine::SceneObject& obj, const Parent& parent, bool isLoop);

  std::optional<std::vector<AnimationClipPtr>> animClips;
  AnimatorControllerPtr animCtrl;
  std::optional<std::vector<std::string>> animTextures;
};

class ParticelsEffectRes final : public AClientEffectRes {
 public:
  ParticelsEffectRes(ClientEffectResPool* pool, std::string name)
      : AClientEffectRes(pool, std::move(name), AnimationTypeEnum::Particels) {}

  void DestroyRes(AssetLoader& assetLoader) override;
  EffectCompHandle PlayEffect(const std::string& rootPath, AssetLoader& assetLoader, const Parent& parent,
                              bool isLoop) override;
  EffectCompHandle PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                         const Parent& parent, bool isLoop) override;
  void ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader, const Parent& parent,
                                  bool isLoop, CompCallback callback) override;
  // Prepares `obj` and adds a playing component; none (logged) when that
  // fails.
  EffectCompHandle CreateParticelsEffectComp(Platform::Engine::SceneObject& obj, const Parent& parent,
                                             bool isLoop, bool withTimeline = true);

  const std::optional<std::vector<std::string>>& AllMaterials() const noexcept { return allMaterials; }
  const std::optional<std::vector<std::string>>& AllTextures() const noexcept { return allTextures; }
  const std::optional<std::string>& TimelineAsset() const noexcept { return timelineAsset; }
  const AnimatorControllerPtr& AnimCtrl() const noexcept { return animCtrl; }

 private:
  std::optional<std::vector<std::string>> allMaterials;
  std::optional<std::vector<std::string>> allTextures;
  std::optional<std::vector<AnimationClipPtr>> animClips;
  AnimatorControllerPtr animCtrl;
  std::optional<std::string> timelineAsset;
};

class LineEffectRes final : public AClientEffectRes {
 public:
  LineEffectRes(ClientEffectResPool* pool, std::string name)
      : AClientEffectRes(pool, std::move(name), AnimationTypeEnum::Line) {}

  void DestroyRes(AssetLoader& assetLoader) override;
  EffectCompHandle PlayEffect(const std::string& rootPath, AssetLoader& assetLoader, const Parent& parent,
                              bool isLoop) override;
  EffectCompHandle PlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader,
                                         const Parent& parent, bool isLoop) override;
  void ASyncPlayEffectByLocalPath(const std::string& localPath, AssetLoader& assetLoader, const Parent& parent,
                                  bool isLoop, CompCallback callback) override;
  EffectCompHandle CreateLineEffectComp(Platform::Engine::SceneObject& obj, const Parent& parent, bool isLoop);

  const std::optional<std::vector<std::string>>& AllMaterials() const noexcept { return allMaterials; }
  const std::optional<std::vector<std::string>>& AllTextures() const noexcept { return allTextures; }

 private:
  std::optional<std::vector<std::string>> allMaterials;
  std::optional<std::vector<std::string>> allTextures;
};
