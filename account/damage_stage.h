#pragma once

// DamageStage: the widget of one floating damage number or word in the
// battle screens. A number shows on the number label (sprite digits with
// a sign, from the sprite asset set with SetDamageSpriteAsset), a word on
// one of three fly-word widgets by style; each plays one of six fly
// animations, drawn from the widget's random source, and hides 1 s later
// unless shown again.
//
// The fly-word widgets belong to the battle screens; until they exist the
// three slots stay empty and a word shows nothing.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/lang/str.h"
#include "platform/engine/component.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

class LangText;

namespace Platform::Engine {
class Animator;
class Canvas;
class ComponentRegistry;
class Image;
}  // namespace Platform::Engine

// A fly-word widget: shows a word in a style and a colour.
class IDamageFlyWord {
 public:
  virtual ~IDamageFlyWord() = default;
  virtual void SetWord(const CommonLang::Str& content, int32_t style, const Platform::Engine::Color& color) = 0;
  virtual void SetShown(bool shown) = 0;
};

class DamageStage : public Platform::Engine::Behaviour {
 public:
  enum FlyStyle : int32_t { Base = 0, Up = 1, Down = 2 };
  // Uniform integer in [min, max).
  using RandomSource = std::function<int32_t(int32_t min, int32_t max)>;

  static inline const Platform::Engine::Color ColorLeft{122.f / 255.f, 226.f / 255.f, 253.f / 255.f, 1.f};
  static inline const Platform::Engine::Color ColorRight{230.f / 255.f, 31.f / 255.f, 56.f / 255.f, 1.f};
  static constexpr int32_t TextOrder = 150;
  static constexpr int32_t numOrder = 90;
  static constexpr float kShowSeconds = 1.0f;
  static constexpr int32_t kFlyAnimations = 6;

  // Registers the component as "DamageStage".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // The widget's parts, set by whoever builds it.
  Platform::Engine::Handle<LangText> numTxt;
  Platform::Engine::Handle<Platform::Engine::Image> icon;
  Platform::Engine::Handle<Platform::Engine::Animator> animator;
  std::shared_ptr<IDamageFlyWord> BaseTextWord;
  std::shared_ptr<IDamageFlyWord> UpTextWord;
  std::shared_ptr<IDamageFlyWord> DownTextWord;
  Platform::Engine::Handle<Platform::Engine::Canvas> Canvas;
  int32_t flyIndex = 0;
  std::string flyName;

  // The sprite asset the number is written with.
  void SetDamageSpriteAsset(CommonLang::Str asset) { mSpriteAsset = std::move(asset); }
  // Draws the fly animation; the engine's random by default.
  void SetRandomSource(RandomSource random) { mRandom = std::move(random); }

  void ShowDamage(int32_t num);
  void ShowFlyWord(const CommonLang::Str& content, int32_t style, int32_t force);
  // Cancels a pending hide.
  void Release();
  void Hide();
  bool HidePending() const { return mHide.IsRunning(); }

 private:
  void PlayFly();
  void HideLater();
  Platform::Engine::Routine HideAfter();

  CommonLang::Str mSpriteAsset;
  RandomSource mRandom;
  Platform::Engine::RoutineHandle mHide;
};
