#pragma once

// Helpers over the same skeleton objects UnitAnimation drives:
// SkelanTools (tint and material fades) and UnitSkelanAnimation (the
// objects of one file on a map).
//
// Tint fades write the skeleton's tint alpha while the skeleton exists;
// material fades move the alpha of the renderer material's "_Color".
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/tween.h"

class ClientSkelanComp;
namespace Platform::Skeleton {
class SkeletonAnimation;
}

class SkelanTools {
 public:
  using SkeletonHandle = Platform::Engine::Handle<Platform::Skeleton::SkeletonAnimation>;
  using TweenHandle = Platform::Engine::TweenHandle;
  using TweenCallback = std::function<void(TweenHandle)>;

  static void ResetAlpha(const SkeletonHandle& skeleton);
  static void SetAlpha(const SkeletonHandle& skeleton, float alpha);
  static void SetAlphaLua(const SkeletonHandle& skeleton, float alpha) { SetAlpha(skeleton, alpha); }
  // Tint alpha from where it stands to finalValue; null without skeleton.
  static TweenHandle DoHideFade(const SkeletonHandle& skeleton, float finalValue, float time);
  static TweenHandle DoAnimationFade(const SkeletonHandle& skeleton, float finalValue, float time) {
    return DoHideFade(skeleton, finalValue, time);
  }
  // Material alpha to finalValue; null without skeleton or material.
  static TweenHandle DoFade(const SkeletonHandle& skeleton, float finalValue, float time);
  static TweenHandle DoSkelanFade(const SkeletonHandle& skeleton, float finalValue, float time) {
    return DoFade(skeleton, finalValue, time);
  }
  // Alpha to startValue over time / 20, then the colour to white with
  // alpha finalValue over time; `callback` gets that second tween.
  static void DoFade(const SkeletonHandle& skeleton, float startValue, float finalValue, float time,
                     TweenCallback callback);
  // As above, but the second tween moves the alpha alone.
  static void DoSkelanFade(const SkeletonHandle& skeleton, float startValue, float finalValue, float time,
                           TweenCallback callback);
  static void SetColor(const SkeletonHandle& skeleton, float r, float g, float b, float a);
};

class UnitSkelanAnimation {
 public:
  using CompHandle = Platform::Engine::Handle<ClientSkelanComp>;

  explicit UnitSkelanAnimation(std::string fileName) : fileName(std::move(fileName)) {}

  void AppendUnitAnimation(const CompHandle& comp);
  void RemoveUnitAnimation(const CompHandle& comp);
  void SetAllAnimationsRenderEnabled(bool enabled);
  // Appends the components whose renderer is on, in list order.
  void ToValidList(std::vector<CompHandle>& list) const;

  std::string fileName;
  std::vector<CompHandle> allUnitAnimations;
};
