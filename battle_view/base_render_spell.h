#pragma once

// BaseRenderSpell: the on-screen body of one mirrored zone spell, an
// engine component that holds the spell's effect animation, follows the
// zone spell's position syncs with 0.033 s glides, turns it to its flight
// direction, puts it at its layer's depth (raised above the feature mask
// when its launcher was in feature time at show time), shows the effects
// the spell launches and pauses with the feature and battle-pause
// signals. MapRenderSpell and NormalRenderSpell are the two kinds.
//
// A spell starts unpaused, and its animation steps every frame while the
// spell belongs to a view (its own battleObject, set with the view) and is
// not paused.
//
// The spell template is read, never written: the Layer_Body depth of a
// template OffsetZ of 0 is computed as -0.2 on the spell.
//
// Subscriptions: AddListener subscribes the four battle signals and sets
// the wrapper's two hooks; OnDispose (also on engine removal) drops all.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "base/lang/object.h"
#include "battle_view/render_base.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"
#include "zone/data/launch_effect.h"

class BaseRenderUnit;
class SpellDE;
class SpellEffectAnimation;

namespace CommonAI::Zone {
class SpellTemplate;
class UnitEffectEvent;
}  // namespace CommonAI::Zone
namespace CommonAIClient {
class ZoneSpell;
}
namespace Platform::Engine {
class SceneObject;
}

class BaseRenderSpell : public RenderBase {
 public:
  using AnimationRef = std::shared_ptr<SpellEffectAnimation>;
  using Vector3 = Platform::Engine::Vector3;
  using Token = uint64_t;

  // Abstract; a kind registers it first.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static constexpr float Rad2Deg = 57.29578f;

  // ---- read-only properties ----
  const CommonLang::Ref<::SpellDE>& SpellDE() const noexcept { return spellDE; }
  const AnimationRef& SpellAnimation() const noexcept { return spellAnimation; }
  // The animation's scene object, or none.
  Platform::Engine::Handle<Platform::Engine::SceneObject> EffectObj() const;
  BaseRenderUnit* LaunchUnit() const;
  bool InFeatureTime() const noexcept { return inFeatureTime; }
  int32_t SortingOrder() const noexcept;

  // ---- RenderBase ----
  // The wrapper's facing; Right without one.
  FaceToEnum Face() const override;
  // The zone spell's position and height; 0 without one.
  float X() const override;
  float Y() const override;
  float Z() const override;
  // The wrapper and its zone spell exist.
  bool IsValid() const override;
  // The object goes back to `position`.
  void ToForeGround() override;
  void ToBackGround() override {}

  // ---- virtual operations, in slot order ----
  // Sets the wrapper's two hooks and subscribes the four battle signals
  // (once).
  virtual void AddListener();
  virtual void SetSpellDE(const CommonLang::Ref<::SpellDE>& value);
  // Drops wrapper, animation and state; the spell then starts unpaused.
  virtual void ResetRenderSpell();
  // Steps the animation unless paused.
  virtual void OnUpdate();
  virtual void OnStart();
  // Unsubscribes the four signals and clears the wrapper's two hooks.
  virtual void OnDispose();
  virtual void SyncPos() = 0;
  virtual void OnSyncSpellPos() = 0;
  // Shows the event's effect through the view's effect object.
  virtual void LaunchEffect(const CommonAI::Zone::UnitEffectEvent& effectEvent);
  // Nothing while the launcher is in its feature time; else paused, and
  // the battle pause signal is ignored until FeatureOver.
  virtual void FeatureStart(uint32_t id);
  virtual void FeatureOver();
  // Nothing unless `zoneSpell` is this spell's zone spell.
  virtual void OnRemove(CommonAIClient::ZoneSpell& zoneSpell);
  virtual void OnBattlePauseEvent(bool isPause);
  // `delayTime` is not used.
  virtual void Enter(bool isLoop, float delayTime, float lifeTime);

  void Pause();
  void Resume();
  bool IsSpellPause() const noexcept { return mIsPause; }

  // ---- fields ----
  CommonLang::Ref<::SpellDE> spellDE;
  CommonAI::Zone::LaunchEffectLayer effectLayer = CommonAI::Zone::LaunchEffectLayer::Layer_Ground;
  AnimationRef spellAnimation;
  Platform::Engine::Handle<BaseRenderUnit> launchUnit;
  bool inFeatureTime = false;
  Vector3 position{};
  Vector3 lastPosition{};
  bool isFeaturePauseFrame = false;
  // The spell's own pause flag (RenderBase::mIsPause is the sounds').
  bool mIsPause = false;
  // The view the spell belongs to (RenderBase::battleObject is set with
  // it); the per-frame step runs only while it is set.
  BaseBattleObject* battleObject = nullptr;
  // The depth offset of the spell's layer.
  float OffsetZ = 0;

  // Both kinds' motion state.
  float xOffset = 0;
  float yOffset = 0;
  Platform::Engine::TweenHandle moveTween;
  float z = 0;
  float degree = 0;  // display angle, degrees
  int32_t cannonFlyCount = 0;

 protected:
  BaseRenderSpell() = default;

  void Update() override;
  // The engine removed the spell.
  void OnDestroy() override;

  // The rest of a kind's Show, on a spell whose object is under the view's
  // unit node: wrapper, offsets (the formation view's ScaleOffsetXY on
  // both views), listeners, animation, depth, facing, placement, layer;
  // returns the new wrapper.
  CommonLang::Ref<::SpellDE> ShowOn(CommonAIClient::ZoneSpell& zoneSpell, BaseBattleObject* battleObject);
  // The shared position rule; `scaleOffsetXY` and `depthDivisor` are the
  // kind's, `trackLast` copies the old position into lastPosition first.
  void SyncPosWith(float depth, float scaleOffsetXY, float depthDivisor, bool trackLast);
  // Kills a running glide, syncs, and glides to `position` over one battle
  // step unless already there.
  void GlideToSyncedPosition();
  // Local scale = facing vector x s x the map view's ScaleObject x 4 x 0.5
  // (s = scale, 1 for 0), on both views.
  void FirstFaceTo(FaceToEnum faceToEnum, float scale);
  static void KillTween(Platform::Engine::TweenHandle& tween);
  // The zone spell's template, or null.
  const CommonAI::Zone::SpellTemplate* Template() const;
  // The template's FileName; empty for none.
  static std::string FileNameOf(const CommonAIClient::ZoneSpell& zoneSpell);

 private:
  Token mFeatureStartToken = 0;
  Token mFeatureOverToken = 0;
  Token mSpellRemoveToken = 0;
  Token mBattlePauseToken = 0;
  bool mListening = false;
  // Tells the glide's completion whether the spell still exists.
  std::shared_ptr<BaseRenderSpell*> mAlive = std::make_shared<BaseRenderSpell*>(this);
};
